// The forms that run lists in a changed context: apply, map, filter and
// generate call a template step by step under a run frame; .primitives runs
// a list preferring primitives; ask and each run a list at a deeper tell
// level.
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/eval/Templates.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"

namespace kestrawn::core::eval {

namespace {

// Pops the call frame and hands `value` down as the form's value.
Step Answer(Run& R, Node value) {
  Interp& L = R.L;
  Rooted roots(L, value);
  PopFrame(L);
  PushValue(L, value);
  return HandDown(R);
}

// The values a template run collected, newest first, in their order.
Node InOrder(Interp& L, Node values) {
  if (values == kNil || IsEmptyList(L, values)) return L.emptyList;
  return ReverseList(L, values);
}

Step StartTemplateRun(Run& R, Node list, Node state, std::uint8_t inputs, std::int32_t number, std::int32_t mode) {
  Interp& L = R.L;
  Rooted roots(L, list, state);
  PushControl(R, kCodeRunFrame, inputs, state, L.stacks.values, number, mode);
  StartItems(R, list);
  return Step::Fetch;
}

// The turtle world for ask and each, with their list input popped into
// [list], which the caller roots. The list is checked before a level opens,
// so a failure leaves none open: nullptr, the error set, when there is no
// turtle world, the input is no list or every tell level is in use.
TurtleWorldHooks* WorldForList(Run& R, Node& list) {
  Interp& L = R.L;
  TurtleWorldHooks* world = L.eval.turtleWorld;
  if (world == nullptr) {
    SetError(L, kErrNotAvailable, TopFrame(L)->operand);
    return nullptr;
  }
  list = PopValue(L);
  if (CheckList(L, list)) return nullptr;
  if (world->AllLevelsUsed(L)) {
    SetError(L, 35);
    return nullptr;
  }
  return world;
}

}  // namespace

Step Apply(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node inputs = PopValue(L);
  Node t = kNil;
  Rooted roots(L, inputs, t);
  if (CheckList(L, inputs)) return Step::Error;
  t = PopValue(L);
  std::int32_t number = 0;
  Node list = ApplyTemplate(L, t, inputs, number);
  if (list == kNil) return Step::Error;
  return StartTemplateRun(R, list, kNil, EnclosingWants(L), number, 0);
}

Step Map(Run& R) {
  Interp& L = R.L;
  int n = InputsOf(TopFrame(L));
  if (!CheckCount(R, 2, 255)) return Step::Error;
  Node state = kNil;
  Rooted roots(L, state);
  std::int32_t mode = 0;
  std::int32_t number = 0;
  Node list = MapSetup(L, n, state, mode, number);
  if (L.errors.code != 0) return Step::Error;
  if (list == kNil) return Answer(R, L.emptyList);
  return StartTemplateRun(R, list, state, EnclosingWants(L), number, mode);
}

Step Filter(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node list = PopValue(L);
  Node t = kNil;
  Node state = kNil;
  Rooted roots(L, list, t, state);
  if (CheckList(L, list)) return Step::Error;
  t = PopValue(L);
  if (IsEmptyList(L, list)) return Answer(R, L.emptyList);
  std::int32_t mode = 0;
  std::int32_t number = 0;
  Node first = FilterSetup(L, list, t, number, mode, state);
  if (L.errors.code != 0 || first == kNil) return Step::Error;
  return StartTemplateRun(R, first, state, 1, number, mode);
}

Step Generate(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 3, 3)) return Step::Error;
  Node state = kNil;
  Rooted roots(L, state);
  std::int32_t mode = 0;
  std::int32_t number = 0;
  Node list = GenerateSetup(L, mode, state, number);
  if (L.errors.code != 0) return Step::Error;
  if (list == kNil) return Answer(R, InOrder(L, state));
  return StartTemplateRun(R, list, state, 1, number, mode);
}

Step Primitives(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 1, 1)) return Step::Error;
  Node v = PopValue(L);
  Rooted roots(L, v);
  if (!IsList(L, v)) {
    std::int32_t mode = IntegerInRange(L, v, 0, 3);
    if (L.errors.code != 0) return Step::Error;
    return Answer(R, PrimitiveNames(L, static_cast<std::uint8_t>(mode)));
  }
  if (IsEmptyList(L, v)) return NoOpEnd(R);
  PushControl(R, kCodeRunFrame, EnclosingWants(L), kNil, L.stacks.values, -1, 0);
  ++L.eval.primitivesFirstDepth;
  NoteMeaningsChanged(L);
  StartItems(R, v);
  return Step::Fetch;
}

Step RunFrameIteration(Run& R) {
  Interp& L = R.L;
  if (!Poll(R)) return Step::Error;
  if (TopFrame(L)->state == kNil) return EndControlFrame(R);
  Node value = kNil;
  Node state = kNil;
  Rooted roots(L, value, state);
  auto* f = TopFrame(L);
  if (InputsOf(f) > 0) {
    value = PopValue(L);
    f = TopFrame(L);
    f->given = f->givenAfter = 0;
  }
  std::int32_t mode = f->counter2;
  state = f->state;
  Node next = kNil;
  switch (mode) {
    case kMapCall:
    case kMapCallInParens:
      next = MapStep(L, mode, value, state);
      break;
    case kFilterCall:
    case kFilterCallInParens:
      next = FilterStep(L, mode, value, state);
      break;
    case kGenerateStepCall:
      next = GenerateStep(L, mode, value, state);
      break;
    default:
      next = GenerateTestStep(L, state, value);
      mode = kGenerateStepCall;
      break;
  }
  if (L.errors.code != 0) return Step::Error;
  if (next != kNil) {
    Rooted more(L, next);
    f = TopFrame(L);
    f->state = state;
    f->counter2 = mode;
    StartItems(R, next);
    return Step::Fetch;
  }
  // Done: the collected values are the primitive's value.
  Node result = state;
  if (mode >= kFilterCall && result == kNil) result = L.emptyList;
  if (result != kNil) {
    PushValue(L, InOrder(L, result));
    HandIn(TopFrame(L));
  }
  TopFrame(L)->state = kNil;
  return EndControlFrame(R);
}

Step Ask(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node list = kNil;
  Rooted roots(L, list);
  TurtleWorldHooks* world = WorldForList(R, list);
  if (world == nullptr) return Step::Error;
  if (IsEmptyList(L, list)) {
    world->OpenAskLevel(L);
    world->PopTellLevel(L);
    if (L.errors.code != 0) return Step::Error;
    return NoOpEnd(R);
  }
  // The frame comes first: a failure to name the turtles is unwound like any
  // other, and the frame's leave action closes the level.
  Node below = kNil;
  if (L.stacks.values != kNil) below = At<StackCell>(L, L.stacks.values)->next;
  PushControl(R, kCodeAskFrame, EnclosingWants(L), kNil, below, 0, 0);
  world->OpenAskLevel(L);
  if (L.errors.code != 0) return Step::Error;
  StartItems(R, list);
  return Step::Fetch;
}

Step Each(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 1, 1)) return Step::Error;
  Node list = kNil;
  Rooted roots(L, list);
  TurtleWorldHooks* world = WorldForList(R, list);
  if (world == nullptr) return Step::Error;
  if (IsEmptyList(L, list)) return NoOpEnd(R);
  PushControl(R, kCodeAskFrame, 0, list, L.stacks.values, 0, 0);
  world->EachBegin(L);
  if (world->NoActiveTurtle(L)) {
    // No turtle, so no level was opened and none is to be closed.
    TopFrame(L)->kind |= kLeftMark;
    LeaveProcedureFrame(R, L.stacks.frames);
    PopFrame(L);
    return NoOpEnd(R);
  }
  StartItems(R, list);
  return Step::Fetch;
}

Step AskIteration(Run& R) {
  Interp& L = R.L;
  if (TopFrame(L)->state == kNil) return EndControlFrame(R);
  if (!Poll(R)) return Step::Error;
  // each: the values the list leaves are dropped, not checked.
  auto* f = TopFrame(L);
  DropValues(L, static_cast<std::uint32_t>(InputsOf(f)));
  f = TopFrame(L);
  f->given = f->givenAfter = 0;
  TurtleWorldHooks* world = L.eval.turtleWorld;
  world->EachStep(L);
  if (L.errors.code != 0) return Step::Error;
  if (!world->NoActiveTurtle(L)) {
    StartItems(R, TopFrame(L)->state);
    return Step::Fetch;
  }
  // The last step closed the level.
  TopFrame(L)->kind |= kLeftMark;
  LeaveProcedureFrame(R, L.stacks.frames);
  PopFrame(L);
  return NoOpEnd(R);
}

}  // namespace kestrawn::core::eval
