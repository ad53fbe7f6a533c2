// The maths primitives: rounding, roots, logarithms, degrees, random
// numbers, and the floating-point fault for results that are not finite.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dict/PrimitiveTable.h"
#include "core/library/MathPrimitives.h"
#include "core/library/Random.h"
#include "core/values/Numbers.h"
#include "tests/library/LibraryFixture.h"

namespace kestrawn::core::test {
namespace {

// Each input is written in the notation of Build, and each expected text is what Call returns: the
// value as shown, "nothing", or "error" with the code in four hexadecimal digits.
struct Case {
  std::uint16_t code;
  std::string_view input;
  std::string_view expected;
};

// googletest uses this operator to print the parameter, so a failing row names its code and input.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << "code " << c.code << " of " << c.input; }

class MathTable : public LibraryTest, public ::testing::WithParamInterface<Case> {};

// The stack check runs for the error rows too, so a primitive that refuses its input must still
// take it off the value stack.
TEST_P(MathTable, Answers) {
  const Case& c = GetParam();
  EXPECT_EQ(Call(MathPrimitive, c.code, {c.input}), c.expected) << c;
  EXPECT_EQ(L.stacks.values, kNil) << c;
}

// Int cuts towards zero, so -3.7 gives -3 and not -4. A list of two is handled element by element,
// and one bad element fails the whole call. The value 3e10 is beyond 2147483647 and gives an error
// instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Int, MathTable, ::testing::Values(
    Case{kCodeInt, "%3.7", "3"},
    Case{kCodeInt, "%-3.7", "-3"},
    Case{kCodeInt, "7", "7"},
    Case{kCodeInt, "[%2.5 %-1.5]", "[2 -1]"},
    Case{kCodeInt, "[%2 x]", "error 1002"},
    Case{kCodeInt, "[1 2 3]", "error 1102"},
    Case{kCodeInt, "%3e10", "error 001B"},
    Case{kCodeInt, "[%1 %-3e10]", "error 001B"},
    Case{kCodeInt, "x", "error 1002"}));

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. A round that adds a
// half and truncates would answer 3 for 2.5.
INSTANTIATE_TEST_SUITE_P(Round, MathTable, ::testing::Values(
    Case{kCodeRound, "%2.5", "2"},
    Case{kCodeRound, "%3.5", "4"},
    Case{kCodeRound, "%-2.5", "-2"},
    Case{kCodeRound, "%0.5", "0"},
    Case{kCodeRound, "%1.5", "2"},
    Case{kCodeRound, "%2.4999", "2"},
    Case{kCodeRound, "%-7.6", "-8"},
    Case{kCodeRound, "7", "7"},
    Case{kCodeRound, "[%2.5 %3.5]", "[2 4]"},
    Case{kCodeRound, "[7 %0.5]", "[7 0]"},
    Case{kCodeRound, "[]", "error 1102"}));

// For a list of two, abs answers the length of the vector: the root of 3 * 3 + 4 * 4 is 5. The
// positive of -2147483648 does not fit 32 signed bits, so that row catches a plain integer
// negation.
INSTANTIATE_TEST_SUITE_P(Abs, MathTable, ::testing::Values(
    Case{kCodeAbs, "%-5", "5"},
    Case{kCodeAbs, "%5", "5"},
    Case{kCodeAbs, "%-2.5", "2.5"},
    Case{kCodeAbs, "[3 4]", "5"},
    Case{kCodeAbs, "[%-3 %-4]", "5"},
    Case{kCodeAbs, "%-2147483648", "2147483648"},
    Case{kCodeAbs, "[3]", "error 1102"}));

// Inputs outside a function's domain give ordinary error codes here, not the floating-point fault
// tested further down. Tan must refuse the odd multiples of 90, such as 270 = 3 * 90.
INSTANTIATE_TEST_SUITE_P(Roots, MathTable, ::testing::Values(
    Case{kCodeSqrt, "%16", "4"},
    Case{kCodeSqrt, "0", "0"},
    Case{kCodeSqrt, "%2.25", "1.5"},
    Case{kCodeSqrt, "%-1", "error 0A02"},
    Case{kCodeSqrt, "x", "error 1002"},
    Case{kCodeLn, "%1", "0"},
    Case{kCodeLn, "0", "error 0902"},
    Case{kCodeLn, "%-1", "error 0902"},
    Case{kCodeExp, "0", "1"},
    Case{kCodeExp, "[1]", "error 1002"},
    Case{kCodeTan, "%90", "error 0B02"},
    Case{kCodeTan, "%-90", "error 0B02"},
    Case{kCodeTan, "%270", "error 0B02"},
    Case{kCodeTan, "x", "error 1002"},
    Case{kCodeSin, "x", "error 1002"}));

// Each row runs on a new fixture, whose generator starts at 0. The pair [100 100] therefore
// answers the first two draws below 100, 0 and 3, which also fixes that the first element draws
// first.
INSTANTIATE_TEST_SUITE_P(Random, MathTable, ::testing::Values(
    Case{kCodeRandom, "0", "0"},
    Case{kCodeRandom, "1", "0"},
    Case{kCodeRandom, "%65536", "error 0006"},
    Case{kCodeRandom, "%-1", "error 0006"},
    Case{kCodeRandom, "[1 2 3]", "error 1002"},
    Case{kCodeRandom, "[1 x]", "error 1002"},
    Case{kCodeRandom, "[1 %70000]", "error 0006"},
    Case{kCodeRandom, "[%100 %100]", "[0 3]"},
    Case{kCodeRandom, "x", "error 1002"}));

// The trigonometry in degrees, by the degree factor 0.01745329252.
struct Near {
  std::uint16_t code;
  // Degrees for sin, cos and tan; for arctan it is the ratio, and the degrees are in the expected
  // answer.
  double input;
  double expected;
};

class DegreeTable : public LibraryTest, public ::testing::WithParamInterface<Near> {};

// The number is parsed, not shown, so that it can be compared within a tolerance and checked to be
// a real even when it is whole, as sin 90 is. The degree factor is off by about 3 parts in 10^12,
// or 3e-10 at 90 degrees, which 1e-9 still admits.
TEST_P(DegreeTable, Answers) {
  const Near& c = GetParam();
  PushValue(L, RealWord(L, c.input));
  Node result = MathPrimitive(L, c.code, 1);
  ASSERT_EQ(L.errors.code, 0);
  NumberRecord r;
  ASSERT_TRUE(ParseNumber(L, result, r));
  EXPECT_FALSE(r.IsInteger());
  EXPECT_NEAR(static_cast<double>(r.AsReal()), c.expected, 1e-9) << c.code << " of " << c.input;
}

INSTANTIATE_TEST_SUITE_P(Degrees, DegreeTable, ::testing::Values(
    Near{kCodeSin, 30, 0.5},
    Near{kCodeSin, 90, 1},
    Near{kCodeSin, -90, -1},
    Near{kCodeCos, 60, 0.5},
    Near{kCodeCos, 180, -1},
    Near{kCodeTan, 45, 1},
    Near{kCodeTan, -45, -1},
    Near{kCodeArctan, 1, 45},
    Near{kCodeArctan, -1, -45},
    Near{kCodeArctan, 1e30, 90},
    Near{kCodeExp, 1, 2.718281828459045},
    Near{kCodeLn, 2.718281828459045, 1}));

TEST_F(LibraryTest, TheDegreeFactorIsTheFiveDigitConstant) {
  // sin 30 differs from 0.5 by the factor's error: (30 * 0.01745329252 -
  // pi / 6) * cos(pi / 6).
  PushValue(L, LongintWord(L, 30));
  NumberRecord r;
  ASSERT_TRUE(ParseNumber(L, MathPrimitive(L, kCodeSin, 1), r));
  // The L suffix keeps the factor and the sine in long double; a double here would break the exact
  // comparison below.
  long double expected = std::sin(30 * 0.01745329252L);
  EXPECT_EQ(r.RealValue(), expected);
  EXPECT_NE(r.RealValue(), 0.5L);
}

// The comparison is between nodes, not values: an integer that needs no change must come back as
// the same node, without a copy.
TEST_F(LibraryTest, IntegerInputsComeBackThemselves) {
  for (std::uint16_t code : {kCodeInt, kCodeRound, kCodeAbs}) {
    Node seven = LongintWord(L, 7);
    Rooted roots(L, seven);
    PushValue(L, seven);
    EXPECT_EQ(MathPrimitive(L, code, 1), seven) << code;
  }
  // A negative integer does need a new word, which must still be an integer and not a real 5.
  Node negative = LongintWord(L, -5);
  Rooted roots(L, negative);
  PushValue(L, negative);
  Node positive = MathPrimitive(L, kCodeAbs, 1);
  NumberRecord r;
  ASSERT_TRUE(ParseNumber(L, positive, r));
  EXPECT_TRUE(r.IsInteger());
  EXPECT_EQ(r.IntegerValue(), 5);
}

// Show writes 2 for an integer and for a real alike, so only the parsed record can tell them
// apart.
TEST_F(LibraryTest, RoundKeepsARealWithAnIntegralValue) {
  PushValue(L, RealWord(L, 2.5L));
  NumberRecord r;
  ASSERT_TRUE(ParseNumber(L, MathPrimitive(L, kCodeRound, 1), r));
  EXPECT_FALSE(r.IsInteger());
  EXPECT_EQ(r.RealValue(), 2.0L);
}

// e to the 20000 is about 10^8686, and the squares of 1e4000 are 1e8000; both are beyond an 80-bit
// real. The fault leaves by exception, with the error code already set.
TEST_F(LibraryTest, ResultsThatAreNotFiniteAreFloatingPointFaults) {
  struct Fault {
    std::uint16_t code;
    std::string_view input;
  };
  for (const Fault& f : {Fault{kCodeExp, "%20000"}, Fault{kCodeAbs, "[%1e4000 %1e4000]"}}) {
    ClearError();
    PushValue(L, Build(f.input));
    EXPECT_THROW(MathPrimitive(L, f.code, 1), LogoResume) << f.code;
    EXPECT_EQ(L.errors.code, kErrFloatingPoint) << f.code;
    // Empties the value stack after the throw, so that the next fault starts with its own input
    // alone.
    core::SetValueTop(L, core::kNil);
  }
}

TEST_F(LibraryTest, RandomSequenceFromAFreshStart) {
  // The generator starts at 0 in every interpreter, so these are the first
  // numbers every program sees until randomize.
  const std::int32_t below100[] = {0, 3, 86, 20, 27, 67, 31, 16};
  // The second draw can be followed by hand: the state goes from 0 to 1 to 134775814, and
  // 134775814 * 100 >> 32 is 3.
  for (std::int32_t expected : below100) EXPECT_EQ(Call(MathPrimitive, kCodeRandom, {"%100"}), std::to_string(expected));

  // L has already drawn eight numbers, so the start of the sequence needs a second interpreter;
  // its state is separate even though the host is shared.
  Interp fresh(host, HeapConfig::FromEnvironment());
  const std::uint32_t below65535[] = {0, 2056, 56428, 13276, 17885, 44016};
  for (std::uint32_t expected : below65535) EXPECT_EQ(RandomBelow(fresh, 65535), expected);
}

TEST_F(LibraryTest, RandomizeSeedsFromTheClock) {
  // A fixed clock makes the seed predictable.
  L.library.clock = [] {
    ClockReading r;
    r.hour = 13;
    r.minute = 5;
    r.second = 42;
    r.hundredths = 7;
    return r;
  };
  EXPECT_EQ(Call(MathPrimitive, kCodeRandomize, {}), "nothing");
  // Seconds and hundredths fill the high half, hours and minutes the low half: 0x2A07 and 0x0D05
  // make 0x2A070D05.
  EXPECT_EQ(L.library.randomState, (42u * 256 + 7) << 16 | (13u * 256 + 5));
}

}  // namespace
}  // namespace kestrawn::core::test
