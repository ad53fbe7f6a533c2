// The rectangles of the screen layouts for given metrics.
#include <gtest/gtest.h>

#include "environment/ScreenLayout.h"

namespace kestrawn::environment {
namespace {

using platform::Rect;

LayoutMetrics Classic() { return LayoutMetrics{}; }  // frame 4, border 1, bars 16

LayoutMetrics Thin() {
  LayoutMetrics m;
  m.frameWidth = 3;
  m.frameHeight = 2;
  m.borderWidth = 2;
  m.borderHeight = 2;
  m.verticalBarWidth = 10;
  m.horizontalBarHeight = 12;
  return m;
}

TEST(ScreenLayoutTest, SplitPutsTheCommandWindowAlongTheBottomWithItsFrameOutside) {
  // A client area of 1016 x 720, six lines of 15 pixels: 98 pixels high.
  SplitPlacement p = SplitLayoutRects(1016, 720, 0, 98, Classic());
  EXPECT_EQ(p.text, (Rect{-4, 626, 1020, 724}));
  EXPECT_EQ(p.graphicsWidth, 1016);
  EXPECT_EQ(p.graphicsHeight, 626);

  // Under a 40-pixel button bar the command window keeps its place at the
  // bottom; the graphics get 40 pixels less.
  p = SplitLayoutRects(1016, 720, 40, 98, Classic());
  EXPECT_EQ(p.text, (Rect{-4, 626, 1020, 724}));
  EXPECT_EQ(p.graphicsHeight, 586);

  p = SplitLayoutRects(500, 300, 0, 50, Thin());
  EXPECT_EQ(p.text, (Rect{-3, 252, 503, 302}));
  EXPECT_EQ(p.graphicsHeight, 252);
}

TEST(ScreenLayoutTest, SplitNeverMakesTheCommandWindowTallerThanTheClientArea) {
  SplitPlacement p = SplitLayoutRects(400, 200, 0, 900, Classic());
  EXPECT_EQ(p.text, (Rect{-4, 0, 404, 204}));
  EXPECT_EQ(p.graphicsHeight, 0);
  // A tiny window still gets both frames.
  p = SplitLayoutRects(0, 0, 0, 2, Classic());
  EXPECT_EQ(p.text.Width(), 8);
  EXPECT_EQ(p.text.Height(), 8);
}

TEST(ScreenLayoutTest, TextCoversTheClientAreaWithTheFrameOutside) {
  EXPECT_EQ(TextLayoutRect(1016, 720, Classic()), (Rect{-4, -4, 1020, 724}));
  EXPECT_EQ(TextLayoutRect(500, 300, Thin()), (Rect{-3, -2, 503, 302}));
}

TEST(ScreenLayoutTest, AGraphicsWindowLargerThanItsAreaFillsItWithTheBorderOutside) {
  GraphicsPlacement p = FitGraphics(1016, 626, 1024, 728, true, false, 0, Classic());
  EXPECT_EQ(p.rect, (Rect{-1, -1, 1017, 627}));
  EXPECT_FALSE(p.verticalBar);
  EXPECT_FALSE(p.horizontalBar);
  // Not centred: the same place, below the button bar.
  p = FitGraphics(1016, 626, 1024, 728, false, false, 40, Classic());
  EXPECT_EQ(p.rect, (Rect{-1, 39, 1017, 667}));
}

TEST(ScreenLayoutTest, ASmallCanvasIsCentredOrPlacedAtTheCorner) {
  GraphicsPlacement p = FitGraphics(800, 466, 300, 200, true, false, 0, Classic());
  EXPECT_EQ(p.rect, (Rect{249, 132, 551, 334}));
  p = FitGraphics(800, 466, 300, 200, false, false, 0, Classic());
  EXPECT_EQ(p.rect, (Rect{-1, -1, 301, 201}));
  p = FitGraphics(800, 466, 300, 200, true, false, 0, Thin());
  EXPECT_EQ(p.rect, (Rect{248, 131, 552, 335}));
}

// Which scroll bars the window needs, when they are allowed.
struct BarCase {
  int width, height;
  bool vertical, horizontal;
  Rect rect;
};

TEST(ScreenLayoutTest, ScrollBarsComeWhenTheCanvasDoesNotFit) {
  const BarCase cases[] = {
      {800, 600, false, false, Rect{199, 149, 601, 451}},  // a 400 x 300 canvas fits
      {800, 250, true, false, Rect{191, -1, 608, 251}},    // too low: a vertical bar
      {390, 310, true, true, Rect{-1, -1, 391, 311}},      // too narrow, and then too low for the bar
      {390, 600, false, true, Rect{-1, 141, 391, 458}},    // too narrow only
      {350, 250, true, true, Rect{-1, -1, 351, 251}},      // both
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    GraphicsPlacement p = FitGraphics(c.width, c.height, 400, 300, true, true, 0, Classic());
    EXPECT_EQ(p.verticalBar, c.vertical);
    EXPECT_EQ(p.horizontalBar, c.horizontal);
    EXPECT_EQ(p.rect, c.rect);
  }
}

TEST(ScreenLayoutTest, TheSplitGraphicsHeightFollowsTheCommandWindow) {
  EXPECT_EQ(SplitGraphicsHeight(720, 0, 98, Classic()), 626);
  EXPECT_EQ(SplitGraphicsHeight(720, 40, 200, Classic()), 484);
}

}  // namespace
}  // namespace kestrawn::environment
