// Completing calls: primitives through the dispatch table, user procedures
// with dynamic scope and tail calls, output and stop, and the common end of
// control frames.
//
// A user procedure's call frame stays under its procedure frame for the
// whole call, so the name of the running procedure is always the operand of
// the frame below its procedure frame. The procedure frame's State is the
// chain of SavedBindings of the call: the old values of its inputs and
// locals, restored when the frame is left by any road.
#include <algorithm>
#include <string>
#include <vector>

#include "core/dict/Dictionary.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/eval/Templates.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core::eval {

namespace {

constexpr std::size_t kNameMax = 80;

// The word records of a procedure's parameters. Records never move, so they
// may wait in a C++ buffer across allocations; a small call needs no heap.
class ParameterRecords {
 public:
  void Add(Node r) {
    if (count_ < kInline) inline_[count_] = r;
    else more_.push_back(r);
    ++count_;
  }
  std::size_t Size() const { return count_; }
  Node operator[](std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }

 private:
  static constexpr std::size_t kInline = 8;
  Node inline_[kInline] = {};
  std::vector<Node> more_;
  std::size_t count_ = 0;
};

// The record of the parameter in `cell` of a parameter list. The list's
// element becomes the record when it is spelled exactly like it, so that
// later calls find it at once; the text reads the same.
Node ParameterRecord(Interp& L, Node cell) {
  Node p = At<ListNode>(L, cell)->first;
  if (p != kNil && TagOf(L, p) == Tag::Record) return p;
  Rooted roots(L, cell, p);
  Node record = InternValue(L, p);
  if (CompareWordsExact(L, p, At<WordRecord>(L, record)->name) == 0) At<ListNode>(L, cell)->first = record;
  return record;
}

// The parameters of a definition: every one, or only the first of a
// procedure that collects its inputs into one list.
void CollectParameters(Interp& L, Node definition, bool collecting, ParameterRecords& out) {
  Node cell = ListFirst(L, definition);
  Rooted roots(L, cell);
  for (; cell != kNil && TagOf(L, cell) == Tag::List; cell = At<ListNode>(L, cell)->rest) {
    if (At<ListNode>(L, cell)->first == kNil) break;
    out.Add(ParameterRecord(L, cell));
    if (collecting) break;
  }
}

// The value stack below its top n cells.
Node StackBelow(Interp& L, std::size_t n) {
  Node c = L.stacks.values;
  for (; n > 0 && c != kNil; --n) c = At<StackCell>(L, c)->next;
  return c;
}

Node FindBinding(Interp& L, Node chain, Node record) {
  for (Node b = chain; b != kNil; b = At<SavedBinding>(L, b)->next)
    if (At<SavedBinding>(L, b)->record == record) return b;
  return kNil;
}

// Whether a call that completes now is the last instruction of the last line
// of a body, directly or inside if, iftrue, iffalse or case lists that are
// themselves last. Values handed to a line or block on the way forbid it:
// the line's own end must still report them.
bool IsTailPosition(Run& R, Node enclosing) {
  Interp& L = R.L;
  if (!R.tailCallsOn || R.itemCode != kCodeEndOfLine || !IsEmptyList(L, R.pendingLines)) return false;
  auto* f = FrameAt(L, enclosing);
  while (f->code == kCodeBlockFrame && f->maxInputs == 0 && f->savedCode == kCodeEndOfLine &&
         IsEmptyList(L, f->savedLines) && InputsOf(f) == 0)
    f = FrameAt(L, FrameAt(L, f->next)->next);
  return f->code == kCodeNextLine && InputsOf(f) == 0 && L.stacks.procedureDepth > 0;
}

// A tail call: the running procedure's frame is reused. Its bindings keep
// the values from before the first call of the chain; a parameter that is
// not yet bound gets a binding of its own, so nothing grows on a chain of
// calls of one procedure.
Step TailCall(Run& R, Node record, const ParameterRecords& params) {
  Interp& L = R.L;
  while (TopFrame(L)->code != kCodeProcedureFrame) PopFrame(L);
  if (WantsValue(TopFrame(L))) {
    RaiseDidntOutput(R, BelowTop(L)->operand);
    return Step::Error;
  }
  for (std::size_t i = 0; i < params.Size(); ++i) {
    Node r = params[i];
    if (FindBinding(L, TopFrame(L)->state, r) != kNil) continue;
    auto* rec = At<WordRecord>(L, r);
    Node binding = NewSavedBinding(L, static_cast<std::uint8_t>(rec->change), r, rec->value, TopFrame(L)->state);
    TopFrame(L)->state = binding;
  }
  for (std::size_t i = params.Size(); i-- > 0;) {
    Node r = params[i];
    MarkBound(L, r);
    At<WordRecord>(L, r)->value = PopValue(L);
    RefreshBoxes(L, r);
  }
  if (params.Size() > 0) L.dict.workspaceModified = true;
  BelowTop(L)->operand = record;
  Node definition = At<WordRecord>(L, record)->definition;
  R.pendingLines = ListRest(L, definition);
  R.linePosition = kNil;
  R.prevClass = kClassEndOfLine;
  return Step::Fetch;
}

// Binds the inputs on the value stack to the parameters and starts the body.
Step EnterProcedure(Run& R, Node record, const ParameterRecords& params) {
  Interp& L = R.L;
  Node chain = kNil;
  {
    Rooted roots(L, chain);
    for (std::size_t i = 0; i < params.Size(); ++i) {
      auto* rec = At<WordRecord>(L, params[i]);
      chain = NewSavedBinding(L, static_cast<std::uint8_t>(rec->change), params[i], rec->value, chain);
    }
    // The frame is made before any variable changes, so that running out of
    // memory here leaves every variable as it was.
    PushControl(R, kCodeProcedureFrame, EnclosingWants(L), chain, StackBelow(L, params.Size()), R.testState, 0);
  }
  for (Node b = TopFrame(L)->state; b != kNil; b = At<SavedBinding>(L, b)->next) {
    Node r = At<SavedBinding>(L, b)->record;
    MarkBound(L, r);
    At<WordRecord>(L, r)->value = PopValue(L);
    RefreshBoxes(L, r);
  }
  if (params.Size() > 0) L.dict.workspaceModified = true;
  Node definition = At<WordRecord>(L, record)->definition;
  R.pendingLines = ListRest(L, definition);
  R.linePosition = kNil;
  R.prevClass = kClassEndOfLine;
  return Step::Fetch;
}

// A code whose unit has registered no dispatcher cannot be carried out in
// this program: error 5 naming the primitive.
Step NotAvailable(Run& R, std::uint16_t code) {
  Interp& L = R.L;
  SetError(L, kErrNotAvailable, TopFrame(L)->operand);
  if (L.errors.primitive == 0) L.errors.primitive = code;
  return Step::Error;
}

}  // namespace

Node NameWordOf(Interp& L, Node record) {
  if (record == kNil || TagOf(L, record) != Tag::Record) return kNil;
  return At<WordRecord>(L, record)->name;
}

void SetErrorName(Interp& L, Node record) {
  if (record == kNil || TagOf(L, record) != Tag::Record) return;
  std::string_view name = RecordName(L, record);
  L.errors.name = std::string(name.substr(0, std::min(name.size(), kNameMax)));
}

void RefreshBoxes(Interp& L, Node record) {
  if ((At<WordRecord>(L, record)->flags & kFlagBoxBound) != 0 && L.eval.turtleWorld != nullptr)
    L.eval.turtleWorld->RefreshBoxesOf(L, record);
}

void MarkBound(Interp& L, Node record) {
  auto* r = At<WordRecord>(L, record);
  if (r->value == kNil && (r->change & kBindingInProgress) == 0)
    r->change |= kBindingInProgress | kValueCreated | kValueChanged;
  else
    r->change |= kBindingInProgress | kValueChanged;
}

void RestoreBinding(Interp& L, Node binding) {
  auto* b = At<SavedBinding>(L, binding);
  Node record = b->record;
  std::uint8_t saved = b->savedFlags;
  Node value = b->savedValue;
  auto* r = At<WordRecord>(L, record);
  constexpr std::uint16_t kKept = kValueChanged | kBindingInProgress | kValueCreated;
  constexpr std::uint16_t kBoth = kValueChanged | kValueCreated;
  std::uint16_t before = r->change;
  std::uint16_t word = static_cast<std::uint16_t>((before & ~kKept) | (saved & kKept) | kValueChanged);
  if ((saved & kBoth) == kBoth && (before & kBoth) != kBoth) word &= static_cast<std::uint16_t>(~kValueCreated);
  r->value = value;
  r->change = word;
  L.dict.workspaceModified = true;
  RefreshBoxes(L, record);
}

bool CheckCount(Run& R, int minimum, int maximum) {
  Interp& L = R.L;
  auto* f = TopFrame(L);
  int n = InputsOf(f);
  if (n >= minimum && n <= maximum) return true;
  std::uint16_t code = f->code;
  SetError(L, n < minimum ? 7 : 17);
  if (L.errors.primitive == 0) L.errors.primitive = code;
  return false;
}

Step CallPrimitive(Run& R) {
  Interp& L = R.L;
  auto* f = TopFrame(L);
  std::uint16_t code = f->code;
  int n = InputsOf(f);
  // One check: a fixed count is at most 254, and a frame counts at most 255
  // inputs, in parentheses too.
  bool fixed = f->savedClass != kClassCollecting;
  if (fixed ? n != f->inputs : n > 255) {
    CheckCount(R, fixed ? f->inputs : 0, fixed ? f->inputs : 255);
    return Step::Error;
  }
  Dispatcher dispatch = DispatcherOf(L, code);
  if (dispatch == nullptr) return NotAvailable(R, code);
  Node result = dispatch(L, code, static_cast<std::uint8_t>(n));
  // An extension library reaches the nodes themselves and may change a list
  // in place: what the evaluator remembers of lists is dropped.
  if (UnitOfCode(code) == Unit::Extension) NoteMeaningsChanged(L);
  if (L.errors.code != 0) {
    if (L.errors.primitive == 0) L.errors.primitive = code;
    return Step::Error;
  }
  Node who = TopFrame(L)->operand;
  PopFrame(L);
  if (result != kNil) {
    PushValue(L, result);
    return HandDown(R);
  }
  return NoValue(R, who);
}

Step CallUserProcedure(Run& R) {
  Interp& L = R.L;
  if (!Poll(R)) return Step::Error;
  Node record = TopFrame(L)->operand;
  auto* r = At<WordRecord>(L, record);
  if (r->definition == kNil) {
    // Erased while its inputs were being computed.
    SetError(L, 4, r->name);
    return Step::Error;
  }
  bool collecting = (r->flags & kFlagExtraInputs) != 0;
  ParameterRecords params;
  CollectParameters(L, r->definition, collecting, params);
  if (collecting) {
    if (!CheckCount(R, 0, 255)) return Step::Error;
    Node list = MakeListFromStack(L, static_cast<std::uint32_t>(InputsOf(TopFrame(L))));
    PushValue(L, list);
    auto* f = TopFrame(L);
    f->given = 1;
    f->givenAfter = 0;
    // A collecting procedure binds its one name, when it has one.
    if (params.Size() == 0) DropValues(L, 1);
  } else {
    // Counted against the parameters of the definition that runs, in case
    // the procedure was defined anew while its inputs were computed.
    int n = static_cast<int>(params.Size());
    if (!CheckCount(R, n, n)) return Step::Error;
  }
  if (IsTailPosition(R, TopFrame(L)->next)) return TailCall(R, record, params);
  return EnterProcedure(R, record, params);
}

void PerformLeaveAction(Run& R, Node frame) {
  Interp& L = R.L;
  auto* f = FrameAt(L, frame);
  if ((f->kind & kLeftMark) != 0) return;
  switch (f->code) {
    case kCodeProcedureFrame: {
      f->kind |= kLeftMark;
      R.testState = static_cast<std::uint8_t>(f->counter1);
      // The chain is held here only: a box redrawn while a variable comes
      // back may allocate.
      Node b = f->state;
      f->state = kNil;
      Rooted roots(L, b);
      for (; b != kNil; b = At<SavedBinding>(L, b)->next) RestoreBinding(L, b);
      break;
    }
    case kCodeAskFrame:
      f->kind |= kLeftMark;
      if (L.eval.turtleWorld != nullptr) L.eval.turtleWorld->PopTellLevel(L);
      break;
    case kCodeRunFrame:
      f->kind |= kLeftMark;
      EraseTemplateProcedures(L, frame);
      break;
    default:
      break;
  }
}

int LeaveProcedureFrame(Run& R, Node frame) {
  auto* f = FrameAt(R.L, frame);
  int n = InputsOf(f);
  R.linePosition = f->operand;
  R.pendingLines = f->savedLines;
  R.prevClass = f->savedPrevClass;
  R.itemCode = f->savedCode;
  R.itemClass = f->savedClass;
  R.itemInputs = f->savedInputs;
  PerformLeaveAction(R, frame);
  return n;
}

Step EndControlFrame(Run& R) {
  Interp& L = R.L;
  if (!CloseFrameInputs(R)) return Step::Error;
  if (TopFrame(L)->code == kCodeCatchFrame) TopFrame(L)->state = kNil;
  int n = LeaveProcedureFrame(R, L.stacks.frames);
  PopFrame(L);
  Node who = TopFrame(L)->operand;
  PopFrame(L);
  if (n > 0) return HandDown(R);
  return NoValue(R, who);
}

Step NoOpEnd(Run& R) {
  Interp& L = R.L;
  Node who = TopFrame(L)->operand;
  PopFrame(L);
  return NoValue(R, who);
}

void RaiseDidntOutput(Run& R, Node who, std::string_view whoText) {
  Interp& L = R.L;
  for (;;) {
    auto* f = TopFrame(L);
    if (!IsControlFrame(f) || f->code == kCodeNextLine || f->code == kCodeBottomFrame) break;
    // A loop's condition and a wait are wanted by the form whose call frame
    // lies below: that form is the one to name. A template step of map or
    // filter is not: the template stands for the caller's own operation, so
    // the one to name is what wanted the value of map or filter, as for
    // apply and run.
    bool keepCall = f->code == kCodeLoopFrame || f->code == kCodeWaitFrame;
    PerformLeaveAction(R, L.stacks.frames);
    PopFrame(L);
    if (keepCall) break;
    PopFrame(L);
  }
  Node wanting = NameWordOf(L, TopFrame(L)->operand);
  if (!SetError(L, 15, wanting == kNil ? L.emptyList : wanting)) return;
  if (who != kNil) SetErrorName(L, who);
  else L.errors.name = std::string(whoText.substr(0, std::min(whoText.size(), kNameMax)));
}

Step OutputOrStop(Run& R) {
  Interp& L = R.L;
  std::uint16_t code = TopFrame(L)->code;
  bool output = code == kCodeOutput;
  if (!CheckCount(R, output ? 1 : 0, output ? 1 : 0)) return Step::Error;
  auto* enclosing = BelowTop(L);
  if (WantsValue(enclosing) && enclosing->code != kCodeRunFrame) {
    PopFrame(L);
    RaiseDidntOutput(R, kNil, NameOfCode(L, code, PrimitiveLanguage(L)));
    L.errors.primitive = code;
    return Step::Error;
  }
  Node target = kNil;
  for (Node f = L.stacks.frames; f != kNil; f = FrameAt(L, f)->next) {
    std::uint16_t c = FrameAt(L, f)->code;
    if (c == kCodeProcedureFrame) {
      target = f;
      break;
    }
    if (c == kCodeBottomFrame) break;
  }
  if (target == kNil) {
    SetError(L, 16);
    L.errors.primitive = code;
    return Step::Error;
  }
  while (L.stacks.frames != target) {
    PerformLeaveAction(R, L.stacks.frames);
    PopFrame(L);
  }
  auto* p = TopFrame(L);
  if (output) {
    HandIn(p);
    p->maxInputs = 1;
    Node top = L.stacks.values;
    if (top == kNil || At<StackCell>(L, top)->next != p->savedValues) {
      Node value = PopValue(L);
      SetValueTop(L, TopFrame(L)->savedValues);
      PushValue(L, value);
    }
  } else {
    SetValueTop(L, p->savedValues);
  }
  return EndControlFrame(R);
}

}  // namespace kestrawn::core::eval
