#include "host/win32/app_facts.h"

#include <windows.h>

#include "contracts/vesk_contract.h"
#include "runtime/win32/wide_text.h"

namespace vesk::win32 {

Text commandArguments(const char16_t* p) {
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

Text commandArguments() { return commandArguments(fromWide(GetCommandLineW()).c_str()); }

bool anotherCopyRuns() {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, contract::SingleInstanceMutex);
  return mutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace vesk::win32
