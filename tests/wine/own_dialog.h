// Finds a dialog of the test's own process by title (tests in other processes
// may show boxes with the same title at the same time).
#pragma once
#include "tests/support/dialogs.h"

namespace vesk::wine {

inline HWND findOwnDialog(const char* title) { return testing::findDialog(title, GetCurrentProcessId()); }
inline HWND waitForOwnDialog(const char* title) {
  return testing::waitForDialogWindow(title, GetCurrentProcessId(), 20000);
}

}  // namespace vesk::wine
