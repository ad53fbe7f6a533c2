// A monochrome bitmap: one bit a pixel, 0 black and 1 white.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/raster/Size.h"

class QImage;

namespace kestrawn::raster {

// Masks, cursor planes and every other 1-bit surface. A pixel is 0 (black) or
// 1 (white); masks use 1 for a transparent pixel. The pixels are kept one to
// a byte; the packed forms below are what files and cursor calls exchange.
class MonoBitmap {
 public:
  static constexpr int kMaxSide = 32767;
  static constexpr long long kMaxPixels = 256LL * 1024 * 1024;

  // A bitmap of [width] x [height] with every pixel [fill], or nothing when a
  // side is negative or the size exceeds the limits above.
  static std::optional<MonoBitmap> Create(int width, int height, bool fill = false);

  // A bitmap from packed rows in the platform's bitmap-bits layout: the
  // leftmost pixel in the top bit of the first byte, every row padded to a
  // multiple of 16 bits. [bits] must hold PackedRowBytes(width) * height bytes;
  // shorter input fails.
  static std::optional<MonoBitmap> FromPackedBits(int width, int height,
                                                  std::span<const std::uint8_t> bits);

  // Bytes a packed row of [width] pixels takes (a multiple of 2).
  static int PackedRowBytes(int width) { return ((width + 15) / 16) * 2; }

  MonoBitmap() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Size Dimensions() const { return {width_, height_}; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Unchecked access; callers keep (x, y) inside the bitmap.
  bool Bit(int x, int y) const { return bits_[std::size_t(y) * width_ + x] != 0; }
  void SetBit(int x, int y, bool value) { bits_[std::size_t(y) * width_ + x] = value ? 1 : 0; }
  std::uint8_t* Row(int y) { return bits_.data() + std::size_t(y) * width_; }
  const std::uint8_t* Row(int y) const { return bits_.data() + std::size_t(y) * width_; }

  void Fill(bool value);
  // True when no pixel is 1.
  bool AllZero() const;

  // The pixels packed as FromPackedBits reads them.
  std::vector<std::uint8_t> PackedBits() const;

  // A copy in QImage::Format_Mono with black for 0 and white for 1.
  QImage ToQImage() const;

  friend bool operator==(const MonoBitmap&, const MonoBitmap&) = default;

 private:
  MonoBitmap(int width, int height, bool fill);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bits_;
};

}  // namespace kestrawn::raster
