// The turtle record's layout and the six-byte reals it stores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>

#include "graphics/turtles/TurtleReal.h"
#include "graphics/turtles/TurtleRecord.h"

namespace kestrawn::graphics {
namespace {

// The fields that project files and extensions read, at their offsets.
static_assert(sizeof(TurtleRecord) == 175);
// These checks run at compile time, so adding, widening or moving a field ahead of a checked one
// stops the build. An odd size of 175 is possible only if the record has no padding for alignment.
// Twelve bytes lie between x at 60 and heading at 72, room for two six-byte reals.
static_assert(offsetof(TurtleRecord, nameLength) == 25 && offsetof(TurtleRecord, x) == 60 &&
              offsetof(TurtleRecord, heading) == 72 && offsetof(TurtleRecord, tellMask) == 83 &&
              offsetof(TurtleRecord, fontName) == 90 && offsetof(TurtleRecord, windowRect) == 140 &&
              offsetof(TurtleRecord, windowRegion) == 167 && offsetof(TurtleRecord, sliderThumb) == 171);

struct EncodingCase {
  long double value;
  Real6 bytes;
};

TEST(TurtleReal, EncodesByTheSixByteLayout) {
  // Byte 0 holds the exponent, 129 for values in [1, 2), and the top bit of byte 5 the sign. The
  // leading one is implied. So 3.0, which is 1.5 times 2, gives 130 and the highest fraction bit,
  // 0x40, while the last case sets only the lowest of the 39 fraction bits, in byte 1.
  const EncodingCase cases[] = {
      {0.0L, {{0, 0, 0, 0, 0, 0}}},
      {1.0L, {{129, 0, 0, 0, 0, 0}}},
      {-1.0L, {{129, 0, 0, 0, 0, 0x80}}},
      {0.5L, {{128, 0, 0, 0, 0, 0}}},
      {-2.0L, {{130, 0, 0, 0, 0, 0x80}}},
      {1.5L, {{129, 0, 0, 0, 0, 0x40}}},
      {3.0L, {{130, 0, 0, 0, 0, 0x40}}},
      {1.0L + 1.0L / (1ULL << 39), {{129, 1, 0, 0, 0, 0}}},
  };
  for (const EncodingCase& c : cases) {
    Real6 r{};
    ASSERT_TRUE(ToReal6(c.value, r)) << static_cast<double>(c.value);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.bytes[i], c.bytes.bytes[i]) << static_cast<double>(c.value) << " byte " << i;
    // Each value fits in 40 significant bits, so decoding must give it back exactly, not just
    // nearly.
    EXPECT_EQ(Real6Value(r), c.value);
  }
}

TEST(TurtleReal, RoundsToFortyBitsWithTiesToEven) {
  const long double ulp = 1.0L / (1ULL << 39);  // of values in [1, 2)
  struct Case {
    long double in, out;
  } cases[] = {
      {1 + ulp / 2, 1},                  // a tie goes to the even fraction 0
      {1 + 3 * ulp / 2, 1 + 2 * ulp},    // and to 2 from 1
      {1 + ulp / 4, 1},
      {1 + 3 * ulp / 4, 1 + ulp},
      {2 - ulp / 4, 2},                  // rounding up carries into the exponent
      {0.1L, 0.1L},                      // checked below by distance instead
  };
  for (const Case& c : cases) {
    // RoundToReal6 changes its argument in place; the copy keeps c.in for the comparisons below.
    long double v = c.in;
    ASSERT_TRUE(RoundToReal6(v));
    // 0.1 has no finite binary form. Near it the last bit is worth 2^-43, so rounding is off by at
    // most 2^-44, about 5.7e-14, which is inside the bound.
    if (c.in == 0.1L) EXPECT_LT(std::fabs(v - 0.1L), 1e-13L);
    else EXPECT_EQ(v, c.out) << static_cast<double>(c.in);
  }
}

TEST(TurtleReal, RefusesWhatDoesNotFit) {
  // The bytes start out non-zero so that a refused conversion that wrote a result would show in
  // byte 0.
  Real6 r{{1, 2, 3, 4, 5, 6}};
  const long double refused[] = {std::numeric_limits<long double>::infinity(),
                                 -std::numeric_limits<long double>::infinity(),
                                 std::numeric_limits<long double>::quiet_NaN(), 1e39L, -2e38L, kReal6Max * 1.0001L};
  for (long double v : refused) {
    EXPECT_FALSE(ToReal6(v, r)) << static_cast<double>(v);
    EXPECT_EQ(r.bytes[0], 1) << "left unchanged";
  }
  // The largest value itself is accepted, while 1.0001 times it was refused above.
  ASSERT_TRUE(ToReal6(kReal6Max, r));
  EXPECT_EQ(Real6Value(r), kReal6Max);
  EXPECT_NEAR(static_cast<double>(kReal6Max), 1.7014118346e38, 1e28);
  // Below the smallest six-byte real: zero.
  ASSERT_TRUE(ToReal6(1e-40L, r));
  EXPECT_EQ(r.bytes[0], 0);
  EXPECT_EQ(Real6Value(r), 0);
}

TEST(TurtleReal, PixelsRoundHalvesToEven) {
  const struct {
    long double in, out;
  } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2}, {3.4999999L, 3},
               {-3.5000001L, -4}, {1e30L, 1e30L}, {-1e30L, -1e30L}, {0, 0}};
  // The cases of 1e30 exceed every 64-bit integer, so the rounding can't go through one.
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << static_cast<double>(c.in);
}

TEST(TurtleReal, ClampsPositionsToTheLimit) {
  EXPECT_EQ(ClampToReal6(1e39L), kPositionLimit);
  EXPECT_EQ(ClampToReal6(-1e300L), -kPositionLimit);
  EXPECT_EQ(ClampToReal6(12.5L), 12.5L);
}

}  // namespace
}  // namespace kestrawn::graphics
