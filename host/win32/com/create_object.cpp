#include "host/win32/com/create_object.h"

#include "contracts/com/errors.h"
#include "contracts/com/registry.h"
#include "contracts/vesk_contract.h"
#include "host/win32/com/com_plugin.h"
#include "host/win32/com/com_settings.h"
#include "host/win32/com/fault_guard.h"
#include "runtime/win32/wide_text.h"

namespace vesk {

namespace {

using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// The module that serves `clsid` in-process, as its registration names it;
// empty when the class has none.
std::wstring inprocServer(const CLSID& clsid) {
  const std::wstring path = L"CLSID\\" + com::guidText(clsid) + L"\\InprocServer32";
  com::RegKey key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return {};
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return {};
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  value.resize(wcsnlen(value.c_str(), value.size()));
  if (type == REG_EXPAND_SZ) {
    std::wstring expanded(32768, L'\0');
    const DWORD n = ExpandEnvironmentStringsW(value.c_str(), expanded.data(), DWORD(expanded.size()));
    if (n == 0 || n > expanded.size()) return {};
    expanded.resize(n - 1);
    value = expanded;
  }
  return value;
}

// What CoCreateInstance does for an in-process class, with every call into
// the module contained: COM would run them beneath frames and locks of its
// own, and a crash unwound past those leaves COM unusable. Null when the
// module cannot be loaded or has no entry: COM then reports why.
GetClassObject classEntry(const CLSID& clsid) {
  const std::wstring server = inprocServer(clsid);
  if (server.empty()) return nullptr;
  // Loaded for good, as COM keeps the modules of the objects it made.
  HMODULE module = LoadLibraryExW(server.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return nullptr;
  return reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
}

HRESULT createInside(GetClassObject entry, const CLSID& clsid, REFIID iid, com::ComPtr<IUnknown>& object,
                     TextView who) {
  IClassFactory* factory = nullptr;
  HRESULT hr = callGuarded([&] { return entry(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)); },
                           who, u"DllGetClassObject");
  if (FAILED(hr)) return hr;
  if (!factory) throw standardError(errors::ObjectNotSet);
  struct Release {
    IClassFactory* factory;
    ~Release() { releaseContained(factory); }
  } release{factory};
  return callGuarded([&] { return factory->CreateInstance(nullptr, iid, object.putVoid()); }, who, u"CreateInstance");
}

}  // namespace

com::ComPtr<IUnknown> createObject(const Text& progId, REFIID iid, TextView who) {
  com::clearErrorInfo();
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(wide(progId), &clsid);
  com::ComPtr<IUnknown> object;
  if (SUCCEEDED(hr)) {
    if (GetClassObject entry = classEntry(clsid))
      hr = createInside(entry, clsid, iid, object, who);
    else
      hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid, object.putVoid());
  }
  // A factory that reports success without an object gave nothing to use.
  if (SUCCEEDED(hr) && !object) throw standardError(errors::ObjectNotSet);
  if (hr == E_NOINTERFACE) throw standardError(errors::TypeMismatch);
  if (com::numberFromHresult(hr) == errors::CantCreateObject) throw standardError(errors::CantCreateObject);
  com::check(hr);
  return object;
}

PluginRef createPlugin(const Text& progId) {
  auto object = createObject(progId, IID__IBasePlugin, u"Plug-in class " + progId);
  return std::make_shared<ComPlugin>(com::ComPtr<_IBasePlugin>::adopt(static_cast<_IBasePlugin*>(object.detach())),
                                     progId);
}

std::unique_ptr<SettingsStore> createSettings(const Text& progId) {
  auto object = createObject(progId, IID__ISettings, u"The settings module");
  return std::make_unique<ComSettings>(com::ComPtr<_ISettings>::adopt(static_cast<_ISettings*>(object.detach())));
}

}  // namespace vesk
