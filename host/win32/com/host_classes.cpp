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
  const std::wstring version = L"1.5";
  bool ok = com::registerTypeLib(LIBID_vesk, version, L"vesk shell", exePath);
  ok = com::registerInterface(IID__CServer, L"_CServer", LIBID_vesk, version) && ok;
  ok = com::registerInterface(IID__IBasePlugin, L"_IBasePlugin", LIBID_vesk, version) && ok;
  ok = com::registerInterface(IID__ISettings, L"_ISettings", LIBID_vesk, version) && ok;
  // A path with blanks must reach the service control manager as one word.
  const std::wstring server = L"\"" + exePath + L"\"";
  const struct {
    const CLSID* clsid;
    const wchar_t* progId;
    const wchar_t* name;
  } classes[] = {{&CLSID_ISettings, contract::ProgIdISettings, L"ISettings"},
                 {&CLSID_IBasePlugin, contract::ProgIdIBasePlugin, L"IBasePlugin"},
                 {&CLSID_CServer, contract::ProgIdCServer, L"CServer"}};
  for (const auto& c : classes)
    ok = com::registerClass({c.clsid, c.progId, c.name, server, true, &LIBID_vesk, version}) && ok;
  return ok;
}

HRESULT serveHostClasses() { return served().serve(HostClasses); }

void revokeHostClasses() { served().revoke(); }

}  // namespace vesk
