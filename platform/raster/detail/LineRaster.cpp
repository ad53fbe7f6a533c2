// Wide-pen coverage: the union of round-ended segments, tested exactly in doubled coordinates.
#include "platform/raster/detail/LineRaster.h"

#include <cmath>

namespace kestrawn::raster::detail {

namespace {

using Wide = __int128;

// One segment in doubled coordinates (pixel centres at even values).
struct Capsule {
  // Both ends are stored with the half-pixel shift of even widths already applied, so the tests
  // below need no special case for it.
  long long ax, ay, bx, by;
  long long r;  // the pen width: the radius in doubled units

  // Projects the pixel on the segment and measures to the nearer end, or to the line when the foot
  // falls between them. Nothing is divided or rounded. The 128-bit type is needed because cross *
  // cross passes 64 bits once the doubled differences reach a few tens of thousands.
  bool Covers(long long px, long long py) const {
    const long long dx = bx - ax, dy = by - ay;
    const long long ux = px - ax, uy = py - ay;
    const Wide len2 = Wide(dx) * dx + Wide(dy) * dy;
    const Wide t = Wide(ux) * dx + Wide(uy) * dy;
    const Wide r2 = Wide(r) * r;
    // A zero-length segment is a dot and must leave here, since the cross test below would compare
    // 0 < 0 and cover nothing.
    if (len2 == 0 || t <= 0) return Wide(ux) * ux + Wide(uy) * uy < r2;
    if (t >= len2) {
      const long long vx = px - bx, vy = py - by;
      return Wide(vx) * vx + Wide(vy) * vy < r2;
    }
    const Wide cross = Wide(ux) * dy - Wide(uy) * dx;
    // The distance to the line is |cross| / len; both sides are squared and multiplied by len2 to
    // stay in integers.
    return cross * cross < r2 * len2;
  }

  // A range of doubled x that holds every covered point of row py (it may be
  // a little larger); false when the row misses the capsule.
  bool RowBounds(long long py, double& lo, double& hi) const {
    bool any = false;
    // Widens lo..hi to take in another range. An empty range (a > b) is ignored, and the first
    // real one sets both ends.
    auto take = [&](double a, double b) {
      if (a > b) return;
      if (!any) {
        lo = a;
        hi = b;
        any = true;
      } else {
        lo = std::min(lo, a);
        hi = std::max(hi, b);
      }
    };
    const double R = static_cast<double>(r);
    // Each round end adds the chord that its disc cuts from the row.
    for (auto [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
      const double v = static_cast<double>(py - cy);
      if (std::abs(v) < R) {
        const double h = std::sqrt(R * R - v * v);
        take(cx - h, cx + h);
      }
    }
    const double dx = static_cast<double>(bx - ax), dy = static_cast<double>(by - ay);
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len > 0) {
      const double v = static_cast<double>(py - ay);
      // Now the straight part, with u the offset from ax. dx and dy are not both zero here, so at
      // least one condition below replaces these huge limits.
      double a = -1e300, b = 1e300;
      // 0 <= u dx + v dy <= len^2
      if (dx != 0) {
        // Dividing by a negative dx turns the inequality round, hence the swap.
        double p = (0 - v * dy) / dx, q = (len * len - v * dy) / dx;
        if (p > q) std::swap(p, q);
        a = std::max(a, p);
        b = std::min(b, q);
      } else if (v * dy < 0 || v * dy > len * len) {
        a = 1, b = 0;
      }
      // |u dy - v dx| < R len
      if (dy != 0) {
        double p = (v * dx - R * len) / dy, q = (v * dx + R * len) / dy;
        if (p > q) std::swap(p, q);
        a = std::max(a, p);
        b = std::min(b, q);
      } else if (std::abs(v * dx) >= R * len) {
        a = 1, b = 0;
      }
      // Back from an offset to a doubled x; an inverted range marks a row that the straight part
      // misses.
      if (a <= b) take(ax + a, ax + b);
    }
    // When this is false, lo and hi were never written and must not be read.
    return any;
  }
};

void Normalize(std::vector<Run>& runs) {
  if (runs.size() < 2) return;
  std::sort(runs.begin(), runs.end(), [](const Run& p, const Run& q) { return p.x0 < q.x0; });
  std::vector<Run> merged;
  for (const Run& r : runs) {
    // Runs are half-open, so touching ones join as well: [2, 5) and [5, 8) become [2, 8).
    if (!merged.empty() && r.x0 <= merged.back().x1)
      merged.back().x1 = std::max(merged.back().x1, r.x1);
    else
      merged.push_back(r);
  }
  runs = std::move(merged);
}

}  // namespace

std::vector<std::vector<Run>> WidePathRuns(std::span<const Point> points, bool closed, int width,
                                           const Rect& box) {
  std::vector<std::vector<Run>> rows(box.IsEmpty() ? 0 : box.Height());
  if (points.empty() || box.IsEmpty()) return rows;
  const long long shift = width % 2 == 0 ? 1 : 0;
  std::vector<Capsule> capsules;
  const std::size_t count = points.size();
  // A single point makes one zero-length segment, an open path of 4 points 3 segments, a closed
  // one 4, the last wrapping to the first point.
  const std::size_t segments = count == 1 ? 1 : (closed ? count : count - 1);
  for (std::size_t i = 0; i < segments; ++i) {
    const Point a = points[i];
    const Point b = count == 1 ? points[0] : points[(i + 1) % count];
    capsules.push_back({2LL * a.x - shift, 2LL * a.y - shift, 2LL * b.x - shift, 2LL * b.y - shift,
                        width});
  }
  for (const Capsule& c : capsules) {
    const long long top = std::min(c.ay, c.by) - c.r, bottom = std::max(c.ay, c.by) + c.r;
    // The division truncates toward zero, so one spare row at each end makes up for it; RowBounds
    // turns down the rows that are missed.
    const long long rowFrom = std::max<long long>(box.top, top / 2 - 1);
    const long long rowTo = std::min<long long>(box.bottom - 1, bottom / 2 + 1);
    for (long long y = rowFrom; y <= rowTo; ++y) {
      double lo, hi;
      if (!c.RowBounds(2 * y, lo, hi)) continue;
      // The bounds come from floating point, so a column is added on both sides and Covers decides
      // each pixel exactly.
      const long long from = std::max<long long>(box.left, static_cast<long long>(std::floor(lo / 2)) - 1);
      const long long to = std::min<long long>(box.right - 1, static_cast<long long>(std::ceil(hi / 2)) + 1);
      long long runStart = -1;
      auto& row = rows[y - box.top];
      for (long long x = from; x <= to + 1; ++x) {
        const bool in = x <= to && c.Covers(2 * x, 2 * y);
        if (in && runStart < 0) runStart = x;
        if (!in && runStart >= 0) {
          row.push_back({static_cast<int>(runStart), static_cast<int>(x)});
          runStart = -1;
        }
      }
    }
  }
  // Neighbouring segments overlap at their joints and each added its own runs, so the rows become
  // sorted and disjoint only here.
  for (auto& row : rows) Normalize(row);
  return rows;
}

}  // namespace kestrawn::raster::detail
