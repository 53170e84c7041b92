// The host's process-wide state and the operations of the host object over it.
// Portable: everything the host needs of Windows, COM, plug-ins and the settings
// module comes through the three interfaces below, so the logic is tested natively.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/version.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace vesk {

// What the host needs of a plug-in object (_IBasePlugin). The object is
// released when the last PluginRef to it lets go. Failures throw Error.
class PluginObject {
 public:
  virtual ~PluginObject() = default;
  virtual int32_t StartPlugin(Text& name) = 0;
  virtual void StopPlugin() = 0;
  virtual void Bang(const Text& name, const Text& arguments) = 0;
  // The descriptive properties, asked afresh on every read.
  virtual Text PluginName() = 0;
  virtual Text Copyright() = 0;
  virtual Text Version() = 0;
  virtual Text Description() = 0;
};
using PluginRef = std::shared_ptr<PluginObject>;

// What the host needs of the settings module (_ISettings). Failures throw Error.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual void InitSettings(Text& command) = 0;
  virtual void SetKey(const Text& section, const Text& key, const Text& value) = 0;
  virtual Text GetKey(const Text& section, const Text& key) = 0;
  virtual void DelKey(const Text& section, Text& key) = 0;
  virtual void DelSection(const Text& section) = 0;
  virtual void CreateSection(const Text& section) = 0;
  // The section names that stand at positions 1 to the upper bound; none for
  // upper bound 0, an empty array or no array.
  virtual std::vector<Text> GetSections() = 0;
  // The key names at positions 0 to one below the upper bound.
  virtual std::vector<Text> GetKeys(const Text& section) = 0;
};

struct WindowRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

enum class BoxIcon { None, Critical };

// The Windows services the host logic calls. The product implements them with
// the real functions; native tests with fakes.
class Platform {
 public:
  virtual ~Platform() = default;
  // Creates "<module>.CPlugin" through COM and asks for _IBasePlugin. Throws
  // Error 429 when no class is registered under the identifier.
  virtual PluginRef CreatePlugin(const Text& progId) = 0;
  // CServer.RegisterComponent: status 0, -1, -2 or -3.
  virtual int32_t RegisterComponent(const Text& fileName, int32_t regFunction) = 0;
  // A one-line input prompt (dispatches messages while open); empty text when
  // cancelled.
  virtual Text InputBox(const Text& prompt, const Text& title, const Text& defaultText) = 0;
  // ShellExecuteEx with the verb "open": 0 on success, else the shell's hInstApp.
  virtual int32_t ShellOpen(const Text& file, const Text& folder, int32_t show) = 0;
  virtual void ShutdownDialog() = 0;
  virtual void ShowAbout() = 0;
  // SetSysColors: one call for all elements, set in array order (a later
  // element of the same index wins). Both arrays have the same length.
  virtual void SetSysColors(const std::vector<int32_t>& indexes, const std::vector<uint32_t>& colors) = 0;
  virtual uint32_t GetSysColor(int32_t index) = 0;
  virtual int32_t DesktopWindow() = 0;  // GetDesktopWindow
  virtual bool GetWindowRect(int32_t hwnd, WindowRect& rect) = 0;
  // GetSpecialFolder: true when the folder has a file-system path; `path` is
  // written only when that path is not empty.
  virtual bool GetSpecialFolder(int32_t owner, int32_t csidl, Text& path) = 0;
  virtual int32_t ScreenWidth() = 0;
  virtual int32_t ScreenHeight() = 0;
  virtual Text ProgramFolder() = 0;  // without a trailing "\"

  // What a host cycle needs beyond the host object's operations.
  // Creates "settings.CSettings" through COM and asks for _ISettings. Throws
  // Error 429 when no class is registered under the identifier.
  virtual std::unique_ptr<SettingsStore> CreateSettings() = 0;
  // A modal box with one OK button, owned by no window; its loop dispatches
  // messages, so host work may re-enter while it is up.
  virtual void ShowMessageBox(const Text& text, const Text& title, BoxIcon icon) = 0;
  // The current thread at THREAD_PRIORITY_HIGHEST, then the process in
  // `priorityClass` (a Windows priority class value).
  virtual void SetProcessPriority(uint32_t priorityClass) = 0;
  // Ends the process at once, without any of the exit steps.
  [[noreturn]] virtual void EndProcess() = 0;
  // Makes `exe` the Windows shell and tells the user how it went (the
  // registry, system.ini and boxes of the real system behind InstallShell).
  virtual void InstallShell(const Text& name, const Text& exe) = 0;

  // Window effects, acting once on the window and keeping nothing.
  // MakeTransparent: pixels of colour `color` become transparent.
  virtual void MakeTransparent(int32_t hwnd, int32_t color) = 0;
  // PaintSkin: paints the bitmap file `bmp` as a nine-slice skin with the
  // bands ctop, cbottom, cleft, cright; false (nothing painted) when the file
  // gives no bitmap.
  virtual bool PaintSkin(int32_t hwnd, const Text& bmp, int32_t ctop, int32_t cbottom, int32_t cleft,
                         int32_t cright) = 0;
};

// One loaded plug-in instance. `Serial` identifies the entry for walks that
// must not visit an entry removed meanwhile.
struct PluginEntry {
  Text Name;
  PluginRef Plugin;
  int32_t Window = 0;
  uint64_t Serial = 0;
};

// One registered bang word.
struct BangEntry {
  Text Bang;
  Text Owner;
  uint64_t Serial = 0;
  // Where the owner's entry stood in Plugins when the dispatcher last found
  // it, trusted only while the entry there still has that serial: entries are
  // only appended or taken out, never renamed, and serials are never reused,
  // so an entry still in its place is still the first of that name.
  size_t ownerAt = 0;
  uint64_t ownerSerial = 0;  // 0: not found yet
};

// A colour name the host knows, lower-cased, with its system-colour index.
struct ColorName {
  Text Name;
  int16_t Index = 0;
};

constexpr int32_t VersionMajor = VESK_VERSION_MAJOR;
constexpr int32_t VersionMinor = VESK_VERSION_MINOR;
constexpr int32_t VersionRevision = VESK_VERSION_REVISION;

// The process-wide host state. Tables hold real entries only: the empty
// placeholder of position 0 shows only as element 0 of LoadedPlugins.
class Host {
 public:
  explicit Host(Platform& platform) : platform_(platform) {}
  Platform& platform() { return platform_; }

  SettingsStore* Settings = nullptr;  // the current cycle's settings module
  bool ServerAlive = false;           // the cycle's host object `Server` exists
  bool QuitRequested = false;
  bool ReloadRequested = false;
  int32_t DesktopWindow = 0;
  std::vector<PluginEntry> Plugins;
  std::vector<BangEntry> Bangs;
  std::vector<Text> LogBuffer;
  std::vector<ColorName> ColorNames;
  // The applied colour scheme, entry by entry in the order applied: index, new
  // colour, colour in force before. Kept from one cycle to the next.
  std::vector<int32_t> ColorIndexes;
  std::vector<uint32_t> ColorValues;
  std::vector<uint32_t> SavedColors;
  // Description of the error whose number LoadPlugin returned last.
  Text LastLoadError;

  // Empties the plug-in, bang, log and colour-name tables (start of a cycle).
  void ResetTables();

  // Command language.
  void Execute(const Text& textline);
  void RegisterBang(const Text& provider, const Text& name);

  // Plug-in table.
  int32_t LoadPlugin(Text& name, const Text& plugin);
  void UnloadPlugin(const Text& name);
  void UnloadPlugins();
  std::vector<PluginRef> LoadedPlugins();  // element 0 empty, then one per entry
  PluginEntry* FindPlugin(TextView name);   // first entry of that name, or null

  // Settings facade.
  SettingsStore& settings();  // throws Error 91 between cycles
  Text GetKey(const Text& section, const Text& key);
  Text GetKeyEx(const Text& section, const Text& key, const Text& defaultText);
  Text GetRawKey(const Text& section, const Text& key);
  bool evalBool(const Text& what);
  double evalNum(const Text& what);
  Text Version();
  void SetDesktop(int32_t hwnd);
  int32_t GetDesktop();

  // The skin of CServer.stretch; a file that gives no bitmap is logged.
  void stretch(int32_t hwnd, const Text& bmp, int32_t ctop, int32_t cbottom, int32_t cleft, int32_t cright);

  // Variables and colour names.
  Text ExpandVariables(const Text& text);
  int32_t GetColorIndex(TextView name);

  uint64_t nextSerial() { return ++serial_; }

 private:
  void ExecuteBang(const Text& command);
  void DispatchBang(const Text& word, const Text& arguments);
  void RunFile(const Text& file, const Text& folder, int32_t show);
  // An entry whose StopPlugin is under way; `takenOut` once an UnloadPlugin
  // from inside that call has removed it and said so.
  struct StopRecord {
    uint64_t serial;
    bool takenOut;
  };
  // Calls StopPlugin; true when the instance was unloaded meanwhile.
  bool StopEntry(PluginRef plugin, uint64_t serial);
  StopRecord* Stopping(uint64_t serial);  // null unless its StopPlugin is under way

  Platform& platform_;
  uint64_t serial_ = 0;
  int reportingMissingOwner_ = 0;
  uint64_t logReplaysFinished_ = 0;  // replays of LogBuffer that emptied it, to notice a nested one
  std::vector<StopRecord> stopping_;  // innermost last
};

// Path helpers: only "\" separates.
Text GetFileName(TextView path);  // text after the last "\"
Text GetFilePath(TextView path);  // text up to and including the last "\"

}  // namespace vesk
