// Logic, comparison and arithmetic of two or more inputs.
#include "core/data/Arithmetic.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Equality.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// Computes the logic, comparison and arithmetic primitives on inputs that are numbers or
// two-number vectors. Routines that take a count pop the last input first, so they work from right
// to left. Integers stay exact while the result fits 32 bits and become extended reals beyond
// that. Failures set the error in the interpreter and answer kNil; only IntegerShortcut uses kNil
// to say that it did not handle the inputs.
constexpr std::uint16_t kErrDivideByZero = 14;
constexpr std::uint16_t kErrIntegerRange = 27;
constexpr long double kRadiansToDegrees = 57.295779513082320876798154814105170L;

bool FitsInteger(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// An exact integer result, or the extended real when it does not fit.
NumberRecord FromWide(std::int64_t v) {
  // For example, 100000 times 100000 arrives as 10000000000, which is beyond 2147483647, and
  // leaves as a real.
  if (FitsInteger(v)) return NumberRecord::Integer(static_cast<std::int32_t>(v));
  return NumberRecord::Real(static_cast<long double>(v));
}

bool IsZero(const NumberRecord& r) { return r.IsInteger() ? r.IntegerValue() == 0 : r.RealValue() == 0; }

// -1, 0 or 1 as a is below, equal to or above b: two integers exactly,
// anything else as extended reals.
int CompareNumbers(const NumberRecord& a, const NumberRecord& b) {
  // Integers are compared without conversion; one real operand is enough to send both through the
  // extended form.
  if (a.IsInteger() && b.IsInteger()) {
    std::int32_t x = a.IntegerValue(), y = b.IntegerValue();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  long double x = a.AsReal(), y = b.AsReal();
  return x < y ? -1 : (x > y ? 1 : 0);
}

bool Holds(int comparison, Relation relation) {
  switch (relation) {
    case Relation::Less: return comparison < 0;
    case Relation::Greater: return comparison > 0;
    case Relation::LessOrEqual: return comparison <= 0;
    case Relation::GreaterOrEqual: return comparison >= 0;
  }
  return false;
}

// The same node is equal to itself, so only the two relations that admit equality hold. Two words
// that both read as numbers compare by value, so 9 is less than 10; if either does not, the pair
// is compared as words.
bool WordsHold(Interp& L, Node left, Node right, Relation relation) {
  if (left == right) return relation == Relation::LessOrEqual || relation == Relation::GreaterOrEqual;
  NumberRecord a, b;
  if (ParseNumber(L, left, a) && ParseNumber(L, right, b)) return Holds(CompareNumbers(a, b), relation);
  return Holds(CompareWords(L, left, right), relation);
}

NumberRecord NegateNumber(const NumberRecord& r) {
  // Widened before the sign change, because -2147483648 has no 32-bit negative; it comes out as
  // the real 2147483648.
  if (r.IsInteger()) return FromWide(-static_cast<std::int64_t>(r.IntegerValue()));
  return NumberRecord::Real(-r.RealValue());
}

// A 32-bit integer of a number input of div and mod.
bool IntegerOperand(Interp& L, const NumberRecord& r, Node datum, std::int32_t& out) {
  // The conversion reports failure only through the error code, so the code must be clear on entry
  // for this answer to be right.
  out = NumberToLongint(L, r, datum);
  return L.errors.code == 0;
}

// One component of div or mod; false (with the error set) when the result
// has no integer.
bool DivideIntegers(Interp& L, std::int32_t a, std::int32_t b, bool mod, Node datum, std::int32_t& out) {
  // The lowest integer divided by -1 overflows in C++, for the remainder as well, so -1 never
  // reaches the operators below.
  if (b == -1) {
    // The lowest integer has no positive counterpart: its quotient by -1 is
    // beyond the range, its remainder is 0.
    if (mod) {
      out = 0;
      return true;
    }
    if (a == std::numeric_limits<std::int32_t>::min()) {
      SetError(L, kErrIntegerRange, datum);
      return false;
    }
    out = -a;
    return true;
  }
  // The caller has ruled out a zero divisor. Division truncates toward zero and the remainder
  // takes the sign of the dividend: -7 and 2 give -3 and -1.
  out = mod ? a % b : a / b;
  return true;
}

// The dividend lies under the divisor and is checked first, by peeking. A vector dividend takes a
// number or a vector as divisor: [7 9] div [2 4] gives [3 2]. A number dividend takes only a
// number.
Node DivOrMod(Interp& L, bool mod) {
  Node first = PeekValue(L, 1);
  std::int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
  NumberRecord x, y;
  bool vector = false;
  if (ParseNumber(L, first, x)) {
    if (!IntegerOperand(L, x, first, a1)) return kNil;
  } else if (GetTwoNumbers(L, first, x, y)) {
    vector = true;
    if (!IntegerOperand(L, x, first, a1) || !IntegerOperand(L, y, first, a2)) return kNil;
  } else {
    SetError(L, kErrNotANumber, first);
    return kNil;
  }
  Node second = PopValue(L);
  Rooted roots(L, second, first);
  bool vectorDivisor = false;
  if (ParseNumber(L, second, x)) {
    if (!IntegerOperand(L, x, second, b1)) return kNil;
    // A plain divisor serves both components of a vector dividend.
    b2 = b1;
  } else if (vector && GetTwoNumbers(L, second, x, y)) {
    vectorDivisor = true;
    if (!IntegerOperand(L, x, second, b1) || !IntegerOperand(L, y, second, b2)) return kNil;
  } else {
    SetError(L, kErrNotANumber, second);
    return kNil;
  }
  if (b1 == 0 || (vectorDivisor && b2 == 0)) {
    SetError(L, kErrDivideByZero);
    return kNil;
  }
  // This takes the dividend off the stack; its node is still needed as the datum of a range error.
  first = PopValue(L);
  std::int32_t r1 = 0, r2 = 0;
  if (!DivideIntegers(L, a1, b1, mod, first, r1)) return kNil;
  if (!vector) return LongintWord(L, r1);
  if (!DivideIntegers(L, a2, b2, mod, first, r2)) return kNil;
  return MakeNumberPair(L, NumberRecord::Integer(r1), NumberRecord::Integer(r2));
}

// A real at the precision of the 6-byte reals of turtle coordinates: 40
// significant bits, and the exponent range of that form.
long double RoundToTurtleReal(Interp& L, long double x) {
  if (x == 0) return 0;
  int e = 0;
  // The mantissa lies between 0.5 and 1 in size, so scaling by 2^40 puts the 40 significant bits
  // in the integer part, where rounding drops the rest. Exponents above 127 fault and those below
  // -127 become 0.
  long double m = std::frexp(x, &e);
  if (e > 127) FloatingPointFault(L);
  if (e < -127) return 0;
  return std::ldexp(std::nearbyint(std::ldexp(m, 40)), e - 40);
}

// A vector turned clockwise by `degrees`.
Node TurnVector(Interp& L, const NumberRecord& degrees, const NumberRecord& x, const NumberRecord& y) {
  long double angle = RoundToTurtleReal(L, CheckReal(L, degrees.AsReal() * kDegreeFactor));
  long double cs = RoundToTurtleReal(L, std::cos(angle));
  long double sn = RoundToTurtleReal(L, std::sin(angle));
  // When one factor rounds to exactly 1, the other may still hold a tiny remainder. Clearing it
  // keeps quarter turns exact: [0 1] turned by 90 gives [1 0].
  if (std::fabs(cs) == 1) sn = 0;
  else if (std::fabs(sn) == 1) cs = 0;
  long double vx = x.AsReal(), vy = y.AsReal();
  NumberRecord rx = NumberRecord::Real(CheckReal(L, vx * cs + vy * sn));
  NumberRecord ry = NumberRecord::Real(CheckReal(L, vy * cs - vx * sn));
  return MakeNumberPair(L, rx, ry);
}

// A number or a vector input; false with the number error otherwise.
bool NumberOrVector(Interp& L, Node v, bool& vector, NumberRecord& a, NumberRecord& b) {
  // For a plain number only the first record is filled, so callers may read the second one only
  // when the vector flag is set.
  vector = false;
  if (ParseNumber(L, v, a)) return true;
  if (GetTwoNumbers(L, v, a, b)) {
    vector = true;
    return true;
  }
  SetError(L, kErrNotANumber, v);
  return false;
}

}  // namespace

// Accepts only a word already stored as a 32-bit integer, directly or behind a prefixed word whose
// prefix is 0. Digits held as text answer false, since nothing is parsed here.
bool IntegerNodeValue(const Interp& L, Node v, std::int32_t& out) {
  if (v == kNil) return false;
  if (TagOf(L, v) == Tag::Prefixed) {
    const auto* p = At<PrefixedWord>(L, v);
    if (p->prefix != 0) return false;
    v = p->ref;
    if (v == kNil) return false;
  }
  if (TagOf(L, v) != Tag::Word) return false;
  const auto* w = At<WordNode>(L, v);
  if (w->subtype != kLongWord) return false;
  std::memcpy(&out, w->Data(), 4);
  return true;
}

// A fast path for two stored integers. The values are only peeked at until the result is certain,
// so kNil leaves the stack untouched for the general routine; 2147483647 plus 1 overflows and goes
// that way.
Node IntegerShortcut(Interp& L, std::uint16_t code) {
  std::int32_t a = 0, b = 0;
  if (!IntegerNodeValue(L, PeekValue(L, 1), a) || !IntegerNodeValue(L, PeekValue(L, 0), b)) return kNil;
  std::int32_t n = 0;
  // Stays -1 for arithmetic; a comparison sets 0 or 1, which later selects a truth word over a
  // number.
  int truth = -1;
  switch (code) {
    case kCodeSum:
    case kCodePlusSign:
      if (__builtin_add_overflow(a, b, &n)) return kNil;
      break;
    case kCodeDifference:
    case kCodeMinusSign:
      if (__builtin_sub_overflow(a, b, &n)) return kNil;
      break;
    case kCodeProduct:
    case kCodeTimesSign:
      if (__builtin_mul_overflow(a, b, &n)) return kNil;
      break;
    case kCodeLessP:
    case kCodeLessSign: truth = a < b; break;
    case kCodeGreaterP:
    case kCodeGreaterSign: truth = a > b; break;
    case kCodeLessEqualSign: truth = a <= b; break;
    case kCodeGreaterEqualSign: truth = a >= b; break;
    case kCodeEqualP:
    case kCodeEqualSign: truth = a == b; break;
    case kCodeNotEqualSign: truth = a != b; break;
    default:
      return kNil;
  }
  DropValues(L, 2);
  if (truth >= 0) return TruthWord(L, truth == 1);
  return LongintWord(L, n);
}

// Two 32-bit factors cannot overflow the 64-bit product, so the range is checked only afterwards.
void MultiplyNumbers(Interp& L, NumberRecord& acc, const NumberRecord& b) {
  if (acc.IsInteger() && b.IsInteger()) {
    acc = FromWide(static_cast<std::int64_t>(acc.IntegerValue()) * b.IntegerValue());
    return;
  }
  acc.SetReal(CheckReal(L, acc.AsReal() * b.AsReal()));
}

bool DivideNumbers(Interp& L, NumberRecord& a, const NumberRecord& b) {
  if (IsZero(b)) {
    SetError(L, kErrDivideByZero);
    return false;
  }
  if (a.IsInteger() && b.IsInteger()) {
    std::int64_t x = a.IntegerValue(), y = b.IntegerValue();
    // Integers stay integers only when the division is exact: 6 by 3 gives 2, while 7 by 2 falls
    // through to the real 3.5.
    if (x % y == 0) {
      a = FromWide(x / y);
      return true;
    }
  }
  a.SetReal(CheckReal(L, a.AsReal() / b.AsReal()));
  return true;
}

// Headings run clockwise from the positive y axis, and the zero vector gets 0. The quadrant is
// chosen by sign: (1, -1) gives 180 - 45 = 135 and (-1, 1) gives 360 - 45 = 315.
long double VectorHeading(long double x, long double y) {
  if (y == 0) return x == 0 ? 0 : (x > 0 ? 90 : 270);
  if (y > 0) return x >= 0 ? std::atan(x / y) * kRadiansToDegrees : 360 - std::atan(-x / y) * kRadiansToDegrees;
  return x >= 0 ? 180 - std::atan(-x / y) * kRadiansToDegrees : 180 + std::atan(x / y) * kRadiansToDegrees;
}

Node AndFromStack(Interp& L, std::uint8_t n) {
  bool result = true;
  bool decided = false;
  for (int i = 0; i < n && L.errors.code == 0; ++i) {
    Node v = PopValue(L);
    // Once decided, the remaining inputs are still popped to clear the stack but no longer tested,
    // so a non-truth value among them raises no error.
    if (decided) continue;
    if (!TestTruth(L, v)) {
      if (L.errors.code != 0) return kNil;
      result = false;
      decided = true;
    }
  }
  return TruthWord(L, result);
}

Node OrFromStack(Interp& L, std::uint8_t n) {
  bool result = false;
  bool decided = false;
  for (int i = 0; i < n && L.errors.code == 0; ++i) {
    Node v = PopValue(L);
    if (decided) continue;
    bool t = TestTruth(L, v);
    // A false answer may also mean a failed test, so the error is checked before the value is
    // used.
    if (L.errors.code != 0) return kNil;
    if (t) {
      result = true;
      decided = true;
    }
  }
  return TruthWord(L, result);
}

Node NotOf(Interp& L, Node v) {
  bool t = TestTruth(L, v);
  if (L.errors.code != 0) return kNil;
  return TruthWord(L, !t);
}

// Every input is compared with the last one, not with its neighbour. With [unequal] the answer is
// true as soon as one differs, so 1 1 2 gives true; no inputs count as equal.
Node EqualFromStack(Interp& L, std::uint8_t n, bool unequal) {
  bool all = true;
  if (n > 0) {
    Node reference = PopValue(L);
    Node x = kNil;
    Rooted roots(L, reference, x);
    for (int i = 1; i < n; ++i) {
      x = PopValue(L);
      if (all && !ValuesEqual(L, x, reference)) all = false;
    }
  }
  return TruthWord(L, unequal ? !all : all);
}

// Checks a chain of neighbours from the right: for 1 < 2 < 3 it tests 2 < 3, then 1 < 2. The last
// input decides whether all are compared as words or as vectors. A vector relation must hold in
// both components, so [1 7] < [2 6] is false.
Node CompareFromStack(Interp& L, std::uint8_t n, Relation relation) {
  if (n == 0) return TruthWord(L, true);
  Node right = PopValue(L);
  Node left = kNil;
  Rooted roots(L, right, left);
  NumberRecord rx, ry;
  bool words = IsWord(L, right) && !IsPicture(L, right);
  if (!words && !GetTwoNumbers(L, right, rx, ry)) {
    CheckNotPicture(L, right);
    return kNil;
  }
  bool result = true;
  for (int i = 1; i < n; ++i) {
    left = PopValue(L);
    if (words) {
      // Inputs are still popped and checked after the chain has failed, so a wrong type is
      // reported either way.
      if (CheckNotPicture(L, left)) return kNil;
      if (result) result = WordsHold(L, left, right, relation);
    } else {
      NumberRecord lx, ly;
      if (GetNumberPair(L, left, lx, ly)) return kNil;
      if (result) result = Holds(CompareNumbers(lx, rx), relation) && Holds(CompareNumbers(ly, ry), relation);
      rx = lx;
      ry = ly;
    }
    right = left;
  }
  return TruthWord(L, result);
}

// Folds from the last input, starting at 1 when there is none. A number scales a vector, and two
// vectors collapse to their dot product, so grouping matters: [5 6] [1 2] [3 4] first gives 3 + 8
// = 11, then [55 66].
Node ProductFromStack(Interp& L, std::uint8_t n) {
  enum class Mode { Empty, Scalar, Vector } mode = Mode::Empty;
  NumberRecord s = NumberRecord::Integer(1);
  NumberRecord vx, vy;
  for (int i = 0; i < n; ++i) {
    Node v = PopValue(L);
    NumberRecord a, b;
    if (ParseNumber(L, v, a)) {
      if (mode == Mode::Empty) {
        s = a;
        mode = Mode::Scalar;
      } else if (mode == Mode::Scalar) {
        MultiplyNumbers(L, s, a);
      } else {
        MultiplyNumbers(L, vx, a);
        MultiplyNumbers(L, vy, a);
      }
    } else if (GetTwoNumbers(L, v, a, b)) {
      if (mode == Mode::Empty) {
        vx = a;
        vy = b;
        mode = Mode::Vector;
      } else if (mode == Mode::Scalar) {
        vx = s;
        vy = s;
        MultiplyNumbers(L, vx, a);
        MultiplyNumbers(L, vy, b);
        mode = Mode::Vector;
      } else {
        // The dot product.
        MultiplyNumbers(L, vx, a);
        MultiplyNumbers(L, vy, b);
        s = vx;
        AddNumbers(L, s, vy);
        mode = Mode::Scalar;
      }
    } else {
      SetError(L, kErrNotANumber, v);
      return kNil;
    }
  }
  if (mode == Mode::Vector) return MakeNumberPair(L, vx, vy);
  return NumberWord(L, s);
}

// The meaning depends on the kinds of input. A vector by a number divides both components, a
// number by a vector turns that vector clockwise by the number of degrees, and two vectors give
// the angle between their headings.
Node Quotient(Interp& L, Node a, Node b) {
  bool divisorVector = false, dividendVector = false;
  NumberRecord b1, b2, a1, a2;
  if (!NumberOrVector(L, b, divisorVector, b1, b2)) return kNil;
  if (!NumberOrVector(L, a, dividendVector, a1, a2)) return kNil;
  if (!dividendVector && !divisorVector) {
    if (!DivideNumbers(L, a1, b1)) return kNil;
    return NumberWord(L, a1);
  }
  if (dividendVector && !divisorVector) {
    if (!DivideNumbers(L, a1, b1) || !DivideNumbers(L, a2, b1)) return kNil;
    return MakeNumberPair(L, a1, a2);
  }
  if (!dividendVector) return TurnVector(L, a1, b1, b2);
  // The turn leads from the dividend to the divisor and is not brought into 0 to 360: [1 0] by [0
  // 1] gives 0 - 90 = -90.
  long double turn = VectorHeading(b1.AsReal(), b2.AsReal()) - VectorHeading(a1.AsReal(), a2.AsReal());
  return NumberWord(L, NumberRecord::Real(turn));
}

Node DivFromStack(Interp& L) { return DivOrMod(L, false); }
Node ModFromStack(Interp& L) { return DivOrMod(L, true); }

Node Negate(Interp& L, Node v) {
  bool vector = false;
  NumberRecord a, b;
  if (!NumberOrVector(L, v, vector, a, b)) return kNil;
  if (vector) return MakeNumberPair(L, NegateNumber(a), NegateNumber(b));
  return NumberWord(L, NegateNumber(a));
}

// Changes no value but still checks the input, and answers a newly made number or pair.
Node UnaryPlus(Interp& L, Node v) {
  bool vector = false;
  NumberRecord a, b;
  if (!NumberOrVector(L, v, vector, a, b)) return kNil;
  if (vector) return MakeNumberPair(L, a, b);
  return NumberWord(L, a);
}

}  // namespace kestrawn::core
