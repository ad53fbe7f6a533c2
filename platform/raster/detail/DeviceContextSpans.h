// The span walk shared by the drawing files of the device context (internal to the raster core).
#pragma once

#include <algorithm>

#include "platform/raster/DeviceContext.h"

namespace kestrawn::raster {

// Calls f(xa, xb) for each visible piece [xa, xb) of row y between x0 and x1,
// left to right. The pieces come from the bitmap's bounds and, when there is
// one, the clip region's rectangles (which never overlap).
template <class F>
void DeviceContext::ForVisibleSpans(int y, int x0, int x1, F&& f) const {
  const Size size = SurfaceSize();
  if (y < 0 || y >= size.cy) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, size.cx);
  if (x0 >= x1) return;
  if (!clip_) {
    f(x0, x1);
    return;
  }
  for (const Rect& r : clip_->Rects()) {
    if (y < r.top || y >= r.bottom) continue;
    const int a = std::max(x0, r.left), b = std::min(x1, r.right);
    if (a < b) f(a, b);
  }
}

// Coordinates beyond this are clamped before any arithmetic, so that the
// exact integer rasterisers cannot overflow.
inline constexpr int kCoordinateLimit = 1 << 24;
inline int ClampCoordinate(int v) { return std::clamp(v, -kCoordinateLimit, kCoordinateLimit); }
inline Point ClampPoint(Point p) { return {ClampCoordinate(p.x), ClampCoordinate(p.y)}; }

}  // namespace kestrawn::raster
