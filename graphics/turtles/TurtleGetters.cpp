// The current turtle's settings as the choosers read them.
#include "graphics/turtles/TurtleGetters.h"

#include <algorithm>
#include <cmath>

#include "core/Interp.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

namespace {

// Copies settings out of the first active turtle's record into plain values for the caller. Each
// getter fetches the record again through Current, since a record pointer lasts only until the
// next allocation, and tests it for null before reading a field.
constexpr std::uint32_t kPaletteIndexForm = 0x01000000;

const TurtleRecord* Current(core::Interp& L) {
  const core::Node t = FirstActiveTurtle(L);
  return t == core::kNil ? nullptr : TurtleAt(L, t);
}

std::int32_t Truncated(long double v) {
  // The clamp comes before the cast because a stored position can reach 1.7e38, which no 32-bit
  // integer holds; -3.7 gives -3.
  return static_cast<std::int32_t>(std::clamp<long double>(std::trunc(v), INT32_MIN, INT32_MAX));
}

}  // namespace

long double CurrentHeading(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  // The record keeps headings unreduced, so a stored 725 reads as 5 here.
  return t == nullptr ? 0 : ReduceHeading(Get(t->heading));
}

std::uint32_t CurrentPenColor(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  return t == nullptr ? 0 : ColorValueOf(t->penColorIndex, t->penRgb);
}

std::uint32_t CurrentFillColor(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  return t == nullptr ? 0 : ColorValueOf(t->fillColorIndex, t->fillRgb);
}

std::uint32_t CurrentShapeColor(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  if (t == nullptr || (t->turtleFlags & kFlagShapeColouring) == 0) return kPaletteIndexForm;
  // The index sits in bits 2 to 5: flags 0x16 have colouring on and index 5, giving 0x01000005.
  return kPaletteIndexForm + static_cast<std::uint32_t>(ShapeColorIndex(t));
}

IntegerPoint CurrentPosition(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  if (t == nullptr) return {};
  return {Truncated(Get(t->x)), Truncated(Get(t->y))};
}

core::Node CurrentShape(core::Interp& L, std::uint8_t& phase) {
  const TurtleRecord* t = Current(L);
  if (t == nullptr) return core::kNil;
  phase = t->phase;
  return t->shape;
}

int CurrentFillPattern(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  // One byte holds both patterns: 0x52 is fill pattern 5 and pen pattern 2.
  return t == nullptr ? 0 : t->patterns >> 4;
}

int CurrentPenPattern(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  return t == nullptr ? 0 : t->patterns & 0x0F;
}

int CurrentPenWidth(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  return t == nullptr ? 1 : t->penWidth;
}

TurtleFont CurrentFont(core::Interp& L) {
  const TurtleRecord* t = Current(L);
  if (t == nullptr) return {};
  TurtleFont f;
  // The length byte can hold up to 255, so the cap keeps the copy inside the 32-byte field.
  f.name.assign(t->fontName, std::min<std::size_t>(t->fontNameLength, kFontNameMax));
  f.weight = t->fontWeight;
  f.size = t->fontSize;
  f.italic = t->fontItalic;
  f.option1 = (t->textFlags & 1) != 0;
  f.option2 = (t->textFlags & 2) != 0;
  return f;
}

}  // namespace kestrawn::graphics
