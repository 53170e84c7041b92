// The pictures' description: the layout the window's looks depend on.
#include <gtest/gtest.h>

#include "infowindow/artwork.h"

namespace vesk::about {
namespace {

bool grey(const Rgb& c) {
  return c != White && c != Black && c != Magenta && std::abs(int(c.r) - int(c.g)) < 24 &&
         std::abs(int(c.b) - int(c.g)) < 24;
}

TEST(Artwork, BackgroundPictureLayout) {
  using namespace picture;
  const Raster r = backgroundPicture();
  ASSERT_EQ(r.width, 589);
  ASSERT_EQ(r.height, 502);
  const struct {
    int x, y;
    Rgb colour;
  } points[] = {
      {0, 0, Magenta},        {200, 75, Magenta},   {588, 501, Magenta}, {540, 300, Magenta},
      {0, 76, Black},         {250, 76, Black},     {499, 300, Black},   {0, 501, Black},   {499, 501, Black},
      {1, 77, White},         {250, 300, White},    {498, 500, White},   {160, 80, White},  {489, 489, White},
      {CogX, CogY, White},  // the hub's hole shows the panel's corner
  };
  for (const auto& p : points) EXPECT_EQ(r.at(p.x, p.y), p.colour) << p.x << "," << p.y;
  // The nine columns beyond the window's width are magenta.
  for (int x = 580; x < 589; ++x)
    for (int y = 0; y < 502; ++y) ASSERT_EQ(r.at(x, y), Magenta) << x << "," << y;
  // The cog: grey on the panel's corner, above the panel and beside it.
  EXPECT_TRUE(grey(r.at(CogX - 50, CogY)));
  EXPECT_TRUE(grey(r.at(CogX, CogY - 55)));
  EXPECT_TRUE(grey(r.at(CogX + 50, CogY + 10)));
  // Nothing of it reaches the labels' places, and every pixel of it is
  // exact: no colour blended with magenta around its edge.
  int cog = 0;
  for (int y = 0; y < 502; ++y)
    for (int x = 0; x < 589; ++x) {
      const Rgb c = r.at(x, y);
      if (c == White || c == Black || c == Magenta) continue;
      ++cog;
      ASSERT_TRUE(grey(c)) << x << "," << y;
      ASSERT_GE(x, 380) << y;
      ASSERT_LT(y, 170) << x;
    }
  EXPECT_GT(cog, 10000);
}

TEST(Artwork, IconImagesShowTheCogWithTheirCornersSeeThrough) {
  for (int size : {16, 32}) {
    const Raster r = iconImage(size);
    ASSERT_EQ(r.width, size);
    ASSERT_EQ(r.height, size);
    EXPECT_FALSE(r.opaque[0]);
    EXPECT_FALSE(r.opaque.back());
    EXPECT_FALSE(r.opaque[size_t(size / 2) * size_t(size) + size_t(size / 2)]) << "the hub's hole";
    const int x = size / 2, y = size / 8;
    EXPECT_TRUE(r.opaque[size_t(y) * size_t(size) + size_t(x)]) << size;
    EXPECT_TRUE(grey(r.at(x, y))) << size;
  }
}

}  // namespace
}  // namespace vesk::about
