// Text for the ANSI forms of the Windows functions (system code page).
#pragma once
#include <string>

#include "runtime/text.h"

namespace vesk::win32 {
std::string toAnsi(TextView text);
Text fromAnsi(const char* text);
}  // namespace vesk::win32
