#include "host/win32/platform_win32.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "host/core/shell_limits.h"
#include "host/win32/app_facts.h"
#include "runtime/win32/ansi_text.h"
#include "host/win32/com/create_object.h"
#include "host/win32/input_box.h"
#include "host/win32/install_win32.h"
#include "host/win32/register_component.h"
#include "host/win32/shell_ordinals.h"
#include "runtime/win32/module_path.h"
#include "runtime/win32/wide_text.h"
#include "infowindow/win32/about_window.h"
#include "host/win32/window_effects.h"

namespace vesk::win32 {

namespace {
// Going through intptr_t sign-extends the number to pointer width, so a handle that went out
// through fromHwnd comes back unchanged where its value fits 32 bits.
HWND toHwnd(int32_t h) { return reinterpret_cast<HWND>(static_cast<intptr_t>(h)); }
int32_t fromHwnd(HWND h) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(h)); }
}  // namespace

PluginRef WinPlatform::CreatePlugin(const Text& progId) { return createPlugin(progId); }

int32_t WinPlatform::RegisterComponent(const Text& fileName, int32_t regFunction) {
  // The win32:: prefix is needed: the bare name would find this member and recurse. The same holds
  // for InputBox and ShutdownDialog.
  return win32::RegisterComponent(fileName, regFunction);
}

Text WinPlatform::InputBox(const Text& prompt, const Text& title, const Text& defaultText) {
  return win32::InputBox(prompt, title, defaultText);
}

static_assert(sizeof(SHELLEXECUTEINFOA) == 60, "the shell expects the 32-bit record");
static_assert(LongestShellPath == MAX_PATH - 1, "a path and its NUL fill the ANSI shell's buffer");

int32_t WinPlatform::ShellOpen(const Text& file, const Text& folder, int32_t show) {
  const std::string f = toAnsi(file), d = toAnsi(folder);
  // A text the shell cannot hold would take the host down with the shell:
  // refuse it as the shell's own answer for a missing file would.
  if (!shellTakes(file, f.size(), d.size())) return SE_ERR_FNF;
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = GetActiveWindow();
  info.lpVerb = "open";
  info.lpFile = f.c_str();
  info.lpParameters = "";
  info.lpDirectory = d.c_str();
  info.nShow = show;
  if (ShellExecuteExA(&info)) {
    if (info.hProcess) CloseHandle(info.hProcess);
    return 0;
  }
  // 0 would read as success: a failure that reports no reason is still one.
  auto reason = static_cast<int32_t>(reinterpret_cast<intptr_t>(info.hInstApp));
  return reason != 0 ? reason : -1;
}

void WinPlatform::ShutdownDialog() { win32::ShutdownDialog(nullptr); }

void WinPlatform::ShowAbout() { about::showAbout(); }

void WinPlatform::SetSysColors(const std::vector<int32_t>& indexes, const std::vector<uint32_t>& colors) {
  const std::vector<INT> elements(indexes.begin(), indexes.end());
  const std::vector<COLORREF> values(colors.begin(), colors.end());
  const size_t count = std::min(elements.size(), values.size());
  if (count) ::SetSysColors(int(count), elements.data(), values.data());
}

// The leading :: picks the system function; without it the member would call itself.
uint32_t WinPlatform::GetSysColor(int32_t index) { return ::GetSysColor(index); }

int32_t WinPlatform::DesktopWindow() { return fromHwnd(GetDesktopWindow()); }

bool WinPlatform::GetWindowRect(int32_t hwnd, WindowRect& rect) {
  RECT r;
  if (!::GetWindowRect(toHwnd(hwnd), &r)) return false;
  rect = {int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
  return true;
}

bool WinPlatform::GetSpecialFolder(int32_t owner, int32_t csidl, Text& path) {
  LPITEMIDLIST list = nullptr;
  if (SHGetSpecialFolderLocation(toHwnd(owner), csidl, &list) != 0) return false;
  char buffer[260] = {};
  const BOOL found = SHGetPathFromIDListA(list, buffer);
  // Freed before the result is tested, so both outcomes release the list.
  CoTaskMemFree(list);
  if (found != TRUE) return false;
  Text p = fromAnsi(buffer);
  // An empty path still counts as success but leaves the caller's text as it was.
  if (!p.empty()) path = p;
  return true;
}

int32_t WinPlatform::ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t WinPlatform::ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
Text WinPlatform::ProgramFolder() { return moduleFolder(); }

std::unique_ptr<SettingsStore> WinPlatform::CreateSettings() { return createSettings(u"settings.CSettings"); }

void WinPlatform::ShowMessageBox(const Text& text, const Text& title, BoxIcon icon) {
  MessageBoxW(nullptr, wide(text), wide(title), MB_OK | (icon == BoxIcon::Critical ? MB_ICONERROR : 0));
}

void WinPlatform::SetProcessPriority(uint32_t priorityClass) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  SetPriorityClass(GetCurrentProcess(), priorityClass);
}

void WinPlatform::EndProcess() { ExitProcess(0); }

void WinPlatform::InstallShell(const Text& name, const Text& exe) {
  WinInstallPlatform installation;
  vesk::InstallShell(installation, name, exe);
}

void WinPlatform::MakeTransparent(int32_t hwnd, int32_t color) { transparant(toHwnd(hwnd), COLORREF(color)); }

bool WinPlatform::PaintSkin(int32_t hwnd, const Text& bmp, int32_t ctop, int32_t cbottom, int32_t cleft,
                            int32_t cright) {
  return stretch(toHwnd(hwnd), bmp, ctop, cbottom, cleft, cright);
}

}  // namespace vesk::win32
