#include "host/core/install.h"

namespace vesk {
namespace {

// Relative to their root and without a leading "\": RegOpenKeyExA refuses
// such a path (ERROR_BAD_PATHNAME) even where the key exists.
constexpr char16_t IniFileMappingKey[] = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\system.ini\\boot";
constexpr char16_t WinLogonKey[] = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\WinLogon";
constexpr char16_t ExplorerKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
// Makes the [boot] "shell" entry come from the user's Winlogon key, so that a
// shell chosen for this user alone takes effect.
constexpr char16_t UserShellMapping[] = u"USR:Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

constexpr char16_t DefaultTitle[] = u"vesk";

class Installation {
 public:
  Installation(InstallPlatform& platform, const Text& name, const Text& exe)
      : platform_(platform), name_(name), exe_(exe) {}

  void onWindowsNT() {
    if (!setShell(RegistryRoot::LocalMachine, IniFileMappingKey, UserShellMapping)) return failed();
    const Text question = u"Do you want to install " + name_ + u" for all users and not only for this user?";
    if (platform_.ShowBox(question, box::YesNoQuestion, u"Install " + name_) == box::Yes) {
      if (!setShell(RegistryRoot::LocalMachine, WinLogonKey, exe_)) return failed();
      return succeeded();
    }
    if (!setShell(RegistryRoot::CurrentUser, WinLogonKey, exe_)) return failed();
    if (!setDesktopProcess())
      return show(u"failed to set desktopprocess=1, this might mean that explorer spawns as a shell when you want "
                  u"to use it as a filemanager. " +
                  successText());
    succeeded();
  }

  void onWindows9x() {
    // Without the Windows directory the entry would land in some other system.ini.
    const Text folder = platform_.WindowsDirectory();
    if (folder.empty() || !platform_.WriteIniEntry(u"Boot", u"Shell", exe_, folder + u"\\system.ini"))
      return failed();
    succeeded();
  }

 private:
  // The "shell" value of one key; the key is closed before the next step.
  bool setShell(RegistryRoot root, const char16_t* path, const Text& data) {
    auto key = platform_.OpenKey(root, path);
    return key && key->SetText(u"shell", data);
  }
  // Keeps the standard file manager from becoming the shell when it is started.
  bool setDesktopProcess() {
    auto key = platform_.OpenKey(RegistryRoot::CurrentUser, ExplorerKey);
    return key && key->SetNumber(u"DesktopProcess", 1);
  }

  Text successText() const {
    return name_ + u" is now installed, to use it you should reboot, or kill you current shell and then start " + exe_;
  }
  void succeeded() { show(successText()); }
  void failed() {
    platform_.ShowBox(u"failed to install " + name_ + u" as the shell, you will have to do it manualy",
                      box::OkCritical, DefaultTitle);
  }
  void show(const Text& text) { platform_.ShowBox(text, box::Ok, DefaultTitle); }

  InstallPlatform& platform_;
  const Text& name_;
  const Text& exe_;
};

}  // namespace

void InstallShell(InstallPlatform& platform, const Text& name, const Text& exe) {
  int32_t platformId = 0;
  if (!platform.ReadVersion(platformId)) return;
  Installation installation(platform, name, exe);
  if (platformId == PlatformWindowsNT)
    installation.onWindowsNT();
  else
    installation.onWindows9x();
}

}  // namespace vesk
