// Bitmaps: creation limits, packed monochrome rows and the QImage forms.
#include <QImage>

#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

// Checks ColorBitmap and MonoBitmap on their own: the sizes Create accepts, how packed rows are
// padded, and what survives a trip through QImage. Create and FromPackedBits return a value that
// tests false on refusal, so the tests either check it or dereference it at once where the size is
// plainly valid.
TEST(Bitmaps, RefuseNegativeAndOversizedRequests) {
  EXPECT_FALSE(ColorBitmap::Create(-1, 4));
  EXPECT_FALSE(ColorBitmap::Create(4, ColorBitmap::kMaxSide + 1));
  EXPECT_FALSE(ColorBitmap::Create(20000, 20000));  // over the pixel limit
  EXPECT_FALSE(MonoBitmap::Create(5, -2));
  const auto empty = ColorBitmap::Create(0, 7);
  ASSERT_TRUE(empty);
  DeviceContext dc(std::make_shared<ColorBitmap>(*empty));
  EXPECT_TRUE(dc.Rectangle(0, 0, 5, 5));  // draws nothing, and safely
  EXPECT_EQ(dc.GetClipBox(), Rect{});
}

TEST(Bitmaps, PackedRowsNeedAllTheirBytes) {
  // A row of 17 pixels needs 3 bytes and is padded to 4, so two rows take 8 bytes and 7 are
  // refused.
  EXPECT_FALSE(MonoBitmap::FromPackedBits(17, 2, std::vector<std::uint8_t>(7)));
  const auto mask = MonoBitmap::FromPackedBits(17, 2, std::vector<std::uint8_t>(8, 0xFF));
  ASSERT_TRUE(mask);
  EXPECT_TRUE(mask->Bit(16, 1));
  EXPECT_EQ(MonoBitmap::PackedRowBytes(17), 4);
  // Just the top bit of the third byte belongs to the row. The bits past column 16 went in as ones
  // and come back as zeros.
  EXPECT_EQ(mask->PackedBits(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x80, 0, 0xFF, 0xFF, 0x80, 0}));
  EXPECT_FALSE(mask->AllZero());
  MonoBitmap copy = *mask;
  copy.Fill(false);
  EXPECT_TRUE(copy.AllZero());
}

TEST(Bitmaps, GoToQtAndBack) {
  ColorBitmap bitmap = *ColorBitmap::Create(3, 2, Rgb(1, 2, 3));
  bitmap.SetPixel(2, 1, Rgb(250, 128, 7));
  const QImage image = bitmap.ToQImage();
  EXPECT_EQ(image.pixel(2, 1), qRgb(250, 128, 7));
  EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(*ColorBitmap::FromQImage(image), bitmap);

  MonoBitmap mask = *MonoBitmap::Create(2, 1);
  mask.SetBit(1, 0, true);
  const QImage mono = mask.ToQImage();
  EXPECT_EQ(mono.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(mono.pixel(1, 0), qRgb(255, 255, 255));
}

TEST(Bitmaps, KeepOnlyTheRgbOfAColourReference) {
  ColorBitmap bitmap = *ColorBitmap::Create(1, 1);
  // The mark that tells a PaletteRgb from a plain Rgb must not reach the stored pixel, or equal
  // colours would compare unequal.
  bitmap.SetPixel(0, 0, PaletteRgb(9, 9, 9));
  EXPECT_EQ(bitmap.Pixel(0, 0), Rgb(9, 9, 9));
}

}  // namespace
}  // namespace kestrawn::raster
