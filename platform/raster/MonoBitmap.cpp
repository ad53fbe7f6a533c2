// Monochrome bitmaps and their packed forms.
#include "platform/raster/MonoBitmap.h"

#include <algorithm>

#include <QImage>

namespace kestrawn::raster {

// Builds monochrome bitmaps and converts them between one byte a pixel in memory and packed rows
// or a QImage. This constructor checks nothing; Create tests the limits before calling it, and
// FromPackedBits goes through Create, so oversized input ends as nullopt before any pixels are
// allocated.
MonoBitmap::MonoBitmap(int width, int height, bool fill)
    : width_(width), height_(height), bits_(std::size_t(width) * height, fill ? 1 : 0) {}

std::optional<MonoBitmap> MonoBitmap::Create(int width, int height, bool fill) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  // Both sides can be legal and the area still too large: 32767 x 32767 is 1,073,676,289 pixels,
  // above the limit of 268,435,456. A side of 0 passes.
  if (static_cast<long long>(width) * height > kMaxPixels) return std::nullopt;
  return MonoBitmap(width, height, fill);
}

std::optional<MonoBitmap> MonoBitmap::FromPackedBits(int width, int height,
                                                     std::span<const std::uint8_t> bits) {
  auto bitmap = Create(width, height);
  if (!bitmap) return std::nullopt;
  const std::size_t rowBytes = PackedRowBytes(width);
  if (bits.size() < rowBytes * height) return std::nullopt;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = bits.data() + rowBytes * y;
    // Pixel 10 is in byte 1 (10 >> 3), shifted down by 7 - 2 = 5.
    for (int x = 0; x < width; ++x) bitmap->SetBit(x, y, (in[x >> 3] >> (7 - (x & 7))) & 1);
  }
  return bitmap;
}

void MonoBitmap::Fill(bool value) { std::fill(bits_.begin(), bits_.end(), value ? 1 : 0); }

bool MonoBitmap::AllZero() const {
  return std::all_of(bits_.begin(), bits_.end(), [](std::uint8_t b) { return b == 0; });
}

std::vector<std::uint8_t> MonoBitmap::PackedBits() const {
  const std::size_t rowBytes = PackedRowBytes(width_);
  // Starts zeroed because the loop only sets bits; the padding at each row's end therefore stays
  // 0.
  std::vector<std::uint8_t> out(rowBytes * height_, 0);
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* row = out.data() + rowBytes * y;
    for (int x = 0; x < width_; ++x)
      if (Bit(x, y)) row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
  }
  return out;
}

QImage MonoBitmap::ToQImage() const {
  QImage image(width_, height_, QImage::Format_Mono);
  // In Format_Mono setPixel takes an index into this table, not a colour.
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) image.setPixel(x, y, Bit(x, y) ? 1 : 0);
  return image;
}

}  // namespace kestrawn::raster
