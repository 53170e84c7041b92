#include "host/win32/install_win32.h"

#include <windows.h>

#include <string>

#include "contracts/com/holders.h"
#include "runtime/win32/ansi_text.h"
#include "host/win32/os_version.h"
#include "runtime/win32/wide_text.h"

namespace vesk::win32 {
namespace {

// READ_CONTROL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
// KEY_ENUMERATE_SUB_KEYS
constexpr REGSAM WriteAccess = 0x2000F;
static_assert(WriteAccess == (READ_CONTROL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY |
                              KEY_ENUMERATE_SUB_KEYS));

class WinRegistryKey : public RegistryKey {
 public:
  explicit WinRegistryKey(com::RegKey key) : key_(std::move(key)) {}
  bool SetText(const Text& value, const Text& data) override {
    const std::string bytes = toAnsi(data);  // with its NUL below
    return RegSetValueExA(key_.get(), toAnsi(value).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.c_str()),
                          DWORD(bytes.size() + 1)) == ERROR_SUCCESS;
  }
  bool SetNumber(const Text& value, uint32_t data) override {
    const DWORD number = data;
    return RegSetValueExA(key_.get(), toAnsi(value).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                          sizeof number) == ERROR_SUCCESS;
  }

 private:
  com::RegKey key_;
};

}  // namespace

bool WinInstallPlatform::ReadVersion(int32_t& platformId) {
  if (!readVersionInfo()) return false;
  platformId = int32_t(VersionInfo.dwPlatformId);
  return true;
}

std::unique_ptr<RegistryKey> WinInstallPlatform::OpenKey(RegistryRoot root, const Text& path) {
  com::RegKey key;
  const HKEY base = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (RegOpenKeyExA(base, toAnsi(path).c_str(), 0, WriteAccess, key.put()) != ERROR_SUCCESS) return nullptr;
  return std::make_unique<WinRegistryKey>(std::move(key));
}

Text WinInstallPlatform::WindowsDirectory() {
  char folder[255] = {};
  const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  // 0 is a failure, and a length beyond the buffer names a folder it could not hold.
  if (n == 0 || n >= sizeof folder) return Text();
  return fromAnsi(std::string(folder, n).c_str());
}

bool WinInstallPlatform::WriteIniEntry(const Text& section, const Text& key, const Text& value, const Text& file) {
  return WritePrivateProfileStringA(toAnsi(section).c_str(), toAnsi(key).c_str(), toAnsi(value).c_str(),
                                    toAnsi(file).c_str()) != FALSE;
}

int32_t WinInstallPlatform::ShowBox(const Text& text, int32_t flags, const Text& title) {
  return MessageBoxW(nullptr, wide(text), wide(title), UINT(flags));
}

}  // namespace vesk::win32
