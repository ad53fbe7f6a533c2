// The maths primitives: rounding, roots, logarithms, trigonometry in degrees,
// and random numbers.
//
// Angles are degrees turning by the same factor as turtle headings, the
// five-digit constant below and not pi/180 to full precision, so that a
// program gets the same sines whatever it computes them for. Every result
// goes through RealWord, which turns a result that is not finite into the
// floating-point fault (error 28).
#include "core/library/MathPrimitives.h"

#include <cmath>

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/library/IntegerInput.h"
#include "core/library/Random.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"

namespace kestrawn::core {

namespace {

constexpr long double kDegree = 0.01745329252L;

constexpr std::uint16_t kErrLogOfNonPositive = 0x0902;
constexpr std::uint16_t kErrRootOfNegative = 0x0A02;
constexpr std::uint16_t kErrTangentUndefined = 0x0B02;
constexpr int kInternalUnknownCode = 26;

// A vector input: a list (of two numbers, else the pair errors).
bool IsVectorInput(const Interp& L, Node v) { return v != kNil && TagOf(L, v) == Tag::List; }

// Truncation toward zero into a 32-bit integer; an integer stays as it is.
NumberRecord Truncated(Interp& L, const NumberRecord& r, Node datum) {
  if (r.IsInteger()) return r;
  return NumberRecord::Integer(NumberToLongint(L, r, datum));
}

// Rounding to the nearest integral value, halves to the even neighbour; the
// result stays a real.
NumberRecord Rounded(const NumberRecord& r) {
  if (r.IsInteger()) return r;
  return NumberRecord::Real(std::nearbyintl(r.RealValue()));
}

// int and round: a number, or a vector with each component done alike.
Node IntOrRound(Interp& L, Node v, bool round) {
  if (IsVectorInput(L, v)) {
    NumberRecord x, y;
    if (GetNumberPair(L, v, x, y)) return kNil;
    if (round) return MakeNumberPair(L, Rounded(x), Rounded(y));
    Node first = ListFirst(L, v);
    Node second = ListFirst(L, ListRest(L, v));
    x = Truncated(L, x, first);
    if (L.errors.code == 0) y = Truncated(L, y, second);
    if (L.errors.code != 0) return kNil;
    return MakeNumberPair(L, x, y);
  }
  NumberRecord r;
  if (!NumberInput(L, v, r)) return kNil;
  if (r.IsInteger()) return v;
  if (round) return RealWord(L, Rounded(r).RealValue());
  std::int32_t n = NumberToLongint(L, r, v);
  if (L.errors.code != 0) return kNil;
  return LongintWord(L, n);
}

Node Abs(Interp& L, Node v) {
  if (IsVectorInput(L, v)) {
    NumberRecord x, y;
    if (GetNumberPair(L, v, x, y)) return kNil;
    long double a = x.AsReal(), b = y.AsReal();
    return RealWord(L, std::sqrt(CheckReal(L, a * a + b * b)));
  }
  NumberRecord r;
  if (!NumberInput(L, v, r)) return kNil;
  if (NumberRecordSign(r) >= 0) return v;
  if (r.IsInteger()) {
    // The negation of the smallest integer is beyond 32 bits: it becomes a
    // real, as the other arithmetic does on overflow.
    if (r.IntegerValue() == INT32_MIN) return RealWord(L, -static_cast<long double>(INT32_MIN));
    return LongintWord(L, -r.IntegerValue());
  }
  return RealWord(L, -r.RealValue());
}

// The input of the one-input real functions, popped and read as a number.
bool PopReal(Interp& L, long double& x, Node& input) {
  input = PopValue(L);
  NumberRecord r;
  if (!NumberInput(L, input, r)) return false;
  x = r.AsReal();
  return true;
}

Node Sqrt(Interp& L) {
  long double x;
  Node input;
  if (!PopReal(L, x, input)) return kNil;
  if (x < 0) {
    SetError(L, kErrRootOfNegative, input);
    return kNil;
  }
  return RealWord(L, std::sqrt(x));
}

Node Ln(Interp& L) {
  long double x;
  Node input;
  if (!PopReal(L, x, input)) return kNil;
  if (!(x > 0)) {
    SetError(L, kErrLogOfNonPositive, input);
    return kNil;
  }
  return RealWord(L, std::log(x));
}

Node Tan(Interp& L) {
  long double x;
  Node input;
  if (!PopReal(L, x, input)) return kNil;
  long double c = std::cos(x * kDegree);
  if (std::fabs(c) < 0.000001L) {
    SetError(L, kErrTangentUndefined, input);
    return kNil;
  }
  return RealWord(L, std::sin(x * kDegree) / c);
}

// arctan, cos, sin and exp read their input with PopNumber.
Node Transcendental(Interp& L, std::uint16_t code) {
  NumberRecord r;
  if (!PopNumber(L, r)) return kNil;
  long double x = r.AsReal();
  switch (code) {
    case kCodeArctan: return RealWord(L, std::atan(x) / kDegree);
    case kCodeCos: return RealWord(L, std::cos(x * kDegree));
    case kCodeSin: return RealWord(L, std::sin(x * kDegree));
    default: return RealWord(L, std::exp(x));
  }
}

Node Random(Interp& L, Node v) {
  if (IsVectorInput(L, v) && ListLength(L, v) == 2) {
    std::int32_t x = IntegerInput(L, ListFirst(L, v), 0, 65535);
    std::int32_t y = IntegerInput(L, ListFirst(L, ListRest(L, v)), 0, 65535);
    if (L.errors.code != 0) return kNil;
    NumberRecord a = NumberRecord::Integer(static_cast<std::int32_t>(RandomBelow(L, static_cast<std::uint32_t>(x))));
    NumberRecord b = NumberRecord::Integer(static_cast<std::int32_t>(RandomBelow(L, static_cast<std::uint32_t>(y))));
    return MakeNumberPair(L, a, b);
  }
  std::int32_t n = IntegerInput(L, v, 0, 65535);
  if (L.errors.code != 0) return kNil;
  return LongintWord(L, static_cast<std::int32_t>(RandomBelow(L, static_cast<std::uint32_t>(n))));
}

}  // namespace

Node MathPrimitive(Interp& L, std::uint16_t code, std::uint8_t given) {
  switch (code) {
    case kCodeRandomize:
      DropValues(L, given);
      Randomize(L);
      return kNil;
    case kCodeArctan:
    case kCodeCos:
    case kCodeSin:
    case kCodeExp:
      return Transcendental(L, code);
    case kCodeSqrt: return Sqrt(L);
    case kCodeLn: return Ln(L);
    case kCodeTan: return Tan(L);
    default: break;
  }
  Node v = PopValue(L);
  Rooted roots(L, v);
  switch (code) {
    case kCodeInt: return IntOrRound(L, v, false);
    case kCodeRound: return IntOrRound(L, v, true);
    case kCodeAbs: return Abs(L, v);
    case kCodeRandom: return Random(L, v);
    default: FatalError(L, kInternalUnknownCode);
  }
}

}  // namespace kestrawn::core
