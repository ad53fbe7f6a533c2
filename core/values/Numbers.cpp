// Numbers: reading, number words, conversion and arithmetic with promotion.
#include "core/values/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/text/StringUtil.h"
#include "core/values/Predicates.h"

namespace kestrawn::core {

namespace {

// Internal error when a floating-point fault happens before the top level
// has armed its catch frame.
constexpr int kFaultWithoutCatchFrame = 1028;
constexpr std::uint16_t kErrOutOfRange = 6;
constexpr std::uint16_t kErrRealTooBigForInteger = 27;

// A decimal integer of an optional sign and digits only that fits 32 bits.
bool TextToLongint(std::string_view text, std::int32_t& n) {
  std::size_t i = 0;
  bool negative = false;
  // The increment moves past the sign only when there is one; of the two signs, only '-' sets
  // `negative`.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Nothing left after the sign means no digits at all, so "" and "+" are refused here instead of
  // reading as 0.
  if (i == text.size()) return false;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // The limit is one above the largest 32-bit integer, so that the digits of "-2147483648" get
    // through. Testing after each digit also keeps the 64-bit `value` from overflowing on a very
    // long text. An unsigned "2147483648" passes here and is refused below, once the sign has been
    // applied.
    if (value > std::int64_t{1} << 31) return false;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return false;
  n = static_cast<std::int32_t>(value);
  return true;
}

// Tries the exact integer form first: "12" stays an integer, while "12.", "1e2" and "3000000000"
// become reals. `r` is written only when the answer is true.
bool TextToNumber(Interp& L, std::string_view text, NumberRecord& r) {
  // This test has to come before the conversion. strtold also accepts texts such as "inf", "0x10"
  // or leading blanks and stops at the first character it cannot use, and with a null end pointer
  // that would go unnoticed.
  if (!IsNumberSyntax(text, L.values.decimalSeparator)) return false;
  std::int32_t n;
  if (TextToLongint(text, n)) {
    r.SetInteger(n);
    return true;
  }
  std::string copy(text);
  // The syntax allows at most one point, so replacing the first separator is enough. A text
  // written with '.' under another separator is found to have none and stays as it is.
  std::size_t sep = copy.find(L.values.decimalSeparator);
  if (sep != std::string::npos) copy[sep] = '.';
  errno = 0;
  long double x = strtold_l(copy.c_str(), nullptr, CLocale());
  // Beyond the extended range the conversion overflows, as the arithmetic
  // would; a value too small to hold becomes 0 or a denormal, which is fine.
  if (std::isinf(x)) FloatingPointFault(L);
  r.SetReal(x);
  return true;
}

}  // namespace

// Control does not return to the caller: the error is stored and execution goes on at the catch
// frame. An error already pending is overwritten, and nothing after a faulting call in the caller
// is run.
[[noreturn]] void FloatingPointFault(Interp& L) {
  if (L.catchDepth == 0) FatalError(L, kFaultWithoutCatchFrame);
  L.errors.code = kErrFloatingPoint;
  L.errors.datum = L.emptyList;
  ResumeAtCatchFrame(L);
}

long double CheckReal(Interp& L, long double x) {
  if (!std::isfinite(x)) FloatingPointFault(L);
  return x;
}

bool ParseNumber(Interp& L, Node v, NumberRecord& r) {
  // The candidate is nil or a word node, never a record or prefixed word, which is what makes the
  // WordNode access below valid. Its subtype may still be anything, hence the default case.
  Node w = NumberCandidate(L, v);
  if (w == kNil) return false;
  const auto* word = At<WordNode>(L, w);
  switch (word->subtype) {
    case kLongWord: {
      std::int32_t n;
      std::memcpy(&n, word->Data(), 4);
      r.SetInteger(n);
      return true;
    }
    case kRealWord:
      r.SetReal(LoadReal(word->Data()));
      return true;
    case kTextWord: {
      std::string text(reinterpret_cast<const char*>(word->Data()), word->length);
      return TextToNumber(L, text, r);
    }
    default:
      // Pictures, and the subtypes 3 and 4 that no valid number has.
      return false;
  }
}

bool NumberInput(Interp& L, Node v, NumberRecord& r) {
  if (ParseNumber(L, v, r)) return true;
  SetError(L, kErrNotANumber, v);
  return false;
}

bool PopNumber(Interp& L, NumberRecord& r) { return NumberInput(L, PopValue(L), r); }

// The second input lies on top of the stack, so `b` is read before `a`. Both values are popped
// before the outcome is tested, which keeps the stack depth the same on failure; the first is then
// not read at all, so the error stays that of the second.
bool PopTwoNumbers(Interp& L, NumberRecord& a, NumberRecord& b) {
  bool second = PopNumber(L, b);
  Node first = PopValue(L);
  return second && NumberInput(L, first, a);
}

Node NumberWord(Interp& L, const NumberRecord& r) {
  return r.IsInteger() ? LongintWord(L, r.IntegerValue()) : RealWord(L, r.RealValue());
}

Node LongintWord(Interp& L, std::int32_t n) {
  Node w = NewWord(L, kLongWord, 4);
  std::memcpy(At<WordNode>(L, w)->Data(), &n, 4);
  return w;
}

Node RealWord(Interp& L, long double x) {
  // The check comes before the allocation, so no word node is ever made for an infinity or a NaN.
  CheckReal(L, x);
  Node w = NewWord(L, kRealWord, 10);
  StoreReal(At<WordNode>(L, w)->Data(), x);
  return w;
}

std::int32_t NumberToLongint(Interp& L, const NumberRecord& r, Node datum) {
  if (r.IsInteger()) return r.IntegerValue();
  // Truncating before the range tests lets the fraction drop first: 2147483647.9 becomes
  // 2147483647 and fits, and -2147483648.5 becomes -2147483648 and fits too.
  long double x = std::trunc(r.RealValue());
  if (std::isnan(x)) {
    SetError(L, kErrNotANumber, datum);
    return 0;
  }
  // Saturate: a count or coordinate far out of range acts as the nearest
  // integer, so that a huge negative repeat count runs nothing.
  if (x > static_cast<long double>(std::numeric_limits<std::int32_t>::max())) {
    SetError(L, kErrRealTooBigForInteger, datum);
    return std::numeric_limits<std::int32_t>::max();
  }
  if (x < static_cast<long double>(std::numeric_limits<std::int32_t>::min())) {
    SetError(L, kErrRealTooBigForInteger, datum);
    return std::numeric_limits<std::int32_t>::min();
  }
  // Converting an out-of-range or NaN real to an integer is undefined in C++, so this line relies
  // on the three tests above.
  return static_cast<std::int32_t>(x);
}

std::int32_t IntegerInRange(Interp& L, Node v, std::int32_t low, std::int32_t high) {
  // Besides keeping the earlier error, this guarantees that the code is 0 from here on, so the
  // reset further down can only clear an error that NumberToLongint has just set.
  if (L.errors.code != 0) return 0;
  Rooted roots(L, v);
  NumberRecord r;
  std::int32_t n = 0;
  bool failed = !ParseNumber(L, v, r);
  if (!failed) {
    n = NumberToLongint(L, r, v);
    // A saturated value is fine (the range test below judges it); only a NaN
    // has no value at all.
    failed = L.errors.code == kErrNotANumber;
    L.errors.code = 0;
    L.errors.datum = L.emptyList;
  }
  // With 1 and 10 as bounds, 3e9 saturates to 2147483647 and fails here. With no range (low >=
  // high) the same input passes and the saturated value is returned without an error.
  if (!failed && low < high && (n < low || n > high)) failed = true;
  if (!failed) return n;
  if (low >= high) {
    SetError(L, kErrNotANumber, v);
  } else {
    // The datum is built from its last element to its first: [v], then [high v], then [low high
    // v]. For the value 12 with bounds 1 and 10 it is [1 10 12].
    Node list = Cons(L, v, kNil);
    Rooted listRoot(L, list);
    Node h = LongintWord(L, high);
    list = Cons(L, h, list);
    Node l = LongintWord(L, low);
    list = Cons(L, l, list);
    SetError(L, kErrOutOfRange, list);
  }
  // After a range error this is the offending value, not 0, so a caller must look at the error
  // code before using the result.
  return n;
}

std::int32_t PopIntegerInRange(Interp& L, std::int32_t low, std::int32_t high) {
  Node v = PopValue(L);
  return IntegerInRange(L, v, low, high);
}

// The sum goes to a local first because the builtin stores the wrapped value even on overflow; `a`
// must still hold its old value for the real addition. 2147483647 + 1 thus becomes the real
// 2147483648. A real result is not turned back into an integer by later additions.
void AddNumbers(Interp& L, NumberRecord& a, const NumberRecord& b) {
  if (a.IsInteger() && b.IsInteger()) {
    std::int32_t sum;
    if (!__builtin_add_overflow(a.IntegerValue(), b.IntegerValue(), &sum)) {
      a.SetInteger(sum);
      return;
    }
  }
  a.SetReal(CheckReal(L, a.AsReal() + b.AsReal()));
}

// Works as AddNumbers does: -2147483648 - 1 overflows and becomes the real -2147483649.
void SubtractNumbers(Interp& L, NumberRecord& a, const NumberRecord& b) {
  if (a.IsInteger() && b.IsInteger()) {
    std::int32_t difference;
    if (!__builtin_sub_overflow(a.IntegerValue(), b.IntegerValue(), &difference)) {
      a.SetInteger(difference);
      return;
    }
  }
  a.SetReal(CheckReal(L, a.AsReal() - b.AsReal()));
}

bool NumbersEqual(const NumberRecord& a, const NumberRecord& b) {
  if (a.IsInteger() && b.IsInteger()) return a.IntegerValue() == b.IntegerValue();
  // Extended reals hold every 32-bit integer exactly, so the integer 2 and the real 2.0 are equal
  // and no rounding enters from the conversion.
  return a.AsReal() == b.AsReal();
}

bool NumberRecordGreater(const NumberRecord& a, const NumberRecord& b) {
  if (a.IsInteger() && b.IsInteger()) return a.IntegerValue() > b.IntegerValue();
  return a.AsReal() > b.AsReal();
}

int NumberRecordSign(const NumberRecord& r) {
  long double x = r.AsReal();
  return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// False means either "not greater" or "not both numbers"; a caller that must tell these apart has
// to check the operands itself.
bool NumberGreater(Interp& L, Node x, Node y) {
  NumberRecord a, b;
  return ParseNumber(L, x, a) && ParseNumber(L, y, b) && NumberRecordGreater(a, b);
}

int NumberSign(Interp& L, Node v) {
  NumberRecord r;
  return ParseNumber(L, v, r) ? NumberRecordSign(r) : 0;
}

namespace {

// The two elements of a list of exactly two elements.
bool TwoElements(const Interp& L, Node v, Node& x, Node& y) {
  if (v == kNil || TagOf(L, v) != Tag::List) return false;
  const auto* first = At<ListNode>(L, v);
  if (first->rest == kNil || TagOf(L, first->rest) != Tag::List) return false;
  const auto* second = At<ListNode>(L, first->rest);
  // A third element disqualifies the list; `x` and `y` are set only once the length is known to be
  // exactly two.
  if (second->rest != kNil) return false;
  x = first->first;
  y = second->first;
  return true;
}

}  // namespace

bool GetTwoNumbers(Interp& L, Node v, NumberRecord& a, NumberRecord& b) {
  Node x, y;
  return TwoElements(L, v, x, y) && ParseNumber(L, x, a) && ParseNumber(L, y, b);
}

// The answer is inverted compared with GetTwoNumbers: true means failure, so callers test it with
// `!` to go on.
bool GetNumberPair(Interp& L, Node v, NumberRecord& a, NumberRecord& b) {
  Node x, y;
  if (!TwoElements(L, v, x, y)) {
    SetError(L, kErrNotAPair, v);
    return true;
  }
  // The elements are read in order and the second is skipped when the first fails, so if both are
  // bad the error names `x`.
  return !NumberInput(L, x, a) || !NumberInput(L, y, b);
}

// The list is built back to front, and it is rooted because making the word for `a` allocates
// while the list is held only here.
Node MakeNumberPair(Interp& L, const NumberRecord& a, const NumberRecord& b) {
  Node y = NumberWord(L, b);
  Node list = Cons(L, y, kNil);
  Rooted roots(L, list);
  Node x = NumberWord(L, a);
  return Cons(L, x, list);
}

// Values are popped from the last input to the first, and the sum is formed in that order. It can
// decide the kind of the result: inputs -1, 1, 2147483647 overflow at the second step and give a
// real, while the reverse order stays an integer. With n = 0 the result is the integer 0.
Node SumFromStack(Interp& L, std::uint8_t n) {
  enum class Mode { Undecided, Numbers, Pairs } mode = Mode::Undecided;
  NumberRecord sumX = NumberRecord::Integer(0);
  NumberRecord sumY = NumberRecord::Integer(0);
  bool failed = false;
  for (std::uint8_t i = 0; i < n; ++i) {
    Node v = PopValue(L);
    // After a failure the remaining values are still popped, so the stack always ends n values
    // lower, and the first error found is kept.
    if (failed) continue;
    NumberRecord a, b;
    switch (mode) {
      case Mode::Undecided:
        if (ParseNumber(L, v, a)) {
          mode = Mode::Numbers;
          AddNumbers(L, sumX, a);
        } else if (GetTwoNumbers(L, v, a, b)) {
          mode = Mode::Pairs;
          AddNumbers(L, sumX, a);
          AddNumbers(L, sumY, b);
        } else {
          SetError(L, kErrNotANumber, v);
          failed = true;
        }
        break;
      case Mode::Numbers:
        if (NumberInput(L, v, a)) AddNumbers(L, sumX, a);
        else failed = true;
        break;
      case Mode::Pairs:
        if (!GetNumberPair(L, v, a, b)) {
          AddNumbers(L, sumX, a);
          AddNumbers(L, sumY, b);
        } else {
          failed = true;
        }
        break;
    }
  }
  if (failed) return kNil;
  return mode == Mode::Pairs ? MakeNumberPair(L, sumX, sumY) : NumberWord(L, sumX);
}

// The top value, the one to be subtracted, decides whether numbers or pairs are expected; the
// other must then match. Both are popped before any test, so each failure path leaves the stack
// equally deep.
Node DifferenceOfTop(Interp& L) {
  Node b = PopValue(L);
  Node a = PopValue(L);
  NumberRecord b1, b2, a1, a2;
  if (ParseNumber(L, b, b1)) {
    if (!NumberInput(L, a, a1)) return kNil;
    SubtractNumbers(L, a1, b1);
    return NumberWord(L, a1);
  }
  // The form of GetTwoNumbers that sets no error is used because `b` is only being probed here;
  // the error for a value that is neither number nor pair is set at the end.
  if (GetTwoNumbers(L, b, b1, b2)) {
    if (GetNumberPair(L, a, a1, a2)) return kNil;
    SubtractNumbers(L, a1, b1);
    SubtractNumbers(L, a2, b2);
    return MakeNumberPair(L, a1, a2);
  }
  SetError(L, kErrNotANumber, b);
  return kNil;
}

}  // namespace kestrawn::core
