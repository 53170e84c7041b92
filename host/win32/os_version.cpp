#include "host/win32/os_version.h"

namespace vesk::win32 {

static_assert(sizeof(OSVERSIONINFOA) == 148, "the record GetVersionExA fills");

OSVERSIONINFOA VersionInfo{};

bool readVersionInfo() {
  VersionInfo.dwOSVersionInfoSize = 148;
  return GetVersionExA(&VersionInfo) == 1;
}

}  // namespace vesk::win32
