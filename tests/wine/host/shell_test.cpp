// What the host does with Windows around it: the process priority from the
// settings, shell-hook events at the hidden window, the end of the session,
// module registration for other programs, and a script client.
#include "host/version.h"
#include <shlwapi.h>

#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

using Priority = HostRun;
using ShellHook = HostRun;
using Registration = HostRun;
using ScriptClient = HostRun;

const char* const Probe = R"(
[a]
module=probe.dll
bangs=!log !hshell
)";

// Each value takes effect in the next cycle: set it, reload, read the class back.
TEST_F(Priority, WordsSetTheProcessClass) {
  ASSERT_TRUE(startLoaded(Probe, "a.StartPlugin a"));
  EXPECT_EQ(GetPriorityClass(host->handle()), DWORD(NORMAL_PRIORITY_CLASS));
  const struct {
    const char* value;
    DWORD priorityClass;
  } cases[] = {
      {"high", HIGH_PRIORITY_CLASS},     {"idle", IDLE_PRIORITY_CLASS},
      {"Normal", NORMAL_PRIORITY_CLASS}, {"HIGH", HIGH_PRIORITY_CLASS},
      {"hihg", HIGH_PRIORITY_CLASS},  // unknown: logged, nothing changes
      {"", HIGH_PRIORITY_CLASS},      // empty: nothing changes, nothing logged
      {"realtime", REALTIME_PRIORITY_CLASS},
  };
  size_t cycle = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(send(std::string("!setkey vesk priority ") + c.value + ";!reload"), S_OK);
    ASSERT_TRUE(journal.waitFor("a.StartPlugin a", ++cycle)) << journal.dump();
    EXPECT_EQ(GetPriorityClass(host->handle()), c.priorityClass);
  }
  EXPECT_EQ(journal.count(logged("a", "error in priority setting, onknown value hihg")), 1u);
  EXPECT_EQ(journal.count(logged("a", "error in priority setting, onknown value ")), 0u);
  quitAndWait();
}

TEST_F(ShellHook, EventsReachThePluginsAsHshellLines) {
  ASSERT_TRUE(startLoaded(Probe));
  HWND window = hookWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  const UINT shellHook = RegisterWindowMessageA("SHELLHOOK");
  const struct {
    WPARAM code;
    LPARAM lParam;
  } posted[] = {{1, 0x1234}, {12, 77}, {0x8004, 99}, {15, 5}, {0x8006, -5}, {2, 7}};
  for (const auto& p : posted) PostMessageA(window, shellHook, p.code, p.lParam);
  ASSERT_TRUE(journal.waitFor("a.Bang !hshell|WINDOWDESTROYED 7")) << journal.dump();
  std::vector<std::string> events;
  for (const std::string& line : journal.lines())
    if (line.rfind("a.Bang !hshell|", 0) == 0) events.push_back(line.substr(15));
  EXPECT_EQ(events, (std::vector<std::string>{"WINDOWCREATED 4660", "RUDEAPPACTIVATED 99", "FLASH -5",
                                               "WINDOWDESTROYED 7"}));
  // A reload leaves the hidden window and its procedure in place.
  EXPECT_EQ(send("!reload"), S_OK);
  ASSERT_TRUE(journal.waitFor("a.StartPlugin a", 2));
  EXPECT_EQ(hookWindow(), window);
  PostMessageA(window, shellHook, 6, 8);
  EXPECT_TRUE(journal.waitFor("a.Bang !hshell|REDRAW 8")) << journal.dump();
  quitAndWait();
}

TEST_F(ShellHook, EndOfTheSessionEndsTheHost) {
  ASSERT_TRUE(startLoaded(Probe));
  HWND window = hookWindow();
  ASSERT_NE(window, nullptr);
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, Patience, &answer));
  EXPECT_EQ(answer, DWORD_PTR(TRUE)) << "the default answer lets the session end";
  EXPECT_TRUE(journal.has(logged("a", "Windows is shutting down!")));
  EXPECT_TRUE(host->running());
  PostMessageA(window, WM_ENDSESSION, FALSE, 0);  // "the session goes on": quit all the same
  ASSERT_TRUE(host->waitExit()) << journal.dump();
  EXPECT_TRUE(journal.has(logged("a", "vesk is closing down.")));
  EXPECT_EQ(hookWindow(), nullptr);
}

TEST_F(Registration, StatusesForOtherPrograms) {
  ASSERT_TRUE(startLoaded(Probe));
  const struct {
    const char* file;
    long function;
    long status;
  } cases[] = {
      {"", 1, 0},
      {"nosuch.dll", 1, -1},
      {"notadll.dll", 1, -1},
      {"noregister.dll", 1, -2},
      {"probe.dll", 3, -2},
      {"probe.dll", 1, 0},
      {"slowregister.dll", 1, -3},  // gives up after 10 s
  };
  Client client;
  ASSERT_TRUE(client);
  for (const auto& c : cases) EXPECT_EQ(client.RegisterComponent(c.file, c.function), c.status) << c.file;
  EXPECT_EQ(client.Version(), VESK_VERSION_SHORT) << "the host serves on after a time-out";
  quitAndWait();
}

TEST_F(ScriptClient, LateBoundCallsFromVBScript) {
  ASSERT_TRUE(startLoaded(R"(
[vesk]
bool1=yes
bool2=on
[a]
module=probe.dll
bangs=!log
greeting=hello there
[b]
module=probe.dll
fail=StopPlugin
)", logged("a", "Loaded module probe.dll as b")));
  const auto lines = runScript(scratch, R"(
On Error Resume Next
Set host = CreateObject("vesk.CServer")
WScript.Echo "create " & Err.Number
WScript.Echo "version " & host.Version()
WScript.Echo "key " & host.GetKey("a", "greeting")
WScript.Echo "missing [" & host.GetKey("a", "nothing") & "]"
WScript.Echo "truth " & host.evalBool("YES") & " " & host.evalBool("on") & " " & host.evalBool("1")
host.Execute "!log from a script"
WScript.Echo "execute " & Err.Number
host.Execute "!unload b"
WScript.Echo "unload " & Err.Number & " " & (Len(Err.Description) > 0)
Err.Clear
Set host = Nothing
)");
  EXPECT_EQ(lines, (std::vector<std::string>{"create 0", "version " VESK_VERSION_SHORT, "key hello there", "missing []",
                                              "truth True True False", "execute 0", "unload 1002 True"}));
  EXPECT_TRUE(journal.has(logged("a", "from a script")));
  quitAndWait();
}

}  // namespace
