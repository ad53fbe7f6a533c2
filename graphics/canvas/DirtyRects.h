// The list of dirty rectangles of a turtle batch: adding, merging and cutting.
#pragma once

#include <span>
#include <vector>

#include "graphics/canvas/Canvas.h"

namespace kestrawn::graphics {

// True when [b] is not empty and shares at least one pixel with [a].
bool RectsMeet(const PixelRect& a, const PixelRect& b);

// The screen areas to recompose at the next flush. Every entry fits the
// scratch bitmap: a rectangle stays whole only while its larger side plus a
// margin of 30 is at most kScratchSide, larger ones are cut into pieces of at
// most 255 x 255, and an entry grows by merging only while the union's
// extent stays below the tile limit, the largest side plus 30 of any
// rectangle added since Clear (at least 128).
//
// The list holds at most kCapacity entries, two for each of the turtles
// that may exist. Should a batch add more, the list gives up keeping
// entries and covers the whole graphics bounds instead (CoversAll): the
// flush then recomposes everything in scratch-sized tiles, which is what
// that many entries would have cost anyway.
class DirtyRectList {
 public:
  static constexpr std::size_t kCapacity = 8000;
  static constexpr int kInitialTileLimit = 128;
  static constexpr int kMargin = 30;
  static constexpr int kPieceSide = 255;

  DirtyRectList() { entries_.reserve(kCapacity); }

  // Empties the list and sets the tile limit back to 128.
  void Clear();
  // Adds [rect] cut to [bounds] (the graphics bounds, inclusive): dropped
  // when empty or wholly outside, left out when an entry already holds it,
  // merged into the entry that grows least when the union stays below the
  // tile limit, appended otherwise.
  void Add(const PixelRect& rect, const PixelRect& bounds);
  // Appends [rect] as it is, without merging (the tiles of a full redraw).
  void Append(const PixelRect& rect);

  std::span<const PixelRect> Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }
  unsigned TileLimit() const { return tileLimit_; }
  bool CoversAll() const { return coversAll_; }

 private:
  void Insert(const PixelRect& rect);

  std::vector<PixelRect> entries_;
  unsigned tileLimit_ = kInitialTileLimit;
  bool coversAll_ = false;
};

// The tiles of kScratchSide x kScratchSide that cover [bounds] row by row,
// each cut to the bounds.
std::vector<PixelRect> ScratchTiles(const PixelRect& bounds);

}  // namespace kestrawn::graphics
