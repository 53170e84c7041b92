// The instance-name prompt, driven from a second thread as a user would: find
// it by title, read its prompt, type, press a button.
#include "host/win32/input_box.h"
#include "tests/wine/glue/own_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <atomic>
#include <thread>

using vesk::Text;

namespace {

struct Seen {
  std::string prompt, defaultText;
};

using vesk::wine::waitForOwnDialog;

std::string textOf(HWND w) {
  char text[512] = {};
  GetWindowTextA(w, text, sizeof text);
  return text;
}

// Answers the prompt: types `answer` (unless null) and presses `button`.
std::thread answer(const char* title, const char* typed, int button, Seen& seen) {
  return std::thread([=, &seen] {
    HWND dialog = waitForOwnDialog(title);
    if (!dialog) return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      char cls[32] = {};
      GetClassNameA(child, cls, sizeof cls);
      if (std::string(cls) == "Static" && seen.prompt.empty()) seen.prompt = textOf(child);
      if (std::string(cls) == "Edit") {
        seen.defaultText = textOf(child);
        if (typed) SendMessageA(child, WM_SETTEXT, 0, LPARAM(typed));
      }
    }
    SendMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
  });
}

TEST(InputBox, AnswersAndCancels) {
  const struct {
    const char* typed;
    int button;
    const char* result;
  } cases[] = {
      {"clock2", IDOK, "clock2"},
      {nullptr, IDOK, "suggested"},  // the default text, untouched
      {"", IDOK, ""},
      {"typed but cancelled", IDCANCEL, ""},
  };
  for (const auto& c : cases) {
    Seen seen;
    std::thread user = answer("Load plugin", c.typed, c.button, seen);
    Text result = vesk::win32::InputBox(u"Please name this instance", u"Load plugin", u"suggested");
    user.join();
    EXPECT_EQ(vesk::toUtf8(result), c.result);
    EXPECT_EQ(seen.prompt, "Please name this instance");
    EXPECT_EQ(seen.defaultText, "suggested");
  }
}

// While the prompt is open, messages posted to the thread's windows are served.
std::atomic<bool> served{false};
LRESULT CALLBACK sinkProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP) served = true;
  return DefWindowProcA(h, m, w, l);
}

TEST(InputBox, DispatchesMessagesWhileOpen) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = sinkProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "vesk.test.sink";
  RegisterClassA(&wc);
  HWND sink = CreateWindowA("vesk.test.sink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  std::thread user([sink] {
    HWND dialog = waitForOwnDialog("Dispatch");
    PostMessageA(sink, WM_APP, 0, 0);
    for (int i = 0; i < 500 && !served; ++i) Sleep(10);
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  vesk::win32::InputBox(u"prompt", u"Dispatch", u"");
  user.join();
  EXPECT_TRUE(served);
  DestroyWindow(sink);
}

}  // namespace
