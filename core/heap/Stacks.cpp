// The value stack and the frame stack.
#include "core/heap/Stacks.h"

#include "core/Interp.h"
#include "core/errors/Fatal.h"
#include <cstring>

#include "core/heap/Allocator.h"

namespace kestrawn::core {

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
  L.stacks.values = cell;
}

Node PopValue(Interp& L) {
  Node top = L.stacks.values;
  if (top == kNil) FatalError(L, 6);
  auto* c = At<StackCell>(L, top);
  Node value = c->value;
  L.stacks.values = c->next;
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
  L.stacks.frames = f;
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
  L.stacks.frames = f;
  if (c.code == kProcedureFrameCode) ++L.stacks.procedureDepth;
}

void PopFrame(Interp& L) {
  Node top = L.stacks.frames;
  if (top == kNil) FatalError(L, 6);
  auto* fr = At<OperatorFrame>(L, top);
  if (fr->code == kProcedureFrameCode) --L.stacks.procedureDepth;
  L.stacks.frames = fr->next;
  fr->next = L.stacks.freeFrames;
  L.stacks.freeFrames = top;
}

}  // namespace kestrawn::core
