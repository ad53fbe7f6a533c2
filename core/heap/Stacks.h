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

struct Stacks {
  Node values = kNil;  // top StackCell
  Node frames = kNil;  // top OperatorFrame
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

}  // namespace kestrawn::core
