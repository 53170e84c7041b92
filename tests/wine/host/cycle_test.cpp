// Host cycles on the real vesk.exe: loading, log lines, reload and quit from
// plug-ins and from other programs, the end of a cycle.
#include "host/version.h"
#include <thread>

#include "contracts/com/holders.h"
#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

using Cycle = HostRun;

const char* const LoadingLine = "Loading vesk version " VESK_VERSION_BUILD;

TEST_F(Cycle, LoadingLineReachesAPluginThatRegistersLogWhileItStarts) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
onstart=!log started
)"));
  // The kept line arrives inside StartPlugin (before its own onstart line),
  // the loading report after it returned.
  const size_t begin = journal.find("a.StartPlugin a");
  const size_t kept = journal.find(logged("a", LoadingLine));
  const size_t own = journal.find(logged("a", "started"));
  const size_t loaded = journal.find(logged("a", "Loaded module probe.dll as a"));
  EXPECT_LT(journal.find("settings.InitSettings " + settingsFile), begin);
  EXPECT_LT(begin, kept);
  EXPECT_LT(kept, own);
  EXPECT_LT(own, loaded);
  quitAndWait();
  const size_t closing = journal.find(logged("a", "vesk is closing down."));
  EXPECT_LT(loaded, closing);
  EXPECT_LT(closing, journal.find("a.StopPlugin"));
  EXPECT_LT(journal.find("a.StopPlugin"), journal.find("a.Release"));
  EXPECT_LT(journal.find("a.Release"), journal.find("settings.Release"));
  EXPECT_EQ(host->exitCode(), 0u);
}

TEST_F(Cycle, ReloadAndQuitFromAnotherProgram) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
)"));
  EXPECT_EQ(send("!RELOAD a"), S_OK);  // any argument: the whole host reloads
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as a"), 2)) << journal.dump();
  const size_t reloading = journal.find(logged("a", "vesk is reloading."));
  ASSERT_NE(reloading, std::string::npos);
  const size_t stop = journal.find("a.StopPlugin", reloading);
  const size_t again = journal.find("settings.InitSettings " + settingsFile, stop);
  EXPECT_LT(stop, journal.find("a.Release", stop));
  EXPECT_NE(again, std::string::npos) << "a new settings object gets the command line again";
  // The next cycle's loading line reaches the new instance; the old lines are gone.
  EXPECT_EQ(journal.count(logged("a", LoadingLine)), 2u);
  EXPECT_EQ(journal.count(logged("a", "vesk is closing down.")), 0u);
  quitAndWait();
  EXPECT_EQ(journal.count(logged("a", "vesk is closing down.")), 1u);
}

TEST_F(Cycle, ReloadAndQuitFromAPlugin) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log !again !enough
onbang.!again=!reload
onbang.!enough=!quit
)"));
  EXPECT_EQ(send("!again"), S_OK);
  ASSERT_TRUE(journal.waitFor("a.StartPlugin a", 2)) << journal.dump();
  EXPECT_TRUE(journal.has(logged("a", "vesk is reloading.")));
  EXPECT_EQ(send("!enough"), S_OK);
  EXPECT_TRUE(host->waitExit()) << journal.dump();
  EXPECT_TRUE(journal.has(logged("a", "vesk is closing down.")));
}

// A reload asked for while the sections load does not stop the loading: the
// remaining sections load, then the cycle ends at once. The first instance
// takes its own request back for the next cycle.
TEST_F(Cycle, ReloadWhileSectionsLoad) {
  start(R"(
[a]
module=probe.dll
bangs=!log
onstart=!setkey a onstart ;!reload
[b]
module=probe.dll
)");
  ASSERT_TRUE(journal.waitFor("b.StartPlugin b", 2)) << journal.dump();
  const size_t firstB = journal.find("b.StartPlugin b");
  const size_t reloading = journal.find(logged("a", "vesk is reloading."));
  EXPECT_LT(firstB, reloading);
  EXPECT_LT(reloading, journal.find("a.StartPlugin a", reloading));
  quitAndWait();
  EXPECT_EQ(journal.count("a.StartPlugin a"), 2u);
}

TEST_F(Cycle, QuitWhileSectionsLoad) {
  start(R"(
[a]
module=probe.dll
bangs=!log
onstart=!quit
[b]
module=probe.dll
)");
  ASSERT_TRUE(host->waitExit()) << journal.dump();
  EXPECT_LT(journal.find("b.StartPlugin b"), journal.find(logged("a", "vesk is closing down.")));
  EXPECT_LT(journal.find(logged("a", "vesk is closing down.")), journal.find("b.StopPlugin"));
}

TEST_F(Cycle, NoModulesFound) {
  start("; nothing but a comment\n");
  Dialog box = waitForDialog("No modules found", host->id());
  ASSERT_TRUE(box) << journal.dump();
  EXPECT_EQ(box.text, "No modules found to load, running vesk without modules is of no use.");
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(box.showsIcon(IDI_HAND));
  box.press("OK");
  ASSERT_TRUE(host->waitExit());
  EXPECT_EQ(host->exitCode(), 0u);
  EXPECT_EQ(journal.count("settings.Release"), 1u);
}

// The settings module fails on purpose: a failed read counts as empty text
// and a failed truth test as false; the cycle goes on.
TEST_F(Cycle, FailingSettingsReadsCountAsEmpty) {
  const std::string settings = "[vesk]\npriority=high\n[a]\nmodule=probe.dll\nbangs=!log\n";
  // Every read fails: nothing is loaded, nothing changes, the host runs on.
  SetEnvironmentVariableA("VESK_SETTINGS_FAIL", "GetKey");
  start(settings);
  SetEnvironmentVariableA("VESK_SETTINGS_FAIL", nullptr);
  ASSERT_TRUE(journal.waitFor("settings.GetKey a|module")) << journal.dump();
  Client client;
  ASSERT_TRUE(client);
  EXPECT_EQ(client.Version(), VESK_VERSION_SHORT);
  EXPECT_EQ(GetPriorityClass(host->handle()), DWORD(NORMAL_PRIORITY_CLASS));
  EXPECT_FALSE(journal.has("a.StartPlugin a"));
  quitAndWait();
}

TEST_F(Cycle, FailingSectionListCountsAsNoSections) {
  SetEnvironmentVariableA("VESK_SETTINGS_FAIL", "GetSections");
  start("[a]\nmodule=probe.dll\n");
  SetEnvironmentVariableA("VESK_SETTINGS_FAIL", nullptr);
  Dialog box = waitForDialog("No modules found", host->id());
  ASSERT_TRUE(box) << journal.dump();
  box.press("OK");
  EXPECT_TRUE(host->waitExit());
  EXPECT_FALSE(journal.has("a.StartPlugin a"));
}

// Failed loads are logged and loading goes on; sections without a module
// are skipped silently.
TEST_F(Cycle, LoadFailuresAreLoggedAndLoadingGoesOn) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
[nothing]
module=
[other]
key=value
[wrong]
module=wrongclass.dll
[bare]
module=nointerface.dll
[none]
module=noobject.dll
[text]
module=notadll.dll
[noexport]
module=noregister.dll
[z]
module=probe.dll
)", "z.StartPlugin z"));
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as z")));
  std::vector<std::string> lines;
  for (const std::string& line : journal.lines())
    if (line.rfind("a.Bang !log|", 0) == 0) lines.push_back(line.substr(12));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       LoadingLine,
                       "Loaded module probe.dll as a",
                       "Error loading wrongclass.dll as wrong ActiveX component can't create object",
                       "Error loading nointerface.dll as bare Type mismatch",
                       "Error loading noobject.dll as none Object variable or With block variable not set",
                       "Error while loading text, File Could Not Be Loaded Into Memory Space",
                       "Error while loading noexport, Not A Valid ActiveX Component",
                       "Loaded module probe.dll as z",
                   }));
  quitAndWait();
}

// StartPlugin gets the instance name by reference: a plug-in that writes into
// it shows the new name in the loading line and to LoadPlugin's caller; the
// table keeps the name it stored before the call.
TEST_F(Cycle, PluginRenamingItselfInStartPlugin) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
[r]
module=probe.dll
rename=Renamed
)", logged("a", "Loaded module probe.dll as Renamed")));
  Client client;
  ASSERT_TRUE(client);
  vesk::com::Bstr name(u"r");
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_BSTR;
  byRef.pbstrVal = name.inout();
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(client.call(L"LoadPlugin", {byRef, text("probe.dll")}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 0);
  EXPECT_EQ(narrow(name.get()), "Renamed");
  EXPECT_EQ(journal.count(logged("a", "Loaded module probe.dll as Renamed")), 2u);
  EXPECT_EQ(journal.count(logged("a", "Loaded module probe.dll as r")), 0u);
  // Both instances stand in the table as "r".
  EXPECT_EQ(client.Execute("!unload Renamed;!unload r;!unload r"), S_OK);
  EXPECT_TRUE(journal.has(logged("a", "There is no module loaded with the name Renamed")));
  EXPECT_EQ(journal.count("r.StopPlugin"), 2u);
  EXPECT_EQ(journal.count(logged("a", "Unloaded r")), 2u);
  quitAndWait();
}

// The instance-name prompt of "!load" without a name, on the real host.
TEST_F(Cycle, LoadAsksForTheInstanceName) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
)"));
  for (const char* answer : {"fresh", ""}) {
    // The call waits for the prompt: it runs on a thread of its own.
    std::thread caller([this] { send("!load probe.dll"); });
    Dialog prompt = waitForDialog("Load plugin", host->id());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt.text, "Please name this instance");
    EXPECT_EQ(prompt.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    if (*answer) {
      prompt.type(answer);
      prompt.press("OK");
    } else {
      prompt.press("Cancel");
    }
    caller.join();
  }
  EXPECT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as fresh")));
  EXPECT_EQ(journal.count("fresh.StartPlugin fresh"), 1u);
  EXPECT_EQ(journal.count("probe.Release"), 1u) << "the unnamed object is released without a call";
  EXPECT_EQ(journal.count("probe.StartPlugin "), 0u);
  quitAndWait();
}

}  // namespace
