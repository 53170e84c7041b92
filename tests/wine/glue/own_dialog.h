// Finds a dialog of the test's own process by title (tests in other processes
// may show boxes with the same title at the same time).
#pragma once
#include "runtime/win32/wide_text.h"
#include "tests/support/dialogs.h"

namespace vesk::wine {

inline HWND waitForOwnDialog(const char* title) {
  return testing::waitForDialogWindow(wideString(fromUtf8(title)).c_str(), GetCurrentProcessId(), 20000);
}

}  // namespace vesk::wine
