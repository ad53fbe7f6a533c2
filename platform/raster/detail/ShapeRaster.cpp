// Exact ellipse rows in doubled integer coordinates.
#include "platform/raster/detail/ShapeRaster.h"

#include <cmath>

namespace kestrawn::raster::detail {

std::optional<RowSpan> EllipseRow(const Rect& box, int y) {
  using Wide = __int128;
  const long long w = static_cast<long long>(box.right) - box.left;
  const long long h = static_cast<long long>(box.bottom) - box.top;
  if (w <= 0 || h <= 0 || y < box.top || y >= box.bottom) return std::nullopt;
  const long long Y = 2LL * y + 1 - (static_cast<long long>(box.top) + box.bottom);
  const Wide b2 = Wide(h) * h;
  const Wide rhs = Wide(w) * w * (b2 - Wide(Y) * Y);
  if (rhs < 0) return std::nullopt;
  // The middle row (two for an even height) reaches both sides of the box.
  const long long middle = y - box.top;
  if (middle == (h - 1) / 2 || middle == h / 2) return RowSpan{box.left, box.right};
  const long long parity = (w + 1) % 2;
  long long X = static_cast<long long>(
      std::floor(std::sqrt(static_cast<long double>(rhs) / static_cast<long double>(b2))));
  if ((X & 1) != parity) --X;
  while (Wide(X + 2) * (X + 2) * b2 <= rhs) X += 2;
  while (X >= 0 && Wide(X) * X * b2 > rhs) X -= 2;
  // Every row holds at least the middle column (two for an even width), so
  // that thin ellipses reach the top and bottom of their box too.
  X = std::max(X, parity);
  const long long left = box.left + (-X + w - 1) / 2;
  const long long right = box.left + (X + w - 1) / 2;
  return RowSpan{static_cast<int>(left), static_cast<int>(right + 1)};
}

}  // namespace kestrawn::raster::detail
