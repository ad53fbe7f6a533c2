// Rows of filled ellipses (internal to the raster core).
#pragma once

#include <optional>

#include "platform/raster/Rect.h"

namespace kestrawn::raster::detail {

// The pixels [x0, x1) of row y inside the ellipse inscribed in [box] (right
// and bottom exclusive), or nothing when the row lies outside the box.
//
// A pixel belongs to the ellipse when its centre lies inside or on the
// ellipse that touches the box's edges: with W and H the box's width and
// height, X = 2x + 1 - (left + right) and Y = 2y + 1 - (top + bottom), when
// X^2 H^2 + Y^2 W^2 <= W^2 H^2. Besides, the middle row (two rows for an even
// height) is as wide as the box, and every row holds at least the middle
// column (two for an even width); only very thin ellipses need that. So the
// ellipse touches all four sides of its box, is symmetric in both axes, and
// fills a box one pixel wide or high completely. Coordinates must lie within
// +-2^24.
struct RowSpan {
  int x0;
  int x1;
};
std::optional<RowSpan> EllipseRow(const Rect& box, int y);

}  // namespace kestrawn::raster::detail
