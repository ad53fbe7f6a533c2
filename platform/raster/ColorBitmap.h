// A colour bitmap: 32 bits a pixel, holding plain RGB colour references.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster/Color.h"
#include "platform/raster/Size.h"

class QImage;

namespace kestrawn::raster {

// Pixels are stored row by row from the top, each an RGB value in the
// ColorRef layout (red in the low byte, top byte 0). A bitmap may be 0 pixels
// wide or high; such a bitmap draws and reads nothing.
class ColorBitmap {
 public:
  // The largest side accepted; larger requests fail as the platform's do.
  static constexpr int kMaxSide = 32767;
  // The largest pixel count accepted (256 MiB of pixels).
  static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

  // A bitmap of [width] x [height] filled with [fill], or nothing when a side
  // is negative or the size exceeds the limits above.
  static std::optional<ColorBitmap> Create(int width, int height, ColorRef fill = kBlack);

  ColorBitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Size Dimensions() const { return {width_, height_}; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Unchecked access; callers keep (x, y) inside the bitmap.
  ColorRef Pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  void SetPixel(int x, int y, ColorRef rgb) { pixels_[std::size_t(y) * width_ + x] = RgbPart(rgb); }
  std::uint32_t* Row(int y) { return pixels_.data() + std::size_t(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + std::size_t(y) * width_; }

  void Fill(ColorRef rgb);

  // A copy in QImage::Format_RGB32, for showing the bitmap through Qt.
  QImage ToQImage() const;
  // The bitmap of a QImage of any format; alpha is dropped.
  static std::optional<ColorBitmap> FromQImage(const QImage& image);

  friend bool operator==(const ColorBitmap&, const ColorBitmap&) = default;

 private:
  ColorBitmap(int width, int height, ColorRef fill);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace kestrawn::raster
