// Variable expansion: the scan and its pairing of "$" signs, the name forms
// with their trace lines, the bounds for values that bring themselves back,
// errors, and plug-ins that change the tables from inside a trace line.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/host/fakes.h"

namespace vesk::fakes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char TracePrefix[] = "logger.Bang !log|";

class ExpandTest : public ::testing::Test {
 protected:
  ExpandTest() {
    host.Settings = &store;
    logger = add("logger", 0);
    host.RegisterBang(u"logger", u"!log");
    platform.folders = {{2, u"C:\\Progs"}, {20, u""}, {26, u"C:\\App"}};
    platform.windows[7] = {-5, 20, 295, 220};
    add("Bar", 7);
    add("Zero", 0);
  }

  std::shared_ptr<FakePlugin> add(const std::string& instance, int32_t window) {
    auto plugin = std::make_shared<FakePlugin>(instance, journal);
    host.Plugins.push_back({fromUtf8(instance), plugin, window, host.nextSerial()});
    return plugin;
  }
  void set(const std::string& section, const std::string& key, const std::string& value) {
    store.set(fromUtf8(section), fromUtf8(key), fromUtf8(value));
  }
  std::string expand(const std::string& text) { return toUtf8(host.ExpandVariables(fromUtf8(text))); }
  int32_t failing(const std::string& text) {
    try {
      expand(text);
    } catch (const Error& e) {
      return e.number();
    }
    return 0;
  }
  // The log lines the logger received so far, without their prefix; the
  // journal is emptied.
  std::vector<std::string> traces() {
    std::vector<std::string> lines;
    for (const std::string& line : journal)
      if (line.rfind(TracePrefix, 0) == 0) lines.push_back(line.substr(sizeof TracePrefix - 1));
    journal.clear();
    return lines;
  }

  Journal journal;
  FakePlatform platform{journal};
  FakeSettings store{&journal};
  Host host{platform};
  std::shared_ptr<FakePlugin> logger;
};

struct Setting {
  const char* section;
  const char* key;
  const char* value;
};

TEST_F(ExpandTest, ReplacesReferencesAndSendsTraceLinesForDottedNames) {
  struct Case {
    const char* text;
    std::vector<Setting> settings;
    const char* expected;
    std::vector<std::string> traces;
  } cases[] = {
      {"no reference", {}, "no reference", {}},
      {"costs 5$ or more", {}, "costs 5$ or more", {}},
      {"a$$b$$c", {}, "abc", {}},
      {"[$$]", {{"vesk", "", "E"}}, "[E]", {}},
      {"$w$x$w$", {{"vesk", "w", "100"}}, "100x100", {}},
      {"$Programs$;$PROGRAMS$;$programs$", {}, "C:\\Progs;C:\\Progs;C:\\Progs", {}},
      {"$ScreenWidth$x$screenheight$", {}, "1024x768", {}},
      {"$VeskPath$\\settings.dll", {}, "C:\\vesk\\settings.dll", {}},
      // A folder the system lacks yields nothing; one without a path yields
      // the path last read in the same call.
      {"$recent$", {}, "$recent$", {}},
      {"[$fonts$]", {}, "[]", {}},
      {"$appdata$|$fonts$", {}, "C:\\App|C:\\App", {}},
      // Plain keys of "vesk" and both parts of a settings reference go as written.
      {"$MyKey$/$mykey$", {{"vesk", "MyKey", "v"}}, "v/", {}},
      {"$Theme.Key$,$theme.key$",
       {{"Theme", "Key", "v"}},
       "v,",
       {"module=Theme key=Key", "module=theme key=key"}},
      {"<$a$>", {{"vesk", "a", "[$b$]"}, {"vesk", "b", "B"}}, "<[B]>", {}},
      {"$theme.scbtnface$", {{"theme", "scbtnface", "FF0000"}}, "FF0000", {"module=theme key=scbtnface"}},
      {"$bar.window.width$", {}, "300", {"module=bar key=window.width", "attr=width key=window"}},
      {"$BAR.Window.X$,$bar.window.HEIGHT$",
       {},
       "-5,200",
       {"module=BAR key=Window.X", "attr=X key=Window", "module=bar key=window.HEIGHT",
        "attr=HEIGHT key=window"}},
      // One pass replaces every occurrence spelled exactly like the first.
      {"$bar.window.x$=$bar.window.x$", {}, "-5=-5", {"module=bar key=window.x", "attr=x key=window"}},
      {"$bar.window.x$=$BAR.window.x$",
       {},
       "-5=-5",
       {"module=bar key=window.x", "attr=x key=window", "module=BAR key=window.x", "attr=x key=window"}},
      {"$zero.window.x$,$zero.window.width$",
       {},
       "0,0",
       {"module=zero key=window.x", "attr=x key=window", "module=zero key=window.width",
        "attr=width key=window"}},
      // A window that cannot be read shows the rectangle read before it.
      {"$bar.window.y$ $zero.window.y$",
       {},
       "20 20",
       {"module=bar key=window.y", "attr=y key=window", "module=zero key=window.y", "attr=y key=window"}},
      // An inserted lone "$" pairs with the next one in the text.
      {"$a$$b$", {{"vesk", "a", "1$"}, {"vesk", "b", "B"}}, "1b$", {}},
      // Every occurrence of the reference's text goes, also one whose first
      // "$" closed another reference.
      {"$x$$y$x$", {{"vesk", "x", "1"}}, "1$y1", {}},
  };
  for (const Case& c : cases) {
    store.values.clear();
    for (const Setting& s : c.settings) set(s.section, s.key, s.value);
    journal.clear();
    EXPECT_EQ(expand(c.text), c.expected) << c.text;
    EXPECT_EQ(traces(), c.traces) << c.text;
  }
  EXPECT_EQ(platform.folderOwner, platform.DesktopWindow());
}

TEST_F(ExpandTest, ReferencesWithoutValueStayAndTheScanGoesOnBehindThem) {
  struct Case {
    const char* text;
    const char* expected;
    std::vector<std::string> traces;
  } cases[] = {
      {"$bar.frame.x$", "$bar.frame.x$", {"module=bar key=frame.x", "attr=x key=frame"}},
      {"$nobody.window.x$", "$nobody.window.x$", {"module=nobody key=window.x", "attr=x key=window"}},
      {"$bar.window.left$", "$bar.window.left$", {"module=bar key=window.left", "attr=left key=window"}},
      {"$bar.window.x.y$", "$bar.window.x.y$", {"module=bar key=window.x.y", "attr=x.y key=window"}},
      // The next reference starts behind the closing "$"; the pass after the
      // replacement meets the unresolved ones again from the beginning.
      {"$bar.frame.x$ $w$ $bar.frame.x$",
       "$bar.frame.x$ 100 $bar.frame.x$",
       {"module=bar key=frame.x", "attr=x key=frame", "module=bar key=frame.x", "attr=x key=frame",
        "module=bar key=frame.x", "attr=x key=frame"}},
      // The closing "$" of a reference without value opens no reference.
      {"$a.b.c$w$", "$a.b.c$w$", {"module=a key=b.c", "attr=c key=b"}},
      // The window is read before its attribute is known to be no use.
      {"$bar.window.left$ $zero.window.x$",
       "$bar.window.left$ -5",
       {"module=bar key=window.left", "attr=left key=window", "module=zero key=window.x", "attr=x key=window",
        "module=bar key=window.left", "attr=left key=window"}},
  };
  set("vesk", "w", "100");
  for (const Case& c : cases) {
    journal.clear();
    EXPECT_EQ(expand(c.text), c.expected) << c.text;
    EXPECT_EQ(traces(), c.traces) << c.text;
  }
}

TEST_F(ExpandTest, ColourNamesCountOnlyWhileTheSchemeFillsTheTable) {
  set("vesk", "scbtnface", "from settings");
  platform.sysColors[15] = 0xC0C0C0;
  EXPECT_EQ(expand("$scbtnface$"), "from settings");
  host.ColorNames = {{u"sc3dface", 15}, {u"scbtnface", 15}};
  EXPECT_EQ(expand("$SCBtnFace$|$scbtnface$"), "12632256|12632256");
  EXPECT_EQ(expand("$scnothing$"), "");
}

TEST_F(ExpandTest, EveryTextThatEndsGivesTheResultOfTheFullScan) {
  // Values with an odd number of "$" shift the pairing, and values that
  // bring back their own name need not repeat for ever: each case ends, with
  // every pass made, every trace line sent and every key read.
  struct Case {
    const char* text;
    std::vector<Setting> settings;
    const char* expected;
    int reads;
    std::vector<std::string> traces;
  } cases[] = {
      {"$a$$", {{"vesk", "a", "x$a"}}, "xx$a", 2, {}},
      {"$a$$$", {{"vesk", "a", "x$a"}}, "xxx$a", 3, {}},
      {"$a$$", {{"vesk", "a", "$a"}}, "$a", 2, {}},
      {"$a$a$", {{"vesk", "a", "a$"}}, "aa$", 2, {}},
      {"$a$$", {{"vesk", "a", "$b$$a"}, {"vesk", "b", ""}}, "$a", 4, {}},
      {"$s1.k$$", {{"s1", "k", "$s1.k"}}, "$s1.k", 2, {"module=s1 key=k", "module=s1 key=k"}},
      // A name met again beside its value, not inside it, is replaced again.
      {"$p$$q$$r$", {{"vesk", "p", "$r$"}, {"vesk", "q", "$r$-$p$"}, {"vesk", "r", "R"}}, "RR-RR", 6, {}},
      // Brought back behind a reference without value, the name's value
      // comes in once more, and the scan then meets no pair of signs.
      {"$a$$",
       {{"vesk", "a", "$nobody.window.x$$a"}},
       "$nobody.window.x$$nobody.window.x$$a",
       2,
       {"module=nobody key=window.x", "attr=x key=window", "module=nobody key=window.x", "attr=x key=window",
        "module=nobody key=window.x", "attr=x key=window"}},
      // The same state twice apart from the text before the first "$".
      {"$a$", {{"vesk", "a", "x$b$"}, {"vesk", "b", "y"}}, "xy", 2, {}},
  };
  for (const Case& c : cases) {
    store.values.clear();
    for (const Setting& s : c.settings) set(s.section, s.key, s.value);
    journal.clear();
    store.reads = 0;
    EXPECT_EQ(expand(c.text), c.expected) << c.text;
    EXPECT_EQ(store.reads, c.reads) << c.text;
    EXPECT_EQ(traces(), c.traces) << c.text;
  }
}

TEST_F(ExpandTest, AnExpansionThatWouldGoOnWithoutEndFails) {
  // A value that brings its own reference back, directly or through other
  // names, repeating the text or growing it: Error 28, never a text cut short.
  const std::vector<Setting> cases[] = {
      {{"vesk", "g", "x$g$"}},
      {{"vesk", "g", "$g$"}},
      {{"vesk", "g", "$ping$"}, {"vesk", "ping", "$pong$"}, {"vesk", "pong", "$ping$"}},
      {{"vesk", "g", "$g$$g$"}},
      {{"vesk", "g", "$g$$b$"}, {"vesk", "b", "x"}},
      {{"vesk", "g", "[$b$]"}, {"vesk", "b", "($g$)"}},
      {{"vesk", "g", "$g$x"}},
      {{"vesk", "g", "$s.k$"}, {"s", "k", "1$loop$"}, {"vesk", "loop", "2$s.k$"}},
      // Growing behind references without value, with their trace lines.
      {{"vesk", "g", "$nobody.window.x$$g$"}},
      {{"vesk", "g", "$bar.frame.x$;$g$"}},
  };
  for (const auto& settings : cases) {
    store.values.clear();
    for (const Setting& s : settings) set(s.section, s.key, s.value);
    EXPECT_EQ(failing("<$g$>"), errors::OutOfStack) << settings.front().value;
  }
  // Growing a little with every pass and never repeating: the work bound.
  store.values.clear();
  set("vesk", "", "$.$$$barbar");
  EXPECT_EQ(failing("$$$"), errors::OutOfStack);

  // A reference beside the one without end is no help.
  store.values.clear();
  set("vesk", "g", "x$g$");
  set("vesk", "w", "W");
  EXPECT_EQ(failing("$w$ $g$"), errors::OutOfStack);
}

TEST_F(ExpandTest, TextsThatEndExpandCompletelyWhateverTheirLength) {
  // A long value followed by many short references.
  std::string value(20000, '.'), expected(20000, '.');
  for (int i = 1; i <= 60; ++i) {
    set("vesk", "k" + std::to_string(i), "<" + std::to_string(i) + ">");
    value += "$k" + std::to_string(i) + "$";
    expected += "<" + std::to_string(i) + ">";
  }
  set("vesk", "long", value);
  EXPECT_EQ(expand("$long$"), expected);

  // One value longer than any bound on growth.
  set("vesk", "bigval", std::string(33000, 'v'));
  EXPECT_EQ(expand("<$bigval$>"), "<" + std::string(33000, 'v') + ">");

  // Thousands of references, each its own pass.
  std::string text;
  expected.clear();
  for (int i = 0; i < 2000; ++i) {
    set("sec", "key" + std::to_string(i), std::to_string(i));
    text += "$sec.key" + std::to_string(i) + "$ ";
    expected += std::to_string(i) + " ";
  }
  EXPECT_EQ(expand(text), expected);
  journal.clear();

  // A chain of keys a hundred deep, and values that double the text
  // seventeen times over.
  for (int i = 0; i < 100; ++i) set("vesk", "c" + std::to_string(i), "$c" + std::to_string(i + 1) + "$.");
  set("vesk", "c100", "");
  EXPECT_EQ(expand("$c0$"), std::string(100, '.'));
  for (int i = 0; i < 17; ++i)
    set("vesk", "d" + std::to_string(i), "$d" + std::to_string(i + 1) + "$$d" + std::to_string(i + 1) + "$");
  set("vesk", "d17", "x");
  EXPECT_EQ(expand("$d0$"), std::string(1 << 17, 'x'));

  // Only a text too long to hold is refused, with an error, never cut short.
  for (int i = 17; i < 26; ++i)
    set("vesk", "d" + std::to_string(i), "$d" + std::to_string(i + 1) + "$$d" + std::to_string(i + 1) + "$");
  set("vesk", "d26", "x");
  EXPECT_EQ(failing("$d0$"), errors::OutOfMemory);
}

TEST_F(ExpandTest, FailuresOfSettingsAndOfTraceLinesEndTheExpansion) {
  set("vesk", "w", "1");
  store.failNumber = 70;
  EXPECT_EQ(failing("$w$"), 70);
  EXPECT_EQ(failing("$theme.x$"), 70);
  EXPECT_EQ(failing("$veskpath$ costs 5$"), 0);
  store.failNumber = 0;

  host.Settings = nullptr;
  EXPECT_EQ(failing("$w$"), errors::ObjectNotSet);
  EXPECT_EQ(failing("$bar.window.x$"), 0);
  host.Settings = &store;

  logger->onBang = [](const Text&, const Text&) { throw Error(5, u"logger failure", u"logger"); };
  EXPECT_EQ(failing("$bar.window.x$"), 5);
  EXPECT_EQ(failing("$screenwidth$"), 0);
}

TEST_F(ExpandTest, LookUpsAfterATraceLineSeeTheChangedTables) {
  platform.windows[9] = {1, 2, 41, 42};
  platform.classes[u"late.CPlugin"] = [this] {
    auto plugin = std::make_shared<FakePlugin>("late", journal);
    plugin->onStart = [](Text&) { return 9; };
    return PluginRef(plugin);
  };
  bool acted = false;
  logger->onBang = [&](const Text&, const Text&) {
    if (acted) return;
    acted = true;
    Text name = u"Late";
    host.LoadPlugin(name, u"C:\\mods\\late.dll");
  };
  EXPECT_EQ(expand("$late.window.width$"), "40");

  acted = false;
  logger->onBang = [&](const Text&, const Text&) {
    if (acted) return;
    acted = true;
    host.UnloadPlugin(u"bar");
  };
  EXPECT_EQ(expand("$bar.window.x$"), "$bar.window.x$");
  EXPECT_EQ(host.FindPlugin(u"bar"), nullptr);
}

TEST_F(ExpandTest, TraceLinesMayExpandAgainButNotWithoutEnd) {
  set("vesk", "inner", "$veskpath$");
  set("vesk", "w", "W");
  std::vector<std::string> nested;
  logger->onBang = [&](const Text&, const Text&) { nested.push_back(toUtf8(host.GetKey(u"vesk", u"inner"))); };
  EXPECT_EQ(expand("$s.k$$w$"), "W");
  EXPECT_THAT(nested, ElementsAre("C:\\vesk"));

  // A logger that reads a dotted reference for every line it gets.
  set("s", "k", "v");
  set("vesk", "inner", "$s.k$");
  nested.clear();
  EXPECT_EQ(failing("$s.k$"), errors::OutOfStack);
  logger->onBang = nullptr;
  EXPECT_EQ(expand("$s.k$"), "v");
  EXPECT_THAT(nested, IsEmpty());
}

}  // namespace
}  // namespace vesk::fakes
