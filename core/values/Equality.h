// Logo equality of values.
//
// Two numbers are equal by value whatever their written form (3 and 3.0),
// other words by their characters (folding case while the case mode is
// insensitive), pictures when they hold the same images in the same order,
// lists element by element at any depth.
#pragma once

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Equality of a word `a` with any value `b`.
bool WordsEqual(Interp& L, Node a, Node b);
// Equality of any two values. Deep lists are walked with the value stack as
// the work list, never by machine recursion. nil and the empty list node are
// equal.
bool ValuesEqual(Interp& L, Node a, Node b);

}  // namespace kestrawn::core
