// The dot, background and turtle-text primitives.
#include "graphics/turtles/TextPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

constexpr std::uint16_t kErrBadInput = 2;
constexpr std::int32_t kFontNumberMax = 32767;
// In order: size, weight, italic, opaque background and baseline placement.
constexpr int kFontNumbers = 5;

// The colour of a Logo-level colour value: the standard colour of an
// index, or the RGB value itself.
raster::ColorRef ColorOfValue(std::uint32_t value) {
  if (raster::IsPaletteIndex(value)) return raster::StandardColor(raster::PaletteIndexOf(value) & 15);
  return raster::RgbPart(value);
}

// A canvas colour value as Logo answers it: the index of a standard colour,
// else [r g b].
Node LogoOfColorValue(core::Interp& L, std::uint32_t value) {
  // Values from 0x01000000 up hold a colour index in their low four bits: 0x01000004 answers 4.
  // Below that, red is the lowest byte, so 0x000080FF answers [255 128 0].
  if (value >= 0x01000000) return core::LongintWord(L, static_cast<std::int32_t>(value & 15));
  return ColorList(L, value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The view points into the turtle record, so it is good only until the record moves; the callers
// copy it into a string at once. The stored length is capped so that it cannot reach past the
// array.
std::string_view FontNameOf(const TurtleRecord* t) {
  return {t->fontName, std::min<std::size_t>(t->fontNameLength, kFontNameMax)};
}

}  // namespace

// Prints into a string and cuts it to [limit] characters. The output limit is one higher than
// asked, in 16 bits, so [limit] must stay below 65535, which would wrap to 0, the value restored
// afterwards.
std::string PrintedText(core::Interp& L, Node value, std::size_t limit) {
  core::BeginStringOutput(L);
  L.out.limit = static_cast<std::uint16_t>(limit + 1);
  core::PrintTop(L, value, false);
  L.out.limit = 0;
  std::string s = core::EndStringOutput(L);
  if (s.size() > limit) s.resize(limit);
  return s;
}

// ---- dots ----

void DotAtTurtles(core::Interp& L) {
  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& p) {
    const TurtleRecord* t = TurtleAt(L, p);
    // A move to the place where the turtle already is: it draws with the turtle's pen without
    // changing its position.
    MoveAndDraw(L, p, Get(t->x), Get(t->y));
    // Fetched again because drawing may collect and move the record; p is a reference to the node,
    // not to the record.
    t = TurtleAt(L, p);
    // The square is taken in 64 bits and held in the pixel range, so a
    // turtle far off the canvas or a very wide pen marks no wrong area.
    const raster::Point at = TurtlePixel(L, t);
    const std::int64_t w = t->penWidth;
    auto held = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1000000000, 1000000000)); };
    // The square reaches a full pen width to each side: at (100, 50) with width 4 it covers 96 to
    // 104 and 46 to 54.
    AddDirtyRect(L, PixelRect{held(at.x - w), held(at.y - w), held(at.x + w), held(at.y + w)});
  });
  FlushTurtleBatch(L);
}

Node DotColor(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  const raster::Point at = TurtlePixel(L, TurtleAt(L, t));
  return LogoOfColorValue(L, World(L).canvas.GetPixelColor(at.x, at.y));
}

// ---- the background ----

void SetBackgroundPrimitive(core::Interp& L, std::uint8_t given) {
  if (core::CheckInputCount(L, given, 1, 2)) {
    core::DropValues(L, given);
    return;
  }
  int mode = 1;
  if (given == 2) {
    Node m = core::PopValue(L);
    core::NumberRecord r;
    // 2, the main window's mode, lies beyond the range that 0 and 1 make.
    if (core::ParseNumber(L, m, r) && r.IsInteger() && r.IntegerValue() == 2) {
      mode = 2;
    } else {
      mode = core::IntegerInRange(L, m, 0, 1);
      if (L.errors.code != 0) {
        // The colour is still on the stack when the mode is refused.
        core::DropValues(L, 1);
        return;
      }
    }
  }
  Node colour = core::PopValue(L);
  // Stays empty only for mode 2 with an empty list. The last line of this function may therefore
  // dereference it unchecked, since mode 2 has returned by then.
  std::optional<std::uint32_t> value;
  if (core::IsList(L, colour)) {
    if (!(mode == 2 && core::IsEmptyList(L, colour))) {
      std::uint8_t rgb[3];
      if (!ParseRgbList(L, colour, rgb)) return;
      value = raster::Rgb(rgb[0], rgb[1], rgb[2]);
    }
  } else {
    const std::int32_t n = core::IntegerInRange(L, colour, 0, 15);
    if (L.errors.code != 0) return;
    // The same form that LogoOfColorValue takes apart: index 4 is stored as 0x01000004.
    value = 0x01000000u + static_cast<std::uint32_t>(n);
  }
  TurtleWorld& W = World(L);
  if (mode == 2) {
    // An empty brush means no colour of its own for the main window. The choice is kept in the
    // world even when no callback is installed to show it.
    std::optional<raster::ColorRef> brush;
    if (value) brush = ColorOfValue(*value);
    W.mainBackground = brush;
    if (W.setMainBackground) W.setMainBackground(L, brush);
    return;
  }
  W.canvas.SetBackground(*value, mode == 1);
}

Node BackgroundValueOf(core::Interp& L) {
  const std::uint32_t value = World(L).canvas.GetBackground();
  if (raster::IsPaletteIndex(value)) return core::LongintWord(L, static_cast<std::int32_t>(value & 15));
  return ColorList(L, value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// ---- turtle text ----

void TurtleText(core::Interp& L, std::uint8_t given) {
  // Every input printed at top level without its brackets, one blank
  // between two; the same text for every turtle.
  core::BeginStringOutput(L);
  // The first input lies deepest, so counting down prints them in the order given: three inputs
  // are read at depths 2, 1 and 0. They stay on the stack until all are printed.
  for (int depth = given - 1; depth >= 0; --depth) {
    core::PrintTop(L, core::PeekValue(L, static_cast<std::uint32_t>(depth)), false);
    if (depth > 0) core::PrintText(L, " ");
  }
  const std::string text = core::EndStringOutput(L);
  core::DropValues(L, given);

  TurtleWorld& W = World(L);
  Canvas& canvas = W.canvas;
  ForEachActiveTurtle(L, [&](Node& p) {
    // Everything is read from the record first: making a pen or a font may
    // collect, which moves the record.
    const TurtleRecord* t = TurtleAt(L, p);
    // An erasing pen writes in the background colour, so the text wipes out what it covers.
    const raster::ColorRef color = t->penState == kPenErase ? ColorOfValue(canvas.GetBackground())
                                                            : TurtleDrawColor(t->penColorIndex, t->penRgb);
    const std::optional<raster::Region> clip = TurtleWindowClip(L, t);
    const bool xorMix = t->penState == kPenReverse;
    const raster::Point at = TurtlePixel(L, t);
    const long double heading = Get(t->heading);
    // The heading is reduced before it is rounded, and its sign is turned: 450.4 becomes 90.4,
    // then 90, then -90. A heading that is infinite or not a number gives level text.
    const double angle = std::isfinite(heading) ? -static_cast<double>(std::nearbyint(std::fmod(heading, 360.0L))) : 0;
    const std::string face(FontNameOf(t));
    const int size = t->fontSize, weight = t->fontWeight;
    const bool italic = t->fontItalic != 0, opaque = (t->textFlags & 1) != 0, baseline = (t->textFlags & 2) != 0;
    canvas.SelectPenColor(color);
    if (xorMix) canvas.SetXorMix();
    else canvas.SetCopyMix();
    // If the text cannot be started, only this turtle is skipped. clip must live until DrawText is
    // done, since only its address is handed over.
    if (!canvas.BeginText(at.x, at.y, face, size, angle, weight, italic, opaque, baseline, clip ? &*clip : nullptr))
      return;
    canvas.DrawText(text);
  });
  RedrawAll(L);
}

void SetTurtleFont(core::Interp& L, Node face, Node numbers) {
  core::Rooted roots(L, face, numbers);
  if (core::ContainsPicture(L, face)) {
    core::SetError(L, kErrNotAnOption, face);
    return;
  }
  if (core::CheckList(L, numbers)) return;
  // Missing and empty elements become 0; they do not keep the turtle's present value, unlike those
  // of setgs.
  std::int32_t values[kFontNumbers] = {0, 0, 0, 0, 0};
  static constexpr std::int32_t kHigh[kFontNumbers] = {kFontNumberMax, kFontNumberMax, 1, 1, 1};
  int i = 0;
  for (Node rest = numbers; rest != kNil && !core::IsEmptyList(L, rest); rest = core::ListRest(L, rest), ++i) {
    // A sixth element refuses the whole list. Nothing has been applied yet, as the records are
    // changed only after all input is checked.
    if (i == kFontNumbers) {
      core::SetError(L, kErrBadInput, numbers);
      return;
    }
    Node element = core::ListFirst(L, rest);
    if (core::IsEmptyList(L, element)) continue;
    values[i] = core::IntegerInRange(L, element, 0, kHigh[i]);
    if (L.errors.code != 0) return;
  }
  std::string name = core::IsList(L, face) ? PrintedText(L, face, 255) : core::WordText(L, face);
  if (name.size() > kFontNameMax) name.resize(kFontNameMax);
  // An unknown family leaves the font name as it was, but the numbers are applied all the same.
  const bool known = World(L).gdi.Fonts().HasFamily(name);
  auto apply = [&](TurtleRecord* t) {
    if (known) {
      std::memset(t->fontName, 0, sizeof t->fontName);
      std::memcpy(t->fontName, name.data(), name.size());
      t->fontNameLength = static_cast<std::uint8_t>(name.size());
    }
    t->fontSize = static_cast<std::int16_t>(values[0]);
    t->fontWeight = static_cast<std::int16_t>(values[1]);
    t->fontItalic = static_cast<std::int16_t>(values[2]);
    // Bit 0 is opaque and bit 1 baseline, the bits TurtleText tests: [12 700 0 1 1] stores 3.
    t->textFlags = static_cast<std::uint8_t>(values[3] + 2 * values[4]);
  };
  Node p = FirstActiveTurtle(L);
  // With no active turtle the settings go into the turtle template instead.
  if (p == kNil) {
    apply(TurtleAt(L, L.turtleTemplate));
    return;
  }
  for (; p != kNil; p = TurtleAt(L, p)->nextActive) apply(TurtleAt(L, p));
}

Node TurtleTextSize(core::Interp& L, Node text) {
  core::Rooted roots(L, text);
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  // Rooted because printing the text comes between finding the turtle and reading its record; the
  // record is looked up only afterwards.
  roots.Add(t);
  const std::string printed = PrintedText(L, text, 254);
  const TurtleRecord* r = TurtleAt(L, t);
  const std::string face(FontNameOf(r));
  const std::optional<Canvas::TextMeasure> m =
      World(L).canvas.MeasureText(face, r->fontSize, r->fontWeight, r->fontItalic != 0, printed);
  if (!m) {
    core::SetError(L, core::kErrOutOfMemory);
    return kNil;
  }
  // The answer is [width height ascent externalleading], measured with the current turtle's font.
  core::PushValue(L, core::LongintWord(L, m->width));
  core::PushValue(L, core::LongintWord(L, m->height));
  core::PushValue(L, core::LongintWord(L, m->ascent));
  core::PushValue(L, core::LongintWord(L, m->externalLeading));
  return core::MakeListFromStack(L, 4);
}

}  // namespace kestrawn::graphics
