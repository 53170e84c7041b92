// The system colour scheme of a cycle: applied after the settings module
// exists and before the plug-ins load when "usecolors" is true, restored after
// the plug-ins are released. Not built yet: both do nothing.
#pragma once
#include "host/core/host.h"

namespace vesk {
void ApplyColorScheme(Host& host);
void RestoreColorScheme(Host& host);
}  // namespace vesk
