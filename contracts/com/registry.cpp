/*
 * Writes and removes COM registrations under Software\Classes, for the current user and for the
 * machine. Each register function hands inEveryRoot a lambda that fills one root through setValue,
 * and succeeds if at least one root took all its values. Nothing is rolled back, so a root that
 * fails midway keeps what was already written.
 */
#include "contracts/com/registry.h"

#include <objbase.h>
#include <shlwapi.h>

#include <vector>

#include "contracts/com/holders.h"

namespace vesk::com {

namespace {
const wchar_t* const TypeLibMarshaler = L"{00020424-0000-0000-C000-000000000046}";

// A hive that refuses write access, as the machine's does without elevation, is left out. With no
// root at all, the register functions return false.
std::vector<RegKey> classRoots() {
  std::vector<RegKey> roots;
  for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    RegKey key;
    if (RegCreateKeyExW(hive, L"Software\\Classes", 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) ==
        ERROR_SUCCESS)
      roots.push_back(std::move(key));
  }
  return roots;
}

// Sets `name` (empty: the default value) of root\path, creating the key.
bool setValue(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  RegKey key;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) != ERROR_SUCCESS)
    return false;
  // The size is in bytes and includes the terminating null: "1.0" is stored as (3 + 1) * 2 = 8.
  return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

template <class F>
bool inEveryRoot(F&& write) {
  bool any = false;
  // write stands left of || so that a success in the first root does not skip the second.
  for (RegKey& root : classRoots()) any = write(root.get()) || any;
  return any;
}
}  // namespace

std::wstring guidText(const GUID& guid) {
  // The braced form takes 38 characters and a null, so 40 is enough.
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return text;
}

bool registerClass(const ClassRegistration& e) {
  const std::wstring clsid = guidText(*e.clsid);
  const std::wstring key = L"CLSID\\" + clsid;
  return inEveryRoot([&](HKEY root) {
    bool ok = setValue(root, key, nullptr, e.className);
    if (e.serverPath.empty()) {
      // Without a server path no InprocServer32 is written. The result is ignored, so an absent
      // key does not count as a failure.
      SHDeleteKeyW(root, (key + L"\\LocalServer32").c_str());
    } else {
      ok = ok && setValue(root, key + L"\\InprocServer32", nullptr, e.serverPath) &&
           setValue(root, key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    }
    ok = ok && setValue(root, key + L"\\ProgID", nullptr, e.progId) &&
         setValue(root, e.progId, nullptr, e.className) && setValue(root, e.progId + L"\\CLSID", nullptr, clsid);
    if (e.typeLib)
      ok = ok && setValue(root, key + L"\\TypeLib", nullptr, guidText(*e.typeLib)) &&
           setValue(root, key + L"\\Version", nullptr, e.version);
    return ok;
  });
}

void unregisterClass(const CLSID& clsid, const std::wstring& progId) {
  for (RegKey& root : classRoots()) {
    // SHDeleteKeyW removes the key with everything beneath it, so progId must name a key that
    // belongs to this class alone. Failures are not reported.
    SHDeleteKeyW(root.get(), (L"CLSID\\" + guidText(clsid)).c_str());
    SHDeleteKeyW(root.get(), progId.c_str());
  }
}

bool registerTypeLib(const GUID& libid, const std::wstring& version, const std::wstring& description,
                     const std::wstring& path) {
  // The version is a key name here, so it must be the same text that registerInterface stores as
  // its Version value.
  const std::wstring key = L"TypeLib\\" + guidText(libid) + L"\\" + version;
  return inEveryRoot([&](HKEY root) {
    return setValue(root, key, nullptr, description) && setValue(root, key + L"\\0\\win32", nullptr, path) &&
           setValue(root, key + L"\\FLAGS", nullptr, L"0") && setValue(root, key + L"\\HELPDIR", nullptr, L"");
  });
}

bool registerInterface(const IID& iid, const std::wstring& name, const GUID& libid, const std::wstring& version) {
  const std::wstring key = L"Interface\\" + guidText(iid);
  return inEveryRoot([&](HKEY root) {
    // The type library marshaler builds proxies from the interface's type description, which it
    // finds through the TypeLib key and its Version; without them, calls between apartments or
    // processes cannot be marshaled.
    return setValue(root, key, nullptr, name) && setValue(root, key + L"\\ProxyStubClsid32", nullptr, TypeLibMarshaler) &&
           setValue(root, key + L"\\ProxyStubClsid", nullptr, TypeLibMarshaler) &&
           setValue(root, key + L"\\TypeLib", nullptr, guidText(libid)) &&
           setValue(root, key + L"\\TypeLib", L"Version", version);
  });
}

}  // namespace vesk::com
