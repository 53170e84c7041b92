#include "host/win32/com/create_object.h"

#include "contracts/com/errors.h"
#include "contracts/vesk_contract.h"
#include "host/win32/com/com_plugin.h"
#include "host/win32/com/com_settings.h"
#include "runtime/wide_text.h"

namespace vesk {

com::ComPtr<IUnknown> createObject(const Text& progId, REFIID iid) {
  com::clearErrorInfo();
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(wide(progId), &clsid);
  com::ComPtr<IUnknown> object;
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid, object.putVoid());
  // A factory that reports success without an object gave nothing to use.
  if (SUCCEEDED(hr) && !object) throw standardError(errors::ObjectNotSet);
  if (hr == E_NOINTERFACE) throw standardError(errors::TypeMismatch);
  if (com::numberFromHresult(hr) == errors::CantCreateObject) throw standardError(errors::CantCreateObject);
  com::check(hr);
  return object;
}

PluginRef createPlugin(const Text& progId) {
  auto object = createObject(progId, IID__IBasePlugin);
  return std::make_shared<ComPlugin>(com::ComPtr<_IBasePlugin>::adopt(static_cast<_IBasePlugin*>(object.detach())),
                                     progId);
}

std::unique_ptr<SettingsStore> createSettings(const Text& progId) {
  auto object = createObject(progId, IID__ISettings);
  return std::make_unique<ComSettings>(com::ComPtr<_ISettings>::adopt(static_cast<_ISettings*>(object.detach())));
}

}  // namespace vesk
