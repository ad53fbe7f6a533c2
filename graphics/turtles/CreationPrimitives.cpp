// The turtle creation, shape and phase primitives.
#include "graphics/turtles/CreationPrimitives.h"

#include <string>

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
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/boxes/Boxes.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// Carries out the primitives that create turtles and that set or report their shape, phase, shape
// colour and state. Setters walk the chain of active turtles, and those that change the picture
// work inside a turtle batch that is flushed at the end. Reporters read the current turtle and
// answer nil when there is none. Problems are recorded in the interpreter's error code, which
// callers test after each step that can fail. Turtles that are boxes keep their own shape and are
// passed over when shapes are set.
constexpr std::uint16_t kErrNoValue = 3;

// The name is copied out of the turtle's record before the new word is made, so making the word
// does not depend on that record.
Node NameWord(core::Interp& L, Node turtle) {
  const std::string name(TurtleName(TurtleAt(L, turtle)));
  return core::MakeTextWord(L, name);
}

// A shape file read as a picture; nil with the error set when it cannot be.
Node ReadShapeFile(core::Interp& L, const std::string& file) {
  const ShapeLoaders& loaders = TurtleSetOf(L).shapes;
  if (!loaders.loadShapeFile) {
    core::SetError(L, core::kErrNotAvailable, core::MakeTextWord(L, file));
    return kNil;
  }
  Node shape = loaders.loadShapeFile(L, file);
  // Callers must test the error code and not the result, because a nil shape from the loader is
  // passed on without an error.
  return L.errors.code != 0 ? kNil : shape;
}

bool HasShape(const core::Interp& L, Node picture) { return PhaseCount(L, picture) > 0; }

}  // namespace

void MakeTurtle(core::Interp& L, std::uint8_t given) {
  if (core::CheckInputCount(L, given, 1, 2)) {
    core::DropValues(L, given);
    return;
  }
  const bool withOptions = given == 2;
  // The options were pushed last, so they come off the stack before the name.
  Node options = withOptions ? core::PopValue(L) : kNil;
  Node name = core::PopValue(L);
  Node turtle = kNil;
  Node shape = kNil;
  Node rest = kNil;
  core::Rooted roots(L, options, name, turtle, shape, rest);
  if (core::CheckName(L, name)) return;
  TurtleSetState& S = TurtleSetOf(L);
  if (LookupTurtle(L, name, turtle)) {
    BeginTurtleBatch(L);
    EraseTurtleImage(L, turtle);
    // Giving options restarts the home at 0 0 0, so numbers left out of the list count as 0.
    // Without options, an existing turtle keeps its home and position and only comes to the top.
    if (withOptions) {
      TurtleRecord* t = TurtleAt(L, turtle);
      ToReal6(0, t->homeX);
      ToReal6(0, t->homeY);
      ToReal6(0, t->homeHeading);
    }
    MoveTurtleToTop(L, turtle);
  } else {
    // LookupTurtle can fail because of an error as well as because the name is new, so the error
    // is checked before a turtle is added.
    if (L.errors.code != 0 || CheckTurtleLimit(L)) return;
    turtle = AppendNewTurtle(L, core::WordText(L, name));
    BeginTurtleBatch(L);
  }

  bool shapeChanged = false;
  // Shapes offered to a box are ignored without an error. Otherwise the change is only noted here,
  // and the coloured copy is rebuilt once after all options are read, however many shapes the list
  // names.
  auto becomeShape = [&](Node picture) {
    if (TurtleAt(L, turtle)->boxByte != 0) return;
    TurtleAt(L, turtle)->shape = picture;
    shapeChanged = true;
  };
  rest = kNil;
  if (withOptions) {
    // A picture is tested for first. After that, anything that is not a list is taken as a shape
    // file name, and a list is walked as options below.
    if (core::IsPicture(L, options)) {
      becomeShape(options);
    } else if (!core::IsList(L, options)) {
      shape = ReadShapeFile(L, core::WordText(L, options));
      if (L.errors.code != 0) return;
      becomeShape(shape);
    } else {
      rest = options;
    }
  }
  // place decides which home field a number fills: [10 20 90] sets x 10, y 20 and heading 90. The
  // loop header advances it for every element, also after a continue.
  int place = 0;
  for (; rest != kNil && !core::IsEmptyList(L, rest); rest = core::ListRest(L, rest), ++place) {
    Node element = core::ListFirst(L, rest);
    if (place < 3 && core::IsNumberText(L, element)) {
      core::NumberRecord r;
      if (!core::NumberInput(L, element, r)) return;
      long double v = ClampToReal6(r.AsReal());
      if (!RoundToReal6(v)) core::FloatingPointFault(L);
      TurtleRecord* t = TurtleAt(L, turtle);
      Real6& field = place == 0 ? t->homeX : place == 1 ? t->homeY : t->homeHeading;
      ToReal6(v, field);
      continue;
    }
    if (core::IsPicture(L, element)) {
      becomeShape(element);
      continue;
    }
    if (core::CheckName(L, element)) return;
    // A word ends the run of home numbers. In [10 20 pd 90] the 90 is no longer taken as the
    // heading and goes on to be handled as a name.
    place = 3;
    const std::string text = core::WordText(L, element);
    // A leading colon names a variable that must hold a picture, and a leading quote names a shape
    // file. A word with neither is looked up as an option.
    if (text.front() == ':') {
      const std::string variable = text.substr(1);
      Node record = core::FindWordByName(L, variable);
      // Copied out of the packed record, never bound by reference.
      Node value = kNil;
      if (record != kNil) value = core::At<core::WordRecord>(L, record)->value;
      if (value == kNil) {
        core::SetError(L, kErrNoValue, core::MakeTextWord(L, variable));
        return;
      }
      if (core::CheckPicture(L, value)) return;
      becomeShape(value);
      continue;
    }
    if (text.front() == '"') {
      shape = ReadShapeFile(L, text.substr(1));
      if (L.errors.code != 0) return;
      becomeShape(shape);
      continue;
    }
    Node record = core::LookupWord(L, element);
    std::uint16_t code = 0;
    // The option is recognised by its primitive code and not by its spelling. A word without a
    // record keeps code 0.
    if (record != kNil) code = core::At<core::WordRecord>(L, record)->code;
    TurtleRecord* t = TurtleAt(L, turtle);
    switch (code) {
      case core::kCodePendown: t->penState = kPenDown; break;
      case core::kCodePenup: t->penState = kPenUp; break;
      case core::kCodePenreverse: t->penState = kPenReverse; break;
      case core::kCodePenerase: t->penState = kPenErase; break;
      case core::kCodeShowturtle: t->visible = 1; break;
      case core::kCodeHideturtle: t->visible = 0; break;
      case core::kCodeTell:
        // This option is accepted only at tell level 1. The cached active list no longer matches
        // once the mask changes, so it is invalidated.
        if (S.tellLevel != 1) {
          core::SetError(L, kErrInsideAskOrEach);
          return;
        }
        t->tellMask |= S.tellLevel;
        InvalidateActiveList(L);
        break;
      case core::kCodeSetphasemode: {
        t->phaseMode = 1;
        // A true or false right after it belongs to it; anything else is
        // the next option.
        Node after = core::ListRest(L, rest);
        if (after == kNil || core::IsEmptyList(L, after)) break;
        Node next = core::ListFirst(L, after);
        if (!core::IsWord(L, next) || core::IsPicture(L, next)) break;
        const bool fixed = core::TestTruth(L, next);
        // The next element was no truth value. Its error is cleared and rest is left alone, so the
        // loop reads that element as an option of its own.
        if (L.errors.code != 0) {
          core::ClearErrorState(L);
          break;
        }
        TurtleAt(L, turtle)->phaseMode = fixed ? 1 : 0;
        // Moving rest onto the truth word lets the loop header step past it, and place is advanced
        // to match.
        rest = after;
        ++place;
        break;
      }
      default:
        core::SetError(L, kErrNotAnOption, element);
        return;
    }
  }
  TurtleRecord* t = TurtleAt(L, turtle);
  // The jump happens whenever options were given, even without numbers. An existing turtle given
  // just a picture or [pd] therefore lands at 0 0 with heading 0, since its home was reset above.
  if (withOptions) {
    // The turtle jumps to its home without drawing.
    t->x = t->homeX;
    t->y = t->homeY;
    t->heading = t->homeHeading;
    RefitTurtle(L, turtle);
  }
  if (shapeChanged && (TurtleAt(L, turtle)->turtleFlags & kFlagShapeColouring) != 0) RebuildColouredShape(L, turtle);
  DrawTurtleImage(L, turtle);
  FlushTurtleBatch(L);
}

// The answer depends on the count: an empty list for no active turtle, a plain word for one, and a
// list for several. The names go onto the value stack and n tells the list builder how many to
// take.
Node ActiveNames(core::Interp& L) {
  Node p = FirstActiveTurtle(L);
  if (p == kNil) return L.emptyList;
  if (TurtleAt(L, p)->nextActive == kNil) return NameWord(L, p);
  core::Rooted roots(L, p);
  std::uint32_t n = 0;
  for (; p != kNil; p = TurtleAt(L, p)->nextActive, ++n) core::PushValue(L, NameWord(L, p));
  return core::MakeListFromStack(L, n);
}

// Unlike ActiveNames, this answers a list even for a single turtle, and it follows the list of all
// turtles instead of the active chain.
Node AllTurtleNames(core::Interp& L) {
  Node p = L.turtleList;
  if (p == kNil) return L.emptyList;
  core::Rooted roots(L, p);
  std::uint32_t n = 0;
  for (; p != kNil; p = TurtleAt(L, p)->next, ++n) core::PushValue(L, NameWord(L, p));
  return core::MakeListFromStack(L, n);
}

// The shape is settled completely before any turtle is touched, so a bad name or a file that
// cannot be read changes nothing. An empty list stands for the default shape held by the turtle
// template.
void SetShape(core::Interp& L, Node given) {
  Node shape = kNil;
  core::Rooted roots(L, given, shape);
  if (core::IsList(L, given) && core::IsEmptyList(L, given)) {
    shape = TurtleAt(L, L.turtleTemplate)->shape;
  } else if (core::IsPicture(L, given)) {
    shape = given;
  } else {
    if (core::CheckName(L, given)) return;
    shape = ReadShapeFile(L, core::WordText(L, given));
    if (L.errors.code != 0) return;
  }
  Node p = FirstActiveTurtle(L);
  roots.Add(p);
  if (p != kNil) {
    BeginTurtleBatch(L);
    for (; p != kNil; p = TurtleAt(L, p)->nextActive) {
      if (TurtleAt(L, p)->boxByte != 0) continue;
      EraseTurtleImage(L, p);
      TurtleAt(L, p)->shape = shape;
      if ((TurtleAt(L, p)->turtleFlags & kFlagShapeColouring) != 0) RebuildColouredShape(L, p);
      DrawTurtleImage(L, p);
    }
    FlushTurtleBatch(L);
    return;
  }
  // Without a turtle the settings file, run at start-up, changes the
  // default shape; any other time it is the missing turtle's error.
  if (!L.workspace.startingUp) {
    core::SetError(L, kErrNoActiveTurtle);
    return;
  }
  // The previous default is kept, and rooted, because the loop below compares against it while
  // coloured shapes are being rebuilt.
  Node old = TurtleAt(L, L.turtleTemplate)->shape;
  roots.Add(old);
  TurtleAt(L, L.turtleTemplate)->shape = shape;
  if (shape == kNil) return;
  for (p = L.turtleList; p != kNil; p = TurtleAt(L, p)->next) {
    TurtleRecord* t = TurtleAt(L, p);
    // Only turtles without a shape, or still with the previous default, follow the new one. A
    // turtle that was given its own shape keeps it. Nothing is drawn on this path.
    if (t->boxByte != 0 || (t->shape != kNil && t->shape != old)) continue;
    t->shape = shape;
    if ((t->turtleFlags & kFlagShapeColouring) != 0) RebuildColouredShape(L, p);
  }
}

Node GetShape(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  // A box answers a picture of itself as it looks now. A turtle whose shape has no phases answers
  // the shared empty image.
  if (TurtleAt(L, t)->boxByte != 0) return BoxSnapshot(L, t);
  Node shape = TurtleAt(L, t)->shape;
  return HasShape(L, shape) ? shape : TurtleSetOf(L).emptyImage;
}

Node ShownOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  return core::TruthWord(L, TurtleAt(L, t)->visible != 0);
}

void SetPhase(core::Interp& L, std::int32_t n) {
  BeginTurtleBatch(L);
  for (Node p = FirstActiveTurtle(L); p != kNil; p = TurtleAt(L, p)->nextActive) {
    // Turtles with phase mode 0 are left alone.
    if (TurtleAt(L, p)->phaseMode == 0) continue;
    EraseTurtleImage(L, p);
    TurtleRecord* t = TurtleAt(L, p);
    const std::int32_t k = PhaseCount(L, t->shape);
    // Phases run from 1 to k and wrap both ways; 0 is kept for a shape without phases. With k = 4,
    // n = 5 gives 4 % 4 + 1 = 1, n = 0 gives 0 + 4 = 4, and n = -1 gives -1 + 4 = 3.
    if (k == 0) t->phase = 0;
    else if (n > 0) t->phase = static_cast<std::uint8_t>((n - 1) % k + 1);
    else t->phase = static_cast<std::uint8_t>(n % k + k);
    DrawTurtleImage(L, p);
  }
  FlushTurtleBatch(L);
}

Node PhaseOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  return core::LongintWord(L, TurtleAt(L, t)->phase);
}

void SetPhaseMode(core::Interp& L, bool fixed) {
  // Turning the mode on only sets the flag and leaves the screen as it is. Turning it off erases
  // and redraws each active turtle around the change.
  if (fixed) {
    for (Node p = FirstActiveTurtle(L); p != kNil; p = TurtleAt(L, p)->nextActive) TurtleAt(L, p)->phaseMode = 1;
    return;
  }
  BeginTurtleBatch(L);
  for (Node p = FirstActiveTurtle(L); p != kNil; p = TurtleAt(L, p)->nextActive) {
    EraseTurtleImage(L, p);
    TurtleAt(L, p)->phaseMode = 0;
    DrawTurtleImage(L, p);
  }
  FlushTurtleBatch(L);
}

void SetShapeColor(core::Interp& L, Node colour) {
  std::uint8_t bits = 0;
  // An empty list leaves bits at 0, which turns the colouring off. Colour 0 still differs from
  // that, because the colouring flag is set with it.
  if (!(core::IsList(L, colour) && core::IsEmptyList(L, colour))) {
    const std::int32_t index = core::IntegerInRange(L, colour, 0, 15);
    if (L.errors.code != 0) return;
    bits = static_cast<std::uint8_t>(kFlagShapeColouring | (index << kShapeColorShift));
  }
  constexpr std::uint8_t kColouringBits = 0x3E;
  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& p) {
    TurtleRecord* t = TurtleAt(L, p);
    const std::uint8_t old = t->turtleFlags & kColouringBits;
    // Only the wrap flag survives from the old byte; the colouring flag and index are replaced
    // together.
    t->turtleFlags = static_cast<std::uint8_t>((t->turtleFlags & kFlagWrap) | bits);
    // An unchanged colour skips the rebuild and the drawing.
    if (old == bits) return;
    RebuildColouredShape(L, p);
    if (TurtleAt(L, p)->visible != 0) DrawTurtleImage(L, p);
  });
  FlushTurtleBatch(L);
}

Node ShapeColorOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  const TurtleRecord* r = TurtleAt(L, t);
  if ((r->turtleFlags & kFlagShapeColouring) == 0) return L.emptyList;
  return core::LongintWord(L, ShapeColorIndex(r));
}

Node TurtleState(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  core::Rooted roots(L, t);
  std::uint32_t n = 0;
  core::PushValue(L, core::RealWord(L, Get(TurtleAt(L, t)->x)));
  core::PushValue(L, core::RealWord(L, Get(TurtleAt(L, t)->y)));
  core::PushValue(L, core::RealWord(L, Get(TurtleAt(L, t)->heading)));
  n = 3;
  // A name the current language does not have is left out.
  if (Node pen = PenStateName(L, TurtleAt(L, t)->penState); pen != kNil) {
    core::PushValue(L, pen);
    ++n;
  }
  const std::uint16_t shown = TurtleAt(L, t)->visible != 0 ? core::kCodeShowturtle : core::kCodeHideturtle;
  if (Node name = core::EntryOfCode(L, shown, 3); name != kNil) {
    core::PushValue(L, name);
    ++n;
  }
  const TurtleRecord* r = TurtleAt(L, t);
  Node shape = r->shape;
  // A box gives the empty image here, not the snapshot that GetShape makes.
  if (r->boxByte != 0 || !HasShape(L, shape)) shape = TurtleSetOf(L).emptyImage;
  core::PushValue(L, shape);
  // The final 1 counts the shape just pushed. The list has six elements when both names exist and
  // four when neither does, so a reader cannot rely on fixed places after the heading.
  return core::MakeListFromStack(L, n + 1);
}

void Draw(core::Interp& L) {
  // The check comes before the reset, so a refused call leaves the graphics untouched.
  if (InsideAskOrEach(L)) {
    core::SetError(L, kErrInsideAskOrEach);
    return;
  }
  ResetGraphics(L);
  BeginTurtleBatch(L);
  // Only the first turtle in the list is made visible and drawn.
  if (L.turtleList != kNil) {
    TurtleAt(L, L.turtleList)->visible = 1;
    DrawTurtleImage(L, L.turtleList);
  }
  FlushTurtleBatch(L);
  Canvas& canvas = World(L).canvas;
  // The background is set only when it differs from the default.
  if (canvas.GetBackground() != kDefaultBackgroundValue) canvas.SetBackground(kDefaultBackgroundValue);
}

}  // namespace kestrawn::graphics
