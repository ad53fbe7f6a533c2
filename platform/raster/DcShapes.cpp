// Closed figures: polygons, rectangles and ellipses, filled with the brush and outlined with the pen.
#include <algorithm>
#include <vector>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/detail/DeviceContextSpans.h"
#include "platform/raster/detail/ShapeRaster.h"

namespace kestrawn::raster {

namespace {

// Division rounded towards plus infinity for either sign of the divisor: 7 / 2 gives 4 and -7 / 2
// gives -3. The signs are moved to the numerator first, because C++ division truncates towards
// zero.
long long CeilDiv(long long num, long long den) {
  if (den < 0) num = -num, den = -den;
  return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

Rect ClampedBox(int left, int top, int right, int bottom) {
  return Rect{ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(right),
              ClampCoordinate(bottom)}
      .Normalized();
}

}  // namespace

// Fills row by row between edge crossings, then draws the outline over the fill. Two points are
// accepted: their two edges coincide, the fill is empty and only the outline shows.
bool DeviceContext::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return false;
  if (!HasSurface()) return true;
  std::vector<Point> pts(points.begin(), points.end());
  for (Point& p : pts) p = ClampPoint(p);

  if (!brush_.IsNull()) {
    int minY = pts[0].y, maxY = pts[0].y;
    for (const Point& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const Rect box = GetClipBox();
    struct Crossing {
      long long x;
      int dir;
    };
    std::vector<Crossing> crossings;
    for (int y = std::max(minY, box.top); y < std::min(maxY, box.bottom); ++y) {
      crossings.clear();
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point p = pts[i], q = pts[(i + 1) % pts.size()];
        if (p.y == q.y) continue;
        const int lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
        // An edge owns its upper end but not its lower one, so a vertex where the outline runs on
        // downwards counts once, not twice. It also leaves row maxY out of the fill.
        if (y < lo || y >= hi) continue;
        // The first pixel centre at or right of the edge's crossing.
        const long long x = p.x + CeilDiv(static_cast<long long>(y - p.y) * (q.x - p.x), q.y - p.y);
        // For the edge (0,0) to (4,10), row 4 gives 0 + ceil(16 / 10) = 2. Walked the other way it
        // gives 4 + ceil(24 / -10) = 2, so direction changes only `dir`, never x.
        crossings.push_back({x, q.y > p.y ? 1 : -1});
      }
      // Crossings with equal x may end up in any order: the span between them is empty, and the
      // winding sum after the last of them is the same.
      std::sort(crossings.begin(), crossings.end(),
                [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int winding = 0;
      for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        winding += crossings[k].dir;
        // Two nested squares drawn in the same direction give the sums 1, 2, 1 across a row, so
        // winding mode fills the middle. Alternate mode takes spans 0 and 2 and leaves it open.
        const bool inside = polyFillMode_ == PolyFillMode::Alternate ? (k % 2 == 0) : winding != 0;
        if (!inside) continue;
        const long long x0 = std::max<long long>(crossings[k].x, box.left);
        const long long x1 = std::min<long long>(crossings[k + 1].x, box.right);
        if (x0 < x1) FillSpanWithBrush(y, static_cast<int>(x0), static_cast<int>(x1), brush_);
      }
    }
  }

  if (!pen_.IsNull()) {
    if (pen_.EffectiveWidth() > 1) {
      DrawWidePath(pts, true);
    } else {
      // One offset runs through all the edges, so the dashes carry on round the corners.
      int style = 0;
      for (std::size_t i = 0; i < pts.size(); ++i)
        DrawThinLine(pts[i], pts[(i + 1) % pts.size()], style);
    }
  }
  return true;
}

bool DeviceContext::Rectangle(int left, int top, int right, int bottom) {
  if (!HasSurface()) return true;
  const Rect box = ClampedBox(left, top, right, bottom);
  const Rect clip = GetClipBox();
  auto fillBrush = [&](const Rect& r) {
    for (int y = std::max(r.top, clip.top); y < std::min(r.bottom, clip.bottom); ++y)
      FillSpanWithBrush(y, r.left, r.right, brush_);
  };
  if (pen_.IsNull()) {
    // Without a pen the fill stops one pixel short at the right and bottom: a box from 0 to 10
    // fills 0 to 8, just as far as it does inside a one-pixel outline.
    fillBrush({box.left, box.top, box.right - 1, box.bottom - 1});
    return true;
  }
  const int w = pen_.EffectiveWidth();
  // The pen lies wholly inside the box. With w = 2 a box from 0 to 10 keeps 2 to 7 for the brush;
  // a box too small for the pen leaves this empty and is painted entirely in the pen colour.
  const Rect inner{box.left + w, box.top + w, box.right - w, box.bottom - w};
  if (!inner.IsEmpty()) fillBrush(inner);

  const PenStyle style = pen_.EffectiveStyle();
  // Boxes thinner than two pixels have no four distinct corners to run dashes between and are
  // drawn solid below.
  if (style != PenStyle::Solid && box.Width() >= 2 && box.Height() >= 2) {
    const Point corners[4] = {{box.left, box.top},
                              {box.right - 1, box.top},
                              {box.right - 1, box.bottom - 1},
                              {box.left, box.bottom - 1}};
    int offset = 0;
    for (int i = 0; i < 4; ++i) DrawThinLine(corners[i], corners[(i + 1) % 4], offset);
    return true;
  }
  const std::uint32_t value = DeviceValue(pen_.color);
  for (int y = std::max(box.top, clip.top); y < std::min(box.bottom, clip.bottom); ++y) {
    // Full rows and side pieces do not overlap, so each outline pixel is written once, which
    // matters for an XOR operation.
    if (inner.IsEmpty() || y < inner.top || y >= inner.bottom) {
      FillSpanWithValue(y, box.left, box.right, value);
    } else {
      FillSpanWithValue(y, box.left, inner.left, value);
      FillSpanWithValue(y, inner.right, box.right, value);
    }
  }
  return true;
}

// The outline is the ellipse less the ellipse of the box shrunk by the pen
// width; a one-pixel outline is instead the ellipse's own edge pixels (those
// with a four-neighbour outside it), which keeps it one pixel thin and
// connected. Styled pens draw ellipses solid.
bool DeviceContext::Ellipse(int left, int top, int right, int bottom) {
  if (!HasSurface()) return true;
  const Rect box = ClampedBox(left, top, right, bottom);
  const Rect clip = GetClipBox();
  if (pen_.IsNull()) {
    const Rect shrunk{box.left, box.top, box.right - 1, box.bottom - 1};
    for (int y = std::max(shrunk.top, clip.top); y < std::min(shrunk.bottom, clip.bottom); ++y)
      if (auto s = detail::EllipseRow(shrunk, y)) FillSpanWithBrush(y, s->x0, s->x1, brush_);
    return true;
  }
  const int w = pen_.EffectiveWidth();
  const std::uint32_t value = DeviceValue(pen_.color);
  const Rect innerBox{box.left + w, box.top + w, box.right - w, box.bottom - w};
  for (int y = std::max(box.top, clip.top); y < std::min(box.bottom, clip.bottom); ++y) {
    const auto outer = detail::EllipseRow(box, y);
    if (!outer) continue;
    std::optional<detail::RowSpan> inner;
    if (w == 1) {
      // Neighbouring rows come from the box, not the clip, so a clipped ellipse gets no outline
      // along the clip edge. With outer 2 to 10, above 3 to 9 and below 1 to 11 (ends exclusive),
      // the inside is 3 to 9 and the pen gets pixels 2 and 9.
      const auto above = detail::EllipseRow(box, y - 1);
      const auto below = detail::EllipseRow(box, y + 1);
      if (above && below) {
        const int x0 = std::max({outer->x0 + 1, above->x0, below->x0});
        const int x1 = std::min({outer->x1 - 1, above->x1, below->x1});
        if (x0 < x1) inner = detail::RowSpan{x0, x1};
      }
    } else if (!innerBox.IsEmpty()) {
      inner = detail::EllipseRow(innerBox, y);
    }
    // Rows with no inside, such as the top and bottom ones, are pen from end to end.
    if (!inner) {
      FillSpanWithValue(y, outer->x0, outer->x1, value);
      continue;
    }
    FillSpanWithValue(y, outer->x0, inner->x0, value);
    FillSpanWithBrush(y, inner->x0, inner->x1, brush_);
    FillSpanWithValue(y, inner->x1, outer->x1, value);
  }
  return true;
}

}  // namespace kestrawn::raster
