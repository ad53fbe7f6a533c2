// The printed form of numbers.
//
// An integer prints as its decimal digits. A real is rounded to at most 18
// significant digits and written in fixed point with 18 decimals (or the
// setformat precision when asked for), trailing zeros and a trailing point
// removed. Two kinds of value are written with an exponent instead: a value
// whose magnitude, rounded to 18 significant digits, is 1e18 or more (18
// significant digits, "1.5e30"), and, without the precision setting, a value
// that is not zero but rounds to 0 at 18 decimals (15 significant digits,
// "1e-20"). The decimal point is the decimal separator. Every text fits in
// kNumberTextMax characters.
#pragma once

#include <cstddef>
#include <string>

#include "core/heap/NodeLayout.h"
#include "core/values/Numbers.h"

namespace kestrawn::core {

struct Interp;

// A bound on every text FormatNumber gives: a fixed-point text has at most a
// sign, 18 integer digits, the point and 20 decimals. (With at most 18
// significant digits the longest text is in fact 25 characters, a negative
// value with a four-digit exponent.) The character cursor of words holds
// this much.
inline constexpr std::size_t kNumberTextMax = 40;

// The text of an integer or real word node; `usePrecision` applies the
// precision set by setformat. Any other node gives an empty text.
std::string FormatNumber(const Interp& L, Node word, bool usePrecision);
std::string FormatNumber(const Interp& L, const NumberRecord& r, bool usePrecision);

}  // namespace kestrawn::core
