// The grid of turtle images: entering moved turtles, dropping stale entries, and rebuilding from the turtle list.
#include "graphics/canvas/TurtleIndex.h"

#include <algorithm>

#include "core/Interp.h"
#include "graphics/World.h"
#include "graphics/turtles/TurtleRecord.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// Beyond this many entries for each turtle (and a margin) the index is
// rebuilt instead of kept: stale entries of cells that no flush looks at
// (hidden turtles moving) cannot pile up.
constexpr std::size_t kEntriesPerTurtle = 8;
constexpr std::size_t kEntryMargin = 4096;

// Both ends are inclusive: 0 to 799 with a shift of 6 gives (799 >> 6) + 1 = 13 cells, the last
// one partly used.
int CellsFor(int low, int high, int shift) { return high < low ? 0 : ((high - low) >> shift) + 1; }

}  // namespace

// Entries and places are keyed by node, so one collection makes them useless. A right or bottom
// edge that moves without changing the number of cells needs no rebuild.
bool TurtleIndex::Usable(core::Interp& L) const {
  const GraphGeometry& g = World(L).geometry;
  return valid_ && collections_ == L.heap.collections && left_ == g.left && top_ == g.top &&
         columns_ == CellsFor(g.left, g.right, kCellShift) && rows_ == CellsFor(g.top, g.bottom, kCellShift);
}

bool TurtleIndex::CellRange(const PixelRect& r, int& c0, int& r0, int& c1, int& r1) const {
  if (r.IsEmpty() || columns_ == 0 || rows_ == 0) return false;
  // The grid's last pixel, which may lie past the graphics bounds because cells are whole. The sum
  // is done in 64 bits so that it cannot overflow int.
  const std::int64_t right = std::int64_t(left_) + (std::int64_t(columns_) << kCellShift) - 1;
  const std::int64_t bottom = std::int64_t(top_) + (std::int64_t(rows_) << kCellShift) - 1;
  if (r.right < left_ || r.bottom < top_ || r.left > right || r.top > bottom) return false;
  // Clamping to the grid before the shift keeps the cell numbers from going negative for a
  // rectangle that starts left of it.
  c0 = (std::max(r.left, left_) - left_) >> kCellShift;
  r0 = (std::max(r.top, top_) - top_) >> kCellShift;
  c1 = static_cast<int>((std::min<std::int64_t>(r.right, right) - left_) >> kCellShift);
  r1 = static_cast<int>((std::min<std::int64_t>(r.bottom, bottom) - top_) >> kCellShift);
  return true;
}

void TurtleIndex::Enter(core::Interp& L, Node turtle, std::uint32_t version) {
  const TurtleBounds& b = TurtleAt(L, turtle)->bounds;
  int c0, r0, c1, r1;
  // A turtle off the grid gets no entry; its older entries are stale already, as BoundsChanged has
  // raised the version.
  if (!CellRange(PixelRect{b.left, b.top, b.right, b.bottom}, c0, r0, c1, r1)) return;
  for (int row = r0; row <= r1; ++row)
    for (int column = c0; column <= c1; ++column) {
      cells_[static_cast<std::size_t>(row * columns_ + column)].push_back(Entry{turtle, version});
      ++entries_;
    }
}

void TurtleIndex::Rebuild(core::Interp& L) {
  const GraphGeometry& g = World(L).geometry;
  left_ = g.left;
  top_ = g.top;
  columns_ = CellsFor(g.left, g.right, kCellShift);
  rows_ = CellsFor(g.top, g.bottom, kCellShift);
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
  places_.clear();
  entries_ = 0;
  std::uint32_t rank = 0;
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) {
    // Ranks follow the turtle list and start at 1, so 0 can stand for "none stamped yet" in the
    // flush.
    places_[n] = Place{++rank, 0};
    Enter(L, n, 0);
  }
  valid_ = true;
  collections_ = L.heap.collections;
}

void TurtleIndex::BoundsChanged(core::Interp& L, Node turtle) {
  const Canvas& canvas = World(L).canvas;
  if (!valid_) return;
  // With neither a window nor printing the index is dropped instead of being kept up; the next
  // query rebuilds it.
  if ((!canvas.Window() && !canvas.printing) || !Usable(L)) {
    valid_ = false;
    return;
  }
  auto it = places_.find(turtle);
  // A turtle that joined after the rebuild has no rank yet, so the index is given up. For 100
  // turtles the entry limit is 8 * 100 + 4096 = 4896.
  if (it == places_.end() || entries_ > kEntriesPerTurtle * places_.size() + kEntryMargin) {
    valid_ = false;
    return;
  }
  // Raising the version makes the entries in the old cells stale at once, without a search for
  // them.
  Enter(L, turtle, ++it->second.version);
}

void TurtleIndex::Candidates(core::Interp& L, const PixelRect& rect,
                             std::vector<std::pair<std::uint32_t, Node>>& out) {
  out.clear();
  if (!Usable(L)) Rebuild(L);
  int c0, r0, c1, r1;
  if (!CellRange(rect, c0, r0, c1, r1)) return;
  found_.clear();
  for (int row = r0; row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) {
      std::vector<Entry>& cell = cells_[static_cast<std::size_t>(row * columns_ + column)];
      for (std::size_t i = 0; i < cell.size();) {
        const auto it = places_.find(cell[i].turtle);
        // The last entry takes the place of the stale one, so [i] stays put and the moved entry is
        // tested next.
        if (it == places_.end() || it->second.version != cell[i].version) {
          // A stale entry goes as soon as a query meets it.
          cell[i] = cell.back();
          cell.pop_back();
          --entries_;
          continue;
        }
        found_.emplace_back(it->second.rank, cell[i].turtle);
        ++i;
      }
    }
  }
  // A turtle spanning several cells was found once in each. Sorting by rank gives the drawing
  // order and puts those repeats side by side, as std::unique needs.
  std::sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               found_.end());
  // The swap hands over the result and keeps the caller's old storage for the next query.
  out.swap(found_);
}

}  // namespace kestrawn::graphics
