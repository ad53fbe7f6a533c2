// Masks from a background colour, cursor planes and hot spots, phase strips and button faces, on small bitmaps.
#include <gtest/gtest.h>

#include "graphics/World.h"
#include "graphics/images/Masks.h"
#include "graphics/images/Pictures.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/StandardColors.h"
#include "tests/graphics/images/ImageSession.h"

namespace kestrawn::graphics {
namespace {

using testing::ImageSession;

constexpr raster::ColorRef kRed = raster::Rgb(255, 0, 0);
constexpr raster::ColorRef kBlue = raster::Rgb(0, 0, 255);

// The rows of a mask as text: '#' transparent, '.' opaque.
std::string MaskRows(const raster::MonoBitmap& m) {
  // Every row ends in a newline, the last one too, so an expected string checks the width and
  // height of the mask along with its bits.
  std::string s;
  for (int y = 0; y < m.Height(); ++y) {
    for (int x = 0; x < m.Width(); ++x) s += m.Bit(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

// There is no TearDown here, so a test gives back the handles it makes itself. Several tests
// compare Unheld() before and after to prove that they did.
class Masks : public ::testing::Test {
 protected:
  ImageSession s;
  // W is bound to the world of s.L, so s has to be declared, and thereby constructed, before it.
  TurtleWorld& W = World(s.L);
  // A red square ring from (2, 2) to (6, 6) on the white canvas.
  void DrawRing() {
    raster::DeviceContext& dc = W.canvas.Dc();
    // The right and bottom sides are exclusive: 2 to 7 covers pixels 2 to 6, and the white square
    // covers 3 to 5. What stays red is a ring one pixel wide around a 3 x 3 hole.
    dc.FillRect({2, 2, 7, 7}, raster::Brush::Solid(kRed));
    dc.FillRect({3, 3, 6, 6}, raster::Brush::Solid(raster::kWhite));
  }
};

TEST_F(Masks, GrabbedRingsKeepOrLoseTheirHoleByMaskMode) {
  DrawRing();
  const long before = s.Unheld();
  // Both corners belong to the grab, so 1 to 7 gives 7 x 7 pixels, and canvas pixel (2, 2) lands
  // at (1, 1). That leaves a white border one pixel wide around the ring.
  ImagePair background = GrabBitmap(W.canvas, 1, 1, 7, 7, kGrabMaskBackground);
  ImagePair outside = GrabBitmap(W.canvas, 1, 1, 7, 7, kGrabMaskOutside);
  ImagePair opaque = GrabBitmap(W.canvas, 1, 1, 7, 7, kGrabNoMask);
  ASSERT_TRUE(background.mask && outside.mask && opaque.bitmap);
  EXPECT_FALSE(opaque.mask);
  EXPECT_EQ(MaskRows(*s.gdi.Get(background.mask)),
            "#######\n"
            "#.....#\n"
            "#.###.#\n"
            "#.###.#\n"
            "#.###.#\n"
            "#.....#\n"
            "#######\n");
  // In this mode the white enclosed by the ring stays opaque, and just the border outside it is
  // transparent.
  EXPECT_EQ(MaskRows(*s.gdi.Get(outside.mask)),
            "#######\n"
            "#.....#\n"
            "#.....#\n"
            "#.....#\n"
            "#.....#\n"
            "#.....#\n"
            "#######\n");
  // Transparent pixels are black in the image; the others keep their colour.
  auto pixels = s.gdi.Get(background.bitmap);
  EXPECT_EQ(pixels->Pixel(0, 0), raster::kBlack);
  // This pixel lies in the hole, which is transparent in the background mode. The same pixel of
  // the outside grab is opaque and so must still be white.
  EXPECT_EQ(pixels->Pixel(3, 3), raster::kBlack);
  EXPECT_EQ(pixels->Pixel(1, 1), kRed);
  EXPECT_EQ(s.gdi.Get(outside.bitmap)->Pixel(3, 3), raster::kWhite);
  EXPECT_EQ(s.gdi.Get(opaque.bitmap)->Pixel(0, 0), raster::kWhite);
  for (ImagePair p : {background, outside, opaque}) {
    s.gdi.Delete(p.bitmap);
    s.gdi.Delete(p.mask);
  }
  EXPECT_EQ(s.Unheld(), before);
}

TEST_F(Masks, AGrabReachingBeyondTheCanvasHasTheSizeAskedFor) {
  DrawRing();
  const int w = W.canvas.Width(), h = W.canvas.Height();
  // Columns w - 2 to w + 7 are 10 and rows h - 3 to h + 1 are 5, but just the first 2 columns and
  // 3 rows lie on the canvas. Pixel (1, 2) of the grab is therefore the canvas's last pixel, (w -
  // 1, h - 1).
  ImagePair p = GrabBitmap(W.canvas, w - 2, h - 3, w + 7, h + 1, kGrabNoMask);
  ASSERT_TRUE(p.bitmap);
  EXPECT_EQ(s.gdi.Get(p.bitmap)->Dimensions(), (raster::Size{10, 5}));
  EXPECT_EQ(s.gdi.Get(p.bitmap)->Pixel(1, 2), raster::kWhite);
  s.gdi.Delete(p.bitmap);
  // A grab that starts at column w or row h has no pixel on the canvas and yields an empty handle,
  // so there is nothing to delete.
  EXPECT_FALSE(GrabBitmap(W.canvas, w, 0, w + 5, 5, kGrabNoMask).bitmap);
  EXPECT_FALSE(GrabBitmap(W.canvas, 0, h, 5, h + 5, kGrabNoMask).bitmap);
}

TEST_F(Masks, ImagesNarrowerThanEightPixelsGetExactMasks) {
  auto image = raster::ColorBitmap::Create(5, 5, raster::kWhite);
  // The two blue pixels sit at the end of the first row and the start of the last, so a mask row
  // that is shifted or mirrored within its byte would show.
  image->SetPixel(4, 0, kBlue);
  image->SetPixel(0, 4, kBlue);
  raster::MaskHandle m = MakeMaskFromBackground(W.guarded, *image, raster::kWhite, kGrabMaskBackground);
  ASSERT_TRUE(m);
  EXPECT_EQ(MaskRows(*s.gdi.Get(m)), "####.\n#####\n#####\n#####\n.####\n");
  s.gdi.Delete(m);
}

TEST_F(Masks, CursorPlanesShowWhiteBlackInvertedAndTransparentPixels) {
  OwnedBitmaps owned(s.gdi);
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(4, 1);
  owned.mask = W.guarded.GuardedCreateBitmap(4, 1);
  auto pixels = s.gdi.Get(owned.bitmap);
  pixels->SetPixel(0, 0, raster::kWhite);
  pixels->SetPixel(1, 0, raster::kBlack);
  pixels->SetPixel(2, 0, raster::StandardColor(7));
  pixels->SetPixel(3, 0, kRed);
  // The planes are 8 x 2 while the image is 4 x 1, so column 4 shows what the area beyond the
  // image gets. The empty mask handle means that colour alone decides here.
  CursorPlanes planes = CursorMasksFromImage(W.guarded, {}, owned.bitmap, 8, 2);
  auto a = s.gdi.Get(planes.andPlane), x = s.gdi.Get(planes.xorPlane);
  ASSERT_TRUE(a && x);
  // (AND, XOR): white (0, 1), black (0, 0), grey (1, 1), red (1, 0), and
  // beyond the image (1, 0).
  const int want[][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {1, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a->Bit(i, 0), want[i][0] != 0) << i;
    EXPECT_EQ(x->Bit(i, 0), want[i][1] != 0) << i;
  }
  s.gdi.Delete(planes.andPlane);
  s.gdi.Delete(planes.xorPlane);
  // A masked black pixel is transparent.
  s.gdi.Get(owned.mask)->SetBit(1, 0, true);
  // Without a mask this black pixel gave (0, 0); its mask bit now turns it into (1, 0). The
  // earlier planes had to be deleted first, because this assignment overwrites their handles.
  planes = CursorMasksFromImage(W.guarded, owned.mask, owned.bitmap, 8, 2);
  EXPECT_TRUE(s.gdi.Get(planes.andPlane)->Bit(1, 0));
  EXPECT_FALSE(s.gdi.Get(planes.xorPlane)->Bit(1, 0));
  s.gdi.Delete(planes.andPlane);
  s.gdi.Delete(planes.xorPlane);
}

TEST_F(Masks, ALargeCursorImageIsStretchedAndItsHotSpotScaled) {
  const long before = s.Unheld();
  OwnedBitmaps owned(s.gdi);
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(64, 64);
  auto pixels = s.gdi.Get(owned.bitmap);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pixels->SetPixel(x, y, x < 32 ? raster::kWhite : raster::kBlack);
  // Going from 64 to 32 halves everything: the hot spot (40, 20) becomes (20, 10), and the white
  // half, columns 0 to 31, becomes columns 0 to 15.
  raster::CursorHandle c = ImageToCursor(W.guarded, 40, 20, owned.bitmap, {}, 32, 32);
  ASSERT_TRUE(c);
  auto cursor = s.gdi.Get(c);
  EXPECT_EQ(cursor->Width(), 32);
  EXPECT_EQ(cursor->hotSpot.x, 20);
  EXPECT_EQ(cursor->hotSpot.y, 10);
  // White sets the XOR bit and black clears it, so columns 15 and 16 lie on either side of the
  // scaled colour edge.
  EXPECT_TRUE(cursor->xorPlane.Bit(15, 5));
  EXPECT_FALSE(cursor->xorPlane.Bit(16, 5));
  s.gdi.Delete(c);
  // The source bitmap must go before the count is taken; left to the end of the scope, it would
  // still be counted as unheld.
  owned.Reset();
  EXPECT_EQ(s.Unheld(), before);
}

TEST_F(Masks, PhaseStripsDrawPhasesSideBySide) {
  // Two phases: 3 x 2 red with its middle column transparent, 2 x 2 blue.
  OwnedBitmaps a(s.gdi), b(s.gdi);
  a.bitmap = W.guarded.GuardedCreateCompatibleBitmap(3, 2);
  a.mask = W.guarded.GuardedCreateBitmap(3, 2);
  s.gdi.Get(a.bitmap)->Fill(kRed);
  for (int y = 0; y < 2; ++y) {
    s.gdi.Get(a.bitmap)->SetPixel(1, y, raster::kBlack);
    s.gdi.Get(a.mask)->SetBit(1, y, true);
  }
  b.bitmap = W.guarded.GuardedCreateCompatibleBitmap(2, 2);
  s.gdi.Get(b.bitmap)->Fill(kBlue);
  core::Node images[2] = {core::kNil, core::kNil};
  // The slots are rooted while still empty, so that a collection during a later allocation finds
  // the image already made.
  core::Rooted roots(s.L, images[0], images[1]);
  images[0] = NewImageNode(s.L, a, 0, 0, 3, 2);
  images[1] = NewImageNode(s.L, b, 0, 0, 2, 2);
  core::Node picture = NewPictureOf(s.L, images);
  roots.Add(picture);
  // With a gap of 1 the width is 3 + 1 + 2 = 6: the gap stands between the phases, not after the
  // last one.
  const StripExtent e = PhaseStripExtent(s.L, picture, 1);
  EXPECT_EQ(e.width, 6);
  EXPECT_EQ(e.height, 2);
  auto target = std::make_shared<raster::ColorBitmap>(*raster::ColorBitmap::Create(8, 2, raster::Rgb(0, 255, 0)));
  raster::DeviceContext dc(target);
  DrawPhaseStrip(s.L, dc, 1, 0, 1, picture, 1, 9);
  const raster::ColorRef g = raster::Rgb(0, 255, 0);
  // The strip starts at x = 1: the first phase takes columns 1 to 3 with green showing through its
  // middle, column 4 is the gap, and blue fills 5 and 6. Columns 0 and 7 lie outside the strip and
  // stay green.
  const raster::ColorRef row[8] = {g, kRed, g, kRed, g, kBlue, kBlue, g};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(target->Pixel(x, 1), row[x]) << x;
  // A picture without images has no width, and the gap of 4 adds none.
  EXPECT_EQ(PhaseStripExtent(s.L, TurtleSetOf(s.L).emptyImage, 4).width, 0);
}

TEST_F(Masks, ButtonFacesGrowAroundTheImageUpTo255) {
  raster::BitmapHandle faces[2] = {W.guarded.GuardedCreateCompatibleBitmap(250, 10), {}};
  s.gdi.Get(faces[0])->Fill(kRed);
  // The call puts a new bitmap into faces[0] and leaves the old one to the caller, so its handle
  // is kept here to be deleted at the end.
  const raster::BitmapHandle image = faces[0];
  int width = 0, height = 0;
  ASSERT_TRUE(MakeButtonFaces(W.guarded, width, height, faces, 250, 10, false));
  // A face is 9 pixels larger than its image each way: 10 becomes 19, while 250 would become 259
  // and is clipped to 255.
  EXPECT_EQ(width, 255);
  EXPECT_EQ(height, 19);
  auto face = s.gdi.Get(faces[0]);
  // From the outside in, the face has a black frame, then a white edge on the left and a grey one
  // on the right, with the image in the middle.
  EXPECT_EQ(face->Pixel(0, 0), raster::kBlack);
  EXPECT_EQ(face->Pixel(1, 5), raster::kWhite);
  EXPECT_EQ(face->Pixel(253, 5), raster::Rgb(0x80, 0x80, 0x80));
  EXPECT_EQ(face->Pixel(127, 9), kRed);
  s.gdi.Delete(faces[0]);
  s.gdi.Delete(image);
}

TEST_F(Masks, IconsAndComposedImagesComeFromAnImageAndItsMaskInOneStream) {
  std::vector<std::uint8_t> bytes = testing::Bmp24(2, 1, [](int x, int) { return x == 0 ? kRed : raster::kBlack; });
  const std::vector<std::uint8_t> mask = testing::Bmp1(2, 1, [](int x, int) { return x == 1; });
  // The mask follows the image directly in the same stream. It marks the black pixel at x = 1 as
  // transparent, which is where the blue must show.
  bytes.insert(bytes.end(), mask.begin(), mask.end());
  const long before = s.Unheld();
  MemoryStream in{std::vector<std::uint8_t>(bytes)};
  raster::BitmapHandle over = BmpOverColour(W.guarded, W.palette, in, kBlue, {});
  ASSERT_TRUE(over);
  EXPECT_EQ(s.gdi.Get(over)->Pixel(0, 0), kRed);
  EXPECT_EQ(s.gdi.Get(over)->Pixel(1, 0), kBlue);
  s.gdi.Delete(over);
  // Reading moves through the stream, so the icon gets a fresh one over its own copy of the bytes.
  MemoryStream again{std::vector<std::uint8_t>(bytes)};
  raster::IconHandle icon = BmpToIcon(W.guarded, W.palette, again, {});
  ASSERT_TRUE(icon);
  EXPECT_TRUE(s.gdi.Get(icon)->andPlane.Bit(1, 0));
  EXPECT_FALSE(s.gdi.Get(icon)->andPlane.Bit(0, 0));
  s.gdi.Delete(icon);
  // Without the mask nothing is made, and nothing is left.
  MemoryStream half{testing::Bmp24(2, 1, [](int, int) { return kRed; })};
  // The image itself is readable, but the stream ends where the mask should begin. The count below
  // shows that the bitmap is released on this failure too.
  EXPECT_FALSE(BmpToIcon(W.guarded, W.palette, half, {}));
  EXPECT_EQ(s.Unheld(), before);
}

TEST_F(Masks, ACompatibleCopyKeepsTheTopLeftPart) {
  raster::BitmapHandle b = W.guarded.GuardedCreateCompatibleBitmap(3, 3);
  s.gdi.Get(b)->Fill(kRed);
  // The call replaces b and deletes the bitmap it named, so the old handle is kept to check that
  // it no longer names an object.
  const raster::BitmapHandle old = b;
  ASSERT_TRUE(CopyToCompatible(W.guarded, b, 5, 2));
  EXPECT_FALSE(s.gdi.Get(old));
  EXPECT_EQ(s.gdi.Get(b)->Dimensions(), (raster::Size{5, 2}));
  // Going from 3 x 3 to 5 x 2 drops the last row and adds two columns. Column 2 is the last one
  // copied, and column 3 is the first new one, which is black.
  EXPECT_EQ(s.gdi.Get(b)->Pixel(2, 1), kRed);
  EXPECT_EQ(s.gdi.Get(b)->Pixel(3, 1), raster::kBlack);
  s.gdi.Delete(b);
}

}  // namespace
}  // namespace kestrawn::graphics
