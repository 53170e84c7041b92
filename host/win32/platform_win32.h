// The host core's view of Windows, implemented with the real functions.
#pragma once
#include "host/core/host.h"

namespace vesk::win32 {

class WinPlatform : public Platform {
 public:
  PluginRef CreatePlugin(const Text& progId) override;
  int32_t RegisterComponent(const Text& fileName, int32_t regFunction) override;
  Text InputBox(const Text& prompt, const Text& title, const Text& defaultText) override;
  int32_t ShellOpen(const Text& file, const Text& folder, int32_t show) override;
  void ShutdownDialog() override;
  void ShowAbout() override;
  void SetSysColors(const std::vector<int32_t>& indexes, const std::vector<uint32_t>& colors) override;
  uint32_t GetSysColor(int32_t index) override;
  int32_t DesktopWindow() override;
  bool GetWindowRect(int32_t hwnd, WindowRect& rect) override;
  bool GetSpecialFolder(int32_t owner, int32_t csidl, Text& path) override;
  int32_t ScreenWidth() override;
  int32_t ScreenHeight() override;
  Text ProgramFolder() override;
  std::unique_ptr<SettingsStore> CreateSettings() override;
  void ShowMessageBox(const Text& text, const Text& title, BoxIcon icon) override;
  void SetProcessPriority(uint32_t priorityClass) override;
  [[noreturn]] void EndProcess() override;
  void InstallShell(const Text& name, const Text& exe) override;
  void MakeTransparent(int32_t hwnd, int32_t color) override;
  bool PaintSkin(int32_t hwnd, const Text& bmp, int32_t ctop, int32_t cbottom, int32_t cleft,
                 int32_t cright) override;
};

}  // namespace vesk::win32
