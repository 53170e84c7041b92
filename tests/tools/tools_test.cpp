// The test tools against real counterparts: veskclient calling, from its own
// process, a host object that this test serves over a host with fakes (the
// way vesk.exe serves it), and dialogdriver answering a message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "contracts/com/holders.h"
#include "contracts/vesk_contract.h"
#include "host/win32/com/com_plugin.h"
#include "host/win32/com/host_classes.h"
#include "host/core/host_state.h"
#include "host/win32/com/own_classes.h"
#include "host/win32/input_box.h"
#include "tests/host/fakes.h"
#include "tests/support/bin_folder.h"

namespace vesk {
namespace {

using testing::wideBinFolder;

// The code starts at a value none of the tests expect, so a tool that could not be started is not
// mistaken for one that ran.
struct Outcome {
  DWORD code = DWORD(-1);
  std::vector<std::string> lines;
};

// Runs bin\<tool> with `arguments`, serving this thread's COM calls and
// messages meanwhile (the tool may call back into this process).
Outcome run(const std::wstring& tool, const std::wstring& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherit, 0);
  // Takes the read end back out of inheritance, so the tool receives just the end it writes to.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdOutput = start.hStdError = writeEnd;
  start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it needs this modifiable string; the quotes
  // keep a folder with spaces in one piece.
  std::wstring line = L"\"" + wideBinFolder() + tool + L"\" " + arguments;
  Outcome out;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) {
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return out;
  }
  // ReadFile reports the end of the pipe once all write handles are closed. With this copy left
  // open, the reader would never finish and the join below would hang.
  CloseHandle(writeEnd);
  std::string text;
  // Drains the pipe while the tool runs, since a full pipe would block the tool before it could
  // exit. The main thread leaves text alone until the join.
  std::thread reader([&] {
    char buffer[512];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n) text.append(buffer, n);
  });
  const DWORD started = GetTickCount();
  // Calls from the tool reach this single-threaded apartment as window messages, so a plain wait
  // would leave veskclient without an answer. The wait also wakes after 100 ms without messages,
  // which lets the 60 second limit below take effect.
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (GetTickCount() - started > 60000) {
      TerminateProcess(process.hProcess, 99);
      break;
    }
  }
  // TerminateProcess does not wait for the process to end, so the exit code is read after this
  // wait.
  WaitForSingleObject(process.hProcess, 5000);
  GetExitCodeProcess(process.hProcess, &out.code);
  reader.join();
  CloseHandle(readEnd);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // Cuts the output at line feeds and drops a carriage return before each: "a\r\nb\r\n" gives "a"
  // and "b". A final line feed adds no empty line, but blank lines in between are kept.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.lines.push_back(l);
    at = end + 1;
  }
  return out;
}

// Plays the running shell inside the test process: registry entries, served classes and the
// single-instance mutex, over a host built on fakes. The tests then start veskclient as a real
// second process.
class VeskClient : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    store.set(u"vesk", u"priority", u"high");
    store.set(u"clock", u"format", u"hh:mm");
    host.Settings = &store;
    setHostState(&host);
    registerHostEntries(wideBinFolder() + L"vesk.exe");  // what vesk.exe itself writes
    ASSERT_EQ(serveHostClasses(), S_OK);
    // veskclient looks for this mutex before it creates the server and exits with 2 if it is
    // missing. Its existence counts, not its ownership, and the open handle keeps it alive.
    shell = CreateMutexA(nullptr, FALSE, contract::SingleInstanceMutex);  // and holds
  }
  // Plug-ins hold COM objects, so they are released before CoUninitialize, and the host state
  // stays set until the classes are revoked. The mutex handle is still null if SetUp stopped at
  // its assertion.
  void TearDown() override {
    if (shell) CloseHandle(shell);
    host.Plugins.clear();
    revokeHostClasses();
    setHostState(nullptr);
    CoUninitialize();
  }

  HANDLE shell = nullptr;

  // Declared first because the platform and the store refer to it, and the host in turn to the
  // platform; destruction runs the other way round.
  fakes::Journal journal;
  fakes::FakePlatform platform{journal};
  fakes::FakeSettings store{&journal};
  Host host{platform};
};

TEST_F(VeskClient, CallsTheHostFromAnotherProcess) {
  com::ComPtr<_IBasePlugin> plugin;
  ASSERT_EQ(com::createObject<IBasePlugin>(IID__IBasePlugin, plugin.putVoid()), S_OK);
  // LoadedPlugins returns an empty element at index 0, so this plug-in appears at index 1, with an
  // empty name.
  host.Plugins.push_back({u"one", std::make_shared<ComPlugin>(plugin), 0, host.nextSerial()});
  const struct {
    const wchar_t* arguments;
    DWORD code;
    std::vector<std::string> lines;
  } cases[] = {
      {L"GetKey vesk priority", 0, {"high"}},
      {L"GetKeyEx clock missing x", 0, {"0"}},
      {L"Version", 0, {VESK_VERSION_SHORT}},
      {L"evalBool 1", 0, {"True"}},
      {L"GetSections", 0, {"0=", "1=vesk", "2=clock"}},
      {L"GetKeys clock", 0, {"0=format", "1="}},
      {L"LoadedPlugins", 0, {"0=nothing", "1="}},
      {L"Execute \"!setkey clock format mm\"", 0, {}},
      {L"GetRawKey clock format", 0, {"mm"}},
      {L"transparant 1 2", 0, {}},
      {L"Nonsense", 3, {"unknown operation Nonsense"}},
      {L"GetKey vesk", 3, {"usage: veskclient GetKey with 2 argument(s)"}},
  };
  // The rows share one store and run in order: Execute sets the clock format to mm, which the
  // later GetRawKey row reads back.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arguments, c.arguments + wcslen(c.arguments)));
    const Outcome out = run(L"veskclient.exe", c.arguments);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.lines, c.lines);
  }
  // The operation prints nothing, so its effect is looked up in the journal.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "MakeTransparent 1 2"), 1) << "by reference, read once";
  store.failNumber = 70;
  const Outcome failed = run(L"veskclient.exe", L"GetKey vesk priority");
  EXPECT_EQ(failed.code, 1u);
  EXPECT_EQ(failed.lines, std::vector<std::string>{"error 70 settings failure"}) << "number and description cross";
}

// With no shell running, veskclient says so (COM starts no host for it).
TEST(VeskClientAlone, NoHostIsRunning) {
  // Without the fixture nobody here holds the mutex. The operation must still be a valid one,
  // because veskclient checks its usage first and would exit with 3. A real shell running
  // alongside would make this fail.
  const Outcome out = run(L"veskclient.exe", L"Version");
  EXPECT_EQ(out.code, 2u);
  EXPECT_EQ(out.lines, std::vector<std::string>{"no vesk host is running"});
}

TEST(DialogDriver, ReadsAndAnswersAMessageBox) {
  int answer = 0;
  // MessageBoxW blocks until it is answered, hence the thread. The driver polls for the title, so
  // it does not matter which of the two starts first.
  std::thread box([&] { answer = MessageBoxW(nullptr, L"Shall it go on?", L"tools test box", MB_YESNO); });
  const Outcome out = run(L"dialogdriver.exe", L"\"tools test box\" --press No");
  box.join();
  EXPECT_EQ(out.code, 0u);
  EXPECT_EQ(out.lines, (std::vector<std::string>{"title=tools test box", "text=Shall it go on?", "button=Yes",
                                                 "button=No", "closed="}));
  EXPECT_EQ(answer, IDNO);

  // Differs from both the default "old" and the typed "clock", so a result that was never assigned
  // shows up.
  Text typed = u"unchanged";
  std::thread prompt([&] { typed = win32::InputBox(u"Please name this instance", u"tools test prompt", u"old"); });
  // The lower-case ok must find the OK button. The driver prints the fields before it types, which
  // is why the expected edit line still says old.
  const Outcome answered = run(L"dialogdriver.exe", L"\"tools test prompt\" --type clock --press ok");
  prompt.join();
  EXPECT_EQ(answered.code, 0u);
  EXPECT_EQ(answered.lines, (std::vector<std::string>{"title=tools test prompt", "text=Please name this instance",
                                                      "button=OK", "button=Cancel", "edit=old", "closed="}));
  EXPECT_EQ(typed, u"clock");

  // The title is printed once a dialog is found, so a timeout leaves no output at all.
  const Outcome none = run(L"dialogdriver.exe", L"\"no such box\" --timeout 200");
  EXPECT_EQ(none.code, 1u);
  EXPECT_TRUE(none.lines.empty());
}

}  // namespace
}  // namespace vesk
