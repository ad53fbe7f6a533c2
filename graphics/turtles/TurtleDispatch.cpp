// The turtle primitive dispatcher: inputs off the value stack, the operation of each code, and the bookkeeping around it.
#include "graphics/turtles/TurtleDispatch.h"

#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/io/OutputSink.h"
#include "core/library/WordListPrimitives.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/ImageFiles.h"
#include "graphics/turtles/MotionPrimitives.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleInput.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;
using core::NumberRecord;

namespace {

// Whatever way the operation leaves (a return, or a resume at the catch
// frame), a batch it opened and did not flush is closed without
// recomposing, so the next primitive draws normally.
class BatchCloser {
 public:
  explicit BatchCloser(core::Interp& L) : L_(L) {}
  ~BatchCloser() {
    if (BatchOpen(L_)) AbandonTurtleBatch(L_);
  }
  BatchCloser(const BatchCloser&) = delete;
  BatchCloser& operator=(const BatchCloser&) = delete;

 private:
  core::Interp& L_;
};

// A primitive whose operation this program does not carry yet.
Node NotAvailable(core::Interp& L, std::uint16_t code, std::uint8_t given) {
  core::DropValues(L, given);
  core::SetError(L, core::kErrNotAvailable, core::EntryOfCode(L, code, core::PrimitiveLanguage(L)));
  return kNil;
}

// A code the table does not hand to this unit.
Node UnknownCode(core::Interp& L) {
  core::PrintText(L, "??????");
  core::NewLine(L);
  return kNil;
}

// One number input, then [op] with it.
template <class Op>
Node WithNumber(core::Interp& L, Op&& op) {
  NumberRecord r;
  if (core::PopNumber(L, r)) op(r);
  return kNil;
}

Node Run(core::Interp& L, std::uint16_t code, std::uint8_t given) {
  using namespace core;
  switch (code) {
    // Motion and pen state.
    case kCodeForward:
    case kCodeBack:
      return WithNumber(L, [&](const NumberRecord& d) { MoveTurtles(L, d, code); });
    case kCodeLeft:
    case kCodeRight:
      return WithNumber(L, [&](const NumberRecord& a) { TurnTurtles(L, a, code == kCodeRight, code); });
    case kCodeSetheading:
      return WithNumber(L, [&](const NumberRecord& h) { SetTurtlesHeading(L, h); });
    case kCodeSetx:
      return WithNumber(L, [&](const NumberRecord& x) { SetTurtlesX(L, x); });
    case kCodeSety:
      return WithNumber(L, [&](const NumberRecord& y) { SetTurtlesY(L, y); });
    case kCodeSetxy: {
      NumberRecord x, y;
      if (PopTwoNumbers(L, x, y)) SetTurtlesXY(L, x, y);
      return kNil;
    }
    case kCodeSetpos: {
      Node v = PopValue(L);
      NumberRecord x, y;
      if (!GetNumberPair(L, v, x, y)) SetTurtlesXY(L, x, y);
      return kNil;
    }
    case kCodeHome:
      HomeTurtles(L);
      return kNil;
    case kCodePendown:
      SetPenStateAll(L, kPenDown);
      return kNil;
    case kCodePenup:
      SetPenStateAll(L, kPenUp);
      return kNil;
    case kCodePenreverse:
      SetPenStateAll(L, kPenReverse);
      return kNil;
    case kCodePenerase:
      SetPenStateAll(L, kPenErase);
      return kNil;
    case kCodeSetpen:
      SetPenByName(L, PopValue(L));
      return kNil;
    case kCodeHeading:
      return HeadingOfCurrent(L);
    case kCodePos:
      return PositionOfCurrent(L);
    case kCodeXcor:
      return XcorOfCurrent(L);
    case kCodeYcor:
      return YcorOfCurrent(L);
    case kCodePen:
      return PenOfCurrent(L);
    case kCodeTowards:
      return TowardsFromCurrent(L, PopValue(L));

    // The turtle set.
    case kCodeTell:
      Tell(L, given, false);
      return kNil;
    case kCodeEraseturtle:
      EraseTurtles(L, given);
      return kNil;
    case kCodeEmptyimage:
      return TurtleSetOf(L).emptyImage;
    case kCodeImageP:
      return TruthWord(L, IsPicture(L, PopValue(L)));

    // Showing, clearing and saving the whole world.
    case kCodeHideturtle:
      HideAll(L, false);
      return kNil;
    case kCodeShowturtle:
      ShowAll(L, false);
      return kNil;
    case kCodeClearscreen:
      ClearScreen(L);
      return kNil;
    case kCodeClean:
      World(L).canvas.ClearCanvas();
      return kNil;
    case kCodeSavescreen:
      // The whole canvas; the form with a rectangle comes with the bitmap
      // files of a part of the screen.
      if (CheckInputCount(L, given, 1, 2)) {
        DropValues(L, given);
        return kNil;
      }
      if (given == 2) return NotAvailable(L, code, given);
      SaveScreenFile(L, PopValue(L));
      return kNil;

    // Shape files.
    case kCodeLoadimage: {
      Node ranges = PopValue(L);
      Node name = PopValue(L);
      return LoadImageFiles(L, name, ranges);
    }
    case kCodeSaveimage: {
      if (CheckInputCount(L, given, 2, 255)) {
        DropValues(L, given);
        return kNil;
      }
      // The pictures after the name are written as one.
      Node picture = given == 2 ? PopValue(L) : ConcatWords(L, static_cast<std::uint8_t>(given - 1));
      Node name = PopValue(L);
      if (L.errors.code == 0) SaveImageFile(L, name, picture);
      return kNil;
    }
    case kCodeReadlistturtle:
      return ReadListAtTurtle(L, given);

    // The main window's layouts and bar; without a main window there is
    // nothing to arrange.
    case kCodeGraphicscreen:
    case kCodeTextscreen:
    case kCodeSplitscreen:
      if (WindowService* windows = L.host.Windows()) {
        windows->ShowLayout(code == kCodeGraphicscreen ? ScreenLayout::Graphic
                            : code == kCodeTextscreen  ? ScreenLayout::Text
                                                       : ScreenLayout::Split);
      }
      return kNil;
    case kCodeShowspeedbar:
    case kCodeHidespeedbar:
      if (WindowService* windows = L.host.Windows()) windows->ShowButtonBar(code == kCodeShowspeedbar);
      return kNil;
    case kCodeResetpalette:
      ResetPalette(L, true);
      return kNil;

    // ask and each are special forms of the evaluator.
    case kCodeAsk:
    case kCodeEach:
      return UnknownCode(L);

    default:
      if (RowOfCode(code) == nullptr || RowOfCode(code)->unit != Unit::Turtles) return UnknownCode(L);
      return NotAvailable(L, code, given);
  }
}

}  // namespace

Node TurtlePrimitiveDispatch(core::Interp& L, std::uint16_t code, std::uint8_t given) {
  ApplyGeometryChange(L);
  if (L.errors.code != 0) return kNil;
  Node result = kNil;
  {
    BatchCloser closer(L);
    result = Run(L, code, given);
  }
  if (L.errors.code != 0) {
    if (L.errors.primitive == 0) L.errors.primitive = code;
    return kNil;
  }
  return result;
}

}  // namespace kestrawn::graphics
