// The list of dirty rectangles: adding, merging and cutting.
#include "graphics/canvas/DirtyRects.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kestrawn::graphics {

bool RectsMeet(const PixelRect& a, const PixelRect& b) {
  if (b.IsEmpty()) return false;
  return b.left <= a.right && b.top <= a.bottom && b.right >= a.left && b.bottom >= a.top;
}

void DirtyRectList::Clear() {
  entries_.clear();
  tileLimit_ = kInitialTileLimit;
  coversAll_ = false;
}

void DirtyRectList::Insert(const PixelRect& rect) {
  if (coversAll_) return;
  if (entries_.size() >= kCapacity) {
    // Past the room of two rectangles a turtle, recomposing everything costs
    // no more than what the entries would; the flush then tiles the bounds.
    entries_.clear();
    coversAll_ = true;
    return;
  }
  entries_.push_back(rect);
}

void DirtyRectList::Append(const PixelRect& rect) { Insert(rect); }

void DirtyRectList::Add(const PixelRect& given, const PixelRect& bounds) {
  if (coversAll_) return;
  const unsigned savedLimit = tileLimit_;
  if (given.IsEmpty() || given.left > bounds.right || given.right < bounds.left ||
      given.top > bounds.bottom || given.bottom < bounds.top) {
    return;
  }
  PixelRect r{std::max(given.left, bounds.left), std::max(given.top, bounds.top),
              std::min(given.right, bounds.right), std::min(given.bottom, bounds.bottom)};

  // Widths are taken in 64 bits: a rectangle cut to the bounds fits, but the
  // sum must not overflow whatever the bounds are.
  const std::int64_t side = std::max<std::int64_t>(std::int64_t(r.right) - r.left + 1,
                                                   std::int64_t(r.bottom) - r.top + 1) +
                            kMargin;
  if (side > std::int64_t(tileLimit_)) tileLimit_ = static_cast<unsigned>(std::min<std::int64_t>(side, std::numeric_limits<unsigned>::max()));

  if (tileLimit_ > unsigned(kScratchSide)) {
    tileLimit_ = savedLimit;
    for (int top = r.top;; top += kPieceSide) {
      const int bottom = std::min(r.bottom, top + kPieceSide - 1);
      for (int left = r.left;; left += kPieceSide) {
        const int right = std::min(r.right, left + kPieceSide - 1);
        Add(PixelRect{left, top, right, bottom}, bounds);
        if (coversAll_ || right >= r.right) break;
      }
      if (coversAll_ || bottom >= r.bottom) break;
    }
    return;
  }

  // The entry that grows least by taking the rectangle in, scanning from the
  // newest: nearby turtles usually were marked last.
  std::ptrdiff_t best = -1;
  std::int64_t bestGrowth = 0;
  for (std::ptrdiff_t i = std::ptrdiff_t(entries_.size()) - 1; i >= 0; --i) {
    const PixelRect& e = entries_[std::size_t(i)];
    const PixelRect u{std::min(e.left, r.left), std::min(e.top, r.top),
                      std::max(e.right, r.right), std::max(e.bottom, r.bottom)};
    const std::int64_t growth = std::int64_t(e.left) - u.left + std::int64_t(e.top) - u.top +
                                std::int64_t(u.right) - e.right + std::int64_t(u.bottom) - e.bottom;
    if (growth == 0) return;
    if (std::int64_t(u.right) - u.left < std::int64_t(tileLimit_) &&
        std::int64_t(u.bottom) - u.top < std::int64_t(tileLimit_) &&
        (best < 0 || growth < bestGrowth)) {
      best = i;
      bestGrowth = growth;
    }
  }
  if (best >= 0) {
    PixelRect& e = entries_[std::size_t(best)];
    e = PixelRect{std::min(e.left, r.left), std::min(e.top, r.top), std::max(e.right, r.right),
                  std::max(e.bottom, r.bottom)};
    return;
  }
  Insert(r);
}

std::vector<PixelRect> ScratchTiles(const PixelRect& bounds) {
  std::vector<PixelRect> tiles;
  if (bounds.IsEmpty()) return tiles;
  for (std::int64_t top = bounds.top; top <= bounds.bottom; top += kScratchSide) {
    for (std::int64_t left = bounds.left; left <= bounds.right; left += kScratchSide) {
      tiles.push_back(PixelRect{int(left), int(top),
                                int(std::min<std::int64_t>(left + kScratchSide - 1, bounds.right)),
                                int(std::min<std::int64_t>(top + kScratchSide - 1, bounds.bottom))});
    }
  }
  return tiles;
}

}  // namespace kestrawn::graphics
