// The turtle batch: opening it, marking, the flush with its stamping, and the deferred window actions.
#include "graphics/canvas/TurtleBatch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Interp.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using core::Interp;
using core::kNil;
using core::Node;

// ---- deferred actions ----

void DeferredActions::Request(DeferredAction action) {
  // Show and hide requests are queued even when the same one already waits, because their order
  // decides the result: show, hide, show must end with the turtles shown.
  switch (action) {
    case DeferredAction::RedrawAll: redrawAll_ = true; return;
    case DeferredAction::RedrawAllTiled: redrawTiled_ = true; return;
    default: queue_.push_back(Entry{action, {}, {}}); return;
  }
}

// The check works one way: ShowBox after a queued RenderBox of the same box is dropped, but
// RenderBox after ShowBox is appended and both run. Entries without a name, such as messages,
// never match.
void DeferredActions::RequestBox(DeferredAction action, std::string name) {
  for (const Entry& e : queue_) {
    if (e.name.empty() || !TurtleNamesEqual(e.name, name)) continue;
    // A render shows the box too; asking for what is queued adds nothing.
    if (e.action == action || e.action == DeferredAction::RenderBox) return;
  }
  queue_.push_back(Entry{action, std::move(name), {}});
}

void DeferredActions::RequestMessage(std::function<void()> send) {
  queue_.push_back(Entry{DeferredAction::SendMessage, {}, std::move(send)});
}

DeferredActions DeferredActions::Take() {
  // Moving leaves the two redraw flags set in this object, hence the reset that follows. With a
  // flag still set, the redraw run by RunDeferred would find it pending again at its own flush and
  // start itself without end.
  DeferredActions taken = std::move(*this);
  *this = DeferredActions();
  return taken;
}

// ---- the batch ----

namespace {

PixelRect GraphBounds(const TurtleWorld& W) {
  return PixelRect{W.geometry.left, W.geometry.top, W.geometry.right, W.geometry.bottom};
}

PixelRect BoundsOf(const TurtleRecord* t) {
  return PixelRect{t->bounds.left, t->bounds.top, t->bounds.right, t->bounds.bottom};
}

int RoundedPixel(long double v) {
  const long double r = std::nearbyint(v);
  return int(std::clamp<long double>(r, -1.0e9L, 1.0e9L));
}

// Stamps every visible turtle that meets [entry] into the scratch bitmap,
// which holds the canvas under the compose rectangle.
void StampTurtles(Interp& L, TurtleWorld& W, const PixelRect& entry) {
  Canvas& canvas = W.canvas;
  // Making a recoloured bitmap may collect (a guarded creation), so the
  // turtle and its cache image are roots and records are fetched anew.
  Node t = kNil;
  Node cacheImage = kNil;
  core::Rooted rooted(L, t, cacheImage);
  // The turtles under the entry come from the index, in drawing order; a
  // collection on the way moves the nodes, and the rest are looked up again
  // after the last one stamped.
  std::vector<std::pair<std::uint32_t, Node>> candidates;
  W.batch.index.Candidates(L, entry, candidates);
  std::uint64_t collections = L.heap.collections;
  std::uint32_t stamped = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    // A changed count means the node numbers in [candidates] may be out of date. The ranks still
    // hold because they follow the turtle list, so the search resumes at the first rank above
    // [stamped]: with ranks 2, 5, 9 and 5 done last, it goes on at 9.
    if (L.heap.collections != collections) {
      W.batch.index.Candidates(L, entry, candidates);
      collections = L.heap.collections;
      k = static_cast<std::size_t>(std::upper_bound(candidates.begin(), candidates.end(), stamped,
                                                    [](std::uint32_t r, const auto& c) { return r < c.first; }) -
                                   candidates.begin());
      if (k >= candidates.size()) break;
    }
    // Set before the tests below, so that a turtle they skip is not taken up again after a new
    // lookup.
    stamped = candidates[k].first;
    t = candidates[k].second;
    const TurtleRecord* rec = TurtleAt(L, t);
    // The index answers by grid cell, so a candidate may share a cell with the entry without
    // touching it; the exact test is made here.
    if (rec->phase == 0 || !rec->visible || !RectsMeet(entry, BoundsOf(rec))) continue;
    const int phases = PhaseCount(L, rec->shape);
    if (phases == 0 || rec->phase > phases) continue;
    const ImageView image = ReadImage(L, PhaseImage(L, rec->shape, rec->phase));

    std::uint32_t color = kNoColor;
    if (rec->turtleFlags & kFlagShapeColouring) {
      color = rec->penColorIndex == kRgbColorIndex
                  ? raster::Rgb(rec->penRgb[0], rec->penRgb[1], rec->penRgb[2])
                  : raster::StandardColor(rec->penColorIndex);
    }
    const int colorIndex = ShapeColorIndex(rec);
    cacheImage = kNil;
    // The cache is used only when it has an image for this phase. Otherwise [cacheImage] stays
    // nil, and KeepColouring deletes the bitmap made for this stamp.
    if (color != kNoColor && rec->colouredShape != kNil &&
        rec->phase <= PhaseCount(L, rec->colouredShape)) {
      cacheImage = PhaseImage(L, rec->colouredShape, rec->phase);
    }
    raster::BitmapHandle coloured = CachedColouring(L, cacheImage);
    // StampImage may replace [coloured]; this copy lets KeepColouring tell a new bitmap from the
    // cached one.
    const raster::BitmapHandle cached = coloured;

    raster::Point at{rec->bounds.left, rec->bounds.top};
    std::optional<raster::Rect> window;
    if (rec->windowKind == kNoWindow) {
      StampIntoScratch(canvas, at.x, at.y, image, colorIndex, color, coloured, nullptr);
    } else {
      const GraphGeometry& g = W.geometry;
      const PixelRect& compose = canvas.ComposeRect();
      const TurtleWindowRect& w = rec->windowRect;
      // Turtle coordinates grow upwards and have inclusive edges, hence originY - y and the + 1.
      // With origin (400, 300), compose corner (300, 200), x from -50 to 50 and y from 40 down to
      // -40, the clip is left 50, top 60, right 151, bottom 141.
      raster::Rect clip{w.x1 + g.originX - compose.left, g.originY - w.y1 - compose.top,
                        w.x2 + g.originX - compose.left + 1, g.originY - w.y2 - compose.top + 1};
      clip = clip.Intersected(raster::Rect{0, 0, compose.Width(), compose.Height()});
      // A windowed turtle is placed from its own position: origin 400, x 10.4 and hot spot 16 give
      // 400 + 10 - 16 = 394.
      const int x = g.originX + RoundedPixel(Get(rec->x)) - image.hotX;
      const int y = g.originY - RoundedPixel(Get(rec->y)) - image.hotY;
      if (!clip.IsEmpty())
        StampIntoScratch(canvas, x, y, image, colorIndex, color, coloured, &clip);
      at = {x, y};
      // Kept even when empty, so that the thumb hook gets an empty clip and not null, which stands
      // for a turtle without a window.
      window = clip;
    }

    // A slider's thumb lies over its picture, inside the same window.
    if (W.boxHooks.stampThumb && (TurtleAt(L, t)->boxByte & 0x0F) == 6)
      W.boxHooks.stampThumb(L, t, entry, at, window ? &*window : nullptr);

    KeepColouring(L, W.gdi, cacheImage, coloured, cached);
  }
}

// Runs with the batch closed, so each action takes its direct path and may open a batch of its
// own. Anything deferred meanwhile goes into the world's fresh record, not into [actions].
void RunDeferred(Interp& L, DeferredActions actions) {
  TurtleWorld& W = World(L);
  for (const DeferredActions::Entry& e : actions.Queue()) {
    switch (e.action) {
      case DeferredAction::ShowActive: ShowAll(L, false); break;
      case DeferredAction::HideActive: HideAll(L, false); break;
      case DeferredAction::ShowAll: ShowAll(L, true); break;
      case DeferredAction::HideAll: HideAll(L, true); break;
      case DeferredAction::RenderBox:
      case DeferredAction::ShowBox:
        if (W.boxHooks.showBox) W.boxHooks.showBox(L, e.name, e.action == DeferredAction::RenderBox);
        break;
      case DeferredAction::SendMessage:
        if (e.send) e.send();
        break;
      default: break;
    }
  }
  // The redraws come after the queue so that they show the state the queued actions leave behind.
  if (actions.RedrawTiledPending()) RedrawAllTiled(L);
  if (actions.RedrawAllPending()) RedrawAll(L);
}

}  // namespace

// Batches do not nest: opening one while another is open discards the rectangles marked so far.
// The redraw and visibility functions below therefore test [open] first.
void BeginTurtleBatch(Interp& L) {
  TurtleBatch& b = World(L).batch;
  b.open = true;
  b.dirty.Clear();
}

void AddDirtyRect(Interp& L, const PixelRect& rect) {
  TurtleWorld& W = World(L);
  W.batch.dirty.Add(rect, GraphBounds(W));
}

bool BatchOpen(Interp& L) { return World(L).batch.open; }

void AbandonTurtleBatch(Interp& L) {
  TurtleBatch& b = World(L).batch;
  b.open = false;
  b.dirty.Clear();
}

void FlushTurtleBatch(Interp& L) {
  TurtleWorld& W = World(L);
  Canvas& canvas = W.canvas;
  // Without a window nothing would show the composed areas: the canvas
  // itself never holds turtles.
  if (canvas.Window() || canvas.printing) {
    std::vector<PixelRect> entries;
    if (W.batch.dirty.CoversAll()) {
      entries = ScratchTiles(GraphBounds(W));
    } else {
      // The loop works on a copy, so a rectangle added while stamping cannot invalidate it; such a
      // late mark is dropped by the Clear below.
      entries.assign(W.batch.dirty.Entries().begin(), W.batch.dirty.Entries().end());
    }
    for (const PixelRect& entry : entries) {
      canvas.ComposeFromCanvas(entry);
      StampTurtles(L, W, entry);
      canvas.ComposeToWindow();
    }
  }
  W.batch.dirty.Clear();
  // The batch must be closed before the deferred actions run, or they would find it open and queue
  // themselves again.
  W.batch.open = false;
  if (!W.batch.deferred.Empty()) RunDeferred(L, W.batch.deferred.Take());
}

// ---- whole-world redraws ----

void RedrawAll(Interp& L) {
  TurtleWorld& W = World(L);
  if (W.batch.open) {
    W.batch.deferred.Request(DeferredAction::RedrawAll);
    return;
  }
  BeginTurtleBatch(L);
  Node t = L.turtleList;
  // Rooted because a collection while drawing moves the nodes, and the loop reads [next] from [t]
  // afterwards.
  core::Rooted rooted(L, t);
  for (; t != kNil; t = TurtleAt(L, t)->next) DrawTurtleImage(L, t);
  FlushTurtleBatch(L);
}

void RedrawAllTiled(Interp& L) {
  TurtleWorld& W = World(L);
  if (W.batch.open) {
    W.batch.deferred.Request(DeferredAction::RedrawAllTiled);
    return;
  }
  BeginTurtleBatch(L);
  // Append keeps each tile whole. Add would cut a full-sized tile into smaller pieces, since its
  // side plus the margin exceeds the scratch side.
  for (const PixelRect& tile : ScratchTiles(GraphBounds(W))) W.batch.dirty.Append(tile);
  FlushTurtleBatch(L);
}

namespace {

void ShowOrHide(Interp& L, bool all, bool show) {
  TurtleWorld& W = World(L);
  if (W.batch.open) {
    W.batch.deferred.Request(show ? (all ? DeferredAction::ShowAll : DeferredAction::ShowActive)
                                  : (all ? DeferredAction::HideAll : DeferredAction::HideActive));
    return;
  }
  ApplyGeometryChange(L);
  BeginTurtleBatch(L);
  Node t = all ? L.turtleList : FirstActiveTurtle(L);
  core::Rooted rooted(L, t);
  while (t != kNil) {
    // Showing sets the flag before drawing; hiding erases first and clears the flag afterwards.
    // The flush then reads the final flags, so a hidden turtle's area is recomposed without it.
    if (show) {
      TurtleAt(L, t)->visible = 1;
      DrawTurtleImage(L, t);
    } else {
      EraseTurtleImage(L, t);
      TurtleAt(L, t)->visible = 0;
    }
    t = all ? TurtleAt(L, t)->next : TurtleAt(L, t)->nextActive;
  }
  FlushTurtleBatch(L);
}

}  // namespace

void ShowAll(Interp& L, bool all) { ShowOrHide(L, all, true); }
void HideAll(Interp& L, bool all) { ShowOrHide(L, all, false); }

void SetTurtleVisible(Interp& L, Node turtle, bool visible) {
  TurtleWorld& W = World(L);
  if (W.batch.open) {
    // The request carries a copy of the name and not the node, which a collection could move
    // before the flush.
    W.batch.deferred.RequestBox(DeferredAction::ShowBox, std::string(TurtleName(TurtleAt(L, turtle))));
    return;
  }
  core::Rooted rooted(L, turtle);
  ApplyGeometryChange(L);
  BeginTurtleBatch(L);
  if (!visible) EraseTurtleImage(L, turtle);
  TurtleAt(L, turtle)->visible = visible ? 1 : 0;
  if (visible) DrawTurtleImage(L, turtle);
  FlushTurtleBatch(L);
}

void RedrawTurtlesInRect(Interp& L, const PixelRect& rect) {
  TurtleWorld& W = World(L);
  if (W.batch.open) {
    // The rectangle is not kept; the deferred redraw marks the turtles of the whole list instead.
    W.batch.deferred.Request(DeferredAction::RedrawAll);
    return;
  }
  BeginTurtleBatch(L);
  for (Node t = L.turtleList; t != kNil; t = TurtleAt(L, t)->next) {
    const TurtleRecord* rec = TurtleAt(L, t);
    // The whole image is marked, not just its overlap with [rect]. Other turtles that meet the
    // marked area are stamped again by the flush, so the drawing order holds.
    if (rec->phase != 0 && rec->visible && RectsMeet(rect, BoundsOf(rec))) AddDirtyRect(L, BoundsOf(rec));
  }
  FlushTurtleBatch(L);
}

void RequestBoxRender(Interp& L, const std::string& name) {
  TurtleWorld& W = World(L);
  if (W.batch.open) {
    W.batch.deferred.RequestBox(DeferredAction::RenderBox, name);
    return;
  }
  if (W.boxHooks.showBox) W.boxHooks.showBox(L, name, true);
}

void RequestBoxMessage(Interp& L, std::function<void()> send) {
  TurtleWorld& W = World(L);
  if (W.batch.open) {
    W.batch.deferred.RequestMessage(std::move(send));
    return;
  }
  if (send) send();
}

void ComposePicture(Interp& L, const PixelRect& rect, bool turtles, raster::DeviceContext& target) {
  TurtleWorld& W = World(L);
  Canvas& canvas = W.canvas;
  const PixelRect part{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, canvas.Width() - 1),
                       std::min(rect.bottom, canvas.Height() - 1)};
  // The old value is put back at the end, so a call made while printing is already on does not
  // switch it off. Without a window, this flag is what keeps BoundsChanged from dropping the
  // index.
  const bool wasPrinting = canvas.printing;
  // The turtle index is kept while something composes.
  canvas.printing = true;
  for (const PixelRect& tile : ScratchTiles(part)) {
    canvas.ComposeFromCanvas(tile);
    if (turtles && !W.batch.open) StampTurtles(L, W, tile);
    // The offset is taken from [rect] as asked for, not from the cut part: with rect.left at -20,
    // canvas column 0 lands in target column 20.
    target.BitBlt(tile.left - rect.left, tile.top - rect.top, tile.Width(), tile.Height(), canvas.ScratchDc(), 0, 0,
                  raster::kSrcCopy);
  }
  canvas.printing = wasPrinting;
}

void PaintGraphicsWindow(Interp& L, const raster::Rect& windowRect) {
  TurtleWorld& W = World(L);
  // The canvas goes first because it holds no turtles and paints over their images.
  W.canvas.PaintCanvasPart();
  const raster::Point s = W.canvas.Window() ? W.canvas.Window()->ScrollOrigin() : raster::Point{};
  // The window rectangle has exclusive edges and PixelRect inclusive ones: columns 0 to 200 at
  // scroll 50 become 50 to 249.
  RedrawTurtlesInRect(L, PixelRect{windowRect.left + s.x, windowRect.top + s.y,
                                   windowRect.right - 1 + s.x, windowRect.bottom - 1 + s.y});
}

}  // namespace kestrawn::graphics
