// The pen, pattern, fill, window and wrap primitives, and the colour conversions.
#include "graphics/turtles/PenPrimitives.h"

#include <cstring>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/turtles/RectArguments.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// Sets the pen, fill, pattern and window fields of the active turtles, converts colours between
// Logo values and stored form, and flood-fills the canvas. Setters check their whole input before
// touching a record, so a refused input changes no turtle. Those that can alter a turtle's image
// work inside a batch; the others only write fields. Queries go through OfCurrent, and the
// list-valued ones build their answers on the value stack.
bool SameColor(std::uint8_t index, const std::uint8_t rgb[3], const TurtleColor& c) {
  if (index != c.index) return false;
  // The bytes count only for an RGB colour; ColorFromLogo leaves them untouched when it reads a
  // standard index, so comparing them then would report false changes.
  return index != kRgbColorIndex || std::memcmp(rgb, c.rgb, 3) == 0;
}

// After a turtle's pen colour changed: its recoloured shape is made again
// and its image marked, when shape colouring is on. [turtle] is a rooted
// variable of the caller.
void RecolourShape(core::Interp& L, Node& turtle) {
  if ((TurtleAt(L, turtle)->turtleFlags & kFlagShapeColouring) == 0) return;
  RebuildColouredShape(L, turtle);
  // A hidden turtle still gets its shape rebuilt above, so the shape has the right colour when it
  // is shown later; only the marking is skipped.
  if (TurtleAt(L, turtle)->visible != 0) DrawTurtleImage(L, turtle);
}

// Reads the popped integer in [low, high] and hands it to [store] for every
// active turtle; nothing when it is refused.
template <class Store>
void StoreInActive(core::Interp& L, std::int32_t low, std::int32_t high, Store&& store) {
  // The input is popped before the active set is looked at, so it leaves the stack even when no
  // turtle is active.
  const std::int32_t n = core::PopIntegerInRange(L, low, high);
  if (L.errors.code != 0) return;
  for (Node p = FirstActiveTurtle(L); p != kNil; p = TurtleAt(L, p)->nextActive) store(TurtleAt(L, p), n);
}

// A query of the current turtle; nil with error 32 without one.
template <class Answer>
Node OfCurrent(core::Interp& L, Answer&& answer) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  return answer(t);
}

// The window input of window and wrap: false with the error set when it is
// refused.
struct WindowInput {
  // Separates a missing input from an empty list, as both leave kind at kNoWindow: without an
  // input the old window stays, while [] removes it.
  bool given = false;
  std::uint8_t kind = kNoWindow;
  TurtleWindowRect rect{0, 0, 0, 0};
};

bool ReadWindowInput(core::Interp& L, std::uint8_t given, WindowInput& in) {
  if (core::CheckInputCount(L, given, 0, 1)) {
    // The refused inputs are dropped here so that they do not stay behind on the value stack.
    core::DropValues(L, given);
    return false;
  }
  if (given == 0) return true;
  Node v = core::PopValue(L);
  if (core::CheckList(L, v)) return false;
  in.given = true;
  if (core::IsEmptyList(L, v)) return true;
  PixelRect r;
  if (!ReadRectList(L, v, r)) return false;
  const GraphGeometry& g = World(L).geometry;
  in.kind = kWindowRect;
  // Pixels become offsets from the origin, with y turned to grow upwards. With the origin at (400,
  // 300), left 300, top 200, right 499 and bottom 399 become -100, 100, 99 and -99. Both corners
  // belong to the window.
  in.rect = TurtleWindowRect{static_cast<std::int16_t>(r.left - g.originX), static_cast<std::int16_t>(g.originY - r.top),
                             static_cast<std::int16_t>(r.right - g.originX),
                             static_cast<std::int16_t>(g.originY - r.bottom)};
  return true;
}

void StoreWindow(core::Interp& L, TurtleRecord* t, const WindowInput& in) {
  // The record owns its region, so the region must be freed while windowKind still tells that
  // there is one. Clearing windowRegion below keeps the freed handle from being used again.
  if (t->windowKind == kWindowRegion) World(L).gdi.Delete(raster::RegionHandle{t->windowRegion});
  t->windowKind = in.kind;
  t->windowRect = in.rect;
  t->windowRegion = 0;
}

}  // namespace

// ---- colours ----

raster::ColorRef TurtleDrawColor(std::uint8_t index, const std::uint8_t rgb[3]) {
  // The RGB marker must be tested before the mask below, which would turn it into a standard
  // colour number.
  if (index == kRgbColorIndex) return raster::Rgb(rgb[0], rgb[1], rgb[2]);
  return raster::StandardColor(index & 15);
}

bool ParseRgbList(core::Interp& L, Node list, std::uint8_t rgb[3]) {
  core::Rooted roots(L, list);
  bool ok = core::IsList(L, list) && !core::IsEmptyList(L, list);
  Node rest = list;
  // Values collect here first, so the caller's bytes stay as they were when a later element is
  // refused.
  std::uint8_t bytes[3] = {0, 0, 0};
  // Exactly three elements are read; a shorter list is refused, and elements after the third are
  // not looked at.
  for (int i = 0; ok && i < 3; ++i) {
    if (rest == kNil || core::IsEmptyList(L, rest)) {
      ok = false;
      break;
    }
    Node element = core::ListFirst(L, rest);
    if (core::IsEmptyList(L, element)) {
      ok = false;
      break;
    }
    const std::int32_t n = core::IntegerInRange(L, element, 0, 255);
    if (L.errors.code != 0) {
      // The element's own error gives way to the colour list error below, which names the whole
      // list.
      core::ClearErrorState(L);
      ok = false;
      break;
    }
    bytes[i] = static_cast<std::uint8_t>(n);
    rest = core::ListRest(L, rest);
  }
  if (!ok) {
    core::SetError(L, kErrBadColorList, list);
    return false;
  }
  std::memcpy(rgb, bytes, 3);
  return true;
}

bool ColorFromLogo(core::Interp& L, Node value, TurtleColor& color) {
  if (core::IsList(L, value)) {
    // On failure the index keeps its old value too, since it is set only after the three bytes
    // were accepted.
    if (!ParseRgbList(L, value, color.rgb)) return false;
    color.index = kRgbColorIndex;
    return true;
  }
  const std::int32_t n = core::IntegerInRange(L, value, 0, 15);
  if (L.errors.code != 0) return false;
  color.index = static_cast<std::uint8_t>(n);
  return true;
}

Node ColorList(core::Interp& L, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Pushed in reading order: red ends up as the first element and blue as the last.
  core::PushValue(L, core::LongintWord(L, r));
  core::PushValue(L, core::LongintWord(L, g));
  core::PushValue(L, core::LongintWord(L, b));
  return core::MakeListFromStack(L, 3);
}

Node ColorToLogo(core::Interp& L, std::uint8_t index, const std::uint8_t rgb[3]) {
  if (index == kRgbColorIndex) return ColorList(L, rgb[0], rgb[1], rgb[2]);
  return core::LongintWord(L, index);
}

void SetPenColor(core::Interp& L, Node colour) {
  TurtleColor c;
  if (!ColorFromLogo(L, colour, c)) return;
  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& p) {
    TurtleRecord* t = TurtleAt(L, p);
    // This must be worked out before the new colour is stored, or the comparison would find no
    // change and the shape would keep its old colour.
    const bool changed = !SameColor(t->penColorIndex, t->penRgb, c);
    // The pen colour also replaces the fill colour, so a different fill colour has to be set after
    // the pen colour.
    t->penColorIndex = t->fillColorIndex = c.index;
    std::memcpy(t->penRgb, c.rgb, 3);
    std::memcpy(t->fillRgb, c.rgb, 3);
    if (changed) RecolourShape(L, p);
  });
  FlushTurtleBatch(L);
}

void SetFillColor(core::Interp& L, Node colour) {
  TurtleColor c;
  if (!ColorFromLogo(L, colour, c)) return;
  for (Node p = FirstActiveTurtle(L); p != kNil; p = TurtleAt(L, p)->nextActive) {
    TurtleRecord* t = TurtleAt(L, p);
    // Shape recolouring follows the pen colour alone, so a new fill colour needs neither a rebuilt
    // shape nor a batch.
    t->fillColorIndex = c.index;
    std::memcpy(t->fillRgb, c.rgb, 3);
  }
}

Node PenColorValue(core::Interp& L) {
  return OfCurrent(L, [&](Node t) {
    const TurtleRecord* r = TurtleAt(L, t);
    const std::uint8_t rgb[3] = {r->penRgb[0], r->penRgb[1], r->penRgb[2]};
    return ColorToLogo(L, r->penColorIndex, rgb);
  });
}

Node FillColorValue(core::Interp& L) {
  return OfCurrent(L, [&](Node t) {
    const TurtleRecord* r = TurtleAt(L, t);
    const std::uint8_t rgb[3] = {r->fillRgb[0], r->fillRgb[1], r->fillRgb[2]};
    return ColorToLogo(L, r->fillColorIndex, rgb);
  });
}

// ---- width, patterns and fill mode ----

void SetPenWidth(core::Interp& L) {
  // Width 0 is stored as 1, and PenWidthValue then answers 1. The upper limit is the largest value
  // the 16-bit field holds.
  StoreInActive(L, 0, 65535, [](TurtleRecord* t, std::int32_t n) { t->penWidth = static_cast<std::uint16_t>(n == 0 ? 1 : n); });
}

void SetPenPattern(core::Interp& L) {
  StoreInActive(L, 0, 15, [](TurtleRecord* t, std::int32_t n) {
    // One byte holds both patterns, the pen's in the low four bits and the fill's in the high
    // four: 0x52 with pen pattern 7 becomes 0x57.
    t->patterns = static_cast<std::uint8_t>((t->patterns & 0xF0) | n);
  });
}

void SetFillPattern(core::Interp& L) {
  StoreInActive(L, 0, 15, [](TurtleRecord* t, std::int32_t n) {
    // The pen's half is kept: 0x52 with fill pattern 7 becomes 0x72.
    t->patterns = static_cast<std::uint8_t>((t->patterns & 0x0F) | (n << 4));
  });
}

void SetFillMode(core::Interp& L) {
  StoreInActive(L, 0, 1, [](TurtleRecord* t, std::int32_t n) { t->fillMode = static_cast<std::uint8_t>(n); });
}

Node PenWidthValue(core::Interp& L) {
  return OfCurrent(L, [&](Node t) { return core::LongintWord(L, TurtleAt(L, t)->penWidth); });
}

Node PenPatternValue(core::Interp& L) {
  return OfCurrent(L, [&](Node t) { return core::LongintWord(L, TurtleAt(L, t)->patterns & 0x0F); });
}

Node FillPatternValue(core::Interp& L) {
  return OfCurrent(L, [&](Node t) { return core::LongintWord(L, TurtleAt(L, t)->patterns >> 4); });
}

// ---- fill ----

void FillAtTurtles(core::Interp& L) {
  TurtleWorld& W = World(L);
  Node p = FirstActiveTurtle(L);
  // Without an active turtle nothing was filled, so the repaint at the end is skipped as well.
  if (p == kNil) return;
  core::Rooted roots(L, p);
  // The fills run one after another on the same canvas, so a later turtle's fill meets the colours
  // an earlier one left.
  for (; p != kNil; p = TurtleAt(L, p)->nextActive) {
    const TurtleRecord* t = TurtleAt(L, p);
    const raster::ColorRef fill = TurtleDrawColor(t->fillColorIndex, t->fillRgb);
    const raster::ColorRef border = TurtleDrawColor(t->penColorIndex, t->penRgb);
    const raster::Point at = TurtlePixel(L, t);
    const std::optional<raster::Region> clip = TurtleWindowClip(L, t);
    // The pen colour serves as the border colour. The clip region lives in the local optional for
    // the length of the call, and a turtle without one passes null.
    W.canvas.FloodFill(at.x, at.y, fill, border, t->patterns >> 4, t->fillMode == 1, clip ? &*clip : nullptr);
  }
  // One repaint after the loop shows all the fills; with a visible turtle everything is redrawn,
  // otherwise the canvas alone is painted.
  if (AnyTurtleVisible(L)) RedrawAllTiled(L);
  else W.canvas.PaintFromCanvas();
}

// ---- the pen state as a whole ----

// The primitives of the pen states, by state.
constexpr std::uint16_t kPenStateCodes[4] = {core::kCodePenup, core::kCodePendown, core::kCodePenreverse,
                                             core::kCodePenerase};
// The table above is indexed by pen state in both directions, so renumbering the states without
// reordering it would pair names with the wrong pens.
static_assert(kPenUp == 0 && kPenDown == 1 && kPenReverse == 2 && kPenErase == 3);

Node PenStateName(core::Interp& L, std::uint8_t state) {
  return state < 4 ? core::EntryOfCode(L, kPenStateCodes[state], 3) : kNil;
}

bool PenStateNamed(core::Interp& L, Node word, std::uint8_t& state) {
  Node record = core::LookupWord(L, word);
  if (record == kNil) return false;
  // Matching goes by primitive code, not spelling, so any word whose record carries one of the
  // four codes is accepted.
  const std::uint16_t code = core::At<core::WordRecord>(L, record)->code;
  for (std::uint8_t s = 0; s < 4; ++s) {
    if (kPenStateCodes[s] == code) {
      state = s;
      return true;
    }
  }
  return false;
}

void SetPenStateList(core::Interp& L, Node list) {
  if (core::CheckFourElementList(L, list)) return;
  core::Rooted roots(L, list);
  Node first = core::ListFirst(L, list);
  std::uint8_t state;
  // The name is looked up only once the element is known to be a word and not a picture. In
  // [pendown 4 2 0] it yields state 1, followed by colour 4, width 2 and pattern 0.
  if (!core::IsWord(L, first) || core::IsPicture(L, first) || !PenStateNamed(L, first, state)) {
    core::SetError(L, kErrNotAnOption, list);
    return;
  }
  Node rest = core::ListRest(L, list);
  TurtleColor c;
  if (!ColorFromLogo(L, core::ListFirst(L, rest), c)) return;
  rest = core::ListRest(L, rest);
  const std::int32_t width = core::IntegerInRange(L, core::ListFirst(L, rest), 0, 65535);
  rest = core::ListRest(L, rest);
  // Every pen pattern that setpattern stores is taken back, so that
  // setpenstate penstate always leaves the pen as it was.
  const std::int32_t pattern = core::IntegerInRange(L, core::ListFirst(L, rest), 0, 15);
  // One test covers width and pattern. No record has been touched yet, so a bad element leaves
  // every turtle's pen unchanged.
  if (L.errors.code != 0) return;
  BeginTurtleBatch(L);
  Node p = FirstActiveTurtle(L);
  roots.Add(p);
  for (; p != kNil; p = TurtleAt(L, p)->nextActive) {
    TurtleRecord* t = TurtleAt(L, p);
    const bool changed = !SameColor(t->penColorIndex, t->penRgb, c);
    t->penState = state;
    // Unlike SetPenColor, this leaves the fill colour alone; the fill pattern in the high half of
    // patterns is kept too.
    t->penColorIndex = c.index;
    std::memcpy(t->penRgb, c.rgb, 3);
    t->penWidth = static_cast<std::uint16_t>(width == 0 ? 1 : width);
    t->patterns = static_cast<std::uint8_t>((t->patterns & 0xF0) | pattern);
    // As setpencolor does: a coloured shape shows the new pen colour.
    if (changed) RecolourShape(L, p);
  }
  FlushTurtleBatch(L);
}

Node PenStateList(core::Interp& L) {
  return OfCurrent(L, [&](Node t) {
    core::Rooted roots(L, t);
    Node name = PenStateName(L, TurtleAt(L, t)->penState);
    // A nil name is replaced by the empty list, so the answer keeps its four elements.
    core::PushValue(L, name != kNil ? name : L.emptyList);
    const TurtleRecord* r = TurtleAt(L, t);
    const std::uint8_t rgb[3] = {r->penRgb[0], r->penRgb[1], r->penRgb[2]};
    core::PushValue(L, ColorToLogo(L, r->penColorIndex, rgb));
    core::PushValue(L, core::LongintWord(L, TurtleAt(L, t)->penWidth));
    core::PushValue(L, core::LongintWord(L, TurtleAt(L, t)->patterns & 0x0F));
    return core::MakeListFromStack(L, 4);
  });
}

// ---- window and wrap ----

void SetWindow(core::Interp& L, std::uint8_t given) {
  WindowInput in;
  if (!ReadWindowInput(L, given, in)) return;
  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& p) {
    // Wrapping ends even when no input was given; in that case the window and the image stay as
    // they are.
    TurtleAt(L, p)->turtleFlags &= ~kFlagWrap;
    if (!in.given) return;
    // The old image is marked while the record still holds the old window, and the new image only
    // after the change.
    EraseTurtleImage(L, p);
    StoreWindow(L, TurtleAt(L, p), in);
    DrawTurtleImage(L, p);
  });
  FlushTurtleBatch(L);
}

void SetWrap(core::Interp& L, std::uint8_t given) {
  WindowInput in;
  if (!ReadWindowInput(L, given, in)) return;
  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& p) {
    TurtleRecord* t = TurtleAt(L, p);
    // A turtle that already wraps and gets no new window has nothing to change, so its image is
    // not marked.
    if ((t->turtleFlags & kFlagWrap) != 0 && !in.given) return;
    EraseTurtleImage(L, p);
    t = TurtleAt(L, p);
    t->turtleFlags |= kFlagWrap;
    if (in.given) StoreWindow(L, t, in);
    // Refitting must follow the new flag and window, and precede the drawing, so that the image is
    // marked where the turtle ends up.
    RefitTurtle(L, p);
    DrawTurtleImage(L, p);
  });
  FlushTurtleBatch(L);
}

Node WindowList(core::Interp& L) {
  return OfCurrent(L, [&](Node t) {
    const TurtleRecord* r = TurtleAt(L, t);
    if (r->windowKind == kNoWindow) return L.emptyList;
    const TurtleWindowRect w = r->windowRect;
    core::PushValue(L, core::LongintWord(L, w.x1));
    core::PushValue(L, core::LongintWord(L, w.y1));
    // The corners are inclusive, hence the added 1: from x1 -100 to x2 99 is a width of 200, and
    // from y1 100 down to y2 -99 a height of 200.
    core::PushValue(L, core::LongintWord(L, w.x2 - w.x1 + 1));
    core::PushValue(L, core::LongintWord(L, w.y1 - w.y2 + 1));
    return core::MakeListFromStack(L, 4);
  });
}

}  // namespace kestrawn::graphics
