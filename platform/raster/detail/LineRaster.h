// The pixels of one-pixel lines and of wide-pen paths (internal to the raster core).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "platform/raster/Point.h"
#include "platform/raster/Rect.h"

namespace kestrawn::raster::detail {

// Calls plot(x, y, step) for the pixels of the one-pixel line from [a] to
// [b], leaving out [b]; step counts from 0 at [a] along the major axis. The
// line has one pixel per step at the nearest minor position, a tie going to
// the smaller minor coordinate (the upper pixel of an x-major line, the left
// pixel of a y-major one), which makes the pixel set the same whichever way
// the line is drawn. Steps whose major coordinate falls outside [box] are
// skipped without being walked, so long lines cost only what is visible.
// Coordinates must lie within +-2^24.
template <class F>
void ForEachLinePixel(Point a, Point b, const Rect& box, F&& plot) {
  const long long dx = static_cast<long long>(b.x) - a.x;
  const long long dy = static_cast<long long>(b.y) - a.y;
  if (dx == 0 && dy == 0) return;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const long long n = xMajor ? adx : ady;
  const long long minor = xMajor ? ady : adx;
  const long long majorStart = xMajor ? a.x : a.y;
  const long long minorStart = xMajor ? a.y : a.x;
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long boxLo = xMajor ? box.left : box.top;
  const long long boxHi = xMajor ? box.right : box.bottom;
  long long lo = 0, hi = n;
  if (majorSign > 0) {
    lo = std::max(lo, boxLo - majorStart);
    hi = std::min(hi, boxHi - majorStart);
  } else {
    lo = std::max(lo, majorStart - (boxHi - 1));
    hi = std::min(hi, majorStart - boxLo + 1);
  }
  // Rounding i * minor / n to the nearest integer: toward the start on a tie
  // when the minor coordinate grows, away from it when it shrinks.
  const long long bias = minorSign > 0 ? n - 1 : n;
  for (long long i = lo; i < hi; ++i) {
    const long long k = (2 * i * minor + bias) / (2 * n);
    const int major = static_cast<int>(majorStart + majorSign * i);
    const int minorPos = static_cast<int>(minorStart + minorSign * k);
    if (xMajor)
      plot(major, minorPos, static_cast<int>(i));
    else
      plot(minorPos, major, static_cast<int>(i));
  }
}

// A horizontal run [x0, x1) on one row.
struct Run {
  int x0;
  int x1;
};

// The pixels a pen of [width] (at least 2) covers along the path through
// [points] (closed back to the first point when [closed]), as sorted,
// disjoint runs per row for the rows of [box]; rows[y - box.top]. A pixel is
// covered when its centre lies closer than width / 2 to a segment (for even
// widths the path runs half a pixel up and left of the points, so that a
// horizontal line of width 2 covers its own row and the row above). The
// ends are round; a single point gives a round dot.
std::vector<std::vector<Run>> WidePathRuns(std::span<const Point> points, bool closed, int width,
                                           const Rect& box);

}  // namespace kestrawn::raster::detail
