// Finds a dialog of the test's own process by title (tests in other processes
// may show boxes with the same title at the same time).
#pragma once
#include <windows.h>

#include <string>

namespace vesk::wine {

struct OwnDialogSearch {
  const char* title;
  HWND found;
};

inline BOOL CALLBACK matchOwnDialog(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<OwnDialogSearch*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[16] = {}, text[256] = {};
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, text, sizeof text);
  if (pid != GetCurrentProcessId() || std::string(cls) != "#32770" || std::string(text) != s->title) return TRUE;
  s->found = w;
  return FALSE;
}

inline HWND findOwnDialog(const char* title) {
  OwnDialogSearch s{title, nullptr};
  EnumWindows(matchOwnDialog, LPARAM(&s));
  return s.found;
}

inline HWND waitForOwnDialog(const char* title) {
  for (int i = 0; i < 2000; ++i) {
    if (HWND w = findOwnDialog(title)) return w;
    Sleep(10);
  }
  return nullptr;
}

}  // namespace vesk::wine
