// The data unit's dispatcher: words and lists, logic, comparison and
// arithmetic, maths, sound, dates and times, the image primitive and the
// system primitives.
//
// The evaluator reaches it through the dispatch table; other units call it
// directly as a ready-made list or word operation after pushing the inputs
// themselves (the box printer's last, butlast and lput, the video unit's
// sentence, the make-turtle dialog's item).
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Carries out `code` with `given` inputs on the value stack and answers its
// value (nil for none). A failure is recorded under the code as the failing
// primitive when none is recorded yet. A code whose part of the unit this
// program does not carry fails with kErrNotAvailable.
Node DataDispatch(Interp& L, std::uint16_t code, std::uint8_t given);

// Registers DataDispatch as the data unit's dispatcher.
void RegisterDataUnit(Interp& L);

}  // namespace kestrawn::core
