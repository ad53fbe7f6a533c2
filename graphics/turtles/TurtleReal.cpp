// Six-byte reals: conversion to and from extended precision.
//
// Both directions work on the bits of the x87 extended format (a 64-bit
// mantissa with an explicit leading bit, a 15-bit exponent biased by 16383),
// which the program uses for every real: the turtle engine converts on every
// step, so the conversion must cost a few instructions, not library calls.
#include "graphics/turtles/TurtleReal.h"

#include <cstring>
#include <limits>

namespace kestrawn::graphics {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "reals are x87 extended precision");

constexpr int kExtendedBias = 16383;
constexpr int kReal6Bias = 129;
// The extended exponent field of a six-byte exponent e is e + kBiasShift.
constexpr int kBiasShift = kExtendedBias - kReal6Bias;
constexpr std::uint64_t kFractionOne = std::uint64_t{1} << 39;
constexpr std::uint64_t kFractionMask = kFractionOne - 1;
// The 24 low mantissa bits that a six-byte real does not keep.
constexpr int kDroppedBits = 24;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kHalfDropped = std::uint64_t{1} << (kDroppedBits - 1);

struct Extended {
  std::uint64_t mantissa;
  std::uint16_t signExponent;
};

Extended Bits(long double x) {
  Extended e{};
  std::memcpy(&e.mantissa, &x, 8);
  std::memcpy(&e.signExponent, reinterpret_cast<const std::uint8_t*>(&x) + 8, 2);
  return e;
}

long double FromBits(std::uint64_t mantissa, std::uint16_t signExponent) {
  long double x = 0;
  std::memcpy(&x, &mantissa, 8);
  std::memcpy(reinterpret_cast<std::uint8_t*>(&x) + 8, &signExponent, 2);
  return x;
}

}  // namespace

const long double kReal6Max = FromBits(~std::uint64_t{0} << kDroppedBits, 255 + kBiasShift);

long double Real6Value(const Real6& r) {
  const int e = r.bytes[0];
  if (e == 0) return 0;
  std::uint64_t bits = 0;
  for (int i = 5; i >= 1; --i) bits = (bits << 8) | r.bytes[i];
  const std::uint16_t sign = (bits >> 39) != 0 ? 0x8000 : 0;
  const std::uint64_t mantissa = (kFractionOne | (bits & kFractionMask)) << kDroppedBits;
  return FromBits(mantissa, static_cast<std::uint16_t>(sign | (e + kBiasShift)));
}

bool ToReal6(long double x, Real6& out) {
  const Extended b = Bits(x);
  const int exponent = b.signExponent & 0x7FFF;
  if (exponent == 0x7FFF) return false;  // an infinity or a NaN
  Real6 r{};
  // Zero, and the denormals far below the smallest six-byte real.
  if (exponent == 0 || b.mantissa == 0) {
    out = r;
    return true;
  }
  // The 40 leading bits, rounded to nearest with ties to even.
  std::uint64_t kept = b.mantissa >> kDroppedBits;
  const std::uint64_t dropped = b.mantissa & kDroppedMask;
  if (dropped > kHalfDropped || (dropped == kHalfDropped && (kept & 1) != 0)) ++kept;
  int e = exponent - kBiasShift;
  if (kept == 2 * kFractionOne) {
    kept = kFractionOne;
    ++e;
  }
  if (e > 255) return false;
  if (e < 1) {
    out = r;  // too small: zero
    return true;
  }
  std::uint64_t bits = (kept & kFractionMask) | ((b.signExponent & 0x8000) != 0 ? kFractionOne : 0);
  r.bytes[0] = static_cast<std::uint8_t>(e);
  for (int i = 1; i <= 5; ++i) {
    r.bytes[i] = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
  out = r;
  return true;
}

bool RoundToReal6(long double& x) {
  Real6 r;
  if (!ToReal6(x, r)) return false;
  x = Real6Value(r);
  return true;
}

long double ClampToReal6(long double x) {
  if (x > kPositionLimit) return kPositionLimit;
  if (x < -kPositionLimit) return -kPositionLimit;
  return x;
}

long double RoundHalfEven(long double x) {
  // Adding and taking away 2^63 leaves the nearest integer, ties to even, in
  // the 64-bit mantissa; larger magnitudes are integers already.
  constexpr long double kShift = 9223372036854775808.0L;  // 2^63
  if (!(x < kShift && x > -kShift)) return x;
  if (x >= 0) return (x + kShift) - kShift;
  return -((-x + kShift) - kShift);
}

}  // namespace kestrawn::graphics
