// The hidden window frmSubclass and its procedure HookWindowProc, which turns
// shell-hook events into "!hshell" lines and the end of the Windows session into
// a quit request, on the process-wide host (hostState).
#pragma once
#include <windows.h>

#include "host/core/host.h"

namespace vesk::win32 {

// The message number Windows assigned to "SHELLHOOK"; 0 until registered.
extern UINT ShellHookMessage;

// The event word of a shell-hook code ("WINDOWCREATED" for 1, ...); null for a
// code that is not relayed.
const char16_t* ShellHookWord(WPARAM code);
// "!hshell <word> <lParam as signed decimal>"
Text ShellHookLine(const char16_t* word, LPARAM lParam);

// Creates frmSubclass ("vesk.subclass") without showing it.
HWND CreateSubclassWindow();

LRESULT CALLBACK HookWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vesk::win32
