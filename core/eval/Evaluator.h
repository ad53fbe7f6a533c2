// The evaluator: runs Logo instruction lists.
//
// One call of RunInstructionList runs a whole line, however deep the
// procedures it calls: a procedure call, a loop iteration, a catch or a line
// of a body is a frame on the interpreter's frame stack, never a nested call
// of the evaluator, so Logo recursion costs heap nodes and not machine stack.
// The parse loop is an operator-precedence parser: pending operations are
// frames, operands are values on the value stack, and inputs are counted as
// they are produced rather than parsed ahead.
//
// Dynamic scope: a procedure's inputs, locals and lets save the variables'
// old values in SavedBinding chains hanging from its procedure frame; the
// values come back when the frame ends by any road (its end, output, stop,
// an error, a throw). A call that is the last instruction of the last line
// of a body reuses the running procedure's frame (a tail call), so such a
// recursion runs in constant space.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Codes of the frames and items of the parse loop. Frames opened for a
// primitive or special form carry the primitive's own code; a user
// procedure's call frame carries 0.
enum EvalCode : std::uint16_t {
  kCodeUserProcedure = 0,
  kCodeReserved = 1,
  kCodeValue = 2,
  kCodeUnaryMinus = 118,
  kCodeUnaryPlus = 119,
  kCodeOpenParen = 278,
  kCodeCloseParen = 279,
  kCodeEndOfExpression = 286,
  kCodeEndOfLine = 287,
  kCodeNextLine = 288,
  kCodeLoopFrame = 289,
  kCodeAskFrame = 290,
  kCodeProcedureFrame = 291,
  kCodeBottomFrame = 292,
  kCodeRunFrame = 293,
  kCodeBlockFrame = 294,
  kCodeCatchFrame = 295,
  kCodeWaitFrame = 296,
};

// The kind byte of every control frame (codes 288-296).
inline constexpr std::uint8_t kControlKind = 14;

// Modes of RunInstructionList. A top-level run pushes its own bottom frame
// and a catch of the tag toplevel; any other mode runs on the frames the
// caller left (the extension service's road).
enum RunMode : int {
  kRunTopLevel = 5,
  kRunEnded = 7,
  kRunFailed = 8,
};

// The error raised for a primitive whose unit this program does not carry
// (error 5, "could not carry out", naming the primitive).
inline constexpr std::uint16_t kErrNotAvailable = 0x0005;

// What the core needs of the turtle world, which lives above it: the tell
// levels of ask and each, the boxes bound to variables, and the image
// primitive that the data unit hands on. Until a turtle world installs its
// hooks, ask, each and image report that they cannot be carried out and
// variables have no boxes.
class TurtleWorldHooks {
 public:
  virtual ~TurtleWorldHooks() = default;
  // Whether every tell level is in use (a further one would be error 35).
  virtual bool AllLevelsUsed(Interp& L) = 0;
  // Opens a level for ask and makes the turtles named by the value on top
  // of the value stack (popped) its members; errors through the error state.
  // The level is open even when naming a turtle fails: the evaluator closes
  // it with PopTellLevel when it unwinds the ask.
  virtual void OpenAskLevel(Interp& L) = 0;
  // Closes the innermost level.
  virtual void PopTellLevel(Interp& L) = 0;
  // each: EachBegin opens a level holding the first turtle of the current
  // level, EachStep moves it to the next turtle of the outer level;
  // NoActiveTurtle answers whether the level holds nobody (no level was
  // opened, or the last step closed it).
  virtual void EachBegin(Interp& L) = 0;
  virtual void EachStep(Interp& L) = 0;
  virtual bool NoActiveTurtle(Interp& L) = 0;
  // Redraws the boxes bound to the variable of `record` (its flag 0x80).
  virtual void RefreshBoxesOf(Interp& L, Node record) = 0;
  // The image primitive with `given` inputs on the value stack, all taken
  // off; its output or nil. A world without images reports that image
  // cannot be carried out.
  virtual Node ImagePrimitive(Interp& L, std::uint8_t given);
  // The boxes print-to writes into: whether [name] names a turtle that is a
  // text box, and making the turtle of that name a text box (false when
  // there is no such turtle).
  virtual bool IsTextBox(Interp& L, std::string_view name) = 0;
  virtual bool MakeTextBox(Interp& L, std::string_view name) = 0;
};

// The evaluator's state that outlives one run; `Interp::eval`.
struct EvaluatorState {
  // While not 0, a word that is both a primitive and a user procedure runs
  // as the primitive (.primitives). The top level puts it back to 0 after
  // every error.
  std::int32_t primitivesFirstDepth = 0;
  // Set by edit (and cleared by debug) for the top level, which opens the
  // editor on the named procedures when the run ends.
  bool editRequested = false;
  // Template procedures of apply, map, filter and generate in use; they are
  // numbered 1, 2, ... like a stack.
  std::int32_t templateCounter = 0;
  // The word records of the template procedures, by number less one. They
  // live outside the dictionary, so no name the user can type or build
  // reaches them, and they are reused as the numbers come back.
  std::vector<Node> templateRecords;
  // Installed by the turtle world; nullptr until then.
  TurtleWorldHooks* turtleWorld = nullptr;
};

// Runs a list. An empty list returns at once; a value that is not a list is
// error 0x0602 naming run. The outcome is in the error state: a run that
// ends by an uncaught error leaves it set. `mode` is kRunTopLevel for the
// top-level loop, the loader and the video notification.
void RunInstructionList(Interp& L, int mode, Node list);

// The name of the running procedure (the innermost procedure frame), or the
// empty list at top level; with `skip` its caller's.
Node CurrentProcedureName(Interp& L, bool skip);

}  // namespace kestrawn::core
