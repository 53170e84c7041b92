// Finds a dialog or message box (class "#32770") that is shown, by its title:
// the one finder of the tests under Wine. Only the windows of process `pid`
// count (any process for 0): tests that run beside these ones show boxes of
// their own, with the same titles at times. A null title matches any.
#pragma once
#include <windows.h>

#include <cwchar>

namespace vesk::testing {

struct DialogSearch {
  const wchar_t* title;
  DWORD pid;
  HWND found = nullptr;
};

inline BOOL CALLBACK matchDialog(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<DialogSearch*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (s->pid != 0 && owner != s->pid) return TRUE;
  wchar_t cls[16] = {}, text[1024] = {};
  GetClassNameW(w, cls, 16);
  if (std::wcscmp(cls, L"#32770") != 0 || !IsWindowVisible(w)) return TRUE;
  GetWindowTextW(w, text, 1024);
  if (s->title && std::wcscmp(text, s->title) != 0) return TRUE;
  s->found = w;
  return FALSE;
}

inline HWND findDialog(const wchar_t* title, DWORD pid) {
  DialogSearch s{title, pid};
  EnumWindows(matchDialog, LPARAM(&s));
  return s.found;
}

// Looks every 10 ms until the dialog shows or `ms` pass; null then.
inline HWND waitForDialogWindow(const wchar_t* title, DWORD pid, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (HWND w = findDialog(title, pid)) return w;
    if (GetTickCount() - start > ms) return nullptr;
    Sleep(10);
  }
}

}  // namespace vesk::testing
