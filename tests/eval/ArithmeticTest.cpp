// Precedence, logic, comparison and arithmetic on numbers and vectors, as
// show writes the results; and the errors they raise.
#include <gtest/gtest.h>

#include <string>

#include "core/dict/PrimitiveTable.h"
#include "tests/eval/LogoSession.h"

namespace kestrawn::test {
namespace {

// The expression is put after "show " and run as one line. The shown text leaves out the line
// break that show writes, because ShowAs appends it.
struct ValueCase {
  const char* expression;
  const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase. Without it a failing case would be listed as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.expression; }

// Four tables share this suite, so each instantiation needs a prefix of its own.
class Expressions : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Expressions, ShowAs) {
  const ValueCase& c = GetParam();
  // Each case gets a fresh session, so no variable or error carries over from another case.
  LogoSession s;
  ASSERT_EQ(s.Run(std::string("show ") + c.expression), 0) << c.expression;
  EXPECT_EQ(s.Output(), std::string(c.shown) + "\n") << c.expression;
}

// Equal operators group from the left: 48 / 4 / 2 is 12 / 2 = 6, where grouping from the right
// would give 24. In sum 1 2 = 3 the comparison takes the finished sum, 3 = 3.
const ValueCase kPrecedence[] = {
    {"2 + 3 * 4", "14"},
    {"- 3 * 4", "-12"},
    {"3 - - 2", "5"},
    {"10 - 4 - 3", "3"},
    {"48 / 4 / 2", "6"},
    {"(2 + 3) * 4", "20"},
    {"3 = 3", "true"},
    {"sum 1 2 = 3", "true"},
    {"1 + 2 = 3", "true"},
    {"(sum 1 2 3 4)", "10"},
    {"(product)", "1"},
    // A comparison ends the input of not: (not "false) = "true.
    {"not \"false = \"true", "true"},
};
INSTANTIATE_TEST_SUITE_P(Precedence, Expressions, ::testing::ValuesIn(kPrecedence));

// div cuts toward zero and mod takes the sign of the dividend: -7 / 2 is cut to -3, leaving -7 + 6
// = -1. Words compare without regard to case, since by character code B would come before a.
const ValueCase kNumbers[] = {
    {"7 / 2", "3.5"},
    {"6 / 2", "3"},
    {"65536 * 65536", "4294967296"},
    {"2147483647 + 1", "2147483648"},
    {"div 7 2", "3"},
    {"div -7 2", "-3"},
    {"mod -7 2", "-1"},
    {"mod 7 -2", "1"},
    {"div 7.9 2", "3"},
    {"2 > 10", "false"},
    {"\"b > \"a", "true"},
    {"\"B > \"a", "true"},
    {"5 >= 5", "true"},
    {"5 > 5", "false"},
    {"(less? 1 2 3)", "true"},
    {"(less? 1 3 2)", "false"},
    {"4 <> 4.0", "false"},
    {"equal? 5 []", "false"},
    {"equal? [] []", "true"},
    {"(equal? 2 2.0 \"2)", "true"},
    {"and \"maybe \"false", "false"},
    {"or \"maybe \"true", "true"},
    {"(and \"true \"true \"true)", "true"},
    {"not \"true", "false"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, Expressions, ::testing::ValuesIn(kNumbers));

// The edge of the integer range: results that do not fit become reals.
const ValueCase kLowestInteger[] = {
    {"-2147483648 / -1", "2147483648"},
    {"- -2147483648", "2147483648"},
    {"mod -2147483648 -1", "0"},
    {"div -2147483648 2", "-1073741824"},
    {"-2147483648 * -1", "2147483648"},
    {"-2147483648 - 1", "-2147483649"},
};
// The lowest integer has no positive counterpart in 32 bits, so dividing it by -1 needs a real.
// Its mod by -1 is still 0, though a plain C++ int remainder is undefined for that pair.
INSTANTIATE_TEST_SUITE_P(LowestInteger, Expressions, ::testing::ValuesIn(kLowestInteger));

// The product of two vectors is a number: 1 * 3 + 2 * 4 = 11. A number divided by a vector turns
// the vector clockwise by that many degrees, and a vector divided by a vector gives the clockwise
// angle from the first to the second. [0 0] counts as pointing along [0 1], hence 45. An ordering
// holds only if it holds for both components.
const ValueCase kVectors[] = {
    {"[1 2] + [10 20]", "[11 22]"},
    {"[5 5] - [1 2]", "[4 3]"},
    {"- [1 -2]", "[-1 2]"},
    {"+ [1 2]", "[1 2]"},
    {"product [1 2] [3 4]", "11"},
    {"product 2 [1 2]", "[2 4]"},
    {"[1 2] * 3", "[3 6]"},
    {"(product 2 [1 2] [3 4])", "22"},
    {"[6 8] / 2", "[3 4]"},
    {"90 / [0 1]", "[1 0]"},
    {"180 / [0 1]", "[0 -1]"},
    {"[0 1] / [1 0]", "90"},
    {"[1 0] / [0 1]", "-90"},
    {"[0 -1] / [0 1]", "-180"},
    {"[0 0] / [1 1]", "45"},
    // The turn works with the angle, its cosine and its sine rounded to the
    // six-byte reals of turtle coordinates: the full cosine of 30 degrees
    // would show 8660254037844386.47.
    {"(first 30 / [1 0]) * 1e16", "8660254037840786.62"},
    {"(last 30 / [1 0]) * 1e16", "-5000000000009094.95"},
    {"div [7 9] 2", "[3 4]"},
    {"mod [7 9] [4 5]", "[3 4]"},
    {"[3 4] > [1 2]", "true"},
    {"[3 1] > [1 2]", "false"},
    {"[1 2] <= [1 2]", "true"},
    {"[1 2] = [1 2]", "true"},
    {"[1 2] = [1 2.0]", "true"},
};
INSTANTIATE_TEST_SUITE_P(Vectors, Expressions, ::testing::ValuesIn(kVectors));

// Unlike in ValueCase, the line here is complete and already contains show.
struct FailureCase {
  const char* line;
  std::uint16_t code;
  const char* datum;
  std::uint16_t primitive;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.line; }

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, SetTheErrorTheDatumAndThePrimitive) {
  const FailureCase& c = GetParam();
  LogoSession s;
  ASSERT_EQ(s.Run(c.line), c.code) << c.line;
  EXPECT_EQ(s.Show(s.L.errors.datum), c.datum) << c.line;
  EXPECT_EQ(s.L.errors.primitive, c.primitive) << c.line;
}

// Where + or > meets a number and a vector, the datum is the first input; div 7 [1 2] names the
// second. The lowest integer divided by -1 is an error under div, while / answers it with a real.
const FailureCase kFailures[] = {
    {"show 5 > [1 2]", 0x1102, "5", core::kCodeGreaterSign},
    {"show [1 2] > 5", 0x0802, "[1 2]", core::kCodeGreaterSign},
    {"show 1 / 0", 0x000E, "[]", core::kCodeQuotient},
    {"show quotient 1 0", 0x000E, "[]", core::kCodeQuotient},
    {"show div 7 0", 0x000E, "[]", core::kCodeDiv},
    {"show div 7 [1 2]", 0x1002, "[1 2]", core::kCodeDiv},
    {"show div [2 4] [1 0]", 0x000E, "[]", core::kCodeDiv},
    {"show div -2147483648 -1", 27, "-2147483648", core::kCodeDiv},
    {"show div 1e10 2", 27, "1e10", core::kCodeDiv},
    {"show and \"false \"maybe", 0x000A, "maybe", core::kCodeAnd},
    {"show or \"true \"maybe", 0x000A, "maybe", core::kCodeOr},
    {"show 1 + \"a", 0x1002, "a", core::kCodePlusSign},
    {"show 1 + [1 2]", 0x1102, "1", core::kCodePlusSign},
    {"show [1 2] + 1", 0x1002, "[1 2]", core::kCodePlusSign},
    {"show product 2 \"x", 0x1002, "x", core::kCodeProduct},
    {"show - \"x", 0x1002, "x", core::kCodeUnaryMinus},
    {"show [1 2 3] / 2", 0x1002, "[1 2 3]", core::kCodeQuotient},
    {"show systemmetrics []", 0x0B02, "[]", core::kCodeSystemmetrics},
    {"show systemmetrics 1.5", 0x0B02, "1.5", core::kCodeSystemmetrics},
    {"show systemmetrics \"nosuch", 0x0B02, "nosuch", core::kCodeSystemmetrics},
};
INSTANTIATE_TEST_SUITE_P(Table, Failures, ::testing::ValuesIn(kFailures));

TEST(SystemPrimitives, AnswerTheHostsMetricsAndTheConsolesOwnValues) {
  LogoSession s;
  ASSERT_EQ(s.Run("show systemmetrics \"cyspeedbar show systemmetrics \"CXFONT show clipboard"), 0);
  EXPECT_EQ(s.Output(), "0\n1\n[]\n");
}

// A count far below the range must not wrap round to a positive one. 2.9 is cut to 2, as rounding
// would print a third line.
TEST(SystemPrimitives, ARepeatCountBelowTheIntegerRangeRunsNothing) {
  LogoSession s;
  ASSERT_EQ(s.Run("repeat -1e10 [print 1] repeat 2.9 [print 2] repeat 0 [print 3]"), 0);
  EXPECT_EQ(s.Output(), "2\n2\n");
}

}  // namespace
}  // namespace kestrawn::test
