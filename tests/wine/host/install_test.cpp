// "install" and "uninstall" as the user meets them: the boxes answered from
// outside, the registry and system.ini read back. Every value a test touches
// is put back as it was.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>

#include "contracts/com/holders.h"
#include "host/version.h"
#include "tests/wine/host_run.h"

using namespace vesk::wine;
using vesk::com::RegKey;

namespace {

const char* const MappingParent = "Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\system.ini";
const char* const MappingKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\system.ini\\boot";
const char* const WinLogonKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\WinLogon";
const char* const ExplorerKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
// What Wine tells a program of that name about the system.
const char* const Windows98Copy = "Software\\Wine\\AppDefaults\\vesk98.exe";
const char* const UserShellMapping = "USR:Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

bool keyExists(HKEY root, const char* path) {
  RegKey key;
  return RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// A registry value as stored: absent, or its type and bytes.
struct Value {
  bool present = false;
  DWORD type = 0;
  std::string bytes;
  bool operator==(const Value& o) const { return present == o.present && type == o.type && bytes == o.bytes; }
};

Value read(HKEY root, const char* path, const char* name) {
  Value v;
  RegKey key;
  if (RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) return v;
  DWORD size = 0;
  if (RegQueryValueExA(key.get(), name, nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS) return v;
  v.bytes.resize(size);
  if (RegQueryValueExA(key.get(), name, nullptr, &v.type, reinterpret_cast<BYTE*>(v.bytes.data()), &size) ==
      ERROR_SUCCESS)
    v.present = true;
  return v;
}

void write(HKEY root, const char* path, const char* name, const Value& v) {
  RegKey key;
  if (RegOpenKeyExA(root, path, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) return;
  if (v.present)
    RegSetValueExA(key.get(), name, 0, v.type, reinterpret_cast<const BYTE*>(v.bytes.data()), DWORD(v.bytes.size()));
  else
    RegDeleteValueA(key.get(), name);
}

// A text as RegSetValueExA stores REG_SZ: with its NUL.
Value textValue(const std::string& text) { return {true, REG_SZ, text + std::string(1, '\0')}; }
Value numberValue(DWORD n) { return {true, REG_DWORD, std::string(reinterpret_cast<const char*>(&n), sizeof n)}; }
const Value Absent{};

std::string windowsFolder() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, MAX_PATH);
  return folder;
}

std::string fileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShellInstall : public HostRun {
 protected:
  struct Saved {
    HKEY root;
    const char* path;
    const char* name;
    Value value;
  };

  ShellInstall() {
    hadMappingParent = keyExists(HKEY_LOCAL_MACHINE, MappingParent);
    hadMappingKey = keyExists(HKEY_LOCAL_MACHINE, MappingKey);
    for (auto [root, path, name] : {std::tuple{HKEY_LOCAL_MACHINE, MappingKey, "shell"},
                                    std::tuple{HKEY_LOCAL_MACHINE, WinLogonKey, "shell"},
                                    std::tuple{HKEY_CURRENT_USER, WinLogonKey, "shell"},
                                    std::tuple{HKEY_CURRENT_USER, ExplorerKey, "DesktopProcess"}})
      saved.push_back({root, path, name, read(root, path, name)});
    hadSystemIni = GetFileAttributesA(systemIni.c_str()) != INVALID_FILE_ATTRIBUTES;
    systemIniBefore = fileContent(systemIni);
    // Marks that show which of the shell values the program changed.
    write(HKEY_LOCAL_MACHINE, WinLogonKey, "shell", MachineMark);
    write(HKEY_CURRENT_USER, WinLogonKey, "shell", UserMark);
    write(HKEY_CURRENT_USER, ExplorerKey, "DesktopProcess", Absent);
  }

  ~ShellInstall() override {
    if (hadMappingKey) {
      createMappingKey();
      for (const Saved& s : saved) write(s.root, s.path, s.name, s.value);
    } else {
      for (const Saved& s : saved)
        if (s.path != MappingKey) write(s.root, s.path, s.name, s.value);
      dropMappingKey();
    }
    if (!hadMappingParent) SHDeleteKeyA(HKEY_LOCAL_MACHINE, MappingParent);
    SHDeleteKeyA(HKEY_CURRENT_USER, Windows98Copy);
    if (hadSystemIni) {
      std::ofstream(systemIni, std::ios::binary | std::ios::trunc) << systemIniBefore;
    } else {
      DeleteFileA(systemIni.c_str());
    }
  }

  // A fresh prefix lacks the mapping key; Windows has it.
  static void createMappingKey() {
    RegKey key;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, MappingKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr);
  }
  static void dropMappingKey() { SHDeleteKeyA(HKEY_LOCAL_MACHINE, MappingKey); }

  static Value machineShell() { return read(HKEY_LOCAL_MACHINE, WinLogonKey, "shell"); }
  static Value userShell() { return read(HKEY_CURRENT_USER, WinLogonKey, "shell"); }
  static Value desktopProcess() { return read(HKEY_CURRENT_USER, ExplorerKey, "DesktopProcess"); }
  static Value mapping() { return read(HKEY_LOCAL_MACHINE, MappingKey, "shell"); }

  static std::string success(const std::string& name, const std::string& exe) {
    return name + " is now installed, to use it you should reboot, or kill you current shell and then start " + exe;
  }

  // Answers the question box with `answer` after checking it.
  static void answerQuestion(const HostProcess& host, const std::string& name, const std::string& answer) {
    Dialog question = waitForDialog("Install " + name, host.id());
    ASSERT_TRUE(question);
    EXPECT_EQ(question.text, "Do you want to install " + name + " for all users and not only for this user?");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(question.showsIcon(IDI_QUESTION));
    EXPECT_EQ(mapping(), textValue(UserShellMapping)) << "the mapping comes before the question";
    EXPECT_EQ(mapping().bytes.size(), 58u);
    question.press(answer);
  }
  // Closes the box titled "vesk" after checking it.
  static void closeLastBox(HostProcess& host, const std::string& text) {
    Dialog box = waitForDialog("vesk", host.id());
    ASSERT_TRUE(box);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(box.hasIcon);
    box.press("OK");
    EXPECT_TRUE(host.waitExit());
    EXPECT_EQ(host.exitCode(), 0u);
  }

  const Value MachineMark = textValue("machine shell before the test");
  const Value UserMark = textValue("user shell before the test");
  const std::string exe = binFolder() + "vesk.exe";
  const std::string systemIni = windowsFolder() + "\\system.ini";
  std::vector<Saved> saved;
  bool hadMappingParent = false, hadMappingKey = false, hadSystemIni = false;
  std::string systemIniBefore;
};

TEST_F(ShellInstall, ForThisUser) {
  createMappingKey();
  HostProcess host(exe, "install", journal);
  answerQuestion(host, "vesk", "No");
  closeLastBox(host, success("vesk", exe));
  EXPECT_EQ(userShell(), textValue(exe));
  EXPECT_EQ(desktopProcess(), numberValue(1));
  EXPECT_EQ(machineShell(), MachineMark);
}

TEST_F(ShellInstall, ForAllUsers) {
  createMappingKey();
  HostProcess host(exe, "Install", journal);
  answerQuestion(host, "vesk", "Yes");
  closeLastBox(host, success("vesk", exe));
  EXPECT_EQ(machineShell(), textValue(exe));
  EXPECT_EQ(userShell(), UserMark);
  EXPECT_EQ(desktopProcess(), Absent);
}

TEST_F(ShellInstall, WithoutTheMappingKeyOnlyTheFailureBox) {
  dropMappingKey();
  HostProcess host(exe, "install", journal);
  Dialog box = waitForDialog("vesk", host.id());
  ASSERT_TRUE(box);
  EXPECT_EQ(box.text, "failed to install vesk as the shell, you will have to do it manualy");
  EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(box.showsIcon(IDI_HAND)) << "the critical icon";
  EXPECT_FALSE(dialogShown("Install vesk", host.id()));
  box.press("OK");
  EXPECT_TRUE(host.waitExit());
  EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, MappingKey)) << "no key is created";
  EXPECT_EQ(machineShell(), MachineMark);
  EXPECT_EQ(userShell(), UserMark);
  EXPECT_EQ(desktopProcess(), Absent);
}

TEST_F(ShellInstall, UninstallWritesTheStandardShellInTheSamePlaces) {
  createMappingKey();
  write(HKEY_LOCAL_MACHINE, MappingKey, "shell", Absent);
  HostProcess host(exe, "UNINSTALL", journal);
  answerQuestion(host, "explorer", "No");
  closeLastBox(host, success("explorer", "explorer.exe"));
  EXPECT_EQ(userShell(), textValue("explorer.exe"));
  EXPECT_EQ(desktopProcess(), numberValue(1));
  EXPECT_EQ(machineShell(), MachineMark);
}

// A copy that Wine tells it runs on Windows 98 writes system.ini and asks
// nothing. The mapping key is away, or Wine would send the entry to the
// registry as NT does.
TEST_F(ShellInstall, OnWindows9xTheEntryGoesToSystemIni) {
  dropMappingKey();
  const std::string copy = scratch.path() + "\\vesk98.exe";
  ASSERT_TRUE(CopyFileA(exe.c_str(), copy.c_str(), FALSE));
  SHSetValueA(HKEY_CURRENT_USER, Windows98Copy, "Version", REG_SZ, "win98", 6);
  const std::string installed = scratch.path() + "\\vesk.exe";  // the program folder's vesk.exe
  {
    HostProcess host(copy, "install", journal);
    closeLastBox(host, success("vesk", installed));
    EXPECT_FALSE(dialogShown("Install vesk", host.id()));
  }
  std::istringstream ini(fileContent(systemIni));
  std::string line, section, shell;
  while (std::getline(ini, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') section = line;
    if (lstrcmpiA(section.c_str(), "[Boot]") == 0 && line.rfind("Shell=", 0) == 0) shell = line.substr(6);
  }
  EXPECT_EQ(shell, installed) << fileContent(systemIni);
  EXPECT_EQ(machineShell(), MachineMark);
  EXPECT_EQ(userShell(), UserMark);
}

// The verbs come before the single-instance check: a running host is left
// alone by a second copy that installs.
TEST_F(ShellInstall, WhileTheHostRuns) {
  createMappingKey();
  ASSERT_TRUE(startLoaded("[a]\nmodule=probe.dll\n", "a.StartPlugin a"));
  // The plug-in goes on reading its settings after it journals its start:
  // the snapshot waits until the journal stands still.
  auto before = journal.lines();
  waitUntil([&] {
    Sleep(300);
    const auto now = journal.lines();
    return std::exchange(before, now) == now;
  });
  {
    HostProcess installer(exe, "install", journal, true);
    answerQuestion(installer, "vesk", "No");
    closeLastBox(installer, success("vesk", exe));
  }
  EXPECT_EQ(userShell(), textValue(exe));
  EXPECT_TRUE(host->running());
  EXPECT_EQ(journal.lines(), before) << journal.dump();
  Client client;
  ASSERT_TRUE(client);
  EXPECT_EQ(client.Version(), VESK_VERSION_SHORT);
  EXPECT_EQ(client.Execute("!quit"), S_OK);
  EXPECT_TRUE(host->waitExit());
}

}  // namespace
