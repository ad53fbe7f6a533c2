// The stack and frame chain registries.
#include "core/heap/Roots.h"

#include "core/Interp.h"
#include "core/errors/Fatal.h"

namespace kestrawn::core {

namespace {

constexpr std::size_t kChainSlots = 16;

void PushChain(Interp& L, std::vector<Node*>& slots, Node& chain) {
  // A chain variable inside the heap would itself move.
  if (L.heap.Contains(&chain)) FatalError(L, 123);
  if (slots.size() >= kChainSlots) FatalError(L, 4);
  slots.push_back(&chain);
}

void PopChains(Interp& L, std::vector<Node*>& slots, std::size_t n) {
  if (n > slots.size()) FatalError(L, 5);
  slots.resize(slots.size() - n);
}

}  // namespace

void PushTempSt(Interp& L, Node& chain) { PushChain(L, L.roots.stacks, chain); }
void PopTempSt(Interp& L, std::size_t n) { PopChains(L, L.roots.stacks, n); }
void PushTempOp(Interp& L, Node& chain) { PushChain(L, L.roots.frames, chain); }
void PopTempOp(Interp& L, std::size_t n) { PopChains(L, L.roots.frames, n); }

}  // namespace kestrawn::core
