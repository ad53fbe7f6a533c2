// The turtle batch on a 20 x 20 canvas: stamping in drawing order, masks, recolouring, windows, the flush and the deferred actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

#include "core/errors/Errors.h"
#include "core/values/Words.h"
#include "graphics/bmp/Bmp.h"

#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/StandardColors.h"
#include "tests/graphics/canvas/WorldSession.h"

namespace kestrawn::graphics {
namespace {

using core::Node;
using testing::Picture;
using testing::WorldSession;

// Picture shows white as '.' and black as '#' without an entry here. Tests fill the window with
// 0x123456 so that pixels no repaint has reached show up as '-'.
const std::map<raster::ColorRef, char> kLegend = {{WorldSession::kRed, 'r'},
                                                  {WorldSession::kBlue, 'b'},
                                                  {0x123456, '-'}};

class BatchTest : public ::testing::Test {
 protected:
  // The last argument asks for a window; the test without one passes false.
  BatchTest() : s_(20, 20, true) {}

  // Turtle [name] at (x, y) showing [picture], visible, drawn in one batch.
  Node Show(std::string_view name, long double x, long double y, Node picture) {
    // Make creates a turtle while the new picture may have no other holder, so the picture is
    // rooted until rec->shape refers to it.
    core::Rooted roots(s_.L, picture);
    Node t = FindTurtle(s_.L, name);
    // A turtle that already has this name is reused and simply gets the new picture and place.
    if (t == core::kNil) t = s_.Make(name, x, y);
    roots.Add(t);
    TurtleRecord* rec = TurtleAt(s_.L, t);
    rec->shape = picture;
    rec->visible = 1;
    ToReal6(x, rec->x);
    ToReal6(y, rec->y);
    BeginTurtleBatch(s_.L);
    DrawTurtleImage(s_.L, t);
    FlushTurtleBatch(s_.L);
    return t;
  }

  // The erase runs while the record still holds the old place and the draw once it holds the new
  // one. Both fall into one batch, so a single flush recomposes the two areas.
  void MoveTo(Node t, long double x, long double y) {
    core::Rooted roots(s_.L, t);
    BeginTurtleBatch(s_.L);
    EraseTurtleImage(s_.L, t);
    ToReal6(x, TurtleAt(s_.L, t)->x);
    ToReal6(y, TurtleAt(s_.L, t)->y);
    DrawTurtleImage(s_.L, t);
    FlushTurtleBatch(s_.L);
  }

  // Reads the window, where turtles appear, and not the canvas; gives one string for each pixel
  // row.
  std::vector<std::string> Window(int left, int top, int width, int height) {
    return Picture(*s_.window->pixels, left, top, width, height, kLegend);
  }

  WorldSession s_;
};

TEST_F(BatchTest, TurtleIsStampedOnTheWindowWithItsMaskAndNeverOnTheCanvas) {
  s_.world->canvas.PaintFromCanvas();
  Node plus = s_.Picture1({" r ", "rrr", " r "}, 1, 1);
  Show("0", 0, 0, plus);
  // Turtle (0, 0) is pixel (9, 9); the hot spot (1, 1) lies on it.
  EXPECT_EQ(Window(7, 7, 5, 5), (std::vector<std::string>{".....", "..r..", ".rrr.", "..r..", "....."}));
  const TurtleRecord* t = s_.T("0");
  // Bounds include their last pixel: three pixels with the hot spot in the middle, on 9, run from
  // 8 to 10.
  EXPECT_EQ(int(t->bounds.left), 8);
  EXPECT_EQ(int(t->bounds.top), 8);
  EXPECT_EQ(int(t->bounds.right), 10);
  EXPECT_EQ(int(t->bounds.bottom), 10);
  // The canvas must still equal a fresh white bitmap, since the turtle belongs to the window
  // alone.
  EXPECT_EQ(s_.CanvasPixels(), *raster::ColorBitmap::Create(20, 20, raster::kWhite));
}

TEST_F(BatchTest, MovingRecomposesTheOldAreaFromTheCanvas) {
  // The line runs along row 9, through the middle of the turtle, so that both the hole and the
  // restored area have something to show.
  s_.world->canvas.DrawLine(0, 9, 20, 9, false);
  s_.world->canvas.PaintFromCanvas();
  Node t = Show("0", 0, 0, s_.Picture1({"bbb", "b b", "bbb"}, 1, 1));
  EXPECT_EQ(Window(7, 7, 5, 5), (std::vector<std::string>{".....", ".bbb.", "#b#b#", ".bbb.", "....."}))
      << "the line shows through the mask's hole";
  MoveTo(t, 5, 0);
  // The centre is now pixel 14, so the picture covers columns 13 to 15, and the line is whole
  // again where the turtle stood.
  EXPECT_EQ(Window(7, 7, 11, 5), (std::vector<std::string>{"...........", "......bbb..", "######b#b##",
                                                           "......bbb..", "..........."}));
}

TEST_F(BatchTest, LaterTurtlesAreDrawnOverEarlierOnes) {
  s_.world->canvas.PaintFromCanvas();
  Show("a", 0, 0, s_.Picture1({"rrr", "rrr", "rrr"}, 1, 1));
  Show("b", 1, 0, s_.Picture1({"bbb", "bbb", "bbb"}, 1, 1));
  // a covers columns 8 to 10 and b 9 to 11, so only column 8 still shows a.
  EXPECT_EQ(Window(8, 9, 4, 1), (std::vector<std::string>{"rbbb"}));
  // Redrawing a, which lies under b, keeps b on top.
  MoveTo(FindTurtle(s_.L, "a"), 0, 0);
  EXPECT_EQ(Window(8, 9, 4, 1), (std::vector<std::string>{"rbbb"}));
}

TEST_F(BatchTest, HiddenTurtlesAndPhaseZeroAreNotStamped) {
  s_.world->canvas.PaintFromCanvas();
  Node t = Show("0", 0, 0, s_.Picture1({"rrr", "rrr", "rrr"}, 1, 1));
  core::Rooted roots(s_.L, t);
  // With no batch open, hiding and showing take effect at once; inside a batch they wait for the
  // flush.
  HideAll(s_.L, true);
  EXPECT_EQ(TurtleAt(s_.L, t)->visible, 0);
  EXPECT_EQ(Window(8, 8, 3, 3), (std::vector<std::string>{"...", "...", "..."}));
  ShowAll(s_.L, true);
  EXPECT_EQ(Window(8, 8, 3, 1), (std::vector<std::string>{"rrr"}));
  // The turtle stays visible in its record; phase 0 alone keeps it from being stamped by either
  // kind of redraw.
  TurtleAt(s_.L, t)->phase = 0;
  RedrawTurtlesInRect(s_.L, PixelRect{0, 0, 19, 19});
  RedrawAllTiled(s_.L);
  EXPECT_EQ(Window(8, 8, 3, 1), (std::vector<std::string>{"..."}));
}

TEST_F(BatchTest, ShapeColouringPaintsTheChosenColourInThePenColourAndCachesIt) {
  s_.world->canvas.PaintFromCanvas();
  // Black pixels (standard colour 0) become the pen colour, blue ones stay.
  Node picture = s_.Picture1({"#b#"}, 1, 0);
  core::Rooted roots(s_.L, picture);
  Node t = s_.Make("0", 0, 0);
  roots.Add(t);
  TurtleRecord* rec = TurtleAt(s_.L, t);
  rec->shape = picture;
  rec->turtleFlags |= kFlagShapeColouring;  // colour index 0
  rec->penColorIndex = 12;
  // Builds the node that holds the recoloured images. It comes after the flag, shape and pen
  // colour are set, as it works from the record.
  RebuildColouredShape(s_.L, t);
  ASSERT_NE(core::Node(TurtleAt(s_.L, t)->colouredShape), core::kNil);
  Show("0", 0, 0, picture);
  const std::map<raster::ColorRef, char> legend = {{raster::kStandardColors[12], 'R'}, {WorldSession::kBlue, 'b'}};
  EXPECT_EQ(Picture(*s_.window->pixels, 8, 9, 3, 1, legend), (std::vector<std::string>{"RbR"}));
  const Node cache = PhaseImage(s_.L, TurtleAt(s_.L, t)->colouredShape, 1);
  const std::uint16_t made = core::At<core::ImageNode>(s_.L, cache)->bitmap;
  ASSERT_NE(made, 0);
  // Counted after the first draw. The move must then leave both the bitmap number and the object
  // count alone: a new bitmap could change the one, a forgotten one would raise the other.
  const std::size_t objects = s_.gdi.ObjectCount();
  MoveTo(t, 2, 0);
  EXPECT_EQ(std::uint16_t(core::At<core::ImageNode>(s_.L, PhaseImage(s_.L, TurtleAt(s_.L, t)->colouredShape, 1))->bitmap), made);
  EXPECT_EQ(s_.gdi.ObjectCount(), objects) << "the cached bitmap is used, not made again";
}

TEST_F(BatchTest, RecolouringWithoutACacheLeavesNoBitmapBehind) {
  s_.world->canvas.PaintFromCanvas();
  Node picture = s_.Picture1({"#b#"}, 1, 0);
  core::Rooted roots(s_.L, picture);
  Node t = s_.Make("0", 0, 0);
  TurtleAt(s_.L, t)->turtleFlags |= kFlagShapeColouring;
  TurtleAt(s_.L, t)->penColorIndex = 2;
  // With no node to cache in, the recoloured bitmap lives only for the draw and must be released
  // after it.
  TurtleAt(s_.L, t)->colouredShape = core::kNil;
  // Counted once the picture and turtle exist, so a difference could come only from Show.
  const std::size_t objects = s_.gdi.ObjectCount();
  Show("0", 0, 0, picture);
  EXPECT_EQ(s_.window->pixels->Pixel(8, 9), raster::kStandardColors[2]);
  EXPECT_EQ(s_.gdi.ObjectCount(), objects);
}

TEST_F(BatchTest, ATurtleWindowClipsItsImage) {
  s_.world->canvas.PaintFromCanvas();
  Node t = s_.Make("0", 0, 0);
  core::Rooted roots(s_.L, t);
  TurtleRecord* rec = TurtleAt(s_.L, t);
  rec->windowKind = kWindowRect;
  rec->windowRect = TurtleWindowRect{0, 5, 5, -5};  // pixel columns 9..14
  Show("0", 0, 0, s_.Picture1({"rrr", "rrr", "rrr"}, 1, 1));
  // The picture spans columns 8 to 10, but the window begins at 9, so column 8 stays canvas.
  EXPECT_EQ(Window(7, 9, 5, 1), (std::vector<std::string>{"..rr."}));
}

// A slider's thumb is part of its picture: a turtle window that leaves the
// thumb out shows the canvas there.
TEST(SliderThumb, ATurtleWindowClipsTheThumbLikeThePicture) {
  // The box does not fit the 20 x 20 canvas of the fixture, so this test has a larger session of
  // its own.
  WorldSession s(400, 200, true);
  s.world->canvas.PaintFromCanvas();
  ASSERT_EQ(s.Run("maketurtle \"b [0 0 0 showturtle] tell \"b setboxmode \"true "
                  "setbox [pp 6 from [0 100] title 0] make \"b 100"),
            0);
  Node box = FindTurtle(s.L, "b");
  core::Rooted roots(s.L, box);
  const TurtleBounds b = TurtleAt(s.L, box)->bounds;
  ASSERT_LT(b.right, 400);
  // Two pixels in from the thumb's corner, so the sample lies on the thumb itself; at the value
  // 100 it stands at the right end.
  const int tx = b.left + TurtleAt(s.L, box)->sliderThumb[0] + 2;
  const int ty = b.top + TurtleAt(s.L, box)->sliderThumb[1] + 2;
  const raster::ColorRef canvas = s.gdi.Get(s.world->canvas.Bitmap())->Pixel(tx, ty);
  // If the thumb had the canvas colour, the later check for the canvas would prove nothing.
  ASSERT_NE(s.window->pixels->Pixel(tx, ty), canvas) << "the thumb is shown";
  const raster::ColorRef left = s.window->pixels->Pixel(b.left + 1, ty);

  // The window holds the box's left end, short of the thumb at the right.
  const GraphGeometry& g = s.world->geometry;
  TurtleRecord* rec = TurtleAt(s.L, box);
  rec->windowKind = kWindowRect;
  // Turns pixels into turtle coordinates: x counts from originX, and y is taken from originY
  // because it grows upwards. The right edge stops 10 pixels short of the sampled thumb pixel.
  rec->windowRect = TurtleWindowRect{static_cast<std::int16_t>(b.left - g.originX),
                                     static_cast<std::int16_t>(g.originY - b.top),
                                     static_cast<std::int16_t>(tx - 10 - g.originX),
                                     static_cast<std::int16_t>(g.originY - b.bottom)};
  // Going to 99 and back has the box drawn again under the new window and returns the thumb to the
  // place where tx and ty sample it.
  ASSERT_EQ(s.Run("make \"b 99 make \"b 100"), 0);
  EXPECT_EQ(s.window->pixels->Pixel(tx, ty), canvas) << "the thumb lies outside the window";
  EXPECT_EQ(s.window->pixels->Pixel(b.left + 1, ty), left) << "the picture inside it is shown";
}

TEST_F(BatchTest, WithoutAWindowTheFlushComposesNothingButStillRunsDeferredActions) {
  WorldSession console(20, 20, false);
  Node t = console.Make("0", 0, 0);
  core::Rooted roots(console.L, t);
  TurtleAt(console.L, t)->visible = 1;
  BeginTurtleBatch(console.L);
  // Inside the batch this only queues the hide, so the check after the flush shows that the queue
  // runs even with nothing to compose.
  HideAll(console.L, true);
  FlushTurtleBatch(console.L);
  EXPECT_EQ(TurtleAt(console.L, t)->visible, 0);
  EXPECT_FALSE(BatchOpen(console.L));
}

// ---- deferred actions ----

TEST_F(BatchTest, PaintingWhileABatchIsOpenStampsNothingUntilTheFlush) {
  Show("0", 0, 0, s_.Picture1({"rrr", "rrr", "rrr"}, 1, 1));
  BeginTurtleBatch(s_.L);
  // Any pixel the paint leaves out would keep this colour, so the dots below prove that the canvas
  // was copied.
  s_.window->pixels->Fill(0x123456);
  PaintGraphicsWindow(s_.L, raster::Rect{0, 0, 20, 20});
  EXPECT_EQ(Window(8, 9, 3, 1), (std::vector<std::string>{"..."})) << "canvas only while the batch is open";
  // The paint could not stamp the turtles, so it leaves a request to redraw them all, which the
  // flush carries out and removes.
  EXPECT_TRUE(s_.world->batch.deferred.RedrawAllPending());
  FlushTurtleBatch(s_.L);
  EXPECT_EQ(Window(8, 9, 3, 1), (std::vector<std::string>{"rrr"}));
  EXPECT_TRUE(s_.world->batch.deferred.Empty());
}

TEST_F(BatchTest, EveryDeferredRequestRunsAtTheFlushInOrder) {
  Node t = Show("0", 0, 0, s_.Picture1({"rrr", "rrr", "rrr"}, 1, 1));
  core::Rooted roots(s_.L, t);
  int messages = 0;
  BeginTurtleBatch(s_.L);
  // A hide, then a repaint: one slot would have kept only the repaint.
  HideAll(s_.L, true);
  RedrawTurtlesInRect(s_.L, PixelRect{0, 0, 19, 19});
  RequestBoxMessage(s_.L, [&] { ++messages; });
  // Until the flush neither the record nor the counter changes; the requests are only queued.
  EXPECT_EQ(TurtleAt(s_.L, t)->visible, 1);
  EXPECT_EQ(messages, 0);
  FlushTurtleBatch(s_.L);
  EXPECT_EQ(TurtleAt(s_.L, t)->visible, 0);
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(Window(8, 9, 3, 1), (std::vector<std::string>{"..."}));

  // The turtle begins this batch hidden, so ending visible needs both requests to run and the show
  // to run last.
  BeginTurtleBatch(s_.L);
  HideAll(s_.L, true);
  ShowAll(s_.L, true);
  FlushTurtleBatch(s_.L);
  EXPECT_EQ(TurtleAt(s_.L, t)->visible, 1) << "the show came after the hide";
  EXPECT_EQ(Window(8, 9, 3, 1), (std::vector<std::string>{"rrr"}));
}

TEST_F(BatchTest, BoxRequestsAreKeptPerNameAndARenderCoversAShow) {
  std::vector<std::string> done;
  // Replaces the drawing of boxes with a log that tells a full render from a mere show, in the
  // order they run.
  s_.world->boxHooks.showBox = [&](core::Interp&, const std::string& name, bool render) {
    done.push_back(name + (render ? ":render" : ":show"));
  };
  Node a = s_.Make("a", 0, 0);
  core::Rooted roots(s_.L, a);
  BeginTurtleBatch(s_.L);
  RequestBoxRender(s_.L, "a");
  SetTurtleVisible(s_.L, a, true);  // the render shows it anyway
  RequestBoxRender(s_.L, "b");
  RequestBoxRender(s_.L, "A");      // names compare without case
  FlushTurtleBatch(s_.L);
  // Four requests become two: the show of a is covered by its render, and "A" joins "a". Each name
  // keeps the place of its first request.
  EXPECT_EQ(done, (std::vector<std::string>{"a:render", "b:render"}));
  done.clear();
  RequestBoxRender(s_.L, "c");  // no batch: at once
  EXPECT_EQ(done, (std::vector<std::string>{"c:render"}));
}

TEST_F(BatchTest, AbandonedBatchKeepsItsDeferredActionsForTheNextFlush) {
  int messages = 0;
  BeginTurtleBatch(s_.L);
  RequestBoxMessage(s_.L, [&] { ++messages; });
  // Closes the batch without running what was queued; the requests stay until a later flush, even
  // one whose own batch is empty.
  AbandonTurtleBatch(s_.L);
  EXPECT_EQ(messages, 0);
  BeginTurtleBatch(s_.L);
  FlushTurtleBatch(s_.L);
  EXPECT_EQ(messages, 1);
}

TEST_F(BatchTest, ManyTurtlesOverflowingTheListAreStillAllRecomposed) {
  // Marks far beyond the list's room: the flush then recomposes everything.
  Show("0", 0, 0, s_.Picture1({"rrr", "rrr", "rrr"}, 1, 1));
  BeginTurtleBatch(s_.L);
  // One entry more than the list holds makes it give up single areas and cover everything. Each
  // mark is only the pixel (0, 0), so the marks alone could not account for a repaint of the whole
  // row.
  for (std::size_t i = 0; i < DirtyRectList::kCapacity + 1; ++i) s_.world->batch.dirty.Append(PixelRect{0, 0, 0, 0});
  ASSERT_TRUE(s_.world->batch.dirty.CoversAll());
  s_.window->pixels->Fill(0x123456);
  FlushTurtleBatch(s_.L);
  EXPECT_EQ(Window(0, 0, 20, 1)[0], std::string(20, '.'));
  EXPECT_EQ(Window(8, 9, 3, 1), (std::vector<std::string>{"rrr"}));
}

// ---- world commands ----

TEST_F(BatchTest, ClearScreenSendsTurtlesHomeWithAPlainPen) {
  Node t = s_.Make("0", 30, 40);
  core::Rooted roots(s_.L, t);
  ToReal6(5, TurtleAt(s_.L, t)->x);
  ToReal6(123, TurtleAt(s_.L, t)->heading);
  TurtleAt(s_.L, t)->penState = kPenReverse;
  TurtleAt(s_.L, t)->phase = 3;
  // The home differs from the plain origin and heading, so going to (0, 0) instead of the turtle's
  // own home would be noticed.
  ToReal6(0, TurtleAt(s_.L, t)->homeX);
  ToReal6(2, TurtleAt(s_.L, t)->homeY);
  ToReal6(90, TurtleAt(s_.L, t)->homeHeading);
  s_.world->canvas.DrawLine(0, 0, 19, 19, true);
  ClearScreen(s_.L);
  const TurtleRecord* rec = TurtleAt(s_.L, t);
  EXPECT_EQ(Get(rec->x), 0);
  EXPECT_EQ(Get(rec->y), 2);
  EXPECT_EQ(Get(rec->heading), 90);
  // A reversing pen goes back to drawing normally; a pen that is up is the exception, as the next
  // test shows.
  EXPECT_EQ(rec->penState, kPenDown);
  EXPECT_EQ(s_.CanvasPixels(), *raster::ColorBitmap::Create(20, 20, raster::kWhite));
}

TEST_F(BatchTest, ClearScreenKeepsAPenThatIsUp) {
  Node t = s_.Make("0", 0, 0);
  TurtleAt(s_.L, t)->penState = kPenUp;
  ClearScreen(s_.L);
  EXPECT_EQ(TurtleAt(s_.L, t)->penState, kPenUp);
}

TEST_F(BatchTest, ClearScreenInsideABatchOnlyAppliesTheGeometry) {
  s_.world->canvas.DrawLine(0, 0, 19, 19, true);
  s_.world->engine.geometryChanged = true;
  BeginTurtleBatch(s_.L);
  ClearScreen(s_.L);
  EXPECT_FALSE(s_.world->engine.geometryChanged);
  // The diagonal passes through (5, 5), so black there means the canvas was not cleared. Outside a
  // batch the same call wipes it.
  EXPECT_EQ(s_.CanvasPixels().Pixel(5, 5), raster::kBlack);
  FlushTurtleBatch(s_.L);
}

TEST_F(BatchTest, ResetLeavesOneTurtleOnAWhiteCanvasOfTheDefaultSize) {
  s_.Make("a", 3, 3);
  s_.Make("b", 4, 4);
  s_.world->canvas.SetBackground(raster::PaletteIndex(2));
  // Size, background and turtles are all moved away from their defaults first, so each check below
  // depends on the reset.
  ASSERT_TRUE(ResizeGraphics(s_.L, 30, 12));
  s_.L.workspace.options.showTurtle = true;
  ResetGraphics(s_.L);
  EXPECT_EQ(s_.world->canvas.Width(), 20);
  EXPECT_EQ(s_.world->canvas.Height(), 20);
  // The high byte 0x01 marks a palette index, here entry 15, and not an RGB value.
  EXPECT_EQ(s_.world->canvas.GetBackground(), 0x0100000Fu);
  EXPECT_EQ(s_.CanvasPixels(), *raster::ColorBitmap::Create(20, 20, raster::kWhite));
  ASSERT_NE(s_.L.turtleList, core::kNil);
  // A first turtle without a next one means that exactly one is left.
  EXPECT_EQ(core::Node(TurtleAt(s_.L, s_.L.turtleList)->next), core::kNil);
  EXPECT_EQ(TurtleName(TurtleAt(s_.L, s_.L.turtleList)), "0");
  EXPECT_EQ(Get(TurtleAt(s_.L, s_.L.turtleList)->x), 0);
  EXPECT_FALSE(s_.L.workspace.options.showTurtle);
}

TEST_F(BatchTest, ResizingToTheCurrentSizeRedrawsNothing) {
  // The window counts its invalidations, so an unchanged count shows that resizing to the same
  // size asked for no repaint.
  const int invalidations = s_.window->invalidations;
  EXPECT_TRUE(ResizeGraphics(s_.L, 20, 20));
  EXPECT_EQ(s_.window->invalidations, invalidations);
  EXPECT_TRUE(ResizeGraphics(s_.L, 25, 15));
  EXPECT_EQ(s_.world->canvas.Width(), 25);
  // The last column is 25 - 1 = 24 and the origin row (15 - 1) / 2 = 7, just as 20 rows put it at
  // 9.
  EXPECT_EQ(s_.world->geometry.right, 24);
  EXPECT_EQ(s_.world->geometry.originY, 7);
  // A width of 0 is refused and the canvas keeps the size it had.
  EXPECT_FALSE(ResizeGraphics(s_.L, 0, 15));
  EXPECT_EQ(s_.world->canvas.Width(), 25);
}

TEST_F(BatchTest, AnyTurtleVisibleLooksAtEveryTurtle) {
  s_.Make("a", 0, 0);
  s_.Make("b", 0, 0);
  HideAll(s_.L, true);
  EXPECT_FALSE(AnyTurtleVisible(s_.L));
  // Set directly in the record, so the answer comes from the records and not from what has been
  // drawn.
  s_.T("b")->visible = 1;
  EXPECT_TRUE(AnyTurtleVisible(s_.L));
}

// ---- savescreen ----

class SaveScreenTest : public BatchTest {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal. Each test gets a directory of its own.
    char pattern[] = "/tmp/kestrawn-savescreen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    s_.L.files.screenPath = dir_;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::uint16_t Save(std::string_view name) {
    // An error left from an earlier save would otherwise be returned as this one's; 0 means that
    // the save succeeded.
    core::ClearErrorState(s_.L);
    core::Node word = core::MakeTextWord(s_.L, name);
    core::Rooted roots(s_.L, word);
    SaveScreenFile(s_.L, word);
    return s_.L.errors.code;
  }

  std::string dir_;
};

TEST_F(SaveScreenTest, KeepsTheNameAsWrittenAndWritesTheCanvas) {
  s_.world->canvas.SelectPenColor(raster::kStandardColors[4]);
  // Gives the picture something other than white, so that comparing the file with the canvas means
  // something.
  s_.world->canvas.DrawLine(2, 3, 17, 3, true);
  const std::string longName = "A Picture With A Name Longer Than Eighty Characters To Show It Is Never Cut Short Anywhere";
  ASSERT_EQ(Save("MixedCase"), 0);
  ASSERT_EQ(Save(longName), 0);
  for (const std::string& name : {std::string("MixedCase"), longName}) {
    const std::string path = dir_ + "/" + name + ".bmp";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // The file is read back through separate objects and a separate palette, so the comparison
    // rests on what was written and not on the session's state.
    raster::GdiObjects gdi;
    raster::GuardedGdi guarded(gdi, {});
    raster::ProgramPalette palette(guarded, false, 256, raster::kStandardColors);
    BmpBitmap back = LoadBitmapFile(path, guarded, palette, {});
    ASSERT_TRUE(back.color);
    EXPECT_EQ(*gdi.Get(back.color), s_.CanvasPixels());
    // The two headers take 14 + 40 = 54 bytes. A row is 20 x 3 = 60 bytes, already a multiple of
    // four, so it needs no padding: 1254 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(path), 54u + 20u * 60u) << "24 bits, rows of 60 bytes";
  }
  EXPECT_TRUE(s_.world->canvas.Dc().HasSurface()) << "the canvas bitmap was put back";
  EXPECT_EQ(s_.CanvasPixels().Pixel(5, 3), raster::kStandardColors[4]);
}

TEST_F(SaveScreenTest, KeepsAnExtensionTheNameHas) {
  // The extension is recognised in capitals too: no ".bmp" is added and its case is kept.
  ASSERT_EQ(Save("shot.BMP"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/shot.BMP"));
}

TEST_F(SaveScreenTest, FailureIsTheFileErrorWithTheName) {
  EXPECT_EQ(Save("no/such/directory/picture"), 794);
  // The error carries the name as it was given, without the directory or an added extension.
  EXPECT_EQ(core::WordText(s_.L, s_.L.errors.datum), "no/such/directory/picture");
  EXPECT_EQ(Save("clipboard"), 794);
  // The canvas bitmap must be back in its device context after a failed save as well, or later
  // drawing would have no surface.
  EXPECT_TRUE(s_.world->canvas.Dc().HasSurface());
}

TEST_F(SaveScreenTest, NameMustBeANonEmptyWord) {
  core::ClearErrorState(s_.L);
  // Called directly because Save can only pass words. The code must be an error other than 794,
  // which stands for a file that could not be written.
  SaveScreenFile(s_.L, s_.L.emptyList);
  EXPECT_NE(s_.L.errors.code, 0);
  EXPECT_NE(s_.L.errors.code, 794);
}

}  // namespace
}  // namespace kestrawn::graphics
