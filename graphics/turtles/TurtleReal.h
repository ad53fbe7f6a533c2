// Six-byte reals: how turtle positions and headings are stored.
//
// The turtle record keeps its reals in six bytes, because project files
// store the record byte for byte. Byte 0 is the exponent e (the value is 0
// when e is 0); bytes 1 to 5 are a 40-bit little-endian number whose top bit
// is the sign and whose low 39 bits are the fraction f. The value is
// (-1)^sign * (1 + f / 2^39) * 2^(e - 129): about 12 decimal digits, and
// magnitudes from 2.9e-39 to 1.7e38. Arithmetic on them is done in extended
// precision; a result is rounded to the nearest six-byte real (ties to the
// even fraction) when it is stored.
#pragma once

#include <cstdint>

namespace kestrawn::graphics {

struct Real6 {
  std::uint8_t bytes[6];
};
static_assert(sizeof(Real6) == 6);

// The largest magnitude a six-byte real holds (e = 255, every fraction bit
// set), about 1.7014e38.
extern const long double kReal6Max;
// The bound the position commands clamp to before storing.
inline constexpr long double kPositionLimit = 1.7e38L;

// The value of a six-byte real.
long double Real6Value(const Real6& r);

// [x] rounded to a six-byte real. False when [x] is not finite or its
// magnitude rounds beyond kReal6Max (the caller's floating-point fault);
// [out] is then left unchanged. A magnitude below the smallest six-byte real
// becomes 0.
bool ToReal6(long double x, Real6& out);

// [x] rounded to a six-byte real and back, for arithmetic that must see the
// stored value; false (and [x] unchanged) as ToReal6.
bool RoundToReal6(long double& x);

// The integer nearest to [x], halves to the even neighbour (what pixels are
// rounded by); infinities and NaNs come back as they are.
long double RoundHalfEven(long double x);

// [x] clamped into -kPositionLimit..kPositionLimit, as the position commands
// do before storing.
long double ClampToReal6(long double x);

}  // namespace kestrawn::graphics
