// The geometry of the main window's screen layouts: where the command
// window and the graphics window go for a client area, the button bar's
// height and the frame metrics. Plain arithmetic, so the layouts can be
// checked for any metrics.
#pragma once

#include "platform/system/Geometry.h"

namespace kestrawn::environment {

struct LayoutMetrics {
  int frameWidth = 4;  // the sizing frame of the command window
  int frameHeight = 4;
  int borderWidth = 1;  // the graphics window's border
  int borderHeight = 1;
  int verticalBarWidth = 16;
  int horizontalBarHeight = 16;

  // The platform's metrics.
  static LayoutMetrics FromSystem();
};

// The three layouts; the numbers are the ones the layout option stores.
enum class ScreenLayout : int { Text = 1, Graphic = 2, Split = 3 };

// The graphics window placed in an area of [availableWidth] x
// [availableHeight] below the button bar: as large as its canvas (plus the
// scroll bars it needs, when they are allowed), at most the area plus its
// border, centred in the area or at (-1, -1) of it.
struct GraphicsPlacement {
  platform::Rect rect;
  bool verticalBar = false;
  bool horizontalBar = false;
};
GraphicsPlacement FitGraphics(int availableWidth, int availableHeight, int canvasWidth, int canvasHeight,
                              bool center, bool allowScrollBars, int buttonBarHeight, const LayoutMetrics& m);

// The split layout: the command window, keeping its height, along the
// bottom of the client area with its frame outside it at the sides and the
// bottom; the graphics window gets the height above it.
struct SplitPlacement {
  platform::Rect text;
  int graphicsWidth = 0;
  int graphicsHeight = 0;
};
SplitPlacement SplitLayoutRects(int clientWidth, int clientHeight, int buttonBarHeight, int textHeight,
                                const LayoutMetrics& m);

// The text layout: the command window covers the whole client area with its
// frame outside it.
platform::Rect TextLayoutRect(int clientWidth, int clientHeight, const LayoutMetrics& m);

// The graphics height of the split layout after the user gave the command
// window the height [textHeight].
int SplitGraphicsHeight(int clientHeight, int buttonBarHeight, int textHeight, const LayoutMetrics& m);

}  // namespace kestrawn::environment
