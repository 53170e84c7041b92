// The colour scheme of section "theme" and the colour-name table: what the
// host hands SetSysColors when it applies and restores a scheme, what it logs,
// and which names it knows in which cycle.
#include <gmock/gmock.h>

#include "host/core/color_scheme.h"
#include "tests/host/host_fixture.h"

namespace vesk::fakes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts recognisable colours into the fake platform and reads the host's calls back from the
// journal. A journal line lists index=value pairs, so one line with several pairs is one call
// setting several colours.
class ColorTest : public HostTest {
 protected:
  // Every system colour in force before the scheme is 1000 + its index.
  ColorTest() {
    // The offset makes a restored value name its own index: 1015 can only be the earlier colour of
    // index 15.
    for (int32_t i = 0; i <= 28; ++i) platform.sysColors[i] = 1000 + i;
  }
  // The SetSysColors lines of the journal so far, which is then emptied.
  Journal colours() { return taken("SetSysColors"); }
  // One cycle's part: the table emptied, the scheme applied and restored.
  void cycle(bool useColors) {
    // The reset comes first so that names and saved colours of an earlier cycle cannot take part
    // in this one.
    host.ResetTables();
    if (useColors) ApplyColorScheme(host);
    RestoreColorScheme(host);
  }
};

// A setting is written as red, green, blue, while the system value holds red in its lowest byte.
// So "ff8000" becomes 255 + 128 * 256 = 33023, and "000003" becomes 3 * 65536 = 196608. Empty
// values are skipped silently, malformed ones are logged and skipped, and the rest still go out
// together in one call. With nothing to set, no call is made in either direction.
TEST_F(ColorTest, ThemeValuesBecomeOneCallEachWay) {
  struct Case {
    const char* what;
    // Key and value pairs for the two settings sections; the second supplies variables that a
    // theme value may refer to.
    std::vector<std::pair<const char*, const char*>> theme, vesk;
    Journal applied;                 // SetSysColors lines of the apply
    std::vector<std::string> logged;
    Journal restored;                // SetSysColors lines of the restore
  } cases[] = {
      {"no section theme", {}, {}, {}, {}, {}},
      {"only empty values", {{"scmenu", ""}, {"scdesktop", ""}}, {}, {}, {}, {}},
      // The later name of index 15 decides; both keep the colour from before.
      {"button face over 3D face",
       {{"scbtnface", "FF0000"}, {"sc3dface", "00FF00"}},
       {},
       {"SetSysColors 15=65280 15=255"},
       {},
       {"SetSysColors 15=1015 15=1015"}},
      {"lower-case digits", {{"scmenu", "ff8000"}}, {}, {"SetSysColors 4=33023"}, {}, {"SetSysColors 4=1004"}},
      {"seven characters",
       {{"scmenu", "#FF8000"}, {"scwindow", "FFFFFF"}},
       {},
       {"SetSysColors 5=16777215"},
       {"error reading the color settings for scmenu"},
       {"SetSysColors 5=1005"}},
      {"no hex digit",
       {{"scmenu", "FF80G0"}, {"scinfobk", "12345"}},
       {},
       {},
       {"error reading the color settings for scinfobk", "error reading the color settings for scmenu"},
       {}},
      {"a variable of section vesk",
       {{"scmenu", "$menucolour$"}},
       {{"menucolour", "00ff00"}},
       {"SetSysColors 4=65280"},
       {},
       {"SetSysColors 4=1004"}},
      {"table order, not the settings' order",
       {{"scwindowtext", "000001"}, {"scdesktop", "000002"}, {"sc3ddkshadow", "000003"}},
       {},
       {"SetSysColors 21=196608 1=131072 8=65536"},
       {},
       {"SetSysColors 21=1021 1=1001 8=1008"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.values.clear();
    // The order is kept apart from the values, so both must be emptied or keys of the previous row
    // would remain.
    store.order.clear();
    for (const auto& [k, v] : c.theme) store.set(u"theme", fromUtf8(k), fromUtf8(v));
    for (const auto& [k, v] : c.vesk) store.set(u"vesk", fromUtf8(k), fromUtf8(v));
    host.ResetTables();
    // Drops whatever the setup wrote to the journal, so the next comparison starts empty.
    take();
    ApplyColorScheme(host);
    EXPECT_EQ(colours(), c.applied);
    EXPECT_EQ(kept(), c.logged);
    RestoreColorScheme(host);
    EXPECT_EQ(colours(), c.restored);
  }
}

TEST_F(ColorTest, EveryNameIsReadLowerCasedInTableOrder) {
  const char* const names[] = {
      "sc3ddkshadow", "sc3dface", "scbtnface", "sc3dhilight", "sc3dhighlight", "scbtnhilight", "scbtnhighlight",
      "sc3dlight", "sc3dshadow", "scbtnshadow", "scactiveborder", "scactivecaption", "scappworkspace",
      "scbackground", "scdesktop", "scbtntext", "sccaptiontext", "scgradientactivecaption",
      "scgradientinactivecaption", "scgraytext", "schighlight", "schighlighttext", "scinactiveborder",
      "scinactivecaption", "scinactivecaptiontext", "scinfobk", "scinfotext", "scmenu", "scmenutext",
      "scscrollbar", "scwindow", "scwindowframe", "scwindowtext"};
  std::vector<std::string> asked;
  // The hook records every key the host asks for, which proves the order of the reads and that
  // each name is asked for once in lower case.
  store.onGetKey = [&](const Text& section, const Text& key) { asked.push_back(toUtf8(section + u"." + key)); };
  // Every name gets a valid value so that none drops out of the call. Several names share an
  // index, so the 33 pairs below repeat indexes 1, 15, 16 and 20.
  for (const char* n : names) store.set(u"theme", fromUtf8(n), u"000000");
  ApplyColorScheme(host);
  std::vector<std::string> expected;
  for (const char* n : names) expected.push_back(std::string("theme.") + n);
  EXPECT_EQ(asked, expected);
  EXPECT_THAT(colours(), ElementsAre("SetSysColors 21=0 15=0 15=0 20=0 20=0 20=0 20=0 22=0 16=0 16=0 10=0 2=0 "
                                     "12=0 1=0 1=0 18=0 9=0 27=0 28=0 17=0 13=0 14=0 11=0 3=0 19=0 24=0 23=0 "
                                     "4=0 7=0 0=0 5=0 6=0 8=0"));
}

TEST_F(ColorTest, NamesAreKnownOnlyOnceTheSchemeIsApplied) {
  // The table is still empty here, so even a valid name gives -1.
  EXPECT_EQ(host.GetColorIndex(u"scbtnface"), -1);
  ApplyColorScheme(host);  // no theme at all still fills the table
  const struct {
    const char16_t* name;
    int32_t index;
  } cases[] = {{u"SCBTNFACE", 15}, {u"scBtnFace", 15}, {u"scdesktop", 1}, {u"SCBackground", 1},
               {u"scscrollbar", 0}, {u"scwindowtext", 8}, {u"", -1}, {u"sc", -1}, {u"scbtnface ", -1}};
  for (const auto& c : cases) EXPECT_EQ(host.GetColorIndex(c.name), c.index) << toUtf8(c.name);
  EXPECT_EQ(host.ColorNames.size(), 33u);
}

// The colours are set in one call after all names have been read. A failure on the way therefore
// leaves the system colours untouched, even though scdesktop had already been read successfully.
// The lists used for restoring must be empty too, or the restore would write colours for a scheme
// that was never applied.
TEST_F(ColorTest, AFailureDuringTheApplySetsNothingAndLeavesNothingToRestore) {
  store.set(u"theme", u"scdesktop", u"00FF00");  // read before the failure
  // Three characters are malformed, so this value produces the log line that the second case makes
  // fail.
  store.set(u"theme", u"scmenu", u"bad");
  const struct {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"the settings module fails on a later key",
       [&] {
         // The failing key comes after scdesktop in table order, so one good value has already
         // been collected when the error is thrown.
         store.onGetKey = [](const Text&, const Text& key) {
           if (key == u"scinfotext") throw Error(70, u"settings failure", u"settings");
         };
       }},
      {"the log line of a malformed value fails",
       [&] {
         // With a "!log" registration in place the message is delivered at once instead of being
         // kept, so the plug-in's error passes out through the apply.
         add("logger")->onBang = [](const Text&, const Text&) { throw Error(5, u"plug-in failure", u"logger"); };
         reg("logger", "!log");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cycle(true);  // an earlier scheme, whose entries must not be restored again
    host.ResetTables();
    c.arrange();
    take();
    EXPECT_THROW(ApplyColorScheme(host), Error);
    EXPECT_THAT(colours(), IsEmpty());
    EXPECT_THAT(host.ColorIndexes, IsEmpty());
    EXPECT_THAT(host.ColorValues, IsEmpty());
    EXPECT_THAT(host.SavedColors, IsEmpty());
    RestoreColorScheme(host);
    EXPECT_THAT(colours(), IsEmpty());
    EXPECT_EQ(host.GetColorIndex(u"scmenu"), 4) << "the names stay known in that cycle";
    // The hook must go before the next row, whose first cycle has to apply without failing.
    store.onGetKey = nullptr;
  }
}

// The restore covers only what the scheme set, with the values from before the scheme. Index 1
// returns to 1001 despite the later command, while index 4, which the scheme never touched, keeps
// the command's 255.
TEST_F(ColorTest, SetColorChangesAreNotRestored) {
  store.set(u"theme", u"scdesktop", u"00FF00");
  ApplyColorScheme(host);
  run("!setcolor scmenu FF0000;!setcolor scdesktop 0000FF");
  EXPECT_THAT(colours(), ElementsAre("SetSysColors 1=65280", "SetSysColors 4=255", "SetSysColors 1=16711680"));
  RestoreColorScheme(host);
  EXPECT_THAT(colours(), ElementsAre("SetSysColors 1=1001"));
  EXPECT_EQ(platform.sysColors[4], 255u);
}

// The same name has two possible sources. Until a scheme is applied it is no known colour, so the
// setting in section vesk answers; afterwards the colour table comes first and gives the number in
// force, 255 for "FF0000".
TEST_F(ColorTest, ColourVariablesReadTheColourInForce) {
  store.set(u"theme", u"scbtnface", u"FF0000");
  store.set(u"vesk", u"scbtnface", u"from settings");
  EXPECT_EQ(toUtf8(host.ExpandVariables(u"$scbtnface$")), "from settings");
  ApplyColorScheme(host);
  EXPECT_EQ(toUtf8(host.ExpandVariables(u"$SCBtnFace$")), "255");
}

}  // namespace
}  // namespace vesk::fakes
