// The window effects' decisions: the runs of key-coloured pixels a region
// loses, where each BitBlt of a nine-slice skin goes, the alpha of an
// opacity, and the log line of a skin whose file gives no bitmap.
#include <gmock/gmock.h>

#include <limits>

#include "host/core/effects.h"
#include "tests/host/host_fixture.h"

namespace vesk::effects {

std::ostream& operator<<(std::ostream& out, const Run& r) { return out << "{" << r.first << "," << r.last << "}"; }
std::ostream& operator<<(std::ostream& out, const Copy& c) {
  return out << "{" << c.x << "," << c.y << " " << c.width << "x" << c.height << " from " << c.xs << "," << c.ys
             << "}";
}
std::ostream& operator<<(std::ostream& out, const Section& s) {
  return out << "{" << s.x << "," << s.y << " " << s.width << "x" << s.height << " tile " << s.xs << "," << s.ys
             << " " << s.ws << "x" << s.hs << "}";
}

namespace {

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr uint32_t Key = 0xFF00FF, Other = 0x00FF00;

// A row of `width` pixels of another colour with the key at `keyed`.
std::vector<uint32_t> row(int width, std::initializer_list<int> keyed, uint32_t key = Key, uint32_t rest = Other) {
  std::vector<uint32_t> pixels(size_t(width), rest);
  for (int x : keyed) pixels[size_t(x)] = key;
  return pixels;
}

TEST(KeyRuns, MaximalRunsOfTheKeyInARow) {
  const struct {
    const char* name;
    std::vector<uint32_t> pixels;
    uint32_t key;
    std::vector<effects::Run> runs;
  } cases[] = {
      {"columns 3 to 5 and 9", row(12, {3, 4, 5, 9}), Key, {{3, 5}, {9, 9}}},
      {"a whole row", row(7, {0, 1, 2, 3, 4, 5, 6}), Key, {{0, 6}}},
      {"no key pixel", row(7, {}), Key, {}},
      {"both ends", row(6, {0, 5}), Key, {{0, 0}, {5, 5}}},
      {"neighbours of one pixel", row(5, {0, 2, 4}), Key, {{0, 0}, {2, 2}, {4, 4}}},
      {"an empty row", {}, Key, {}},
      // Outside the client area GetPixel gives no colour: never removed, also
      // when the caller's key is -1.
      {"no colour with key -1", row(4, {}, Key, NoColour), NoColour, {}},
      {"no colour beside key pixels", {Key, NoColour, Key, Key}, Key, {{0, 0}, {2, 3}}},
      {"black is a colour", row(4, {1, 2}, 0), 0, {{1, 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(keyRuns(c.pixels, c.key), c.runs) << c.name;
}

std::vector<Copy> tiles(const Section& s) {
  std::vector<Copy> out;
  tileSection(s, [&](const Copy& c) { out.push_back(c); });
  return out;
}

TEST(Tiling, WholeTilesFromTheTopLeftCutAtTheLastRowAndColumn) {
  const struct {
    const char* name;
    Section section;
    std::vector<Copy> copies;
  } cases[] = {
      {"10 wide with a 4-pixel tile", {5, 7, 10, 1, 2, 3, 4, 1}, {{5, 7, 4, 1, 2, 3}, {9, 7, 4, 1, 2, 3}, {13, 7, 2, 1, 2, 3}}},
      {"rows top to bottom, each left to right",
       {0, 0, 5, 5, 1, 1, 2, 3},
       {{0, 0, 2, 3, 1, 1}, {2, 0, 2, 3, 1, 1}, {4, 0, 1, 3, 1, 1},
        {0, 3, 2, 2, 1, 1}, {2, 3, 2, 2, 1, 1}, {4, 3, 1, 2, 1, 1}}},
      {"tiles that fit exactly", {0, 0, 8, 2, 0, 0, 4, 2}, {{0, 0, 4, 2, 0, 0}, {4, 0, 4, 2, 0, 0}}},
      {"a tile larger than the section", {3, 3, 3, 2, 6, 6, 10, 10}, {{3, 3, 3, 2, 6, 6}}},
      {"a one-pixel tile", {0, 0, 2, 2, 9, 9, 1, 1}, {{0, 0, 1, 1, 9, 9}, {1, 0, 1, 1, 9, 9}, {0, 1, 1, 1, 9, 9}, {1, 1, 1, 1, 9, 9}}},
      {"width 0", {0, 0, 0, 5, 0, 0, 4, 4}, {}},
      {"negative height", {0, 0, 5, -1, 0, 0, 4, 4}, {}},
      {"tile width 0", {0, 0, 5, 5, 0, 0, 0, 4}, {}},
      {"negative tile height", {0, 0, 5, 5, 0, 0, 4, -2}, {}},
      // The step behind the last tile lies beyond 32 bits.
      {"the widest section", {0, 0, Max, 1, 0, 0, Max - 1, 1}, {{0, 0, Max - 1, 1, 0, 0}, {Max - 1, 0, 1, 1, 0, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(tiles(c.section), c.copies) << c.name;
}

TEST(MinOf, TheSmallerValue) {
  const struct {
    int32_t a, b, min;
  } cases[] = {{1, 2, 1}, {2, 1, 1}, {3, 3, 3}, {-5, 4, -5}, {Min, Max, Min}};
  for (const auto& c : cases) {
    int32_t result = 77;
    MinOf(c.a, c.b, result);
    EXPECT_EQ(result, c.min) << c.a << " " << c.b;
  }
}

// Every copy of a skin in painting order: the corners, then each section's tiles.
std::vector<Copy> paint(const SkinSizes& sizes) {
  const SkinLayout layout = layOutSkin(sizes);
  std::vector<Copy> out(layout.corners.begin(), layout.corners.end());
  for (const Section& s : layout.sections) tileSection(s, [&](const Copy& c) { out.push_back(c); });
  return out;
}

TEST(SkinGeometry, CornersAndSectionsComeFromTheWindowTheBitmapAndTheBands) {
  // Window 30 x 20, bitmap 12 x 9, top 2, bottom 3, left 4, right 5.
  const SkinLayout layout = layOutSkin({30, 20, 12, 9, 2, 3, 4, 5});
  EXPECT_THAT(layout.corners, ::testing::ElementsAre(Copy{0, 0, 4, 2, 0, 0},     // top left
                                                     Copy{25, 0, 5, 2, 7, 0},    // top right
                                                     Copy{25, 17, 5, 3, 7, 6},   // bottom right
                                                     Copy{0, 17, 4, 3, 0, 6}));  // bottom left
  EXPECT_THAT(layout.sections, ::testing::ElementsAre(Section{4, 0, 21, 2, 4, 0, 3, 2},     // top edge
                                                      Section{25, 2, 5, 15, 7, 2, 5, 4},    // right edge
                                                      Section{4, 17, 21, 3, 4, 6, 3, 3},    // bottom edge
                                                      Section{0, 2, 4, 15, 0, 2, 4, 4},     // left edge
                                                      Section{4, 2, 21, 15, 4, 2, 3, 4}));  // centre
  // The top edge: seven 3-pixel tiles; the right edge: 4-pixel rows, the last cut to 3.
  const std::vector<Copy> all = paint({30, 20, 12, 9, 2, 3, 4, 5});
  EXPECT_EQ(all[4], (Copy{4, 0, 3, 2, 4, 0}));
  EXPECT_EQ(all[10], (Copy{22, 0, 3, 2, 4, 0}));
  EXPECT_EQ(all[11], (Copy{25, 2, 5, 4, 7, 2}));
  EXPECT_EQ(all[14], (Copy{25, 14, 5, 3, 7, 2}));
}

TEST(SkinGeometry, BandsThatLeaveNoRoomDrawNothingBetweenThem) {
  // A bitmap exactly L + R wide: no tile for the top and bottom edges and the
  // centre; the corners and the side edges are drawn.
  const std::vector<Copy> narrowBitmap = paint({20, 10, 9, 6, 2, 2, 4, 5});
  const std::vector<Copy> corners(narrowBitmap.begin(), narrowBitmap.begin() + 4);
  EXPECT_EQ(corners, (std::vector<Copy>{{0, 0, 4, 2, 0, 0}, {15, 0, 5, 2, 4, 0}, {15, 8, 5, 2, 4, 4}, {0, 8, 4, 2, 0, 4}}));
  const std::vector<Copy> sides(narrowBitmap.begin() + 4, narrowBitmap.end());
  EXPECT_EQ(sides, (std::vector<Copy>{{15, 2, 5, 2, 4, 2}, {15, 4, 5, 2, 4, 2}, {15, 6, 5, 2, 4, 2},
                                      {0, 2, 4, 2, 0, 2}, {0, 4, 4, 2, 0, 2}, {0, 6, 4, 2, 0, 2}}));

  // A window narrower than L + R: negative widths draw nothing; the
  // right-hand corners come after the left-hand ones and cover them.
  const SkinLayout narrowWindow = layOutSkin({6, 10, 12, 6, 2, 2, 4, 5});
  EXPECT_EQ(narrowWindow.sections[0].width, -3);
  EXPECT_EQ(narrowWindow.corners[1], (Copy{1, 0, 5, 2, 7, 0}));
  EXPECT_EQ(narrowWindow.corners[2], (Copy{1, 8, 5, 2, 7, 4}));
  const std::vector<Copy> all = paint({6, 10, 12, 6, 2, 2, 4, 5});
  for (size_t i = 4; i < all.size(); ++i) EXPECT_TRUE(all[i].x == 1 || all[i].x == 0) << all[i] << " is no side edge";
  EXPECT_EQ(all.size(), 4u + 3u + 3u);

  // Bands larger than the bitmap, a zero-sized window: nothing but corners.
  EXPECT_EQ(paint({0, 0, 4, 4, 5, 5, 5, 5}).size(), 4u);
}

TEST(SkinGeometry, SizesBeyond32BitsAreAnOverflow) {
  const SkinSizes cases[] = {
      {10, 10, 10, 10, 1, 1, 1, Min},   // W - R
      {10, 10, 10, 10, 1, Min, 1, 1},   // H - B
      {10, 10, Min, 10, 1, 1, 1, 1},    // bw - R
      {10, 10, 10, 10, 1, 1, Min, 1},   // W - R - L
      {Min, 10, 10, 10, 1, 1, 1, 1},    // W - R
      {10, 10, 10, Min, 1, 1, 1, 1},    // bh - B
  };
  for (const SkinSizes& s : cases) {
    try {
      layOutSkin(s);
      ADD_FAILURE() << "no overflow for " << s.W << " " << s.H << " " << s.bw << " " << s.bh;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), errors::Overflow);
    }
  }
  EXPECT_NO_THROW(layOutSkin({Max, Max, Max, Max, 0, 0, 0, 0}));
}

TEST(Opacity, PercentOf255HalvesToEven) {
  const struct {
    int32_t percentage, alpha;
  } cases[] = {{0, 0}, {100, 255}, {50, 128}, {30, 76}, {10, 26}, {70, 178}, {90, 230}, {1, 3}, {99, 252}};
  for (const auto& c : cases) EXPECT_EQ(opacityAlpha(c.percentage), c.alpha) << c.percentage;
  for (int32_t outside : {-1, 101, Max, Min}) {
    try {
      opacityAlpha(outside);
      ADD_FAILURE() << outside;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), errors::Overflow);
    }
  }
}

}  // namespace
}  // namespace vesk::effects

namespace vesk::fakes {
namespace {

using Stretch = HostTest;

TEST_F(Stretch, AFileWithoutABitmapIsLoggedAndNothingElse) {
  add("a");
  reg("a", "!log");
  platform.bitmaps = {u"C:\\skins\\ok.bmp"};
  take();
  host.stretch(0x1234, u"C:\\skins\\ok.bmp", 1, 2, 3, 4);
  host.stretch(0x1234, u"skins\\Missing File.bmp", 5, 6, 7, 8);
  EXPECT_EQ(take(), (Journal{"PaintSkin 4660 C:\\skins\\ok.bmp 1 2 3 4",
                             "PaintSkin 4660 skins\\Missing File.bmp 5 6 7 8 (no bitmap)",
                             "a.Bang !log|Error: file skins\\Missing File.bmp wasn't found"}));
}

TEST_F(Stretch, TheLineIsKeptWithoutALogPlugin) {
  host.stretch(1, u"", 0, 0, 0, 0);
  EXPECT_EQ(kept(), (std::vector<std::string>{"Error: file  wasn't found"}));
}

TEST_F(Stretch, AFailingLogPluginReachesTheCaller) {
  auto log = add("a");
  reg("a", "!log");
  log->onBang = [](const Text&, const Text&) { throw Error(1002, u"log failed"); };
  try {
    host.stretch(1, u"x.bmp", 0, 0, 0, 0);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 1002);
  }
}

}  // namespace
}  // namespace vesk::fakes
