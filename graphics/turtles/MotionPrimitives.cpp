// The motion and pen-state primitives.
#include "graphics/turtles/MotionPrimitives.h"

#include <cmath>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/values/Checks.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;
using core::NumberRecord;

namespace {

// Moves, turns and places the active turtles, sets their pen state, and answers questions about
// the current one. Numeric inputs are brought to the stored real format before a batch opens. The
// moving commands then share MoveActiveTurtles and differ only in the callback that works out each
// turtle's target point, while the turning commands run their own batch. Queries start from
// CurrentTurtle and return nil when it fails.
constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kRadiansPerDegree = kPi / 180;
constexpr std::uint16_t kErrNoSuchPenState = 0x0B02;

// A number input as a six-byte real: an integer exactly, a real rounded. A
// value beyond the range of the stored reals is a floating-point fault.
long double InputReal(core::Interp& L, const NumberRecord& r) {
  long double v = r.AsReal();
  // Rounding works in place, so the caller gets the value as it would be stored, not the wider
  // input.
  if (!RoundToReal6(v)) core::FloatingPointFault(L);
  return v;
}

// The same after clamping into the position range (setx, sety, setxy).
long double PositionReal(core::Interp& L, const NumberRecord& r) {
  long double v = ClampToReal6(r.AsReal());
  if (!RoundToReal6(v)) core::FloatingPointFault(L);
  return v;
}

// A computed coordinate or heading rounded for storing; false, with error
// 28, when it lies beyond the stored reals (the batch is still flushed).
bool Rounded(core::Interp& L, long double& v) {
  if (RoundToReal6(v)) return true;
  core::SetError(L, core::kErrFloatingPoint);
  return false;
}

// forward, back, left and right stop in the stepping dialog first while the
// stepping option is on; false when they must not go on.
bool PassStepping(core::Interp& L, const NumberRecord& input, std::uint16_t code) {
  // Both callers ask this before they open a batch, so no turtle image is marked while the dialog
  // runs.
  if (!L.workspace.options.stepping) return true;
  TurtleEngineState& e = EngineOf(L);
  if (!e.stepDialog) {
    core::SetError(L, core::kErrNotAvailable, core::EntryOfCode(L, code, core::PrimitiveLanguage(L)));
    return false;
  }
  e.stepDialog(L, input, code);
  // The dialog returns no result; a stop shows only as a set error code.
  return L.errors.code == 0;
}

// The batch around a moving command (see MotionPrimitives.h); [target]
// computes the new point of one turtle and answers false when it cannot.
template <class Target>
void MoveActiveTurtles(core::Interp& L, bool stopOnError, Target&& target) {
  BeginTurtleBatch(L);
  Node p = FirstActiveTurtle(L);
  core::Rooted roots(L, p);
  const bool showTurtle = L.workspace.options.showTurtle;
  bool drew = !showTurtle;
  // With stopOnError, a failure at the second of three turtles leaves the first moved, the second
  // redrawn at its old place and the third untouched.
  while (p != kNil && (!stopOnError || L.errors.code == 0)) {
    EraseTurtleImage(L, p);
    const TurtleRecord* t = TurtleAt(L, p);
    drew = drew || t->penState != kPenUp;
    long double x = 0, y = 0;
    if (target(t, x, y)) MoveAndDraw(L, p, x, y);
    DrawTurtleImage(L, p);
    p = TurtleAt(L, p)->nextActive;
  }
  // A new pen line may cross turtles the loop did not handle, so visible ones whose tellMask
  // shares no bit with the current level are marked too. If every pen was up, no line was drawn
  // and this is skipped.
  if (showTurtle && drew) {
    const std::uint32_t level = TurtleSetOf(L).tellLevel;
    for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) {
      const TurtleRecord* t = TurtleAt(L, n);
      if (t->visible != 0 && (t->tellMask & level) == 0) DrawTurtleImage(L, n);
    }
  }
  FlushTurtleBatch(L);
}

}  // namespace

void MoveTurtles(core::Interp& L, const NumberRecord& distance, std::uint16_t code) {
  if (!PassStepping(L, distance, code)) return;
  NumberRecord d = distance;
  if (code == core::kCodeBack) {
    // Back 50 becomes forward -50. INT32_MIN has no positive 32-bit counterpart, so it takes the
    // real branch and becomes 2147483648.
    if (d.IsInteger() && d.IntegerValue() != INT32_MIN) d.SetInteger(-d.IntegerValue());
    else d.SetReal(-d.AsReal());
  }
  const long double dist = InputReal(L, d);
  MoveActiveTurtles(L, true, [&](const TurtleRecord* t, long double& x, long double& y) {
    long double r = Get(t->heading) * kRadiansPerDegree;
    if (!Rounded(L, r)) return false;
    long double sine = std::sin(r), cosine = std::cos(r);
    // The results go unchecked because sine and cosine stay within -1 and 1. Rounding must come
    // before the comparison with exactly 1 below.
    RoundToReal6(sine);
    RoundToReal6(cosine);
    // At headings 90 and 270 the rounded sine is exactly 1 while the cosine
    // is a tiny remainder; snapping it keeps moves along the axes exact.
    if (std::fabs(cosine) == 1) sine = 0;
    else if (std::fabs(sine) == 1) cosine = 0;
    // Heading 0 points up, so sine drives x and cosine drives y: heading 90 with distance 100 adds
    // 100 to x and nothing to y.
    x = Get(t->x) + sine * dist;
    y = Get(t->y) + cosine * dist;
    // Both coordinates must fit, or the turtle does not move on either axis.
    return Rounded(L, x) && Rounded(L, y);
  });
}

void TurnTurtles(core::Interp& L, const NumberRecord& angle, bool right, std::uint16_t code) {
  if (!PassStepping(L, angle, code)) return;
  const long double a = InputReal(L, angle);
  BeginTurtleBatch(L);
  Node p = FirstActiveTurtle(L);
  core::Rooted roots(L, p);
  for (; p != kNil && L.errors.code == 0; p = TurtleAt(L, p)->nextActive) {
    TurtleRecord* t = TurtleAt(L, p);
    // In phase mode 0 the shown phase depends on the heading, so the image is marked before and
    // after the turn; other modes need no redraw.
    const bool follows = t->phaseMode == 0;
    if (follows) EraseTurtleImage(L, p);
    // The sum is not wrapped to one turn: 350 turned right by 20 is stored as 370, and
    // HeadingOfCurrent normalizes it when asked.
    long double h = Get(t->heading) + (right ? a : -a);
    // If the sum is out of range the old heading stays, and the loop ends after this turtle.
    if (Rounded(L, h)) ToReal6(h, t->heading);
    if (follows) DrawTurtleImage(L, p);
  }
  FlushTurtleBatch(L);
}

void SetTurtlesHeading(core::Interp& L, const NumberRecord& heading) {
  const long double h = InputReal(L, heading);
  BeginTurtleBatch(L);
  ForEachActiveTurtle(L, [&](Node& p) {
    TurtleRecord* t = TurtleAt(L, p);
    const bool follows = t->phaseMode == 0;
    if (follows) EraseTurtleImage(L, p);
    ToReal6(h, t->heading);
    if (follows) DrawTurtleImage(L, p);
  });
  FlushTurtleBatch(L);
}

void HomeTurtles(core::Interp& L) {
  // Passing false keeps the loop going after an error. The home values are already stored reals,
  // so the callback cannot fail.
  MoveActiveTurtles(L, false, [](const TurtleRecord* t, long double& x, long double& y) {
    x = Get(t->homeX);
    y = Get(t->homeY);
    return true;
  });
}

void SetTurtlesXY(core::Interp& L, const NumberRecord& xr, const NumberRecord& yr) {
  const long double x = PositionReal(L, xr), y = PositionReal(L, yr);
  MoveActiveTurtles(L, true, [&](const TurtleRecord*, long double& tx, long double& ty) {
    tx = x;
    ty = y;
    return true;
  });
}

void SetTurtlesX(core::Interp& L, const NumberRecord& xr) {
  const long double x = PositionReal(L, xr);
  MoveActiveTurtles(L, true, [&](const TurtleRecord* t, long double& tx, long double& ty) {
    tx = x;
    ty = Get(t->y);
    return true;
  });
}

void SetTurtlesY(core::Interp& L, const NumberRecord& yr) {
  const long double y = PositionReal(L, yr);
  MoveActiveTurtles(L, true, [&](const TurtleRecord* t, long double& tx, long double& ty) {
    tx = Get(t->x);
    ty = y;
    return true;
  });
}

void SetPenStateAll(core::Interp& L, std::uint8_t state) {
  // Only the record changes; no image is marked, so no batch is needed.
  for (Node p = FirstActiveTurtle(L); p != kNil; p = TurtleAt(L, p)->nextActive) TurtleAt(L, p)->penState = state;
}

void SetPenByName(core::Interp& L, Node word) {
  if (core::CheckNotPicture(L, word)) return;
  std::uint8_t state;
  if (!PenStateNamed(L, word, state)) {
    core::SetError(L, kErrNoSuchPenState, word);
    return;
  }
  SetPenStateAll(L, state);
}

Node HeadingOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  return core::RealWord(L, NormalizeHeading(TurtleAt(L, t)));
}

Node PositionOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  const TurtleRecord* r = TurtleAt(L, t);
  return core::MakeNumberPair(L, NumberRecord::Real(Get(r->x)), NumberRecord::Real(Get(r->y)));
}

Node XcorOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  return core::RealWord(L, Get(TurtleAt(L, t)->x));
}

Node YcorOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  return core::RealWord(L, Get(TurtleAt(L, t)->y));
}

Node PenOfCurrent(core::Interp& L) {
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  static constexpr std::uint16_t kCodes[4] = {core::kCodePenup, core::kCodePendown, core::kCodePenreverse,
                                              core::kCodePenerase};
  const std::uint8_t state = TurtleAt(L, t)->penState;
  Node name = state < 4 ? core::EntryOfCode(L, kCodes[state], 3) : kNil;
  // An unknown state or missing entry answers the empty list, because nil is kept for failure.
  return name != kNil ? name : L.emptyList;
}

long double HeadingTowards(long double x, long double y, long double tx, long double ty) {
  const long double dx = tx - x, dy = ty - y;
  constexpr long double kDegrees = 180 / kPi;
  // Level targets are handled first, since the formulas below divide by dy. Identical points
  // answer 0.
  if (dy == 0) return dx == 0 ? 0 : dx < 0 ? 270 : 90;
  // From the origin, (1, 1) gives 45 and (-1, 1) gives 360 - 45 = 315. A dx of 0 belongs to the
  // first case; the second would answer 360 for straight up.
  if (dy > 0) return dx >= 0 ? std::atan(dx / dy) * kDegrees : 360 - std::atan(-dx / dy) * kDegrees;
  // Below the start, (1, -1) gives 180 - 45 = 135 and (-1, -1) gives 180 + 45 = 225.
  return dx >= 0 ? 180 - std::atan(-dx / dy) * kDegrees : 180 + std::atan(dx / dy) * kDegrees;
}

Node TowardsFromCurrent(core::Interp& L, Node target) {
  core::Rooted roots(L, target);
  NumberRecord a, b;
  long double tx = 0, ty = 0;
  if (!core::GetNumberPair(L, target, a, b)) {
    tx = a.AsReal();
    ty = b.AsReal();
  } else {
    // Not a point: the name of a turtle will do, and its error gives way.
    const std::uint16_t code = L.errors.code;
    // The point error is kept so that, if the turtle lookup fails as well, the caller sees this
    // error and not the one from the lookup.
    const Node datum = L.errors.datum;
    core::ClearErrorState(L);
    Node other = kNil;
    if (!LookupTurtle(L, target, other)) {
      core::ClearErrorState(L);
      core::SetError(L, code, datum);
      return kNil;
    }
    tx = Get(TurtleAt(L, other)->x);
    ty = Get(TurtleAt(L, other)->y);
  }
  Node t = kNil;
  if (!CurrentTurtle(L, t)) return kNil;
  const TurtleRecord* r = TurtleAt(L, t);
  return core::RealWord(L, HeadingTowards(Get(r->x), Get(r->y), tx, ty));
}

}  // namespace kestrawn::graphics
