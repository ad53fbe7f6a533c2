// The guarded fast path: arithmetic and comparisons of integers, and make
// with such a value, run over native values instead of frames. Internal to
// core/eval.
//
// Where the parse loop expects an operand or an instruction, the items that
// follow may form an expression that calls only the integer operators and
// comparisons (and sum, difference, product, less?, greater?, equal?) on
// numbers and variables, or a make whose value is one. Such an expression is
// compiled on first use into a small tree, by running the parser's own
// tables over its items, so the tree covers exactly the items the parse loop
// would turn into that one value, in the same order of binding.
//
// Running a tree changes nothing until every guard has passed: every
// variable has a value that is an integer, no result leaves the integer
// range, no divisor is zero and no quotient inexact; for make, nobody waits
// for a value and no box shows the variable. Then the result is made and
// handed to the top frame (or stored in the variable), and the parse loop
// goes on after the last item of the expression with the class of that item
// as the previous class, as if it had read the items itself. When a guard
// fails nothing has happened, and the same items run through the parse loop,
// so errors, their names and their lines are exactly those of the slow road.
// User procedures, control forms and every other primitive never take part.
//
// A tree is kept in a side table keyed by the list cell where its expression
// starts, with the parser's context there (the kind of the top frame and the
// previous class). Node layouts are untouched. A key is good only while the
// collector has moved nothing (the heap's count of collections) and while no
// word has changed its meaning (the dictionary's meaning epoch).
#pragma once

#include "core/eval/Run.h"

namespace kestrawn::core::eval {

// Runs the compiled expression that starts at the run's line position, when
// there is one and its guards pass: answers true with the parser state moved
// past it. Answers false with nothing changed otherwise.
bool TryFastPath(Run& R);

}  // namespace kestrawn::core::eval
