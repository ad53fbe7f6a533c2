// Cursors and icons: planes and hot spots, the standard set, and their Qt forms.
#include <QBitmap>
#include <QCursor>
#include <QImage>

#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

// Checks cursors and icons as pairs of bit planes, in which the AND plane marks see-through pixels
// and the XOR plane gives the colour or inversion. Cursors are built from planes, from the
// standard set or from packed bytes under a handle, then turned into QCursor, while an icon with a
// colour XOR plane becomes a QImage. The fixture supplies the GUI application before any of these
// tests run.
class Cursors : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite. Qt needs a QGuiApplication
  // before cursors and bitmaps are made.
  static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

// A 16 x 16 cursor with one pixel of each kind in its top row: black, white,
// transparent, inverted.
CursorImage FourKinds() {
  // The planes start as AND 1 and XOR 0, which is transparent, so pixel 2 and the rows below need
  // no further calls.
  MonoBitmap andPlane = *MonoBitmap::Create(16, 16, true);
  MonoBitmap xorPlane = *MonoBitmap::Create(16, 16, false);
  andPlane.SetBit(0, 0, false);  // black
  andPlane.SetBit(1, 0, false);  // white
  xorPlane.SetBit(1, 0, true);
  xorPlane.SetBit(3, 0, true);   // inverted (AND 1, XOR 1)
  return *CursorImage::FromPlanes(std::move(andPlane), std::move(xorPlane), {3, 4});
}

TEST_F(Cursors, NeedPlanesOfOneSizeAndAHotSpotInside) {
  EXPECT_FALSE(CursorImage::FromPlanes(*MonoBitmap::Create(16, 16), *MonoBitmap::Create(16, 8),
                                       {0, 0}));
  // Columns run from 0 to 15, so x = 16 is the first one outside; the next check takes the last
  // valid corner, (15, 15).
  EXPECT_FALSE(CursorImage::FromPlanes(*MonoBitmap::Create(16, 16), *MonoBitmap::Create(16, 16),
                                       {16, 0}));
  EXPECT_TRUE(CursorImage::FromPlanes(*MonoBitmap::Create(16, 16), *MonoBitmap::Create(16, 16),
                                      {15, 15}));
}

TEST_F(Cursors, TheStandardSetIs32By32WithItsHotSpots) {
  struct Case {
    StandardCursor kind;
    Point hotSpot;
  };
  const Case cases[] = {{StandardCursor::Arrow, {0, 0}},    {StandardCursor::IBeam, {3, 8}},
                        {StandardCursor::Wait, {7, 8}},     {StandardCursor::Cross, {7, 7}},
                        {StandardCursor::UpArrow, {7, 0}},  {StandardCursor::Size, {7, 7}},
                        {StandardCursor::Icon, {8, 8}},     {StandardCursor::SizeNwse, {7, 7}},
                        {StandardCursor::SizeNesw, {7, 7}}, {StandardCursor::SizeWe, {8, 3}},
                        {StandardCursor::SizeNs, {3, 8}}};
  for (const Case& c : cases) {
    const CursorImage cursor = CursorImage::Standard(c.kind);
    EXPECT_EQ(cursor.Width(), kCursorWidth);
    EXPECT_EQ(cursor.Height(), kCursorHeight);
    EXPECT_EQ(cursor.hotSpot, c.hotSpot);
    EXPECT_EQ(cursor.standard, c.kind);
    // Transparent means AND 1 with XOR 0, and just that pair fails here. A hot spot on a black,
    // white or inverted pixel passes.
    EXPECT_FALSE(cursor.andPlane.Bit(c.hotSpot.x, c.hotSpot.y) &&
                 !cursor.xorPlane.Bit(c.hotSpot.x, c.hotSpot.y))
        << "the hot spot of " << static_cast<int>(c.kind) << " is transparent";
    EXPECT_TRUE(cursor.andPlane.Bit(31, 31));  // the corner is transparent
  }
  const CursorImage arrow = CursorImage::Standard(StandardCursor::Arrow);
  EXPECT_FALSE(arrow.andPlane.Bit(0, 0));
  EXPECT_FALSE(arrow.xorPlane.Bit(0, 0));  // a black tip
  EXPECT_FALSE(arrow.andPlane.Bit(1, 2));
  EXPECT_TRUE(arrow.xorPlane.Bit(1, 2));   // a white inside
}

TEST_F(Cursors, BecomeQtCursors) {
  EXPECT_EQ(ToQCursor(CursorImage::Standard(StandardCursor::Wait)).shape(), Qt::WaitCursor);
  EXPECT_EQ(ToQCursor(CursorImage::Standard(StandardCursor::SizeWe)).shape(), Qt::SizeHorCursor);
  // Wait and SizeWe map to shapes Qt has itself; Icon is passed as a bitmap instead.
  EXPECT_EQ(ToQCursor(CursorImage::Standard(StandardCursor::Icon)).shape(), Qt::BitmapCursor);

  const QCursor cursor = ToQCursor(FourKinds());
  EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.hotSpot(), QPoint(3, 4));
  // A set bit of a QBitmap is drawn black, so after conversion to RGB a black pixel reads as 1 and
  // a white one as 0.
  const QImage bits = cursor.bitmap().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage mask = cursor.mask().toImage().convertToFormat(QImage::Format_RGB32);
  // Qt's pair: bitmap 1 (black) and mask 1 is black, bitmap 0 and mask 1
  // white, mask 0 transparent, bitmap 1 with mask 0 inverted.
  auto set = [](const QImage& image, int x) { return image.pixel(x, 0) == qRgb(0, 0, 0); };
  // In all four cases the Qt mask is the inverse of the AND bit, and the Qt bitmap is 1 where the
  // AND and XOR bits are equal. Pixel 3 has AND 1 and XOR 1, hence bitmap 1 and mask 0.
  EXPECT_TRUE(set(bits, 0) && set(mask, 0));
  EXPECT_TRUE(!set(bits, 1) && set(mask, 1));
  EXPECT_TRUE(!set(bits, 2) && !set(mask, 2));
  EXPECT_TRUE(set(bits, 3) && !set(mask, 3));
}

TEST_F(Cursors, CreatedFromPackedPlanesUnderAHandle) {
  GdiObjects objects;
  // A row of 32 pixels packs into 4 bytes, so each plane takes 128 bytes. Ones in the AND plane
  // and zeros in the XOR plane start the cursor fully transparent.
  std::vector<std::uint8_t> andBits(4 * 32, 0xFF), xorBits(4 * 32, 0x00);
  // 0x7F is 0111 1111 in binary: the highest bit is the leftmost pixel, so just that one becomes
  // opaque.
  andBits[0] = 0x7F;  // pixel (0, 0) opaque black
  const CursorHandle h = objects.CreateCursor(5, 6, 32, 32, andBits, xorBits);
  ASSERT_TRUE(h);
  const auto cursor = objects.Get(h);
  EXPECT_EQ(cursor->hotSpot, (Point{5, 6}));
  EXPECT_FALSE(cursor->andPlane.Bit(0, 0));
  EXPECT_TRUE(cursor->andPlane.Bit(1, 0));
  // Ten bytes cannot fill the 128 that the AND plane needs, so no handle is made.
  EXPECT_FALSE(objects.CreateCursor(5, 6, 32, 32, std::span(andBits).first(10), xorBits));
}

TEST_F(Cursors, IconsAreTransparentWhereTheirAndPlaneIsSet) {
  // A new plane holds zeros, so pixel 0 is opaque and takes its colour from the XOR plane. Pixel 1
  // has its AND bit set and ends with alpha 0.
  MonoBitmap andPlane = *MonoBitmap::Create(2, 1);
  andPlane.SetBit(1, 0, true);
  ColorBitmap xorPlane = *ColorBitmap::Create(2, 1, Rgb(10, 20, 30));
  xorPlane.SetPixel(1, 0, kBlack);
  const auto icon = IconImage::FromPlanes(std::move(andPlane), std::move(xorPlane));
  ASSERT_TRUE(icon);
  const QImage image = ToQImage(*icon);
  EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
}

}  // namespace
}  // namespace kestrawn::raster
