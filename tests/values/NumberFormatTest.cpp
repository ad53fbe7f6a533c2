// The printed form of numbers: fixed point, the two exponent forms, the
// precision setting, the decimal separator, and the bound of 40 characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/values/NumberFormat.h"
#include "core/values/Numbers.h"
#include "tests/values/ValueBuilder.h"

namespace kestrawn::core::test {
namespace {

using Limits = std::numeric_limits<long double>;

class NumberFormatTest : public ValuesTest {
 protected:
  std::string Format(long double x, bool usePrecision, int precision = 2, char separator = '.') {
    L.values.numberPrecision = static_cast<std::uint8_t>(precision);
    L.values.decimalSeparator = separator;
    return FormatNumber(L, NumberRecord::Real(x), usePrecision);
  }
};

struct FormatCase {
  long double value;
  bool usePrecision;
  int precision;
  const char* text;
};

TEST_F(NumberFormatTest, Reals) {
  const FormatCase cases[] = {
      // Without the precision setting: 18 decimals, at most 18 significant
      // digits, trailing zeros and point removed.
      {2.5L, false, 0, "2.5"},
      {-2.5L, false, 0, "-2.5"},
      {100.0L, false, 0, "100"},
      {0.1L, false, 0, "0.1"},
      {1.0L / 3, false, 0, "0.333333333333333333"},
      {2.0L / 3, false, 0, "0.666666666666666667"},
      {-2.0L / 3, false, 0, "-0.666666666666666667"},
      {123456.1L, false, 0, "123456.1"},
      {123456789.123456789L, false, 0, "123456789.123456789"},
      {2147483648.0L, false, 0, "2147483648"},
      {999999999999999999.0L, false, 0, "999999999999999999"},
      {-999999999999999999.0L, false, 0, "-999999999999999999"},
      {1e-18L, false, 0, "0.000000000000000001"},
      {6e-19L, false, 0, "0.000000000000000001"},
      {1.23456789012345678e-10L, false, 0, "0.000000000123456789"},
      {0.0L, false, 0, "0"},
      {-0.0L, false, 0, "0"},
      // Not zero but 0 at 18 decimals: the short exponent form.
      {4e-19L, false, 0, "4e-19"},
      {1e-20L, false, 0, "1e-20"},
      {1e-25L, false, 0, "1e-25"},
      {-1.5e-300L, false, 0, "-1.5e-300"},
      {1.0L / 3 * 1e-30L, false, 0, "3.33333333333333e-31"},
      // 1e18 and beyond, once rounded to 18 digits: the long exponent form.
      {1e18L, false, 0, "1e18"},
      {999999999999999999.5L, false, 0, "1e18"},
      {1.5e30L, false, 0, "1.5e30"},
      {-1.5e30L, false, 0, "-1.5e30"},
      {18446744073709551616.0L, false, 0, "1.84467440737095516e19"},
      {1e100L, false, 0, "1e100"},
      // With the precision setting.
      {2.5L, true, 1, "2.5"},
      {2.5L, true, 2, "2.5"},
      {2.5L, true, 20, "2.5"},
      {1.0L / 3, true, 2, "0.33"},
      {2.0L / 3, true, 2, "0.67"},
      {1234.5678L, true, 0, "1235"},
      {0.001L, true, 2, "0"},
      {-0.001L, true, 2, "0"},
      {1e-25L, true, 2, "0"},
      {1.0L / 3, true, 20, "0.333333333333333333"},
      {-123456789012345678.9L, true, 20, "-123456789012345679"},
      {1.5e30L, true, 2, "1.5e30"},
      // A precision beyond 20 is read as 20.
      {1.0L / 3, true, 255, "0.333333333333333333"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format(c.value, c.usePrecision, c.precision), c.text)
        << static_cast<double>(c.value) << " precision " << c.usePrecision << "/" << c.precision;
}

TEST_F(NumberFormatTest, DecimalSeparator) {
  EXPECT_EQ(Format(2.5L, false, 2, ','), "2,5");
  EXPECT_EQ(Format(2.5L, true, 2, ','), "2,5");
  EXPECT_EQ(Format(1.5e30L, false, 2, ','), "1,5e30");
  EXPECT_EQ(Format(100.0L, false, 2, ','), "100");
}

TEST_F(NumberFormatTest, IntegersAndNodes) {
  EXPECT_EQ(FormatNumber(L, NumberRecord::Integer(0), true), "0");
  EXPECT_EQ(FormatNumber(L, NumberRecord::Integer(-2147483647 - 1), false), "-2147483648");
  EXPECT_EQ(FormatNumber(L, NumberRecord::Integer(2147483647), true), "2147483647");
  Node i = LongintWord(L, -42);
  EXPECT_EQ(FormatNumber(L, i, true), "-42");
  Node r = RealWord(L, 0.75L);
  L.values.numberPrecision = 1;
  EXPECT_EQ(FormatNumber(L, r, true), "0.8");
  EXPECT_EQ(FormatNumber(L, r, false), "0.75");
  // Texts and other nodes have no number form.
  EXPECT_EQ(FormatNumber(L, MakeTextWord(L, "5"), false), "");
  EXPECT_EQ(FormatNumber(L, kNil, false), "");
}

TEST_F(NumberFormatTest, ValuesThatAreNotFiniteNeverReadAsNumbers) {
  EXPECT_EQ(Format(Limits::quiet_NaN(), false), "NAN");
  EXPECT_EQ(Format(Limits::infinity(), true), "INF");
  EXPECT_EQ(Format(-Limits::infinity(), false), "-INF");
}

// Every text fits the character cursor's buffer, for any value, with and
// without the precision setting and at every precision.
TEST_F(NumberFormatTest, EveryTextFitsFortyCharacters) {
  const long double mantissas[] = {1.0L, 1.0L / 3, 0.999999999999999999L, 1.5L, 0.123456789012345678L};
  std::size_t longest = 0;
  auto check = [&](long double x) {
    for (int precision : {-1, 0, 1, 2, 10, 17, 18, 19, 20}) {
      std::string text = precision < 0 ? Format(x, false) : Format(x, true, precision);
      longest = std::max(longest, text.size());
      ASSERT_LE(text.size(), kNumberTextMax) << text;
    }
  };
  for (long double m : mantissas) {
    // Every binary exponent where the fixed form and the switch to the
    // exponent forms happen; a sample of the rest of the range.
    for (int e = Limits::min_exponent - Limits::digits; e <= Limits::max_exponent; e += (e >= -200 && e < 200) ? 1 : 97) {
      long double x = std::ldexp(m, e);
      if (!std::isfinite(x)) continue;
      check(x);
      check(-x);
    }
  }
  for (long double x : {Limits::max(), Limits::lowest(), Limits::min(), Limits::denorm_min(),
                        -Limits::denorm_min(), 999999999999999999.0L, -999999999999999999.4L,
                        -999999999999999999.5L, 99999999999999999.96875L, -0.5e-18L, 5e-19L})
    check(x);
  EXPECT_LE(longest, kNumberTextMax);
}

// What is printed reads back as a number that prints the same again, and
// differs from the value by less than the 18th digit.
TEST_F(NumberFormatTest, PrintedNumbersReadBack) {
  std::mt19937_64 random(12345);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    int exponent = static_cast<int>(random() % 160) - 80;
    long double x = std::ldexp(static_cast<long double>(bits) / 18446744073709551616.0L, exponent);
    if (random() % 2) x = -x;
    std::string text = Format(x, false);
    Node w = MakeTextWord(L, text);
    NumberRecord r;
    ASSERT_TRUE(ParseNumber(L, w, r)) << text;
    EXPECT_EQ(FormatNumber(L, r, false), text);
    long double y = r.AsReal();
    // 18 significant digits, or 18 decimals for small values; the values
    // below 5e-19 print with 15 significant digits.
    bool tiny = std::fabs(x) < 5e-19L;
    long double tolerance = tiny ? std::fabs(x) * 6e-15L : std::max(std::fabs(x) * 6e-18L, 5e-19L);
    EXPECT_LE(std::fabs(x - y), tolerance) << text;
  }
}

}  // namespace
}  // namespace kestrawn::core::test
