// The value stack and the frame stack, both built of heap nodes.
//
// Inputs of a primitive lie on the value stack, the first input deepest; the
// evaluator's frames lie on the frame stack. Popped cells and frames go onto
// free lists, so the steady state allocates nothing; the collector empties
// the free lists, since it copies only live nodes.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// The top of the value stack or of the frame stack, with what the collector
// needs to walk only the part of the stack that can reach the head region.
//
// Positions count from the bottom of the stack: the bottom node is at 0, the
// top at Depth() - 1. The nodes below Clean() neither lie in the head region
// nor refer into it, so a collection of the head need not visit them. Three
// things keep that true between collections: a pop lowers the mark to below
// the new top (a node pushed later may take the popped places); the top node
// is always above the mark (code stores into the top frame freely); and a
// store into a deeper node goes through StoreFrameState, which lowers the
// mark to that node. Opening a new, empty head region makes every node clean.
//
// Reading the top is a plain conversion to Node; every store to it goes
// through the stack operations below (SetValueTop, SetFrameTop), so the depth
// is always known.
class StackTop {
 public:
  operator Node() const { return top_; }
  std::uint32_t Depth() const { return depth_; }
  std::uint32_t Clean() const { return clean_; }

 private:
  // The stack operations of Stacks.cpp, and the collector.
  friend struct StackOps;
  friend class StackMarks;

  void Pushed(Node top) {
    top_ = top;
    ++depth_;
  }
  void Popped(Node top) {
    top_ = top;
    --depth_;
    KeepTopAboveMark();
  }
  void KeepTopAboveMark() {
    if (clean_ + 1 > depth_) clean_ = depth_ > 0 ? depth_ - 1 : 0;
  }

  Node top_ = kNil;
  std::uint32_t depth_ = 0;
  std::uint32_t clean_ = 0;
};

struct Stacks {
  StackTop values;  // top StackCell
  StackTop frames;  // top OperatorFrame
  Node freeCells = kNil;
  Node freeFrames = kNil;
  std::int32_t procedureDepth = 0;  // frames of code 291 (user procedures)
};

inline constexpr std::uint16_t kProcedureFrameCode = 291;
inline constexpr std::uint8_t kVariadicKind = 11;

void PushValue(Interp& L, Node value);
Node PopValue(Interp& L);
// The value `depth` cells below the top (0 = top).
Node PeekValue(const Interp& L, std::uint32_t depth);

void PushFrame(Interp& L, std::uint16_t code, std::uint8_t kind, std::uint8_t inputs,
               std::uint8_t given, Node operand);

struct ControlFrame {
  std::uint16_t code = 0;
  std::uint8_t kind = 0;
  std::uint8_t inputs = 0;
  std::uint8_t given = 0;
  Node operand = kNil;
  Node savedLines = kNil;
  Node state = kNil;
  Node savedValues = kNil;
  std::int32_t counter1 = 0;
  std::int32_t counter2 = 0;
  std::uint8_t savedPrevClass = 0;
  std::uint16_t savedCode = 0;
  std::uint8_t savedClass = 0;
  std::uint8_t savedInputs = 0;
};
// Every field set from `f`; the four nodes in it are roots while it allocates.
void PushControlFrame(Interp& L, ControlFrame f);
void PopFrame(Interp& L);

// Makes `top` the top of the value stack or of the frame stack: a cell or
// frame below the current top (the stack as a saved frame or run left it),
// nil, or another chain altogether.
void SetValueTop(Interp& L, Node top);
void SetFrameTop(Interp& L, Node top);

// Sets the bindings (State) of a frame that may lie below the top, such as
// the procedure frame that `local` adds to.
void StoreFrameState(Interp& L, Node frame, Node state);

// The collector's view of the two stack marks (see StackTop).
class StackMarks {
 public:
  static Node* Root(StackTop& t) { return &t.top_; }
  static void SetClean(StackTop& t, std::uint32_t clean) {
    t.clean_ = clean;
    t.KeepTopAboveMark();
  }
  // Every node clean: a new head region is empty.
  static void AllClean(StackTop& t) { SetClean(t, t.depth_); }
};

}  // namespace kestrawn::core
