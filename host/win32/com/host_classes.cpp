#include "host/win32/com/host_classes.h"

#include "contracts/com/class_factory.h"
#include "contracts/com/registry.h"
#include "contracts/vesk_contract.h"
#include "host/win32/com/cserver.h"
#include "host/win32/com/own_classes.h"

namespace vesk {

namespace {
// In the order of the library's registration data.
const com::ClassEntry HostClasses[] = {
    {&CLSID_ISettings, &com::createObject<ISettings>},
    {&CLSID_IBasePlugin, &com::createObject<IBasePlugin>},
    {&CLSID_CServer, &com::createObject<CServer>},
};

com::ServedClasses& served() {
  static com::ServedClasses classes;
  return classes;
}
}  // namespace

bool registerHostEntries(const std::wstring& exePath) {
  const std::wstring version = std::to_wstring(contract::LibraryMajor) + L"." + std::to_wstring(contract::LibraryMinor);
  bool ok = com::registerTypeLib(LIBID_vesk, version, L"vesk shell", exePath);
  // Proxies come from the second library: Wine's marshaler takes a function's
  // place in the listing for its table slot, and the published library lists
  // _CServer's functions in another order than its table.
  const GUID& marshaling = contract::LIBID_vesk_marshaling;
  ok = com::registerTypeLib(marshaling, version, L"vesk shell", exePath + L"\\2") && ok;
  const struct {
    const IID* iid;
    const wchar_t* name;
  } interfaces[] = {{&IID__CServer, L"_CServer"},
                    {&contract::IID_CServer_v0, L"CServer___v0"},
                    {&contract::IID_CServer_v1, L"CServer___v1"},
                    {&contract::IID_CServer_v2, L"CServer___v2"},
                    {&contract::IID_CServer_v3, L"CServer___v3"},
                    {&contract::IID_CServer_v4, L"CServer___v4"},
                    {&IID__IBasePlugin, L"_IBasePlugin"},
                    {&IID__ISettings, L"_ISettings"}};
  for (const auto& i : interfaces) ok = com::registerInterface(*i.iid, i.name, marshaling, version) && ok;
  // The classes name no server: only the running shell serves them. Were COM
  // to start vesk.exe for a client while no shell runs, that would be a
  // second, hidden host in the way of the real one.
  const struct {
    const CLSID* clsid;
    const wchar_t* progId;
    const wchar_t* name;
  } classes[] = {{&CLSID_ISettings, contract::ProgIdISettings, L"ISettings"},
                 {&CLSID_IBasePlugin, contract::ProgIdIBasePlugin, L"IBasePlugin"},
                 {&CLSID_CServer, contract::ProgIdCServer, L"CServer"}};
  for (const auto& c : classes)
    ok = com::registerClass({c.clsid, c.progId, c.name, L"", &LIBID_vesk, version}) && ok;
  return ok;
}

HRESULT serveHostClasses() { return served().serve(HostClasses); }

void revokeHostClasses() { served().revoke(); }

}  // namespace vesk
