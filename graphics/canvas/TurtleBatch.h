// The turtle batch: a change to the turtles marks dirty rectangles, and one flush recomposes them.
//
// Turtles and boxes are never drawn into the canvas. A change opens a batch
// (BeginTurtleBatch), marks the old and the new image of every turtle it
// touches (AddDirtyRect), and closes it with FlushTurtleBatch, which copies
// each dirty area from the canvas into the scratch bitmap, stamps every
// visible turtle that meets it in drawing order, and copies the result to the
// window. Window handlers that run while a batch is open (painting, boxes)
// do not draw turtles: they queue a deferred action, and the flush runs
// every queued action after the batch has closed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/heap/NodeLayout.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/canvas/DirtyRects.h"
#include "graphics/canvas/TurtleIndex.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The window actions a batch can defer, numbered as their requests are.
enum class DeferredAction : std::uint8_t {
  ShowActive = 1,
  HideActive = 2,
  ShowAll = 3,
  HideAll = 4,
  RedrawAll = 5,
  RedrawAllTiled = 6,
  RenderBox = 7,  // a box changed by the mouse or the editor: render it again
  ShowBox = 8,    // a box made visible from the box editor
  SendMessage = 9,
};

// What was requested while a batch was open. Nothing a later request asks
// replaces an earlier one: the redraws are pending flags (asking twice runs
// once), the show and hide requests, the box requests and the messages wait
// in a queue in the order they came, and the flush runs them all.
class DeferredActions {
 public:
  struct Entry {
    DeferredAction action;
    std::string name;             // the box for RenderBox and ShowBox
    std::function<void()> send;   // the message for SendMessage
  };

  void Request(DeferredAction action);
  void RequestBox(DeferredAction action, std::string name);
  void RequestMessage(std::function<void()> send);

  bool Empty() const { return !redrawAll_ && !redrawTiled_ && queue_.empty(); }
  bool RedrawAllPending() const { return redrawAll_; }
  bool RedrawTiledPending() const { return redrawTiled_; }
  const std::vector<Entry>& Queue() const { return queue_; }

  // Hands out everything requested and empties the record.
  DeferredActions Take();

 private:
  bool redrawAll_ = false;
  bool redrawTiled_ = false;
  std::vector<Entry> queue_;
};

// The steps of the flush and of the deferred actions that belong to boxes.
// Until boxes exist they are empty and do nothing.
struct BoxFlushHooks {
  // Stamps the slider thumb of box [turtle], whose picture stands at canvas
  // point [at], into the scratch bitmap when it meets [entry]; a windowed
  // turtle passes its window as [clip], in scratch coordinates.
  std::function<void(core::Interp&, core::Node turtle, const PixelRect& entry, raster::Point at,
                     const raster::Rect* clip)>
      stampThumb;
  // Deferred RenderBox (render = true) and ShowBox: the box of [name].
  std::function<void(core::Interp&, const std::string& name, bool render)> showBox;
};

struct TurtleBatch {
  bool open = false;
  DirtyRectList dirty;
  DeferredActions deferred;
  // Which turtles lie under which part of the canvas, for the flush.
  TurtleIndex index;
};

// Opens a batch with an empty list of dirty rectangles. Actions deferred
// before stay queued for the next flush.
void BeginTurtleBatch(core::Interp& L);
// Marks a canvas rectangle (inclusive edges) to be recomposed at the flush.
void AddDirtyRect(core::Interp& L, const PixelRect& rect);
// Recomposes every dirty rectangle, closes the batch and runs the deferred
// actions.
void FlushTurtleBatch(core::Interp& L);
// Closes the batch without recomposing (the error paths and the removal of
// every turtle); deferred actions stay queued.
void AbandonTurtleBatch(core::Interp& L);
bool BatchOpen(core::Interp& L);

// Marks every visible turtle and recomposes (deferred while a batch is open).
void RedrawAll(core::Interp& L);
// Recomposes the whole graphics area in scratch-sized tiles (deferred while a
// batch is open).
void RedrawAllTiled(core::Interp& L);
// Shows or hides the active turtles, or with [all] every turtle (deferred
// while a batch is open).
void ShowAll(core::Interp& L, bool all);
void HideAll(core::Interp& L, bool all);
// Shows or hides one turtle (from the box editor; while a batch is open the
// box is shown at the flush).
void SetTurtleVisible(core::Interp& L, core::Node turtle, bool visible);
// After the window's canvas part was repainted: recomposes the turtles that
// meet the rectangle (a full redraw at the flush while a batch is open).
void RedrawTurtlesInRect(core::Interp& L, const PixelRect& rect);
// A box changed by the mouse or the editor, and a double click on a box:
// done at once without a batch, else at the flush.
void RequestBoxRender(core::Interp& L, const std::string& name);
void RequestBoxMessage(core::Interp& L, std::function<void()> send);

// The picture of the canvas part [rect] (cut to the canvas) for a
// printout: copied into [target] with the part's top-left corner at (0, 0)
// and, with [turtles], the visible turtles composed over it as the flush
// composes them for the window. While a batch is open the turtles are left
// out, since their images are changing.
void ComposePicture(core::Interp& L, const PixelRect& rect, bool turtles, raster::DeviceContext& target);

// Paints the graphics window: the canvas at the scroll origin, then the
// turtles over the invalid rectangle [windowRect] (window pixels).
void PaintGraphicsWindow(core::Interp& L, const raster::Rect& windowRect);

}  // namespace kestrawn::graphics
