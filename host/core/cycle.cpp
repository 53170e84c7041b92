#include "host/core/cycle.h"

#include <vector>

#include "host/core/color_scheme.h"
#include "runtime/try_step.h"

namespace vesk {

namespace {

void logLine(Host& host, const Text& line) {
  tryStep([&] { host.Execute(line); });
}

// A settings read that fails counts as empty text.
Text readStored(Host& host, const Text& section, const Text& key) {
  Text value;
  if (host.Settings) tryStep([&] { value = host.Settings->GetKey(section, key); });
  return value;
}

struct PriorityWord {
  const char16_t* word;
  uint32_t priorityClass;
};

constexpr PriorityWord PriorityWords[] = {
    {u"realtime", 0x100}, {u"high", 0x80}, {u"normal", 0x20}, {u"idle", 0x40}};

}  // namespace

Text versionNumbers() {
  return decimal(VersionMajor) + u"." + decimal(VersionMinor) + u" (build " + decimal(VersionRevision) + u")";
}

void serveVerbs(Platform& platform, const Text& arguments) {
  if (arguments.empty()) return;
  const Text verb = lower(arguments);
  if (verb == u"version") {
    platform.ShowMessageBox(u"vesk version " + versionNumbers(), u"vesk", BoxIcon::None);
  } else if (verb == u"install") {
    tryStep([&] { platform.InstallShell(u"vesk", platform.ProgramFolder() + u"\\vesk.exe"); });
    platform.EndProcess();
  } else if (verb == u"uninstall") {
    tryStep([&] { platform.InstallShell(u"explorer", u"explorer.exe"); });
    platform.EndProcess();
  } else if (verb == u"-embedding" || verb == u"/embedding" || verb == u"-automation" || verb == u"/automation") {
    // Started by COM for a client while no shell ran (a class entry left by
    // an earlier registration): ending here keeps it from running a second,
    // hidden shell that takes the single-instance lock from the real one.
    platform.EndProcess();
  }
}

std::unique_ptr<SettingsStore> createSettingsModule(Host& host) {
  Platform& platform = host.platform();
  const Text title = u"error loading settings.dll";
  try {
    return platform.CreateSettings();
  } catch (const Error& e) {
    if (e.number() != errors::CantCreateObject) {
      platform.ShowMessageBox(u"There was a unknown error loading settings.dll, the error was (" +
                                  decimal(e.number()) + u") " + e.description() + u".",
                              title, BoxIcon::Critical);
      platform.EndProcess();
    }
  }
  // Not registered: register the module beside the program, once per cycle.
  int32_t status = -1;
  tryStep([&] { status = platform.RegisterComponent(platform.ProgramFolder() + u"\\settings.dll", 1); });
  if (status != 0) {
    platform.ShowMessageBox(u"Couldn't load settings.dll, this module is needed to run vesk.", title,
                            BoxIcon::Critical);
    platform.EndProcess();
  }
  std::unique_ptr<SettingsStore> settings;
  tryStep([&] { settings = platform.CreateSettings(); });
  return settings;
}

void applyPriority(Host& host) {
  const Text p = readStored(host, u"vesk", u"priority");
  if (p.empty()) return;
  const Text word = lower(p);
  for (const auto& w : PriorityWords)
    if (word == w.word) {
      tryStep([&] { host.platform().SetProcessPriority(w.priorityClass); });
      return;
    }
  logLine(host, u"!log error in priority setting, onknown value " + p);
}

void applyColors(Host& host, bool& colorsApplied) {
  const Text u = readStored(host, u"vesk", u"usecolors");
  bool truth = false;  // a truth test that fails counts as false
  tryStep([&] { truth = host.evalBool(u); });
  if (!truth) return;
  colorsApplied = true;
  tryStep([&] { ApplyColorScheme(host); });
}

Text trimSpaces(const Text& text) {
  const auto first = text.find_first_not_of(u' ');
  if (first == Text::npos) return Text();
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

void loadSections(Host& host) {
  std::vector<Text> sections;  // a list that cannot be read has no sections
  if (host.Settings) tryStep([&] { sections = host.Settings->GetSections(); });
  if (sections.empty()) {
    tryStep([&] {
      host.platform().ShowMessageBox(u"No modules found to load, running vesk without modules is of no use.",
                                     u"No modules found", BoxIcon::Critical);
    });
    host.QuitRequested = true;
    return;
  }
  for (Text& section : sections) {
    Text module;
    bool read = false;
    tryStep([&] { module = trimSpaces(host.GetKey(section, u"module")), read = true; });
    if (!read || module.empty()) continue;
    int32_t result = 0;
    tryStep([&] { result = host.LoadPlugin(section, module); });
    // A module that crashed while it was created fails with the exception's
    // code, a negative number: it is logged like any other failure.
    if (result != 0 && result != -1) logLine(host, u"!log Error loading " + module + u" as " + section + u" " + host.LastLoadError);
  }
}

void HostCycle::BeginCycle(const Text& arguments) {
  host_.ResetTables();
  host_.ServerAlive = true;
  logLine(host_, u"!log Loading vesk version " + versionNumbers());
  settings_ = createSettingsModule(host_);
  host_.Settings = settings_.get();
  if (host_.Settings)
    tryStep([&] {
      Text command = arguments;  // the module gets its own copy
      host_.Settings->InitSettings(command);
    });
  applyPriority(host_);
  applyColors(host_, ColorsApplied);
  host_.QuitRequested = false;
  host_.ReloadRequested = false;
  loadSections(host_);
}

void HostCycle::EndCycle() {
  logLine(host_, host_.ReloadRequested ? u"!log vesk is reloading." : u"!log vesk is closing down.");
  tryStep([&] { host_.UnloadPlugins(); });
  if (ColorsApplied) tryStep([&] { RestoreColorScheme(host_); });
  host_.Settings = nullptr;
  settings_.reset();
  host_.ServerAlive = false;
}

}  // namespace vesk
