// Regions: sets of pixels made of rectangles, for clipping.
#pragma once

#include <vector>

#include "platform/raster/Rect.h"

namespace kestrawn::raster {

// The platform's region kinds, as CombineRgn and SelectClipRgn answer them.
enum class RegionKind : int { Error = 0, Null = 1, Simple = 2, Complex = 3 };

// How CombineRgn joins two regions.
enum class CombineMode : int { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// A region is kept as disjoint rectangles in bands: sorted by top, then by
// left, rectangles of one band share top and bottom and never touch, and no
// two neighbouring bands with the same spans are left unmerged. Two regions
// covering the same pixels therefore hold the same rectangles.
class Region {
 public:
  Region() = default;  // the empty region
  // The rectangle's pixels (right and bottom exclusive); the corners may come
  // in any order, as CreateRectRgn takes them.
  static Region FromRect(const Rect& rect);
  static Region FromRect(int left, int top, int right, int bottom) {
    return FromRect(Rect{left, top, right, bottom});
  }

  RegionKind Kind() const;
  bool IsEmpty() const { return rects_.empty(); }
  // The smallest rectangle holding the region; empty for the empty region.
  Rect Bounds() const;
  const std::vector<Rect>& Rects() const { return rects_; }

  bool Contains(int x, int y) const;
  bool Intersects(const Rect& rect) const;

  void Offset(int dx, int dy);

  // The pixels of [a] and [b] joined by [mode] (Copy takes [a]).
  static Region Combine(const Region& a, const Region& b, CombineMode mode);

  friend bool operator==(const Region&, const Region&) = default;

 private:
  std::vector<Rect> rects_;
};

// The platform's call: [dest] becomes [a] combined with [b]; answers the kind
// of the result.
RegionKind CombineRgn(Region& dest, const Region& a, const Region& b, CombineMode mode);

}  // namespace kestrawn::raster
