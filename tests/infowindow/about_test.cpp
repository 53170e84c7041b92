// The information window's logic over the host fakes: what loading puts into
// the window and in what order, the tree for the module layouts that matter,
// the variables rows, node keys, the module search, the pages a click shows
// and what the popup menus send. The controls are a recorder.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "host/version.h"
#include "infowindow/about.h"
#include "tests/host/host_fixture.h"

namespace vesk::about {
namespace {

using fakes::FakePlugin;
using fakes::Journal;

// The names stand in the order of the Control enumerators, since the cast value is used directly
// as the index. A control inserted, moved or added in the enum needs the same change here, and
// Recorder's arrays of 13 must keep the same length as this table.
const char* controlName(Control c) {
  static const char* const names[] = {"lblVersion",     "lblBuild",       "lblDesc",        "lblPlugin0",
                                      "lblPlugin1",     "lblPlugin2",     "lblPlugin3",     "lblPluginInfo0",
                                      "lblPluginInfo1", "lblPluginInfo2", "lblPluginInfo3", "lvwSettings",
                                      "lvwVariables"};
  return names[int(c)];
}

// Journals every change to the window; a call named in `failAt` throws.
class Recorder : public AboutControls {
 public:
  // The journal is held by reference and shared with the fake plug-ins and host, so window changes
  // and plug-in calls land in one sequence. That is what lets a test check that a label was set
  // between two property reads.
  explicit Recorder(Journal& journal) : journal_(journal) {}
  std::deque<int32_t> choices;  // answers of successive menus (0 when none left)
  std::string failAt;           // "Transparant", "Node plugin-tray", ...
  // Lists the shown controls in enum order, not in the order they were shown, so a test's expected
  // list has to follow the enum. The loop takes lvwVariables as the last enumerator.
  std::vector<std::string> visible() const {
    std::vector<std::string> out;
    for (int c = 0; c <= int(Control::lvwVariables); ++c)
      if (shown_[c]) out.push_back(controlName(Control(c)));
    return out;
  }
  // Whatever is not lvwSettings is taken as the variables list, here and in clearRows and addRow.
  std::vector<std::string> rows(Control list) const { return rows_[list == Control::lvwSettings ? 0 : 1]; }
  std::string text(Control c) const { return texts_[int(c)]; }

  void hourglass(bool on) override { note(on ? "Hourglass on" : "Hourglass off"); }
  void transparant(int32_t color) override { note("Transparant " + std::to_string(color)); }
  // Visibility is kept as state only: no journal line is written, so its place among the other
  // steps can't be checked and failAt can't make it throw. Tests read it through visible().
  void setVisible(Control c, bool visible) override { shown_[int(c)] = visible; }
  // The note comes first, so a call refused through failAt is journalled but leaves the stored
  // text as it was.
  void setText(Control c, const Text& t) override {
    note(std::string("Text ") + controlName(c) + "|" + toUtf8(t));
    texts_[int(c)] = toUtf8(t);
  }
  // Checks that nodes arrive with consecutive indexes: 0, 1, 2 pass, while 0 followed by 2 fails
  // because added_ is then 1. Index 0 restarts the count, so one form can be loaded repeatedly in
  // a test. A node refused through failAt throws before it is counted.
  void addNode(size_t index, const Node& n) override {
    note("Node " + toUtf8(n.key));
    if (index == 0) added_ = 0;  // a new load starts a new tree
    EXPECT_EQ(index, added_++);
  }
  void expand(size_t index) override { note("Expand " + std::to_string(index)); }
  void clearRows(Control list) override {
    note(std::string("Clear ") + controlName(list));
    rows_[list == Control::lvwSettings ? 0 : 1].clear();
  }
  // Rows are stored as "name=value" without a journal line, so an order check sees the clearing of
  // a list but not its filling.
  void addRow(Control list, const Text& name, const Text& value) override {
    rows_[list == Control::lvwSettings ? 0 : 1].push_back(toUtf8(name) + "=" + toUtf8(value));
  }
  // The menu is journalled before it is answered, each item followed by a semicolon. The answers
  // count from 1: with "Refresh; Reload; Unload;" a 2 means Reload, and 0 means the menu was
  // closed without a choice.
  int32_t trackMenu(const std::vector<Text>& items) override {
    std::string line = "Menu";
    for (const Text& i : items) line += " " + toUtf8(i) + ";";
    note(line);
    if (choices.empty()) return 0;
    const int32_t c = choices.front();
    choices.pop_front();
    return c;
  }
  Text fileDescription() override { return u"vesk shell"; }

 private:
  // The line is recorded before the throw, so the journal also shows the call that failed.
  // Searching backwards from position 0 can match only at the start, which makes failAt a prefix:
  // "Transparant" also stops "Transparant 16711935".
  void note(const std::string& line) {
    journal_.push_back(line);
    if (!failAt.empty() && line.rfind(failAt, 0) == 0) throw Error(1234, u"refused");
  }
  Journal& journal_;
  // Indexed by the Control value, as texts_ is; nothing is visible until the form shows it.
  bool shown_[13] = {};
  std::string texts_[13];
  // Index 0 holds the rows of lvwSettings, index 1 those of lvwVariables.
  std::vector<std::string> rows_[2];
  // The index the next addNode must bring.
  size_t added_ = 0;
};

// Puts the form on top of the host fakes. Nothing is loaded by the fixture itself: a test first
// sets up plug-ins and settings, then calls form.Load(), because the tree is built from what the
// host holds at that moment.
class AboutTest : public fakes::HostTest {
 protected:
  // An instance of `module` (what its plug-in reports as PluginName).
  std::shared_ptr<FakePlugin> instance(const std::string& name, const std::string& module) {
    auto p = add(name);
    p->texts["PluginName"] = fromUtf8(module);
    return p;
  }
  // The tree as "<key>|<caption>|<parent key>" lines, in the order of adding.
  std::vector<std::string> tree() const {
    // A root has no parent index, so its line ends with an empty third field, as in "vesk|vesk|".
    // The parent is printed by key, which makes a wrong link visible in the comparison.
    std::vector<std::string> out;
    for (const Node& n : form.nodes())
      out.push_back(toUtf8(n.key) + "|" + toUtf8(n.caption) + "|" +
                    (n.parent ? toUtf8(form.nodes()[*n.parent].key) : std::string()));
    return out;
  }
  // Gives the first node with the key, so of repeated keys only the first can be reached this way.
  // A missing key records a failure and yields 0, which in a loaded tree is the "vesk" node, and
  // the test goes on from there.
  size_t node(const std::string& key) const {
    for (size_t i = 0; i < form.nodes().size(); ++i)
      if (toUtf8(form.nodes()[i].key) == key) return i;
    ADD_FAILURE() << "no node " << key;
    return 0;
  }
  // Only the lines that start with one of `prefixes`.
  static Journal only(const Journal& j, std::initializer_list<const char*> prefixes) {
    // Keeps the journal's order. The break stops a line that fits two prefixes from being copied
    // twice.
    Journal out;
    for (const std::string& line : j)
      for (const char* p : prefixes)
        if (line.rfind(p, 0) == 0) {
          out.push_back(line);
          break;
        }
    return out;
  }

  // Declared before the form because members are built in order of declaration and the form is
  // given this recorder.
  Recorder controls{journal};
  FrmAbout form{host, controls};
};

// The three nodes that open each tree, in the format of tree(). The "suit" root comes after the
// modules, so withFixed appends it last.
const std::vector<std::string> Fixed = {"vesk|vesk|", "vesk-variables|Virtual variables|vesk",
                                        "vesk-plugins|Loaded plugins|vesk"};

std::vector<std::string> withFixed(std::vector<std::string> modules) {
  std::vector<std::string> all = Fixed;
  all.insert(all.end(), modules.begin(), modules.end());
  all.push_back("suit|suit|");
  return all;
}

// The whole entry must match, not a part of it: "clocks" is not found in a list with "clock". An
// empty value is found only where the list itself has an empty entry.
TEST(ListContains, ComparesLowerCasedFromPositionZero) {
  const struct {
    std::vector<Text> list;
    Text value;
    bool found;
  } cases[] = {
      {{u""}, u"", true},                      // an empty name counts as present
      {{u"", u"Clock"}, u"clock", true},
      {{u"", u"clock"}, u"CLOCK", true},
      {{u"Tray", u"x"}, u"tray", true},        // position 0 takes part
      {{u"", u"clock"}, u"clocks", false},
      {{u"", u"clock"}, u"", true},
      {{u"a", u"b"}, u"", false},
      {{}, u"", false},
      {{u"\u00C4rger"}, u"\u00E4RGER", true},  // Latin-1 letters fold too
  };
  for (const auto& c : cases) EXPECT_EQ(ListContains(c.list, c.value), c.found) << toUtf8(c.value);
}

// Modules appear in the order in which they are first met, each followed by its instances, so a,
// c, b become a and b under clock, then c under tray. Module names are merged without regard to
// case, but instances are matched to them exactly: with Clock before clock, the instance y gets no
// node at all.
TEST_F(AboutTest, TreeForEachLayoutOfModules) {
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> instances;  // name, module
    std::vector<std::string> modules;                            // the nodes between the fixed ones and "suit"
  } cases[] = {
      {"no plug-in", {}, {}},
      {"a, c, b of two modules",
       {{"a", "clock"}, {"c", "tray"}, {"b", "clock"}},
       {"plugin-clock|clock|vesk-plugins", "instance-a|a|plugin-clock", "instance-b|b|plugin-clock",
        "plugin-tray|tray|vesk-plugins", "instance-c|c|plugin-tray"}},
      {"Clock loaded before clock",
       {{"x", "Clock"}, {"y", "clock"}, {"z", "Clock"}},
       {"plugin-Clock|Clock|vesk-plugins", "instance-x|x|plugin-Clock", "instance-z|z|plugin-Clock"}},
      {"an empty module name", {{"e", ""}, {"t", "tray"}}, {"plugin-tray|tray|vesk-plugins", "instance-t|t|plugin-tray"}},
      {"a repeated instance name",
       {{"a", "clock"}, {"a", "clock"}},
       {"plugin-clock|clock|vesk-plugins", "instance-a|a|plugin-clock", "instance-a|a|plugin-clock"}},
  };
  for (const auto& c : cases) {
    // The form is reused for all cases, so each load must also replace the tree of the case
    // before.
    host.Plugins.clear();
    for (const auto& [name, module] : c.instances) instance(name, module);
    ASSERT_NO_THROW(form.Load()) << c.what;
    EXPECT_EQ(tree(), withFixed(c.modules)) << c.what;
    // Only "vesk" is expanded; "Loaded plugins" and the modules stay collapsed.
    EXPECT_EQ(only(take(), {"Expand"}), (Journal{"Expand 0"})) << c.what;
  }
}

// The seven nodes are the three fixed ones, plugin-clock at 3, the two instance-a at 4 and 5, and
// suit at 6. Equal keys are told apart by the repeat count, and a click on the second one still
// shows the section of a.
TEST_F(AboutTest, RepeatedKeysAreToldApartAndActAlike) {
  instance("a", "clock");
  instance("a", "clock");
  store.set(u"vesk", u"veskpath", u"mine");  // a key that is also a built-in name
  store.set(u"a", u"k", u"v");
  form.Load();
  const auto& n = form.nodes();
  ASSERT_EQ(n.size(), 7u);
  EXPECT_EQ(n[4].key, n[5].key);
  EXPECT_EQ(n[4].repeat, 0);
  EXPECT_EQ(n[5].repeat, 1);
  // One stored key plus 19 built-in names give 20 rows. The stored "mine" appears nowhere: both
  // rows show the built-in value, because a row's value is looked up by name and the built-in one
  // wins.
  const auto rows = controls.rows(Control::lvwVariables);
  EXPECT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front(), "veskpath=C:\\vesk");
  EXPECT_EQ(rows.back(), "veskpath=C:\\vesk");
  form.NodeClick(5);
  EXPECT_EQ(controls.rows(Control::lvwSettings), (std::vector<std::string>{"k=v"}));
}

TEST_F(AboutTest, LoadingRunsItsStepsInOrder) {
  instance("a", "clock");
  store.set(u"vesk", u"priority", u"normal");
  store.set(u"vesk", u"usecolors", u"0");
  ASSERT_NO_THROW(form.Load());
  // The whole tree is added before anything is expanded, and the labels are set after the
  // variables list has been cleared. "Hourglass off" has to be the last step.
  EXPECT_EQ(only(take(), {"Hourglass", "Transparant", "Node", "Expand", "Clear", "Text"}),
            (Journal{"Hourglass on", "Transparant 16711935", "Node vesk", "Node vesk-variables", "Node vesk-plugins",
                     "Node plugin-clock", "Node instance-a", "Node suit", "Expand 0", "Clear lvwVariables",
                     "Text lblVersion|Version " VESK_VERSION_SHORT, "Text lblBuild|Build " VESK_VERSION_REVISION_TEXT,
                     "Text lblDesc|vesk shell",
                     "Hourglass off"}));
  EXPECT_EQ(controls.visible(), (std::vector<std::string>{"lblDesc"}));  // page "main"
}

TEST_F(AboutTest, VariablesRowsAreTheVeskKeysThenTheBuiltInNamesExpanded) {
  store.set(u"vesk", u"priority", u"normal");
  store.set(u"vesk", u"usecolors", u"$veskpath$\\x");
  platform.folders[2] = u"C:\\Programs";  // CSIDL_PROGRAMS
  platform.screenWidth = 800, platform.screenHeight = 600;
  form.Load();
  // Two stored keys come first, so the built-in name number i stands in row 2 + i, and the last of
  // the 19, veskpath, in row 20. Stored values are expanded here, unlike on an instance's settings
  // page.
  const auto rows = controls.rows(Control::lvwVariables);
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[0], "priority=normal");
  EXPECT_EQ(rows[1], "usecolors=C:\\vesk\\x");
  EXPECT_EQ(rows[2], "programs=C:\\Programs");
  EXPECT_EQ(rows[18], "screenheight=600");
  EXPECT_EQ(rows[19], "screenwidth=800");
  EXPECT_EQ(rows[20], "veskpath=C:\\vesk");
  for (size_t i = 0; i < 19; ++i) EXPECT_EQ(rows[2 + i].substr(0, rows[2 + i].find('=')), toUtf8(BuiltInVariables[i]));
}

TEST_F(AboutTest, NoSectionKeysGiveTheBuiltInNamesAlone) {
  form.Load();
  EXPECT_EQ(controls.rows(Control::lvwVariables).size(), 19u);
}

// Reading a property runs plug-in code, so the number and order of the reads are part of the
// behaviour. Three instances of two modules make eleven reads: five to collect the names, then
// three for each module.
TEST_F(AboutTest, PluginNameIsAskedForEveryComparison) {
  instance("a", "clock");
  instance("b", "tray");
  instance("c", "clock");
  form.Load();
  // ModuleNames: twice for a new name (test, then the new element), once for
  // a known one; then one read per entry for each of the two modules.
  EXPECT_EQ(only(take(), {"a.", "b.", "c."}),
            (Journal{"a.PluginName", "a.PluginName", "b.PluginName", "b.PluginName", "c.PluginName",  //
                     "a.PluginName", "b.PluginName", "c.PluginName",                                  // clock
                     "a.PluginName", "b.PluginName", "c.PluginName"}));                               // tray
}

TEST_F(AboutTest, AFailureEndsLoadingWhereItHappensAndKeepsWhatWasAdded) {
  instance("a", "clock");
  auto tray = instance("t", "tray");
  controls.failAt = "Transparant";
  EXPECT_THROW(form.Load(), Error);
  // The hourglass is switched off although the load failed, and no node was added, since the
  // colour is set before the tree is built.
  EXPECT_EQ(only(take(), {"Hourglass", "Transparant", "Node"}),
            (Journal{"Hourglass on", "Transparant 16711935", "Hourglass off"}));

  controls.failAt.clear();
  // The first two reads of the tray plug-in collect its module name. The third comes while the
  // walk for clock compares each instance, after instance-a was added, so the tree ends there,
  // with neither tray nor suit.
  int reads = 0;
  tray->onProperty = [&](const std::string&) -> Text {
    if (++reads == 3) throw Error(1002, u"plug-in failure", u"probe");  // during the tree's walk
    return u"tray";
  };
  try {
    form.Load();
    ADD_FAILURE() << "loaded";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 1002);
  }
  EXPECT_EQ(tree(), (std::vector<std::string>{Fixed[0], Fixed[1], Fixed[2], "plugin-clock|clock|vesk-plugins",
                                              "instance-a|a|plugin-clock"}));
  const Journal j = take();
  EXPECT_EQ(j.back(), "Hourglass off");
  // Labels and variables are filled after the tree, so a failure in the tree leaves them
  // untouched.
  EXPECT_TRUE(only(j, {"Text", "Clear"}).empty());
}

TEST_F(AboutTest, WalksStayWithinTheTableAsItWasAndSkipRemovedEntries) {
  auto a = instance("a", "clock");
  instance("b", "tray");
  offer("late.CPlugin", "late");
  // a loads a new instance and unloads b the first time it is asked.
  bool once = false;
  // The flag is set before the host is called, so a nested read of this plug-in would not load and
  // unload again.
  a->onProperty = [&](const std::string&) -> Text {
    if (!once) {
      once = true;
      load("late", "late.dll");
      host.UnloadPlugin(u"b");
    }
    return u"clock";
  };
  form.Load();
  // The module names come from a alone: late came after the walk began, b
  // went before it was reached. The tree's walk, begun later, asks late.
  EXPECT_EQ(tree(), withFixed({"plugin-clock|clock|vesk-plugins", "instance-a|a|plugin-clock"}));
  EXPECT_EQ(only(take(), {"late.PluginName", "b.PluginName"}), (Journal{"late.PluginName"}));
}

// Only the prefix is compared in lower case; the rest is returned as written, so "Plugin-Clock"
// gives "Clock". The hyphen belongs to the prefix: "PLUGIN-" is a module with an empty name, while
// "plugin" is nothing.
TEST(Recognise, FixedKeysExactlyPrefixesLowerCased) {
  const struct {
    const char16_t* key;
    Target::Kind kind;
    const char16_t* name;
  } cases[] = {
      {u"vesk", Target::Main, u""},
      {u"vesk-variables", Target::Variables, u""},
      {u"vesk-plugins", Target::Plugins, u""},
      {u"suit", Target::Suit, u""},
      {u"VESK", Target::Nothing, u""},
      {u"Suit", Target::Nothing, u""},
      {u"plugin-clock", Target::Module, u"clock"},
      {u"Plugin-Clock", Target::Module, u"Clock"},
      {u"PLUGIN-", Target::Module, u""},
      {u"instance-a b", Target::Instance, u"a b"},
      {u"INSTANCE-x", Target::Instance, u"x"},
      {u"plugin", Target::Nothing, u""},
      {u"instanc-x", Target::Nothing, u""},
      {u"", Target::Nothing, u""},
  };
  for (const auto& c : cases) {
    const Target t = recognise(c.key);
    EXPECT_EQ(t.kind, c.kind) << toUtf8(c.key);
    EXPECT_EQ(t.name, Text(c.name)) << toUtf8(c.key);
  }
}

TEST_F(AboutTest, ModuleSearchIgnoresCaseAndTakesTheFirst) {
  auto first = instance("a", "Clock");
  auto second = instance("b", "clock");
  EXPECT_EQ(findModule(host, u"CLOCK"), first);
  EXPECT_EQ(findModule(host, u"tray"), nullptr);
  host.UnloadPlugin(u"a");
  EXPECT_EQ(findModule(host, u"clock"), second);
  host.Plugins.clear();
  EXPECT_EQ(findModule(host, u"clock"), nullptr);
}

TEST_F(AboutTest, FixedNodesShowTheirPages) {
  form.Load();
  const struct {
    const char* key;
    std::vector<std::string> shown;
  } cases[] = {
      {"vesk-variables", {"lvwVariables"}},
      {"vesk-plugins", {"lblDesc"}},
      {"suit", {}},
      {"vesk", {"lblDesc"}},
  };
  // Each click is checked against the full set of visible controls, so a control left over from
  // the page before would fail the case. After suit, which shows none, the click on vesk has to
  // bring the description back.
  for (const auto& c : cases) {
    form.NodeClick(node(c.key));
    EXPECT_EQ(controls.visible(), c.shown) << c.key;
  }
}

TEST_F(AboutTest, ModulePageShowsTheFirstInstancesTextsAskedInOrder) {
  auto a = instance("a", "clock");
  a->texts = {{"PluginName", u"clock"}, {"Copyright", u"(c) me"}, {"Version", u"2.1"}, {"Description", u"ticks"}};
  instance("b", "clock")->texts["Description"] = u"other";
  form.Load();
  take();
  form.NodeClick(node("plugin-clock"));
  // The first PluginName read is the search's comparison, the second fills the label. The search
  // stops at a, so b is never asked. Each text is set before the next property is read.
  EXPECT_EQ(only(take(), {"a.", "b.", "Text"}),
            (Journal{"a.PluginName", "a.PluginName", "Text lblPluginInfo0|clock", "a.Copyright",
                     "Text lblPluginInfo1|(c) me", "a.Version", "Text lblPluginInfo2|2.1", "a.Description",
                     "Text lblPluginInfo3|ticks"}));
  EXPECT_EQ(controls.visible(), (std::vector<std::string>{"lblPlugin0", "lblPlugin1", "lblPlugin2", "lblPlugin3",
                                                          "lblPluginInfo0", "lblPluginInfo1", "lblPluginInfo2",
                                                          "lblPluginInfo3"}));
}

TEST_F(AboutTest, ModuleWithoutLoadedPluginChangesNothing) {
  instance("a", "clock");
  form.Load();
  // Starts from a page other than the main one, so that both a changed page and a return to the
  // default would be noticed.
  form.NodeClick(node("vesk-variables"));
  host.UnloadPlugin(u"a");
  take();
  form.NodeClick(node("plugin-clock"));
  form.MouseUp(2, node("plugin-clock"), std::nullopt);
  EXPECT_TRUE(only(take(), {"Text", "Menu"}).empty());
  EXPECT_EQ(controls.visible(), (std::vector<std::string>{"lvwVariables"}));
}

// The rows come from the store under the instance's name, not from the plug-in, and variables such
// as $veskpath$ stay unexpanded.
TEST_F(AboutTest, InstancePageShowsTheSettingsAsStored) {
  instance("a", "clock");
  instance("e", "clock");
  store.set(u"a", u"module", u"clock.dll");
  store.set(u"a", u"path", u"$veskpath$\\skins");
  form.Load();
  form.NodeClick(node("instance-a"));
  EXPECT_EQ(form.CurrentInstance, u"a");
  EXPECT_EQ(controls.rows(Control::lvwSettings), (std::vector<std::string>{"module=clock.dll", "path=$veskpath$\\skins"}));
  EXPECT_EQ(controls.visible(), (std::vector<std::string>{"lvwSettings"}));

  // The rows of a must be gone here, so the list is cleared even when there is nothing to put into
  // it.
  form.NodeClick(node("instance-e"));  // a section without keys
  EXPECT_EQ(form.CurrentInstance, u"e");
  EXPECT_TRUE(controls.rows(Control::lvwSettings).empty());
  EXPECT_EQ(controls.visible(), (std::vector<std::string>{"lvwSettings"}));

  host.UnloadPlugin(u"a");  // the node stays and still shows its section
  form.NodeClick(node("instance-a"));
  EXPECT_EQ(controls.rows(Control::lvwSettings).size(), 2u);
}

TEST_F(AboutTest, FailingSettingsEndTheClickWithRowsKept) {
  instance("a", "clock");
  store.set(u"a", u"k", u"v");
  form.Load();
  form.NodeClick(node("vesk-variables"));
  // Set only after the load and the first click, so that the instance's click is the one that
  // fails. The settings are read before the page is switched, which leaves the variables page
  // showing.
  store.failNumber = 1003;
  EXPECT_THROW(form.NodeClick(node("instance-a")), Error);
  EXPECT_EQ(controls.visible(), (std::vector<std::string>{"lvwVariables"}));
}

TEST_F(AboutTest, ModuleMenuCommands) {
  auto a = instance("a", "clock");
  instance("u", "updater");
  reg("u", "!update");
  form.Load();
  const size_t module = node("plugin-clock");
  // From now on the plug-in reports Clock: the search still finds it, the
  // update line keeps the node's name, the file comes from PluginName.
  a->texts["PluginName"] = u"Clock";

  controls.choices = {1};
  form.MouseUp(2, module, std::nullopt);
  Journal j = take();
  EXPECT_EQ(only(j, {"Menu"}), (Journal{"Menu Look for a update; Create a new instance;"}));
  EXPECT_EQ(only(j, {"u.Bang"}), (Journal{"u.Bang !update|clock"}));

  // The offered class is spelled with the capital from PluginName. The node's own name would ask
  // for "clock.CPlugin" instead. The name typed into the input box becomes the name of the new
  // instance.
  offer("Clock.CPlugin", "fresh");
  platform.inputAnswers = {u"second"};
  controls.choices = {2};
  form.MouseUp(2, module, std::nullopt);
  EXPECT_EQ(only(take(), {"Create", "InputBox", "fresh.Start"}),
            (Journal{"Create Clock.CPlugin", "InputBox Please name this instance|Load plugin", "fresh.Start second"}));
  EXPECT_EQ(host.Plugins.back().Name, u"second");

  controls.choices = {0};
  form.MouseUp(2, module, std::nullopt);
  EXPECT_EQ(only(take(), {"Menu", "u.Bang", "Create", "InputBox"}),
            (Journal{"Menu Look for a update; Create a new instance;"}));
}

TEST_F(AboutTest, InstanceMenuCommands) {
  instance("a", "clock");
  instance("r", "refresher");
  reg("r", "!refresh");
  form.Load();
  const size_t a = node("instance-a");
  // One answer is used up by each of the four right clicks below: refresh, reload, close without a
  // choice, unload.
  controls.choices = {1, 2, 0, 3};
  form.MouseUp(2, a, std::nullopt);
  EXPECT_EQ(only(take(), {"Menu", "r.Bang"}), (Journal{"Menu Refresh; Reload; Unload;", "r.Bang !refresh|a"}));
  form.MouseUp(2, a, std::nullopt);
  // A reload only sets the two request flags; the instance is still there for the clicks that
  // follow.
  EXPECT_TRUE(host.ReloadRequested && host.QuitRequested);
  form.MouseUp(2, a, std::nullopt);  // closed without a choice
  form.MouseUp(2, a, std::nullopt);
  EXPECT_EQ(host.FindPlugin(u"a"), nullptr);
  EXPECT_EQ(form.nodes()[a].key, u"instance-a");  // the tree stays
}

TEST_F(AboutTest, MouseUpTakesTheNodeUnderThePointerElseTheSelected) {
  instance("a", "clock");
  form.Load();
  const size_t a = node("instance-a"), suit = node("suit");
  const struct {
    int button;
    std::optional<size_t> hit, selected;
    bool menu;
  } cases[] = {
      {2, a, std::nullopt, true},
      {2, std::nullopt, a, true},
      {2, suit, a, false},  // the node under the pointer wins, and has no menu
      {2, std::nullopt, std::nullopt, false},
      {1, a, a, false},
      {4, a, a, false},
  };
  // No answers are queued, so each menu closes without a choice and the cases can't affect one
  // another. A node click on instance-a would show lvwSettings, so lblDesc staying alone proves
  // that releasing the button does not also select a page.
  for (const auto& c : cases) {
    take();
    form.MouseUp(c.button, c.hit, c.selected);
    EXPECT_EQ(only(take(), {"Menu"}).size(), c.menu ? 1u : 0u) << c.button;
    EXPECT_EQ(controls.visible(), (std::vector<std::string>{"lblDesc"}));  // no page change
  }
}

}  // namespace
}  // namespace vesk::about
