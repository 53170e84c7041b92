// Shell functions that are exported by ordinal only. A missing library or
// function is no failure: the call is then skipped.
#pragma once
#include <windows.h>

namespace vesk::win32 {
void ShellDocument118(BOOL on);                 // shdocvw #118
void RegisterShellHookWindow(HWND hwnd, DWORD how);  // shell32 #181
void ShutdownDialog(HWND owner);                 // shell32 #60
}  // namespace vesk::win32
