// modVesk: the program's entry. Main serves the verbs, makes sure one copy runs,
// hooks the shell once, then runs host cycles until one ends without a reload.
// What a cycle decides lives in the portable core (host/core/cycle.h); here are
// the run loop and the calls that only Windows answers.
#include <windows.h>

#include "host/core/cycle.h"
#include "host/win32/app_facts.h"
#include "host/win32/com_setup.h"
#include "host/win32/hook_window.h"
#include "host/win32/message_box_sink.h"
#include "host/win32/platform_win32.h"
#include "host/win32/shell_ordinals.h"
#include "infowindow/win32/about_window.h"

namespace vesk::win32 {
namespace {

// The window's procedure before HookShell replaced it; UnhookShellAndExit puts it back before
// destroying the window.
WNDPROC OldWindowProc = nullptr;

HWND hookShell() {
  HWND window = CreateSubclassWindow();
  if (window)
    OldWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(&HookWindowProc))));
  ShellDocument118(TRUE);
  ShellHookMessage = RegisterWindowMessageA("SHELLHOOK");
  RegisterShellHookWindow(window, 3);
  return window;
}

[[noreturn]] void unhookShellAndExit(HWND window) {
  ShellDocument118(FALSE);
  RegisterShellHookWindow(window, 0);
  if (window) {
    SetWindowLongA(window, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(OldWindowProc)));
    DestroyWindow(window);
  }
  stopComServer();
  // At once, also while other programs still hold host objects.
  ExitProcess(0);
}

// Until a quit is requested: sleep, then dispatch everything that waits. The
// flag is tested before each sleep, so a cycle that already asked to quit
// skips the loop.
void runLoop(Host& host) {
  while (!host.QuitRequested) {
    Sleep(100);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (about::takeWindowMessage(msg)) continue;  // the information window's keyboard
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

[[noreturn]] void Main() {
  static WinPlatform platform;
  const Text arguments = commandArguments();
  serveVerbs(platform, arguments);
  if (anotherCopyRuns()) ExitProcess(0);

  static Host host(platform);
  static MessageBoxSink boxes;
  setDefaultMessageSink(&boxes);
  startComServer(host);
  HWND window = hookShell();

  static HostCycle cycle(host);
  do {
    cycle.BeginCycle(arguments);
    runLoop(host);
    cycle.EndCycle();
  } while (host.ReloadRequested);

  unhookShellAndExit(window);
}

}  // namespace vesk::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { vesk::win32::Main(); }
