// The value stack and the frame stack.
#include "core/heap/Stacks.h"

#include <cstddef>
#include <cstring>

#include "core/Interp.h"
#include "core/errors/Fatal.h"

#include "core/heap/Allocator.h"

namespace kestrawn::core {

// The one place that stores the stack tops.
struct StackOps {
  static void Push(StackTop& t, Node top) { t.Pushed(top); }
  static void Pop(StackTop& t, Node top) { t.Popped(top); }

  // Finds the new top below the old one, so that the depth is known without
  // counting the whole stack: the cells passed over are the ones dropped, and
  // each was pushed once. A top that is not below the old one (another chain
  // altogether) is counted whole, and none of its nodes is taken as clean.
  static void Set(const Interp& L, StackTop& t, Node top, std::uint32_t nextOffset) {
    const std::uint8_t* base = L.heap.Base();
    auto next = [&](Node n) {
      Node m;
      std::memcpy(&m, base + n + nextOffset, sizeof m);
      return m;
    };
    std::uint32_t depth = t.depth_;
    Node n = t.top_;
    while (n != top && n != kNil) {
      n = next(n);
      --depth;
    }
    if (n != top) {
      depth = 0;
      for (Node m = top; m != kNil; m = next(m)) ++depth;
      t.clean_ = 0;
    }
    t.top_ = top;
    t.depth_ = depth;
    t.KeepTopAboveMark();
  }
};

void SetValueTop(Interp& L, Node top) { StackOps::Set(L, L.stacks.values, top, offsetof(StackCell, next)); }
void SetFrameTop(Interp& L, Node top) { StackOps::Set(L, L.stacks.frames, top, offsetof(OperatorFrame, next)); }

void StoreFrameState(Interp& L, Node frame, Node state) {
  // The frame's place, counted from the top, lowers the mark to it.
  std::uint32_t above = 0;
  Node f = L.stacks.frames;
  for (; f != kNil && f != frame; f = At<OperatorFrame>(L, f)->next) ++above;
  if (f == kNil) FatalError(L, 992);
  StackTop& t = L.stacks.frames;
  std::uint32_t place = t.Depth() - 1 - above;
  if (place < t.Clean()) StackMarks::SetClean(t, place);
  At<OperatorFrame>(L, frame)->state = state;
}

void PushValue(Interp& L, Node value) {
  Node cell = L.stacks.freeCells;
  if (cell != kNil) {
    L.stacks.freeCells = At<StackCell>(L, cell)->next;
  } else {
    Rooted roots(L, value);
    cell = CleanIfNeeded(L, sizeof(StackCell), L.heap.young);
  }
  auto* c = At<StackCell>(L, cell);
  c->tag = Tag::Cell;
  c->unused = 0;
  c->value = value;
  c->next = L.stacks.values;
  StackOps::Push(L.stacks.values, cell);
}

Node PopValue(Interp& L) {
  Node top = L.stacks.values;
  if (top == kNil) FatalError(L, 6);
  auto* c = At<StackCell>(L, top);
  Node value = c->value;
  StackOps::Pop(L.stacks.values, c->next);
  c->next = L.stacks.freeCells;
  L.stacks.freeCells = top;
  return value;
}

Node PeekValue(const Interp& L, std::uint32_t depth) {
  Node c = L.stacks.values;
  for (; c != kNil && depth > 0; --depth) c = At<StackCell>(L, c)->next;
  if (c == kNil) FatalError(const_cast<Interp&>(L), 6);
  return At<StackCell>(L, c)->value;
}

namespace {

Node TakeFrame(Interp& L) {
  Node f = L.stacks.freeFrames;
  if (f != kNil) {
    L.stacks.freeFrames = At<OperatorFrame>(L, f)->next;
    return f;
  }
  Node n = CleanIfNeeded(L, sizeof(OperatorFrame), L.heap.young);
  // A fresh frame's counters are whatever the caller sets; start them clean.
  std::memset(At<OperatorFrame>(L, n), 0, sizeof(OperatorFrame));
  return n;
}

}  // namespace

void PushFrame(Interp& L, std::uint16_t code, std::uint8_t kind, std::uint8_t inputs,
               std::uint8_t given, Node operand) {
  Node f;
  {
    Rooted roots(L, operand);
    f = TakeFrame(L);
  }
  auto* fr = At<OperatorFrame>(L, f);
  fr->tag = Tag::Frame;
  fr->code = code;
  fr->kind = kind;
  fr->inputs = inputs;
  fr->maxInputs = kind == kVariadicKind ? 255 : inputs;
  fr->given = given;
  fr->givenAfter = 0;
  fr->operand = operand;
  fr->savedLines = fr->state = fr->savedValues = kNil;
  fr->next = L.stacks.frames;
  StackOps::Push(L.stacks.frames, f);
}

void PushControlFrame(Interp& L, ControlFrame c) {
  Node f;
  {
    Rooted roots(L, c.operand, c.savedLines, c.state, c.savedValues);
    f = TakeFrame(L);
  }
  auto* fr = At<OperatorFrame>(L, f);
  fr->tag = Tag::Frame;
  fr->code = c.code;
  fr->kind = c.kind;
  fr->inputs = c.inputs;
  fr->maxInputs = c.inputs;
  fr->given = c.given;
  fr->givenAfter = 0;
  fr->counter1 = c.counter1;
  fr->counter2 = c.counter2;
  fr->savedPrevClass = c.savedPrevClass;
  fr->savedClass = c.savedClass;
  fr->savedCode = c.savedCode;
  fr->savedInputs = c.savedInputs;
  fr->operand = c.operand;
  fr->savedLines = c.savedLines;
  fr->state = c.state;
  fr->savedValues = c.savedValues;
  fr->next = L.stacks.frames;
  StackOps::Push(L.stacks.frames, f);
  if (c.code == kProcedureFrameCode) ++L.stacks.procedureDepth;
}

void PopFrame(Interp& L) {
  Node top = L.stacks.frames;
  if (top == kNil) FatalError(L, 6);
  auto* fr = At<OperatorFrame>(L, top);
  if (fr->code == kProcedureFrameCode) --L.stacks.procedureDepth;
  StackOps::Pop(L.stacks.frames, fr->next);
  fr->next = L.stacks.freeFrames;
  L.stacks.freeFrames = top;
}

}  // namespace kestrawn::core
