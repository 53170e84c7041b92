// Window effects on a real window: a probe instance's window, which lives in
// the host's process (the only process that sees its pixels). The probe paints
// it, reads its pixels and region back; this process calls the host object
// and reads the window's style and layered attributes.
#include <shlwapi.h>

#include <cstdio>

#include "tests/wine/host_run.h"

using namespace vesk::wine;

namespace {

constexpr COLORREF Magenta = 0xFF00FF;
constexpr COLORREF Green = 0x00FF00;

// The settings of a host with a log plug-in and probe windows `names`,
// which answer "!paint", "!pixels" and "!region".
std::string withWindows(std::initializer_list<const char*> names, const std::string& logExtra = "") {
  std::string s = "[a]\nmodule=probe.dll\nbangs=!log\n" + logExtra;
  for (const char* name : names)
    s += std::string("[") + name + "]\nmodule=probe.dll\nwindow=shown\nbangs=!paint !pixels !region\n";
  return s;
}

// The text after "<instance>.<what> " of the last such line that appears
// after `from` lines of the journal.
std::string reply(const Journal& journal, const std::string& instance, const std::string& what, size_t from) {
  const std::string prefix = instance + "." + what + " ";
  std::string text;
  waitUntil([&] {
    const auto lines = journal.lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) text = lines[i].substr(prefix.size());
    return !text.empty();
  });
  return text;
}

// The handle that probe instance `instance` journalled for its window.
HWND windowOf(const Journal& journal, const std::string& instance) {
  const std::string handle = reply(journal, instance, "Window", 0);
  return handle.empty() ? nullptr : reinterpret_cast<HWND>(std::stol(handle));
}

// Appends " <colour>" as the probe writes a pixel.
void appendPixel(std::string& line, COLORREF c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, " %06lx", static_cast<unsigned long>(c));
  line += buffer;
}

class Windows : public HostRun {
 protected:
  // Resizes the window (its client area is the whole window) from here.
  static void size(HWND window, int width, int height) {
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE));
  }
  HRESULT transparant(HWND window, COLORREF key) {
    Client client;
    return client ? client.call(L"transparant", {number(long(reinterpret_cast<INT_PTR>(window))), number(long(key))})
                  : E_FAIL;
  }
  static std::vector<VARIANT> skin(HWND window, const std::string& bmp, long top, long bottom, long left,
                                   long right) {
    return {number(long(reinterpret_cast<INT_PTR>(window))), text(bmp), number(top), number(bottom),
            number(left), number(right)};
  }
  HRESULT stretch(HWND window, const std::string& bmp, long top, long bottom, long left, long right) {
    Client client;
    return client ? client.call(L"stretch", skin(window, bmp, top, bottom, left, right)) : E_FAIL;
  }
  // What the probe instance answers to `word` (a bang it registered).
  std::string ask(const std::string& instance, const std::string& word, const std::string& what) {
    const size_t from = journal.lines().size();
    if (send(word + " " + instance) != S_OK) return "send failed";
    return reply(journal, instance, what, from);
  }
};

using LayeredWindows = Windows;
using Regions = Windows;
using Skins = Windows;

// The host's calls of SetLayeredWindowAttributes, as the probe's spy saw
// them since `from` lines of the journal.
std::vector<std::string> layeredCalls(const Journal& journal, size_t from) {
  std::vector<std::string> calls;
  const auto lines = journal.lines();
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind("spy.SetLayeredWindowAttributes ", 0) == 0) calls.push_back(lines[i].substr(31));
  return calls;
}
std::string handle(HWND window) { return std::to_string(reinterpret_cast<INT_PTR>(window)); }

TEST_F(LayeredWindows, TheKeyComesWithTheLayeredStyleOnWhateverStylesWereThere) {
  start(withWindows({"plain", "styled"}, "spy=1\n"));
  HWND plain = windowOf(journal, "plain"), styled = windowOf(journal, "styled");
  ASSERT_TRUE(plain && styled) << journal.dump();
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as styled"))) << journal.dump();
  ASSERT_EQ(GetWindowLongA(plain, GWL_EXSTYLE), 0);
  SetWindowLongA(styled, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  ASSERT_EQ(GetWindowLongA(styled, GWL_EXSTYLE), WS_EX_TOOLWINDOW);

  const size_t before = journal.lines().size();
  EXPECT_EQ(transparant(plain, Magenta), S_OK);
  EXPECT_EQ(transparant(styled, Green), S_OK);
  // The alpha call only where an extended style was there before; Wine keeps
  // no trace of it once the key call follows, so the spy shows it.
  EXPECT_EQ(layeredCalls(journal, before),
            (std::vector<std::string>{handle(plain) + " ff00ff 0 1", handle(styled) + " 000000 255 2",
                                      handle(styled) + " 00ff00 0 1"}))
      << journal.dump();
  const struct {
    HWND window;
    LONG style;
    COLORREF key;
  } expected[] = {{plain, WS_EX_LAYERED, Magenta}, {styled, WS_EX_TOOLWINDOW | WS_EX_LAYERED, Green}};
  for (const auto& e : expected) {
    EXPECT_EQ(GetWindowLongA(e.window, GWL_EXSTYLE), e.style);
    COLORREF key = 0;
    BYTE alpha = 7;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(e.window, &key, &alpha, &flags));
    EXPECT_EQ(key, e.key);
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY));  // the key call comes last and sets only the key
  }
  // Again on a window that is layered already: a new key, the style kept.
  const size_t again = journal.lines().size();
  EXPECT_EQ(transparant(plain, 0x123456), S_OK);
  EXPECT_EQ(layeredCalls(journal, again),
            (std::vector<std::string>{handle(plain) + " 000000 255 2", handle(plain) + " 123456 0 1"}));
  COLORREF key = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(plain, &key, nullptr, &flags));
  EXPECT_EQ(key, COLORREF(0x123456));
  EXPECT_EQ(flags, DWORD(LWA_COLORKEY));
  EXPECT_EQ(GetWindowLongA(plain, GWL_EXSTYLE), WS_EX_LAYERED);
  // No window at all: the call still returns normally.
  EXPECT_EQ(transparant(nullptr, Magenta), S_OK);
  EXPECT_EQ(transparant(reinterpret_cast<HWND>(0x7777), Magenta), S_OK);
  EXPECT_EQ(ask("plain", "!region", "Region"), "none") << "no region on the layered path";
  quitAndWait();
}

// A copy of vesk.exe beside the fixtures that Wine reports as Windows NT 4.0.
class OlderWindows {
 public:
  OlderWindows() {
    CopyFileA((binFolder() + "vesk.exe").c_str(), exe().c_str(), FALSE);
    RegCreateKeyExA(HKEY_CURRENT_USER, key().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr);
    RegSetValueExA(key_, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("nt40"), 5);
    RegCloseKey(key_);
  }
  ~OlderWindows() {
    SHDeleteKeyA(HKEY_CURRENT_USER, key().c_str());
    waitUntil([&] { return DeleteFileA(exe().c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND; }, 5000);
  }
  static std::string exe() { return binFolder() + "vesknt4.exe"; }

 private:
  static std::string key() { return "Software\\Wine\\AppDefaults\\vesknt4.exe"; }
  HKEY key_ = nullptr;
};

TEST_F(Regions, BeforeVersion5TheRegionLosesEveryRunOfKeyPixels) {
  OlderWindows older;
  start(withWindows({"keyed", "clean"}), OlderWindows::exe());
  HWND keyed = windowOf(journal, "keyed"), clean = windowOf(journal, "clean");
  ASSERT_TRUE(keyed && clean) << journal.dump();
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as clean"))) << journal.dump();
  size(keyed, 20, 10);
  size(clean, 7, 4);
  const std::string m = std::to_string(Magenta);
  // Green, with the key at columns 3 to 5 and 9 of row 2, all of row 5, and
  // the first and last column of row 7.
  ASSERT_EQ(send("!paint keyed " + std::to_string(Green) + " 0 0 20 10 " + m + " 3 2 3 1 " + m + " 9 2 1 1 " + m +
                 " 0 5 20 1 " + m + " 0 7 1 1 " + m + " 19 7 1 1"),
            S_OK);
  ASSERT_EQ(send("!paint clean 255 0 0 7 4"), S_OK);  // red: no key pixel at all
  const std::string pixels = ask("keyed", "!pixels", "Pixels");
  ASSERT_EQ(pixels.substr(0, 6), "20x10 ");
  ASSERT_EQ(pixels.substr(6 + (2 * 20 + 3) * 7, 20), "ff00ff ff00ff ff00ff") << "the paint is in place";

  EXPECT_EQ(transparant(keyed, Magenta), S_OK);
  EXPECT_EQ(transparant(clean, Magenta), S_OK);
  EXPECT_EQ(ask("keyed", "!region", "Region"),
            "0,0,20,2 "                     // rows 0 and 1
            "0,2,3,3 6,2,9,3 10,2,20,3 "    // row 2 less 3-5 and 9
            "0,3,20,5 "                     // rows 3 and 4; row 5 is gone
            "0,6,20,7 "                     // row 6
            "1,7,19,8 "                     // row 7 less its first and last column
            "0,8,20,10");                   // rows 8 and 9
  EXPECT_EQ(ask("clean", "!region", "Region"), "0,0,7,4") << "the full rectangle";
  EXPECT_EQ(GetWindowLongA(keyed, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "no layered window before version 5";
  // Positions outside the client area are no colour: a key of -1 removes nothing.
  EXPECT_EQ(transparant(clean, CLR_INVALID), S_OK);
  EXPECT_EQ(ask("clean", "!region", "Region"), "0,0,7,4");
  EXPECT_EQ(transparant(nullptr, Magenta), S_OK);
  quitAndWait();
}

// A 24-bit bitmap file whose every pixel has a colour of its own.
COLORREF bitmapPixel(int x, int y) { return RGB(30 * x + 5, 30 * y + 5, 77); }

std::string writeBitmap(const Scratch& scratch, const std::string& name, int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  std::string bytes(size_t(54 + stride * height), '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put32(2, uint32_t(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  bytes[26] = 1, bytes[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = bitmapPixel(x, y);
      const size_t at = size_t(54 + (height - 1 - y) * stride + x * 3);  // bottom-up, BGR
      bytes[at] = char(GetBValue(c)), bytes[at + 1] = char(GetGValue(c)), bytes[at + 2] = char(GetRValue(c));
    }
  return scratch.write(name, bytes);
}

// Which bitmap column a window column shows along one axis of a nine-slice
// skin: the bands unscaled at both ends, the middle tiled from its start.
int source(int at, int windowSize, int bitmapSize, int low, int high) {
  if (at < low) return at;
  if (at >= windowSize - high) return bitmapSize - high + (at - (windowSize - high));
  return low + (at - low) % (bitmapSize - high - low);
}

std::string expectedSkin(int W, int H, int bw, int bh, int T, int B, int L, int R) {
  std::string line = std::to_string(W) + "x" + std::to_string(H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) appendPixel(line, bitmapPixel(source(x, W, bw, L, R), source(y, H, bh, T, B)));
  return line;
}

std::string solid(int W, int H, COLORREF c) {
  std::string line = std::to_string(W) + "x" + std::to_string(H);
  for (int i = 0; i < W * H; ++i) appendPixel(line, c);
  return line;
}

TEST_F(Skins, CornersStayWholeEdgesAndCentreAreTiledAndCut) {
  start(withWindows({"w"}));
  HWND window = windowOf(journal, "w");
  ASSERT_TRUE(window) << journal.dump();
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as w"))) << journal.dump();
  // Bitmap 8 x 7 with bands top 2, bottom 1, left 2, right 1: a 5 x 4 centre
  // tile. On 24 x 14 the middle is 21 x 11: tiles 5, 5, 5, 5 and a cut 1
  // across, 4, 4 and a cut 3 down.
  const std::string bmp = writeBitmap(scratch, "skin.bmp", 8, 7);
  size(window, 24, 14);
  ASSERT_EQ(send("!paint w 1193046 0 0 24 14"), S_OK);
  ASSERT_EQ(ask("w", "!pixels", "Pixels"), solid(24, 14, 0x123456));

  // Files that give no bitmap: the log line, nothing painted.
  const std::string missing = scratch.path() + "\\no such skin.bmp";
  const std::string notABitmap = scratch.write("text.bmp", "no bitmap here\n");
  for (const std::string& file : {missing, notABitmap}) {
    EXPECT_EQ(stretch(window, file, 2, 1, 2, 1), S_OK);
    EXPECT_TRUE(journal.waitFor(logged("a", "Error: file " + file + " wasn't found"))) << journal.dump();
  }
  EXPECT_EQ(ask("w", "!pixels", "Pixels"), solid(24, 14, 0x123456));

  EXPECT_EQ(stretch(window, bmp, 2, 1, 2, 1), S_OK);
  EXPECT_EQ(ask("w", "!pixels", "Pixels"), expectedSkin(24, 14, 8, 7, 2, 1, 2, 1));
  // Other bands on the same bitmap: top 1, bottom 3, left 3, right 2, a 3 x 3
  // tile; 17 x 9 leaves a 12 x 5 middle: whole tiles across, a cut row down.
  size(window, 17, 9);
  ASSERT_EQ(send("!paint w 1193046 0 0 17 9"), S_OK);
  EXPECT_EQ(stretch(window, bmp, 1, 3, 3, 2), S_OK);
  EXPECT_EQ(ask("w", "!pixels", "Pixels"), expectedSkin(17, 9, 8, 7, 1, 3, 3, 2));
  // No window: nothing to paint, the call returns normally.
  EXPECT_EQ(stretch(nullptr, bmp, 2, 1, 2, 1), S_OK);
  quitAndWait();
}

// A bitmap exactly as wide as its side bands: the top and bottom edges and the
// centre draw nothing, the corners and side edges are drawn.
TEST_F(Skins, ABitmapWithoutRoomBetweenItsBandsPaintsOnlyCornersAndSides) {
  start(withWindows({"w"}));
  HWND window = windowOf(journal, "w");
  ASSERT_TRUE(window) << journal.dump();
  ASSERT_TRUE(journal.waitFor(logged("a", "Loaded module probe.dll as w"))) << journal.dump();
  const std::string bmp = writeBitmap(scratch, "narrow.bmp", 3, 5);
  size(window, 9, 8);
  ASSERT_EQ(send("!paint w 1193046 0 0 9 8"), S_OK);
  EXPECT_EQ(stretch(window, bmp, 1, 1, 2, 1), S_OK);
  std::string expected = "9x8";
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) {
      const bool side = x < 2 || x >= 8;
      appendPixel(expected, side ? bitmapPixel(source(x, 9, 3, 2, 1), source(y, 8, 5, 1, 1)) : 0x123456);
    }
  EXPECT_EQ(ask("w", "!pixels", "Pixels"), expected);
  quitAndWait();
}

TEST_F(Skins, AFailingLogLineReachesTheCaller) {
  start(withWindows({"w"}, "fail=Bang\n"));
  HWND window = windowOf(journal, "w");
  ASSERT_TRUE(window) << journal.dump();
  ASSERT_TRUE(journal.waitFor("a.Bang !log|Loaded module probe.dll as w")) << journal.dump();
  const Failure failure = Client().failure(L"stretch", skin(window, "C:\\nothing.bmp", 1, 1, 1, 1));
  EXPECT_EQ(failure.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(failure.scode, HRESULT(0x800A03EA));  // error 1002
  EXPECT_EQ(failure.description, "a.Bang failed on purpose");
  EXPECT_TRUE(journal.has("a.Bang !log|Error: file C:\\nothing.bmp wasn't found"));
  quitAndWait();
}

}  // namespace
