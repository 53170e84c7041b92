// The decisions of the host's life: the command-line verbs, and what a cycle
// does between creating the settings module and releasing it. Main runs the
// steps in order and the run loop between BeginCycle and EndCycle.
#pragma once
#include <memory>

#include "host/core/host.h"

namespace vesk {

// "<major>.<minor> (build <revision>)".
Text versionNumbers();

// "version" shows the version box and goes on; "install" makes the program
// folder's vesk.exe the shell, "uninstall" the standard shell again, and both
// then end the process. A start by COM ("-Embedding", "/Automation", either
// sign) ends the process too: only the copy that Windows or a user started is
// the shell. The whole argument text is compared, lower-cased, neither trimmed
// nor split.
void serveVerbs(Platform& platform, const Text& arguments);

// What Main keeps from one cycle to the next, and the two halves of a cycle.
class HostCycle {
 public:
  explicit HostCycle(Host& host) : host_(host) {}

  // Empties the tables, logs the loading line, creates the settings module
  // (or ends the process), gives it the command line, applies the priority
  // and the colour scheme, clears the flags and loads the sections.
  void BeginCycle(const Text& arguments);
  // Logs the closing line, unloads the plug-ins, restores the colour scheme
  // of any cycle since one was applied, releases the settings module.
  void EndCycle();

  // A colour scheme was applied in this process; never cleared.
  bool ColorsApplied = false;

 private:
  Host& host_;
  std::unique_ptr<SettingsStore> settings_;
};

// The steps of BeginCycle, each going on past a failure of its own.

// Creates the settings module; when its class is not registered, registers
// "<program folder>\settings.dll" once and creates it again (null when that
// fails too). Any other failure, or a failed registration, shows its box and
// ends the process.
std::unique_ptr<SettingsStore> createSettingsModule(Host& host);
// "priority" of section "vesk", read as stored: a known word sets its class,
// another value logs the priority error line, an empty one changes nothing.
void applyPriority(Host& host);
// "usecolors" of section "vesk": when true, sets `colorsApplied` and applies
// the colour scheme.
void applyColors(Host& host, bool& colorsApplied);
// One load per section whose "module" value (expanded, spaces trimmed) is not
// empty; no section at all shows the "No modules found" box and requests the
// quit.
void loadSections(Host& host);

// Removes leading and trailing U+0020 only.
Text trimSpaces(const Text& text);

}  // namespace vesk
