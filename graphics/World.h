// The turtle world's state in one object, and how drawing code finds it from the interpreter.
//
// Everything the graphics keep between primitives lives in one TurtleWorld:
// the drawing objects and the program palette, the canvas with its surfaces,
// the graphics geometry, the turtle batch and the turtle set. The world is
// made once per interpreter by InstallTurtleWorld and outlives every
// primitive call; primitives reach it through World(L).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Interp.h"
#include "graphics/boxes/BoxState.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/images/ImageState.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/GuardedGdi.h"
#include "platform/raster/ProgramPalette.h"

namespace kestrawn::graphics {

// The graphics geometry in canvas pixels: the drawable bounds (all four
// inclusive) and the pixel of the turtle origin. The turtle engine
// recomputes it from the canvas size (SetGraphWindowGeometry); the batch
// cuts dirty rectangles to it.
struct GraphGeometry {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int originX = 0;
  int originY = 0;
};

// How a world is made. [gdi] is the program's one table of drawing objects
// and must outlive the world. [window] is the graphics window's surface;
// null for a program without a window (the console), where everything is
// drawn on the canvas only.
struct TurtleWorldConfig {
  raster::GdiObjects* gdi = nullptr;
  WindowSurface* window = nullptr;
  // The canvas size at start-up and the default graphics size.
  int canvasWidth = 640;
  int canvasHeight = 480;
  // Whether the display keeps a hardware palette, and its size.
  bool paletteDisplay = false;
  int devicePaletteSize = 256;
};

// A picture on the clipboard: its bitmap, and the colours of the palette
// that goes with it (on palette displays; empty otherwise).
struct ClipboardPicture {
  raster::ColorBitmap bitmap;
  std::vector<raster::ColorRef> palette;
};

struct TurtleWorld {
  TurtleWorld(core::Interp& L, const TurtleWorldConfig& config);
  ~TurtleWorld();
  TurtleWorld(const TurtleWorld&) = delete;
  TurtleWorld& operator=(const TurtleWorld&) = delete;

  core::Interp& L;
  raster::GdiObjects& gdi;
  raster::GuardedGdi guarded;
  raster::ProgramPalette palette;
  Canvas canvas;
  GraphGeometry geometry;
  TurtleBatch batch;
  // The steps of the flush and of the deferred actions that belong to boxes,
  // and the boxes' metrics, glyphs and slider gesture.
  BoxFlushHooks boxHooks;
  BoxState boxes;
  // The main window's steps of a graphics reset, set by the windowed
  // environment: before (maximise, drop the background brush) and after
  // (the split layout, the caption, the default cursor and icon).
  std::function<void(core::Interp&)> beforeGraphicsReset;
  std::function<void(core::Interp&)> afterGraphicsReset;
  // The main window's own background (setbackground's third mode): a
  // colour, or none. The windowed environment paints it through
  // setMainBackground; a program without a main window only keeps it.
  std::optional<raster::ColorRef> mainBackground;
  std::function<void(core::Interp&, std::optional<raster::ColorRef>)> setMainBackground;
  // The mouse now, as the graphics window sees it: buttons, keys and the
  // canvas pixel under the cursor. Unset without a window: there is no
  // mouse, and mousestate answers no buttons at the last mouse position.
  std::function<bool(core::Interp&, int& buttons, int& keys, int& x, int& y)> mouseNow;
  // The graphics window's cursor: a kind (0..15, see CursorPrimitive.h),
  // or the cursors made from images while no button and while the left
  // button is down (nullopt: the window's default). Unset without a
  // window: there is no pointer to show.
  std::function<void(core::Interp&, int kind)> setGraphCursor;
  std::function<void(core::Interp&, std::optional<raster::CursorImage> up, std::optional<raster::CursorImage> down)>
      setImageCursor;
  // The command window's rows: setts sets how many the split layout shows,
  // getts answers how many fit its height. Unset without a command window:
  // setts then changes nothing and getts answers the text device's rows.
  std::function<void(core::Interp&, int rows)> setTextRows;
  std::function<int(core::Interp&)> textRows;
  // The clipboard's picture, set by the windowed environment: putting one on
  // the emptied clipboard (false when it could not be), and the one it holds
  // (nullopt when it holds no bitmap). Unset without a clipboard (the
  // console): the clipboard word then names no picture, and reading or
  // writing it is the file error.
  std::function<bool(core::Interp&, const ClipboardPicture&)> putClipboardPicture;
  std::function<std::optional<ClipboardPicture>(core::Interp&)> clipboardPicture;
  // The turtle list's state, the tell levels and their roots.
  TurtleSetState turtles{L};
  // The world bounds, the pending geometry change and the line sink.
  TurtleEngineState engine;
  // The shape-file reader's state and the image engine's settings.
  ImageState images;
  // The graphics size's two window options (centred, scroll bars), and the
  // window's step after a change of the graphics size (its layout; the
  // scroll bars when their option changed). Unset without a window.
  bool graphicsCentred = true;
  bool graphicsScrollBars = false;
  std::function<void(core::Interp&, bool scrollBarsChanged)> graphicsSizeChanged;
  // The height of the main window's button bar now (40 while it shows, 0
  // while it is hidden), and the height it had when the default canvas was
  // made under it: the default graphics size gives back what a hidden bar
  // leaves free. Unset without a window: no bar to allow for.
  std::function<int(core::Interp&)> buttonBarHeight;
  int canvasButtonBarHeight = 0;

  // The evaluator's hooks for ask and each, set by the turtle set; the link
  // below forwards to them.
  std::unique_ptr<core::TurtleWorldHooks> tellHooks;
  // What L.eval.turtleWorld points at while this world is installed.
  std::unique_ptr<core::TurtleWorldHooks> link;
};

// The world installed in [L]; only valid after InstallTurtleWorld.
TurtleWorld& World(core::Interp& L);
// The world installed in [L], or null when none is.
TurtleWorld* FindWorld(core::Interp& L);

// Makes the world for [L] and links it in (L.eval.turtleWorld); the answer
// owns it and unlinks it when destroyed. The canvas surfaces are made here:
// when they cannot be, the answer is null.
std::unique_ptr<TurtleWorld> MakeTurtleWorld(core::Interp& L, const TurtleWorldConfig& config);

}  // namespace kestrawn::graphics
