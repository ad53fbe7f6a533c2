// The heap checker: a full audit of the heap's structure, run after every
// collection in debug builds and on demand (KESTRAWN_HEAP_CHECK=1).
#pragma once

#include <optional>
#include <string>

namespace kestrawn::core {

struct Interp;

// Answers the first fault found, or nullopt for a sound heap: chains linked
// both ways; nodes that tile each region exactly, with valid tags; word
// records only in the permanent chain; every reference in a node or a root
// naming the start of a live node; no reference from an older young region
// into a newer one except through word records, stack cells, frames and
// turtles; image chains holding only their region's images.
std::optional<std::string> VerifyHeap(const Interp& L);

// VerifyHeap, ending the program with the fault on standard error.
void CheckHeap(const Interp& L);

}  // namespace kestrawn::core
