// The registration entries vesk.exe writes at each start: read back from both
// roots (Wine's COM reads only the machine-wide one), and used by COM itself.
#include <gtest/gtest.h>

#include "contracts/com/holders.h"
#include "contracts/com/registry.h"
#include "contracts/vesk_contract.h"
#include "host/win32/com/host_classes.h"
#include "tests/support/bin_folder.h"

namespace vesk {
namespace {

using testing::wideBinFolder;

// The value `name` (null: the default) of root\Software\Classes\path.
std::wstring value(HKEY root, const std::wstring& path, const wchar_t* name = nullptr) {
  com::RegKey key;
  if (RegOpenKeyExW(root, (L"Software\\Classes\\" + path).c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
    return L"<no key>";
  wchar_t data[1024] = {};
  DWORD size = sizeof data, type = 0;
  if (RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
    return L"<no value>";
  return data;
}

TEST(Registration, HostEntriesReachCom) {
  const std::wstring exe = wideBinFolder() + L"vesk.exe";  // as vesk.exe writes them for itself
  // A server command line left by an earlier registration goes.
  const std::wstring stale = L"Software\\Classes\\CLSID\\" + com::guidText(CLSID_CServer) + L"\\LocalServer32";
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    com::RegKey key;
    RegCreateKeyExW(root, stale.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
  }
  ASSERT_TRUE(registerHostEntries(exe));
  using com::guidText;
  const std::wstring lib = L"TypeLib\\" + guidText(LIBID_vesk) + L"\\1.5";
  const std::wstring marshaler = L"{00020424-0000-0000-C000-000000000046}";
  const std::wstring marshaling = L"TypeLib\\" + guidText(contract::LIBID_vesk_marshaling) + L"\\1.5";
  const struct {
    std::wstring path;
    const wchar_t* name;
    std::wstring expected;
  } entries[] = {
      {lib, nullptr, L"vesk shell"},
      {lib + L"\\0\\win32", nullptr, exe},
      // No server command line: COM never starts a host of its own for a client.
      {L"CLSID\\" + guidText(CLSID_CServer) + L"\\LocalServer32", nullptr, L"<no key>"},
      {L"CLSID\\" + guidText(CLSID_CServer) + L"\\ProgID", nullptr, L"vesk.CServer"},
      {L"CLSID\\" + guidText(CLSID_CServer) + L"\\TypeLib", nullptr, guidText(LIBID_vesk)},
      {L"vesk.CServer\\CLSID", nullptr, guidText(CLSID_CServer)},
      {L"vesk.IBasePlugin\\CLSID", nullptr, guidText(CLSID_IBasePlugin)},
      {L"vesk.ISettings\\CLSID", nullptr, guidText(CLSID_ISettings)},
      {L"Interface\\" + guidText(IID__CServer) + L"\\ProxyStubClsid32", nullptr, marshaler},
      {L"Interface\\" + guidText(IID__IBasePlugin) + L"\\ProxyStubClsid32", nullptr, marshaler},
      {L"Interface\\" + guidText(IID__ISettings) + L"\\ProxyStubClsid32", nullptr, marshaler},
      {L"Interface\\" + guidText(IID__ISettings) + L"\\TypeLib", L"Version", L"1.5"},
      // Proxies are made from the library in table order, TYPELIB 2 of the program.
      {marshaling, nullptr, L"vesk shell"},
      {marshaling + L"\\0\\win32", nullptr, exe + L"\\2"},
      {L"Interface\\" + guidText(IID__CServer) + L"\\TypeLib", nullptr, guidText(contract::LIBID_vesk_marshaling)},
      {L"Interface\\" + guidText(contract::IID_CServer_v0) + L"\\ProxyStubClsid32", nullptr, marshaler},
      {L"Interface\\" + guidText(contract::IID_CServer_v4) + L"\\TypeLib", nullptr,
       guidText(contract::LIBID_vesk_marshaling)},
  };
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    for (const auto& e : entries)
      EXPECT_EQ(value(root, e.path, e.name), e.expected) << std::string(e.path.begin(), e.path.end());

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const struct {
    const wchar_t* progId;
    const CLSID* clsid;
  } classes[] = {{contract::ProgIdCServer, &CLSID_CServer},
                 {contract::ProgIdIBasePlugin, &CLSID_IBasePlugin},
                 {contract::ProgIdISettings, &CLSID_ISettings}};
  for (const auto& c : classes) {
    CLSID found{};
    ASSERT_EQ(CLSIDFromProgID(c.progId, &found), S_OK);
    EXPECT_TRUE(IsEqualCLSID(found, *c.clsid));
  }
  com::ComPtr<ITypeLib> registered;
  EXPECT_EQ(LoadRegTypeLib(LIBID_vesk, 1, 5, 0, registered.put()), S_OK);
  registered.reset();
  // The earlier identifiers resolve to interfaces there, which the marshaler needs.
  ASSERT_EQ(LoadRegTypeLib(contract::LIBID_vesk_marshaling, 1, 5, 0, registered.put()), S_OK);
  for (const IID* iid : {&IID__CServer, &contract::IID_CServer_v0, &contract::IID_CServer_v4}) {
    com::ComPtr<ITypeInfo> info;
    ASSERT_EQ(registered->GetTypeInfoOfGuid(*iid, info.put()), S_OK) << guidText(*iid).c_str();
    com::TypeAttr attributes(info.get());
    ASSERT_EQ(info->GetTypeAttr(attributes.put()), S_OK);
    EXPECT_NE(attributes->typekind, TKIND_ALIAS) << guidText(*iid).c_str();
  }
  registered.reset();
  CoUninitialize();
}

}  // namespace
}  // namespace vesk
