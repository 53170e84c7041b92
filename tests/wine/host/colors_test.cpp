// The colour scheme on the real vesk.exe: the system colours a cycle sets from
// section "theme" and puts back at its end, "!setcolor" and colour variables,
// as processes started after each change see the colours.
#include <map>

#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

// A system colour as a process started now reads it (bin\syscolor.exe exits
// with it).
COLORREF freshColor(int index) {
  std::string line = "\"" + binFolder() + "syscolor.exe\" " + std::to_string(index);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return CLR_INVALID;
  DWORD code = CLR_INVALID;
  if (WaitForSingleObject(pi.hProcess, Patience) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

// The colours the tests touch belong to the prefix's wineserver, so every test
// puts them back as they were before it, after its host is gone, whatever
// happened in between.
class Colors : public HostRun {
 protected:
  static constexpr int Desktop = COLOR_DESKTOP, Menu = COLOR_MENU, Window = COLOR_WINDOW, Face = COLOR_BTNFACE;

  Colors() {
    for (int index : {Desktop, Menu, Window, Face}) before[index] = freshColor(index);
  }
  ~Colors() override {
    std::vector<INT> indexes;
    std::vector<COLORREF> colours;
    for (const auto& [index, colour] : before) {
      if (colour == CLR_INVALID) continue;
      indexes.push_back(index);
      colours.push_back(colour);
    }
    if (!indexes.empty()) SetSysColors(int(indexes.size()), indexes.data(), colours.data());
  }
  void SetUp() override {
    // The test colours must differ from the ones in force, or nothing is shown.
    for (const auto& [index, colour] : before) {
      ASSERT_NE(colour, CLR_INVALID) << index;
      for (COLORREF used : {Green, Blue, Red}) ASSERT_NE(colour, used) << index;
    }
  }

  static constexpr COLORREF Green = 0x00FF00, Blue = 0xFF0000, Red = 0x0000FF;
  std::map<int, COLORREF> before;
};

TEST_F(Colors, TheSchemeLastsForTheCycle) {
  ASSERT_TRUE(startLoaded(R"(
[vesk]
usecolors=1
[theme]
scdesktop=00ff00
sc3dface=0000FF
scbtnface=FF0000
scmenu=#123456
[a]
module=probe.dll
bangs=!log
)"));
  EXPECT_EQ(freshColor(Desktop), Green);
  EXPECT_EQ(freshColor(Face), Red) << "the later name of the button face decides";
  EXPECT_EQ(freshColor(Menu), before[Menu]);
  EXPECT_TRUE(journal.has(logged("a", "error reading the color settings for scmenu"))) << journal.dump();
  quitAndWait();
  EXPECT_EQ(freshColor(Desktop), before[Desktop]);
  EXPECT_EQ(freshColor(Face), before[Face]);
  EXPECT_EQ(freshColor(Menu), before[Menu]);
}

TEST_F(Colors, WithTheSchemeSetColorAndColourVariablesKnowTheNames) {
  ASSERT_TRUE(startLoaded(R"(
[vesk]
usecolors=1
scbtnface=not a colour here
[theme]
scbtnface=FF0000
scmenu=0000FF
[t]
face=$scbtnface$
window=$SCWindow$
[a]
module=probe.dll
bangs=!log
)"));
  EXPECT_EQ(send("!setcolor scdesktop 00FF00"), S_OK);
  EXPECT_EQ(freshColor(Desktop), Green);
  {
    Client client;
    ASSERT_TRUE(client);
    EXPECT_EQ(client.GetKey("t", "face"), std::to_string(Red));
    EXPECT_EQ(client.GetKey("t", "window"), std::to_string(before[Window]));
  }
  quitAndWait();
  EXPECT_EQ(freshColor(Menu), before[Menu]) << "the scheme's colours are put back";
  EXPECT_EQ(freshColor(Desktop), Green) << "a colour set by !setcolor is not";
}

TEST_F(Colors, WithoutTheSchemeNoNameIsAColour) {
  ASSERT_TRUE(startLoaded(R"(
[vesk]
usecolors=no
scbtnface=not a colour here
[theme]
scmenu=0000FF
[t]
face=$scbtnface$
[a]
module=probe.dll
bangs=!log
)"));
  EXPECT_EQ(freshColor(Menu), before[Menu]);
  EXPECT_EQ(send("!setcolor scdesktop 00FF00"), S_OK);
  EXPECT_TRUE(journal.waitFor(logged("a", "error in command, there is no color setting named scdesktop")))
      << journal.dump();
  EXPECT_EQ(freshColor(Desktop), before[Desktop]);
  {
    Client client;
    ASSERT_TRUE(client);
    EXPECT_EQ(client.GetKey("t", "face"), "not a colour here");
  }
  quitAndWait();
}

// The second cycle reads "usecolors" afresh: the first cycle's colours are put
// back at its own end, and the end of the second one changes no colour.
TEST_F(Colors, AReloadIntoACycleWithoutTheScheme) {
  const std::string modules = "[a]\nmodule=probe.dll\nbangs=!log\n";
  ASSERT_TRUE(startLoaded("[vesk]\nusecolors=1\n[theme]\nscdesktop=00FF00\n" + modules));
  EXPECT_EQ(freshColor(Desktop), Green);
  scratch.write("settings.ini", "[vesk]\nusecolors=0\n[theme]\nscdesktop=00FF00\n" + modules);
  EXPECT_EQ(send("!reload"), S_OK);
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as a"), 2)) << journal.dump();
  EXPECT_EQ(freshColor(Desktop), before[Desktop]);
  // Another program changes the desktop colour meanwhile; the host leaves it.
  INT desktop = Desktop;
  COLORREF blue = Blue;
  SetSysColors(1, &desktop, &blue);
  quitAndWait();
  EXPECT_EQ(freshColor(Desktop), Blue);
}

}  // namespace
