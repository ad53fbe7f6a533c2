// The motion and pen-state primitives and the dispatcher, through Logo
// lines: what they print, where the turtles end, and the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/heap/Stacks.h"
#include "core/values/Words.h"
#include "graphics/turtles/TurtleDispatch.h"
#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::RecordingSink;
using testing::TurtleSession;

struct Transcript {
  std::vector<std::string> lines;
  std::string printed;
};

void ExpectTranscripts(const std::vector<Transcript>& cases) {
  for (const Transcript& c : cases) {
    TurtleSession s;
    std::string joined;
    for (const std::string& l : c.lines) joined += l + " | ";
    EXPECT_EQ(s.Session(c.lines), c.printed) << joined;
  }
}

TEST(MotionPrimitives, MoveTurnAndPlace) {
  ExpectTranscripts({
      {{"fd 100 show pos", "rt 90 fd 50 show pos", "print heading"}, "[0 100]\n[50 100]\n90\n"},
      // Along the axes the moves stay exact: the cosine snaps to 0 when the
      // sine is exactly 1.
      {{"rt 90 fd 100 show pos", "rt 90 fd 100 show pos", "rt 90 fd 100 show pos"},
       "[100 0]\n[100 -100]\n[0 -100]\n"},
      {{"bk 10 show pos", "lt 90 fd 5 show pos print heading"}, "[0 -10]\n[-5 -10]\n270\n"},
      {{"rt 370 print heading", "lt 740 print heading", "seth -45 print heading"}, "10\n350\n315\n"},
      {{"rt 45 fd 10 show pos"}, "[7.07 7.07]\n"},
      {{"setxy 30 -40 show pos", "setx 5 show pos", "sety 6 show pos", "print xcor print ycor"},
       "[30 -40]\n[5 -40]\n[5 6]\n5\n6\n"},
      {{"setpos [10.5 -3] show pos"}, "[10.5 -3]\n"},
      {{"pu setxy 50 50 pd rt 45 home show pos print heading"}, "[0 0]\n45\n"},
      // rt 1e30 reduces at once when the heading is asked for.
      {{"rt 1e30 print (heading < 360)"}, "true\n"},
  });
}

TEST(MotionPrimitives, WrapKeepsTheTurtleOnTheCanvas) {
  ExpectTranscripts({
      {{"rt 90 fd 1000 show pos"}, "[-278 0]\n"},
      {{"fd 250 show pos", "bk 500 show pos"}, "[0 -229]\n[0 229]\n"},
      {{"setxy 321 0 show pos"}, "[-318 0]\n"},
  });
}

TEST(MotionPrimitives, WorldCommandsThroughTheDispatcher) {
  ExpectTranscripts({
      {{"rt 30 fd 10 cs show pos print heading"}, "[0 0]\n0\n"},
      {{"print image? emptyimage", "print image? 5", "print image? [a]"}, "true\nfalse\nfalse\n"},
      {{"st ht fd 5 clean show pos"}, "[0 5]\n"},
      {{"(savescreen \"a [0 0 10 10])"}, "Error: Could not carry out savescreen\n"},
  });
}

TEST(MotionPrimitives, Towards) {
  ExpectTranscripts({
      {{"print towards [0 0]", "print towards [-10 0]", "print towards [0 -10]", "print towards [10 10]",
        "print towards [10 0]", "print towards [-10 10]", "print towards [-10 -10]", "print towards [10 -10]"},
       "0\n270\n180\n45\n90\n315\n225\n135\n"},
      {{"fd 10 print towards [0 0]"}, "180\n"},
      {{"print towards \"0"}, "0\n"},
      {{"print towards [1]"}, "Error: towards doesn't like [1] as input\n"},
      {{"print towards \"nobody"}, "Error: towards doesn't like nobody as input\n"},
  });
}

TEST(MotionPrimitives, PenStates) {
  ExpectTranscripts({
      {{"print pen", "pu print pen", "px print pen", "pe print pen", "pd print pen"},
       "pendown\npenup\npenreverse\npenerase\npendown\n"},
      {{"setpen \"penup print pen", "setpen \"px print pen", "setpen \"pe print pen", "setpen \"pd print pen"},
       "penup\npenreverse\npenerase\npendown\n"},
      {{"setpen \"zz", "setpen [penup]", "print pen"},
       "Error: setpen doesn't like zz as input\nError: setpen doesn't like [penup] as input\npendown\n"},
  });
}

TEST(MotionPrimitives, BadInputsMoveNoTurtle) {
  ExpectTranscripts({
      {{"fd \"x", "show pos"}, "Error: fd doesn't like x as input\n[0 0]\n"},
      {{"setpos [1]", "setpos [a 1]", "setxy 1 \"b", "show pos"},
       "Error: setpos doesn't like [1] as input\nError: setpos doesn't like a as input\n"
       "Error: setxy doesn't like b as input\n[0 0]\n"},
      {{"tell []", "fd 10", "rt 90", "pu", "print xcor"}, "Error: There is no active turtle\n"},
  });
}

TEST(MotionPrimitives, TenTurtlesUnderTellEachTakeEveryStep) {
  // The benchmark's ten turtles: each starts at the origin heading 36 n and
  // takes 10,000 steps of fd 1 rt 1. Turtle t3 ends where a single turtle
  // that starts heading 108 ends in UCBLogo.
  TurtleSession s;
  for (int n = 1; n <= 10; ++n) {
    TurtleDefinition d;
    d.name = "t" + std::to_string(n);
    d.homeHeading = 36 * n;
    d.visible = false;
    ASSERT_NE(DefineTurtle(s.L, d), core::kNil);
  }
  RecordingSink sink;
  s.Record(sink);
  ASSERT_EQ(s.Run("tell [t1 t2 t3 t4 t5 t6 t7 t8 t9 t10] repeat 10000 [fd 1 rt 1]"), 0);
  EXPECT_EQ(sink.strokes.size(), 100000u);
  ASSERT_EQ(s.Run("tell \"t3 print (list round xcor round ycor round heading)"), 0);
  EXPECT_EQ(s.Output(), "-68 -28 28\n");
}

TEST(MotionPrimitives, ErrorsNameThePrimitive) {
  TurtleSession s;
  EXPECT_EQ(s.Run("fd \"x"), 0x1002);
  EXPECT_EQ(s.L.errors.primitive, 151);
  EXPECT_EQ(s.Run("tell [] print heading"), kErrNoActiveTurtle);
  EXPECT_EQ(s.L.errors.primitive, 156);
  // A primitive that comes with a later unit says so, and takes its inputs.
  EXPECT_EQ(s.Run("tell 0 setpc 4"), core::kErrNotAvailable);
  EXPECT_EQ(s.L.errors.primitive, 166);
  EXPECT_EQ(s.L.stacks.values, core::kNil);
}

TEST(MotionPrimitives, SteppingAsksItsDialogBeforeEachMove) {
  TurtleSession s;
  s.L.workspace.options.stepping = true;
  // A dialog that stops: nothing moves.
  World(s.L).engine.stepDialog = [](core::Interp& L, const core::NumberRecord& input, std::uint16_t code) {
    EXPECT_EQ(code, 155);
    EXPECT_EQ(input.AsReal(), 10);  // as written, before back negates it
    core::SetError(L, 25);
  };
  EXPECT_EQ(s.Run("bk 10") & 0xFF, 25);
  EXPECT_EQ(Get(s.T("0")->y), 0);
  World(s.L).engine.stepDialog = [](core::Interp&, const core::NumberRecord&, std::uint16_t) {};
  EXPECT_EQ(s.Run("bk 10"), 0);
  EXPECT_EQ(Get(s.T("0")->y), -10);
  // Setting the heading does not step.
  World(s.L).engine.stepDialog = nullptr;
  EXPECT_EQ(s.Run("seth 90"), 0);
}

TEST(TurtleDispatch, APendingErrorLeavesTheInputsAlone) {
  TurtleSession s;
  core::Node v = core::MakeTextWord(s.L, "10");
  core::PushValue(s.L, v);
  core::SetError(s.L, 25);
  EXPECT_EQ(TurtlePrimitiveDispatch(s.L, 151, 1), core::kNil);
  ASSERT_NE(s.L.stacks.values, core::kNil);
  EXPECT_EQ(core::WordText(s.L, core::PopValue(s.L)), "10");
  EXPECT_EQ(Get(s.T("0")->y), 0);
}

TEST(TurtleDispatch, AskAndEachNeverComeHere) {
  TurtleSession s;
  for (std::uint16_t code : {180, 181}) {
    EXPECT_EQ(TurtlePrimitiveDispatch(s.L, code, 0), core::kNil);
    EXPECT_EQ(s.Output(), "??????\n");
    EXPECT_EQ(s.L.errors.code, 0);
  }
}

TEST(TurtleDispatch, AGeometryChangeIsAppliedBeforeAnyPrimitive) {
  TurtleSession s;
  ASSERT_EQ(s.Run("setx 300"), 0);
  ASSERT_TRUE(World(s.L).canvas.ResizeCanvas(320, 200, false));
  MarkGeometryChanged(s.L);
  // Even a query: the geometry, the world bounds and every turtle are
  // brought up to date first.
  ASSERT_EQ(s.Run("make \"x xcor"), 0);
  EXPECT_EQ(World(s.L).geometry.originX, 159);
  EXPECT_EQ(World(s.L).engine.worldXMax, 160);
  EXPECT_EQ(Get(s.T("0")->x), 300 - 319);
  EXPECT_FALSE(World(s.L).engine.geometryChanged);
}

TEST(TurtleDispatch, MotionDrawsOnTheCanvas) {
  TurtleSession s(20, 20);  // origin (9, 9)
  ASSERT_EQ(s.Run("fd 5 rt 90 fd 5"), 0);
  raster::DeviceContext& dc = World(s.L).canvas.Dc();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool line = (x == 9 && y >= 4 && y <= 9) || (y == 4 && x >= 9 && x <= 14);
      EXPECT_EQ(dc.GetPixel(x, y), line ? raster::kBlack : raster::kWhite) << x << "," << y;
    }
  // penerase draws in the background colour, its end pixel too.
  ASSERT_EQ(s.Run("pe bk 5"), 0);
  for (int x = 9; x <= 14; ++x) EXPECT_EQ(dc.GetPixel(x, 4), raster::kWhite) << x;
  EXPECT_EQ(dc.GetPixel(9, 5), raster::kBlack);
  // penreverse strokes with the XOR mix, the others with the copy mix.
  RecordingSink sink;
  s.Record(sink);
  ASSERT_EQ(s.Run("px fd 1 pe fd 1 pd fd 1"), 0);
  ASSERT_EQ(sink.strokes.size(), 3u);
  EXPECT_TRUE(sink.strokes[0].xorMix);
  EXPECT_FALSE(sink.strokes[1].xorMix);
  EXPECT_EQ(sink.strokes[1].color, raster::kWhite);
  EXPECT_EQ(sink.strokes[2].color, raster::kBlack);
}

}  // namespace
}  // namespace kestrawn::graphics
