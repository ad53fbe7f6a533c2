// The state of one run of the parse loop, and the steps the evaluator's
// files share. Internal to core/eval.
//
// Frames and stack cells are heap nodes that the collector moves: a frame is
// reached again through L.stacks.frames after every call that may allocate,
// never kept in a local across one. Word records never move, so they may be.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Interp.h"
#include "core/eval/Evaluator.h"
#include "core/eval/ParseTables.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::core::eval {

// The parser state of one EvalLoop invocation. Control frames save it when
// they start a list and give it back when they end.
struct Run {
  explicit Run(Interp& interp) : L(interp) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Interp& L;
  // Roots, registered for the whole run.
  Node currentItem = kNil;   // a value, or the WordRecord of a procedure word
  Node linePosition = kNil;  // the cell that holds the next item; nil at the line's end
  Node pendingLines = kNil;  // the lines still to run
  std::uint16_t itemCode = 0;
  std::uint8_t itemInputs = 0;
  std::uint8_t itemClass = 0;
  std::uint8_t prevClass = kClassEndOfLine;
  // Result of the last test in the running procedure: 0, 1, or 2 when none ran.
  std::uint8_t testState = 2;
  bool tailCallsOn = true;
  int mode = kRunTopLevel;
  // The temporary-root count once the run is set up.
  std::size_t rootCount = 0;
};

// What a step of the loop leads to.
enum class Step : std::uint8_t {
  Fetch,      // fetch and classify the next item
  Reexamine,  // examine the pending item against the top frame
  Error,      // the error path (the error is in L.errors)
  Finish,     // the run is over
};

// ---- frames ----

// Bit of a frame's kind byte set once the frame's leave action has run, so
// that it runs at most once whatever searches pass the frame. The kinds
// themselves are 0 to 14.
inline constexpr std::uint8_t kLeftMark = 0x80;

inline OperatorFrame* FrameAt(Interp& L, Node f) { return At<OperatorFrame>(L, f); }
inline OperatorFrame* TopFrame(Interp& L) {
  return At<OperatorFrame>(L, L.stacks.frames);
}
inline OperatorFrame* BelowTop(Interp& L) {
  return At<OperatorFrame>(L, TopFrame(L)->next);
}
inline bool WantsValue(const OperatorFrame* f) { return f->maxInputs != 0; }
inline bool IsControlFrame(const OperatorFrame* f) { return (f->kind & ~kLeftMark) == kControlKind; }
inline int InputsOf(const OperatorFrame* f) { return f->given + f->givenAfter; }
// A value handed into a frame. A frame counts at most 255 inputs; the count
// stops there so the next count check sees too many.
inline void HandIn(OperatorFrame* f) {
  if (f->givenAfter < 255) ++f->givenAfter;
}

// Pushes a control frame of `code` over the top frame (the call frame of the
// form that opens it), saving the parser state of the run.
void PushControl(Run& R, std::uint16_t code, std::uint8_t inputs, Node state, Node savedValues,
                 std::int32_t counter1, std::int32_t counter2);
// The inputs a control frame takes: 1 when the frame below the call frame
// on top wants a value.
std::uint8_t EnclosingWants(Interp& L);
// Points the run at the items of `list`, which have no line frame of their
// own: their enclosing frame is the control frame just pushed.
void StartItems(Run& R, Node list);

// ---- steps of the loop (Loop.cpp) ----

bool Poll(Run& R);
// Folds the top frame's inputs handed in since the last count.
bool CloseFrameInputs(Run& R);
// A completion produced a value, now on the value stack: hand it to the new
// top frame.
Step HandDown(Run& R);
// A completion produced no value: an error when the new top frame wanted
// one. `who` is the record of what did not output.
Step NoValue(Run& R, Node who);

// ---- calls (Calls.cpp) ----

// The input count check of a completed call frame: 7 too few, 17 too many.
bool CheckCount(Run& R, int minimum, int maximum);
Step CallPrimitive(Run& R);
Step CallUserProcedure(Run& R);
Step EndControlFrame(Run& R);
// Gives back the parser state a control frame saved and, for a procedure
// frame, its bindings and test state. Answers the number of inputs the frame
// received.
int LeaveProcedureFrame(Run& R, Node frame);
// The leave action of a frame, at most once: a procedure frame's bindings,
// an ask frame's tell level, a run frame's template procedures.
void PerformLeaveAction(Run& R, Node frame);
// Leaves the control frames that wanted a value and raises error 15; `who`
// is what did not output (kNil when the error names nobody).
void RaiseDidntOutput(Run& R, Node who, std::string_view whoText = {});
Step OutputOrStop(Run& R);
// Pops the call frame of a form that is done without a value.
Step NoOpEnd(Run& R);
// The name of a record, as a word; kNil for kNil.
Node NameWordOf(Interp& L, Node record);
// The ErrorName text of a record (its name, cut to 80 characters).
void SetErrorName(Interp& L, Node record);
// Restores the variable of a binding and its change bits.
void RestoreBinding(Interp& L, Node binding);
// Makes a variable of `record` take part in a binding (input, local, let).
void MarkBound(Interp& L, Node record);
void RefreshBoxes(Interp& L, Node record);

// ---- control forms (Control.cpp) ----

Step CompleteSpecialForm(Run& R);
Step LoopIteration(Run& R);
Step WaitIteration(Run& R);

// ---- catch, throw and the error path (Catch.cpp) ----

Step ErrorPath(Run& R);
// Walks down to a catch frame of `tag` (kNil matches none). Found: every
// frame passed is left and popped, the stacks are those of the catch, and
// the answer is true. Not found: when `leaveAll`, the leave action of every
// frame down to the bottom runs (the run is ending); otherwise nothing
// changes. The answer is false.
bool UnwindToCatch(Run& R, Node tag, bool leaveAll);
Step Catch(Run& R);
Step Throw(Run& R);
Step ErrorForm(Run& R);
Step MakeError(Run& R);
std::string InnermostProcedureName(Run& R, bool skip);
int ErrorLineNumber(Run& R, bool skip);

// ---- templates, .primitives, ask and each (HigherOrder.cpp) ----

Step Apply(Run& R);
Step Map(Run& R);
Step Filter(Run& R);
Step Generate(Run& R);
Step Primitives(Run& R);
// The end of a run frame's list: the next template step, or the common end.
Step RunFrameIteration(Run& R);
Step Ask(Run& R);
Step Each(Run& R);
Step AskIteration(Run& R);

}  // namespace kestrawn::core::eval
