// Dynamic scope: a procedure's inputs, locals and lets shadow the variables
// for exactly the time it runs, and every road out of it (its end, output,
// stop, a tail call, an error, a throw) gives each variable back the very
// value it had.
#include <gtest/gtest.h>

#include <string>

#include "core/heap/Stacks.h"
#include "tests/eval/LogoSession.h"

namespace kestrawn::test {
namespace {

// Keeps a variable's value before a run so that the test can ask whether
// the same node came back.
class Scope : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.Run("make \"x [the outer x] make \"n 17"), 0);
    x = s.ValueOf("x");
    n = s.ValueOf("n");
  }
  void ExpectRestored() {
    EXPECT_EQ(s.ValueOf("x"), x) << "x is " << s.Show(s.ValueOf("x"));
    EXPECT_EQ(s.ValueOf("n"), n) << "n is " << s.Show(s.ValueOf("n"));
  }

  LogoSession s;
  core::Node x = core::kNil;
  core::Node n = core::kNil;
  core::Rooted roots{s.L, x, n};
};

TEST_F(Scope, ACalleeSeesItsCallersInputs) {
  s.Define("p", "[] [print :x]");
  s.Define("q", "[x] [p]");
  ASSERT_EQ(s.Run("q 5 p"), 0);
  EXPECT_EQ(s.Output(), "5\nthe outer x\n");
  ExpectRestored();
}

TEST_F(Scope, InputsComeBackAfterOutputAndStop) {
  s.Define("f", "[x] [output :x * 2]");
  s.Define("g", "[x n] [if :x > 1 [stop]] [print :n]");
  ASSERT_EQ(s.Run("print f 4 g 2 3 g 1 3"), 0);
  EXPECT_EQ(s.Output(), "8\n3\n");
  ExpectRestored();
}

TEST_F(Scope, TailCallsRunInConstantFrameSpaceAndRestoreOnce) {
  s.Define("down", "[n] [if :n = 0 [stop]] [down :n - 1]");
  ASSERT_EQ(s.Run("down 20000"), 0);
  ExpectRestored();
  // The frames at the deepest poll: the same for 10 calls as for 100000.
  s.host.maxFrames = 0;
  ASSERT_EQ(s.Run("down 10"), 0);
  long shallow = s.host.maxFrames;
  s.host.maxFrames = 0;
  ASSERT_EQ(s.Run("down 20000"), 0);
  EXPECT_EQ(s.host.maxFrames, shallow);
  // A chain of tail calls through two procedures binds each name once.
  s.Define("a", "[x] [b :x - 1]");
  s.Define("b", "[n] [if :n < 0 [stop]] [a :n]");
  s.host.maxFrames = 0;
  ASSERT_EQ(s.Run("a 20000"), 0);
  EXPECT_EQ(s.host.maxFrames, shallow);
  ExpectRestored();
  // The last instruction of an if list that is itself last is a tail call.
  s.Define("downif", "[n] [if :n > 0 [downif :n - 1]]");
  s.host.maxFrames = 0;
  ASSERT_EQ(s.Run("downif 20000"), 0);
  EXPECT_LE(s.host.maxFrames, shallow + 2);
  // A recursion that is not a tail call grows, and gives its value.
  s.Define("depth", "[n] [if :n = 0 [output 0]] [output 1 + depth :n - 1]");
  s.host.maxFrames = 0;
  ASSERT_EQ(s.Run("print depth 1000"), 0);
  EXPECT_EQ(s.Output(), "1000\n");
  EXPECT_GT(s.host.maxFrames, 1000);
  ExpectRestored();
}

TEST_F(Scope, LocalAndLetAreUndoneWhenTheProcedureEnds) {
  s.Define("p", "[] [local \"x make \"x 3 (let [n 4]) print :x + :n]");
  s.Define("q", "[] [(local \"x [n]) make \"x 1 make \"n 2 output :x + :n]");
  ASSERT_EQ(s.Run("p print q"), 0);
  EXPECT_EQ(s.Output(), "7\n3\n");
  ExpectRestored();
}

TEST_F(Scope, AnErrorCaughtInTheCallerRestoresTheCalleesInputs) {
  s.Define("bad", "[x n] [local \"y print 1 / 0]");
  s.Define("mid", "[x] [bad 1 2]");
  ASSERT_EQ(s.Run("catch \"error [mid 5] print :x"), 0);
  EXPECT_EQ(s.Output(), "the outer x\n");
  ExpectRestored();
  // Uncaught, the error ends the run and the variables come back too.
  EXPECT_EQ(s.Run("mid 5"), 14);
  ExpectRestored();
}

TEST_F(Scope, AThrowRestoresEveryProcedureItLeaves) {
  s.Define("inner", "[x] [make \"n 99 throw \"out]");
  s.Define("outer", "[n] [inner 7]");
  ASSERT_EQ(s.Run("catch \"out [outer 3] print :n"), 0);
  EXPECT_EQ(s.Output(), "17\n");
  // The global n was changed while no binding of n was in force...
  s.Define("setn", "[] [make \"n 99 throw \"out]");
  s.Define("keep", "[x] [setn]");
  ASSERT_EQ(s.Run("catch \"out [keep 1] print :n"), 0);
  EXPECT_EQ(s.Output(), "99\n");
  EXPECT_EQ(s.ValueOf("x"), x);
}

TEST_F(Scope, AThrowThatFindsNoCatchLeavesTheFramesForTheErrorCatch) {
  // The throw passes mid's frame without a catch for its tag; the catch of
  // errors in outer must see mid's inputs untouched while it searches, and
  // outer's own input must still be bound when the run goes on after it.
  s.Define("mid", "[x] [throw \"nowhere]");
  s.Define("outer", "[x] [catch \"error [mid 2] print :x]");
  ASSERT_EQ(s.Run("outer 1 print :x"), 0);
  EXPECT_EQ(s.Output(), "1\nthe outer x\n");
  ExpectRestored();
}

TEST_F(Scope, ALocalMadeInATailCalledProcedureStaysSingle) {
  s.Define("loop", "[n] [local \"x make \"x :n] [if :n = 0 [stop]] [loop :n - 1]");
  ASSERT_EQ(s.Run("loop 1000"), 0);
  ExpectRestored();
}

TEST_F(Scope, ACollectingProcedureGetsItsInputsAsOneList) {
  s.Define("p", "[x [1]] [show :x]");
  ASSERT_EQ(s.Run("(p 1 2 3) p 4"), 0);
  EXPECT_EQ(s.Output(), "[1 2 3]\n[4]\n");
  ExpectRestored();
}

TEST_F(Scope, APrimitiveNamedLikeAProcedureRunsInsidePrimitives) {
  // A procedure on a primitive's name (as the option "primitives" allows)
  // runs, except inside .primitives.
  s.Define("times", "[a b] [output :a * :b]");
  core::Node times = core::FindWordByName(s.L, "times");
  core::Node difference = core::FindWordByName(s.L, "difference");
  core::At<core::WordRecord>(s.L, difference)->definition = core::At<core::WordRecord>(s.L, times)->definition;
  ASSERT_EQ(s.Run("print difference 5 3 print .primitives [difference 5 3] print difference 5 3"), 0);
  EXPECT_EQ(s.Output(), "15\n2\n15\n");
  EXPECT_EQ(s.L.eval.primitivesFirstDepth, 0);
  core::At<core::WordRecord>(s.L, difference)->definition = core::kNil;
}

}  // namespace
}  // namespace kestrawn::test
