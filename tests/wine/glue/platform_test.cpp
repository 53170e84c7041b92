// The real platform under Wine: special folders, window facts, the shell's
// answers for files it cannot open, creation by identifier.
#include "host/win32/platform_win32.h"
#include "tests/support/dialogs.h"
#include "infowindow/win32/about_window.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <atomic>
#include <thread>


using namespace vesk;
using vesk::win32::WinPlatform;

namespace {

TEST(Platform, SpecialFolders) {
  WinPlatform p;
  Text path = u"unchanged";
  EXPECT_TRUE(p.GetSpecialFolder(p.DesktopWindow(), CSIDL_APPDATA, path));
  EXPECT_NE(path, u"unchanged");
  EXPECT_EQ(path.substr(1, 2), u":\\");
  path = u"unchanged";
  EXPECT_FALSE(p.GetSpecialFolder(0, 0x7E, path)) << "no such folder";
  EXPECT_EQ(path, u"unchanged");
  EXPECT_FALSE(p.GetSpecialFolder(p.DesktopWindow(), CSIDL_DRIVES, path)) << "a folder without a path";
  EXPECT_EQ(path, u"unchanged");
}

TEST(Platform, ProgramFolderHasNoTrailingBackslash) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string folder(exe);
  folder.resize(folder.rfind('\\'));
  EXPECT_EQ(toUtf8(WinPlatform().ProgramFolder()), folder);
}

TEST(Platform, WindowFacts) {
  WinPlatform p;
  EXPECT_EQ(p.DesktopWindow(), int32_t(reinterpret_cast<intptr_t>(GetDesktopWindow())));
  EXPECT_EQ(p.ScreenWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GT(p.ScreenHeight(), 0);
  HWND w = CreateWindowA("STATIC", "", WS_POPUP, -20, 30, 300, 40, nullptr, nullptr, nullptr, nullptr);
  WindowRect r;
  ASSERT_TRUE(p.GetWindowRect(int32_t(reinterpret_cast<intptr_t>(w)), r));
  EXPECT_EQ(r.left, -20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 40);
  DestroyWindow(w);
  r = {1, 2, 3, 4};
  EXPECT_FALSE(p.GetWindowRect(0, r));
  EXPECT_EQ(r.right, 3) << "a failed read leaves the rectangle alone";
}

HWND anyOwnBox() { return vesk::testing::findDialog(nullptr, GetCurrentProcessId()); }

// Wine also shows a box of its own for a file it cannot open: a second
// thread closes every box of this process until the calls are done.
TEST(Platform, ShellOpenReportsTheShellsReason) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "vesk-shell-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string odd = folder + "data.veskodd";
  CloseHandle(CreateFileA(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

  std::atomic<bool> done{false};
  std::thread closer([&] {
    while (!done) {
      if (HWND box = anyOwnBox()) PostMessageA(box, WM_COMMAND, IDOK, 0), PostMessageA(box, WM_CLOSE, 0, 0);
      Sleep(50);
    }
  });
  WinPlatform p;
  EXPECT_EQ(p.ShellOpen(u"missing.veskodd", fromUtf8(folder), 1), 2) << "file not found";
  EXPECT_EQ(p.ShellOpen(u"data.veskodd", fromUtf8(folder), 1), 31) << "no program for the type";
  EXPECT_NE(p.ShellOpen(u"", u"", 1), 0) << "an empty name fails";
  done = true;
  closer.join();
  DeleteFileA(odd.c_str());
  RemoveDirectoryA(folder.c_str());
}

// Wine's shut-down dialog asks Yes / No; the test declines.
TEST(Platform, ShutdownDialogAsksTheSystemsQuestion) {
  std::string text;
  std::thread user([&] {
    HWND box = nullptr;
    for (int i = 0; i < 500 && !(box = anyOwnBox()); ++i) Sleep(20);
    if (!box) return;
    char t[256] = {};
    GetDlgItemTextA(box, 0xFFFF, t, sizeof t);
    text = t;
    PostMessageA(box, WM_COMMAND, IDNO, 0);
  });
  WinPlatform().ShutdownDialog();
  user.join();
  EXPECT_NE(text.find("shutdown"), std::string::npos) << text;
}

TEST(Platform, UnknownPluginClassIs429AndAboutNeedsTheHost) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  WinPlatform p;
  try {
    p.CreatePlugin(u"nosuchmodule.CPlugin");
    ADD_FAILURE() << "created";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 429);
  }
  try {
    p.ShowAbout();  // no host state in this process
    ADD_FAILURE() << "shown";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), errors::ObjectNotSet);
  }
  EXPECT_EQ(about::aboutWindow(), nullptr);
  CoUninitialize();
}

}  // namespace
