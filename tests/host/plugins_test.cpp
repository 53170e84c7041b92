// The plug-in table: loading with registration and the name prompt,
// starting, unloading, stopping all, and plug-ins that call back meanwhile.
#include "host/version.h"
#include <gmock/gmock.h>

#include "tests/host/host_fixture.h"

namespace vesk::fakes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PluginTest = HostTest;

// The identifier is what follows the last "\", cut at its first dot, plus ".CPlugin". So
// "my.clock.dll" gives "my", the dot in the folder "my.dir" does not count, "/" is no separator,
// and a trailing "\" leaves an empty name.
TEST_F(PluginTest, IdentifierComesFromTheFileNameUpToItsFirstDot) {
  struct Case {
    const char* module;
    const char* created;
  } cases[] = {
      {"C:\\Shell\\clock.dll", "Create clock.CPlugin"},
      {"taskbar", "Create taskbar.CPlugin"},
      {"C:\\my.dir\\clock.dll", "Create clock.CPlugin"},
      {"my.clock.dll", "Create my.CPlugin"},
      {"C:/x/clock.dll", "Create C:/x/clock.CPlugin"},
      {"C:\\x\\", "Create .CPlugin"},
  };
  platform.registrationStatus[u""] = -1;
  for (const auto& c : cases) {
    // Emptied first, so that front() below is the "Create" line of this case and not of an earlier
    // one.
    take();
    // No class is offered, so creation fails and registration is tried; the status -1 ends the
    // load there. Only the first identifier asked for matters.
    platform.registrationStatus[fromUtf8(c.module)] = -1;
    load("i", c.module);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), c.created) << c.module;
  }
}

// The value StartPlugin returns becomes the entry's Window. No plug-in has taken "!log" here, so
// the line stays in LogBuffer, with the module text as it was given and not the derived
// identifier.
TEST_F(PluginTest, LoadEntersStartsAndLogs) {
  offer("clock.CPlugin", "clock", [](FakePlugin& p) { p.onStart = [](Text&) { return 0x2040; }; });
  EXPECT_EQ(load("Clock1", "C:\\s\\clock.dll"), 0);
  EXPECT_EQ(take(), (Journal{"Create clock.CPlugin", "clock.Start Clock1"}));
  ASSERT_EQ(host.Plugins.size(), 1u);
  EXPECT_EQ(host.Plugins[0].Name, u"Clock1");
  EXPECT_EQ(host.Plugins[0].Window, 0x2040);
  EXPECT_THAT(kept(), ElementsAre("Loaded module C:\\s\\clock.dll as Clock1"));
}

// The name goes to StartPlugin by reference: a plug-in that renames itself is
// logged and answered under its new name, while the table keeps the stored one.
TEST_F(PluginTest, StartPluginMayRenameTheInstanceTowardsLineAndCaller) {
  offer("clock.CPlugin", "clock", [](FakePlugin& p) {
    p.onStart = [](Text& name) {
      name = u"Renamed";
      return 0;
    };
  });
  Text name = u"Clock1";
  EXPECT_EQ(host.LoadPlugin(name, u"clock.dll"), 0);
  EXPECT_EQ(name, u"Renamed");
  ASSERT_EQ(host.Plugins.size(), 1u);
  EXPECT_EQ(host.Plugins[0].Name, u"Clock1");
  EXPECT_THAT(kept(), ElementsAre("Loaded module clock.dll as Renamed"));
}

// A successful Register copies `registrable` into `classes`, so the same identifier that failed
// with 429 can be created on the second attempt.
TEST_F(PluginTest, UnregisteredClassIsRegisteredOnceWithTheModuleText) {
  platform.registrable[u"clock.CPlugin"] = [this] { return std::make_shared<FakePlugin>("clock", journal); };
  EXPECT_EQ(load("c", "..\\clock.dll"), 0);
  EXPECT_EQ(take(), (Journal{"Create clock.CPlugin", "Register ..\\clock.dll 1", "Create clock.CPlugin",
                             "clock.Start c"}));

  // A module whose class has another name: one registration, then 429.
  EXPECT_EQ(load("w", "wrong.dll"), errors::CantCreateObject);
  // Registration succeeds here but brings in only clock.CPlugin. The second failure is final:
  // there is no third attempt, and 429 becomes the result.
  EXPECT_EQ(take(), (Journal{"Create wrong.CPlugin", "Register wrong.dll 1", "Create wrong.CPlugin"}));
  EXPECT_EQ(host.LastLoadError, standardDescription(errors::CantCreateObject));
  EXPECT_EQ(host.Plugins.size(), 1u);
}

// LoadPlugin returns 0 here although no entry was made, so a caller cannot take 0 as proof that
// the instance is in the table. Only the log line tells the three statuses apart.
TEST_F(PluginTest, FailedRegistrationIsLoggedAndReturnsZero) {
  struct Case {
    int32_t status;
    const char* line;
  } cases[] = {
      {-1, "Error while loading inst, File Could Not Be Loaded Into Memory Space"},
      {-2, "Error while loading inst, Not A Valid ActiveX Component"},
      {-3, "Error while loading inst, ActiveX Component Registration Failed"},
  };
  for (const auto& c : cases) {
    // Both records grow across cases; each must start empty for the exact comparisons below.
    host.LogBuffer.clear();
    take();
    platform.registrationStatus[u"m.dll"] = c.status;
    EXPECT_EQ(load("inst", "m.dll"), 0);
    EXPECT_EQ(take(), (Journal{"Create m.CPlugin", "Register m.dll 1"}));
    EXPECT_THAT(kept(), ElementsAre(c.line));
    EXPECT_THAT(host.Plugins, IsEmpty());
  }
  // The name is asked for only after creation, so "!load" shows none.
  host.LogBuffer.clear();
  // The module still has the status -3 from the last case. The name is empty at this point, hence
  // the gap before the comma in the expected line.
  run("!load m.dll");
  EXPECT_THAT(kept(), ElementsAre("Error while loading , ActiveX Component Registration Failed"));
}

// An object that does not offer the plug-in contract, for one.
class RefusingPlatform : public FakePlatform {
 public:
  using FakePlatform::FakePlatform;
  // Throws without a journal line, while the inherited RegisterComponent still writes one. An
  // empty journal therefore proves that registration was not tried.
  PluginRef CreatePlugin(const Text&) override { throw Error(430, u"Class does not support Automation"); }
};

// Only 429 leads to registration. Another number, 430 here, is returned as it is, its description
// goes to LastLoadError, and nothing is logged.
TEST_F(PluginTest, OtherCreationErrorsAreReturnedWithoutRegistration) {
  RefusingPlatform refusing(journal);
  // The fixture's host is bound to the ordinary fake platform, so this case needs a host of its
  // own.
  Host h(refusing);
  Text name = u"x";
  EXPECT_EQ(h.LoadPlugin(name, u"x.dll"), 430);
  EXPECT_EQ(h.LastLoadError, u"Class does not support Automation");
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_THAT(h.LogBuffer, IsEmpty());
}

// The name is passed by reference: the typed answer replaces the empty text and is what
// StartPlugin receives. The prompt comes between creation and start.
TEST_F(PluginTest, EmptyNameIsAskedForAndWrittenBack) {
  offer("clock.CPlugin", "clock");
  platform.inputAnswers = {u"typed"};
  Text name;
  EXPECT_EQ(host.LoadPlugin(name, u"clock"), 0);
  EXPECT_EQ(name, u"typed");
  EXPECT_EQ(take(), (Journal{"Create clock.CPlugin", "InputBox Please name this instance|Load plugin",
                             "clock.Start typed"}));
}

// With no answers queued the fake prompt returns an empty text, which counts as cancelled. The
// object exists by then, so it is released, but neither started nor stopped, and the result is -1.
TEST_F(PluginTest, CancelledPromptReleasesTheObjectUntouched) {
  offer("clock.CPlugin", "clock");
  Text name;
  EXPECT_EQ(host.LoadPlugin(name, u"clock"), -1);
  EXPECT_EQ(take(), (Journal{"Create clock.CPlugin", "InputBox Please name this instance|Load plugin",
                             "clock.Release"}));
  EXPECT_THAT(host.Plugins, IsEmpty());
  EXPECT_THAT(kept(), IsEmpty());
}

// Both failures happen after the entry was made, so the load still returns 0 and the instance
// stays in the table. Its Window remains 0 because StartPlugin returned no value.
TEST_F(PluginTest, FailingStartAndFailingLogLinesAreIgnored) {
  offer("bad.CPlugin", "bad", [](FakePlugin& p) {
    p.onStart = [](Text&) -> int32_t { throw Error(9, u"start failed"); };
  });
  auto log = add("log");
  reg("log", "!log");
  log->onBang = [](const Text&, const Text&) { throw Error(8, u"log failed"); };
  EXPECT_EQ(load("b", "bad"), 0);
  ASSERT_EQ(host.Plugins.size(), 2u);
  EXPECT_EQ(host.Plugins[1].Name, u"b");
  EXPECT_EQ(host.Plugins[1].Window, 0);
}

TEST_F(PluginTest, LogRegistrationInsideStartReceivesKeptLinesFirst) {
  run("!log Loading vesk version " VESK_VERSION_BUILD);
  offer("log.CPlugin", "log", [this](FakePlugin& p) {
    p.onStart = [this](Text& name) {
      host.RegisterBang(name, u"!log");
      journal.push_back("start returns");
      return 0;
    };
  });
  take();
  load("logger", "log.dll");
  EXPECT_EQ(take(), (Journal{"Create log.CPlugin", "log.Start logger",
                             "log.Bang !log|Loading vesk version " VESK_VERSION_BUILD, "start returns",
                             "log.Bang !log|Loaded module log.dll as logger"}));
}

// "out" enters at index 2 and "in" at 3; unloading "first" moves them to 1 and 2. An index
// remembered from before the start would put 11 into the entry of "in", so the entry has to be
// found again afterwards.
TEST_F(PluginTest, WindowIsStoredInTheInstancesOwnEntryWhereverItStands) {
  add("first");
  add("second");
  offer("inner.CPlugin", "inner", [](FakePlugin& p) { p.onStart = [](Text&) { return 22; }; });
  offer("outer.CPlugin", "outer", [this](FakePlugin& p) {
    p.onStart = [this](Text&) {
      load("in", "inner");              // behind us
      host.UnloadPlugin(u"first");      // before us
      return 11;
    };
  });
  load("out", "outer");
  ASSERT_EQ(host.Plugins.size(), 3u);
  EXPECT_EQ(host.Plugins[0].Name, u"second");
  EXPECT_EQ(host.Plugins[1].Name, u"out");
  EXPECT_EQ(host.Plugins[1].Window, 11);
  EXPECT_EQ(host.Plugins[2].Name, u"in");
  EXPECT_EQ(host.Plugins[2].Window, 22);
}

// Once the instance has removed itself, the returned 99 belongs to nobody and must not reach
// "keep", whose Window stays 5. The "Loaded module" line is still written, after "Unloaded g".
TEST_F(PluginTest, InstanceUnloadedInsideItsOwnStartGetsNoWindow) {
  add("keep", 5);
  offer("gone.CPlugin", "gone", [this](FakePlugin& p) {
    p.onStart = [this](Text& name) {
      host.UnloadPlugin(name);
      return 99;
    };
  });
  EXPECT_EQ(load("g", "gone"), 0);
  ASSERT_EQ(host.Plugins.size(), 1u);
  EXPECT_EQ(host.Plugins[0].Window, 5);
  EXPECT_THAT(kept(), ElementsAre("Unloaded g", "Loaded module gone as g"));
}

// Names need not be unique, and they match letter case aside. Unloading "twin" removes only the
// first matching entry, but every registration under that name, "!a" and "!b" alike; the "!a" of
// "other" stays.
TEST_F(PluginTest, SharedNamesLoadTwiceAndUnloadTheFirstWithBothRegistrations) {
  offer("m.CPlugin", "m");
  load("twin", "m");
  load("Twin", "m");
  reg("twin", "!a");
  reg("TWIN", "!b");
  add("other");
  reg("other", "!a");
  // Three instances and the empty first element.
  EXPECT_EQ(host.LoadedPlugins().size(), 4u);
  take();
  run("!unload twin");
  EXPECT_EQ(take(), (Journal{"m.Stop", "m.Release"}));
  ASSERT_EQ(host.Plugins.size(), 2u);
  EXPECT_EQ(host.Plugins[0].Name, u"Twin");
  ASSERT_EQ(host.Bangs.size(), 1u);
  EXPECT_EQ(host.Bangs[0].Owner, u"other");
  EXPECT_EQ(kept().back(), "Unloaded twin");
}

// The table holds the last reference, so "a.Release" marks the moment the entry lets go, before
// the line is logged. That line carries the name as the caller spelled it, "A", not the entry's
// "a".
TEST_F(PluginTest, UnloadStopsReleasesThenLogs) {
  add("log");
  reg("log", "!log");
  add("a");
  take();
  host.UnloadPlugin(u"A");
  EXPECT_EQ(take(), (Journal{"a.Stop", "a.Release", "log.Bang !log|Unloaded A"}));
}

// StopPlugin runs before anything is removed, so its error leaves the entry and its registrations
// intact. The error also ends the command line, which is why "!quit" is not reached.
TEST_F(PluginTest, FailingStopLeavesEverythingInPlace) {
  auto a = add("a");
  reg("a", "!x");
  a->onStop = [] { throw Error(1001, u"stop failed"); };
  EXPECT_EQ(failing("!unload a;!quit"), 1001);
  EXPECT_FALSE(host.QuitRequested);
  ASSERT_EQ(host.Plugins.size(), 1u);
  EXPECT_EQ(host.Plugins[0].Plugin.get(), a.get());
  EXPECT_EQ(host.Bangs.size(), 1u);
  EXPECT_THAT(kept(), IsEmpty());
}

// Unlike a load, an unload passes on the error of its log line. The caller sees a failure although
// the instance is already out of the table; the one entry left is "log".
TEST_F(PluginTest, FailingUnloadedLineComesAfterTheInstanceIsGone) {
  auto log = add("log");
  reg("log", "!log");
  add("a");
  log->onBang = [](const Text&, const Text&) { throw Error(3, u"log failed"); };
  EXPECT_THROW(host.UnloadPlugin(u"a"), Error);
  EXPECT_EQ(host.Plugins.size(), 1u);
}

// Element i of the list is entry i - 1 of the table, and element 0 is always null. An entry
// without an object keeps its place as null, so the numbering does not shift.
TEST_F(PluginTest, LoadedPluginsListsEveryEntryBehindAnEmptyFirst) {
  EXPECT_THAT(host.LoadedPlugins(), ElementsAre(nullptr));
  auto a = add("a");
  add("b");
  host.Plugins[1].Plugin.reset();
  auto list = host.LoadedPlugins();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], nullptr);
  EXPECT_EQ(list[1], a);
  EXPECT_EQ(list[2], nullptr);
}

// Each instance is stopped and released before the next one is stopped, and a failing stop does
// not keep it from being released. Unlike UnloadPlugin, this leaves the registrations and logs
// nothing.
TEST_F(PluginTest, UnloadPluginsStopsAllIgnoringFailuresAndKeepsRegistrations) {
  auto a = add("a");
  add("b");
  reg("b", "!x");
  a->onStop = [] { throw Error(5, u"stop failed"); };
  // Gives up the test's own reference; otherwise "a.Release" would not appear until the end of the
  // test.
  a.reset();
  take();
  host.UnloadPlugins();
  EXPECT_EQ(take(), (Journal{"a.Stop", "a.Release", "b.Stop", "b.Release"}));
  EXPECT_THAT(host.Plugins, IsEmpty());
  EXPECT_EQ(host.Bangs.size(), 1u);
  EXPECT_THAT(kept(), IsEmpty());
}

TEST_F(PluginTest, UnloadPluginsUnderReentry) {
  add("a");
  // b reaches an instance already released (nothing), unloads c (stopped
  // there, not again), and loads a new one (released with the table, not
  // stopped by the walk).
  add("b")->onStop = [this] {
    // The registration of "!x" outlives its owner "a", so the word is still found, but no "a.Bang"
    // may follow.
    run("!x");
    host.UnloadPlugin(u"c");
    load("late", "late");
  };
  add("c");
  reg("a", "!x");
  offer("late.CPlugin", "late");
  take();
  host.UnloadPlugins();
  EXPECT_EQ(take(), (Journal{"a.Stop", "a.Release", "b.Stop", "c.Stop", "c.Release", "Create late.CPlugin",
                             "late.Start late", "b.Release", "late.Release"}));
  EXPECT_THAT(host.Plugins, IsEmpty());
}

// The nested unload must not call StopPlugin again, or the two would recurse without end. It
// removes the entry, drops the registration and writes the single "Unloaded self"; the outer call
// then finds nothing more to do.
TEST_F(PluginTest, InstanceUnloadingItselfFromItsStopIsStoppedOnce) {
  for (bool all : {false, true}) {
    // Clears what the previous round left, such as "other" after the single unload. The release
    // this causes is journalled, so take() has to come later.
    host.ResetTables();
    add("self")->onStop = [this] { host.UnloadPlugin(u"self"); };
    reg("self", "!x");
    add("other");
    take();
    if (all)
      host.UnloadPlugins();
    else
      host.UnloadPlugin(u"self");
    Journal expected{"self.Stop", "self.Release"};
    if (all) expected.insert(expected.end(), {"other.Stop", "other.Release"});
    EXPECT_EQ(take(), expected) << (all ? "all" : "one");
    EXPECT_EQ(host.Plugins.size(), all ? 0u : 1u);
    EXPECT_TRUE(host.Bangs.empty());
    EXPECT_THAT(kept(), ElementsAre("Unloaded self")) << (all ? "all" : "one");
  }
}

TEST_F(PluginTest, InstanceStoppingAllFromItsStopIsStoppedOnce) {
  for (bool all : {false, true}) {
    host.ResetTables();
    int stops = 0;
    add("self")->onStop = [this, &stops] {
      if (++stops == 1) host.UnloadPlugins();
    };
    reg("self", "!x");
    add("other");
    reg("other", "!y");
    take();
    if (all)
      host.UnloadPlugins();
    else
      host.UnloadPlugin(u"self");
    EXPECT_EQ(take(), (Journal{"self.Stop", "other.Stop", "other.Release", "self.Release"}))
        << (all ? "all" : "one");
    EXPECT_THAT(host.Plugins, IsEmpty());
    // Unloading one takes its registrations and says so once; stopping all
    // leaves the registrations and says nothing.
    std::vector<std::string> words;
    for (const BangEntry& b : host.Bangs) words.push_back(toUtf8(b.Bang));
    if (all) {
      EXPECT_THAT(words, ElementsAre("!x", "!y"));
      EXPECT_THAT(kept(), IsEmpty());
    } else {
      EXPECT_THAT(words, ElementsAre("!y"));
      EXPECT_THAT(kept(), ElementsAre("Unloaded self"));
    }
  }
}

// Puts one item into each of the four tables first; the log line is kept because no plug-in takes
// "!log".
TEST_F(PluginTest, ResetTablesEmptiesEveryTable) {
  add("a");
  reg("a", "!x");
  run("!log kept");
  host.ColorNames = {{u"scdesktop", 1}};
  host.ResetTables();
  EXPECT_THAT(host.Plugins, IsEmpty());
  EXPECT_THAT(host.Bangs, IsEmpty());
  EXPECT_THAT(host.LogBuffer, IsEmpty());
  EXPECT_THAT(host.ColorNames, IsEmpty());
}

}  // namespace
}  // namespace vesk::fakes
