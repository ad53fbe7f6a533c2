// The turtle engine: turtle coordinates and canvas pixels, the world bounds,
// moving a turtle with its pen (straight, in its window, or wrapped around
// its wrap area), and where a turtle's image lies.
//
// Turtle coordinates are reals with the origin at the canvas's centre pixel
// and y growing upward; headings are degrees, 0 up, growing clockwise. The
// pixel of a turtle point (x, y) is (OriginX + round(x), OriginY - round(y)),
// rounding halves to even. Everything from a turtle point to a pixel is
// computed in extended precision and clipped before it becomes an integer, so
// a turtle far outside the canvas never wraps round to a wrong pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/heap/NodeLayout.h"
#include "core/values/Numbers.h"
#include "platform/raster/Color.h"
#include "platform/raster/Handle.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

struct PixelRect;
struct TurtleRecord;

// One pen stroke between two canvas pixels, as the turtle engine hands it to
// the canvas.
struct TurtleStroke {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  raster::ColorRef color = 0;
  int width = 1;
  int pattern = 0;
  bool xorMix = false;
  // The last pixel is painted too (a pen of width 1, or a single point).
  bool endPixel = true;
  // The turtle's window clip region; 0 for none.
  raster::RegionHandle region;
};

// Where the strokes of the turtles go. The world's own sink sets the canvas
// pen and draws on both surfaces; tests record the strokes instead.
class TurtleLineSink {
 public:
  virtual ~TurtleLineSink() = default;
  virtual void DrawStroke(core::Interp& L, const TurtleStroke& stroke) = 0;
};

// Beyond this many wrapped pieces a drawing move is refused with error 28 (a
// number too big): the move could not end in any time a user would wait,
// and beyond the precision of the reals it would never end at all. Moves
// that draw nothing are reduced at once instead.
inline constexpr long kMaxWrapPieces = 1000000;

// What the input box of readlistturtle shows: the prompt as its first text,
// its width, the canvas pixel it is centred on, the turtle's pen and fill
// colours (the box makes equal colours readable with the system's), and the
// turtle's font (an empty face: the system font).
struct TurtleInputRequest {
  std::string prompt;
  int width = 50;
  int canvasX = 0, canvasY = 0;
  raster::ColorRef textColor = 0, backColor = 0;
  std::string fontFace;
  int fontHeight = 0;  // pixels of character height
  int fontWeight = 0;
  bool fontItalic = false;
};

struct TurtleEngineState {
  // The world bounds in turtle coordinates and their spans.
  long double worldXMin = 0, worldXMax = 0, worldYMin = 0, worldYMax = 0;
  long double worldXSpan = 0, worldYSpan = 0;
  // Set when the graphics were reset or resized: whoever draws next applies
  // the new geometry first (ApplyGeometryChange).
  bool geometryChanged = true;
  // Null: the canvas (the world's own sink).
  TurtleLineSink* lines = nullptr;
  // The stepping dialog that forward, back, left and right show first while
  // the stepping option is on (the input as written and the primitive's
  // code); it sets the error state when the user stops. Empty while the
  // program has no such dialog: the four commands then refuse to run as not
  // available while stepping is on.
  std::function<void(core::Interp& L, const core::NumberRecord& input, std::uint16_t code)> stepDialog;
  // The input box of readlistturtle: the confirmed line (which reads as a
  // list), or nullopt when the user cancelled. Empty while the program has
  // no such box: readlistturtle is then not available.
  std::function<std::optional<std::string>(core::Interp& L, const TurtleInputRequest& request)> turtleInput;
};

// The engine state of the world installed in [L].
TurtleEngineState& EngineOf(core::Interp& L);

// ---- Geometry ----

// The graphics bounds and the origin from the canvas's current size.
void SetGraphWindowGeometry(core::Interp& L);
// The world bounds from the graphics bounds; every built window region is
// dropped (its turtle builds it again at its next move).
void WorldTransform(core::Interp& L);
// When the geometry was marked changed: recomputes it, refits every turtle
// and redraws them all.
void ApplyGeometryChange(core::Interp& L);
void MarkGeometryChanged(core::Interp& L);

// The pixel column and row of a turtle point, as reals (never rounded to a
// fixed-width integer here).
long double PixelColumn(core::Interp& L, long double x);
long double PixelRow(core::Interp& L, long double y);

// ---- Motion ----

// Moves [turtle] to (newX, newY) (six-byte reals already), drawing by its pen
// state: straight (clipped to its window) with wrap off, in wrapped pieces
// with wrap on. Between pieces the host is polled for a stop request (error
// 25 ends the move at the last boundary reached).
void MoveAndDraw(core::Interp& L, core::Node turtle, long double newX, long double newY);
// One pen stroke on the canvas (through the line sink).
void DrawTurtleLine(core::Interp& L, const TurtleStroke& stroke);
// Brings a wrapping turtle's position into its wrap area without drawing.
void RefitTurtle(core::Interp& L, core::Node turtle);

// ---- Images ----

// Chooses the phase, computes Bounds and, when the turtle is visible, marks
// them dirty.
void DrawTurtleImage(core::Interp& L, core::Node turtle);
// Marks the turtle's current Bounds dirty when it shows an image.
void EraseTurtleImage(core::Interp& L, core::Node turtle);

// ---- Headings ----

// [heading] brought into [0, 360) with fmod, so any finite heading reduces
// at once; what is stored is the six-byte real of the reduced value (a value
// that rounds up to 360 becomes 0).
long double ReduceHeading(long double heading);
// The turtle's heading reduced and stored back; answers the stored value.
long double NormalizeHeading(TurtleRecord* t);

// The stroke colour of a turtle: for the erase pen the background colour,
// else its pen colour, as a plain RGB value.
raster::ColorRef StrokeColor(core::Interp& L, const TurtleRecord* t);
// The internal colour value of a colour index byte and its RGB bytes:
// 0x01000000 + index, or the RGB value for index 255.
std::uint32_t ColorValueOf(std::uint8_t index, const std::uint8_t rgb[3]);

}  // namespace kestrawn::graphics
