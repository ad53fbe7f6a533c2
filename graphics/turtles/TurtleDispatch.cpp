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
#include "graphics/boxes/Boxes.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/ImageFiles.h"
#include "graphics/turtles/CreationPrimitives.h"
#include "graphics/turtles/CursorPrimitive.h"
#include "graphics/turtles/MotionPrimitives.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/turtles/PolygonPrimitives.h"
#include "graphics/turtles/RelationPrimitives.h"
#include "graphics/turtles/ScreenPrimitives.h"
#include "graphics/turtles/TextPrimitives.h"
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
  // Constructing the guard opens no batch; it only remembers the interpreter, so it covers
  // whatever batch is open when its scope ends.
  explicit BatchCloser(core::Interp& L) : L_(L) {}
  ~BatchCloser() {
    // An operation that flushed its own batch leaves none open, and then the guard has nothing to
    // do.
    if (BatchOpen(L_)) AbandonTurtleBatch(L_);
  }
  // A copy would run its own destructor and could close a batch that the operation is still
  // filling.
  BatchCloser(const BatchCloser&) = delete;
  BatchCloser& operator=(const BatchCloser&) = delete;

 private:
  core::Interp& L_;
};

// A primitive whose operation this program does not carry yet.
Node NotAvailable(core::Interp& L, std::uint16_t code, std::uint8_t given) {
  // The inputs come off before the error is set, so the value stack is left as it would be after a
  // primitive that had used them.
  core::DropValues(L, given);
  core::SetError(L, core::kErrNotAvailable, core::EntryOfCode(L, code, core::PrimitiveLanguage(L)));
  return kNil;
}

// A code the table does not hand to this unit.
Node UnknownCode(core::Interp& L) {
  // This prints a marker instead of setting an error, so the dispatcher sees a normal return with
  // nil as the answer.
  core::PrintText(L, "??????");
  core::NewLine(L);
  return kNil;
}

// One number input, then [op] with it.
template <class Op>
Node WithNumber(core::Interp& L, Op&& op) {
  // When PopNumber answers false, op is skipped and no turtle is touched. Nil is returned either
  // way, so the caller can tell a failure only from the error state.
  NumberRecord r;
  if (core::PopNumber(L, r)) op(r);
  return kNil;
}

// Takes the inputs off the value stack, hands them to the operation of the code and returns its
// answer, or nil for a command. Operations that are passed given work with a varying number of
// inputs and find them still on the stack. Run neither closes batches nor names the failing
// primitive; TurtlePrimitiveDispatch does both around it, so Run should be entered only from
// there.
Node Run(core::Interp& L, std::uint16_t code, std::uint8_t given) {
  using namespace core;
  switch (code) {
    // Motion and pen state.
    case kCodeForward:
    case kCodeBack:
      // Both directions share this call with the distance as it was read, so code is what tells
      // back from forward.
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
      // GetNumberPair answers true on failure, the opposite of PopTwoNumbers above, hence the
      // negation: the turtles move only when both coordinates were read.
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
      // The answer is the node held in the turtle set's state, not a newly made picture.
      return TurtleSetOf(L).emptyImage;
    case kCodeImageP:
      return TruthWord(L, IsPicture(L, PopValue(L)));

    // Creation, shapes and phases.
    case kCodeMaketurtle:
      MakeTurtle(L, given);
      return kNil;
    case kCodeWho:
      return ActiveNames(L);
    case kCodeAllturtles:
      return AllTurtleNames(L);
    case kCodeSetshape:
      SetShape(L, PopValue(L));
      return kNil;
    case kCodeGetshape:
      return GetShape(L);
    case kCodeShownP:
      return ShownOfCurrent(L);
    case kCodeSetphase: {
      // The range leaves out -32768, so both n and its negation fit in 16 bits.
      const std::int32_t n = PopIntegerInRange(L, -32767, 32767);
      // The integer returned cannot by itself show a failure, so the error code has to be checked
      // before the value is used.
      if (L.errors.code == 0) SetPhase(L, n);
      return kNil;
    }
    case kCodePhase:
      return PhaseOfCurrent(L);
    case kCodeSetphasemode: {
      // A failed test still yields a bool, which could pass for a real choice of mode; the error
      // check below keeps it from being stored.
      const bool fixed = TestTruth(L, PopValue(L));
      if (L.errors.code == 0) SetPhaseMode(L, fixed);
      return kNil;
    }
    case kCodeSetshapecolor:
      SetShapeColor(L, PopValue(L));
      return kNil;
    case kCodeShapecolor:
      return ShapeColorOfCurrent(L);
    case kCodeTurtlestate:
      return TurtleState(L);
    case kCodeDraw:
      Draw(L);
      return kNil;

    // Pens, patterns, fills, windows and wrap.
    case kCodeSetpencolor:
      SetPenColor(L, PopValue(L));
      return kNil;
    case kCodePencolor:
      return PenColorValue(L);
    case kCodeSetfillcolor:
      SetFillColor(L, PopValue(L));
      return kNil;
    case kCodeFillcolor:
      return FillColorValue(L);
    case kCodeSetpenwidth:
      // No value is popped here, nor for setpattern, setfillpattern and setfillmode below: what
      // was on the stack is still there when these operations start.
      SetPenWidth(L);
      return kNil;
    case kCodePenwidth:
      return PenWidthValue(L);
    case kCodeSetpattern:
      SetPenPattern(L);
      return kNil;
    case kCodePattern:
      return PenPatternValue(L);
    case kCodeSetfillpattern:
      SetFillPattern(L);
      return kNil;
    case kCodeFillpattern:
      return FillPatternValue(L);
    case kCodeSetfillmode:
      SetFillMode(L);
      return kNil;
    case kCodeFill:
      FillAtTurtles(L);
      return kNil;
    case kCodeSetpenstate:
      SetPenStateList(L, PopValue(L));
      return kNil;
    case kCodePenstate:
      return PenStateList(L);
    case kCodeWindow:
      SetWindow(L, given);
      return kNil;
    case kCodeWrap:
      SetWrap(L, given);
      return kNil;
    case kCodeGetwindow:
      return WindowList(L);

    // Polygons, dots, the background and turtle text.
    case kCodePolygon:
    case kCodePolygonline:
      PolygonPrimitive(L, PopValue(L), code == kCodePolygonline);
      return kNil;
    case kCodeDot:
      DotAtTurtles(L);
      return kNil;
    case kCodeDotcolor:
      return DotColor(L);
    case kCodeSetbackground:
      SetBackgroundPrimitive(L, given);
      return kNil;
    case kCodeBackground:
      return BackgroundValueOf(L);
    case kCodeTtext:
      TurtleText(L, given);
      return kNil;
    case kCodeSetttext: {
      // The last input lies on top, so the numbers come off before the face. The first pop has a
      // statement of its own because C++ does not fix the order in which call arguments are
      // evaluated; two pops in one call could swap the inputs.
      Node numbers = PopValue(L);
      SetTurtleFont(L, PopValue(L), numbers);
      return kNil;
    }
    case kCodeTextsize:
      return TurtleTextSize(L, PopValue(L));

    // Touch, mouse, order and stamps.
    case kCodeTouched:
      return TouchedTurtle(L);
    case kCodeMouse:
      return MousePosition(L);
    case kCodeMousestate:
      return MouseState(L);
    case kCodeInsideP:
    case kCodeOutsideP:
      return TestInside(L, given, code == kCodeInsideP);
    case kCodeOverlapP:
      return OverlapTest(L, PopValue(L));
    case kCodeOverlapped:
      return OverlappedNames(L, given);
    case kCodeShapepos:
      return ShapePosition(L);
    case kCodeReorder:
      Reorder(L, PopValue(L));
      return kNil;
    case kCodeStamp:
      StampTurtles(L);
      return kNil;
    case kCodePutimage:
      PutImage(L, PopValue(L));
      return kNil;

    case kCodeSetmousecursor:
      SetMouseCursor(L, PopValue(L));
      return kNil;

    // Boxes.
    case kCodeSetboxmode:
      SetBoxModePrimitive(L, PopValue(L));
      return kNil;
    case kCodeSetbox:
      SetBoxProperties(L, PopValue(L));
      return kNil;
    case kCodeGetbox:
      return GetBoxProperties(L, given);

    // Pictures of the screen, and printing.
    case kCodeGetimage:
      return GetImage(L, PopValue(L));
    case kCodeSetimode: {
      const std::int32_t mode = PopIntegerInRange(L, 0, 2);
      // The mode is written straight into the canvas state. The range check above limits it to 0,
      // 1 or 2, so the cast to a byte loses nothing.
      if (L.errors.code == 0) World(L).canvas.grabMaskMode = static_cast<std::uint8_t>(mode);
      return kNil;
    }
    case kCodeImagesize:
      return ImageSize(L, PopValue(L));
    case kCodeHotspot:
      return HotSpotList(L, PopValue(L));
    case kCodeSethotspot: {
      // The hot spots are on top and the picture is below them, so the order of these two pops
      // must stay.
      Node spec = PopValue(L);
      return SetHotSpots(L, PopValue(L), spec);
    }
    case kCodePrintgraphics:
      PrintGraphics(L, given);
      return kNil;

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
      // This goes straight to the canvas without calling any turtle operation, unlike clearscreen
      // above.
      World(L).canvas.ClearCanvas();
      return kNil;
    case kCodeSavescreen:
      SaveScreenPrimitive(L, given);
      return kNil;
    case kCodeLoadscreen:
      LoadScreenPrimitive(L, given);
      return kNil;
    case kCodeLoadbitmap:
      return LoadBitmapPicture(L, PopValue(L));
    case kCodeSavebitmap: {
      // The picture was given last and comes off first; the pop inside the call below then yields
      // the name.
      Node picture = PopValue(L);
      SaveBitmapPicture(L, PopValue(L), picture);
      return kNil;
    }
    case kCodeSetgs:
      SetGraphicsSizePrimitive(L, PopValue(L));
      return kNil;
    case kCodeGetgs:
      return GraphicsSizeList(L);
    case kCodeSetts: {
      const std::int32_t rows = PopIntegerInRange(L, 1, 255);
      // The setTextRows hook may be unset. The input is then still taken off and checked, but the
      // command has no further effect.
      if (L.errors.code == 0 && World(L).setTextRows) World(L).setTextRows(L, rows);
      return kNil;
    }
    case kCodeGetts:
      // Without a textRows hook the count comes from the host's text service instead.
      return LongintWord(L, World(L).textRows ? World(L).textRows(L) : L.host.Text().TextRows());

    // Shape files.
    case kCodeLoadimage: {
      Node ranges = PopValue(L);
      // Ranges were on top, so the name is next; the call below takes the two in the opposite
      // order to the pops.
      Node name = PopValue(L);
      return LoadImageFiles(L, name, ranges);
    }
    case kCodeSaveimage: {
      // A true answer means the count was refused. Nothing has been popped at this point, so all
      // given inputs are dropped together.
      if (CheckInputCount(L, given, 2, 255)) {
        DropValues(L, given);
        return kNil;
      }
      // The pictures after the name are written as one.
      Node picture = given == 2 ? PopValue(L) : ConcatWords(L, static_cast<std::uint8_t>(given - 1));
      // Only the name is left by now. With given = 4, for example, the top three inputs were
      // joined into one picture and the fourth from the top is the name.
      Node name = PopValue(L);
      // Joining or popping may have set an error, and no file should be written from a picture
      // that was not put together properly.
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
        // Only three codes reach this point, so whatever is neither graphicscreen nor textscreen
        // must be splitscreen.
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
      // These two have table rows, so without cases of their own they could fall to the default
      // and be reported as unavailable.
      return UnknownCode(L);

    default:
      // The null test must come first, because the second test reads through the row. A code with
      // no row, or with a row of another unit, is unknown here; a row of this unit without a case
      // above falls through to NotAvailable. A primitive newly added to the table therefore fails
      // with an error until it gets a case.
      if (RowOfCode(code) == nullptr || RowOfCode(code)->unit != Unit::Turtles) return UnknownCode(L);
      return NotAvailable(L, code, given);
  }
}

}  // namespace

Node TurtlePrimitiveDispatch(core::Interp& L, std::uint16_t code, std::uint8_t given) {
  // This has to precede Run: it recomputes the origin and the world bounds and brings wrapping
  // turtles back inside them. An operation run before it would turn positions into pixels with the
  // old origin.
  ApplyGeometryChange(L);
  // The refit stores new coordinates and can itself raise a floating-point fault, so this check
  // catches that as well as an error pending on entry.
  if (L.errors.code != 0) return kNil;
  Node result = kNil;
  {
    // The inner block ends the guard's life before the error state is examined, so an open batch
    // is already closed on both the failing and the normal path.
    BatchCloser closer(L);
    result = Run(L, code, given);
  }
  if (L.errors.code != 0) {
    // The code is filled in only where no primitive is recorded yet, so a name set deeper down is
    // kept.
    if (L.errors.primitive == 0) L.errors.primitive = code;
    // Whatever Run answered is discarded after an error, so a half-built result never reaches the
    // caller.
    return kNil;
  }
  return result;
}

}  // namespace kestrawn::graphics
