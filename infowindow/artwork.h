// The information window's pictures, described in code: the background
// picture and the icon images. The build turns them into a bitmap and an icon
// resource (make_artwork); tests read the same description.
// Standard C++ only: it is also compiled for the build machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::about {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb Magenta{255, 0, 255};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

struct Raster {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;    // rows from the top
  std::vector<bool> opaque;   // false where an icon lets the background show
  Raster(int w, int h, Rgb fill) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill), opaque(pixels.size(), true) {}
  Rgb& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Where the picture's parts stand, in pixels from the top left corner.
namespace picture {
constexpr int Width = 589, Height = 502;
constexpr int PanelLeft = 0, PanelTop = 76, PanelWidth = 500, PanelHeight = 426;
constexpr int CogX = 498, CogY = 82;  // the cog's centre, on the panel's top right corner
constexpr int CogRadius = 78;         // to the tips of its teeth
constexpr int CogRoot = 62;           // to the gaps between them
constexpr int CogHole = 14;           // the hole of its hub
}  // namespace picture

// 589 x 502: the white panel with its black frame, the grey cog, magenta
// everywhere else.
Raster backgroundPicture();

// A `size` x `size` image of the cog (16 or 32), see-through around it.
Raster iconImage(int size);

}  // namespace vesk::about
