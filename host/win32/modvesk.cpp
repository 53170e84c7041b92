// modVesk: the program's entry. Main serves the verbs, makes sure one copy runs,
// hooks the shell once, then runs host cycles until one ends without a reload.
#include <windows.h>

#include <memory>
#include <vector>

#include "host/core/host.h"
#include "host/win32/app_facts.h"
#include "host/win32/color_scheme.h"
#include "host/win32/com_setup.h"
#include "host/win32/hook_window.h"
#include "host/win32/message_box_sink.h"
#include "host/win32/platform_win32.h"
#include "host/win32/shell_ordinals.h"

namespace vesk::win32 {
namespace {

Text VersionNumbers() {
  return decimal(VersionMajor) + u"." + decimal(VersionMinor) + u" (build " + decimal(VersionRevision) + u")";
}

int Box(const Text& text, const Text& title, UINT flags) {
  return MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()),
                     reinterpret_cast<const wchar_t*>(title.c_str()), flags);
}

// Every step goes on past a failure of its own.
template <class F>
void Try(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

// Logging is an ordinary host command line, so it takes the Execute path; a throw there is
// swallowed and the caller goes on.
void Log(Host& host, const Text& line) {
  Try([&] { host.Execute(line); });
}

// A settings read that fails counts as empty text.
Text ReadStored(Host& host, const Text& section, const Text& key) {
  Text value;
  if (host.Settings) Try([&] { value = host.Settings->GetKey(section, key); });
  return value;
}

bool ColorsApplied = false;
// The window's procedure before HookShell replaced it; UnhookShellAndExit puts it back before
// destroying the window.
WNDPROC OldWindowProc = nullptr;

// --- start-up -------------------------------------------------------------

// "version" shows the box and goes on; "install" and "uninstall" end the
// process (the shell installation itself is not built yet).
void ServeVerbs(const Text& arguments) {
  if (arguments.empty()) return;
  // The whole argument text is compared, ignoring case: "VERSION" matches, "version x" matches no
  // verb and start-up simply goes on.
  const Text verb = lower(arguments);
  if (verb == u"version") {
    Box(u"vesk version " + VersionNumbers(), u"vesk", MB_OK);
  } else if (verb == u"install" || verb == u"uninstall") {
    ExitProcess(0);
  }
}

// The window procedure is replaced and ShellHookMessage is set before the window is registered, so
// the first shell event already finds its handler and its message number. The LONG casts hold a
// pointer only in a 32-bit build.
HWND HookShell() {
  HWND window = CreateSubclassWindow();
  if (window)
    OldWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(&HookWindowProc))));
  ShellDocument118(TRUE);
  ShellHookMessage = RegisterWindowMessageA("SHELLHOOK");
  RegisterShellHookWindow(window, 3);
  return window;
}

// Undoes HookShell: shell notifications are ended first, then the old procedure is restored, and
// only then is the window destroyed.
[[noreturn]] void UnhookShellAndExit(HWND window) {
  ShellDocument118(FALSE);
  RegisterShellHookWindow(window, 0);
  if (window) {
    SetWindowLongA(window, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(OldWindowProc)));
    DestroyWindow(window);
  }
  StopComServer();
  // At once, also while other programs still hold host objects.
  ExitProcess(0);
}

// --- a cycle ----------------------------------------------------------------

constexpr UINT CriticalBox = MB_OK | MB_ICONERROR;

// Returns the store, or null when the module registers but still cannot be created. RunCycle then
// goes on without settings: LoadSections finds no sections, shows its box and requests the quit.
std::unique_ptr<SettingsStore> CreateSettings(Host& host) {
  const Text title = u"error loading settings.dll";
  try {
    return CreateSettingsModule();
  } catch (const Error& e) {
    // Only error 429 (CantCreateObject) falls through to the registration below; any other number
    // ends the process after the box.
    if (e.number() != errors::CantCreateObject) {
      Box(u"There was a unknown error loading settings.dll, the error was (" + decimal(e.number()) + u") " +
              e.description() + u".",
          title, CriticalBox);
      ExitProcess(0);
    }
  }
  // Not registered: register the module beside the program, once per cycle.
  if (host.platform().RegisterComponent(host.platform().ProgramFolder() + u"\\settings.dll", 1) != 0) {
    Box(u"Couldn't load settings.dll, this module is needed to run vesk.", title, CriticalBox);
    ExitProcess(0);
  }
  std::unique_ptr<SettingsStore> settings;
  Try([&] { settings = CreateSettingsModule(); });
  return settings;
}

void ApplyPriority(Host& host) {
  const Text p = ReadStored(host, u"vesk", u"priority");
  if (p.empty()) return;
  static const struct {
    const char16_t* word;
    DWORD priorityClass;
  } words[] = {{u"realtime", REALTIME_PRIORITY_CLASS},
               {u"high", HIGH_PRIORITY_CLASS},
               {u"normal", NORMAL_PRIORITY_CLASS},
               {u"idle", IDLE_PRIORITY_CLASS}};
  // "High" is lowered and matches "high". An unknown word changes nothing and is logged as it was
  // typed.
  const Text word = lower(p);
  for (const auto& w : words)
    if (word == w.word) {
      // Every matched word raises the main thread to the highest level within its class, "idle"
      // included.
      SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
      SetPriorityClass(GetCurrentProcess(), w.priorityClass);
      return;
    }
  Log(host, u"!log error in priority setting, onknown value " + p);
}

void ApplyColors(Host& host) {
  const Text u = ReadStored(host, u"vesk", u"usecolors");
  bool truth = false;  // a truth test that fails counts as false
  Try([&] { truth = host.evalBool(u); });
  if (!truth) return;
  // Set before the attempt, so a scheme that failed halfway is still restored when the cycle ends.
  ColorsApplied = true;
  Try([&] { ApplyColorScheme(host); });
}

// Strips U+0020 only; tabs stay. For "  a b " first is 2 and the last non-space is 4, so 3
// characters are kept: "a b".
Text TrimSpaces(const Text& s) {
  const auto first = s.find_first_not_of(u' ');
  if (first == Text::npos) return Text();
  return s.substr(first, s.find_last_not_of(u' ') - first + 1);
}

void LoadSections(Host& host) {
  std::vector<Text> sections;
  if (host.Settings) Try([&] { sections = host.Settings->GetSections(); });
  if (sections.empty()) {
    Box(u"No modules found to load, running vesk without modules is of no use.", u"No modules found",
        CriticalBox);
    host.QuitRequested = true;
    return;
  }
  for (Text& section : sections) {
    Text module;
    bool read = false;
    // read turns true only after GetKey and the trim have both succeeded; a section whose read
    // throws is skipped like one without a module.
    Try([&] { module = TrimSpaces(host.GetKey(section, u"module")), read = true; });
    if (!read || module.empty()) continue;
    int32_t result = 0;
    // A throw leaves result at 0, so just a positive return is logged, with the host's
    // LastLoadError as the reason.
    Try([&] { result = host.LoadPlugin(section, module); });
    if (result > 0) Log(host, u"!log Error loading " + module + u" as " + section + u" " + host.LastLoadError);
  }
}

// Empties the thread's queue without waiting. Calls and events delivered as window messages reach
// their handlers from here while the host idles.
void DispatchPending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// One load-run-unload pass. The settings store must exist before priority, colors and sections are
// read, and it must outlive the plugins, which may still read it while unloading.
void RunCycle(Host& host, const Text& arguments) {
  host.ResetTables();
  host.ServerAlive = true;
  Log(host, u"!log Loading vesk version " + VersionNumbers());
  // This local owns the store; host.Settings merely borrows it.
  std::unique_ptr<SettingsStore> settings = CreateSettings(host);
  host.Settings = settings.get();
  if (host.Settings)
    Try([&] {
      Text command = arguments;  // the module gets its own copy
      host.Settings->InitSettings(command);
    });
  ApplyPriority(host);
  ApplyColors(host);
  // Cleared before the plugins load, not after: a quit or reload requested during loading must
  // survive, and then the loop below is never entered.
  host.QuitRequested = false;
  host.ReloadRequested = false;
  LoadSections(host);

  while (!host.QuitRequested) {
    // Polling costs little processor time, but a message or a quit request can wait about 100 ms
    // before it is noticed.
    Sleep(100);
    DispatchPending();
  }

  Log(host, host.ReloadRequested ? u"!log vesk is reloading." : u"!log vesk is closing down.");
  Try([&] { host.UnloadPlugins(); });
  if (ColorsApplied) Try([&] { RestoreColorScheme(host); });
  // The borrowed pointer is cleared before the store is released, so the host never holds a
  // dangling one.
  host.Settings = nullptr;
  settings.reset();
  host.ServerAlive = false;
}

}  // namespace

// Verbs are served before the single-copy check, so "version" shows its box even while another
// copy runs.
[[noreturn]] void Main() {
  const Text arguments = CommandArguments();
  ServeVerbs(arguments);
  if (AnotherCopyRuns()) ExitProcess(0);

  // Static storage keeps these alive until the process ends, since the host, the evaluator and the
  // COM server keep using them after set-up. They are built only once this is known to be the sole
  // copy.
  static WinPlatform platform;
  static Host host(platform);
  static MessageBoxSink boxes;
  setDefaultMessageSink(&boxes);
  StartComServer(host);
  HWND window = HookShell();

  // RunCycle clears ReloadRequested at its start, so each further cycle needs a fresh request.
  do RunCycle(host, arguments);
  while (host.ReloadRequested);

  UnhookShellAndExit(window);
}

}  // namespace vesk::win32

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { vesk::win32::Main(); }
