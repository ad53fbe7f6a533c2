// Logic, comparison and arithmetic of two or more inputs.
//
// Beside plain numbers most of these accept vectors, lists of exactly two
// numbers [x y]: the form in which the graphics primitives give and take
// positions and directions. Adding offsets, scaling, dot products, turning a
// direction by an angle and the angle between two directions need no
// primitives of their own.
//
// Integers stay exact while the result fits in 32 bits and become extended
// reals when it does not, also at the edge of the range: negating,
// dividing or taking the absolute value of -2147483648 gives a real.
//
// The FromStack operations pop their n inputs themselves, last input first;
// the others take their inputs popped. Failures go through the error state
// and answer nil.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"
#include "core/values/Numbers.h"

namespace kestrawn::core {

struct Interp;

// and / or: the inputs are read last first until the answer is decided;
// those left are popped unread.
Node AndFromStack(Interp& L, std::uint8_t n);
Node OrFromStack(Interp& L, std::uint8_t n);
Node NotOf(Interp& L, Node v);

// equal? and <>: every input is compared with the last one.
Node EqualFromStack(Interp& L, std::uint8_t n, bool unequal);

enum class Relation : std::uint8_t { Less, Greater, LessOrEqual, GreaterOrEqual };
// greater?, less?, >= and <=: numbers (numerically), other words (as
// words), or vectors (both components), each input against the next.
Node CompareFromStack(Interp& L, std::uint8_t n, Relation relation);

// product: numbers multiply; a number scales a vector; two vectors give
// their dot product. No inputs give 1.
Node ProductFromStack(Interp& L, std::uint8_t n);

// a / b: numbers divide; a vector is divided component by component; a
// number divides a vector by turning it clockwise by that many degrees; a
// vector by a vector is the angle from the first direction to the second.
Node Quotient(Interp& L, Node a, Node b);

// div and mod of the top two values (integers, or vectors component by
// component): truncating division, and the remainder with the sign of the
// dividend.
Node DivFromStack(Interp& L);
Node ModFromStack(Interp& L);

// Unary minus and plus of a number or vector.
Node Negate(Interp& L, Node v);
Node UnaryPlus(Interp& L, Node v);

// The integer of a word that holds one as a number node: an integer word,
// or a word of a list that wraps one. Text is not read here.
bool IntegerNodeValue(const Interp& L, Node v, std::int32_t& out);

// Two-input arithmetic and comparison of [code] (the infix operators and
// sum, difference, product, less?, greater?, equal?) when both inputs on top
// of the value stack are integer words and an integer answers: the inputs
// are popped and the answer given. Otherwise nothing is touched and the
// answer is kNil, for the general routine to do the work.
Node IntegerShortcut(Interp& L, std::uint16_t code);

// acc := acc * b, and a := a / b (error 0x000E for a zero divisor).
void MultiplyNumbers(Interp& L, NumberRecord& acc, const NumberRecord& b);
bool DivideNumbers(Interp& L, NumberRecord& a, const NumberRecord& b);

// The direction of a vector as a turtle heading in degrees: 0 along +y,
// growing clockwise.
long double VectorHeading(long double x, long double y);

// The factor from degrees to radians that the angle primitives use.
inline constexpr long double kDegreeFactor = 0.01745329252L;

}  // namespace kestrawn::core
