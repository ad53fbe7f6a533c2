// The geometry of the screen layouts.
#include "environment/ScreenLayout.h"

#include <algorithm>

#include "platform/system/SystemMetrics.h"

namespace kestrawn::environment {

using platform::Rect;

// Turns client-area sizes and LayoutMetrics into window rectangles, keeping no state between
// calls. FromSystem fills the metrics that callers pass to the placement functions. FitGraphics
// settles the scroll bars first, since they add to the window's size, and the position last.
// SplitGraphicsHeight repeats the height formula of SplitLayoutRects without its cap, so the two
// agree as long as the text height fits.
LayoutMetrics LayoutMetrics::FromSystem() {
  using namespace platform;
  LayoutMetrics m;
  m.frameWidth = GetSystemMetrics(SM_CXFRAME);
  m.frameHeight = GetSystemMetrics(SM_CYFRAME);
  m.borderWidth = GetSystemMetrics(SM_CXBORDER);
  m.borderHeight = GetSystemMetrics(SM_CYBORDER);
  m.verticalBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  m.horizontalBarHeight = GetSystemMetrics(SM_CYHSCROLL);
  return m;
}

GraphicsPlacement FitGraphics(int availableWidth, int availableHeight, int canvasWidth, int canvasHeight,
                              bool center, bool allowScrollBars, int buttonBarHeight, const LayoutMetrics& m) {
  GraphicsPlacement p;
  if (allowScrollBars) {
    // A bar takes room from the other direction, so the second bar is tested against the reduced
    // area. With 16-pixel bars, a 390 x 310 canvas in 400 x 300 needs the vertical bar, and 400 -
    // 16 = 384 < 390 then brings the horizontal one.
    if (availableHeight < canvasHeight) {
      p.verticalBar = true;
      p.horizontalBar = availableWidth - m.verticalBarWidth < canvasWidth;
    } else {
      p.horizontalBar = availableWidth < canvasWidth;
      p.verticalBar = p.horizontalBar && availableHeight - m.horizontalBarHeight < canvasHeight;
    }
  }
  // A bar shares one border with the window, hence the subtraction. The outer maximum keeps both
  // borders when the available width is negative.
  const int width = std::max(
      2 * m.borderWidth +
          std::min(canvasWidth + (p.verticalBar ? m.verticalBarWidth - m.borderWidth : 0), availableWidth),
      2 * m.borderWidth);
  const int height = std::max(
      2 * m.borderHeight +
          std::min(canvasHeight + (p.horizontalBar ? m.horizontalBarHeight - m.borderHeight : 0), availableHeight),
      2 * m.borderHeight);
  const int x = center ? (availableWidth - width) / 2 : -1;
  const int y = (center ? (availableHeight - height) / 2 : -1) + buttonBarHeight;
  p.rect = Rect::FromSize(x, y, width, height);
  return p;
}

SplitPlacement SplitLayoutRects(int clientWidth, int clientHeight, int buttonBarHeight, int textHeight,
                                const LayoutMetrics& m) {
  const int w = clientWidth;
  const int h = clientHeight - buttonBarHeight;
  // Capping the height stops the text window at the button bar's lower edge, where the graphics
  // height becomes 0. For a client height of 400, a bar of 30, a text height of 100 and a frame of
  // 4, the text starts at 304 and the graphics get 274.
  const int t = std::min(textHeight, h + m.frameHeight);
  SplitPlacement p;
  p.text = Rect::FromSize(-m.frameWidth, h + m.frameHeight + buttonBarHeight - t,
                          std::max(w + 2 * m.frameWidth, 2 * m.frameWidth), std::max(t, 2 * m.frameHeight));
  p.graphicsWidth = w;
  p.graphicsHeight = h + m.frameHeight - t;
  return p;
}

Rect TextLayoutRect(int clientWidth, int clientHeight, const LayoutMetrics& m) {
  return {-m.frameWidth, -m.frameHeight, clientWidth + m.frameWidth, clientHeight + m.frameHeight};
}

int SplitGraphicsHeight(int clientHeight, int buttonBarHeight, int textHeight, const LayoutMetrics& m) {
  return clientHeight - buttonBarHeight + m.frameHeight - textHeight;
}

}  // namespace kestrawn::environment
