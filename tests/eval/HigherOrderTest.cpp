// Template procedures are numbered like a stack and always given back; ask
// and each open and close their tell levels exactly once by every road.
#include <gtest/gtest.h>

#include <string>

#include "core/heap/Stacks.h"
#include "core/values/Words.h"
#include "tests/eval/LogoSession.h"

namespace kestrawn::test {
namespace {

TEST(TemplateProcedures, NestedTemplatesTakeTwoNumbersAndGiveThemBack) {
  LogoSession s;
  ASSERT_EQ(s.Run("show map [map [:% * 10] [1 2]] [a b]"), 0);
  EXPECT_EQ(s.Output(), "[[10 20][10 20]]\n");
  EXPECT_EQ(s.L.eval.templateRecords.size(), 2u);
  EXPECT_EQ(s.L.eval.templateCounter, 0);
}

TEST(TemplateProcedures, GenerateWithTwoTemplatesLeavesNoNumberInUse) {
  LogoSession s;
  // Within one run, every generate gives both its numbers back: fifty of
  // them need no more than two procedures.
  ASSERT_EQ(s.Run("repeat 50 [make \"g generate [:% < 9] [:% + 4] 1] show :g"), 0);
  EXPECT_EQ(s.Output(), "[1 5]\n");
  EXPECT_LE(s.L.eval.templateRecords.size(), 2u);
  ASSERT_EQ(s.Run("repeat 50 [make \"g generate 2 [:% + 1] 1 make \"h generate [:% < 3] [] 5] show :g show :h"), 0);
  EXPECT_EQ(s.Output(), "[1 2]\n[]\n");
  EXPECT_LE(s.L.eval.templateRecords.size(), 2u);
}

TEST(TemplateProcedures, AreGivenBackWhenAnErrorOrAThrowLeavesThem) {
  LogoSession s;
  ASSERT_EQ(s.Run("repeat 20 [catch \"error [make \"r map [:% / 0] [1 2]]] "
                  "repeat 20 [catch \"out [make \"r filter [throw \"out] [1 2]]] "
                  "show map [:% + 1] [1]"),
            0);
  EXPECT_EQ(s.Output(), "[2]\n");
  EXPECT_EQ(s.L.eval.templateRecords.size(), 1u);
}

TEST(TemplateProcedures, AreNoProceduresOfTheWorkspace) {
  LogoSession s;
  s.Define("internal.proc1", "[] [output \"mine]");
  // procs run as a template's step does not see the template's procedure,
  // and the user's procedure of that name stays as it was.
  ASSERT_EQ(s.Run("show map [procs] [1] show internal.proc1"), 0);
  EXPECT_EQ(s.Output(), "[[internal.proc1]]\nmine\n");
}

TEST(TemplateProcedures, AWordTemplateMustNameAProcedure) {
  LogoSession s;
  EXPECT_EQ(s.Run("show apply \"nosuch [1]"), 4);
  EXPECT_EQ(s.Show(s.L.errors.datum), "nosuch");
  EXPECT_EQ(s.Run("show (map [:%1 + :%2] [1 2] [3])"), 0x0C02);
  EXPECT_EQ(s.Run("show apply [[a b] [output :a] 3] [1 2]"), 0x0C02);
  EXPECT_EQ(s.Run("show filter [\"maybe] [1]"), 10);
  EXPECT_EQ(s.L.eval.templateCounter, 0);
}

// A turtle world of three turtles and 32 tell levels, counting what the
// evaluator asks of it.
class FakeWorld : public core::TurtleWorldHooks {
 public:
  bool AllLevelsUsed(core::Interp&) override { return level >= 32; }
  void OpenAskLevel(core::Interp& L) override {
    ++level;
    core::Node who = core::PopValue(L);
    if (L.errors.code == 0 && core::WordText(L, who) == "bad") core::SetError(L, 31, who);
  }
  void PopTellLevel(core::Interp&) override { --level; }
  void EachBegin(core::Interp&) override {
    current = 0;
    ++level;
  }
  void EachStep(core::Interp&) override {
    --level;
    if (++current < 3) ++level;
  }
  bool NoActiveTurtle(core::Interp&) override { return current >= 3; }
  void RefreshBoxesOf(core::Interp&, core::Node) override { ++refreshes; }
  bool IsTextBox(core::Interp&, std::string_view) override { return false; }
  bool MakeTextBox(core::Interp&, std::string_view) override { return false; }

  int level = 1;
  int current = 0;
  int refreshes = 0;
};

class AskAndEach : public ::testing::Test {
 protected:
  AskAndEach() { s.L.eval.turtleWorld = &world; }
  LogoSession s;
  FakeWorld world;
};

TEST_F(AskAndEach, ALevelIsClosedOnceByEveryRoad) {
  ASSERT_EQ(s.Run("ask 1 [make \"x 1] print ask 2 [3] ask 3 []"), 0);
  EXPECT_EQ(s.Output(), "3\n");
  EXPECT_EQ(world.level, 1);
  ASSERT_EQ(s.Run("catch \"error [ask 1 [print 1 / 0]]"), 0);
  EXPECT_EQ(world.level, 1);
  ASSERT_EQ(s.Run("catch \"out [ask 1 [ask 2 [throw \"out]]]"), 0);
  EXPECT_EQ(world.level, 1);
  // A turtle that is not there, and a list that is none, leave no level open.
  EXPECT_EQ(s.Run("ask \"bad [print 1]"), 31);
  EXPECT_EQ(world.level, 1);
  EXPECT_EQ(s.Run("ask 1 \"notalist"), 0x0602);
  EXPECT_EQ(world.level, 1);
  s.Define("p", "[] [ask 1 [output 7]]");
  ASSERT_EQ(s.Run("print p"), 0);
  EXPECT_EQ(s.Output(), "7\n");
  EXPECT_EQ(world.level, 1);
}

TEST_F(AskAndEach, EachRunsItsListOncePerTurtle) {
  ASSERT_EQ(s.Run("make \"n 0 each [make \"n :n + 1] print :n"), 0);
  EXPECT_EQ(s.Output(), "3\n");
  EXPECT_EQ(world.level, 1);
  ASSERT_EQ(s.Run("make \"n 0 catch \"error [each [make \"n :n + 1 if :n = 2 [print 1 / 0]]] print :n"), 0);
  EXPECT_EQ(s.Output(), "2\n");
  EXPECT_EQ(world.level, 1);
}

TEST(AskAndEachWithoutAWorld, CannotBeCarriedOut) {
  LogoSession s;
  EXPECT_EQ(s.Run("ask 1 [print 1]"), core::kErrNotAvailable);
  EXPECT_EQ(s.Run("each [print 1]"), core::kErrNotAvailable);
}

}  // namespace
}  // namespace kestrawn::test
