// The shell stays up whatever it is handed: paths the shell cannot take, and
// plug-ins and a settings module that crash (access violations on purpose).
#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

using Containment = HostRun;

constexpr HRESULT AccessViolation = HRESULT(0xC0000005);

// Texts without "!" go to the shell as one path. Past the ANSI path limit the
// shell cannot take them (under Wine it stopped answering, or ended the host's
// thread): they are refused before the call, as a file that is not there.
TEST_F(Containment, PathsBeyondTheShellsLimitAreNotFound) {
  start(R"(
[a]
module=probe.dll
bangs=!log
)");
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as a"))) << journal.dump();
  for (size_t length : {300u, 1000u, 5000u}) EXPECT_EQ(send(std::string(length, 'x')), S_OK) << length;
  // A long part after a ";" of a log text is such a path too.
  EXPECT_EQ(send("!log before;C:\\" + std::string(2000, 'y') + "\\z.exe"), S_OK);
  EXPECT_TRUE(journal.has(logged("a", "before")));
  EXPECT_EQ(journal.count(logged("a", "error, File not found")), 4u) << journal.dump();
  Client client;
  ASSERT_TRUE(client);
  EXPECT_EQ(client.Version(), "1.20");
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
  EXPECT_EQ(client.Version(), "1.20") << "the host serves on";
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

}  // namespace
