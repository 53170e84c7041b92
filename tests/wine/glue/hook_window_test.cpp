// The hidden window's procedure in the test's own process, over the host core
// with a recording plug-in that registered "!hshell" and "!log".
#include "host/win32/hook_window.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/core/host_state.h"
#include "tests/host/fakes.h"

using namespace vesk;
using namespace vesk::win32;

namespace {

TEST(ShellHookWords, RelayedCodesAndTheirWords) {
  const struct {
    WPARAM code;
    const char* word;
  } relayed[] = {
      {1, "WINDOWCREATED"}, {2, "WINDOWDESTROYED"}, {3, "ACTIVATESHELLWINDOW"}, {4, "WINDOWACTIVATED"},
      {5, "GETMINRECT"},    {6, "REDRAW"},          {7, "TASKMAN"},             {8, "LANGUAGE"},
      {9, "SYSMENU"},       {10, "ENDTASK"},        {11, "ACCESSIBILITYSTATE"}, {13, "WINDOWREPLACED"},
      {14, "WINDOWREPLACING"}, {0x8004, "RUDEAPPACTIVATED"}, {0x8006, "FLASH"},
  };
  for (const auto& r : relayed) {
    ASSERT_NE(ShellHookWord(r.code), nullptr) << r.code;
    EXPECT_EQ(toUtf8(ShellHookWord(r.code)), r.word);
  }
  for (WPARAM silent : {0u, 12u, 15u, 0x8000u, 0x8005u, 0x10001u}) EXPECT_EQ(ShellHookWord(silent), nullptr) << silent;
}

TEST(ShellHookWords, LParamInSignedDecimal) {
  EXPECT_EQ(toUtf8(ShellHookLine(u"FLASH", LPARAM(0x1002A))), "!hshell FLASH 65578");
  EXPECT_EQ(toUtf8(ShellHookLine(u"REDRAW", LPARAM(0x80000000u))), "!hshell REDRAW -2147483648");
  EXPECT_EQ(toUtf8(ShellHookLine(u"LANGUAGE", LPARAM(-1))), "!hshell LANGUAGE -1");
}

class HookWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto probe = std::make_shared<fakes::FakePlugin>("probe", journal);
    host.Plugins.push_back({u"probe", probe, 0, host.nextSerial()});
    host.Bangs.push_back({u"!hshell", u"probe", host.nextSerial()});
    host.Bangs.push_back({u"!log", u"probe", host.nextSerial()});
    host.ServerAlive = true;
    setHostState(&host);
    ShellHookMessage = RegisterWindowMessageA("SHELLHOOK");
    window = CreateSubclassWindow();
    ASSERT_NE(window, nullptr);
    SetWindowLongA(window, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(&HookWindowProc)));
  }
  void TearDown() override {
    DestroyWindow(window);
    setHostState(nullptr);
  }
  fakes::Journal journal;
  fakes::FakePlatform platform{journal};
  Host host{platform};
  HWND window = nullptr;
};

TEST_F(HookWindow, IsHiddenAndCaptioned) {
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "vesk.subclass");
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(FindWindowA(nullptr, "vesk.subclass"), window);
}

TEST_F(HookWindow, RelaysShellHookEventsInOrder) {
  SendMessageA(window, ShellHookMessage, 1, 0x1234);
  SendMessageA(window, ShellHookMessage, 12, 5);  // HSHELL_APPCOMMAND: silent
  SendMessageA(window, ShellHookMessage, 0x8006, LPARAM(0xFFFFFFFEu));
  SendMessageA(window, ShellHookMessage, 99, 5);
  EXPECT_EQ(journal, (fakes::Journal{"probe.Bang !hshell|WINDOWCREATED 4660", "probe.Bang !hshell|FLASH -2"}));
}

TEST_F(HookWindow, SessionMessages) {
  EXPECT_EQ(SendMessageA(window, WM_QUERYENDSESSION, 0, 0), DefWindowProcA(window, WM_QUERYENDSESSION, 0, 0));
  EXPECT_EQ(journal, (fakes::Journal{"probe.Bang !log|Windows is shutting down!"}));
  EXPECT_FALSE(host.QuitRequested);
  SendMessageA(window, WM_ENDSESSION, FALSE, 0);  // the session goes on: quit all the same
  EXPECT_TRUE(host.QuitRequested);
}

TEST_F(HookWindow, NothingWhileNoServerExists) {
  host.ServerAlive = false;
  SendMessageA(window, ShellHookMessage, 1, 7);
  SendMessageA(window, WM_QUERYENDSESSION, 0, 0);
  EXPECT_TRUE(journal.empty());
}

TEST_F(HookWindow, FailingBangIsDropped) {
  static_cast<fakes::FakePlugin&>(*host.Plugins[0].Plugin).onBang = [](const Text&, const Text&) {
    throw Error(5, u"bang failed");
  };
  SendMessageA(window, ShellHookMessage, 2, 9);
  SendMessageA(window, ShellHookMessage, 4, 9);
  EXPECT_EQ(journal, (fakes::Journal{"probe.Bang !hshell|WINDOWDESTROYED 9", "probe.Bang !hshell|WINDOWACTIVATED 9"}));
}

}  // namespace
