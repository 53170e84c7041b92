#include "host/win32/hook_window.h"

#include "host/core/host_state.h"
#include "runtime/try_step.h"

namespace vesk::win32 {

UINT ShellHookMessage = 0;

namespace {

Host* currentHost() {
  try {
    return &hostState();
  } catch (...) {
    return nullptr;
  }
}

struct ShellHookEvent {
  WPARAM code;
  const char16_t* word;
};
constexpr ShellHookEvent ShellHookEvents[] = {
    {1, u"WINDOWCREATED"},      {2, u"WINDOWDESTROYED"}, {3, u"ACTIVATESHELLWINDOW"},
    {4, u"WINDOWACTIVATED"},    {5, u"GETMINRECT"},      {6, u"REDRAW"},
    {7, u"TASKMAN"},            {8, u"LANGUAGE"},        {9, u"SYSMENU"},
    {10, u"ENDTASK"},           {11, u"ACCESSIBILITYSTATE"}, {13, u"WINDOWREPLACED"},
    {14, u"WINDOWREPLACING"},   {0x8004, u"RUDEAPPACTIVATED"}, {0x8006, u"FLASH"},
};

// A failing line (a plug-in whose Bang fails) is dropped here: the message
// still gets its default processing.
void runLine(const Text& line) {
  Host* host = currentHost();
  if (!host || !host->ServerAlive) return;
  tryStep([&] { host->Execute(line); });
}

}  // namespace

const char16_t* ShellHookWord(WPARAM code) {
  for (const auto& e : ShellHookEvents)
    if (e.code == code) return e.word;
  return nullptr;
}

Text ShellHookLine(const char16_t* word, LPARAM lParam) {
  return Text(u"!hshell ") + word + u" " + decimal(int32_t(lParam));
}

HWND CreateSubclassWindow() {
  static const char* const className = "frmSubclass";
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = className;
  RegisterClassA(&wc);
  // A fixed single border and a caption without control box; a tool window has
  // no taskbar button. Client area 312 x 30 pixels at the default position.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION;
  const DWORD exStyle = WS_EX_TOOLWINDOW;
  RECT r{0, 0, 312, 30};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  return CreateWindowExA(exStyle, className, "vesk.subclass", style, CW_USEDEFAULT, CW_USEDEFAULT,
                         r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
}

LRESULT CALLBACK HookWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION) {
    runLine(u"!log Windows is shutting down!");
  } else if (message == WM_ENDSESSION) {
    // Whatever wParam says about the session really ending.
    if (Host* host = currentHost()) host->QuitRequested = true;
  } else if (ShellHookMessage != 0 && message == ShellHookMessage) {
    if (const char16_t* word = ShellHookWord(wParam)) runLine(ShellHookLine(word, lParam));
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace vesk::win32
