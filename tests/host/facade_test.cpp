// The settings facade: truth words, "0" for empty values, the desktop
// window handle, the version, and failures of the settings module.
#include "host/version.h"
#include <gmock/gmock.h>

#include "tests/host/host_fixture.h"

namespace vesk::fakes {
namespace {

using FacadeTest = HostTest;

// The words come from bool1, bool2 and so on, up to the first empty key; bool4 is out of reach
// while bool3 is missing. "1" counts only when no word is set at all. Case is ignored, spaces are
// not.
TEST_F(FacadeTest, TruthWords) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> keys;  // section "vesk"
    std::vector<const char*> truthy, falsy;
  } cases[] = {
      {{}, {"1"}, {"0", "yes", "", " 1", "1 "}},
      {{{"bool1", ""}, {"bool2", "yes"}}, {"1"}, {"yes"}},
      {{{"bool1", "Yes"}, {"bool2", "on"}, {"bool4", "true"}},
       {"YES", "yes", "ON", "oN"},
       {"true", "1", " yes", "yes ", ""}},
      {{{"bool1", " Spaced "}}, {" spaced "}, {"spaced"}},
      {{{"bool1", "\u00C9t\u00E9"}}, {"\u00E9T\u00C9"}, {"ete"}},  // Latin-1 letters fold too
      // Words and the tested text are taken as they are, references included.
      {{{"bool1", "$w$"}, {"w", "yes"}}, {"$W$"}, {"yes"}},
  };
  for (const auto& c : cases) {
    store.values.clear();
    for (const auto& [k, v] : c.keys) store.set(u"vesk", fromUtf8(k), fromUtf8(v));
    for (const char* w : c.truthy) EXPECT_TRUE(host.evalBool(fromUtf8(w))) << "'" << w << "'";
    for (const char* w : c.falsy) EXPECT_FALSE(host.evalBool(fromUtf8(w))) << "'" << w << "'";
  }
}

TEST_F(FacadeTest, TruthWordsAreReadAfreshUpToTheFirstEmptyKey) {
  store.set(u"vesk", u"bool1", u"a");
  store.set(u"vesk", u"bool2", u"b");
  store.reads = 0;
  EXPECT_TRUE(host.evalBool(u"a"));
  // The list is read to its end before anything is compared: "a" matches bool1, yet all three
  // reads take place. Nothing is cached, so the change below counts at once.
  EXPECT_EQ(store.reads, 3);  // bool1, bool2 and the empty bool3
  store.set(u"vesk", u"bool1", u"c");
  EXPECT_FALSE(host.evalBool(u"a"));
  EXPECT_TRUE(host.evalBool(u"C"));
}

TEST_F(FacadeTest, KeyReads) {
  store.set(u"s", u"k", u"value");
  store.set(u"s", u"empty", u"");
  EXPECT_EQ(host.GetKey(u"s", u"k"), u"value");
  EXPECT_EQ(host.GetRawKey(u"s", u"k"), u"value");
  EXPECT_EQ(host.GetKeyEx(u"s", u"k", u"default"), u"value");
  // The third argument does not show in the result: a missing or empty key gives "0" whatever is
  // passed.
  EXPECT_EQ(host.GetKeyEx(u"s", u"missing", u"default"), u"0");
  EXPECT_EQ(host.GetKeyEx(u"s", u"empty", u""), u"0");

  // Only the raw read leaves references in place.
  store.set(u"s", u"ref", u"$veskpath$\\settings.dll");
  // No such key exists in "vesk", so the reference expands to nothing. GetKeyEx tests the expanded
  // value for emptiness, hence "0" although the stored text is not empty.
  store.set(u"s", u"gone", u"$nothing$");
  EXPECT_EQ(host.GetKey(u"s", u"ref"), u"C:\\vesk\\settings.dll");
  EXPECT_EQ(host.GetKeyEx(u"s", u"ref", u""), u"C:\\vesk\\settings.dll");
  EXPECT_EQ(host.GetRawKey(u"s", u"ref"), u"$veskpath$\\settings.dll");
  EXPECT_EQ(host.GetKey(u"s", u"gone"), u"");
  EXPECT_EQ(host.GetKeyEx(u"s", u"gone", u"default"), u"0");
  EXPECT_EQ(host.GetRawKey(u"s", u"gone"), u"$nothing$");
}

TEST_F(FacadeTest, SettingsFailuresReachTheCaller) {
  store.failNumber = 52;
  for (auto call : std::vector<std::function<void()>>{
           [&] { host.GetKey(u"s", u"k"); }, [&] { host.GetKeyEx(u"s", u"k", u""); },
           [&] { host.GetRawKey(u"s", u"k"); }, [&] { host.evalBool(u"1"); }}) {
    try {
      call();
      // Without this a call that swallowed the error would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), 52);
    }
  }
  host.Settings = nullptr;  // between two cycles
  try {
    host.evalBool(u"1");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), errors::ObjectNotSet);
  }
}

// Zero means that no handle is set, and the platform's desktop window is returned instead. That
// fallback is worked out on each call and not stored, so the field stays 0. Resetting the tables
// must leave a set handle alone.
TEST_F(FacadeTest, DesktopWindowOutlivesTheCycle) {
  EXPECT_EQ(host.GetDesktop(), platform.DesktopWindow());
  host.SetDesktop(0x3344);
  host.ResetTables();
  EXPECT_EQ(host.GetDesktop(), 0x3344);
  host.SetDesktop(0);
  EXPECT_EQ(host.GetDesktop(), platform.DesktopWindow());
  EXPECT_EQ(host.DesktopWindow, 0);
}

// Division is not cut to whole numbers. For malformed input only the absence of an error is fixed,
// not the value returned; the last evaluation shows that the failed ones left nothing behind.
TEST_F(FacadeTest, NumbersComeFromAFreshEvaluatorWithoutItsErrorCode) {
  EXPECT_EQ(host.evalNum(u"2 * (3+4)"), 14.0);
  EXPECT_EQ(host.evalNum(u"10/4"), 2.5);
  // A failed evaluation is no failure of the call; nothing carries over.
  EXPECT_NO_THROW(host.evalNum(u"1+"));
  EXPECT_NO_THROW(host.evalNum(u"(("));
  EXPECT_EQ(host.evalNum(u"1+1"), 2.0);
}

TEST_F(FacadeTest, VersionIsMajorDotMinor) { EXPECT_EQ(host.Version(), u"" VESK_VERSION_SHORT); }

}  // namespace
}  // namespace vesk::fakes
