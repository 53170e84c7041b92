// The window procedure of the tests' and fixtures' windows whose pixels the
// tests read back: it never paints or erases, so what was drawn stays.
#pragma once
#include <windows.h>

namespace vesk::testing {

inline LRESULT CALLBACK keepPixels(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PAINT) {
    ValidateRect(window, nullptr);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return DefWindowProcW(window, message, w, l);
}

}  // namespace vesk::testing
