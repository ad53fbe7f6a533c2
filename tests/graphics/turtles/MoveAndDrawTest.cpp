// Moving turtles with wrap and window against a recording line sink: the
// geometry, the wrapped pieces, pen up, stops, far-away points, phases and
// rectangle arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/heap/Allocator.h"
#include "core/values/Lists.h"
#include "core/values/Words.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/turtles/RectArguments.h"
#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::RecordingSink;
using testing::TurtleSession;

struct Segment {
  int x1, y1, x2, y2;
  friend bool operator==(const Segment&, const Segment&) = default;
};

std::vector<Segment> Segments(const RecordingSink& sink) {
  std::vector<Segment> out;
  for (const TurtleStroke& s : sink.strokes) out.push_back({s.x1, s.y1, s.x2, s.y2});
  return out;
}

void PrintTo(const Segment& s, std::ostream* os) {
  *os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

long double X(TurtleSession& s) { return Get(s.T("0")->x); }
long double Y(TurtleSession& s) { return Get(s.T("0")->y); }

TEST(TurtleGeometry, OriginAndWorldBoundsFollowTheCanvasSize) {
  struct Case {
    int width, height;
    int originX, originY;
    long double xMin, xMax, yMin, yMax;
  } cases[] = {
      {640, 480, 319, 239, -319, 320, -240, 239},
      {641, 480, 320, 239, -320, 320, -240, 239},
      {640, 481, 319, 240, -319, 320, -240, 240},
      {1, 1, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TurtleSession s(c.width, c.height);
    const GraphGeometry& g = World(s.L).geometry;
    const TurtleEngineState& e = World(s.L).engine;
    EXPECT_EQ(g.originX, c.originX) << c.width;
    EXPECT_EQ(g.originY, c.originY) << c.height;
    EXPECT_EQ(e.worldXMin, c.xMin) << c.width;
    EXPECT_EQ(e.worldXMax, c.xMax) << c.width;
    EXPECT_EQ(e.worldYMin, c.yMin) << c.height;
    EXPECT_EQ(e.worldYMax, c.yMax) << c.height;
    EXPECT_EQ(e.worldXSpan, c.xMax - c.xMin);
  }
}

TEST(MoveAndDraw, ForwardThousandWrapsInThreePieces) {
  struct Case {
    int width;
    std::vector<Segment> pieces;
    long double endX;
  } cases[] = {
      // 1000 less twice the span of 639.
      {640, {{319, 239, 639, 239}, {0, 239, 639, 239}, {0, 239, 41, 239}}, -278},
      // One column more: the span is 640 and the x range -320..320.
      {641, {{320, 239, 640, 239}, {0, 239, 640, 239}, {0, 239, 40, 239}}, -280},
  };
  for (const Case& c : cases) {
    TurtleSession s(c.width, 480);
    RecordingSink sink;
    s.Record(sink);
    ASSERT_EQ(s.Run("rt 90 fd 1000"), 0);
    EXPECT_EQ(Segments(sink), c.pieces) << c.width;
    EXPECT_EQ(X(s), c.endX);
    EXPECT_EQ(Y(s), 0);
    for (const TurtleStroke& st : sink.strokes) {
      EXPECT_TRUE(st.endPixel);
      EXPECT_EQ(st.width, 1);
      EXPECT_FALSE(st.xorMix);
    }
  }
}

TEST(MoveAndDraw, ExitThroughACornerCutsAtTheYBoundFirst) {
  // From the origin towards (640, 478) the line leaves exactly through the
  // top-right corner (320, 239): the cut is at the y bound, the next round
  // is a zero-length piece at the x bound, and the move goes on from the
  // bottom-left corner.
  TurtleSession s;
  RecordingSink sink;
  s.Record(sink);
  ASSERT_EQ(s.Run("setpos [640 478]"), 0);
  std::vector<Segment> want = {{319, 239, 639, 0}, {639, 479, 639, 479}, {0, 479, 320, 240}};
  EXPECT_EQ(Segments(sink), want);
  EXPECT_EQ(X(s), 1);
  EXPECT_EQ(Y(s), -1);
}

TEST(MoveAndDraw, PenUpWalksThePiecesWithoutDrawing) {
  TurtleSession s;
  RecordingSink sink;
  s.Record(sink);
  ASSERT_EQ(s.Run("pu rt 90"), 0);
  long polls = s.host.polls;
  ASSERT_EQ(s.Run("fd 10"), 0);
  const long straight = s.host.polls - polls;
  polls = s.host.polls;
  ASSERT_EQ(s.Run("fd 990"), 0);
  EXPECT_TRUE(sink.strokes.empty());
  EXPECT_EQ(X(s), -278);
  // The host was asked for a stop between the three pieces.
  EXPECT_EQ(s.host.polls - polls - straight, 2);
}

TEST(MoveAndDraw, AStopBetweenPiecesLeavesTheTurtleOnTheOppositeSide) {
  TurtleSession s;
  RecordingSink sink;
  s.Record(sink);
  ASSERT_EQ(s.Run("rt 90"), 0);
  s.host.polls = 0;
  s.host.stopAfter = 1;
  EXPECT_EQ(s.Run("fd 1000") & 0xFF, 25);
  s.host.stopAfter = 0;
  ASSERT_EQ(sink.strokes.size(), 1u);
  EXPECT_EQ(X(s), -319);
}

TEST(MoveAndDraw, WrapOffDrawsOneStrokeAndLeavesTheCanvas) {
  TurtleSession s;
  RecordingSink sink;
  s.Record(sink);
  TurtleAt(s.L, FindTurtle(s.L, "0"))->turtleFlags &= ~kFlagWrap;
  ASSERT_EQ(s.Run("rt 90 fd 1000"), 0);
  std::vector<Segment> want = {{319, 239, 1319, 239}};
  EXPECT_EQ(Segments(sink), want);
  EXPECT_EQ(X(s), 1000);
}

TEST(MoveAndDraw, FarAwayPointsAreClippedBeforeTheyBecomePixels) {
  // Positions near the limit of the stored reals: the stroke reaching the
  // raster is cut to a margin around the canvas in real coordinates, so no
  // pixel coordinate wraps round or overflows.
  TurtleSession s;
  RecordingSink sink;
  s.Record(sink);
  TurtleAt(s.L, FindTurtle(s.L, "0"))->turtleFlags &= ~kFlagWrap;
  ASSERT_EQ(s.Run("setxy 1e39 0"), 0);
  long double limit = 1.7e38L;  // clamped before it is stored
  RoundToReal6(limit);
  EXPECT_EQ(X(s), limit);
  ASSERT_EQ(sink.strokes.size(), 1u);
  const TurtleStroke& st = sink.strokes[0];
  EXPECT_EQ(st.x1, 319);
  EXPECT_EQ(st.y1, 239);
  EXPECT_EQ(st.y2, 239);
  EXPECT_GT(st.x2, 639);
  EXPECT_LT(st.x2, 700);
  // A line wholly off the canvas draws nothing at all.
  sink.strokes.clear();
  ASSERT_EQ(s.Run("sety 1e30"), 0);
  EXPECT_TRUE(sink.strokes.empty());
  // A diagonal whose ends lie beyond the raster's reach still crosses the
  // canvas where it should, through the origin pixel.
  sink.strokes.clear();
  ASSERT_EQ(s.Run("pu setxy -1e7 -1e7 pd setxy 1e7 1e7"), 0);
  ASSERT_EQ(sink.strokes.size(), 1u);
  const TurtleStroke& d = sink.strokes[0];
  // The clipped ends lie on the diagonal x - 319 = 239 - y.
  EXPECT_EQ(d.x1 - 319, 239 - d.y1);
  EXPECT_EQ(d.x2 - 319, 239 - d.y2);
  // They were cut at the margin around the canvas.
  EXPECT_EQ(d.y1, 482);
  EXPECT_EQ(d.y2, -3);
}

TEST(MoveAndDraw, AWrappedMoveThatCannotEndIsRefused) {
  // Far beyond the pieces anyone would wait for (and beyond the precision of
  // the reals, where subtracting a span changes nothing): error 28 with the
  // turtle where it was when it draws, a direct reduction when it does not.
  TurtleSession s;
  RecordingSink sink;
  s.Record(sink);
  EXPECT_EQ(s.Run("rt 90 fd 1e30") & 0xFF, 28);
  EXPECT_TRUE(sink.strokes.empty());
  EXPECT_EQ(X(s), 0);
  ASSERT_EQ(s.Run("pu fd 1e30"), 0);
  EXPECT_GE(X(s), -319);
  EXPECT_LE(X(s), 320);
  ASSERT_EQ(s.Run("pu setx 1e39"), 0);
  EXPECT_GE(X(s), -319);
  EXPECT_LE(X(s), 320);
}

TEST(MoveAndDraw, WindowClipsStrokesAndWrapsInItsOwnArea) {
  TurtleSession s;
  RecordingSink sink;
  s.Record(sink);
  TurtleRecord* t = s.T("0");
  t->windowKind = kWindowRect;
  t->windowRect = {-10, 10, 10, -10};
  // Wrap off: one stroke, clipped by the window's region, built at the first
  // move.
  t->turtleFlags &= ~kFlagWrap;
  ASSERT_EQ(s.Run("fd 50"), 0);
  ASSERT_EQ(sink.strokes.size(), 1u);
  EXPECT_TRUE(sink.strokes[0].region);
  t = s.T("0");
  EXPECT_EQ(t->windowKind, kWindowRegion);
  const std::uint16_t built = t->windowRegion;
  EXPECT_EQ(built, sink.strokes[0].region.id);
  auto region = s.gdi.Get(sink.strokes[0].region);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->Bounds(), (raster::Rect{309, 229, 330, 250}));
  // Wrap on: the area is x1..x2+1 and y2-1..y1, so from (0, 0) a move up by
  // 15 is cut at y 10 and goes on from y -11.
  sink.strokes.clear();
  ASSERT_EQ(s.Run("home"), 0);
  s.T("0")->turtleFlags |= kFlagWrap;
  sink.strokes.clear();
  ASSERT_EQ(s.Run("fd 15"), 0);
  std::vector<Segment> want = {{319, 239, 319, 229}, {319, 250, 319, 245}};
  EXPECT_EQ(Segments(sink), want);
  EXPECT_EQ(Y(s), -6);
}

TEST(MoveAndDraw, HeadingsReduceAtOnce) {
  // Headings are stored as turned; heading and the phase reduce them with
  // fmod, so a turn by 1e30 ends at once.
  TurtleSession s;
  // Without a shape no phase is chosen, which would reduce the heading too.
  s.T("0")->shape = core::kNil;
  ASSERT_EQ(s.Run("rt 370"), 0);
  EXPECT_EQ(Get(s.T("0")->heading), 370);
  ASSERT_EQ(s.Run("make \"h heading"), 0);
  EXPECT_EQ(Get(s.T("0")->heading), 10);
  ASSERT_EQ(s.Run("rt 1e30 make \"h heading"), 0);
  const long double h = Get(s.T("0")->heading);
  EXPECT_GE(h, 0);
  EXPECT_LT(h, 360);
  // A heading just below 0 reduces to just below 360, which as a stored
  // real is 360 itself: it becomes 0.
  const struct {
    long double in, out;
  } cases[] = {{-90, 270}, {720, 0}, {-720, 0}, {359.5L, 359.5L}, {370, 10}, {-1e-30L, 0}, {-0.25L, 359.75L}};
  for (const auto& c : cases) EXPECT_EQ(ReduceHeading(c.in), c.out) << static_cast<double>(c.in);
  const long double big = ReduceHeading(1e38L);
  EXPECT_GE(big, 0);
  EXPECT_LT(big, 360);
}

// A picture of [n] images of 10 x 10 with the hot spot (5, 5).
core::Node MakeShape(core::Interp& L, int n) { return testing::BlankPicture(L, n, 5, 5, 10, 10); }

TEST(DrawTurtleImage, ThePhaseFollowsTheHeading) {
  TurtleSession s;
  core::Node shape = MakeShape(s.L, 8);
  s.T("0")->shape = shape;
  const struct {
    long double heading;
    int phase;
  } cases[] = {{0, 1},     {22.4L, 1},  {22.5L, 2}, {67.4L, 2}, {67.5L, 3}, {180, 5},
               {337.4L, 8}, {337.5L, 1}, {359, 1},   {-90, 7},   {450, 3},  {1e30L, -1}};
  for (const auto& c : cases) {
    core::Node t = FindTurtle(s.L, "0");
    ToReal6(c.heading, TurtleAt(s.L, t)->heading);
    BeginTurtleBatch(s.L);
    DrawTurtleImage(s.L, t);
    AbandonTurtleBatch(s.L);
    TurtleRecord* r = TurtleAt(s.L, t);
    if (c.phase > 0) EXPECT_EQ(r->phase, c.phase) << static_cast<double>(c.heading);
    else EXPECT_TRUE(r->phase >= 1 && r->phase <= 8);
    // The heading is stored reduced.
    EXPECT_GE(Get(r->heading), 0);
    EXPECT_LT(Get(r->heading), 360);
  }
  core::Node t = FindTurtle(s.L, "0");
  core::Rooted roots(s.L, t);
  // One phase: phase 1 whatever the heading.
  shape = MakeShape(s.L, 1);
  TurtleAt(s.L, t)->shape = shape;
  ToReal6(200, TurtleAt(s.L, t)->heading);
  DrawTurtleImage(s.L, t);
  EXPECT_EQ(TurtleAt(s.L, t)->phase, 1);
  // A kept phase: 0 shows the last phase, beyond n wraps round.
  shape = MakeShape(s.L, 3);
  TurtleAt(s.L, t)->shape = shape;
  TurtleAt(s.L, t)->phaseMode = 1;
  const struct {
    int set, shown;
  } kept[] = {{0, 3}, {2, 2}, {4, 1}, {7, 1}, {9, 3}};
  for (const auto& k : kept) {
    TurtleAt(s.L, t)->phase = static_cast<std::uint8_t>(k.set);
    DrawTurtleImage(s.L, t);
    EXPECT_EQ(TurtleAt(s.L, t)->phase, k.shown) << k.set;
  }
  // No shape: nothing shown.
  TurtleAt(s.L, t)->shape = core::kNil;
  DrawTurtleImage(s.L, t);
  EXPECT_EQ(TurtleAt(s.L, t)->phase, 0);
}

TEST(DrawTurtleImage, BoundsLieAroundTheHotSpotAndStayIn16Bits) {
  TurtleSession s;
  core::Node t = FindTurtle(s.L, "0");
  core::Rooted roots(s.L, t);
  core::Node shape = MakeShape(s.L, 1);
  TurtleAt(s.L, t)->shape = shape;
  const struct {
    long double x, y;
    TurtleBounds bounds;
  } cases[] = {
      {0, 0, {314, 234, 323, 243}},
      {10.5L, -3.5L, {324, 238, 333, 247}},  // 10.5 rounds to 10, -3.5 to -4
      {1e6L, 0, {32767, 234, 32767, 243}},
      {0, 1e30L, {314, -32768, 323, -32768}},
  };
  for (const auto& c : cases) {
    ToReal6(c.x, TurtleAt(s.L, t)->x);
    ToReal6(c.y, TurtleAt(s.L, t)->y);
    DrawTurtleImage(s.L, t);
    const TurtleBounds b = TurtleAt(s.L, t)->bounds;
    EXPECT_EQ(b.left, c.bounds.left) << static_cast<double>(c.x);
    EXPECT_EQ(b.top, c.bounds.top) << static_cast<double>(c.y);
    EXPECT_EQ(b.right, c.bounds.right);
    EXPECT_EQ(b.bottom, c.bounds.bottom);
  }
  // With a window the bounds are cut to it.
  TurtleRecord* r = TurtleAt(s.L, t);
  ToReal6(0, r->x);
  ToReal6(0, r->y);
  r->windowKind = kWindowRect;
  r->windowRect = {0, 100, 100, 0};
  DrawTurtleImage(s.L, t);
  const TurtleBounds b = TurtleAt(s.L, t)->bounds;
  EXPECT_EQ(b.left, 319);
  EXPECT_EQ(b.top, 234);
  EXPECT_EQ(b.right, 323);
  EXPECT_EQ(b.bottom, 239);
}

struct RectCase {
  const char* input;
  std::uint16_t error;
  PixelRect rect;
};

TEST(ReadRectList, ReadsEveryFormIntoCanvasPixels) {
  TurtleSession s;  // origin (319, 239), bounds 0..639 x 0..479
  const RectCase cases[] = {
      {"[]", 0, {0, 0, 639, 479}},
      {"[10 10 -5 -5]", 0, {325, 225, 329, 229}},
      {"[10 10 5 5]", 0, {329, 229, 333, 233}},
      {"[0 0 10 -10]", 0, {319, 230, 328, 239}},
      {"[0 0 [10 -10]]", 0, {319, 239, 329, 249}},
      {"[[0 0] [10 -10]]", 0, {319, 239, 329, 249}},
      {"[[10 -10] [0 0]]", 0, {319, 239, 329, 249}},
      {"[[0 0] 3 2]", 0, {319, 239, 321, 240}},
      {"[5 5]", 0, {324, 234, 639, 479}},
      {"[-10000 10000 10000 -10000]", 0, {0, 0, 639, 0}},
      {"[-10000 10000 [10000 -10000]]", 0, {0, 0, 639, 479}},
      {"[10 10 0 5]", 0x0C02, {}},
      {"[10 10 5]", 0x0C02, {}},
      {"[10 10 5 5 5]", 0x0C02, {}},
      {"[[1 2 3] 4 4]", 0x0C02, {}},
      {"[[1 2] [3 4] 5]", 0x0C02, {}},
      {"[[1 2] []]", 0x0C02, {}},
      {"[10]", 0x0C02, {}},
      {"[a 1]", 6, {}},
      {"[10001 0]", 6, {}},
      {"[1 2 3 -10001]", 6, {}},
  };
  for (const RectCase& c : cases) {
    core::ClearErrorState(s.L);
    core::Node list = core::ParseTextToList(s.L, c.input);
    core::Rooted roots(s.L, list);
    core::Node input = core::ListFirst(s.L, list);
    PixelRect r{-7, -7, -7, -7};
    const bool ok = ReadRectList(s.L, input, r);
    EXPECT_EQ(ok, c.error == 0) << c.input;
    EXPECT_EQ(s.L.errors.code, c.error) << c.input;
    if (c.error == 0) {
      EXPECT_EQ(r, c.rect) << c.input;
    } else {
      EXPECT_EQ(r, (PixelRect{-7, -7, -7, -7})) << c.input << " left unchanged";
    }
  }
  core::ClearErrorState(s.L);
  PixelRect r;
  EXPECT_FALSE(ReadRectList(s.L, core::MakeTextWord(s.L, "box"), r));
  EXPECT_EQ(s.L.errors.code, 0x0602);
}

}  // namespace
}  // namespace kestrawn::graphics
