// tell, ask and each: the members of the levels, nesting to the last level,
// unknown names, and each's walk when its body erases turtles.
#include <gtest/gtest.h>

#include <string>

#include "core/heap/Allocator.h"
#include "core/values/Words.h"
#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::TurtleSession;

// Turtles a, b and c at x = 1, 2 and 3 after turtle "0".
class TellLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Make("a", 1, 0);
    s.Make("b", 2, 0);
    s.Make("c", 3, 0);
    ASSERT_EQ(s.Run("tell [a b c]"), 0);
  }
  std::string Datum() { return s.L.errors.datum == core::kNil ? "" : core::WordText(s.L, s.L.errors.datum); }

  TurtleSession s;
};

TEST_F(TellLevels, EveryTellReplacesTheMembersOfTheLevel) {
  const struct {
    const char* line;
    const char* members;
  } cases[] = {
      {"tell [a b]", "a b"},
      {"tell [c]", "c"},
      {"tell \"b", "b"},
      {"tell 0", "0"},
      {"(tell \"c [a [] b])", "a b c"},  // drawing order, whatever the order named
      {"tell []", ""},
      {"tell [A B]", "a b"},  // names compare without regard to case
  };
  for (const auto& c : cases) {
    ASSERT_EQ(s.Run(c.line), 0) << c.line;
    EXPECT_EQ(s.ActiveNames(), c.members) << c.line;
  }
}

TEST_F(TellLevels, AnUnknownNameKeepsTheTurtlesNamedBeforeIt) {
  EXPECT_EQ(s.Run("tell [a zz b]"), 31);
  EXPECT_EQ(Datum(), "zz");
  EXPECT_EQ(s.ActiveNames(), "a");
  EXPECT_EQ(s.Run("(tell \"b \"yy \"c)"), 31);
  EXPECT_EQ(Datum(), "yy");
  EXPECT_EQ(s.ActiveNames(), "b");
  // Every input was taken off the value stack.
  EXPECT_EQ(s.L.stacks.values, core::kNil);
  // A list inside the list is no name.
  EXPECT_EQ(s.Run("tell [[a]]"), 0x0802);
}

TEST_F(TellLevels, AskMovesOnlyItsTurtlesAndGivesTheLevelBack) {
  ASSERT_EQ(s.Run("ask \"b [fd 10]"), 0);
  EXPECT_EQ(Get(s.T("b")->y), 10);
  EXPECT_EQ(Get(s.T("a")->y), 0);
  EXPECT_EQ(Get(s.T("c")->y), 0);
  EXPECT_EQ(s.ActiveNames(), "a b c");
  EXPECT_EQ(TurtleSetOf(s.L).tellLevel, 1u);
  ASSERT_EQ(s.Run("print ask \"c [xcor]"), 0);
  EXPECT_EQ(s.Output(), "3\n");
  // The list runs once, for the whole set; a query reads its first turtle.
  ASSERT_EQ(s.Run("ask [c a] [print xcor fd 1]"), 0);
  EXPECT_EQ(s.Output(), "1\n");
  EXPECT_EQ(Get(s.T("c")->y), 1);
  ASSERT_EQ(s.Run("ask [] [fd 10]"), 0);
  EXPECT_EQ(Get(s.T("a")->y), 1);
  EXPECT_EQ(TurtleSetOf(s.L).tellLevel, 1u);
}

TEST_F(TellLevels, TellInsideAskIsRefusedAndChangesNothing) {
  EXPECT_EQ(s.Run("ask [a b] [tell [c]]"), 272);
  EXPECT_EQ(TurtleSetOf(s.L).tellLevel, 1u);
  EXPECT_EQ(s.ActiveNames(), "a b c");
  // The ask's level kept its members: c never joined it.
  EXPECT_EQ(s.T("c")->tellMask & 2u, 0u);
  EXPECT_EQ(s.Run("each [tell \"a]"), 272);
  EXPECT_EQ(s.ActiveNames(), "a b c");
}

TEST_F(TellLevels, AskOfAnUnknownTurtleClosesItsLevel) {
  EXPECT_EQ(s.Run("ask \"zz [fd 10]"), 31);
  EXPECT_EQ(Datum(), "zz");
  EXPECT_EQ(TurtleSetOf(s.L).tellLevel, 1u);
  EXPECT_EQ(s.ActiveNames(), "a b c");
}

TEST_F(TellLevels, EachVisitsTheMembersInDrawingOrder) {
  ASSERT_EQ(s.Run("each [print xcor]"), 0);
  EXPECT_EQ(s.Output(), "1\n2\n3\n");
  ASSERT_EQ(s.Run("tell [c a]  each [print xcor]"), 0);
  EXPECT_EQ(s.Output(), "1\n3\n");
  // Nested: the inner each walks the level of the outer step, one turtle.
  ASSERT_EQ(s.Run("tell [a b]  each [each [print xcor]]"), 0);
  EXPECT_EQ(s.Output(), "1\n2\n");
  // Over an empty level the list never runs.
  ASSERT_EQ(s.Run("tell []  each [print xcor]"), 0);
  EXPECT_EQ(s.Output(), "");
  EXPECT_EQ(TurtleSetOf(s.L).tellLevel, 1u);
}

TEST_F(TellLevels, EachGoesOnAfterTheTurtleItsBodyErased) {
  const struct {
    const char* body;
    const char* printed;
    const char* left;
  } cases[] = {
      // The current turtle: the walk goes on from its successor, not from
      // the head of the list.
      {"print xcor if xcor = 2 [eraseturtle \"b]", "1\n2\n3\n", "0 a c"},
      // The current turtle and its successor.
      {"print xcor if xcor = 1 [eraseturtle [a b]]", "1\n3\n", "0 c"},
      // An earlier turtle.
      {"print xcor if xcor = 2 [eraseturtle \"a]", "1\n2\n3\n", "0 b c"},
      // The last turtle, while on it.
      {"print xcor if xcor = 3 [eraseturtle \"c]", "1\n2\n3\n", "0 a b"},
  };
  for (const auto& c : cases) {
    TurtleSession fresh;
    fresh.Make("a", 1, 0);
    fresh.Make("b", 2, 0);
    fresh.Make("c", 3, 0);
    ASSERT_EQ(fresh.Run("tell [a b c]"), 0);
    ASSERT_EQ(fresh.Run(std::string("each [") + c.body + "]"), 0) << c.body;
    EXPECT_EQ(fresh.Output(), c.printed) << c.body;
    EXPECT_EQ(fresh.AllNames(), c.left) << c.body;
    EXPECT_EQ(TurtleSetOf(fresh.L).tellLevel, 1u);
  }
}

TEST_F(TellLevels, LevelsNestTo32AndTheNextIsRefused) {
  // The top level and 31 more are open when the 32nd call opens another:
  // error 35, and every level is closed again as the error unwinds.
  const struct {
    const char* body;
  } cases[] = {{"[n] [print :n ask \"a [nest :n + 1]]"}, {"[n] [print :n each [nest :n + 1]]"}};
  std::string want;
  for (int i = 1; i <= 32; ++i) want += std::to_string(i) + "\n";
  for (const auto& c : cases) {
    core::ClearErrorState(s.L);
    s.Define("nest", c.body);
    ASSERT_EQ(s.Run("tell \"a"), 0);
    EXPECT_EQ(s.Run("nest 1"), 35) << c.body;
    EXPECT_EQ(s.Output(), want) << c.body;
    EXPECT_EQ(TurtleSetOf(s.L).tellLevel, 1u);
    EXPECT_EQ(s.ActiveNames(), "a");
  }
}

TEST_F(TellLevels, AnErrorAtTopLevelReturnsToTheTopLevel) {
  const std::string out = s.Session({"tell [a b]", "ask \"a [each [fd \"x]]", "each [print xcor]"});
  EXPECT_EQ(out, "Error: fd doesn't like x as input\n1\n2\n");
  EXPECT_EQ(TurtleSetOf(s.L).tellLevel, 1u);
}

TEST_F(TellLevels, EraseturtleTakesNamesAsTellDoes) {
  EXPECT_EQ(s.Run("eraseturtle [a zz c]"), 31);
  EXPECT_EQ(Datum(), "zz");
  EXPECT_EQ(s.AllNames(), "0 b c");
  ASSERT_EQ(s.Run("(eraseturtle \"b [c])"), 0);
  EXPECT_EQ(s.AllNames(), "0");
  EXPECT_EQ(s.ActiveNames(), "");
  EXPECT_EQ(s.L.stacks.values, core::kNil);
}

TEST(TurtleLimit, The4000thTurtleCanBeMadeAndThe4001stCannot) {
  TurtleSession s;
  for (int i = 1; i < static_cast<int>(kMaxTurtles); ++i)
    ASSERT_NE(s.Make("t" + std::to_string(i)), core::kNil) << i;
  int count = 0;
  for (core::Node t = s.L.turtleList; t != core::kNil; t = TurtleAt(s.L, t)->next) ++count;
  EXPECT_EQ(count, 4000);
  EXPECT_EQ(s.Make("one-more"), core::kNil);
  EXPECT_EQ(s.L.errors.code, kErrTooManyTurtles);
  // A redefinition is no new turtle.
  core::ClearErrorState(s.L);
  EXPECT_NE(s.Make("t17", 5, 5), core::kNil);
  EXPECT_EQ(s.L.errors.code, 0);
  // Nor can the project reader bring a 4001st.
  core::Node extra = core::NewTurtle(s.L);
  SetTurtleName(TurtleAt(s.L, extra), "extra");
  InstallTurtle(s.L, extra);
  EXPECT_EQ(s.L.errors.code, kErrTooManyTurtles);
  count = 0;
  for (core::Node t = s.L.turtleList; t != core::kNil; t = TurtleAt(s.L, t)->next) ++count;
  EXPECT_EQ(count, 4000);
  EXPECT_EQ(FindTurtle(s.L, "extra"), core::kNil);
  // All of them at once.
  core::ClearErrorState(s.L);
  ASSERT_EQ(s.Run("tell \"t3999"), 0);
  EXPECT_EQ(s.ActiveNames(), "t3999");
}

}  // namespace
}  // namespace kestrawn::graphics
