// What the canvas needs of the graphics window it draws through.
#pragma once

#include "platform/raster/DeviceContext.h"
#include "platform/raster/Rect.h"

namespace kestrawn::graphics {

// The graphics window as the canvas sees it: a device context over the
// window's client area, kept for the window's life, and the few requests
// the canvas makes of the window. The windowed environment implements it
// around its graphics window; the console has none, and the canvas then
// draws on its own bitmap only.
//
// Coordinates on the device context are window pixels: a canvas point p is
// drawn at p less the scroll origin. The canvas sets the drawing state of
// the context (pen, mix, colours, font, alignment) and keeps it in step with
// its own; the window must not change it.
class WindowSurface {
 public:
  virtual ~WindowSurface() = default;

  // The window's own device context, over a bitmap of the client size.
  virtual raster::DeviceContext& Dc() = 0;

  // The canvas point shown at the window's top-left corner.
  virtual raster::Point ScrollOrigin() const = 0;

  // The whole client area must be shown again from the canvas: invalidate it
  // without erasing and repaint at once (the paint calls back into the world
  // through PaintGraphicsWindow).
  virtual void InvalidateAndUpdate() = 0;

  // The window's pixels changed outside a paint (a line, a composed area);
  // [rect] is in window pixels. A window that shows its device context's
  // bitmap on the screen schedules that part for the screen.
  virtual void Changed(const raster::Rect& rect) = 0;

  // The canvas took a bitmap of another size: the scroll bars follow it.
  virtual void CanvasSizeChanged() = 0;

  // A new bitmap became the canvas (loadscreen): the main window re-lays out
  // its children and the view scrolls to the horizontal middle and the top.
  virtual void CanvasReplaced() = 0;
};

}  // namespace kestrawn::graphics
