// Variable references in settings values on the real vesk.exe: what the
// names stand for on this system, read back through CServer.GetKey from
// another process, the trace lines that dotted names send, and "module"
// values that name their module through a variable.
#include "host/version.h"
#include <shlobj.h>

#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

using Expansion = HostRun;

std::string withoutSlash(std::string folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

// Every special folder name, as the shell of this system answers it here.
TEST_F(Expansion, SpecialFoldersScreenAndProgramFolder) {
  const struct {
    const char* name;
    int csidl;
  } folders[] = {
      {"programs", CSIDL_PROGRAMS},
      {"Personal", CSIDL_PERSONAL},  // names are compared without regard to case
      {"favorites", CSIDL_FAVORITES},
      {"startup", CSIDL_STARTUP},
      {"recent", CSIDL_RECENT},
      {"sendto", CSIDL_SENDTO},
      {"nethood", CSIDL_NETHOOD},
      {"FONTS", CSIDL_FONTS},
      {"templates", CSIDL_TEMPLATES},
      {"startmenu", CSIDL_STARTMENU},
      {"common_startmenu", CSIDL_COMMON_STARTMENU},
      {"common_programs", CSIDL_COMMON_PROGRAMS},
      {"common_startup", CSIDL_COMMON_STARTUP},
      {"common_desktopdirectory", CSIDL_COMMON_DESKTOPDIRECTORY},
      {"desktopdirectory", CSIDL_DESKTOPDIRECTORY},
      {"appdata", CSIDL_APPDATA},
      {"printhood", CSIDL_PRINTHOOD},
  };
  std::string settings = "[a]\nmodule=probe.dll\n[t]\n";
  for (const auto& f : folders) settings += std::string(f.name) + "=$" + f.name + "$\n";
  settings += "fontfile=$fonts$\\arial.ttf\n";
  settings += "screen=$screenwidth$x$ScreenHeight$\n";
  settings += "veskpath=$veskpath$\n";
  ASSERT_TRUE(startLoaded(settings, "a.StartPlugin a"));
  Client client;
  ASSERT_TRUE(client);

  int withPath = 0;
  for (const auto& f : folders) {
    SCOPED_TRACE(f.name);
    char path[MAX_PATH] = {};
    const bool has = SHGetFolderPathA(nullptr, f.csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK && *path;
    // A folder without a path on this system leaves its reference in place.
    // Wine's shell ends the path of the documents folder with a "\".
    EXPECT_EQ(withoutSlash(client.GetKey("t", f.name)), has ? std::string(path) : std::string("$") + f.name + "$");
    withPath += has;
  }
  EXPECT_GE(withPath, 10) << "the prefix has its usual folders";
  char fonts[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_FONTS, nullptr, SHGFP_TYPE_CURRENT, fonts), S_OK);
  EXPECT_EQ(client.GetKey("t", "fontfile"), std::string(fonts) + "\\arial.ttf");

  EXPECT_EQ(client.GetKey("t", "screen"),
            std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)));
  const std::string veskPath = client.GetKey("t", "veskpath");
  EXPECT_EQ(veskPath, withoutSlash(binFolder()));
  quitAndWait();
}

// The probe's window is the host's own; this process moves it and reads its
// geometry back through the instance's name.
TEST_F(Expansion, WindowReferencesReadTheInstancesRealWindow) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
[shown]
module=probe.dll
window=1
[t]
geometry=$shown.window.x$,$shown.window.y$,$shown.window.width$,$shown.window.height$
spelled=$Shown.WINDOW.Width$
nowindow=$a.window.width$
kept=$shown.window.width$/$a.window.width$
otherpart=$shown.frame.width$
otherattribute=$shown.window.left$
noinstance=$nobody.window.width$
setting=[$a.bangs$]
)", logged("a", "Loaded module probe.dll as shown")));
  HWND window = FindWindowA("Static", "shown");
  ASSERT_NE(window, nullptr);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  ASSERT_EQ(owner, host->id());
  Client client;
  ASSERT_TRUE(client);

  // Left of the primary screen: a negative x.
  const struct {
    int x, y, width, height;
  } places[] = {{40, 30, 300, 45}, {-37, 12, 123, 456}};
  for (const auto& p : places) {
    ASSERT_TRUE(SetWindowPos(window, nullptr, p.x, p.y, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE));
    RECT r;
    ASSERT_TRUE(GetWindowRect(window, &r));
    const std::string width = std::to_string(r.right - r.left);
    EXPECT_EQ(client.GetKey("t", "geometry"), std::to_string(r.left) + "," + std::to_string(r.top) + "," + width +
                                                  "," + std::to_string(r.bottom - r.top));
    EXPECT_EQ(client.GetKey("t", "spelled"), width);
    // An instance without a window (handle 0) reads nothing: 0 at first, the
    // rectangle read before in the same expansion after that.
    EXPECT_EQ(client.GetKey("t", "nowindow"), "0");
    EXPECT_EQ(client.GetKey("t", "kept"), width + "/" + width);
  }
  EXPECT_EQ(client.GetKey("t", "otherpart"), "$shown.frame.width$");
  EXPECT_EQ(client.GetKey("t", "otherattribute"), "$shown.window.left$");
  EXPECT_EQ(client.GetKey("t", "noinstance"), "$nobody.window.width$");
  EXPECT_EQ(client.GetKey("t", "setting"), "[!log]");
  quitAndWait();
}

// Every pass over a dotted name sends its trace lines to the plug-ins that
// registered "!log", before the value comes back to the caller.
TEST_F(Expansion, DottedNamesSendTraceLines) {
  ASSERT_TRUE(startLoaded(R"(
[a]
module=probe.dll
bangs=!log
greeting=hello
[shown]
module=probe.dll
window=1
[t]
window=$Shown.window.Width$
setting=$a.greeting$
)", logged("a", "Loaded module probe.dll as shown")));
  Client client;
  ASSERT_TRUE(client);
  RECT r{};
  ASSERT_TRUE(GetWindowRect(FindWindowA("Static", "shown"), &r));
  const size_t before = journal.lines().size();
  EXPECT_EQ(client.GetKey("t", "window"), std::to_string(r.right - r.left));
  EXPECT_EQ(client.GetKey("t", "setting"), "hello");
  std::vector<std::string> traced;
  const auto lines = journal.lines();
  for (size_t i = before; i < lines.size(); ++i)
    if (lines[i].rfind("a.Bang !log|", 0) == 0) traced.push_back(lines[i].substr(12));
  EXPECT_EQ(traced, (std::vector<std::string>{"module=Shown key=window.Width", "attr=Width key=window",
                                               "module=a key=greeting"}))
      << journal.dump();
  quitAndWait();
}

using ModuleVariable = HostRun;

// A copy of the probe under a name of its own lives in the scratch folder
// only, so its class is registered from the path that the expansion made.
class CopiedProbe {
 public:
  explicit CopiedProbe(const std::string& folder) : file_(folder + "\\expanded.dll") {
    CopyFileA((binFolder() + "probe.dll").c_str(), file_.c_str(), FALSE);
    unregister();  // an earlier run may have left its class behind
  }
  ~CopiedProbe() { unregister(); }
  const std::string& file() const { return file_; }

 private:
  void unregister() const {
    HMODULE module = LoadLibraryA(file_.c_str());
    if (!module) return;
    if (auto entry = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllUnregisterServer"))) entry();
    FreeLibrary(module);
  }
  std::string file_;
};

TEST_F(ModuleVariable, ModulesNamedThroughVariablesLoad) {
  CopiedProbe copy(scratch.path());
  ASSERT_TRUE(startLoaded(R"(
[vesk]
modules=)" + scratch.path() + R"(
probefile=probe.dll
[a]
module=$vesk.probefile$
bangs=!log
file=probe.dll
[b]
module=  $veskpath$\probe.dll
[c]
module=$a.file$
[d]
module=$modules$\expanded.dll
)", "d.StartPlugin d"));
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module " + copy.file() + " as d"))) << journal.dump();
  std::vector<std::string> lines;
  for (const std::string& line : journal.lines())
    if (line.rfind("a.Bang !log|", 0) == 0) lines.push_back(line.substr(12));
  // The trace line of "a"'s own module value waits until "a" registers "!log".
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Loading vesk version " VESK_VERSION_BUILD,
                       "module=vesk key=probefile",
                       "Loaded module probe.dll as a",
                       "Loaded module " + binFolder() + "probe.dll as b",
                       "module=a key=file",
                       "Loaded module probe.dll as c",
                       "Loaded module " + copy.file() + " as d",
                   }));
  quitAndWait();
}

}  // namespace
