// What the program knows of itself: its command line and whether it runs twice.
#pragma once
#include "runtime/text.h"

namespace vesk::win32 {
// The command line's argument text: everything after the program's own name
// and the blanks that follow it, unchanged otherwise.
Text commandArguments();
Text commandArguments(const char16_t* commandLine);
// True when another copy of the program already runs. The first copy keeps its
// named mutex for the life of the process.
bool anotherCopyRuns();
}  // namespace vesk::win32
