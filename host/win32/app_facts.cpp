#include "host/win32/app_facts.h"

#include <windows.h>

namespace vesk::win32 {

Text CommandArguments(const char16_t* p) {
  if (*p == u'"') {
    ++p;
    while (*p && *p != u'"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != u' ' && *p != u'\t') ++p;
  }
  while (*p == u' ' || *p == u'\t') ++p;
  return Text(p);
}

Text CommandArguments() { return CommandArguments(reinterpret_cast<const char16_t*>(GetCommandLineW())); }

bool AnotherCopyRuns() {
  // No "Local\" prefix: the name must work on the 9x family as well.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, "vesk.shell.single-instance");
  return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace vesk::win32
