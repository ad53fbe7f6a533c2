// Where the turtles' images lie: a grid of cells over the canvas, so that the
// flush finds the turtles under a dirty rectangle without walking them all.
//
// Each cell of 64 x 64 canvas pixels lists the turtles whose Bounds reach
// into it. A turtle whose bounds change (DrawTurtleImage, shapepos) is
// entered again in the cells of its new bounds; its old entries stay behind
// and are known to be stale by a version number per turtle, and a cell is
// compacted when its stale entries outnumber the live ones. So a move costs
// the cells it touches, whatever the number of turtles.
//
// Invariants:
// - The index is keyed by turtle nodes and their places in the turtle list.
//   Both change only through a collection (nodes move) or an edit of the
//   list; either makes the index stale (Invalidate, or the heap's
//   collection count), and the next query rebuilds it from the list.
// - Every turtle of the list has a live entry in each grid cell its Bounds
//   reach while the index is valid; turtles wholly off the canvas have none,
//   since dirty rectangles never leave it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/heap/NodeLayout.h"
#include "graphics/canvas/Canvas.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

class TurtleIndex {
 public:
  static constexpr int kCellShift = 6;

  // The list changed: the next query rebuilds.
  void Invalidate() { valid_ = false; }
  // [turtle]'s Bounds were just set. Kept up only while something queries
  // the index (a window or a printout to compose for); otherwise the index
  // just goes stale.
  void BoundsChanged(core::Interp& L, core::Node turtle);
  // Every turtle whose Bounds may meet [rect], in drawing order (a superset
  // of those that do: the caller tests each), with its 1-based place in the
  // list. The nodes are valid until the next collection.
  void Candidates(core::Interp& L, const PixelRect& rect, std::vector<std::pair<std::uint32_t, core::Node>>& out);

 private:
  struct Entry {
    core::Node turtle;
    std::uint32_t version;
  };
  struct Place {
    std::uint32_t rank;     // 1-based place in the turtle list
    std::uint32_t version;  // of its live entries
  };
  bool Usable(core::Interp& L) const;
  void Rebuild(core::Interp& L);
  void Enter(core::Interp& L, core::Node turtle, std::uint32_t version);
  bool CellRange(const PixelRect& r, int& c0, int& r0, int& c1, int& r1) const;

  bool valid_ = false;
  std::size_t entries_ = 0;
  std::uint64_t collections_ = 0;
  int left_ = 0, top_ = 0, columns_ = 0, rows_ = 0;
  std::vector<std::vector<Entry>> cells_;
  std::unordered_map<core::Node, Place> places_;
  std::vector<std::pair<std::uint32_t, core::Node>> found_;
};

}  // namespace kestrawn::graphics
