// The system colour scheme of a cycle: applied at its start when "usecolors" is
// true, restored at its end. Not built yet: both do nothing.
#pragma once
#include "host/core/host.h"

namespace vesk::win32 {
inline void ApplyColorScheme(Host&) {}
inline void RestoreColorScheme(Host&) {}
}  // namespace vesk::win32
