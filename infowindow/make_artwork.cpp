// Build tool: writes the information window's background picture as a 24-bit
// bitmap file and its icon (16 x 16 and 32 x 32, 24-bit) as an icon file, for
// the resource compiler.
//   make_artwork <picture.bmp> <icon.ico>
#include <cstdio>
#include <string>
#include <vector>

#include "infowindow/artwork.h"

namespace {

using vesk::about::Raster;

struct Bytes {
  std::vector<unsigned char> data;
  void u8(unsigned v) { data.push_back((unsigned char)v); }
  void u16(unsigned v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
  void u32(unsigned long v) { u16(unsigned(v & 0xFFFF)), u16(unsigned((v >> 16) & 0xFFFF)); }
};

int rowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// BITMAPINFOHEADER; an icon image states twice its height (colours, then mask).
void infoHeader(Bytes& out, const Raster& r, bool icon) {
  const unsigned long image = (unsigned long)(rowBytes(r.width, 24) * r.height) +
                              (icon ? (unsigned long)(rowBytes(r.width, 1) * r.height) : 0);
  out.u32(40), out.u32((unsigned long)r.width), out.u32((unsigned long)(icon ? 2 * r.height : r.height));
  out.u16(1), out.u16(24), out.u32(0), out.u32(image);
  out.u32(3780), out.u32(3780), out.u32(0), out.u32(0);  // 96 dots per inch
}

// Rows from the bottom, blue-green-red, each padded to four bytes.
void colours(Bytes& out, const Raster& r) {
  for (int y = r.height - 1; y >= 0; --y) {
    for (int x = 0; x < r.width; ++x) out.u8(r.at(x, y).b), out.u8(r.at(x, y).g), out.u8(r.at(x, y).r);
    for (int pad = r.width * 3; pad < rowBytes(r.width, 24); ++pad) out.u8(0);
  }
}

// The icon's mask: a set bit lets the background show.
void mask(Bytes& out, const Raster& r) {
  for (int y = r.height - 1; y >= 0; --y) {
    std::vector<unsigned char> row((size_t)rowBytes(r.width, 1), 0);
    for (int x = 0; x < r.width; ++x)
      if (!r.opaque[(size_t)y * (size_t)r.width + (size_t)x]) row[(size_t)x / 8] |= (unsigned char)(0x80 >> (x % 8));
    out.data.insert(out.data.end(), row.begin(), row.end());
  }
}

Bytes bitmapFile(const Raster& r) {
  Bytes body;
  infoHeader(body, r, false);
  colours(body, r);
  Bytes file;
  file.u8('B'), file.u8('M'), file.u32(14 + (unsigned long)body.data.size()), file.u32(0), file.u32(14 + 40);
  file.data.insert(file.data.end(), body.data.begin(), body.data.end());
  return file;
}

Bytes iconFile(const std::vector<Raster>& images) {
  std::vector<Bytes> bodies;
  for (const Raster& r : images) {
    Bytes b;
    infoHeader(b, r, true);
    colours(b, r);
    mask(b, r);
    bodies.push_back(b);
  }
  Bytes file;
  file.u16(0), file.u16(1), file.u16((unsigned)images.size());
  unsigned long offset = 6 + 16 * (unsigned long)images.size();
  for (size_t i = 0; i < images.size(); ++i) {
    file.u8((unsigned)images[i].width), file.u8((unsigned)images[i].height), file.u8(0), file.u8(0);
    file.u16(1), file.u16(24), file.u32((unsigned long)bodies[i].data.size()), file.u32(offset);
    offset += (unsigned long)bodies[i].data.size();
  }
  for (const Bytes& b : bodies) file.data.insert(file.data.end(), b.data.begin(), b.data.end());
  return file;
}

bool write(const char* path, const Bytes& bytes) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data.data(), 1, bytes.data.size(), f) == bytes.data.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_artwork <picture.bmp> <icon.ico>\n");
    return 2;
  }
  using namespace vesk::about;
  if (!write(argv[1], bitmapFile(backgroundPicture())) ||
      !write(argv[2], iconFile({iconImage(16), iconImage(32)}))) {
    std::fprintf(stderr, "make_artwork: cannot write the pictures\n");
    return 1;
  }
  return 0;
}
