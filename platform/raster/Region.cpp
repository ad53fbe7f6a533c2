// Region arithmetic over a grid of the edges of both operands.
#include "platform/raster/Region.h"

#include <algorithm>

namespace kestrawn::raster {

namespace {

std::vector<int> SortedUnique(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

bool Member(bool inA, bool inB, CombineMode mode) {
  switch (mode) {
    case CombineMode::And: return inA && inB;
    case CombineMode::Or: return inA || inB;
    case CombineMode::Xor: return inA != inB;
    case CombineMode::Diff: return inA && !inB;
    case CombineMode::Copy: return inA;
  }
  return false;
}

}  // namespace

Region Region::FromRect(const Rect& rect) {
  Region r;
  const Rect n = rect.Normalized();
  if (!n.IsEmpty()) r.rects_.push_back(n);
  return r;
}

RegionKind Region::Kind() const {
  if (rects_.empty()) return RegionKind::Null;
  return rects_.size() == 1 ? RegionKind::Simple : RegionKind::Complex;
}

Rect Region::Bounds() const {
  if (rects_.empty()) return {};
  Rect b = rects_.front();
  for (const Rect& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const Rect& r : rects_)
    if (r.Contains(x, y)) return true;
  return false;
}

bool Region::Intersects(const Rect& rect) const {
  const Rect n = rect.Normalized();
  for (const Rect& r : rects_)
    if (!r.Intersected(n).IsEmpty()) return true;
  return false;
}

void Region::Offset(int dx, int dy) {
  for (Rect& r : rects_) r = r.Offset(dx, dy);
}

// The edges of both regions cut the plane into cells that lie wholly inside
// or outside each operand; the result is built from the member cells, merged
// into runs within each band and then into taller bands where neighbouring
// bands have the same runs. Regions here are a handful of rectangles, so the
// grid stays small.
Region Region::Combine(const Region& a, const Region& b, CombineMode mode) {
  if (mode == CombineMode::Copy) return a;
  std::vector<int> xs, ys;
  for (const Region* g : {&a, &b})
    for (const Rect& r : g->rects_) {
      xs.push_back(r.left);
      xs.push_back(r.right);
      ys.push_back(r.top);
      ys.push_back(r.bottom);
    }
  xs = SortedUnique(std::move(xs));
  ys = SortedUnique(std::move(ys));

  Region out;
  std::vector<Rect> previousBand;
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    const int top = ys[j], bottom = ys[j + 1];
    std::vector<Rect> band;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const int left = xs[i], right = xs[i + 1];
      if (!Member(a.Contains(left, top), b.Contains(left, top), mode)) continue;
      if (!band.empty() && band.back().right == left)
        band.back().right = right;
      else
        band.push_back({left, top, right, bottom});
    }
    // A band with the same runs as the band right above it extends that band.
    const bool sameRuns =
        !band.empty() && band.size() == previousBand.size() &&
        previousBand.front().bottom == top &&
        std::equal(band.begin(), band.end(), previousBand.begin(), [](const Rect& p, const Rect& q) {
          return p.left == q.left && p.right == q.right;
        });
    if (sameRuns) {
      for (std::size_t k = out.rects_.size() - band.size(); k < out.rects_.size(); ++k)
        out.rects_[k].bottom = bottom;
      for (Rect& r : previousBand) r.bottom = bottom;
    } else {
      out.rects_.insert(out.rects_.end(), band.begin(), band.end());
      previousBand = std::move(band);
    }
  }
  return out;
}

RegionKind CombineRgn(Region& dest, const Region& a, const Region& b, CombineMode mode) {
  dest = Region::Combine(a, b, mode);
  return dest.Kind();
}

}  // namespace kestrawn::raster
