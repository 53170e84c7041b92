// The command language: splitting, the host's own words, dispatch to the
// registrations (with the walk rules under re-entry), kept log lines, files.
#include <gmock/gmock.h>

#include "tests/host/host_fixture.h"

namespace vesk::fakes {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using CommandTest = HostTest;

// A line is cut at each semicolon with no trimming, and each piece at its first space. The word
// reaches the plug-in in lower case, and the arguments keep their case and spaces. Two semicolons
// make three empty pieces, and each is opened as a file. In "!x 1; !x 2" the second piece starts
// with a space, so its word is empty and the whole piece goes to the shell. An unregistered word
// with an exclamation mark does nothing.
TEST_F(CommandTest, SplitsAtEverySemicolonAndAtTheFirstSpace) {
  struct Case {
    const char* line;
    Journal expected;
  } cases[] = {
      {"!x one", {"a.Bang !x|one"}},
      {"!X  two  spaces ", {"a.Bang !x| two  spaces "}},
      {"!x", {"a.Bang !x|"}},
      {"!x 1;!x 2", {"a.Bang !x|1", "a.Bang !x|2"}},
      {"!x;", {"a.Bang !x|", "ShellOpen ||1"}},
      {";;", {"ShellOpen ||1", "ShellOpen ||1", "ShellOpen ||1"}},
      {"", {"ShellOpen ||1"}},
      {"!x 1; !x 2", {"a.Bang !x|1", "ShellOpen  !x 2||1"}},
      {"!y unregistered", {}},
  };
  add("a");
  reg("a", "!x");
  for (const auto& c : cases) {
    take();
    run(c.line);
    EXPECT_EQ(take(), c.expected) << c.line;
  }
}

TEST_F(CommandTest, HostWordsWinOverRegistrationsAndIgnoreCase) {
  add("a");
  // Registering the host's own words succeeds but never leads to a delivery. The plain "x" shows
  // that a word without an exclamation mark is opened as a file even when it is registered.
  for (const char* w : {"!quit", "!reload", "!shutdown", "!about", "x"}) reg("a", w);
  run("!QUIT now");
  EXPECT_TRUE(host.QuitRequested);
  EXPECT_FALSE(host.ReloadRequested);
  // Cleared so that the next check proves that a reload sets both flags by itself.
  host.QuitRequested = false;
  run("!Reload some instance");
  EXPECT_TRUE(host.QuitRequested && host.ReloadRequested);
  take();
  run("!shutdown;!ABOUT x;x");
  EXPECT_EQ(take(), (Journal{"ShutdownDialog", "ShowAbout", "ShellOpen x||1"}));
}

// Words are compared by their lower-case forms, which keeps the dotless i apart from the ordinary
// one. "!ITEM 3" becomes "!item", does not match the registered word and is dropped without a
// trace, while piece 4 is delivered. Comparing upper-case forms would make the two equal.
TEST_F(CommandTest, WordsAndInstanceNamesOfEveryScriptIgnoreCase) {
  add("\u0427\u0430\u0441\u044B");  // Cyrillic
  reg("\u0427\u0430\u0441\u044B", "!\u03C9mega");
  reg("\u0447\u0410\u0421\u042B", "!\u0152uvre");
  reg("\u0427\u0430\u0441\u044B", "!\u0131tem");
  take();
  run("!\u03A9MEGA 1;!\u0152UVRE 2;!ITEM 3;!\u0131TEM 4");
  EXPECT_EQ(take(), (Journal{"\u0427\u0430\u0441\u044B.Bang !\u03C9mega|1", "\u0427\u0430\u0441\u044B.Bang !\u0153uvre|2",
                             "\u0427\u0430\u0441\u044B.Bang !\u0131tem|4"}));
  // Another casing of the name removes the instance together with all three registrations,
  // including the one made under a different spelling.
  run("!unload \u0427\u0410\u0421\u042B");
  EXPECT_TRUE(host.Plugins.empty());
  EXPECT_TRUE(host.Bangs.empty());
}

// The order is that of the registrations, not of the instances, so an instance registered twice
// for a word is called twice, with the other's call in between.
TEST_F(CommandTest, EveryMatchingRegistrationIsServedInOrder) {
  add("a");
  add("b");
  reg("a", "!hshell");
  reg("b", "!other");
  reg("b", "!HShell");
  reg("a", "!hshell");
  take();
  run("!hshell WINDOWCREATED 1234");
  EXPECT_EQ(take(), (Journal{"a.Bang !hshell|WINDOWCREATED 1234", "b.Bang !hshell|WINDOWCREATED 1234",
                             "a.Bang !hshell|WINDOWCREATED 1234"}));
}

// Two instances may share a name that differs only in case. The one loaded first receives the call
// even though the registration used a third spelling.
TEST_F(CommandTest, OwnersAreFoundByTheFirstInstanceOfTheirName) {
  add("Dup");
  add("dup");
  reg("DUP", "!x");
  take();
  run("!x");
  EXPECT_EQ(take(), (Journal{"Dup.Bang !x|"}));
}

// A delivery goes straight to the entry its owner had last time only while
// that entry is still in its place; any change of the table finds it anew.
TEST_F(CommandTest, OwnersAreFoundAgainWhenTheTableChanged) {
  add("log");
  reg("log", "!log");
  add("a");
  add("b");
  add("c");
  reg("c", "!x");
  reg("b", "!x");
  // An owner need not exist when its registration is made. It is reported as missing until an
  // instance of that name is added, and is then served from its old place in the order.
  reg("late", "!x");
  take();
  run("!x 1");
  EXPECT_EQ(take(), (Journal{"c.Bang !x|1", "b.Bang !x|1",
                             "log.Bang !log|There is no module loaded with the name late"}));
  host.UnloadPlugin(u"a");  // b and c move down a place
  add("Late");
  take();
  run("!x 2");
  EXPECT_EQ(take(), (Journal{"c.Bang !x|2", "b.Bang !x|2", "Late.Bang !x|2"}));
  host.UnloadPlugin(u"b");  // its registration goes with it; c moves to where b stood
  add("B");
  // The new instance needs a registration of its own, which goes to the end and so is served after
  // "Late".
  reg("b", "!x");
  take();
  run("!x 3");
  EXPECT_EQ(take(), (Journal{"c.Bang !x|3", "Late.Bang !x|3", "B.Bang !x|3"}));
}

// Each registration without an owner gets its own report, and an empty owner name is treated like
// any other missing one.
TEST_F(CommandTest, MissingOwnerIsReportedPerRegistration) {
  add("log");
  reg("log", "!log");
  reg("ghost", "!x");
  reg("", "!x");
  take();
  run("!x arg");
  EXPECT_EQ(take(), (Journal{"log.Bang !log|There is no module loaded with the name ghost",
                             "log.Bang !log|There is no module loaded with the name "}));
}

// The report is itself a "!log" command, so it meets the ghost registration again. Reporting that
// too would never end, so while a report is being served further missing owners are passed over.
// The working log plug-in still gets both the text and the one report.
TEST_F(CommandTest, MissingOwnerOfALogRegistrationIsReportedOnce) {
  add("log");
  reg("log", "!log");
  reg("ghost", "!log");
  take();
  run("!log hello");
  EXPECT_EQ(take(), (Journal{"log.Bang !log|hello",
                             "log.Bang !log|There is no module loaded with the name ghost"}));
  // The cut-off lasts only while the report is served.
  run("!log again");
  EXPECT_EQ(take(), (Journal{"log.Bang !log|again",
                             "log.Bang !log|There is no module loaded with the name ghost"}));
}

TEST_F(CommandTest, CutOffEndsWithAFailedReport) {
  auto log = add("log");
  reg("log", "!log");
  reg("ghost", "!x");
  log->onBang = [](const Text&, const Text&) { throw Error(5, u"log failed"); };
  // The error leaves from inside the report. If the cut-off stayed in force after that, the second
  // run below would report nothing.
  EXPECT_EQ(failing("!x"), 5);
  log->onBang = nullptr;
  take();
  run("!x");
  EXPECT_EQ(take(), (Journal{"log.Bang !log|There is no module loaded with the name ghost"}));
}

// A line is kept only when no "!log" registration exists. Here one does exist, so the line counts
// as dispatched although its owner is missing.
TEST_F(CommandTest, LogLinesWhoseOwnersAreAllMissingAreNotKept) {
  reg("ghost", "!log");
  run("!log lost");
  EXPECT_THAT(kept(), IsEmpty());
}

TEST_F(CommandTest, ReleasedOwnerGetsNothingAndIsNotReported) {
  add("log");
  reg("log", "!log");
  add("gone");
  // The entry and its name stay in the table while the object is gone. The owner is therefore
  // found, and the delivery is skipped without a report.
  host.Plugins.back().Plugin.reset();
  reg("gone", "!x");
  take();
  run("!x");
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(CommandTest, RegistrationsAddedDuringTheWalkWaitForTheNextCommand) {
  auto a = add("a");
  add("b");
  reg("a", "!x");
  // Each call adds a registration that matches the word being served. Visiting it in the same walk
  // would show b in the first result.
  a->onBang = [this](const Text&, const Text&) { reg("b", "!x"); };
  take();
  run("!x");
  EXPECT_EQ(take(), (Journal{"a.Bang !x|"}));
  // Without this the second run would register b once more.
  a->onBang = nullptr;
  run("!x");
  EXPECT_EQ(take(), (Journal{"a.Bang !x|", "b.Bang !x|"}));
}

// The walk covers the registrations a, b, a, c while one of the calls changes the list. When b
// unloads a, both entries of a vanish and the list becomes b, c; the walk must go on with c,
// neither skipping it nor calling b twice.
TEST_F(CommandTest, RegistrationsRemovedDuringTheWalkAreNotVisited) {
  struct Case {
    const char* unloadedBy;  // whose Bang unloads
    const char* unloaded;
    Journal expected;
  } cases[] = {
      // A later instance goes: its registration is not served.
      {"a", "b", {"a.Bang !x|", "b.Stop", "b.Release", "a.Bang !x|", "c.Bang !x|"}},
      // An earlier one goes: the entries behind it move up, none is skipped.
      {"b", "a", {"a.Bang !x|", "b.Bang !x|", "a.Stop", "a.Release", "c.Bang !x|"}},
      // The instance itself goes: its second registration is gone with it.
      {"a", "a", {"a.Bang !x|", "a.Stop", "a.Release", "b.Bang !x|", "c.Bang !x|"}},
  };
  for (const auto& c : cases) {
    host.ResetTables();
    {
      // These pointers end with the inner block, leaving the table with the last lasting
      // reference. Otherwise the "Release" lines would not appear at the moment of unloading.
      auto a = add("a"), b = add("b"), c2 = add("c");
      reg("a", "!x");
      reg("b", "!x");
      reg("a", "!x");
      reg("c", "!x");
      FakePlugin* by = std::string(c.unloadedBy) == "a" ? a.get() : b.get();
      std::string victim = c.unloaded;
      by->onBang = [this, victim](const Text&, const Text&) { host.UnloadPlugin(fromUtf8(victim)); };
    }
    take();
    run("!x");
    EXPECT_EQ(take(), c.expected) << c.unloadedBy << " unloads " << c.unloaded;
    host.ResetTables();
    take();
  }
}

TEST_F(CommandTest, FailingBangEndsTheWholeLine) {
  auto a = add("a");
  add("b");
  reg("a", "!x");
  reg("b", "!x");
  a->onBang = [](const Text&, const Text& args) {
    if (args == u"2") throw Error(1234, u"bang failed");
  };
  take();
  // The error arises at a's second call, so b never receives 2 and the pieces behind it do not
  // run, including the "!quit".
  EXPECT_EQ(failing("!x 1;!x 2;!quit"), 1234);
  EXPECT_EQ(take(), (Journal{"a.Bang !x|1", "b.Bang !x|1", "a.Bang !x|2"}));
  EXPECT_FALSE(host.QuitRequested);
}

// Only "!log" lines are kept while nobody is registered for them; other unknown words are dropped.
// A "!log" without text is kept as an empty line. The first registration receives the lines in
// order and empties the buffer, so a later one gets no replay.
TEST_F(CommandTest, LogLinesWaitForTheFirstLogRegistration) {
  run("!log first");
  run("!log");
  run("!log a;!y b");  // the semicolon ends the log text
  run("!other dropped");
  EXPECT_THAT(kept(), ElementsAre("first", "", "a"));
  add("log");
  take();
  reg("log", "!log");
  EXPECT_EQ(take(), (Journal{"log.Bang !log|first", "log.Bang !log|", "log.Bang !log|a"}));
  EXPECT_THAT(kept(), IsEmpty());
  add("late");
  reg("late", "!log");
  EXPECT_THAT(take(), IsEmpty());
}

TEST_F(CommandTest, KeptLineWithASemicolonSplitsAgainOnReplay) {
  // The line is put into the buffer directly, because a command line would be split at the
  // semicolon before anything was kept.
  host.LogBuffer.push_back(u"a;b");
  add("log");
  take();
  reg("log", "!log");
  EXPECT_EQ(take(), (Journal{"log.Bang !log|a", "ShellOpen b||1"}));
}

TEST_F(CommandTest, NestedLogRegistrationTakesOverTheReplay) {
  run("!log 1");
  run("!log 2");
  auto outer = add("outer");
  add("inner");
  bool once = false;
  outer->onBang = [&](const Text&, const Text&) {
    // The nested replay calls this same handler again; without the flag it would register inner
    // over and over.
    if (!once) {
      once = true;
      reg("inner", "!log");
    }
  };
  take();
  reg("outer", "!log");
  EXPECT_EQ(take(), (Journal{"outer.Bang !log|1",                        // outer replay, line 1
                             "outer.Bang !log|1", "inner.Bang !log|1",  // the nested replay
                             "outer.Bang !log|2", "inner.Bang !log|2"}));
  EXPECT_THAT(kept(), IsEmpty());
}

// The nested registration's replay fails and its plug-in carries on: the
// lines are all still kept, so the outer replay goes on over them.
TEST_F(CommandTest, OuterReplayGoesOnWhenTheNestedOneFailed) {
  for (const char* l : {"!log 1", "!log 2", "!log 3"}) run(l);
  auto outer = add("outer");
  auto inner = add("inner");
  bool registered = false, failed = false;
  outer->onBang = [&](const Text&, const Text&) {
    // The handler runs again during the nested replay and must not register a second time.
    if (registered) return;
    registered = true;
    try {
      reg("inner", "!log");
    } catch (const Error&) {
    }
  };
  inner->onBang = [&](const Text&, const Text&) {
    if (!failed) {
      failed = true;
      throw Error(77, u"no");
    }
  };
  take();
  reg("outer", "!log");
  EXPECT_EQ(take(), (Journal{"outer.Bang !log|1",                        // outer replay, line 1
                             "outer.Bang !log|1", "inner.Bang !log|1",  // the nested replay, failing
                             "outer.Bang !log|2", "inner.Bang !log|2", "outer.Bang !log|3", "inner.Bang !log|3"}));
  EXPECT_THAT(kept(), IsEmpty());
}

TEST_F(CommandTest, FailedReplayKeepsEveryLineAndTheRegistration) {
  for (const char* l : {"!log 1", "!log 2", "!log 3"}) run(l);
  auto log = add("log");
  log->onBang = [](const Text&, const Text& args) {
    if (args == u"2") throw Error(77, u"no");
  };
  EXPECT_THROW(reg("log", "!log"), Error);
  EXPECT_THAT(kept(), ElementsAre("1", "2", "3"));
  ASSERT_EQ(host.Bangs.size(), 1u);
  EXPECT_EQ(host.Bangs[0].Bang, u"!log");
}

TEST_F(CommandTest, ReplayEndsWhenTheLogRegistrationGoesAway) {
  run("!log 1");
  run("!log 2");
  auto log = add("log");
  log->onBang = [this](const Text&, const Text&) { host.UnloadPlugin(u"log"); };
  reg("log", "!log");
  // Nothing is lost: what arrived with no "!log" registration standing waits.
  EXPECT_THAT(kept(), ElementsAre("Unloaded log", "2"));
}

// The first space ends the section, the second ends the key, and all the rest is the value, with
// its spaces. Two spaces in a row therefore give an empty key. "!setkey s k " has an empty value
// and is written, while "!setkey s k" has no value part and is a syntax error.
TEST_F(CommandTest, SetKeySplitsSectionKeyAndValue) {
  struct Case {
    const char* line;
    const char* written;  // null: the syntax line is logged instead
  } cases[] = {
      {"!setkey s k v", "SetKey s|k|v"},
      {"!SETKEY s k two words ", "SetKey s|k|two words "},
      {"!setkey s k ", "SetKey s|k|"},
      {"!setkey s  v", "SetKey s||v"},
      {"!setkey s k", nullptr},
      {"!setkey s", nullptr},
      {"!setkey", nullptr},
  };
  for (const auto& c : cases) {
    // Both the log buffer and the journal are emptied, because every row checks both.
    host.LogBuffer.clear();
    take();
    run(c.line);
    if (c.written) {
      EXPECT_EQ(take(), Journal{c.written}) << c.line;
      EXPECT_THAT(kept(), IsEmpty()) << c.line;
    } else {
      EXPECT_THAT(take(), IsEmpty()) << c.line;
      EXPECT_THAT(kept(), ElementsAre("sytax error, the correct sytax is !setkey [section] [key] [value]"));
    }
  }
}

TEST_F(CommandTest, SetKeyFailuresReachTheCaller) {
  // The store's error must pass through the command unchanged and stop the line before "!quit".
  store.failNumber = 70;
  EXPECT_EQ(failing("!setkey s k v;!quit"), 70);
  EXPECT_FALSE(host.QuitRequested);
  // With no settings object at all, the command raises an error of its own instead of logging a
  // line.
  host.Settings = nullptr;
  EXPECT_EQ(failing("!setkey s k v"), errors::ObjectNotSet);
}

// The length is checked before the digits. "0F0" is too short and only logged, while "0G0000" has
// six characters and raises error 13 when it is converted. A trailing space counts as a seventh
// character, and a sign or an inner space is no hex digit even though the length fits.
TEST_F(CommandTest, SetColor) {
  struct Case {
    const char* arguments;
    const char* outcome;  // the journal line, the log text, or "error 13"
  } cases[] = {
      {"scdesktop 00FF00", "SetSysColors 1=65280"},
      {"SCDesktop ff8000", "SetSysColors 1=33023"},
      {"scbtnface 0000fF", "SetSysColors 15=16711680"},
      {"scdesktop", "error in command, the syntax is !setcolor [whatcolor] [hexvalue]"},
      {"scnothing 00FF00", "error in command, there is no color setting named scnothing"},
      {" 00FF00", "error in command, there is no color setting named "},
      {"scdesktop 0F0", "error in command, the color value must be a six characters long hex value"},
      {"scdesktop 00FF00 ", "error in command, the color value must be a six characters long hex value"},
      {"scdesktop ", "error in command, the color value must be a six characters long hex value"},
      {"scdesktop 0G0000", "error 13"},
      {"scdesktop 0000 1", "error 13"},
      {"scdesktop -10000", "error 13"},
  };
  // The names are filled in by hand because the table is empty until a colour scheme has been
  // applied.
  host.ColorNames = {{u"scdesktop", 1}, {u"scbtnface", 15}};
  for (const auto& c : cases) {
    host.LogBuffer.clear();
    take();
    const int32_t error = failing(std::string("!setcolor ") + c.arguments);
    Journal seen = take();
    // Journal, error number and log text are joined into one list and compared with a single
    // entry, so a row also fails if a command has a second effect, such as setting a colour and
    // logging as well.
    if (error) seen.push_back("error " + std::to_string(error));
    for (const std::string& k : kept()) seen.push_back(k);
    EXPECT_EQ(seen, Journal{c.outcome}) << c.arguments;
  }
}

TEST_F(CommandTest, SetColorKnowsNoColourWithoutAScheme) {
  run("!setcolor scdesktop 00FF00");
  EXPECT_THAT(kept(), ElementsAre("error in command, there is no color setting named scdesktop"));
}

TEST_F(CommandTest, LoadAndUnloadWords) {
  offer("clock.CPlugin", "clock");
  // The first "!load" gives no instance name, so the host asks for one and receives this answer.
  // The second takes everything after the file name, including the space, as its name.
  platform.inputAnswers = {u"asked"};
  run("!load C:\\x\\clock.dll;!load clock.dll my clock;!unload;!unload nobody");
  ASSERT_EQ(host.Plugins.size(), 2u);
  EXPECT_EQ(host.Plugins[0].Name, u"asked");
  EXPECT_EQ(host.Plugins[1].Name, u"my clock");
  EXPECT_THAT(kept(), ElementsAre("Loaded module C:\\x\\clock.dll as asked", "Loaded module clock.dll as my clock",
                                  "There is no module loaded with the name ",
                                  "There is no module loaded with the name nobody"));
  // The instance is found in spite of the different case, and the log repeats the name as it was
  // typed.
  run("!unload MY CLOCK");
  ASSERT_EQ(host.Plugins.size(), 1u);
  EXPECT_EQ(kept().back(), "Unloaded MY CLOCK");
}

// The whole piece is treated as one path and cut at its last backslash, so a program followed by a
// file argument gives the folder "C:\prog.exe C:\docs\". Forward slashes do not separate. The
// shell's result selects the message: 0 logs nothing, 2 and 31 have their own texts, and the 5 and
// 11 tried here share the general one.
TEST_F(CommandTest, FilesOpenWithTheirFolderAndFailuresAreLogged) {
  struct Case {
    const char* piece;
    int32_t shell;
    const char* opened;
    const char* logged;  // null: nothing
  } cases[] = {
      {"C:\\Program Files\\app.exe", 0, "ShellOpen app.exe|C:\\Program Files\\|1", nullptr},
      {"notepad", 0, "ShellOpen notepad||1", nullptr},
      {"C:\\prog.exe C:\\docs\\x.txt", 2, "ShellOpen x.txt|C:\\prog.exe C:\\docs\\|1", "error, File not found"},
      {"a.xyz", 31, "ShellOpen a.xyz||1", "error, no program is associated to this file"},
      {"", 11, "ShellOpen ||1", "error, An unexpected error occured."},
      {"C:/x/y.exe", 5, "ShellOpen C:/x/y.exe||1", "error, An unexpected error occured."},
  };
  for (const auto& c : cases) {
    host.LogBuffer.clear();
    take();
    // The fake returns this number for the next open, so it must be set before the piece is run.
    platform.shellResult = c.shell;
    run(c.piece);
    EXPECT_EQ(take(), Journal{c.opened}) << c.piece;
    if (c.logged)
      EXPECT_THAT(kept(), ElementsAre(c.logged)) << c.piece;
    else
      EXPECT_THAT(kept(), IsEmpty()) << c.piece;
  }
}

TEST(PathTest, NameAndFolderSplitAtTheLastBackslash) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {
      {"C:\\a\\b.dll", "b.dll", "C:\\a\\"}, {"b.dll", "b.dll", ""}, {"C:\\a\\", "", "C:\\a\\"},
      {"C:/x/y", "C:/x/y", ""},            {"", "", ""},           {"\\\\srv\\share\\f", "f", "\\\\srv\\share\\"},
  };
  for (const auto& c : cases) {
    const Text path = fromUtf8(c.path);
    EXPECT_EQ(toUtf8(GetFileName(path)), c.name) << c.path;
    EXPECT_EQ(toUtf8(GetFilePath(path)), c.folder) << c.path;
    // The backslash stays with the folder, so joining the two parts gives back the exact path,
    // also when either part is empty.
    EXPECT_EQ(GetFilePath(path) + GetFileName(path), path);
  }
}

}  // namespace
}  // namespace vesk::fakes
