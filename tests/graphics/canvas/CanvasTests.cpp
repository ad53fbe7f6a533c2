// The canvas: drawing on the window and the canvas together, the drawing state, and replacing the canvas bitmap.
#include <gtest/gtest.h>

#include "graphics/canvas/Canvas.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/GuardedGdi.h"
#include "platform/raster/ProgramPalette.h"
#include "platform/raster/StandardColors.h"
#include "tests/graphics/canvas/CanvasTestSupport.h"
#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::graphics {
namespace {

using raster::kBlack;
using raster::kWhite;
using testing::FakeWindow;
using testing::Picture;

// Exercises a canvas of 40 x 30 pixels by drawing on it and then comparing its pixels, and those
// of a fake window, with expected pictures. Tests that need a window attach one after the set-up;
// the others run on the canvas alone. Window pixels are canvas pixels less the scroll origin,
// which is the arithmetic behind most coordinates here. The resize tests also use the object count
// and creation budget of gdi_ to see that bitmaps are replaced without leaks and that a failed
// creation leaves the old canvas in place.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raster::testing::EnsureGuiApplication();
    ASSERT_TRUE(canvas_.Setup(40, 30));
    // Counts the canvas's requests for a clean-up, which the resize tests compare with the number
    // of failed creations.
    canvas_.SetBigClean([this] { ++bigCleans_; });
  }

  // The canvas with a window of 20 x 10 showing it from (10, 5).
  void AttachWindow() {
    // With this origin canvas point (12, 7) is window point (2, 2). The fixture owns the window
    // and the canvas gets a plain pointer.
    window_ = std::make_unique<FakeWindow>(20, 10, raster::Point{10, 5});
    canvas_.AttachWindow(window_.get());
  }

  // Fetched anew from the device context, so after a resize or a replacement it gives the bitmap
  // selected now. Do not hold the reference across such a call.
  const raster::ColorBitmap& CanvasPixels() { return *canvas_.Dc().ColorSurface(); }

  // Each of the next members is built from earlier ones, so their order must stay: guarded_ uses
  // gdi_, palette_ uses guarded_ and canvas_ uses both of the latter.
  raster::GdiObjects gdi_;
  raster::GuardedGdi guarded_{gdi_, {}};
  raster::ProgramPalette palette_{guarded_, false, 256, raster::kStandardColors};
  Canvas canvas_{guarded_, palette_};
  std::unique_ptr<FakeWindow> window_;
  int bigCleans_ = 0;
};

TEST_F(CanvasTest, StartsWhiteWithTheDefaultState) {
  EXPECT_EQ(canvas_.Width(), 40);
  EXPECT_EQ(canvas_.Height(), 30);
  EXPECT_EQ(CanvasPixels(), *raster::ColorBitmap::Create(40, 30, kWhite));
  EXPECT_EQ(canvas_.PenWidth(), 1);
  EXPECT_EQ(canvas_.PenStyle(), raster::PenStyle::InsideFrame);
  EXPECT_EQ(canvas_.Mix(), raster::Rop2::CopyPen);
  // The top byte 01 marks a palette index, here 15, the same value that GetPixelColor gives for a
  // white pixel.
  EXPECT_EQ(canvas_.GetBackground(), 0x0100000Fu);
}

TEST_F(CanvasTest, LineAppearsOnTheWindowShiftedByTheScrollOrigin) {
  AttachWindow();
  // Without the end pixel the line covers x = 12 to 17, six pixels.
  canvas_.DrawLine(12, 7, 18, 7, false);
  EXPECT_EQ(Picture(CanvasPixels(), 10, 6, 10, 3),
            (std::vector<std::string>{"..........", "..######..", ".........."}));
  // The dashes stand for the window's initial fill: drawing a line touches only the line's own
  // pixels there.
  EXPECT_EQ(Picture(*window_->pixels, 0, 1, 10, 3, {{0x123456, '-'}}),
            (std::vector<std::string>{"----------", "--######--", "----------"}));
  ASSERT_FALSE(window_->changes.empty());
  // The reported rectangle is in window coordinates, where the line starts at (2, 2).
  EXPECT_TRUE(window_->changes.back().Contains(2, 2));
  // A repaint from the canvas shows the same pixels.
  canvas_.PaintFromCanvas();
  EXPECT_EQ(Picture(*window_->pixels, 0, 1, 10, 3),
            (std::vector<std::string>{"..........", "..######..", ".........."}));
}

TEST_F(CanvasTest, EndPixelPaintsTheLastPixelOnce) {
  // White XOR white is black, so the lit pixels show.
  canvas_.SelectPenColor(kWhite);
  canvas_.SetXorMix();
  canvas_.DrawLine(2, 2, 6, 2, true);
  EXPECT_EQ(Picture(CanvasPixels(), 0, 2, 9, 1), (std::vector<std::string>{"..#####.."}));
  // Drawn again with XOR, every pixel returns: the end pixel was lit once.
  canvas_.DrawLine(2, 2, 6, 2, true);
  // A pixel lit twice in one call would cancel itself under XOR and already be missing from the
  // row above.
  EXPECT_EQ(CanvasPixels(), *raster::ColorBitmap::Create(40, 30, kWhite));
}

TEST_F(CanvasTest, SinglePointWithEndPixelLightsThatPixel) {
  // A line that leaves out its last pixel draws nothing when both ends coincide, so this pixel
  // comes from the end-pixel flag alone.
  canvas_.DrawLine(5, 5, 5, 5, true);
  EXPECT_EQ(Picture(CanvasPixels(), 4, 4, 3, 3), (std::vector<std::string>{"...", ".#.", "..."}));
}

TEST_F(CanvasTest, DashPatternWithPenWidthThreeDrawsSolid) {
  canvas_.SelectPenStyle(1);
  canvas_.DrawLine(0, 2, 39, 2, false);
  const std::string dashed = Picture(CanvasPixels(), 0, 2, 39, 1)[0];
  EXPECT_NE(dashed.find('.'), std::string::npos);
  EXPECT_EQ(canvas_.PenStyle(), raster::PenStyle::Dash);

  canvas_.SelectPenWidth(3);
  canvas_.DrawLine(0, 20, 39, 20, false);
  // Leaves out the first and last columns of the line so that the shape of the wide pen's ends
  // does not matter.
  EXPECT_EQ(Picture(CanvasPixels(), 2, 20, 36, 1)[0], std::string(36, '#'));
}

TEST_F(CanvasTest, PatternsAboveFourAreIgnored) {
  canvas_.SelectPenStyle(2);
  // Pattern 5 has no line style, so the pen keeps the Dot of pattern 2 and does not fall back to
  // the default.
  canvas_.SelectPenStyle(5);
  EXPECT_EQ(canvas_.PenStyle(), raster::PenStyle::Dot);
  EXPECT_EQ(LineStyleOfPattern(0), raster::PenStyle::InsideFrame);
  EXPECT_EQ(LineStyleOfPattern(7), std::nullopt);
}

TEST_F(CanvasTest, PenColourIsTheLineAndTextColourOfBothSurfaces) {
  AttachWindow();
  const raster::ColorRef red = raster::kStandardColors[12];
  canvas_.SelectPenColor(red);
  canvas_.DrawLine(10, 6, 13, 6, false);
  EXPECT_EQ(CanvasPixels().Pixel(11, 6), red);
  EXPECT_EQ(window_->pixels->Pixel(1, 1), red);
  EXPECT_EQ(raster::RgbPart(canvas_.Dc().TextColor()), red);
  EXPECT_EQ(raster::RgbPart(window_->dc.TextColor()), red);
}

TEST_F(CanvasTest, ANewBackgroundClearsTheCanvasAndItsLines) {
  AttachWindow();
  canvas_.DrawLine(0, 0, 39, 29, true);
  // Taken after the line is drawn, so only the change of background can raise the count.
  const int before = window_->invalidations;
  canvas_.SetBackground(raster::PaletteIndex(4));
  EXPECT_EQ(CanvasPixels(), *raster::ColorBitmap::Create(40, 30, raster::kStandardColors[4]));
  EXPECT_EQ(canvas_.GetBackground(), raster::PaletteIndex(4));
  EXPECT_GT(window_->invalidations, before);
  EXPECT_EQ(canvas_.GetPixelColor(3, 3), raster::PaletteIndex(4));
}

TEST_F(CanvasTest, PixelColourAnswersStandardColoursByIndexAndOthersAsRgb) {
  canvas_.Dc().SetPixel(1, 1, raster::Rgb(10, 20, 30));
  EXPECT_EQ(canvas_.GetPixelColor(1, 1), raster::Rgb(10, 20, 30));
  EXPECT_EQ(canvas_.GetPixelColor(0, 0), raster::PaletteIndex(15));
  // Columns run from 0 to 39, so x = 40 is the first one outside.
  EXPECT_EQ(canvas_.GetPixelColor(40, 0), raster::kInvalidColor);
}

TEST_F(CanvasTest, FloodFillChangesTheCanvasOnly) {
  AttachWindow();
  canvas_.PaintFromCanvas();
  // A copy and not a reference; otherwise the comparison below would hold the window against
  // itself.
  const raster::ColorBitmap windowBefore = *window_->pixels;
  // With the border flag false the fill spreads over the colour of the start pixel. The canvas is
  // white throughout, so every pixel is filled.
  EXPECT_TRUE(canvas_.FloodFill(15, 8, raster::kStandardColors[2], kBlack, 0, false, nullptr));
  EXPECT_EQ(CanvasPixels(), *raster::ColorBitmap::Create(40, 30, raster::kStandardColors[2]));
  EXPECT_EQ(*window_->pixels, windowBefore);
}

TEST_F(CanvasTest, FloodFillToBorderStopsAtTheBorderColour) {
  // The end point is left out, so a line to y = 30 covers rows 0 to 29. Ending it at 29 would
  // leave a gap in the last row through which the fill would leak.
  canvas_.DrawLine(5, 0, 5, 30, false);
  EXPECT_TRUE(canvas_.FloodFill(1, 1, raster::kStandardColors[4], kBlack, 0, true, nullptr));
  EXPECT_EQ(CanvasPixels().Pixel(4, 10), raster::kStandardColors[4]);
  EXPECT_EQ(CanvasPixels().Pixel(5, 10), kBlack);
  EXPECT_EQ(CanvasPixels().Pixel(6, 10), kWhite);
}

TEST_F(CanvasTest, PolygonForTheCanvasOnlyWaitsForTheRepaint) {
  AttachWindow();
  canvas_.PaintFromCanvas();
  const raster::ColorBitmap windowBefore = *window_->pixels;
  const raster::Point square[] = {{10, 5}, {20, 5}, {20, 12}, {10, 12}};
  // The flag before the last argument keeps the polygon off the window. Canvas pixel (15, 8) is
  // window pixel (5, 3), checked after the repaint.
  canvas_.DrawPolygon(square, raster::kStandardColors[1], 0, false, true, nullptr);
  EXPECT_EQ(CanvasPixels().Pixel(15, 8), raster::kStandardColors[1]);
  EXPECT_EQ(*window_->pixels, windowBefore);
  canvas_.PaintFromCanvas();
  EXPECT_EQ(window_->pixels->Pixel(5, 3), raster::kStandardColors[1]);
  // Drawn for both, the window has it at once.
  const raster::Point other[] = {{22, 5}, {28, 5}, {28, 12}, {22, 12}};
  canvas_.DrawPolygon(other, raster::kStandardColors[2], 0, false, false, nullptr);
  EXPECT_EQ(window_->pixels->Pixel(15, 3), raster::kStandardColors[2]);
}

TEST_F(CanvasTest, MonochromeBitmapDrawsZeroBitsInTheColourAndOnesInTheBackground) {
  raster::MonoBitmap mono = *raster::MonoBitmap::Create(3, 1, true);
  mono.SetBit(1, 0, false);
  canvas_.SetBackgroundColor(raster::kStandardColors[14], true);
  canvas_.DrawMonoBitmap(4, 4, 0, 0, 3, 1, raster::kStandardColors[1], mono);
  // The picture starts one pixel left of the bitmap and ends one pixel right of it. Those outer
  // pixels are yellow as well, because setting the background colour with true has repainted the
  // canvas.
  EXPECT_EQ(Picture(CanvasPixels(), 3, 4, 5, 1, {{raster::kStandardColors[14], 'y'}, {raster::kStandardColors[1], 'b'}}),
            (std::vector<std::string>{"yyby" "y"}));
}

TEST_F(CanvasTest, ResizeMakesTheNewBitmapBeforeTheOldGoes) {
  canvas_.DrawLine(0, 0, 10, 0, false);
  const std::size_t objects = gdi_.ObjectCount();
  ASSERT_TRUE(canvas_.ResizeCanvas(12, 8, false));
  EXPECT_EQ(canvas_.Width(), 12);
  EXPECT_EQ(canvas_.Height(), 8);
  EXPECT_EQ(CanvasPixels(), *raster::ColorBitmap::Create(12, 8, kWhite));
  // One bitmap made and one deleted leave the count as it was.
  EXPECT_EQ(gdi_.ObjectCount(), objects);  // the old one was deleted
  EXPECT_EQ(bigCleans_, 0);
}

TEST_F(CanvasTest, FailedResizeCollectsOnceAndKeepsTheOldBitmap) {
  const raster::BitmapHandle old = canvas_.Bitmap();
  // Two failures are needed: one for the first attempt and one for the retry after the clean-up.
  // With only one the retry would succeed.
  gdi_.Budget().FailNextCreations(2);
  EXPECT_FALSE(canvas_.ResizeCanvas(12, 8, false));
  EXPECT_EQ(bigCleans_, 1);
  EXPECT_EQ(canvas_.Bitmap(), old);
  EXPECT_TRUE(gdi_.Get(old));
  EXPECT_EQ(canvas_.Width(), 40);
  // Looks at the bitmap in the device context as well, since the stored width alone would not show
  // that the old one is still selected.
  EXPECT_EQ(CanvasPixels().Width(), 40);
  // Drawing still works on the old canvas.
  canvas_.DrawLine(0, 0, 3, 0, false);
  EXPECT_EQ(CanvasPixels().Pixel(1, 0), kBlack);
}

TEST_F(CanvasTest, ImpossibleSizeFailsWithTheOldCanvasStanding) {
  EXPECT_FALSE(canvas_.ResizeCanvas(40000, 10, false));
  EXPECT_EQ(canvas_.Width(), 40);
  EXPECT_TRUE(canvas_.Dc().HasSurface());
}

TEST_F(CanvasTest, ResizeWithKeepPutsTheOldBitmapAsideAndRestoresIt) {
  canvas_.DrawLine(0, 0, 10, 0, false);
  ASSERT_TRUE(canvas_.ResizeCanvas(5, 5, true));
  EXPECT_EQ(canvas_.Width(), 5);
  canvas_.RestoreCanvasBitmap();
  EXPECT_EQ(canvas_.Width(), 40);
  EXPECT_EQ(CanvasPixels().Pixel(5, 0), kBlack);
  // One failure is enough here: a resize that keeps the old bitmap gives up at once.
  gdi_.Budget().FailNextCreations(1);
  EXPECT_FALSE(canvas_.ResizeCanvas(5, 5, true));
  EXPECT_EQ(bigCleans_, 0);  // no retry with keep
  EXPECT_EQ(canvas_.Width(), 40);
}

TEST_F(CanvasTest, PutCanvasBitmapTakesAMonochromeBitmapAsBlackAndWhite) {
  AttachWindow();
  raster::MonoBitmap mono = *raster::MonoBitmap::Create(6, 4, true);
  mono.SetBit(2, 1, false);
  const raster::MaskHandle handle = gdi_.Adopt(mono);
  // The true keeps the old bitmap aside, which is what lets RestoreCanvasBitmap bring back the
  // width of 40 below.
  canvas_.PutCanvasBitmap(handle, true);
  EXPECT_EQ(canvas_.Width(), 6);
  EXPECT_EQ(canvas_.Height(), 4);
  EXPECT_EQ(CanvasPixels().Pixel(2, 1), kBlack);
  EXPECT_EQ(CanvasPixels().Pixel(3, 1), kWhite);
  EXPECT_EQ(window_->replacements, 1);
  canvas_.RestoreCanvasBitmap();
  EXPECT_EQ(canvas_.Width(), 40);
}

TEST_F(CanvasTest, TakenBitmapComesBackWithItsDrawing) {
  canvas_.DrawLine(0, 3, 9, 3, false);
  const raster::BitmapHandle taken = canvas_.TakeCanvasBitmap();
  EXPECT_EQ(gdi_.Get(taken)->Pixel(4, 3), kBlack);
  // The taken handle stays valid while it is off the canvas, and selecting it again brings the
  // drawing with it.
  canvas_.SelectCanvasBitmap(taken);
  EXPECT_EQ(CanvasPixels().Pixel(4, 3), kBlack);
}

TEST_F(CanvasTest, ComposeCopiesACanvasRectangleThroughTheScratchBitmapToTheWindow) {
  AttachWindow();
  canvas_.Dc().SetPixel(12, 6, raster::kStandardColors[4]);
  // The rectangle's corner (11, 6) goes to the scratch bitmap's origin, so canvas pixel (12, 6)
  // lands at (1, 0).
  canvas_.ComposeFromCanvas(PixelRect{11, 6, 13, 7});
  EXPECT_EQ(canvas_.ScratchDc().ColorSurface()->Pixel(1, 0), raster::kStandardColors[4]);
  // Takes no rectangle of its own, so ComposeFromCanvas must come first. The pixel ends up at (12
  // - 10, 6 - 5) = (2, 1) in the window.
  canvas_.ComposeToWindow();
  EXPECT_EQ(window_->pixels->Pixel(2, 1), raster::kStandardColors[4]);
  EXPECT_EQ(window_->pixels->Pixel(0, 0), 0x123456u);  // outside the rectangle
}

TEST_F(CanvasTest, TextIsDrawnOnBothSurfacesAndAdvancesThePosition) {
  // Unscrolled and as large as the canvas, so the two bitmaps can be compared whole. The repaint
  // below first replaces the window's own fill.
  window_ = std::make_unique<FakeWindow>(40, 30);
  canvas_.AttachWindow(window_.get());
  canvas_.PaintFromCanvas();
  ASSERT_TRUE(canvas_.BeginText(1, 1, "", 10, 0, 400, false, false, false, nullptr));
  canvas_.DrawText("HI");
  int inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) inked += CanvasPixels().Pixel(x, y) != kWhite;
  EXPECT_GT(inked, 0);
  EXPECT_EQ(*window_->pixels, CanvasPixels());
  EXPECT_GT(canvas_.Dc().CurrentPosition().x, 1);
  EXPECT_EQ(canvas_.Dc().CurrentPosition(), window_->dc.CurrentPosition());
  auto measure = canvas_.MeasureText("", 10, 400, false, "HI");
  ASSERT_TRUE(measure);
  // The text began at x = 1, so the position must have moved by exactly the measured width of the
  // same string in the same font.
  EXPECT_EQ(canvas_.Dc().CurrentPosition().x, 1 + measure->width);
}

TEST_F(CanvasTest, WithoutAWindowOnlyTheCanvasIsDrawn) {
  canvas_.DrawLine(0, 0, 5, 5, true);
  // With no window attached, composing and repainting must pass without effect on the drawn line.
  canvas_.ComposeFromCanvas(PixelRect{0, 0, 9, 9});
  canvas_.ComposeToWindow();
  canvas_.PaintFromCanvas();
  EXPECT_EQ(CanvasPixels().Pixel(3, 3), kBlack);
}

}  // namespace
}  // namespace kestrawn::graphics
