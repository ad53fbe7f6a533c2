// The number syntax, reading words as numbers, conversion to integers and
// arithmetic with promotion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/errors/Errors.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "tests/values/ValueBuilder.h"

namespace kestrawn::core::test {
namespace {

// Checks how words are read as numbers, and how numbers turn into integers, sums, differences and
// pairs. A NumberRecord carries the value: ParseNumber fills it, the arithmetic changes it in
// place and may turn an integer into a real, and LongintWord, RealWord or NumberWord put it back
// into a node. Ordinary failures set L.errors.code and often a datum, while floating point faults
// also throw LogoResume. An error stays pending until ClearError, which is why the table loops
// that expect errors clear it at the start of each row. The stack tests also require that failing
// calls pop their inputs.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// This is -2147483648, one further from zero than kMax, so its negation does not fit and has to
// become a real.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct SyntaxCase {
  const char* text;
  char separator;
  bool number;
};

// Needs no interpreter, since the syntax depends only on the text and the separator passed in.
TEST(NumberSyntax, Automaton) {
  // One digit on either side of the separator is enough, but a sign must be followed by a digit:
  // .5 and -5 pass, -.5 does not. An exponent needs digits of its own and takes no fraction. With
  // ',' as separator the point is still accepted; with '.' the comma is not.
  const SyntaxCase cases[] = {
      {"5", '.', true},      {"-5", '.', true},     {"+5", '.', true},     {".5", '.', true},
      {"5.", '.', true},     {"5e3", '.', true},    {"5.5E-3", '.', true}, {"5e+3", '.', true},
      {"5.e3", '.', true},   {"007", '.', true},    {"1.5e30", '.', true}, {"3,5", ',', true},
      {"3.5", ',', true},    {",5", ',', true},     {"", '.', false},      {"+", '.', false},
      {"-", '.', false},     {".", '.', false},     {"5e", '.', false},    {"e5", '.', false},
      {"1.2.3", '.', false}, {"-.5", '.', false},   {"+.5", '.', false},   {"5e+", '.', false},
      {".e5", '.', false},   {"5e3.", '.', false},  {"5e3e", '.', false},  {" 5", '.', false},
      {"5 ", '.', false},    {"3,5", '.', false},   {"$10", '.', false},   {"1x", '.', false},
      {"5e-3-", '.', false}, {"--5", '.', false},   {"5-", '.', false},    {"1,2,3", ',', false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsNumberSyntax(c.text, c.separator), c.number) << '"' << c.text << "\" with " << c.separator;
}

class NumbersTest : public ValuesTest {};

// Kind and value count only when `number` is true; the loop skips them in the other rows.
struct ParseCase {
  const char* text;
  char separator;
  bool number;
  NumberKind kind;
  long double value;
};

TEST_F(NumbersTest, ParseNumberOfTexts) {
  // The spelling decides the kind: "5." and "1e2" are reals although their values are whole. Plain
  // digits stay integers up to 2147483647, and 2147483648 becomes a real. "1e-5000" is too small
  // for a long double and reads as a real 0 without an error.
  const ParseCase cases[] = {
      {"5", '.', true, kIntegerNumber, 5},
      {"-5", '.', true, kIntegerNumber, -5},
      {"+5", '.', true, kIntegerNumber, 5},
      {"007", '.', true, kIntegerNumber, 7},
      {"2147483647", '.', true, kIntegerNumber, 2147483647.0L},
      {"-2147483648", '.', true, kIntegerNumber, -2147483648.0L},
      // Beyond 32 bits the integer step gives way to the real one.
      {"2147483648", '.', true, kRealNumber, 2147483648.0L},
      {"-2147483649", '.', true, kRealNumber, -2147483649.0L},
      {"99999999999999999999", '.', true, kRealNumber, 1e20L},
      {"1e2", '.', true, kRealNumber, 100},
      {"1E+2", '.', true, kRealNumber, 100},
      {"5e-3", '.', true, kRealNumber, 0.005L},
      {".5", '.', true, kRealNumber, 0.5L},
      {"5.", '.', true, kRealNumber, 5},
      {"3,5", ',', true, kRealNumber, 3.5L},
      {"3.5", ',', true, kRealNumber, 3.5L},
      {"1e-5000", '.', true, kRealNumber, 0},
      {"3,5", '.', false, kIntegerNumber, 0},
      {"abc", '.', false, kIntegerNumber, 0},
      {"", '.', false, kIntegerNumber, 0},
      {"1.2.3", '.', false, kIntegerNumber, 0},
      {"-.5", '.', false, kIntegerNumber, 0},
  };
  for (const auto& c : cases) {
    // ParseNumber has no separator parameter and takes the setting from the interpreter.
    L.values.decimalSeparator = c.separator;
    Node w = MakeTextWord(L, c.text);
    NumberRecord r;
    ASSERT_EQ(ParseNumber(L, w, r), c.number) << c.text;
    EXPECT_EQ(IsNumberText(L, w), c.number) << c.text;
    // Text that is no number is a plain false here, not an error.
    EXPECT_EQ(L.errors.code, 0) << c.text;
    if (!c.number) continue;
    EXPECT_EQ(r.kind, c.kind) << c.text;
    // Compared exactly, so "5e-3" has to round to the same long double as the literal 0.005L.
    EXPECT_EQ(r.AsReal(), c.value) << c.text;
  }
}

TEST_F(NumbersTest, ParseNumberOfOtherShapes) {
  struct Case {
    const char* value;
    bool number;
    long double x;
  };
  // Digits behind a colon or a quote are not a number, and neither is a list with a number in it.
  const Case cases[] = {
      {"%12", true, 12},  {"%2.5", true, 2.5L}, {"~e", false, 0},   {"~w", false, 0},
      {"[1]", false, 0},  {"[]", false, 0},     {":12", false, 0},  {"\"12", false, 0},
  };
  for (const auto& c : cases) {
    Node v = Build(c.value);
    NumberRecord r;
    ASSERT_EQ(ParseNumber(L, v, r), c.number) << c.value;
    if (c.number) {
      EXPECT_EQ(r.AsReal(), c.x) << c.value;
    }
  }
  // A prefixed word without prefix reads as the word it wraps; a word record
  // by its name.
  Node text = MakeTextWord(L, "12");
  // The prefix is 0, and the length 2 is that of the wrapped text "12".
  Node plain = NewPrefixedWord(L, 0, 2, text);
  NumberRecord r;
  ASSERT_TRUE(ParseNumber(L, plain, r));
  EXPECT_EQ(r.IntegerValue(), 12);
  Node record = NewWordRecord(L);
  Rooted roots(L, record);
  Node name = MakeTextWord(L, "-7");
  // The name is made before this line, so no allocation comes between looking up the record and
  // storing into it.
  At<WordRecord>(L, record)->name = name;
  ASSERT_TRUE(ParseNumber(L, record, r));
  EXPECT_EQ(r.IntegerValue(), -7);
  // Pictures and the subtypes that no number has are not numbers.
  Node picture = NewWord(L, kPicture, 0);
  EXPECT_FALSE(ParseNumber(L, picture, r));
  Node bad = NewWord(L, 3, 4);
  EXPECT_FALSE(ParseNumber(L, bad, r));
  EXPECT_FALSE(ParseNumber(L, kNil, r));
}

TEST_F(NumbersTest, TextBeyondTheRealRangeIsAFloatingPointFault) {
  // Valid syntax, but beyond the largest long double. Unlike "1e-5000", which quietly becomes 0,
  // this raises a fault.
  Node w = MakeTextWord(L, "1e5000");
  NumberRecord r;
  EXPECT_THROW(ParseNumber(L, w, r), LogoResume);
  EXPECT_EQ(L.errors.code, kErrFloatingPoint);
}

TEST_F(NumbersTest, NumberInputSetsNotANumber) {
  Node w = MakeTextWord(L, "abc");
  Rooted roots(L, w);
  NumberRecord r;
  EXPECT_FALSE(NumberInput(L, w, r));
  EXPECT_EQ(L.errors.code, kErrNotANumber);
  // The datum is the offending node itself, not a copy of its text.
  EXPECT_EQ(L.errors.datum, w);
}

TEST_F(NumbersTest, PopTwoNumbersPopsBothWhenTheSecondFails) {
  Node base = L.stacks.values;
  PushValue(L, Build("%1"));
  PushValue(L, Build("x"));
  NumberRecord a, b;
  EXPECT_FALSE(PopTwoNumbers(L, a, b));
  EXPECT_EQ(L.errors.code, kErrNotANumber);
  // The bad input was on top and the good one below it, and both are gone after the failure.
  EXPECT_EQ(L.stacks.values, base);
  // Without this the error from the first half would still be pending for the second.
  ClearError();
  PushValue(L, Build("%7"));
  PushValue(L, Build("2.5"));
  ASSERT_TRUE(PopTwoNumbers(L, a, b));
  // The input pushed first lands in a and the top one in b, which keeps the operands in the order
  // they were written.
  EXPECT_EQ(a.IntegerValue(), 7);
  EXPECT_EQ(b.RealValue(), 2.5L);
}

struct ArithmeticCase {
  const char* name;
  NumberRecord a;
  char op;
  NumberRecord b;
  NumberKind kind;
  long double result;
};

TEST_F(NumbersTest, AddAndSubtractPromoteOnOverflow) {
  using R = NumberRecord;
  // An integer result that leaves the 32-bit range becomes a real: 2147483647 + 1 gives
  // 2147483648. By contrast -1 - 2147483647 is exactly kMin and stays an integer. There is no way
  // back: 1.5 + 1.5 is a real 3.
  const ArithmeticCase cases[] = {
      {"small integers", R::Integer(2), '+', R::Integer(3), kIntegerNumber, 5},
      {"to the top", R::Integer(kMax - 1), '+', R::Integer(1), kIntegerNumber, kMax},
      {"over the top", R::Integer(kMax), '+', R::Integer(1), kRealNumber, 2147483648.0L},
      {"under the bottom", R::Integer(kMin), '+', R::Integer(-1), kRealNumber, -2147483649.0L},
      {"both extremes", R::Integer(kMax), '+', R::Integer(kMax), kRealNumber, 4294967294.0L},
      {"minus below", R::Integer(kMin), '-', R::Integer(1), kRealNumber, -2147483649.0L},
      {"minus a negative", R::Integer(kMax), '-', R::Integer(-1), kRealNumber, 2147483648.0L},
      {"minus the lowest", R::Integer(0), '-', R::Integer(kMin), kRealNumber, 2147483648.0L},
      {"to the bottom", R::Integer(-1), '-', R::Integer(kMax), kIntegerNumber, kMin},
      {"integer and real", R::Integer(1), '+', R::Real(0.5L), kRealNumber, 1.5L},
      {"real and integer", R::Real(0.5L), '-', R::Integer(1), kRealNumber, -0.5L},
      {"two reals stay real", R::Real(1.5L), '+', R::Real(1.5L), kRealNumber, 3},
  };
  for (const auto& c : cases) {
    // The operations write their result into the first operand, so the constant row is copied.
    NumberRecord a = c.a;
    if (c.op == '+') AddNumbers(L, a, c.b);
    else SubtractNumbers(L, a, c.b);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    EXPECT_EQ(a.AsReal(), c.result) << c.name;
  }
}

TEST_F(NumbersTest, RealOverflowIsAFloatingPointFault) {
  NumberRecord a = NumberRecord::Real(std::numeric_limits<long double>::max());
  // The same record serves as both operands; doubling the largest long double overflows.
  EXPECT_THROW(AddNumbers(L, a, a), LogoResume);
  EXPECT_EQ(L.errors.code, kErrFloatingPoint);
  ClearError();
  // No arithmetic is involved here: RealWord itself refuses to store an infinity.
  EXPECT_THROW(RealWord(L, std::numeric_limits<long double>::infinity()), LogoResume);
}

struct LongintCase {
  long double value;
  std::int32_t result;
  std::uint16_t error;
};

TEST_F(NumbersTest, NumberToLongintTruncatesAndSaturates) {
  // The fraction is cut off before the range is judged, so 2147483647.9 is kMax without an error,
  // while 2147483648.0 gives kMax with error 27. NaN has no nearest limit and gives 0 with
  // kErrNotANumber.
  const LongintCase cases[] = {
      {3.9L, 3, 0},
      {-3.9L, -3, 0},
      {0.0L, 0, 0},
      {2147483647.9L, kMax, 0},
      {-2147483648.9L, kMin, 0},
      {2147483648.0L, kMax, 27},
      {3e10L, kMax, 27},
      {-2147483649.0L, kMin, 27},
      {-3e10L, kMin, 27},
      {-1e4000L, kMin, 27},
      {std::numeric_limits<long double>::quiet_NaN(), 0, kErrNotANumber},
  };
  for (const auto& c : cases) {
    ClearError();
    EXPECT_EQ(NumberToLongint(L, NumberRecord::Real(c.value), kNil), c.result) << c.value;
    EXPECT_EQ(L.errors.code, c.error) << c.value;
  }
  ClearError();
  EXPECT_EQ(NumberToLongint(L, NumberRecord::Integer(kMin)), kMin);
  EXPECT_EQ(L.errors.code, 0);
}

TEST_F(NumbersTest, IntegerInRange) {
  struct Case {
    const char* value;
    // Low and high both 0 mean that there is no range to check.
    std::int32_t low, high;
    std::int32_t result;
    std::uint16_t error;
    const char* datum;  // nullptr: the value itself
  };
  // Outside the range the integer is still returned, with error 6 and a datum of low, high and the
  // value: 5 in 0 to 3 gives [0 3 5]. %3.9 passes because it becomes 3 first. With a range, even a
  // word that is no number gets error 6; kErrNotANumber is for calls without one.
  const Case cases[] = {
      {"2", 0, 3, 2, 0, nullptr},
      {"%3.9", 0, 3, 3, 0, nullptr},
      {"5", 0, 3, 5, 6, "[0 3 5]"},
      {"-1", 0, 3, -1, 6, "[0 3 -1]"},
      {"abc", 0, 3, 0, 6, "[0 3 abc]"},
      {"abc", 0, 0, 0, kErrNotANumber, nullptr},
      {"[1]", 0, 0, 0, kErrNotANumber, nullptr},
      // Without a range a real far out saturates, so a huge negative count
      // counts nothing.
      {"3e10", 0, 0, kMax, 0, nullptr},
      {"-1e10", 0, 0, kMin, 0, nullptr},
      {"-1e10", 0, 100, kMin, 6, "[0 100 -1e10]"},
  };
  for (const auto& c : cases) {
    ClearError();
    Node v = Build(c.value);
    Rooted roots(L, v);
    EXPECT_EQ(IntegerInRange(L, v, c.low, c.high), c.result) << c.value;
    EXPECT_EQ(L.errors.code, c.error) << c.value;
    if (c.error == 0) continue;
    if (c.datum == nullptr) {
      EXPECT_EQ(L.errors.datum, v) << c.value;
    } else {
      EXPECT_EQ(Show(L.errors.datum), c.datum) << c.value;
    }
  }
  // A pending error is left alone.
  ClearError();
  // With an error already pending the result is 0. Without one, 5 in 0 to 3 would return 5 and set
  // error 6.
  SetError(L, 99);
  EXPECT_EQ(IntegerInRange(L, Build("5"), 0, 3), 0);
  EXPECT_EQ(L.errors.code, 99);
}

TEST_F(NumbersTest, ComparisonAndSign) {
  struct Case {
    const char* pair;
    bool greater;
    int sign;  // of the first
  };
  // A word that is no number compares as not greater and has sign 0, so sign 0 alone does not
  // prove a zero. Equal values of different spelling, as in [%7 %7.0], are not greater either.
  const Case cases[] = {
      {"[10 %2]", true, 1},  {"[2 10]", false, 1},  {"[%2.5 2]", true, 1},   {"[abc 1]", false, 0},
      {"[-0.5 0]", false, -1}, {"[0 -0.5]", true, 0}, {"[%7 %7.0]", false, 1},
  };
  for (const auto& c : cases) {
    Node pair = Build(c.pair);
    Node x = At<ListNode>(L, pair)->first;
    Node y = At<ListNode>(L, At<ListNode>(L, pair)->rest)->first;
    EXPECT_EQ(NumberGreater(L, x, y), c.greater) << c.pair;
    EXPECT_EQ(NumberSign(L, x), c.sign) << c.pair;
  }
  EXPECT_TRUE(NumbersEqual(NumberRecord::Integer(3), NumberRecord::Real(3)));
  // There is no tolerance: a difference in the seventh decimal makes the numbers unequal.
  EXPECT_FALSE(NumbersEqual(NumberRecord::Integer(3), NumberRecord::Real(3.0000001L)));
}

TEST_F(NumbersTest, NumberPairs) {
  struct Case {
    const char* value;
    std::uint16_t error;  // of GetNumberPair; 0 when it is a pair
    const char* datum;
  };
  // The shape is judged first, with the whole value as datum, and then the elements, with the
  // offending one as datum: [1 2 3] reports itself, [1 x] reports x.
  const Case cases[] = {
      {"[1 2]", 0, nullptr},           {"[%1.5 -2]", 0, nullptr},
      {"[1 2 3]", kErrNotAPair, "[1 2 3]"}, {"[1]", kErrNotAPair, "[1]"},
      {"[]", kErrNotAPair, "[]"},      {"5", kErrNotAPair, "5"},
      {"[1 x]", kErrNotANumber, "x"},  {"[[1] 2]", kErrNotANumber, "[1]"},
  };
  for (const auto& c : cases) {
    ClearError();
    Node v = Build(c.value);
    Rooted roots(L, v);
    NumberRecord a, b;
    EXPECT_EQ(GetTwoNumbers(L, v, a, b), c.error == 0) << c.value;
    EXPECT_EQ(IsNumberPair(L, v), c.error == 0) << c.value;
    // The two quiet functions run before GetNumberPair, so this can show that they set no error.
    EXPECT_EQ(L.errors.code, 0) << c.value;
    // Returns true on failure, the reverse of GetTwoNumbers above.
    EXPECT_EQ(GetNumberPair(L, v, a, b), c.error != 0) << c.value;
    EXPECT_EQ(L.errors.code, c.error) << c.value;
    if (c.error != 0) {
      EXPECT_EQ(Show(L.errors.datum), c.datum) << c.value;
    }
  }
  ClearError();
  EXPECT_EQ(Show(MakeNumberPair(L, NumberRecord::Integer(3), NumberRecord::Real(0.25L))), "[3 0.25]");
}

// Pushes the inputs of `text` (a list), first input first.
void PushInputs(ValuesTest& t, Interp& L, const char* text) {
  Node list = t.Build(text);
  Node n = list;
  // The cursor is rooted along with the head, because a push may allocate a stack cell.
  Rooted roots(L, list, n);
  for (; n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) PushValue(L, At<ListNode>(L, n)->first);
}

class StackArithmeticTest : public ValuesTest {};

TEST_F(StackArithmeticTest, SumAndDifferenceOfTheStack) {
  struct Case {
    char op;  // '+' sum of all inputs, '-' difference of two
    const char* inputs;
    const char* result;  // nullptr: fails
    std::uint16_t error;
    const char* datum;
  };
  // The top input settles whether pairs or single numbers are expected. In [1 [1 2]] the top is a
  // pair, so 1 is reported as no pair; in [[1 2] 1] the top is a number, so [1 2] is reported as
  // no number. The sum of no inputs is 0.
  const Case cases[] = {
      {'+', "[1 2 3]", "6", 0, nullptr},
      {'+', "[2147483647 1]", "2147483648", 0, nullptr},
      {'+', "[1.5 %2]", "3.5", 0, nullptr},
      {'+', "[]", "0", 0, nullptr},
      {'+', "[[1 2] [10 20]]", "[11 22]", 0, nullptr},
      {'+', "[[1 2] [10 20] [100 200]]", "[111 222]", 0, nullptr},
      {'+', "[1 [1 2]]", nullptr, kErrNotAPair, "1"},
      {'+', "[[1 2] 1]", nullptr, kErrNotANumber, "[1 2]"},
      {'+', "[a 1]", nullptr, kErrNotANumber, "a"},
      {'+', "[1 a]", nullptr, kErrNotANumber, "a"},
      {'+', "[[1 a]]", nullptr, kErrNotANumber, "[1 a]"},
      {'-', "[5 3]", "2", 0, nullptr},
      {'-', "[-2147483648 1]", "-2147483649", 0, nullptr},
      {'-', "[[5 5] [1 2]]", "[4 3]", 0, nullptr},
      {'-', "[5 [1 2]]", nullptr, kErrNotAPair, "5"},
      {'-', "[x 1]", nullptr, kErrNotANumber, "x"},
      {'-', "[[1 2] x]", nullptr, kErrNotANumber, "x"},
  };
  for (const auto& c : cases) {
    ClearError();
    Node base = L.stacks.values;
    PushInputs(*this, L, c.inputs);
    std::uint32_t n = 0;
    // Counts the cells down to the old top, which gives SumFromStack its input count: 3 for "[1 2
    // 3]". DifferenceOfTop takes no count, so its rows have exactly two inputs.
    for (Node s = L.stacks.values; s != base; s = At<StackCell>(L, s)->next) ++n;
    Node result = c.op == '+' ? SumFromStack(L, static_cast<std::uint8_t>(n)) : DifferenceOfTop(L);
    // Checked before looking at success, since failing rows must pop their inputs as well.
    EXPECT_EQ(L.stacks.values, base) << c.inputs;
    if (c.result != nullptr) {
      EXPECT_EQ(L.errors.code, 0) << c.inputs;
      EXPECT_EQ(Show(result), c.result) << c.inputs;
    } else {
      EXPECT_EQ(result, kNil) << c.inputs;
      EXPECT_EQ(L.errors.code, c.error) << c.inputs;
      EXPECT_EQ(Show(L.errors.datum), c.datum) << c.inputs;
    }
  }
}

TEST_F(NumbersTest, NumberWordsKeepTheirKind) {
  Node i = LongintWord(L, kMin);
  Rooted roots(L, i);
  Node r = NumberWord(L, NumberRecord::Real(-0.125L));
  EXPECT_EQ(At<WordNode>(L, i)->subtype, kLongWord);
  EXPECT_EQ(At<WordNode>(L, r)->subtype, kRealWord);
  NumberRecord x;
  ASSERT_TRUE(ParseNumber(L, i, x));
  EXPECT_EQ(x.IntegerValue(), kMin);
  ASSERT_TRUE(ParseNumber(L, r, x));
  // -0.125 is a power of two and exact in binary, so the round trip can be compared without
  // tolerance.
  EXPECT_EQ(x.RealValue(), -0.125L);
}

}  // namespace
}  // namespace kestrawn::core::test
