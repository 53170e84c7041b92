// Other programs that call vesk.CServer through its table (compiled against
// the contract's header) rather than by name, under the current identifier and
// under an earlier one: the proxy must reach the operation at the same table
// slot in the host.
#include "host/version.h"
#include "contracts/com/holders.h"
#include "contracts/vesk_contract.h"
#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

using EarlyBound = HostRun;

using vesk::com::Bstr;

TEST_F(EarlyBound, TableCallsFromAnotherProcessReachTheirOperations) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
greeting=hello there
)"));
  Client late;
  ASSERT_TRUE(late);
  VARIANT desktop;
  VariantInit(&desktop);
  ASSERT_EQ(late.call(L"GetDesktop", {}, &desktop), S_OK);
  ASSERT_EQ(desktop.vt, VT_I4);

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IUnknown* object = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_CServer, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  const struct {
    const char* name;
    const IID* iid;
  } identifiers[] = {{"current", &IID__CServer}, {"1.0", &vesk::contract::IID_CServer_v0}};
  for (const auto& id : identifiers) {
    SCOPED_TRACE(id.name);
    _CServer* server = nullptr;
    ASSERT_EQ(object->QueryInterface(*id.iid, reinterpret_cast<void**>(&server)), S_OK);
    Bstr version;
    EXPECT_EQ(server->Version(version.put()), S_OK);
    EXPECT_EQ(narrow(version.get()), VESK_VERSION_SHORT);
    LONG hwnd = 0;
    EXPECT_EQ(server->GetDesktop(&hwnd), S_OK);
    EXPECT_EQ(hwnd, desktop.lVal);
    const struct {
      const char16_t* key;
      const char16_t* fallback;
      const char* expected;
    } keys[] = {{u"greeting", u"none", "hello there"}, {u"nothing", u"none", "0"}};  // the host's own fallback
    for (const auto& k : keys) {
      Bstr section(u"a"), key(k.key), fallback(k.fallback), value;
      EXPECT_EQ(server->GetKeyEx(section.get(), key.get(), fallback.get(), value.put()), S_OK);
      EXPECT_EQ(narrow(value.get()), k.expected);
    }
    Bstr line(u"!log early bound");
    EXPECT_EQ(server->Execute(line.inout()), S_OK);
    server->Release();
  }
  EXPECT_EQ(journal.count(logged("a", "early bound")), 2u) << journal.dump();

  _CServer* server = nullptr;
  ASSERT_EQ(object->QueryInterface(IID__CServer, reinterpret_cast<void**>(&server)), S_OK);
  Bstr quit(u"!quit");
  EXPECT_EQ(server->Execute(quit.inout()), S_OK);
  server->Release();
  object->Release();
  CoUninitialize();
  EXPECT_TRUE(host->waitExit()) << journal.dump();
}

}  // namespace
