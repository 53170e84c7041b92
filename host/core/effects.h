// The window effects' decisions, apart from the Windows calls that carry them
// out: which runs of a row of pixels a window region loses, which BitBlt of a
// nine-slice skin goes where, and the alpha of an opacity.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vesk::effects {

// What GetPixel gives for a position outside the client area. It is no
// colour: it never matches a key, not even a key of -1.
constexpr uint32_t NoColour = 0xFFFFFFFF;

// Columns `first` to `last` (inclusive) of one row, all of the key colour.
struct Run {
  int32_t first = 0, last = 0;
  bool operator==(const Run&) const = default;
};

// The maximal runs of `key` in a row of pixels, left to right: one region
// subtraction each, never one per pixel.
std::vector<Run> keyRuns(const std::vector<uint32_t>& row, uint32_t key);

// One unscaled copy (BitBlt, SRCCOPY) from the bitmap to the window:
// destination x, y, width, height, taken from source xs, ys.
struct Copy {
  int32_t x = 0, y = 0, width = 0, height = 0, xs = 0, ys = 0;
  bool operator==(const Copy&) const = default;
};

// A rectangle of the window filled from a rectangle of the bitmap.
struct Section {
  int32_t x = 0, y = 0, width = 0, height = 0;  // destination
  int32_t xs = 0, ys = 0, ws = 0, hs = 0;       // source tile
  bool operator==(const Section&) const = default;
};

// The sizes a skin is laid out by: the window (W, H from its whole
// rectangle), the bitmap (bw, bh) and the four bands, the same in the bitmap
// and on the window (T top height, B bottom height, L left width, R right
// width).
struct SkinSizes {
  int32_t W = 0, H = 0, bw = 0, bh = 0, T = 0, B = 0, L = 0, R = 0;
};

// The corners in painting order (top left, top right, bottom right, bottom
// left), then the sections (top, right, bottom and left edge, centre).
struct SkinLayout {
  std::array<Copy, 4> corners;
  std::array<Section, 5> sections;
};

// Throws Error 6 when a coordinate or size does not fit 32 bits.
SkinLayout layOutSkin(const SkinSizes& sizes);

// The smaller of a and b (b when they are equal).
void MinOf(int32_t a, int32_t b, int32_t& result);

// The copies that tile a section: whole tiles row by row from the top left,
// each taken from the tile's top-left corner, the last column and row cut to
// the space left. Nothing for a non-positive size of section or tile.
void tileSection(const Section& section, const std::function<void(const Copy&)>& copy);

// Alpha (0 to 255) for an opacity percentage: percentage x 255 / 100, halves
// to even. Throws Error 6 when that is no alpha value (below 0 or above 100 %).
int32_t opacityAlpha(int32_t percentage);

}  // namespace vesk::effects
