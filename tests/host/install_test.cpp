// The shell installation's paths against a recording platform: which keys are
// opened and closed, what is written and which boxes follow, in order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/core/install.h"

namespace vesk {
namespace {

using Journal = std::vector<std::string>;

// Known keys are journalled by a short name; any other path in full, so a
// wrong path shows in the journal.
std::string keyName(RegistryRoot root, const Text& path) {
  std::string name = toUtf8(path);
  if (path == u"Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\system.ini\\boot")
    name = "IniFileMapping";
  else if (path == u"Software\\Microsoft\\Windows NT\\CurrentVersion\\WinLogon")
    name = "WinLogon";
  else if (path == u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer")
    name = "Explorer";
  return (root == RegistryRoot::LocalMachine ? "HKLM " : "HKCU ") + name;
}

class FakeKey : public RegistryKey {
 public:
  FakeKey(std::string name, Journal& journal, const std::set<std::string>& failing)
      : name_(std::move(name)), journal_(journal), failing_(failing) {}
  ~FakeKey() override { journal_.push_back("close " + name_); }
  bool SetText(const Text& value, const Text& data) override {
    return write(toUtf8(value) + "=" + toUtf8(data) + " (text)");
  }
  bool SetNumber(const Text& value, uint32_t data) override {
    return write(toUtf8(value) + "=" + std::to_string(data) + " (number)");
  }

 private:
  bool write(const std::string& what) {
    journal_.push_back("set " + name_ + " " + what);
    return !failing_.count(name_);
  }
  std::string name_;
  Journal& journal_;
  const std::set<std::string>& failing_;
};

class FakeInstallPlatform : public InstallPlatform {
 public:
  Journal journal;
  bool versionRead = true;
  int32_t platformId = PlatformWindowsNT;
  std::set<std::string> missing;  // keys that cannot be opened, by journal name
  std::set<std::string> failing;  // keys whose writes fail, by journal name
  bool profileFails = false;
  Text windowsDirectory = u"C:\\WINDOWS";
  int32_t answer = box::Yes;

  bool ReadVersion(int32_t& id) override {
    journal.push_back("version");
    id = platformId;
    return versionRead;
  }
  std::unique_ptr<RegistryKey> OpenKey(RegistryRoot root, const Text& path) override {
    const std::string name = keyName(root, path);
    journal.push_back("open " + name);
    if (missing.count(name)) return nullptr;
    return std::make_unique<FakeKey>(name, journal, failing);
  }
  Text WindowsDirectory() override {
    journal.push_back("windows directory");
    return windowsDirectory;
  }
  bool WriteIniEntry(const Text& section, const Text& key, const Text& value, const Text& file) override {
    journal.push_back("profile " + toUtf8(section) + "|" + toUtf8(key) + "|" + toUtf8(value) + "|" + toUtf8(file));
    return !profileFails;
  }
  int32_t ShowBox(const Text& text, int32_t flags, const Text& title) override {
    journal.push_back("box " + std::to_string(flags) + " " + toUtf8(title) + "|" + toUtf8(text));
    return flags == box::YesNoQuestion ? answer : 1;
  }
};

const std::string Exe = "C:\\vesk\\vesk.exe";
const std::string Question = "box 36 Install vesk|Do you want to install vesk for all users and not only for this user?";
const std::string Failure = "box 16 vesk|failed to install vesk as the shell, you will have to do it manualy";
const std::string SuccessText =
    "vesk is now installed, to use it you should reboot, or kill you current shell and then start " + Exe;
const std::string Success = "box 0 vesk|" + SuccessText;
const std::string Warning =
    "box 0 vesk|failed to set desktopprocess=1, this might mean that explorer spawns as a shell when you want to use "
    "it as a filemanager. " +
    SuccessText;

const std::string OpenMapping = "open HKLM IniFileMapping";
const std::string SetMapping =
    "set HKLM IniFileMapping shell=USR:Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon (text)";
const std::string CloseMapping = "close HKLM IniFileMapping";
const std::string SetMachineShell = "set HKLM WinLogon shell=" + Exe + " (text)";
const std::string SetUserShell = "set HKCU WinLogon shell=" + Exe + " (text)";
const std::string SetDesktopProcess = "set HKCU Explorer DesktopProcess=1 (number)";

struct Path {
  const char* what;
  int32_t platformId;
  bool versionRead;
  int32_t answer;
  std::set<std::string> missing, failing;
  bool profileFails;
  Journal expected;
  Text windowsDirectory = u"C:\\WINDOWS";
};

TEST(InstallShell, EveryPathOpensWritesAndTellsInOrder) {
  const std::vector<Path> paths = {
      {"NT, all users", 2, true, box::Yes, {}, {}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKLM WinLogon", SetMachineShell,
        "close HKLM WinLogon", Success}},
      {"NT, this user", 2, true, 7, {}, {}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKCU WinLogon", SetUserShell,
        "close HKCU WinLogon", "open HKCU Explorer", SetDesktopProcess, "close HKCU Explorer", Success}},
      {"no IniFileMapping key", 2, true, box::Yes, {"HKLM IniFileMapping"}, {}, false,
       {"version", OpenMapping, Failure}},
      {"no machine WinLogon key", 2, true, box::Yes, {"HKLM WinLogon"}, {}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKLM WinLogon", Failure}},
      {"no user WinLogon key", 2, true, 7, {"HKCU WinLogon"}, {}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKCU WinLogon", Failure}},
      {"no Explorer key", 2, true, 7, {"HKCU Explorer"}, {}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKCU WinLogon", SetUserShell,
        "close HKCU WinLogon", "open HKCU Explorer", Warning}},
      // A write that fails is no success.
      {"IniFileMapping write fails", 2, true, box::Yes, {}, {"HKLM IniFileMapping"}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Failure}},
      {"machine shell write fails", 2, true, box::Yes, {}, {"HKLM WinLogon"}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKLM WinLogon", SetMachineShell,
        "close HKLM WinLogon", Failure}},
      {"user shell write fails", 2, true, 7, {}, {"HKCU WinLogon"}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKCU WinLogon", SetUserShell,
        "close HKCU WinLogon", Failure}},
      {"DesktopProcess write fails", 2, true, 7, {}, {"HKCU Explorer"}, false,
       {"version", OpenMapping, SetMapping, CloseMapping, Question, "open HKCU WinLogon", SetUserShell,
        "close HKCU WinLogon", "open HKCU Explorer", SetDesktopProcess, "close HKCU Explorer", Warning}},
      {"9x", 1, true, box::Yes, {}, {}, false,
       {"version", "windows directory", "profile Boot|Shell|" + Exe + "|C:\\WINDOWS\\system.ini", Success}},
      {"any platform but NT", 0, true, box::Yes, {}, {}, false,
       {"version", "windows directory", "profile Boot|Shell|" + Exe + "|C:\\WINDOWS\\system.ini", Success}},
      {"9x, system.ini write fails", 1, true, box::Yes, {}, {}, true,
       {"version", "windows directory", "profile Boot|Shell|" + Exe + "|C:\\WINDOWS\\system.ini", Failure}},
      {"9x, Windows directory unknown", 1, true, box::Yes, {}, {}, false, {"version", "windows directory", Failure},
       u""},
      {"version call fails", 2, false, box::Yes, {}, {}, false, {"version"}},
      {"version call fails on 9x", 1, false, box::Yes, {}, {}, false, {"version"}},
  };
  for (const Path& p : paths) {
    FakeInstallPlatform platform;
    platform.platformId = p.platformId;
    platform.versionRead = p.versionRead;
    platform.answer = p.answer;
    platform.missing = p.missing;
    platform.failing = p.failing;
    platform.profileFails = p.profileFails;
    platform.windowsDirectory = p.windowsDirectory;
    InstallShell(platform, u"vesk", fromUtf8(Exe));
    EXPECT_EQ(platform.journal, p.expected) << p.what;
  }
}

// The name goes only into the boxes, the program only into the values and the
// success text: "uninstall" writes the standard shell the same way.
TEST(InstallShell, NameAndProgramGoWhereTheyBelong) {
  FakeInstallPlatform platform;
  platform.answer = 7;
  InstallShell(platform, u"explorer", u"explorer.exe");
  const Journal expected = {
      "version",
      OpenMapping,
      SetMapping,
      CloseMapping,
      "box 36 Install explorer|Do you want to install explorer for all users and not only for this user?",
      "open HKCU WinLogon",
      "set HKCU WinLogon shell=explorer.exe (text)",
      "close HKCU WinLogon",
      "open HKCU Explorer",
      SetDesktopProcess,
      "close HKCU Explorer",
      "box 0 vesk|explorer is now installed, to use it you should reboot, or kill you current shell and then start "
      "explorer.exe"};
  EXPECT_EQ(platform.journal, expected);
}

}  // namespace
}  // namespace vesk
