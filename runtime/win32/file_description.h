// The program's own description, as its version block gives it.
#pragma once
#include "runtime/text.h"

namespace vesk::win32 {
// The description text of the program's version block; empty without one.
Text fileDescription();
}  // namespace vesk::win32
