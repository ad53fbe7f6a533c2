// Colour bitmaps and their conversion to and from QImage.
#include "platform/raster/ColorBitmap.h"

#include <QImage>

namespace kestrawn::raster {

// Holds pixels as plain RGB values, masking off the top byte whenever it fills, and converts them
// to and from QImage. Create checks the limits before anything is allocated, and FromQImage goes
// through it too, so an oversized image gives nullopt.
ColorBitmap::ColorBitmap(int width, int height, ColorRef fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, RgbPart(fill)) {}

std::optional<ColorBitmap> ColorBitmap::Create(int width, int height, ColorRef fill) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  // Both sides can be allowed and the area still too large: 32767 x 2048 passes, 32767 x 2049 does
  // not.
  if (static_cast<long long>(width) * height > kMaxPixels) return std::nullopt;
  return ColorBitmap(width, height, fill);
}

void ColorBitmap::Fill(ColorRef rgb) { std::fill(pixels_.begin(), pixels_.end(), RgbPart(rgb)); }

QImage ColorBitmap::ToQImage() const {
  QImage image(width_, height_, QImage::Format_RGB32);
  for (int y = 0; y < height_; ++y) {
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint32_t* in = Row(y);
    // QRgb keeps red above blue, the reverse of ColorRef, so channels are repacked rather than
    // copied.
    for (int x = 0; x < width_; ++x) out[x] = qRgb(RedOf(in[x]), GreenOf(in[x]), BlueOf(in[x]));
  }
  return image;
}

std::optional<ColorBitmap> ColorBitmap::FromQImage(const QImage& image) {
  auto bitmap = Create(image.width(), image.height());
  if (!bitmap) return std::nullopt;
  // Converting first guarantees 32-bit pixels, which the cast of each row relies on.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < bitmap->height_; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::uint32_t* out = bitmap->Row(y);
    for (int x = 0; x < bitmap->width_; ++x) out[x] = Rgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
  }
  return bitmap;
}

}  // namespace kestrawn::raster
