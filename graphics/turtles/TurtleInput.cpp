// readlistturtle: the request of the input box and its answer.
#include "graphics/turtles/TurtleInput.h"

#include <cmath>

#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/eval/Evaluator.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/reader/Reader.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleReal.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

namespace {

// Runs readlistturtle from its inputs to its result. The inputs come off the value stack last
// first, the current turtle's record fills a TurtleInputRequest, the engine's turtleInput callback
// shows the box, and the typed line is parsed into a list. Refused inputs and a missing box answer
// nil with the error set, while a cancelled box answers the empty list.
constexpr std::uint16_t kErrPictureAsPrompt = 0x0B02;
constexpr std::size_t kPromptMax = 254;

// The printed text of a list, cut to [limit] characters.
std::string PrintedText(core::Interp& L, core::Node value, std::uint16_t limit) {
  core::OutputSink& o = L.out;
  // The text is printed through the interpreter's shared sink, so its mode and column are kept
  // here and put back afterwards.
  const std::uint8_t mode = o.mode;
  const std::uint16_t column = o.column;
  core::BeginStringOutput(L);
  // One character more than the cut is allowed, 255 for a limit of 254; the resize below makes the
  // final cut.
  o.limit = static_cast<std::uint16_t>(limit + 1);
  core::PrintTop(L, value, false);
  std::string text = core::EndStringOutput(L);
  o.mode = mode;
  o.column = column;
  if (text.size() > limit) text.resize(limit);
  return text;
}

raster::ColorRef ColourOf(std::uint8_t index, const std::uint8_t rgb[3]) {
  if (index == kRgbColorIndex) return raster::Rgb(rgb[0], rgb[1], rgb[2]);
  return raster::StandardColor(index);
}

}  // namespace

core::Node ReadListAtTurtle(core::Interp& L, std::uint8_t given) {
  using namespace core;
  if (CheckInputCount(L, given, 0, 2)) {
    DropValues(L, given);
    return kNil;
  }
  TurtleInputRequest request;
  if (given == 2) {
    // The width was written last and so lies on top. When it is refused, the prompt is the one
    // input left to drop.
    request.width = PopIntegerInRange(L, 1, 2048);
    if (L.errors.code != 0) {
      DropValues(L, 1);
      return kNil;
    }
  }
  if (given >= 1) {
    Node prompt = PopValue(L);
    Rooted roots(L, prompt);
    if (IsPicture(L, prompt)) {
      SetError(L, kErrPictureAsPrompt, prompt);
      return kNil;
    }
    // A word gives its own characters and a list its printed form; the resize below holds both to
    // 254 characters.
    request.prompt = IsWord(L, prompt) ? WordText(L, prompt) : PrintedText(L, prompt, kPromptMax);
    if (request.prompt.size() > kPromptMax) request.prompt.resize(kPromptMax);
  }
  TurtleEngineState& engine = EngineOf(L);
  // Both inputs are popped by now, so this return has nothing to drop.
  if (!engine.turtleInput) {
    SetError(L, kErrNotAvailable, EntryOfCode(L, kCodeReadlistturtle, PrimitiveLanguage(L)));
    return kNil;
  }
  const GraphGeometry& g = World(L).geometry;
  Node turtle = kNil;
  // Without a current turtle the box stands at the origin in black, and
  // the error stays set for a box the user cancels.
  if (CurrentTurtle(L, turtle)) {
    const TurtleRecord* t = TurtleAt(L, turtle);
    request.canvasX = g.originX + static_cast<int>(std::lround(static_cast<double>(Real6Value(t->x))));
    request.canvasY = g.originY - static_cast<int>(std::lround(static_cast<double>(Real6Value(t->y))));
    request.textColor = ColourOf(t->penColorIndex, t->penRgb);
    request.backColor = ColourOf(t->fillColorIndex, t->fillRgb);
    if (t->fontNameLength > 0) {
      request.fontFace.assign(t->fontName, std::min<std::size_t>(t->fontNameLength, kFontNameMax));
      request.fontHeight = World(L).canvas.PointsToPixels(t->fontSize);
      request.fontWeight = t->fontWeight;
      request.fontItalic = t->fontItalic != 0;
    }
  } else {
    request.canvasX = g.originX;
    request.canvasY = g.originY;
  }
  // The request holds copies of the turtle's settings, so no record pointer has to outlive the
  // callback.
  std::optional<std::string> typed = engine.turtleInput(L, request);
  if (!typed) return L.emptyList;
  return ParseTextToList(L, *typed);
}

}  // namespace kestrawn::graphics
