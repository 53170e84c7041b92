// The shell installation's view of Windows: the registry, system.ini, the OS
// version and modal message boxes, with the real functions.
#pragma once
#include "host/core/install.h"

namespace vesk::win32 {

class WinInstallPlatform : public InstallPlatform {
 public:
  bool ReadVersion(int32_t& platformId) override;
  std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, const Text& path) override;
  Text WindowsDirectory() override;
  bool WriteIniEntry(const Text& section, const Text& key, const Text& value, const Text& file) override;
  int32_t ShowBox(const Text& text, int32_t flags, const Text& title) override;
};

}  // namespace vesk::win32
