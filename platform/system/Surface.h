// A window's backing image: a plain 32-bit pixel buffer that drawing code
// writes into and the window shows.
//
// Pixels are 0xAARRGGBB words (alpha ignored, kept 0xFF), row by row with
// `Stride` words from one row to the next; the raster core draws through
// View(). This is the one place that ties the buffer to Qt's QImage
// (Format_RGB32), so it can be shown and put on the clipboard without a copy.
#pragma once

#include <QImage>
#include <cstdint>

#include "platform/system/Geometry.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::platform {

struct PixelView {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels
};

constexpr std::uint32_t PixelOf(ColorRef c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr ColorRef ColorRefOf(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, ColorRef fill);

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  Rect Bounds() const { return {0, 0, Width(), Height()}; }
  PixelView View();

  // Pixel access; reads outside the surface answer 0, writes do nothing.
  ColorRef Pixel(int x, int y) const;
  void SetPixel(int x, int y, ColorRef c);
  void Fill(const Rect& r, ColorRef c);
  // Copies `from` (a part of `source`) to (x, y).
  void Blit(int x, int y, const Surface& source, const Rect& from);

  // A new size; the old pixels stay at the top left and new ones take `fill`.
  void Resize(int width, int height, ColorRef fill);
  // Moves the pixels of `area` by (dx, dy), clipped to `area`; the pixels
  // uncovered keep what they held (the caller repaints them).
  void Scroll(int dx, int dy, const Rect& area);

  QImage& Image() { return image_; }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};

}  // namespace kestrawn::platform
