// The effects' routines that no operation of the host object reaches from
// outside, on a window of this process (whose pixels only this process sees):
// SetOpacity, and FillSection without tiling.
#include "host/win32/window_effects.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "contracts/com/holders.h"
#include "runtime/error.h"
#include "tests/support/kept_pixels.h"

using namespace vesk;

namespace {

// A visible popup that never paints itself, destroyed at the end.
class Window {
 public:
  Window(int width, int height, DWORD exStyle = 0) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = vesk::testing::keepPixels;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"vesk.effects.test";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(exStyle, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                            nullptr, wc.hInstance, nullptr);
  }
  ~Window() { DestroyWindow(hwnd_); }
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

TEST(WindowOpacity, TheWholeWindowLayeredAtThePercentage) {
  Window window(10, 10, WS_EX_TOOLWINDOW);
  ASSERT_TRUE(window.get());
  const struct {
    int32_t percentage;
    BYTE alpha;
  } cases[] = {{50, 128}, {30, 76}, {100, 255}, {0, 0}};
  for (const auto& c : cases) {
    win32::SetOpacity(window.get(), c.percentage);
    EXPECT_EQ(GetWindowLongA(window.get(), GWL_EXSTYLE), WS_EX_LAYERED) << "every other style dropped";
    COLORREF key = 1;
    BYTE alpha = 1;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window.get(), &key, &alpha, &flags));
    EXPECT_EQ(alpha, c.alpha) << c.percentage;
    EXPECT_EQ(flags, DWORD(LWA_ALPHA));
  }
  // No alpha value: an overflow, and the window is left as it was.
  try {
    win32::SetOpacity(window.get(), 101);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), errors::Overflow);
  }
  BYTE alpha = 1;
  ASSERT_TRUE(GetLayeredWindowAttributes(window.get(), nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 0);
}

TEST(SectionFill, WithoutTilingTheSourceIsStretchedOnceOverTheSection) {
  Window window(8, 6);
  ASSERT_TRUE(window.get());
  com::WindowDc dc(window.get());
  // A 2 x 2 source: red, green / blue, white.
  com::MemoryDc source(CreateCompatibleDC(dc.get()));
  com::Bitmap bitmap(CreateCompatibleBitmap(dc.get(), 2, 2));
  com::Selection selected(source.get(), bitmap.get());
  const COLORREF colours[2][2] = {{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) SetPixel(source.get(), x, y, colours[y][x]);
  const RECT all{0, 0, 8, 6};
  FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  win32::FillSection(dc.get(), 2, 1, 4, 4, source.get(), 0, 0, 2, 2, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 5;
      const COLORREF expected = inside ? colours[(y - 1) / 2][(x - 2) / 2] : 0;
      EXPECT_EQ(GetPixel(dc.get(), x, y), expected) << x << "," << y;
    }
  // Tiled, the same call repeats the source instead: a 2 x 2 tile over 3 x 3.
  FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  win32::FillSection(dc.get(), 0, 0, 3, 3, source.get(), 0, 0, 2, 2, true);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(GetPixel(dc.get(), x, y), colours[y % 2][x % 2]) << x << "," << y;
  EXPECT_EQ(GetPixel(dc.get(), 3, 0), 0u);
}

}  // namespace
