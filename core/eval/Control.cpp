// The control forms: loops, choices, run, waituntil, local and let, edit and
// debug.
//
// Each form is opened and given its inputs like any primitive. When its call
// frame completes, the form either does its work at once and goes (a no-op
// end), or pushes a control frame over its call frame and points the loop at
// an instruction list, whose end completes the control frame. Every error of
// a form records the form as the failing primitive.
#include <string>

#include "core/library/WordListPrimitives.h"
#include "core/dict/Dictionary.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Workspace.h"

namespace kestrawn::core::eval {

namespace {

// Loop modes, kept in a loop frame's Counter1; a positive mode is the number
// of repeat iterations still to run.
constexpr std::int32_t kWhileTesting = -1;
constexpr std::int32_t kWhileRunning = -2;
constexpr std::int32_t kForLoop = -3;
constexpr std::int32_t kForeachLoop = -4;

Node Second(Interp& L, Node list) { return ListFirst(L, ListRest(L, list)); }
Node AfterSecond(Interp& L, Node list) { return ListRest(L, ListRest(L, list)); }

// The show form of a value, as a message names it.
std::string ShowText(Interp& L, Node v) {
  BeginStringOutput(L);
  PrintValue(L, v);
  return EndStringOutput(L);
}

// The end of a loop: the parser state comes back and the form goes without
// a value.
Step LoopFinish(Run& R) {
  Interp& L = R.L;
  LeaveProcedureFrame(R, L.stacks.frames);
  PopFrame(L);
  return NoOpEnd(R);
}

// The first element of a list or the first character of a word, and the
// rest: what foreach steps through.
Node FirstOf(Interp& L, Node x) {
  if (TagOf(L, x) == Tag::List) return ListFirst(L, x);
  return SubWord(L, x, 0, 1, true);
}
Node ButFirstOf(Interp& L, Node x) {
  if (TagOf(L, x) == Tag::List) return OrEmptyList(L, ListRest(L, x));
  return StripPrefix(L, x);
}

// ---- repeat, while ----

Step Repeat(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node list = PopValue(L);
  Rooted roots(L, list);
  if (CheckList(L, list)) return Step::Error;
  // Saturating: a count below the integer range is below 1, not a huge one.
  std::int32_t count = PopIntegerInRange(L, 0, 0);
  if (L.errors.code != 0) return Step::Error;
  if (count < 1 || IsEmptyList(L, list)) return NoOpEnd(R);
  PushControl(R, kCodeLoopFrame, 0, list, L.stacks.values, count, 1);
  StartItems(R, list);
  return Step::Fetch;
}

Step Repcount(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 0, 0)) return Step::Error;
  std::int32_t count = 0;
  bool found = false;
  for (Node f = L.stacks.frames; f != kNil; f = FrameAt(L, f)->next) {
    auto* fr = FrameAt(L, f);
    if (fr->code == kCodeBottomFrame) break;
    if (fr->code == kCodeLoopFrame) {
      count = fr->counter2;
      found = true;
      break;
    }
  }
  if (!found) {
    SetError(L, 0x0710);
    return Step::Error;
  }
  PopFrame(L);
  PushValue(L, LongintWord(L, count));
  return HandDown(R);
}

Step While(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node body = PopValue(L);
  Node condition = kNil;
  Rooted roots(L, body, condition);
  if (CheckList(L, body)) return Step::Error;
  condition = PopValue(L);
  if (CheckList(L, condition)) return Step::Error;
  if (IsEmptyList(L, body)) return NoOpEnd(R);
  bool testing = !IsEmptyList(L, condition);
  // The state's first is the condition and its rest the body's items.
  Node state = Cons(L, condition, body);
  PushControl(R, kCodeLoopFrame, testing ? 1 : 0, state, L.stacks.values, testing ? kWhileTesting : kWhileRunning, 1);
  StartItems(R, testing ? condition : body);
  return Step::Fetch;
}

// ---- for ----

// Checks a for list and makes it [start end step], followed for number pairs
// by the two numbers of start ([start end step x0 y0]).
bool ForSetup(Run& R, Node& s) {
  Interp& L = R.L;
  std::uint32_t length = IsList(L, s) ? ListLength(L, s) : 0;
  auto bad = [&] {
    SetError(L, kErrBadForOrLet, s);
    return false;
  };
  if (length != 2 && length != 3) return bad();
  Node start = ListFirst(L, s);
  Node end = Second(L, s);
  Node step = length == 3 ? ListFirst(L, AfterSecond(L, s)) : kNil;
  bool numbers = IsNumberText(L, start) && IsNumberText(L, end);
  bool pairs = IsNumberPair(L, start) && IsNumberPair(L, end);
  if (!numbers && !pairs) return bad();
  if (step != kNil && !(numbers ? IsNumberText(L, step) : IsNumberPair(L, step))) return bad();
  Rooted roots(L, start, end, step);
  if (step == kNil) {
    PushValue(L, end);
    PushValue(L, start);
    Node difference = DifferenceOfTop(L);
    if (difference == kNil) return false;
    if (numbers) {
      step = LongintWord(L, NumberSign(L, difference));
    } else {
      Rooted more(L, difference);
      NumberRecord dx, dy;
      GetTwoNumbers(L, difference, dx, dy);
      step = MakeNumberPair(L, NumberRecord::Integer(NumberRecordSign(dx)), NumberRecord::Integer(NumberRecordSign(dy)));
    }
  }
  ListBuilder b(L);
  b.Add(start);
  b.Add(end);
  b.Add(step);
  if (pairs) {
    b.Add(ListFirst(L, start));
    b.Add(Second(L, start));
  }
  s = b.Finish();
  return true;
}

// Whether a step sign and a value lie on the near side of the end: v <= end
// going up, v >= end going down.
bool WithinEnd(const NumberRecord& v, const NumberRecord& end, int sign) {
  if (sign > 0) return !NumberRecordGreater(v, end);
  if (sign < 0) return !NumberRecordGreater(end, v);
  return true;
}

// X is the for list after its start: [end step] or [end step x0 y0].
bool ForFirstTest(Run& R, Node record, Node x) {
  Interp& L = R.L;
  Node v = At<WordRecord>(L, record)->value;
  if (v == kNil || IsEmptyValue(L, v)) return false;
  Node end = ListFirst(L, x);
  Node step = Second(L, x);
  NumberRecord a, b, e1, e2, s1, s2;
  if (TagOf(L, end) != Tag::List) {
    if (!ParseNumber(L, v, a) || !ParseNumber(L, end, e1) || !ParseNumber(L, step, s1)) return false;
    return WithinEnd(a, e1, NumberRecordSign(s1));
  }
  if (!GetTwoNumbers(L, v, a, b) || !GetTwoNumbers(L, end, e1, e2) || !GetTwoNumbers(L, step, s1, s2)) return false;
  return WithinEnd(a, e1, NumberRecordSign(s1)) && WithinEnd(b, e2, NumberRecordSign(s2));
}

// The next value of a for variable; false when the loop is over (or failed,
// with the error set).
bool ForStep(Run& R, Node record, Node x) {
  Interp& L = R.L;
  Node v = At<WordRecord>(L, record)->value;
  if (v == kNil || IsEmptyValue(L, v)) return false;
  Node end = ListFirst(L, x);
  Node step = Second(L, x);
  Rooted roots(L, x, v, end, step);
  if (TagOf(L, end) != Tag::List) {
    NumberRecord s, e, n;
    ParseNumber(L, step, s);
    ParseNumber(L, end, e);
    int sign = NumberRecordSign(s);
    if (sign == 0) return false;
    PushValue(L, v);
    PushValue(L, step);
    Node next = SumFromStack(L, 2);
    if (next == kNil) return false;
    ParseNumber(L, next, n);
    if (!WithinEnd(n, e, sign)) return false;
    SetVariable(L, next, record);
    return true;
  }
  NumberRecord vx, vy, ex, ey, sx, sy, x0, y0;
  if (GetNumberPair(L, v, vx, vy)) return false;
  GetTwoNumbers(L, end, ex, ey);
  GetTwoNumbers(L, step, sx, sy);
  ParseNumber(L, ListFirst(L, AfterSecond(L, x)), x0);
  ParseNumber(L, Second(L, AfterSecond(L, x)), y0);
  int signX = NumberRecordSign(sx);
  int signY = NumberRecordSign(sy);
  if (signX == 0 && signY == 0) return false;
  // Like the lines of a raster: x runs first, then y steps and x starts again.
  if (signX != 0) {
    NumberRecord nx = vx;
    AddNumbers(L, nx, sx);
    if (WithinEnd(nx, ex, signX)) {
      SetVariable(L, MakeNumberPair(L, nx, vy), record);
      return true;
    }
  }
  if (signY == 0) return false;
  NumberRecord ny = vy;
  AddNumbers(L, ny, sy);
  if (!WithinEnd(ny, ey, signY)) return false;
  SetVariable(L, MakeNumberPair(L, signX != 0 ? x0 : vx, ny), record);
  return true;
}

Step For(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 3, 3)) return Step::Error;
  Node body = PopValue(L);
  Node s = kNil;
  Node name = kNil;
  Rooted roots(L, body, s, name);
  if (CheckList(L, body)) return Step::Error;
  s = PopValue(L);
  if (!ForSetup(R, s)) return Step::Error;
  name = PopValue(L);
  if (CheckName(L, name)) return Step::Error;
  Node record = InternValue(L, name);
  SetVariable(L, ListFirst(L, s), record);
  Node x = ListRest(L, s);
  if (IsEmptyList(L, body) || !ForFirstTest(R, record, x)) return NoOpEnd(R);
  Node state = Cons(L, record, Cons(L, x, body));
  PushControl(R, kCodeLoopFrame, 0, state, L.stacks.values, kForLoop, 1);
  StartItems(R, body);
  return Step::Fetch;
}

// ---- foreach ----

Step Foreach(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 3, 3)) return Step::Error;
  Node body = PopValue(L);
  Node x = kNil;
  Node name = kNil;
  Rooted roots(L, body, x, name);
  if (CheckList(L, body)) return Step::Error;
  x = PopValue(L);
  name = PopValue(L);
  if (CheckName(L, name)) return Step::Error;
  if (IsPicture(L, x)) {
    SetError(L, kErrPictureForWord, x);
    return Step::Error;
  }
  Node record = InternValue(L, name);
  if (IsEmptyValue(L, x)) {
    SetVariable(L, x, record);
    return NoOpEnd(R);
  }
  SetVariable(L, FirstOf(L, x), record);
  if (IsEmptyList(L, body)) return NoOpEnd(R);
  Node rest = ButFirstOf(L, x);
  Node state = Cons(L, record, Cons(L, rest, body));
  PushControl(R, kCodeLoopFrame, 0, state, L.stacks.values, kForeachLoop, 1);
  StartItems(R, body);
  return Step::Fetch;
}

// ---- if, case, test, iftrue, iffalse, run ----

Step StartBlock(Run& R, Node list) {
  Interp& L = R.L;
  if (IsEmptyList(L, list)) return NoOpEnd(R);
  Rooted roots(L, list);
  PushControl(R, kCodeBlockFrame, EnclosingWants(L), kNil, L.stacks.values, 0, 0);
  StartItems(R, list);
  return Step::Fetch;
}

Step If(Run& R) {
  Interp& L = R.L;
  int n = InputsOf(TopFrame(L));
  int minimum = EnclosingWants(L) ? 3 : 2;
  if (!CheckCount(R, minimum, 3)) return Step::Error;
  Node otherwise = kNil;
  Node then = kNil;
  Rooted roots(L, otherwise, then);
  if (n == 3) {
    otherwise = PopValue(L);
    if (CheckList(L, otherwise)) return Step::Error;
  }
  then = PopValue(L);
  if (CheckList(L, then)) return Step::Error;
  bool condition = TestTruth(L, PopValue(L));
  if (L.errors.code != 0) return Step::Error;
  Node chosen = condition ? then : otherwise;
  if (chosen == kNil) return NoOpEnd(R);
  return StartBlock(R, chosen);
}

Step Case(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 2, 2)) return Step::Error;
  Node clauses = PopValue(L);
  Rooted roots(L, clauses);
  if (CheckList(L, clauses)) return Step::Error;
  Node list = CaseLookup(L, PopValue(L), clauses);
  if (IsEmptyList(L, list)) return NoOpEnd(R);
  if (CheckList(L, list)) return Step::Error;
  return StartBlock(R, list);
}

Step Test(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 1, 1)) return Step::Error;
  bool t = TestTruth(L, PopValue(L));
  if (L.errors.code != 0) return Step::Error;
  R.testState = t ? 1 : 0;
  return NoOpEnd(R);
}

Step IfTrueOrFalse(Run& R, bool iftrue) {
  Interp& L = R.L;
  if (R.testState == 2) {
    SetError(L, 20, EntryOfCode(L, kCodeTest, PrimitiveLanguage(L)));
    return Step::Error;
  }
  if (!CheckCount(R, 1, 1)) return Step::Error;
  Node list = PopValue(L);
  if (CheckList(L, list)) return Step::Error;
  if (iftrue != (R.testState == 1)) return NoOpEnd(R);
  return StartBlock(R, list);
}

Step RunForm(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 1, 1)) return Step::Error;
  Node list = PopValue(L);
  Rooted roots(L, list);
  if (IsEmptyList(L, list)) return NoOpEnd(R);
  if (CheckList(L, list)) return Step::Error;
  PushControl(R, kCodeRunFrame, EnclosingWants(L), kNil, L.stacks.values, 0, 0);
  StartItems(R, list);
  return Step::Fetch;
}

Step Waituntil(Run& R) {
  Interp& L = R.L;
  if (!CheckCount(R, 1, 1)) return Step::Error;
  Node list = PopValue(L);
  Rooted roots(L, list);
  if (CheckList(L, list)) return Step::Error;
  PushControl(R, kCodeWaitFrame, 1, list, L.stacks.values, 0, 0);
  StartItems(R, list);
  return Step::Fetch;
}

// ---- local and let ----

// The innermost procedure frame; error 16 at this run's top level.
Node ProcedureFrameOrError(Interp& L) {
  for (Node f = L.stacks.frames; f != kNil; f = FrameAt(L, f)->next) {
    std::uint16_t c = FrameAt(L, f)->code;
    if (c == kCodeProcedureFrame) return f;
    if (c == kCodeBottomFrame) break;
  }
  SetError(L, 16);
  return kNil;
}

// Makes a variable local to the innermost procedure: its value is saved in
// the procedure's bindings (once) and it has no value.
void Localize(Interp& L, Node record) {
  Node frame = ProcedureFrameOrError(L);
  if (frame == kNil) return;
  Node chain = FrameAt(L, frame)->state;
  bool bound = false;
  for (Node b = chain; b != kNil; b = At<SavedBinding>(L, b)->next)
    if (At<SavedBinding>(L, b)->record == record) bound = true;
  if (!bound) {
    auto* r = At<WordRecord>(L, record);
    Node binding = NewSavedBinding(L, static_cast<std::uint8_t>(r->change), record, r->value, chain);
    StoreFrameState(L, ProcedureFrameOrError(L), binding);
  }
  MarkBound(L, record);
  At<WordRecord>(L, record)->value = kNil;
  RefreshBoxes(L, record);
  L.dict.workspaceModified = true;
}

// The record of a name input of local or let, or kNil with the error set.
Node LocalName(Interp& L, Node name) {
  if (CheckName(L, name)) return kNil;
  return InternValue(L, name);
}

Step Local(Run& R) {
  Interp& L = R.L;
  int n = InputsOf(TopFrame(L));
  if (!CheckCount(R, 1, 255)) return Step::Error;
  if (ProcedureFrameOrError(L) == kNil) return Step::Error;
  for (int i = 0; i < n; ++i) {
    // The input stays on the value stack, where the collector sees it, until
    // it is done.
    Node v = PeekValue(L, 0);
    if (TagOf(L, v) == Tag::List) {
      Node cell = IsEmptyList(L, v) ? kNil : v;
      Rooted roots(L, cell);
      for (; cell != kNil; cell = At<ListNode>(L, cell)->rest) {
        Node record = LocalName(L, At<ListNode>(L, cell)->first);
        if (record == kNil) return Step::Error;
        Localize(L, record);
      }
    } else {
      Node record = LocalName(L, v);
      if (record == kNil) return Step::Error;
      Localize(L, record);
    }
    if (L.errors.code != 0) return Step::Error;
    PopValue(L);
  }
  return NoOpEnd(R);
}

void LetOne(Interp& L, Node record, Node value) {
  Rooted roots(L, value);
  Localize(L, record);
  if (L.errors.code != 0) return;
  At<WordRecord>(L, record)->value = OrEmptyList(L, value);
  RefreshBoxes(L, record);
}

Step Let(Run& R) {
  Interp& L = R.L;
  int n = InputsOf(TopFrame(L));
  if (!CheckCount(R, 1, 255)) return Step::Error;
  if (ProcedureFrameOrError(L) == kNil) return Step::Error;
  for (int i = 0; i < n; ++i) {
    Node v = PeekValue(L, static_cast<std::uint32_t>(n - 1 - i));
    if (TagOf(L, v) == Tag::List) {
      // Pairs of a name and a value, taken as they stand.
      Node list = v;
      Node cell = IsEmptyList(L, v) ? kNil : v;
      Rooted roots(L, list, cell);
      while (cell != kNil) {
        Node next = At<ListNode>(L, cell)->rest;
        if (next == kNil) {
          SetError(L, kErrBadForOrLet, list);
          return Step::Error;
        }
        Node record = LocalName(L, At<ListNode>(L, cell)->first);
        if (record == kNil) return Step::Error;
        LetOne(L, record, At<ListNode>(L, At<ListNode>(L, cell)->rest)->first);
        if (L.errors.code != 0) return Step::Error;
        cell = At<ListNode>(L, At<ListNode>(L, cell)->rest)->rest;
      }
    } else {
      if (i + 1 >= n) {
        SetError(L, 7);
        return Step::Error;
      }
      Node record = LocalName(L, v);
      if (record == kNil) return Step::Error;
      ++i;
      LetOne(L, record, PeekValue(L, static_cast<std::uint32_t>(n - 1 - i)));
      if (L.errors.code != 0) return Step::Error;
    }
  }
  DropValues(L, static_cast<std::uint32_t>(n));
  return NoOpEnd(R);
}

// ---- edit and debug ----

Step EditOrDebug(Run& R) {
  Interp& L = R.L;
  auto* f = TopFrame(L);
  std::uint16_t code = f->code;
  int n = InputsOf(f);
  if (f->savedClass != kClassCollecting && !CheckCount(R, f->inputs, f->inputs)) return Step::Error;
  Dispatcher dispatch = DispatcherOf(L, code);
  if (dispatch == nullptr) {
    SetError(L, kErrNotAvailable, TopFrame(L)->operand);
    return Step::Error;
  }
  L.eval.editRequested = code == kCodeEdit;
  dispatch(L, code, static_cast<std::uint8_t>(n));
  if (L.errors.code != 0) {
    L.eval.editRequested = false;
    return Step::Error;
  }
  if (code == kCodeDebug || L.stacks.procedureDepth == 0) {
    // The run ends without an error; every frame is left on the way.
    UnwindToCatch(R, kNil, true);
    R.mode = kRunEnded;
    return Step::Finish;
  }
  L.eval.editRequested = false;
  return NoOpEnd(R);
}

}  // namespace

Step LoopIteration(Run& R) {
  Interp& L = R.L;
  if (!Poll(R)) return Step::Error;
  auto* f = TopFrame(L);
  ++f->counter2;
  std::int32_t mode = f->counter1;
  if (mode > 0) {
    if (!CloseFrameInputs(R)) return Step::Error;
    f = TopFrame(L);
    if (--f->counter1 > 0) {
      StartItems(R, f->state);
      return Step::Fetch;
    }
    return LoopFinish(R);
  }
  switch (mode) {
    case kWhileTesting: {
      --f->counter2;
      if (InputsOf(f) == 0) {
        // The condition list gave nothing (it held only a comment, say).
        std::string text = ShowText(L, ListFirst(L, TopFrame(L)->state));
        RaiseDidntOutput(R, kNil, text);
        return Step::Error;
      }
      f->given = f->givenAfter = 0;
      bool t = TestTruth(L, PopValue(L));
      if (L.errors.code != 0) return Step::Error;
      if (!t) return LoopFinish(R);
      f = TopFrame(L);
      f->counter1 = kWhileRunning;
      f->inputs = f->maxInputs = 0;
      StartItems(R, ListRest(L, f->state));
      return Step::Fetch;
    }
    case kWhileRunning: {
      if (!CloseFrameInputs(R)) return Step::Error;
      f = TopFrame(L);
      Node condition = ListFirst(L, f->state);
      if (IsEmptyList(L, condition)) {
        StartItems(R, ListRest(L, f->state));
      } else {
        f->counter1 = kWhileTesting;
        f->inputs = f->maxInputs = 1;
        StartItems(R, condition);
      }
      return Step::Fetch;
    }
    case kForLoop: {
      if (!CloseFrameInputs(R)) return Step::Error;
      Node state = TopFrame(L)->state;
      Rooted roots(L, state);
      if (ForStep(R, ListFirst(L, state), Second(L, state))) {
        StartItems(R, AfterSecond(L, state));
        return Step::Fetch;
      }
      if (L.errors.code != 0) return Step::Error;
      return LoopFinish(R);
    }
    case kForeachLoop: {
      if (!CloseFrameInputs(R)) return Step::Error;
      Node state = TopFrame(L)->state;
      Node rest = kNil;
      Rooted roots(L, state, rest);
      Node record = ListFirst(L, state);
      rest = Second(L, state);
      if (rest == kNil || IsEmptyValue(L, rest)) {
        SetVariable(L, OrEmptyList(L, rest), record);
        return LoopFinish(R);
      }
      SetVariable(L, FirstOf(L, rest), record);
      rest = ButFirstOf(L, rest);
      Node body = AfterSecond(L, state);
      roots.Add(body);
      Node next = Cons(L, record, Cons(L, rest, body));
      TopFrame(L)->state = next;
      StartItems(R, body);
      return Step::Fetch;
    }
    default:
      return LoopFinish(R);
  }
}

Step WaitIteration(Run& R) {
  Interp& L = R.L;
  if (!Poll(R)) return Step::Error;
  auto* f = TopFrame(L);
  if (InputsOf(f) == 0) {
    // A list that gives no value (empty, or only a comment) can never become
    // true: error 15 naming waituntil.
    std::string text = ShowText(L, f->state);
    RaiseDidntOutput(R, kNil, text);
    return Step::Error;
  }
  f->given = f->givenAfter = 0;
  bool t = TestTruth(L, PopValue(L));
  if (L.errors.code != 0) return Step::Error;
  if (t) return LoopFinish(R);
  StartItems(R, TopFrame(L)->state);
  return Step::Fetch;
}

Step CompleteSpecialForm(Run& R) {
  Interp& L = R.L;
  std::uint16_t code = TopFrame(L)->code;
  Step s;
  switch (code) {
    case kCodeRun: s = RunForm(R); break;
    case kCodeRepeat: s = Repeat(R); break;
    case kCodeRepcount: s = Repcount(R); break;
    case kCodeOutput:
    case kCodeStop: s = OutputOrStop(R); break;
    case kCodeLocal: s = Local(R); break;
    case kCodeIffalse: s = IfTrueOrFalse(R, false); break;
    case kCodeIftrue: s = IfTrueOrFalse(R, true); break;
    case kCodeCatch: s = Catch(R); break;
    case kCodeThrow: s = Throw(R); break;
    case kCodeError: s = ErrorForm(R); break;
    case kCodeMakeerror: s = MakeError(R); break;
    case kCodeWaituntil: s = Waituntil(R); break;
    case kCodeIf: s = If(R); break;
    case kCodeTest: s = Test(R); break;
    case kCodeWhile: s = While(R); break;
    case kCodeFor: s = For(R); break;
    case kCodeForeach: s = Foreach(R); break;
    case kCodeCase: s = Case(R); break;
    case kCodeApply: s = Apply(R); break;
    case kCodeMap: s = Map(R); break;
    case kCodeFilter: s = Filter(R); break;
    case kCodeGenerate: s = Generate(R); break;
    case kCodeDotPrimitives: s = Primitives(R); break;
    case kCodeLet: s = Let(R); break;
    case kCodeEdit:
    case kCodeDebug: s = EditOrDebug(R); break;
    case kCodeAsk: s = Ask(R); break;
    case kCodeEach: s = Each(R); break;
    default: return CallPrimitive(R);
  }
  if (s == Step::Error && L.errors.primitive == 0) L.errors.primitive = code;
  return s;
}

}  // namespace kestrawn::core::eval
