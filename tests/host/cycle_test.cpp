// The decisions of the host's start-up and cycle over the fakes: verbs, the
// settings module's creation and its failures, priority words, "usecolors"
// across cycles, the section list and the flags.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/cycle.h"
#include "tests/host/host_fixture.h"

namespace vesk::fakes {
namespace {

// A settings module whose release is journalled, as the host's own cycle
// makes and drops one per cycle.
class CycleSettings : public FakeSettings {
 public:
  CycleSettings(Journal& journal, const FakeSettings& contents) : FakeSettings(&journal), journal_(journal) {
    values = contents.values;
    order = contents.order;
    failNumber = contents.failNumber;
    failingSections = contents.failingSections;
  }
  ~CycleSettings() override { journal_.push_back("settings.Release"); }

 private:
  Journal& journal_;
};

class CycleTest : public HostTest {
 protected:
  CycleTest() {
    host.Settings = nullptr;
    platform.settingsClass = [this] { return std::make_unique<CycleSettings>(journal, contents); };
  }
  // Runs `step`; true when it ended the process.
  template <class F>
  bool ends(F&& step) {
    try {
      step();
    } catch (const ProcessEnded&) {
      return true;
    }
    return false;
  }

  FakeSettings contents;  // what every settings module of the cycles reads
  HostCycle cycle{host};
};

TEST_F(CycleTest, VerbsAreTheWholeArgumentTextInAnyCase) {
  const std::string install = "InstallShell vesk|C:\\vesk\\vesk.exe";
  const std::string uninstall = "InstallShell explorer|explorer.exe";
  const struct {
    const char* arguments;
    Journal expected;
    bool ended;
  } cases[] = {
      {"", {}, false},
      {"version", {"Box vesk|vesk version " VESK_VERSION_BUILD}, false},
      {"VERSION", {"Box vesk|vesk version " VESK_VERSION_BUILD}, false},
      {"version now", {}, false},
      {" version", {}, false},
      {"install", {install, "EndProcess"}, true},
      {"INSTALL", {install, "EndProcess"}, true},
      {"UnInstall", {uninstall, "EndProcess"}, true},
      {"install now", {}, false},
      // Starts by COM end at once, before they could take the shell's place.
      {"-Embedding", {"EndProcess"}, true},
      {"/Embedding", {"EndProcess"}, true},
      {"-Automation", {"EndProcess"}, true},
      {"/AUTOMATION", {"EndProcess"}, true},
      {"-Embedding x", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(ends([&] { serveVerbs(platform, fromUtf8(c.arguments)); }), c.ended);
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(CycleTest, SettingsModuleIsRegisteredOnceWhenItsClassIsMissing) {
  const std::string unknown =
      "Box error loading settings.dll|There was a unknown error loading settings.dll, the error was (-2147) "
      "no settings.|critical";
  const std::string unloadable = "Box error loading settings.dll|Couldn't load settings.dll, this module is needed "
                                 "to run vesk.|critical";
  const struct {
    const char* name;
    bool present, registrable;
    int32_t failure, status;
    Journal expected;
    bool created, ended;
  } cases[] = {
      {"present", true, false, 429, 0, {"CreateSettings"}, true, false},
      {"registered now", false, true, 429, 0,
       {"CreateSettings", "Register C:\\vesk\\settings.dll 1", "CreateSettings"}, true, false},
      {"still missing", false, false, 429, 0,
       {"CreateSettings", "Register C:\\vesk\\settings.dll 1", "CreateSettings"}, false, false},
      {"not registrable", false, true, 429, -2,
       {"CreateSettings", "Register C:\\vesk\\settings.dll 1", unloadable, "EndProcess"}, false, true},
      {"other failure", false, true, -2147, 0, {"CreateSettings", unknown, "EndProcess"}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    take();  // the module of the case before is released
    if (!c.present) platform.settingsClass = nullptr;
    platform.registrableSettings = c.registrable ? [] { return std::make_unique<FakeSettings>(); }
                                                 : std::function<std::unique_ptr<SettingsStore>()>();
    platform.settingsFailure = c.failure;
    platform.registrationStatus[u"C:\\vesk\\settings.dll"] = c.status;
    std::unique_ptr<SettingsStore> made;
    EXPECT_EQ(ends([&] { made = createSettingsModule(host); }), c.ended);
    EXPECT_EQ(made != nullptr, c.created);
    EXPECT_EQ(take(), c.expected);
  }
}

TEST_F(CycleTest, PriorityWordsAsAWholeInAnyCase) {
  const struct {
    const char* value;
    const char* priority;  // "" for no change
    const char* logged;    // "" for no line
  } cases[] = {
      {"", "", ""},
      {"realtime", "Priority 256", ""},
      {"HIGH", "Priority 128", ""},
      {"Normal", "Priority 32", ""},
      {"idle", "Priority 64", ""},
      {" high", "", "error in priority setting, onknown value  high"},
      {"high\t", "", "error in priority setting, onknown value high\t"},
      {"fast", "", "error in priority setting, onknown value fast"},
  };
  host.Settings = &store;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    store.set(u"vesk", u"priority", fromUtf8(c.value));
    host.LogBuffer.clear();
    applyPriority(host);
    EXPECT_EQ(taken("Priority"), c.priority[0] ? Journal{c.priority} : Journal{});
    EXPECT_EQ(kept(), c.logged[0] ? std::vector<std::string>{c.logged} : std::vector<std::string>{});
  }
  store.failNumber = 5;  // a failing read changes nothing
  host.LogBuffer.clear();
  applyPriority(host);
  EXPECT_TRUE(taken("Priority").empty());
  EXPECT_TRUE(kept().empty());
}

TEST_F(CycleTest, ColoursAppliedStaysSetAcrossCycles) {
  const struct {
    const char* usecolors;
    bool failing;
    bool applied;  // ColorsApplied after the cycle
  } cycles[] = {
      {"0", false, false},   // no truth word
      {"1", true, false},    // a failing read or test counts as false
      {"1", false, true},
      {"0", false, true},    // never cleared
      {"", false, true},
  };
  for (const auto& c : cycles) {
    SCOPED_TRACE(c.usecolors);
    contents = FakeSettings();
    contents.set(u"vesk", u"usecolors", fromUtf8(c.usecolors));
    contents.set(u"a", u"module", u"probe.dll");
    if (c.failing) contents.failingSections = {u"vesk"};
    offer("probe.CPlugin", "probe");
    cycle.BeginCycle(Text());
    EXPECT_EQ(cycle.ColorsApplied, c.applied);
    cycle.EndCycle();
    EXPECT_EQ(cycle.ColorsApplied, c.applied);
  }
}

// The scheme between the settings module's command line and the first plug-in;
// its restore between the last plug-in's release and the settings module's.
// A later cycle without "usecolors" knows no colour name and changes none.
TEST_F(CycleTest, TheColourSchemeLastsFromBeforeThePluginsToAfterThem) {
  platform.sysColors[1] = 1001;
  contents.set(u"vesk", u"usecolors", u"1");
  contents.set(u"theme", u"scdesktop", u"00FF00");
  contents.set(u"a", u"module", u"probe.dll");
  offer("probe.CPlugin", "a");
  cycle.BeginCycle(u"cmd");
  EXPECT_EQ(host.GetColorIndex(u"scdesktop"), 1);
  cycle.EndCycle();
  EXPECT_EQ(take(), (Journal{"CreateSettings", "InitSettings cmd", "SetSysColors 1=65280", "Create probe.CPlugin",
                             "a.Start a", "a.Stop", "a.Release", "SetSysColors 1=1001", "settings.Release"}));

  contents.set(u"vesk", u"usecolors", u"0");
  cycle.BeginCycle(u"cmd");
  EXPECT_EQ(host.GetColorIndex(u"scdesktop"), -1);
  run("!setcolor scdesktop 0000FF");
  cycle.EndCycle();
  EXPECT_TRUE(taken("SetSysColors").empty());
  const std::vector<std::string> lines = kept();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "error in command, there is no color setting named scdesktop"),
            lines.end());
}

TEST_F(CycleTest, ModuleValuesLoseOnlyTheirSpaces) {
  const struct {
    const char* module;
    const char* created;  // "" for no load
  } cases[] = {
      {"probe.dll", "Create probe.CPlugin"},
      {"  probe.dll  ", "Create probe.CPlugin"},
      {"\tprobe.dll", "Create \tprobe.CPlugin"},
      {"probe.dll\t ", "Create probe.CPlugin"},
      {"   ", ""},
      {"", ""},
  };
  host.Settings = &store;
  offer("probe.CPlugin", "probe");
  offer("\tprobe.CPlugin", "tab");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    host.ResetTables();
    store = FakeSettings();
    store.set(u"a", u"module", fromUtf8(c.module));
    loadSections(host);
    EXPECT_EQ(taken("Create"), c.created[0] ? Journal{c.created} : Journal{});
    EXPECT_FALSE(host.QuitRequested);
  }
  EXPECT_EQ(trimSpaces(u" \t a b \t "), u"\t a b \t");
  EXPECT_EQ(trimSpaces(u"  "), u"");
}

TEST_F(CycleTest, SectionsLoadInOrderAndFailedLoadsAreLogged) {
  host.Settings = &store;
  store.set(u"a", u"module", u"probe.dll");
  store.set(u"broken", u"module", u"probe.dll");  // unreadable: skipped, "a"'s value is not reused
  store.set(u"gone", u"module", u"gone.dll");
  store.set(u"empty", u"module", u" ");
  store.set(u"b", u"module", u"other.dll");
  store.failingSections = {u"broken"};
  offer("probe.CPlugin", "a");
  offer("other.CPlugin", "b");
  platform.classes[u"gone.CPlugin"] = [] () -> PluginRef { throw standardError(errors::TypeMismatch); };
  loadSections(host);
  EXPECT_EQ(taken("Create"), (Journal{"Create probe.CPlugin", "Create gone.CPlugin", "Create other.CPlugin"}));
  EXPECT_EQ(kept(), (std::vector<std::string>{"Loaded module probe.dll as a",
                                              "Error loading gone.dll as gone Type mismatch",
                                              "Loaded module other.dll as b"}));
  ASSERT_EQ(host.Plugins.size(), 2u);
  EXPECT_EQ(host.Plugins[0].Name, u"a");
  EXPECT_EQ(host.Plugins[1].Name, u"b");
}

TEST_F(CycleTest, NoSectionsShowTheBoxAndRequestTheQuit) {
  const std::string box =
      "Box No modules found|No modules found to load, running vesk without modules is of no use.|critical";
  for (int failing : {0, 5}) {
    SCOPED_TRACE(failing);
    host.Settings = &store;
    store.failNumber = failing;  // a list that cannot be read has no sections
    host.QuitRequested = false;
    loadSections(host);
    EXPECT_EQ(taken("Box"), Journal{box});
    EXPECT_TRUE(host.QuitRequested);
  }
  host.Settings = nullptr;  // no settings module at all
  host.QuitRequested = false;
  loadSections(host);
  EXPECT_EQ(taken("Box"), Journal{box});
  EXPECT_TRUE(host.QuitRequested);
}

TEST_F(CycleTest, ACycleFromItsFirstStepToItsLast) {
  contents.set(u"vesk", u"priority", u"high");
  contents.set(u"a", u"module", u"probe.dll");
  contents.set(u"b", u"module", u"other.dll");
  offer("probe.CPlugin", "a", [this](FakePlugin& p) {
    p.onStart = [this](Text&) {
      run("!reload");  // loading goes on
      return 0;
    };
  });
  offer("other.CPlugin", "b");
  host.QuitRequested = host.ReloadRequested = true;  // left from the cycle before
  host.LogBuffer.push_back(u"old line");
  cycle.BeginCycle(u"C:\\my settings.ini");
  EXPECT_TRUE(host.ServerAlive);
  ASSERT_NE(host.Settings, nullptr);
  EXPECT_EQ(take(), (Journal{"CreateSettings", "InitSettings C:\\my settings.ini", "Priority 128",
                             "Create probe.CPlugin", "a.Start a", "Create other.CPlugin", "b.Start b"}));
  EXPECT_TRUE(host.QuitRequested);
  EXPECT_TRUE(host.ReloadRequested);
  EXPECT_EQ(kept(), (std::vector<std::string>{"Loading vesk version " VESK_VERSION_BUILD, "Loaded module probe.dll as a",
                                              "Loaded module other.dll as b"}));
  cycle.EndCycle();
  Journal end = take();
  ASSERT_GE(end.size(), 3u);
  EXPECT_EQ(end.back(), "settings.Release");
  EXPECT_EQ(kept().back(), "vesk is reloading.");
  EXPECT_EQ(host.Settings, nullptr);
  EXPECT_FALSE(host.ServerAlive);
  EXPECT_TRUE(host.Plugins.empty());

  contents = FakeSettings();
  contents.set(u"b", u"module", u"other.dll");
  cycle.BeginCycle(Text());
  EXPECT_FALSE(host.QuitRequested);
  EXPECT_FALSE(host.ReloadRequested) << "a load that asks nothing leaves the flags cleared";
  cycle.EndCycle();
  EXPECT_EQ(kept().back(), "vesk is closing down.");
}

}  // namespace
}  // namespace vesk::fakes
