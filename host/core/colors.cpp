#include "host/core/color_scheme.h"
#include "host/core/host.h"

namespace vesk {
// The colour-name table is filled only in a cycle that applied a colour scheme.
int32_t Host::GetColorIndex(TextView name) {
  for (const auto& c : ColorNames)
    if (equalsNoCase(c.Name, name)) return c.Index;
  return -1;
}

void ApplyColorScheme(Host&) {}
void RestoreColorScheme(Host&) {}
}  // namespace vesk
