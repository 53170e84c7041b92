// The shell stays up whatever it is handed: paths and URLs the shell cannot
// take, and plug-ins and a settings module that crash, raise, overflow their
// stack or nest without end.
#include "host/version.h"
#include "tests/wine/host_run.h"

#include <algorithm>

using namespace vesk::wine;

namespace {

using Containment = HostRun;

constexpr HRESULT AccessViolation = HRESULT(0xC0000005);

// Texts without "!" go to the shell as one path. Past the ANSI path limit the
// shell cannot take them (under Wine it stopped answering, or ended the host's
// thread): they are refused before the call, as a file that is not there.
TEST_F(Containment, PathsBeyondTheShellsLimitAreNotFound) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
)"));
  for (size_t length : {300u, 1000u, 5000u}) EXPECT_EQ(send(std::string(length, 'x')), S_OK) << length;
  // A long part after a ";" of a log text is such a path too.
  EXPECT_EQ(send("!log before;C:\\" + std::string(2000, 'y') + "\\z.exe"), S_OK);
  EXPECT_TRUE(journal.has(logged("a", "before")));
  EXPECT_EQ(journal.count(logged("a", "error, File not found")), 4u) << journal.dump();
  Client client;
  ASSERT_TRUE(client);
  EXPECT_EQ(client.Version(), VESK_VERSION_SHORT);
  quitAndWait();
  EXPECT_EQ(host->exitCode(), 0u);
}

// While it lives, http URLs open with urlhandler.exe, which journals the URL
// it was handed; the prefix's own handler comes back afterwards.
class HttpHandler {
 public:
  HttpHandler() {
    RegCreateKeyExA(HKEY_CLASSES_ROOT, Key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = 0;
    if (RegQueryValueExA(key_, nullptr, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
      previous_.resize(size);
      RegQueryValueExA(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(previous_.data()), &size);
      hadPrevious_ = true;
    }
    set('"' + binFolder() + "urlhandler.exe\" \"%1\"");
  }
  ~HttpHandler() {
    if (hadPrevious_)
      RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_.data()), DWORD(previous_.size()));
    else
      RegDeleteValueA(key_, nullptr);
    RegCloseKey(key_);
  }

 private:
  static constexpr const char* Key = "http\\shell\\open\\command";
  void set(const std::string& command) {
    RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), DWORD(command.size() + 1));
  }
  HKEY key_ = nullptr;
  std::string previous_;  // with its NUL
  bool hadPrevious_ = false;
};

// A text with a URL scheme is no path: it goes to the shell far past the path
// limit, up to the longest URL the shell takes (983 bytes; Wine's shell
// crashes from 984 on), and beyond that it is refused as a long path is.
TEST_F(Containment, LongUrlsReachTheShellUpToItsLimit) {
  HttpHandler handler;
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
)"));
  auto url = [](size_t length) {
    std::string u = "http://example.invalid/search?q=";
    while (u.size() < length) u += char('a' + u.size() % 26);
    return u;
  };
  auto handed = [&] {
    const auto lines = journal.lines();
    return size_t(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("url ", 0) == 0; }));
  };
  EXPECT_EQ(send(url(600)), S_OK);
  EXPECT_TRUE(journal.waitFor("url " + url(600))) << journal.dump();
  // At the limit the handler still starts. What it gets may be empty: Wine
  // drops the URL when it and the handler's command do not fit together in
  // a command line of 1024 characters.
  EXPECT_EQ(send(url(983)), S_OK);
  EXPECT_TRUE(waitUntil([&] { return handed() == 2; })) << journal.dump();
  EXPECT_EQ(send(url(984)), S_OK);
  EXPECT_EQ(send(url(40000)), S_OK);
  EXPECT_EQ(journal.count(logged("a", "error, File not found")), 2u) << journal.dump();
  EXPECT_EQ(handed(), 2u);
  Client client;
  ASSERT_TRUE(client);
  EXPECT_EQ(client.Version(), VESK_VERSION_SHORT);
  quitAndWait();
  EXPECT_EQ(host->exitCode(), 0u);
}

// Plug-ins that crash while they start, in a bang from another program, while
// they stop and when they are released: each call fails on its own, with the
// instance and the operation named, and the host serves on and ends cleanly.
TEST_F(Containment, CrashingPluginCallsFailOnTheirOwn) {
  start(R"(
[a]
module=probe.dll
bangs=!log
[s]
module=probe.dll
bangs=!fromstart
crash=StartPlugin
[b]
module=probe.dll
bangs=!boom !fine
crash=Bang
[u]
module=probe.dll
crash=StopPlugin
[r]
module=probe.dll
crash=Release
[z]
module=probe.dll
)");
  // A crash in StartPlugin counts as a failing StartPlugin: the instance is
  // loaded (its registration made before the crash stands) and the next
  // sections load.
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as z"))) << journal.dump();
  EXPECT_TRUE(journal.has(logged("a", "Loaded module probe.dll as s")));

  Client client;
  ASSERT_TRUE(client);
  Failure bang = client.failure(L"Execute", {text("!fine;!boom;!log not reached")});
  EXPECT_EQ(bang.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(bang.scode, AccessViolation);
  EXPECT_EQ(bang.description.find("Plug-in instance b crashed in Bang (exception C0000005 at "), 0u)
      << bang.description;
  EXPECT_TRUE(journal.has("b.Bang !fine|"));
  EXPECT_FALSE(journal.has(logged("a", "not reached")));
  EXPECT_EQ(client.Version(), VESK_VERSION_SHORT) << "the host serves on";
  EXPECT_EQ(client.Execute("!fromstart"), S_OK);
  EXPECT_TRUE(journal.waitFor("s.Bang !fromstart|"));

  // A crash in StopPlugin fails the unload: the instance stays.
  Failure unload = client.failure(L"Execute", {text("!unload u")});
  EXPECT_EQ(unload.scode, AccessViolation);
  EXPECT_EQ(unload.description.find("Plug-in instance u crashed in StopPlugin"), 0u) << unload.description;
  EXPECT_FALSE(journal.has(logged("a", "Unloaded u")));
  // One that crashes in its release is gone all the same.
  EXPECT_EQ(client.Execute("!unload r"), S_OK);
  EXPECT_TRUE(journal.has("r.Release"));
  EXPECT_TRUE(journal.has(logged("a", "Unloaded r")));

  // At the end every instance is stopped, the crashing one included.
  quitAndWait();
  EXPECT_EQ(host->exitCode(), 0u);
  for (const char* instance : {"a", "s", "b", "z"}) EXPECT_TRUE(journal.has(std::string(instance) + ".StopPlugin"));
  EXPECT_EQ(journal.count("u.StopPlugin"), 2u);
  EXPECT_TRUE(journal.has("z.Release"));
  EXPECT_TRUE(journal.has("settings.Release"));
}

// The settings module crashes: from a client the call fails naming the module
// and the operation; at start a section list that crashes counts as none.
TEST_F(Containment, CrashingSettingsModuleCallsFailOnTheirOwn) {
  SetEnvironmentVariableA("VESK_SETTINGS_CRASH", "DelSection");
  start(R"(
[a]
module=probe.dll
bangs=!log
greeting=hello
)");
  SetEnvironmentVariableA("VESK_SETTINGS_CRASH", nullptr);
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as a"))) << journal.dump();
  Client client;
  ASSERT_TRUE(client);
  Failure del = client.failure(L"DelSection", {text("a")});
  EXPECT_EQ(del.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(del.scode, AccessViolation);
  EXPECT_EQ(del.description.find("The settings module crashed in DelSection (exception C0000005 at "), 0u)
      << del.description;
  EXPECT_EQ(client.GetKey("a", "greeting"), "hello") << "the host and its module serve on";
  quitAndWait();
  EXPECT_EQ(host->exitCode(), 0u);

  SetEnvironmentVariableA("VESK_SETTINGS_CRASH", "GetSections");
  start("[a]\nmodule=probe.dll\n");
  SetEnvironmentVariableA("VESK_SETTINGS_CRASH", nullptr);
  Dialog box = waitForDialog("No modules found", host->id());
  ASSERT_TRUE(box) << journal.dump();
  box.press("OK");
  ASSERT_TRUE(host->waitExit());
  EXPECT_EQ(host->exitCode(), 0u);
  EXPECT_EQ(journal.count("a.StartPlugin a"), 1u) << "only the first host loaded it";
}

// Every other way a plug-in can fail, inside a call from another program or
// while it is created: the caller gets the failure's number and description,
// and the host goes on. One host per row; instance c misbehaves, a logs.
struct Misbehaviour {
  const char* what;
  const char* section;      // the settings of instance c
  const char* loadCrash;    // VESK_LOAD_CRASH in the host's environment: where crashload.dll crashes
  const char* call;         // a command line for Execute, or "LoadPlugin" or "LoadedPlugins"
  HRESULT number;           // the caller's number (LoadPlugin: its result)
  const char* description;  // what the description starts with (LoadPlugin: the start-up log line's)
  int times;                // calls in a row, each failing the same way
};

const Misbehaviour Misbehaviours[] = {
    {"ACodeOfItsOwn", "module=probe.dll\nbangs=!boom\ncrash=Bang\ncrashwith=raise", "", "!boom", HRESULT(0xE0000001),
     "Plug-in instance c crashed in Bang (exception E0000001 at ", 1},
    {"ABreakpoint", "module=probe.dll\nbangs=!boom\ncrash=Bang\ncrashwith=breakpoint", "", "!boom",
     HRESULT(0x80000003), "Plug-in instance c crashed in Bang (exception 80000003 at ", 1},
    {"ACppException", "module=probe.dll\nbangs=!boom\ncrash=Bang\ncrashwith=cxx", "", "!boom", HRESULT(0xE06D7363),
     "Plug-in instance c crashed in Bang (exception E06D7363 at ", 1},
    // The second overflow is caught only if the first one's guard page was
    // set again.
    {"AStackOverflowTwice", "module=probe.dll\nbangs=!boom\ncrash=Bang\ncrashwith=overflow", "", "!boom",
     HRESULT(0xC00000FD), "Plug-in instance c crashed in Bang (exception C00000FD at ", 2},
    // Each level fails with the one inside it, up to the client.
    {"ABangThatRunsItself", "module=probe.dll\nbangs=!deep\nonbang.!deep=!deep", "", "!deep", HRESULT(0x800A001C),
     "Out of stack space", 1},
    {"DllGetClassObject", "module=crashload.dll", "DllGetClassObject", "LoadPlugin", HRESULT(0xC0000005),
     "Plug-in class crashload.CPlugin crashed in DllGetClassObject (exception C0000005 at ", 1},
    {"CreateInstance", "module=crashload.dll", "CreateInstance", "LoadPlugin", HRESULT(0xC0000005),
     "Plug-in class crashload.CPlugin crashed in CreateInstance (exception C0000005 at ", 1},
    {"AddRef", "module=crashload.dll", "AddRef", "LoadPlugin", HRESULT(0xC0000005),
     "Plug-in class crashload.CPlugin crashed in CreateInstance (exception C0000005 at ", 1},
    // The worker ends, nothing was registered: the class cannot be created.
    {"DllRegisterServer", "module=crashload.dll", "DllRegisterServer", "LoadPlugin", 429,
     "ActiveX component can't create object", 1},
    // c loads (its first QueryInterface works); handing out the table asks again.
    {"QueryInterfaceAfterTheFirst", "module=crashload.dll", "QueryInterface", "LoadedPlugins", HRESULT(0xC0000005),
     "Plug-in instance c crashed in QueryInterface (exception C0000005 at ", 1},
};

void PrintTo(const Misbehaviour& row, std::ostream* out) { *out << row.what; }

class Misbehaving : public HostRun, public ::testing::WithParamInterface<Misbehaviour> {};

// crashload.dll starts every row unregistered, so that loading it runs its
// DllRegisterServer first, as on a machine that never saw it.
void unregisterCrashload() {
  HMODULE module = LoadLibraryA((binFolder() + "crashload.dll").c_str());
  ASSERT_TRUE(module);
  auto unregister = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllUnregisterServer")));
  ASSERT_TRUE(unregister);
  EXPECT_EQ(unregister(), S_OK);
  FreeLibrary(module);
}

std::string startsWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.rfind(start, 0) == 0) return line;
  return std::string();
}

TEST_P(Misbehaving, TheCallFailsAndTheShellGoesOn) {
  const Misbehaviour& row = GetParam();
  unregisterCrashload();
  SetEnvironmentVariableA("VESK_LOAD_CRASH", row.loadCrash);
  start(std::string("[a]\nmodule=probe.dll\nbangs=!log\n[c]\n") + row.section + "\n[z]\nmodule=probe.dll\n");
  SetEnvironmentVariableA("VESK_LOAD_CRASH", nullptr);
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as z"))) << journal.dump();

  Client client;
  ASSERT_TRUE(client);
  const std::string call = row.call;
  for (int i = 0; i < row.times; ++i) {
    SCOPED_TRACE(i);
    if (call == "LoadPlugin") {
      // At start-up the failure is logged with its description; a client that
      // loads the module gets its number.
      const std::string logLine = startsWith(journal.lines(), logged("a", "Error loading crashload.dll as c "));
      EXPECT_EQ(logLine.find(row.description), logged("a", "Error loading crashload.dll as c ").size())
          << journal.dump();
      VARIANT result;
      VariantInit(&result);
      ASSERT_EQ(client.call(L"LoadPlugin", {text("d"), text("crashload.dll")}, &result), S_OK);
      ASSERT_EQ(VariantChangeType(&result, &result, 0, VT_I4), S_OK);
      EXPECT_EQ(result.lVal, row.number);
      EXPECT_FALSE(journal.has("d.StartPlugin d"));
    } else {
      Failure failure = call == "LoadedPlugins" ? client.failure(L"LoadedPlugins", {})
                                                : client.failure(L"Execute", {text(call)});
      EXPECT_EQ(failure.hr, DISP_E_EXCEPTION);
      EXPECT_EQ(failure.scode, row.number);
      EXPECT_EQ(failure.description.find(row.description), 0u) << failure.description;
    }
  }

  Client next;
  ASSERT_TRUE(next);
  EXPECT_EQ(next.Version(), VESK_VERSION_SHORT) << "the next program is served";
  EXPECT_EQ(next.Execute("!log still heard"), S_OK);
  EXPECT_TRUE(journal.waitFor(logged("a", "still heard"))) << journal.dump();
  quitAndWait();
  EXPECT_EQ(host->exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Containment, Misbehaving, ::testing::ValuesIn(Misbehaviours),
                         [](const ::testing::TestParamInfo<Misbehaviour>& info) { return info.param.what; });

}  // namespace
