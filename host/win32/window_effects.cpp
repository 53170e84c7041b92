#include "host/win32/window_effects.h"

#include <vector>

#include "contracts/com/holders.h"
#include "host/core/effects.h"
#include "runtime/win32/ansi_text.h"
#include "host/win32/os_version.h"

namespace vesk::win32 {

static_assert(sizeof(BITMAP) == 24, "the record GetObjectA fills");

namespace {

constexpr UINT LoadFromFileAsSection = LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION;  // 0x2050

bool layeredWindows() {
  readVersionInfo();
  return static_cast<int32_t>(VersionInfo.dwMajorVersion) >= 5;
}

struct Size {
  int32_t width = 0, height = 0;
};
// The whole window, frame included; nothing for a window that is none.
Size windowSize(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

void colourKey(HWND window, COLORREF key) {
  const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
  // The previous style comes back; 0 also when there was none.
  if (SetWindowLongA(window, GWL_EXSTYLE, style | WS_EX_LAYERED) != 0)
    SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
  SetLayeredWindowAttributes(window, key, 0, LWA_COLORKEY);
}

// The window's rectangle less every run of key pixels, row by row: one
// GetPixel per pixel, one subtraction per run.
void regionWithout(HWND window, COLORREF key) {
  const Size size = windowSize(window);
  com::WindowDc dc(window);
  com::Region region(CreateRectRgn(0, 0, size.width, size.height));
  std::vector<uint32_t> row(size_t(size.width > 0 ? size.width : 0));
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) row[size_t(x)] = GetPixel(dc.get(), x, y);
    for (const effects::Run& run : effects::keyRuns(row, key)) {
      com::Region cut(CreateRectRgn(run.first, y, run.last + 1, y + 1));
      CombineRgn(region.get(), region.get(), cut.get(), RGN_DIFF);
    }
  }
  // Once set, the region belongs to the window manager.
  if (SetWindowRgn(window, region.get(), TRUE)) region.detach();
}

}  // namespace

void transparant(HWND window, COLORREF key) {
  if (layeredWindows())
    colourKey(window, key);
  else
    regionWithout(window, key);
}

bool stretch(HWND window, const Text& bmp, int32_t ctop, int32_t cbottom, int32_t cleft, int32_t cright) {
  const Size size = windowSize(window);
  com::Bitmap bitmap(static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), toAnsi(bmp).c_str(), IMAGE_BITMAP, 0, 0, LoadFromFileAsSection)));
  if (!bitmap) return false;
  // The device context of no window is the whole screen's: a caller without
  // a window gets nothing painted, not a skin across the desktop.
  if (!window) return true;
  com::WindowDc dc(window);
  com::MemoryDc memory(CreateCompatibleDC(dc.get()));
  com::Selection selected(memory.get(), bitmap.get());
  BITMAP info{};
  GetObjectA(bitmap.get(), sizeof info, &info);
  const effects::SkinLayout layout =
      effects::layOutSkin({size.width, size.height, info.bmWidth, info.bmHeight, ctop, cbottom, cleft, cright});
  for (const effects::Copy& c : layout.corners)
    BitBlt(dc.get(), c.x, c.y, c.width, c.height, memory.get(), c.xs, c.ys, SRCCOPY);
  for (const effects::Section& s : layout.sections)
    FillSection(dc.get(), s.x, s.y, s.width, s.height, memory.get(), s.xs, s.ys, s.ws, s.hs, true);
  return true;
}

void FillSection(HDC destination, int32_t x, int32_t y, int32_t w, int32_t h, HDC source, int32_t xs, int32_t ys,
                 int32_t ws, int32_t hs, bool tile) {
  if (!tile) {
    StretchBlt(destination, x, y, w, h, source, xs, ys, ws, hs, SRCCOPY);
    return;
  }
  effects::tileSection({x, y, w, h, xs, ys, ws, hs}, [&](const effects::Copy& c) {
    BitBlt(destination, c.x, c.y, c.width, c.height, source, c.xs, c.ys, SRCCOPY);
  });
}

void SetOpacity(HWND window, int32_t percentage) {
  if (!layeredWindows()) return;
  const BYTE alpha = BYTE(effects::opacityAlpha(percentage));
  SetWindowLongA(window, GWL_EXSTYLE, WS_EX_LAYERED);
  SetLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA);
}

}  // namespace vesk::win32
