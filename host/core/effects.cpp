#include "host/core/effects.h"

#include <limits>

#include "host/core/host.h"
#include "runtime/error.h"
#include "runtime/numerics.h"

namespace vesk {

namespace effects {
namespace {
// Sizes are 32-bit signed, as callers pass them: a result beyond that range
// is an overflow, not a wrapped coordinate.
int32_t fit(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    throw standardError(errors::Overflow);
  return int32_t(value);
}
int32_t minus(int32_t a, int32_t b) { return fit(int64_t(a) - b); }
}  // namespace

std::vector<Run> keyRuns(const std::vector<uint32_t>& row, uint32_t key) {
  std::vector<Run> runs;
  if (key == NoColour) return runs;
  const int32_t width = int32_t(row.size());
  for (int32_t x = 0; x < width; ++x) {
    if (row[size_t(x)] != key) continue;
    int32_t last = x;
    while (last + 1 < width && row[size_t(last) + 1] == key) ++last;
    runs.push_back({x, last});
    x = last;  // the scan goes on behind the run
  }
  return runs;
}

SkinLayout layOutSkin(const SkinSizes& s) {
  const int32_t right = minus(s.W, s.R), bottom = minus(s.H, s.B);
  const int32_t sourceRight = minus(s.bw, s.R), sourceBottom = minus(s.bh, s.B);
  const int32_t width = minus(right, s.L), height = minus(bottom, s.T);
  const int32_t tileWidth = minus(sourceRight, s.L), tileHeight = minus(sourceBottom, s.T);
  SkinLayout layout;
  layout.corners = {{
      {0, 0, s.L, s.T, 0, 0},
      {right, 0, s.R, s.T, sourceRight, 0},
      {right, bottom, s.R, s.B, sourceRight, sourceBottom},
      {0, bottom, s.L, s.B, 0, sourceBottom},
  }};
  layout.sections = {{
      {s.L, 0, width, s.T, s.L, 0, tileWidth, s.T},
      {right, s.T, s.R, height, sourceRight, s.T, s.R, tileHeight},
      {s.L, bottom, width, s.B, s.L, sourceBottom, tileWidth, s.B},
      {0, s.T, s.L, height, 0, s.T, s.L, tileHeight},
      {s.L, s.T, width, height, s.L, s.T, tileWidth, tileHeight},
  }};
  return layout;
}

void MinOf(int32_t a, int32_t b, int32_t& result) { result = a < b ? a : b; }

void tileSection(const Section& s, const std::function<void(const Copy&)>& copy) {
  if (s.width <= 0 || s.height <= 0 || s.ws <= 0 || s.hs <= 0) return;
  // 64-bit steps: the offset behind the last tile may lie beyond 32 bits.
  for (int64_t dy = 0; dy <= int64_t(s.height) - 1; dy += s.hs) {
    int32_t height = 0;
    MinOf(int32_t(s.height - dy), s.hs, height);
    for (int64_t dx = 0; dx <= int64_t(s.width) - 1; dx += s.ws) {
      int32_t width = 0;
      MinOf(int32_t(s.width - dx), s.ws, width);
      copy({fit(s.x + dx), fit(s.y + dy), width, height, s.xs, s.ys});
    }
  }
}

int32_t opacityAlpha(int32_t percentage) {
  const int32_t alpha = roundToInt32(double(percentage) * 255.0 / 100.0);
  if (alpha < 0 || alpha > 255) throw standardError(errors::Overflow);
  return alpha;
}

}  // namespace effects

void Host::stretch(int32_t hwnd, const Text& bmp, int32_t ctop, int32_t cbottom, int32_t cleft, int32_t cright) {
  if (!platform_.PaintSkin(hwnd, bmp, ctop, cbottom, cleft, cright))
    Execute(u"!log Error: file " + bmp + u" wasn't found");
}

}  // namespace vesk
