#include "infowindow/artwork.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace vesk::about {
namespace {

// The circle's own constant for the drawing, not the evaluators' 15-digit one.
constexpr double Pi = std::numbers::pi;

uint8_t clamp(double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); }

// Brushed metal: the brightness turns with the angle around the centre, as
// light does on a turned surface; a touch of blue keeps it cool.
Rgb metal(double angle, double offset) {
  const double g = 168 + 46 * std::cos(2 * angle + Pi / 4) + offset;
  return {clamp(g), clamp(g + 2), clamp(g + 10)};
}

struct Gear {
  double tip, root, hole;
  int teeth;

  // Distance from the centre to the gear's edge in direction `angle`: flat
  // tips, flat gaps, straight flanks between them.
  double edge(double angle) const {
    double t = angle / (2 * Pi) * teeth;
    t -= std::floor(t);
    const double d = std::fabs(t - 0.5);  // 0 in the middle of a tooth
    if (d < 0.17) return tip;
    if (d > 0.31) return root;
    return tip - (tip - root) * (d - 0.17) / 0.14;
  }

  // The gear's colour at offset (dx, dy) from its centre; none outside it and
  // in its hole. No edge is blended with what lies behind: the picture's
  // see-through colour must stay exact around it.
  std::optional<Rgb> at(double dx, double dy) const {
    const double d = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    const double outer = edge(angle);
    if (d > outer || d < hole) return std::nullopt;
    const double rim = root * 0.72, hub = hole + (rim - hole) * 0.35;
    const double unit = tip / 78;  // line widths follow the size
    if (outer - d < 2.2 * unit) return metal(angle, -62);       // outline
    if (d < hole + 1.6 * unit) return metal(angle, -70);        // inside of the hole
    if (std::fabs(d - rim) < 1.4 * unit) return metal(angle, -78);  // step down to the face
    if (d > rim) return metal(angle, 0);                        // rim and teeth
    if (d > hub) return metal(angle + Pi / 2, -34);             // recessed face
    return metal(angle, 14);                                    // raised hub
  }
};

}  // namespace

Raster backgroundPicture() {
  using namespace picture;
  Raster r(Width, Height, Magenta);
  for (int y = PanelTop; y < PanelTop + PanelHeight; ++y)
    for (int x = PanelLeft; x < PanelLeft + PanelWidth; ++x) {
      const bool frame = x == PanelLeft || x == PanelLeft + PanelWidth - 1 || y == PanelTop ||
                         y == PanelTop + PanelHeight - 1;
      r.at(x, y) = frame ? Black : White;
    }
  const Gear cog{CogRadius, CogRoot, CogHole, 12};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (auto c = cog.at(x - CogX, y - CogY)) r.at(x, y) = *c;
  return r;
}

Raster iconImage(int size) {
  Raster r(size, size, Black);
  const double c = (size - 1) / 2.0;
  const Gear cog{size * 0.5, size * 0.39, size * 0.12, size < 24 ? 8 : 10};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const auto colour = cog.at(x - c, y - c);
      r.opaque[size_t(y) * size_t(size) + size_t(x)] = colour.has_value();
      if (colour) r.at(x, y) = *colour;
    }
  return r;
}

}  // namespace vesk::about
