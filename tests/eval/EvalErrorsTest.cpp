// The evaluator's errors, each raised by a line run under a catch of the tag
// error: the error word and datum it records, and the run going on.
#include <gtest/gtest.h>

#include <string>

#include "tests/eval/LogoSession.h"

namespace kestrawn::test {
namespace {

struct ErrorCase {
  const char* line;
  std::uint16_t code;
  const char* datum;  // as show writes it
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.line; }

class EvalErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(EvalErrors, IsCaughtWithItsWordAndDatum) {
  const ErrorCase& c = GetParam();
  LogoSession s;
  s.Define("noout", "[] [make \"y 1]");
  s.Define("inproc", "[] [local \"x] [let [a 1 b]]");
  std::string line = std::string("catch \"error [") + c.line + "]";
  ASSERT_EQ(s.Run(line), 0) << c.line;
  EXPECT_EQ(s.L.errors.last.code, c.code) << c.line;
  EXPECT_EQ(s.Show(s.L.errors.last.datum), c.datum) << c.line;
}

const ErrorCase kErrorCases[] = {
    // A value nobody uses, and too many values in parentheses.
    {"print 3 4", 1, "4"},
    {"(3 4)", 1, "3"},
    // Missing inputs.
    {"print difference 1", 7, "[]"},
    {"print 3 +", 7, "[]"},
    {"repeat 3", 7, "[]"},
    {"print first", 7, "[]"},
    // Parentheses.
    {"print (3 4)", 22, "4"},
    {"()", 13, "[]"},
    {"print (", 12, "[]"},
    {") print 3", 8, "[]"},
    {"print 3 )", 8, "[]"},
    // Undefined procedure and variable.
    {"nosuch 3", 4, "nosuch"},
    {"print :nosuch", 3, "nosuch"},
    // stop and output out of place.
    {"stop", 16, "[]"},
    {"output 3", 16, "[]"},
    {"print output 3", 15, "print"},
    {"print noout", 15, "print"},
    {"local \"x", 16, "[]"},
    {"inproc", 0x0C02, "[a 1 b]"},
    // A throw without a catch.
    {"throw \"nowhere", 21, "nowhere"},
    // Conditions and tests.
    {"if \"maybe [print 1]", 10, "maybe"},
    {"iftrue [print 1]", 20, "test"},
    {"print repcount", 0x0710, "[]"},
    // Inputs of the wrong shape.
    {"run \"x", 0x0602, "x"},
    {"catch \"x []", 0x0302, "[]"},
    {"repeat \"x [print 1]", 0x1002, "x"},
    {"for \"i [1] [print :i]", 0x0C02, "[1]"},
    {"print 1 / 0", 14, "[]"},
    // A condition list that gives no value.
    {"waituntil []", 15, "waituntil"},
    {"waituntil [; nothing]", 15, "waituntil"},
    {"while [; nothing] [print 1]", 15, "while"},
};

INSTANTIATE_TEST_SUITE_P(Table, EvalErrors, ::testing::ValuesIn(kErrorCases));

TEST(EvalErrorsMore, AFrameCountsAtMost255Inputs) {
  LogoSession s;
  std::string many = "(sentence";
  for (int i = 0; i < 256; ++i) many += " 1";
  many += ")";
  ASSERT_EQ(s.Run("catch \"error [show " + many + "]"), 0);
  EXPECT_EQ(s.L.errors.last.code, 17);
  std::string enough = "(sentence";
  for (int i = 0; i < 255; ++i) enough += " 1";
  enough += ")";
  EXPECT_EQ(s.Run("make \"n count " + enough), 0);
}

TEST(EvalErrorsMore, AnUncaughtErrorEndsTheRunAndNamesTheProcedure) {
  LogoSession s;
  s.Define("p", "[] [print 1] [print first []] [print 2]");
  EXPECT_EQ(s.Run("p"), 0x0302);
  EXPECT_EQ(s.Output(), "1\n");
  EXPECT_EQ(s.Show(s.L.errors.last.procedure), "p");
  EXPECT_EQ(s.L.errors.last.name, "first");
  EXPECT_EQ(s.L.errors.last.line, 2);
}

TEST(EvalErrorsMore, ErrorGivesTheRecordOnceThenTheEmptyList) {
  LogoSession s;
  s.Define("p", "[] [print 1 / 0]");
  ASSERT_EQ(s.Run("catch \"error [p] show error show error"), 0);
  EXPECT_EQ(s.Output(), "[14 [Can't divide by zero] p 1 / []]\n[]\n");
}

TEST(EvalErrorsMore, StopRequestIsErrorTwentyFiveAtTheNextPoll) {
  LogoSession s;
  s.host.stopAfter = 5;
  EXPECT_EQ(s.Run("while [] [make \"x 1]"), 25);
  s.host.stopAfter = 0;
  s.host.polls = 0;
  s.Define("forever", "[] [forever]");
  s.host.stopAfter = 1000;
  EXPECT_EQ(s.Run("forever"), 25);
}

TEST(EvalErrorsMore, ThrowOfToplevelEndsTheLineQuietly) {
  LogoSession s;
  EXPECT_EQ(s.Run("print 1 throw \"toplevel print 2"), 0);
  EXPECT_EQ(s.Output(), "1\n");
}

TEST(EvalErrorsMore, MakeerrorIsReportedAsRaisedByTheCaller) {
  LogoSession s;
  s.Define("p", "[] [makeerror [bad input] 5]");
  // p is not q's last instruction, so q is still running when p fails.
  s.Define("q", "[] [print 0] [p] [print 1]");
  EXPECT_EQ(s.Run("q"), 100);
  EXPECT_EQ(s.Show(s.L.errors.last.procedure), "q");
  EXPECT_EQ(s.L.errors.last.line, 2);
  EXPECT_EQ(s.Show(s.L.errors.thrown), "[bad input]");
  EXPECT_EQ(s.Show(s.L.errors.datum), "5");
}

TEST(EvalErrorsMore, TheLineOfAnErrorCountsTheSourceLinesOfTheBody) {
  // The second body line spans two source lines; the error is on the third.
  LogoSession t;
  t.Session({"to p", "print 1", "print 2 + ~", "  3", "print :nosuch", "end"});
  t.Run("catch \"error [p]");
  EXPECT_EQ(t.L.errors.last.code, 3);
  EXPECT_EQ(t.L.errors.last.line, 4);
}

TEST(EvalErrorsMore, RunningAListTwiceRewritesNothingVisible) {
  LogoSession s;
  ASSERT_EQ(s.Run("make \"x 3 make \"l [PRINT :X make \"X :x + 1]"), 0);
  EXPECT_EQ(s.Run("run :l run :l show :l"), 0);
  EXPECT_EQ(s.Output(), "3\n4\n[PRINT :X make \"X :x + 1]\n");
  // Numbers read once are kept as numbers; they read and print as written.
  ASSERT_EQ(s.Run("make \"m [print 007 + 12 print -0 print -12 print 2147483648]"), 0);
  EXPECT_EQ(s.Run("run :m run :m show :m show count item 4 :m show item 4 :m = 12"), 0);
  EXPECT_EQ(s.Output(),
            "19\n-0\n-12\n2147483648\n19\n-0\n-12\n2147483648\n"
            "[print 007 + 12 print -0 print -12 print 2147483648]\n2\ntrue\n");
}

}  // namespace
}  // namespace kestrawn::test
