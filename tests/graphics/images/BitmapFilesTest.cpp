// Bitmap files into and out of the canvas and images, the bound on a picture's size, and the graphics size.
#include <gtest/gtest.h>

#include <chrono>

#include "graphics/World.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/images/Pictures.h"
#include "tests/graphics/images/ImageSession.h"

namespace kestrawn::graphics {
namespace {

using testing::Bmp1;
using testing::Bmp24;
using testing::ImageSession;
using testing::Le16;
using testing::Le32;

// Writes small bitmap files, loads them as the canvas or as images, and checks pixels whose colour
// tells where they came from. The loaders either replace the canvas, draw at a place on it or make
// an image node, and a failed load must leave the canvas as it was. Saving is checked by loading
// the file again. The last tests cover the graphics size and its hooks. The tests share one
// session per fixture, whose Unheld count must return to its starting value.
constexpr raster::ColorRef kRed = raster::Rgb(255, 0, 0);

// A colour that tells the pixel's place: (x, y) -> (x, y, 7).
raster::ColorRef Place(int x, int y) { return raster::Rgb(std::uint8_t(x), std::uint8_t(y), 7); }

class BitmapFiles : public ::testing::Test {
 protected:
  ImageSession s;
  // Refers into the session, so it has to be declared after it.
  TurtleWorld& W = World(s.L);
  long baseline = 0;
  void SetUp() override { baseline = s.Unheld(); }
  void TearDown() override {
    // Erases the name p first, so that a value a test left there does not count against the
    // baseline.
    s.Run("ern \"p");
    EXPECT_EQ(s.Unheld(), baseline);
  }
  std::string Path(const std::string& name) { return (s.dir / name).string(); }
  // Looks the bitmap up on each call, because a load can replace the canvas and a kept pointer
  // could show the old one.
  raster::ColorRef CanvasPixel(int x, int y) { return s.gdi.Get(W.canvas.Bitmap())->Pixel(x, y); }
};

TEST_F(BitmapFiles, APictureReplacesTheCanvasOnlyWhenItWasRead) {
  W.canvas.Dc().SetPixel(5, 5, kRed);
  std::vector<std::uint8_t> broken = Bmp24(30, 20, Place);
  // Ten bytes off the end leave the header whole but the pixel data short, so the failure comes
  // after the size is known.
  broken.resize(broken.size() - 10);
  s.WriteFile("broken.bmp", broken);
  for (const char* name : {"missing.bmp", "broken.bmp"}) {
    // With the last argument false the picture becomes the canvas; with true it is drawn at the
    // given corner and the canvas keeps its size.
    EXPECT_FALSE(LoadScreenFile(s.L, 0, 0, 0, 0, Path(name), kRed, false)) << name;
    EXPECT_EQ(W.canvas.Width(), 640) << name;
    EXPECT_EQ(CanvasPixel(5, 5), kRed) << name;
  }
  s.WriteFile("pic.bmp", Bmp24(30, 20, Place));
  ASSERT_TRUE(LoadScreenFile(s.L, 0, 0, 0, 0, Path("pic.bmp"), kRed, false));
  EXPECT_EQ(W.canvas.Width(), 30);
  EXPECT_EQ(W.canvas.Height(), 20);
  // The far corner shows that neither rows nor columns were flipped or shifted.
  EXPECT_EQ(CanvasPixel(29, 19), Place(29, 19));
  // The project reader's picture record works the same way.
  MemoryStream bad{std::vector<std::uint8_t>(broken)};
  EXPECT_FALSE(LoadCanvasFromBmp(s.L, bad));
  EXPECT_EQ(W.canvas.Width(), 30);
  MemoryStream good(Bmp24(12, 11, Place));
  ASSERT_TRUE(LoadCanvasFromBmp(s.L, good));
  EXPECT_EQ(W.canvas.Width(), 12);
  EXPECT_EQ(CanvasPixel(11, 10), Place(11, 10));
}

TEST_F(BitmapFiles, APictureAtAPlaceIsCutByANegativeCorner) {
  s.WriteFile("pic.bmp", Bmp24(100, 100, Place));
  ASSERT_TRUE(LoadScreenFile(s.L, -20, -30, 500, 500, Path("pic.bmp"), kRed, true));
  EXPECT_EQ(W.canvas.Width(), 640);
  // A corner of (-20, -30) drops the first 20 columns and 30 rows, so picture pixel (20, 30) lands
  // at (0, 0) and (99, 99) at (79, 69). Column 80 and row 70 are the first ones left untouched.
  EXPECT_EQ(CanvasPixel(0, 0), Place(20, 30));
  EXPECT_EQ(CanvasPixel(79, 69), Place(99, 99));
  EXPECT_EQ(CanvasPixel(80, 0), raster::kWhite);
  EXPECT_EQ(CanvasPixel(0, 70), raster::kWhite);
  // Wholly off the canvas: nothing drawn, and still true.
  EXPECT_TRUE(LoadScreenFile(s.L, -200, 0, 500, 500, Path("pic.bmp"), kRed, true));
}

TEST_F(BitmapFiles, AMonochromePictureAtAPlaceIsDrawnInThePenColour) {
  // Odd columns are the ones the callback marks, and they come out white; even columns take the
  // colour passed to the load.
  s.WriteFile("mono.bmp", Bmp1(4, 2, [](int x, int) { return x % 2 == 1; }));
  ASSERT_TRUE(LoadScreenFile(s.L, 10, 10, 500, 500, Path("mono.bmp"), kRed, true));
  EXPECT_EQ(CanvasPixel(10, 10), kRed);
  EXPECT_EQ(CanvasPixel(11, 10), raster::kWhite);
  EXPECT_EQ(CanvasPixel(12, 11), kRed);
}

// A 145-byte RLE4 file whose header claims 761 x 16640 pixels.
std::vector<std::uint8_t> HugeRle4() {
  std::vector<std::uint8_t> f = {'B', 'M'};
  Le32(f, 145);
  Le32(f, 0);
  // Offset of the pixel data: 14 bytes of file header, 40 of info header and 16 palette entries of
  // 4 bytes, 118 in all. That leaves 27 bytes of data for a claimed 12,663,040 pixels.
  Le32(f, 14 + 40 + 64);
  for (std::uint32_t v : {40u, 761u, 16640u}) Le32(f, v);
  Le16(f, 1);
  Le16(f, 4);
  Le32(f, 2);
  Le32(f, 145 - 118);
  for (int i = 0; i < 4; ++i) Le32(f, 0);
  for (int i = 0; i < 16; ++i) Le32(f, 0x00FFFFFF);
  // Each delta moves 0 columns and 255 rows on, so a few bytes claim many rows without giving any
  // pixels. The loop steps by 4 from 118 and overshoots to 146, hence the resize to 143 before the
  // last two bytes.
  while (f.size() < 143) {
    f.push_back(0);
    f.push_back(2);  // delta
    f.push_back(0);
    f.push_back(255);
  }
  f.resize(143);
  f.push_back(0);
  f.push_back(1);
  return f;
}

TEST_F(BitmapFiles, APictureLargerThanAnyCanvasIsRefusedBeforeDecoding) {
  const std::vector<std::uint8_t> huge = HugeRle4();
  ASSERT_EQ(huge.size(), 145u);
  s.WriteFile("huge.bmp", huge);
  const auto start = std::chrono::steady_clock::now();
  // The size bound has to hold on every way in: as the canvas, at a place, as an image and from a
  // stream.
  EXPECT_FALSE(LoadScreenFile(s.L, 0, 0, 0, 0, Path("huge.bmp"), kRed, false));
  EXPECT_FALSE(LoadScreenFile(s.L, 0, 0, 500, 500, Path("huge.bmp"), kRed, true));
  EXPECT_EQ(LoadBmpAsImage(s.L, Path("huge.bmp")), core::kNil);
  MemoryStream in{std::vector<std::uint8_t>(huge)};
  EXPECT_FALSE(LoadCanvasFromBmp(s.L, in));
  EXPECT_EQ(W.canvas.Width(), 640);
  // Refused on the header: far below the seconds decoding would take.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // The largest canvas is still a picture.
  s.WriteFile("side.bmp", Bmp24(kMaxGraphicsSide, 1, Place));
  // A side of exactly kMaxGraphicsSide is still accepted, so the bound is inclusive.
  EXPECT_TRUE(LoadScreenFile(s.L, 0, 0, 10, 1, Path("side.bmp"), kRed, true));
}

TEST_F(BitmapFiles, ABitmapBecomesAnImageOfAtMost255Pixels) {
  s.WriteFile("wide.bmp", Bmp24(300, 200, Place));
  core::Node image = LoadBmpAsImage(s.L, Path("wide.bmp"));
  ASSERT_NE(image, core::kNil);
  ImageView v = ReadImage(s.L, image);
  // Only the width is over 255, so 300 by 200 becomes 255 by 200; the picture is cut, not scaled,
  // and column 254 keeps its own colour.
  EXPECT_EQ(v.width, 255);
  EXPECT_EQ(v.height, 200);
  EXPECT_FALSE(v.mask);
  EXPECT_EQ(s.PixelOf(v, 254, 199), Place(254, 199));
  // The bitmap itself is cut: saved again, the image is what it shows.
  EXPECT_EQ(s.gdi.Get(v.bitmap)->Width(), 255);
  // Until it is rooted, the image is held only by a C++ local while the calls below work on the
  // heap.
  core::Rooted roots(s.L, image);
  ASSERT_TRUE(SaveImageAsBmp(s.L, Path("cut.bmp"), image));
  core::Node back = LoadBmpAsImage(s.L, Path("cut.bmp"));
  ASSERT_NE(back, core::kNil);
  EXPECT_EQ(s.gdi.Get(ReadImage(s.L, back).bitmap)->Width(), 255);
  EXPECT_EQ(LoadBmpAsImage(s.L, Path("missing.bmp")), core::kNil);
}

TEST_F(BitmapFiles, AnImageIsSavedWithWhiteForTransparentPixels) {
  OwnedBitmaps owned(s.gdi);
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(3, 1);
  owned.mask = W.guarded.GuardedCreateBitmap(3, 1);
  auto pixels = s.gdi.Get(owned.bitmap);
  pixels->SetPixel(0, 0, kRed);
  pixels->SetPixel(1, 0, raster::kBlack);  // transparent
  pixels->SetPixel(2, 0, raster::kWhite);  // inverted
  // Over white, a masked pixel keeps the background and then has its colour XORed in: black leaves
  // white, white turns it black. Pixel 0 has no mask bit and stays red.
  s.gdi.Get(owned.mask)->SetBit(1, 0, true);
  s.gdi.Get(owned.mask)->SetBit(2, 0, true);
  core::Node image = NewImageNode(s.L, owned, 0, 0, 3, 1);
  core::Rooted roots(s.L, image);
  ASSERT_TRUE(SaveImageAsBmp(s.L, Path("flat.bmp"), image));
  core::Node back = LoadBmpAsImage(s.L, Path("flat.bmp"));
  roots.Add(back);
  ASSERT_NE(back, core::kNil);
  ImageView v = ReadImage(s.L, back);
  EXPECT_EQ(s.PixelOf(v, 0, 0), kRed);
  EXPECT_EQ(s.PixelOf(v, 1, 0), raster::kWhite);
  EXPECT_EQ(s.PixelOf(v, 2, 0), raster::kBlack);
}

TEST_F(BitmapFiles, ARectangleOfTheScreenIsSaved) {
  W.canvas.Dc().SetPixel(3, 4, kRed);
  // Both corners are included, so 2 to 6 gives 5 columns and 3 to 8 gives 6 rows, and canvas pixel
  // (3, 4) becomes (1, 1) of the file.
  ASSERT_TRUE(SaveScreenRect(s.L, 2, 3, 6, 8, Path("part.bmp")));
  core::Node back = LoadBmpAsImage(s.L, Path("part.bmp"));
  ASSERT_NE(back, core::kNil);
  ImageView v = ReadImage(s.L, back);
  EXPECT_EQ(v.width, 5);
  EXPECT_EQ(v.height, 6);
  EXPECT_EQ(s.PixelOf(v, 1, 1), kRed);
  // The directory does not exist, so the file cannot be made and the call reports false.
  EXPECT_FALSE(SaveScreenRect(s.L, 2, 3, 6, 8, Path("nodir/part.bmp")));
}

TEST_F(BitmapFiles, TheGraphicsSizeKeepsItsOptionsWhateverTheCanvasDoes) {
  std::vector<bool> told;
  W.graphicsSizeChanged = [&](core::Interp&, bool scroll) { told.push_back(scroll); };
  GraphicsSize size = GetGraphicsSize(s.L);
  EXPECT_EQ(size, (GraphicsSize{640, 480, true, false}));
  EXPECT_EQ(DefaultGraphicsSize(s.L), size);
  size.scrollBars = true;
  // The result tells what became of the size: 2 when it is the same as before, 1 when it changed,
  // 0 when it was refused. A refused 40000 by 200 leaves 300 by 200 in place but still takes the
  // two flags, and the hook is told in all three cases.
  EXPECT_EQ(SetGraphicsSize(s.L, size), 2);
  EXPECT_EQ(GetGraphicsSize(s.L), size);
  EXPECT_EQ(SetGraphicsSize(s.L, {300, 200, false, true}), 1);
  EXPECT_EQ(GetGraphicsSize(s.L), (GraphicsSize{300, 200, false, true}));
  EXPECT_EQ(SetGraphicsSize(s.L, {40000, 200, true, false}), 0);
  EXPECT_EQ(GetGraphicsSize(s.L), (GraphicsSize{300, 200, true, false}));
  EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
  // The hook captures a local by reference, so it must be gone before the test body ends.
  W.graphicsSizeChanged = nullptr;
}

TEST_F(BitmapFiles, TheDefaultSizeAllowsForTheButtonBarAsItIsNow) {
  // Made under a bar of 40: a hidden bar gives its 40 rows back.
  int bar = 40;
  // Captures bar by reference, so the assignments below change what the hook reports.
  W.buttonBarHeight = [&](core::Interp&) { return bar; };
  W.canvasButtonBarHeight = 40;
  EXPECT_EQ(DefaultGraphicsSize(s.L), (GraphicsSize{640, 480, true, false}));
  bar = 0;
  // The default height is the canvas height plus the bar it was made under, less the bar now: 480
  // + 40 - 0 = 520. Made without a bar, it is 480 + 0 - 40 = 440 once one is shown.
  EXPECT_EQ(DefaultGraphicsSize(s.L), (GraphicsSize{640, 520, true, false}));
  // Made without a bar (a project named at start-up): a bar shown later
  // takes its rows away.
  W.canvasButtonBarHeight = 0;
  EXPECT_EQ(DefaultGraphicsSize(s.L).height, 480);
  bar = 40;
  EXPECT_EQ(DefaultGraphicsSize(s.L).height, 440);
  W.buttonBarHeight = nullptr;
  W.canvasButtonBarHeight = 0;
}

}  // namespace
}  // namespace kestrawn::graphics
