// Numbers: the NumberRecord, reading words as numbers, number words, and
// arithmetic that keeps integers exact until they overflow.
//
// A number typed by the user is a text word; a computed one is a word node of
// subtype 1 (a 32-bit integer) or 2 (an extended real). Arithmetic works on a
// NumberRecord taken out of either form and turns the result back into a
// number word. Reals never hold an infinity or a NaN: a result that is not
// finite is a floating-point fault (error 28 at the armed catch frame).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

enum NumberKind : std::uint8_t { kIntegerNumber = 1, kRealNumber = 2 };

#pragma pack(push, 1)
// Eleven bytes, as extensions see it: a kind byte, then a 4-byte integer or a
// 10-byte extended real.
struct NumberRecord {
  std::uint8_t kind = kIntegerNumber;
  std::uint8_t value[10] = {};

  static NumberRecord Integer(std::int32_t n) {
    NumberRecord r;
    r.SetInteger(n);
    return r;
  }
  static NumberRecord Real(long double x) {
    NumberRecord r;
    r.SetReal(x);
    return r;
  }
  bool IsInteger() const { return kind == kIntegerNumber; }
  std::int32_t IntegerValue() const {
    std::int32_t n;
    std::memcpy(&n, value, 4);
    return n;
  }
  long double RealValue() const { return LoadReal(value); }
  // The value in extended precision, whatever the kind.
  long double AsReal() const { return IsInteger() ? static_cast<long double>(IntegerValue()) : RealValue(); }
  void SetInteger(std::int32_t n) {
    kind = kIntegerNumber;
    std::memset(value, 0, sizeof value);
    std::memcpy(value, &n, 4);
  }
  void SetReal(long double x) {
    kind = kRealNumber;
    StoreReal(value, x);
  }
};
#pragma pack(pop)
static_assert(sizeof(NumberRecord) == 11);

// Floating-point faults: error 28 at the innermost armed catch frame (an
// internal error when none is armed yet).
[[noreturn]] void FloatingPointFault(Interp& L);
// `x` itself when finite; otherwise the fault above.
long double CheckReal(Interp& L, long double x);

// Reads a word as a number: a number word node by its data, a text by the
// number syntax (an integer that fits 32 bits stays an integer, anything else
// becomes a real), a word record by its name, a prefixed word without a prefix
// by the word it wraps. False, without an error, for anything else. A text
// whose value lies beyond the extended range is a floating-point fault.
bool ParseNumber(Interp& L, Node v, NumberRecord& r);
// ParseNumber, else error 0x1002 with `v` as datum.
bool NumberInput(Interp& L, Node v, NumberRecord& r);
// Pops a value and reads it as NumberInput does.
bool PopNumber(Interp& L, NumberRecord& r);
// Pops the second input, then the first; when the second fails the first is
// still popped and dropped.
bool PopTwoNumbers(Interp& L, NumberRecord& a, NumberRecord& b);

// New number words. RealWord faults on a value that is not finite.
Node NumberWord(Interp& L, const NumberRecord& r);
Node LongintWord(Interp& L, std::int32_t n);
Node RealWord(Interp& L, long double x);

// A number as a 32-bit integer: reals are truncated toward zero. A real
// beyond the range saturates (above to 2147483647, below to -2147483648) and
// sets error 27; a NaN answers 0 and sets error 0x1002. `datum` is the datum
// of either error: the input the number came from, when the caller has it.
std::int32_t NumberToLongint(Interp& L, const NumberRecord& r, Node datum = kNil);
// The integer value of `v`; with low < high it must lie in [low, high] (error
// 6, datum [low high v]); with low >= high (no range) a failure is 0x1002 with
// datum v. Nothing happens, and the answer is 0, when an error is pending.
std::int32_t IntegerInRange(Interp& L, Node v, std::int32_t low, std::int32_t high);
std::int32_t PopIntegerInRange(Interp& L, std::int32_t low, std::int32_t high);

// a := a + b and a := a - b. Two integers stay an integer unless the exact
// result overflows 32 bits, then the result is the extended real; any real
// operand gives a real.
void AddNumbers(Interp& L, NumberRecord& a, const NumberRecord& b);
void SubtractNumbers(Interp& L, NumberRecord& a, const NumberRecord& b);
// Numeric order and sign: two integers compare exactly, anything else as
// extended reals.
bool NumbersEqual(const NumberRecord& a, const NumberRecord& b);
bool NumberRecordGreater(const NumberRecord& a, const NumberRecord& b);
int NumberRecordSign(const NumberRecord& r);
// The same for number words; both must read as numbers (false / 0 otherwise).
bool NumberGreater(Interp& L, Node x, Node y);
int NumberSign(Interp& L, Node v);

// Number pairs [x y]. GetTwoNumbers sets no error; GetNumberPair answers true
// on failure: 0x1102 (datum v) for a list that is not of two elements, 0x1002
// (datum the element) for an element that is no number.
bool GetTwoNumbers(Interp& L, Node v, NumberRecord& a, NumberRecord& b);
bool GetNumberPair(Interp& L, Node v, NumberRecord& a, NumberRecord& b);
Node MakeNumberPair(Interp& L, const NumberRecord& a, const NumberRecord& b);

// The engines of sum and difference: the sum of the top n values (numbers,
// or all number pairs, decided by the last input), and the difference of the
// top two. nil with the error set on failure.
Node SumFromStack(Interp& L, std::uint8_t n);
Node DifferenceOfTop(Interp& L);

}  // namespace kestrawn::core
