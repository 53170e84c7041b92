// The system colour scheme of a cycle: applied after the settings module
// exists and before the plug-ins load when "usecolors" is true, restored after
// the plug-ins are released. Every colour goes through Platform, so the
// routines are tested natively.
#pragma once
#include <optional>

#include "host/core/host.h"

namespace vesk {
// Appends one entry to the colour-name table, the name stored as passed.
void AddColorName(Host& host, const Text& name, int16_t index);
// Fills the colour-name table and sets the colours of section "theme" with one
// SetSysColors. A failing read or log line ends it with nothing set and
// nothing to restore, and reaches the caller.
void ApplyColorScheme(Host& host);
// Sets the colours the scheme of this cycle replaced back, with one
// SetSysColors; nothing in a cycle that applied no scheme.
void RestoreColorScheme(Host& host);

// RRGGBB, hexadecimal digits in either case, as a COLORREF (red in the lowest
// byte); nothing for any other text.
std::optional<uint32_t> hexColor(TextView value);
}  // namespace vesk
