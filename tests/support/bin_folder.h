// Where the built binaries lie side by side (vesk.exe, the fixture modules,
// the tools and the tests themselves), with a trailing "\": the one place
// every test under Wine takes it from, as a wide path (wideBinFolder), or as
// the ANSI path that the tests driving vesk.exe from outside build on
// (binFolder).
#pragma once
#include <string>

#include "runtime/text.h"
#include "runtime/win32/module_path.h"
#include "runtime/win32/wide_text.h"

namespace vesk::testing {
inline std::wstring wideBinFolder() { return wideString(moduleFolder()) + L"\\"; }
}  // namespace vesk::testing

namespace vesk::wine {
inline std::string binFolder() { return toUtf8(moduleFolder()) + "\\"; }
}  // namespace vesk::wine
