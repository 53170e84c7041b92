// The program's start as a user meets it: the verbs, one copy only, and the
// settings module that cannot be had.
#include "host/version.h"
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <cstring>

#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

using SettingsModule = HostRun;
using SingleInstance = HostRun;

// The settings module's class is forgotten, so the host has to register it.
void forgetSettingsModule() {
  SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Classes\\settings.CSettings");
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Classes\\settings.CSettings");
}

// A copy of vesk.exe in a folder without settings.dll.
std::string lonelyCopy(const Scratch& scratch) {
  const std::string exe = scratch.path() + "\\vesk.exe";
  CopyFileA((binFolder() + "vesk.exe").c_str(), exe.c_str(), FALSE);
  return exe;
}

const char* const NoSettingsText = "Couldn't load settings.dll, this module is needed to run vesk.";
const char* const NoSettingsTitle = "error loading settings.dll";

TEST(Verbs, VersionShowsTheBoxThenStartsNormally) {
  Scratch scratch;
  Journal journal(scratch.path() + "\\journal.txt");
  forgetSettingsModule();
  HostProcess host(lonelyCopy(scratch), "VERSION", journal);
  Dialog box = waitForDialog("vesk", host.id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box.text, "vesk version " VESK_VERSION_BUILD);
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_FALSE(box.hasIcon);
  EXPECT_FALSE(dialogShown(NoSettingsTitle, host.id())) << "the start waits for the box";
  box.press("OK");
  // The normal start follows: here it finds no settings module.
  Dialog next = waitForDialog(NoSettingsTitle, host.id());
  ASSERT_TRUE(next);
  next.press("OK");
  EXPECT_TRUE(host.waitExit());
}

TEST(Verbs, OnlyTheWholeTextIsAVerb) {
  Scratch scratch;
  Journal journal(scratch.path() + "\\journal.txt");
  forgetSettingsModule();
  for (const char* arguments : {"version more", "install  ", "version2"}) {
    HostProcess host(lonelyCopy(scratch), arguments, journal);
    Dialog box = waitForDialog(NoSettingsTitle, host.id());
    ASSERT_TRUE(box) << arguments;
    EXPECT_FALSE(dialogShown("vesk", host.id())) << arguments;
    box.press("OK");
    EXPECT_TRUE(host.waitExit()) << arguments;
  }
}

TEST_F(SettingsModule, MissingModuleEndsTheProgramWithABox) {
  forgetSettingsModule();
  HostProcess host(lonelyCopy(scratch), "", journal);
  Dialog box = waitForDialog(NoSettingsTitle, host.id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box.text, NoSettingsText);
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(box.showsIcon(IDI_HAND)) << "the critical-error icon";
  EXPECT_FALSE(box.showsIcon(IDI_EXCLAMATION));
  EXPECT_NE(hookWindow(), nullptr) << "the hidden window stands before the first cycle";
  box.press("OK");
  EXPECT_TRUE(host.waitExit());
}

bool settingsModuleKnown() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "settings.CSettings\\CLSID", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void setProgIdClass(const char* progId, const char* clsid) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    const std::string key = std::string("Software\\Classes\\") + progId + "\\CLSID";
    SHSetValueA(root, key.c_str(), nullptr, REG_SZ, clsid, DWORD(strlen(clsid) + 1));
  }
}

const char* const ProbeSettings = "[a]\nmodule=probe.dll\n";

// The class is not registered: the host registers settings.dll from its own
// folder and goes on, in this cycle and the next.
TEST_F(SettingsModule, RegisteredByTheHostWhenUnknown) {
  forgetSettingsModule();
  ASSERT_FALSE(settingsModuleKnown());
  ASSERT_TRUE(startLoaded(ProbeSettings, "a.StartPlugin a"));
  EXPECT_TRUE(settingsModuleKnown());
  Client client;
  EXPECT_EQ(client.Execute("!reload"), S_OK);
  ASSERT_TRUE(journal.waitFor("a.StartPlugin a", 2)) << journal.dump();
  EXPECT_EQ(client.Execute("!quit"), S_OK);
  EXPECT_TRUE(host->waitExit());
}

// A settings.dll whose registration succeeds without registering the class:
// one registration only, then the cycle goes on without a settings module.
TEST_F(SettingsModule, RegistrationThatDoesNotHelpIsNotRepeated) {
  forgetSettingsModule();
  const std::string exe = lonelyCopy(scratch);
  // The probe registers "<its file name>.CPlugin": here settings.CPlugin.
  CopyFileA((binFolder() + "probe.dll").c_str(), (scratch.path() + "\\settings.dll").c_str(), FALSE);
  HostProcess host(exe, "", journal);
  Dialog box = waitForDialog("No modules found", host.id());
  ASSERT_TRUE(box);
  box.press("OK");
  EXPECT_TRUE(host.waitExit());
  EXPECT_FALSE(settingsModuleKnown());
  EXPECT_FALSE(dialogShown(NoSettingsTitle, host.id()));
  SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\Classes\\settings.CPlugin");
  SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Classes\\settings.CPlugin");
}

// "settings.CSettings" names a class whose object does not answer _ISettings
// (here the host's own IBasePlugin class).
TEST_F(SettingsModule, OtherFailureShowsTheErrorAndEnds) {
  setProgIdClass("settings.CSettings", "{5732E42F-FEA3-4CB8-8687-3CEE70DFC9C4}");
  HostProcess host(binFolder() + "vesk.exe", "", journal);
  Dialog box = waitForDialog(NoSettingsTitle, host.id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box.text, "There was a unknown error loading settings.dll, the error was (13) Type mismatch.");
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(box.showsIcon(IDI_HAND));
  box.press("OK");
  EXPECT_TRUE(host.waitExit());
  forgetSettingsModule();
}

// Boxes dispatch messages: other programs reach the host while one is up.
TEST_F(SettingsModule, HostAnswersWhileItsBoxIsUp) {
  forgetSettingsModule();
  HostProcess host(lonelyCopy(scratch), "", journal);
  Dialog box = waitForDialog(NoSettingsTitle, host.id());
  ASSERT_TRUE(box);
  {
    Client client;
    ASSERT_TRUE(client);
    EXPECT_EQ(client.Version(), VESK_VERSION_SHORT);
  }
  box.press("OK");
  EXPECT_TRUE(host.waitExit());
}

TEST_F(SingleInstance, SecondCopyEndsSilently) {
  forgetSettingsModule();
  const std::string exe = lonelyCopy(scratch);
  HostProcess first(exe, "", journal);
  Dialog box = waitForDialog(NoSettingsTitle, first.id());  // the first copy now waits in its box
  ASSERT_TRUE(box);
  HostProcess second(binFolder() + "vesk.exe", "", journal, true);
  ASSERT_TRUE(second.waitExit());
  EXPECT_EQ(second.exitCode(), 0u);
  // "version" is served before the test: the box, then the end.
  HostProcess third(binFolder() + "vesk.exe", "version", journal, true);
  Dialog version = waitForDialog("vesk", third.id());
  ASSERT_TRUE(version);
  version.press("OK");
  ASSERT_TRUE(third.waitExit());
  EXPECT_TRUE(first.running()) << "the first copy is untouched";
  box.press("OK");
  EXPECT_TRUE(first.waitExit());
}

// Only the shell that Windows or a user starts is the host. A client that
// creates vesk.CServer while none runs gets no host of its own from COM, and a
// start by COM ("-Embedding") ends at once without running a cycle or taking
// the single-instance lock; the shell started next is the host.
TEST_F(SingleInstance, ComStartsNoHostOfItsOwn) {
  for (const char* byCom : {"-Embedding", "/Automation"}) {
    HostProcess started(binFolder() + "vesk.exe", byCom, journal);
    ASSERT_TRUE(started.waitExit()) << byCom;
    EXPECT_EQ(started.exitCode(), 0u) << byCom;
  }
  EXPECT_TRUE(journal.lines().empty()) << journal.dump();
  {
    Client client;
    EXPECT_FALSE(client) << "no host runs";
  }
  HANDLE lock = OpenMutexA(SYNCHRONIZE, FALSE, "vesk.shell.single-instance");
  EXPECT_EQ(lock, nullptr) << "and none was started for the client";
  if (lock) CloseHandle(lock);
  ASSERT_TRUE(startLoaded(ProbeSettings, "a.StartPlugin a"));
  Client client;
  ASSERT_TRUE(client);
  EXPECT_EQ(client.Execute("!quit"), S_OK);
  EXPECT_TRUE(host->waitExit());
}

}  // namespace
