// The make-turtle dialog: RealText and its validator, the keystroke filter
// of the number edits, the chooser's Logo text, the command at a point that
// keeps the numbers the user did not change, the graphics window's popup
// item over a turtle, a box and empty canvas, and chosen phases.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "choosers/maketurtle/MakeTurtleDialog.h"
#include "choosers/maketurtle/NumericEdit.h"
#include "core/dict/PrimitiveNames.h"
#include "graphics/boxes/Boxes.h"
#include "core/values/Words.h"
#include "core/workspace/Workspace.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/ImageFiles.h"
#include "graphics/turtles/TurtleReal.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/system/Beep.h"
#include "platform/window/Dialog.h"
#include "platform/window/MenuView.h"
#include "tests/choosers/ScriptedDialogs.h"

namespace kestrawn::choosers {
namespace {

using platform::TemplateDialog;

// Checks the make-turtle dialog from its number texts up to the turtles it changes. The plain
// tests call RealText, RealTextValidator and RealFromText directly; the others queue a script with
// Script and then open the dialog, either through MakeTurtleChooser, which answers Logo text, or
// through MakeTurtleAtPoint and the popup item, which act on the turtle itself. In the popup tests
// the click, the menu choice, the dialog and the command all pass through the message queue, so
// the helper pumps it before results are read. Turtles are looked up again after a dialog, since
// nodes may move.
TEST(RealTextTest, TwoDecimalsWithoutTrailingZeros) {
  // Rounding comes first and trimming after: 100.004 becomes 100.00 and then "100". A small
  // negative such as -0.001 rounds to zero and loses its sign.
  const std::pair<long double, const char*> cases[] = {
      {0.5L, "0.5"}, {2, "2"}, {-3.256L, "-3.26"}, {12.5L, "12.5"}, {12, "12"}, {-3.25L, "-3.25"},
      {100.004L, "100"}, {0, "0"}, {-0.001L, "0"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(RealText(value), text) << double(value);
}

// The validator judges the whole text as it stands during typing, so unfinished forms such as "-"
// and "-1." must pass, or the user could not type on. "-." is refused, although ".5" is accepted.
TEST(RealTextTest, TheValidatorTakesWhatCanStillBecomeANumber) {
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"-", true}, {"12", true}, {"-1.", true}, {".5", true}, {"1.2.", false},
      {"--", false}, {"-.", false}, {"1-", false}, {"a", false},
  };
  for (auto [text, accepted] : cases) EXPECT_EQ(RealTextValidator(text), accepted) << text;
  // An empty text and a lone minus sign pass the validator, so reading them must give a value: 0.
  EXPECT_EQ(RealFromText(""), 0);
  EXPECT_EQ(RealFromText("-"), 0);
  EXPECT_EQ(RealFromText("-12.5"), -12.5L);
}

// Adds the turtle world to the scripted program, together with helpers that turn turtle
// coordinates into canvas points and back.
class MakeTurtleDialogTest : public testing::ScriptedDialogProgram {
 protected:
  void SetUp() override {
    ScriptedDialogProgram::SetUp();
    // The names the chooser text uses, the default shape and turtle "0".
    core::LoadEnglishNames(*L);
    graphics::InitTurtleWorld(*L);
  }
  void TearDown() override {
    // The hook is set through a free function and not held by the fixture, so it would otherwise
    // stay in force for the next test.
    platform::SetPopupMenuTestHook({});
    ScriptedDialogProgram::TearDown();
  }

  // A right click at the canvas point of the turtle coordinates (x, y)
  // whose popup menu chooses the make-turtle item, as a user between two
  // lines does; answers whether the item was enabled.
  bool MakeTurtleFromPopup(int x, int y) {
    main->SetRunState(core::RunState::Idle);
    L->workspace.options.rightClicks = true;
    bool enabled = false;
    // Takes the place of the user at the popup menu: it answers the id of the make-turtle item, or
    // 0 for no choice when the item is missing or greyed.
    platform::SetPopupMenuTestHook([&enabled](platform::Menu& menu, platform::Point) {
      const platform::Menu::Item* item = menu.Find(350);
      enabled = item != nullptr && item->IsEnabled();
      return enabled ? 350 : 0;
    });
    const raster::Point scroll = graphics->ScrollOrigin();
    // Turtle y grows upward and canvas y downward, hence the opposite signs; the scroll offset
    // then turns canvas into window coordinates. With the origin at (300, 200) and no scrolling,
    // turtle point (10, 20) becomes (310, 180).
    const int cx = world->geometry.originX + x - scroll.x, cy = world->geometry.originY - y - scroll.y;
    graphics->Send(platform::WM_RBUTTONDOWN, platform::MK_RBUTTON, platform::PointLParam(cx, cy));
    graphics->Send(platform::WM_RBUTTONUP, 0, platform::PointLParam(cx, cy));
    // Lets everything the click queued, a dialog and its script included, finish before the helper
    // returns.
    platform::PumpPendingMessages();
    return enabled;
  }
  // Answers nullptr when no turtle has the name. The pointer leads into the node heap, so fetch it
  // afresh after anything that may allocate.
  graphics::TurtleRecord* Turtle(std::string_view name) {
    core::Node t = graphics::FindTurtle(*L, name);
    return t == core::kNil ? nullptr : graphics::TurtleAt(*L, t);
  }
  // A turtle named [name] at home (x, y), heading 0, pen down, shown and
  // told.
  void Define(std::string name, long double x, long double y) {
    graphics::TurtleDefinition def;
    def.name = std::move(name);
    def.join = true;
    def.homeX = x;
    def.homeY = y;
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_NE(graphics::DefineTurtle(*L, def), core::kNil);
  }
  // Reads the canvas bitmap itself, so unlike the click above it takes no account of scrolling.
  raster::ColorRef CanvasPixel(int x, int y) {
    return gdi.Get(world->canvas.Bitmap())->Pixel(world->geometry.originX + x, world->geometry.originY - y);
  }
};

// Each case fills the dialog, presses a button and compares the text. For a new turtle the pen is
// mentioned only when it is up, whereas showturtle and tell are written while their boxes are
// ticked; unticking all three and fixing the phase leaves "penup setphasemode".
TEST_F(MakeTurtleDialogTest, TheChooserAnswersMaketurtlesInputs) {
  struct Case {
    std::function<void(TemplateDialog&)> fill;
    int press;
    int answer;
    std::string text;
  };
  using D = TMakeTurtleDialog;
  const Case cases[] = {
      {[](TemplateDialog& d) {
         platform::testing::TypeInto(d, D::kName, "ab");
         d.SetItemText(D::kX, "10");
         d.SetItemText(D::kY, "20");
         d.SetItemText(D::kHeading, "90");
       },
       1, 1, "\"ab [10 20 90 showturtle tell]"},
      // A name that reads as a number goes without a quote.
      {[](TemplateDialog& d) { platform::testing::TypeInto(d, D::kName, "7"); }, 107, 107, "7 [0 0 0 showturtle tell]"},
      {[](TemplateDialog& d) {
         platform::testing::TypeInto(d, D::kName, "p");
         platform::testing::ClickItem(d, D::kPenDown);
         platform::testing::ClickItem(d, D::kShown);
         platform::testing::ClickItem(d, D::kTell);
         platform::testing::ClickItem(d, D::kFixedPhase);
         d.SetItemText(D::kX, "-1.5");
       },
       1, 1, "\"p [-1.5 0 0 penup setphasemode]"},
      {[](TemplateDialog& d) { platform::testing::TypeInto(d, D::kName, "x"); }, 2, 2, ""},
  };
  for (const Case& c : cases) {
    Script([&c](TemplateDialog& d) {
      c.fill(d);
      d.PressButton(c.press);
    });
    // Text from before shows that cancel empties the result and does not leave it alone.
    std::string text = "left over";
    EXPECT_EQ(MakeTurtleChooser(*L, main.get(), text, true, true), c.answer);
    EXPECT_EQ(text, c.text);
  }
  // A turtle of that name exists: its pen and visibility are said either way.
  Script([](TemplateDialog& d) {
    platform::testing::TypeInto(d, D::kName, "0");
    d.PressButton(1);
  });
  std::string text;
  MakeTurtleChooser(*L, main.get(), text, true, true);
  EXPECT_EQ(text, "0 [0 0 0 pendown showturtle tell setphasemode false]");
}

TEST_F(MakeTurtleDialogTest, TheNumberEditsRefuseWhatCannotBecomeANumber) {
  using D = TMakeTurtleDialog;
  Script([this](TemplateDialog& d) {
    // Starts from an empty field, so the final text consists of typed keys alone.
    d.SetItemText(D::kX, "");
    // Key by key: "-1.5" goes in, the second point is refused, "2" goes in and "x" is refused.
    // That leaves "-1.52" and two beeps.
    platform::testing::TypeInto(d, D::kX, "-1.5.2x");
    EXPECT_EQ(d.GetItemText(D::kX), "-1.52");
    EXPECT_EQ(beeps, 2) << "the second point and the letter";
    // An empty or blank name keeps the dialog open.
    beeps = 0;
    d.PressButton(1);
    // Closing would go through the queue, so pump first; otherwise the dialog could look open
    // merely because its end was still waiting.
    platform::PumpPendingMessages();
    EXPECT_TRUE(Open(d));
    EXPECT_EQ(beeps, 1);
    platform::testing::TypeInto(d, D::kName, "a b");
    d.PressButton(1);
    platform::PumpPendingMessages();
    EXPECT_TRUE(Open(d));
    d.PressButton(2);
  });
  std::string text;
  EXPECT_EQ(MakeTurtleChooser(*L, main.get(), text, true, true), 2);
}

TEST_F(MakeTurtleDialogTest, EditingATurtleKeepsTheNumbersLeftAsTheyWere) {
  graphics::TurtleDefinition def;
  def.name = "t";
  // Home values with more decimals than the dialog shows: 10.006 appears as "10.01" and 33.333
  // would appear as "33.33". Reading an untouched field back would therefore move the turtle
  // slightly.
  def.homeX = 10.006L;
  def.homeY = -20.25L;
  def.homeHeading = 33.333L;
  def.penDown = false;
  core::Node t = graphics::DefineTurtle(*L, def);
  ASSERT_NE(t, core::kNil);
  // A copy of the whole record, because the command changes the original and may move it.
  const graphics::TurtleRecord before = *graphics::TurtleAt(*L, t);
  // The record is packed: its fields are copied before they are compared.
  const int left = before.bounds.left, right = before.bounds.right;
  const int top = before.bounds.top, bottom = before.bounds.bottom;
  ASSERT_LE(left, right) << "the turtle shows on the canvas";
  // The middle of the turtle's bounds, a canvas point that is sure to hit it.
  const int px = (left + right) / 2;
  const int py = (top + bottom) / 2;
  using D = TMakeTurtleDialog;
  Script([](TemplateDialog& d) {
    EXPECT_EQ(d.GetItemText(D::kName), "t");
    EXPECT_EQ(d.GetItemText(D::kX), "10.01");
    EXPECT_EQ(d.IsDlgButtonChecked(D::kPenDown), 0);
    EXPECT_FALSE(d.Item(D::kName)->IsEnabled()) << "an existing turtle keeps its name";
    EXPECT_FALSE(d.Item(1)->IsEnabled()) << "only the run button applies here";
    // The heading changes; X and Y are left as shown.
    d.SetItemText(D::kHeading, "90");
    d.PressButton(D::kRun);
  });
  MakeTurtleAtPoint(*L, main.get(), px, py);
  // A Logo error raised by the command would not stop the test by itself, so the code is checked
  // before the turtle is.
  ASSERT_EQ(L->errors.code, 0);
  core::Node after = graphics::FindTurtle(*L, "t");
  ASSERT_NE(after, core::kNil);
  const graphics::TurtleRecord* r = graphics::TurtleAt(*L, after);
  // Compared with the record from before, not with the rounded 10.01, which is the point of the
  // test.
  EXPECT_EQ(graphics::Real6Value(r->homeX), graphics::Real6Value(before.homeX));
  EXPECT_EQ(graphics::Real6Value(r->homeY), graphics::Real6Value(before.homeY));
  EXPECT_EQ(graphics::Real6Value(r->homeHeading), 90);
}

using D = TMakeTurtleDialog;

TEST_F(MakeTurtleDialogTest, ThePopupItemEditsTheTurtleThereAndRunMovesItHomeWithoutDrawing) {
  Define("t", 10, 20);
  // Until the command is installed the item is greyed.
  EXPECT_FALSE(MakeTurtleFromPopup(10, 20));
  InstallMakeTurtleCommand(*L, *main);
  // Cleared after the turtle is defined and the command installed, so the check at the end sees
  // just the change made by the dialog.
  L->workspace.environmentModified = false;
  Script([](TemplateDialog& d) {
    EXPECT_EQ(d.Text(), "Edit turtle");
    EXPECT_EQ(d.GetItemText(D::kName), "t");
    EXPECT_FALSE(d.Item(D::kName)->IsEnabled()) << "an existing turtle keeps its name";
    EXPECT_EQ(d.GetItemText(D::kX), "10");
    EXPECT_EQ(d.GetItemText(D::kY), "20");
    EXPECT_EQ(d.IsDlgButtonChecked(D::kPenDown), 1);
    EXPECT_FALSE(d.Item(D::kTell)->IsEnabled()) << "a member cannot leave the level here";
    d.SetItemText(D::kX, "60");
    d.SetItemText(D::kY, "-30");
    d.PressButton(D::kRun);
  });
  EXPECT_TRUE(MakeTurtleFromPopup(10, 20));
  ASSERT_EQ(L->errors.code, 0);
  const graphics::TurtleRecord* t = Turtle("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(graphics::Real6Value(t->homeX), 60);
  EXPECT_EQ(graphics::Real6Value(t->homeY), -30);
  EXPECT_EQ(graphics::Real6Value(t->x), 60);
  EXPECT_EQ(graphics::Real6Value(t->y), -30);
  EXPECT_NE(t->penState, graphics::kPenUp);
  // The point halfway between (10, 20) and (60, -30) is (35, -5). The pen is down, so an ordinary
  // move would have coloured it.
  EXPECT_EQ(CanvasPixel(35, -5), raster::kWhite) << "no line from the old place to the new";
  EXPECT_TRUE(L->workspace.environmentModified);
}

// The click is turned from turtle to canvas coordinates and the dialog turns it back, so the
// fields must show the very numbers given to the helper, -70 and 45.
TEST_F(MakeTurtleDialogTest, ThePopupItemOverEmptyCanvasMakesATurtleAtThePoint) {
  InstallMakeTurtleCommand(*L, *main);
  Script([](TemplateDialog& d) {
    EXPECT_EQ(d.Text(), "New turtle");
    EXPECT_TRUE(d.Item(D::kName)->IsEnabled());
    EXPECT_FALSE(d.Item(1)->IsEnabled()) << "only the run button applies here";
    // The canvas pixel in turtle coordinates.
    EXPECT_EQ(d.GetItemText(D::kX), "-70");
    EXPECT_EQ(d.GetItemText(D::kY), "45");
    platform::testing::TypeInto(d, D::kName, "n");
    d.PressButton(D::kRun);
  });
  ASSERT_TRUE(MakeTurtleFromPopup(-70, 45));
  const graphics::TurtleRecord* n = Turtle("n");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(graphics::Real6Value(n->x), -70);
  EXPECT_EQ(graphics::Real6Value(n->y), 45);
  EXPECT_NE(n->visible, 0);
}

TEST_F(MakeTurtleDialogTest, ABoxOpensWithItsShapeFixedAndCancelChangesNothing) {
  Define("b", 0, 0);
  graphics::SetBoxMode(*L, graphics::FindTurtle(*L, "b"), true, 0, true);
  ASSERT_NE(Turtle("b")->boxByte, 0);
  const graphics::TurtleRecord* box = Turtle("b");
  const int left = box->bounds.left, top = box->bounds.top;
  ChooseImage("shape");
  InstallMakeTurtleCommand(*L, *main);
  L->workspace.environmentModified = false;
  Script([](TemplateDialog& d) {
    EXPECT_EQ(d.GetItemText(D::kName), "b");
    EXPECT_FALSE(d.Item(D::kShape)->IsEnabled()) << "a box's shape cannot be chosen";
    d.SetItemText(D::kX, "99");
    d.PressButton(2);
  });
  // Aims two pixels inside the box's upper left corner. The canvas point is converted to turtle
  // coordinates here because the helper converts it back, ending at (left + 2, top + 2).
  ASSERT_TRUE(MakeTurtleFromPopup(left + 2 - world->geometry.originX, world->geometry.originY - top - 2));
  // X was edited to 99 before cancel, so both the position and the home must still be 0.
  EXPECT_EQ(graphics::Real6Value(Turtle("b")->x), 0);
  EXPECT_EQ(graphics::Real6Value(Turtle("b")->homeX), 0);
  EXPECT_FALSE(L->workspace.environmentModified);
}

TEST_F(MakeTurtleDialogTest, PhasesOfAShapeBecomeTheBuriedVariableInternShape) {
  // Makes the scratch directory the image directory, where the shape file is saved and later
  // looked for.
  L->files.imagePath = Scratch();
  core::Node picture = Picture({raster::kBlack, 0x0000FF, 0x00FF00, 0xFF0000}, 3, 2);
  core::Rooted roots(*L, picture);
  SaveShapeFile("four", picture);
  ASSERT_EQ(L->errors.code, 0);
  // Arranged before the dialog opens; the click on kShape then takes this file and these two
  // phases.
  ChooseImage("four", {2, 3});
  L->workspace.environmentModified = false;
  L->dict.workspaceModified = false;
  Script([](TemplateDialog& d) {
    platform::testing::TypeInto(d, D::kName, "s");
    platform::testing::ClickItem(d, D::kShape);
    d.PressButton(1);
  });
  std::string text;
  ASSERT_EQ(MakeTurtleChooser(*L, main.get(), text, true, true), 1);
  // A selection of phases is no longer the file's whole shape, so the text refers to the variable
  // that holds the selected images and not to the file.
  EXPECT_EQ(text, "\"s [0 0 0 showturtle :intern.shape tell]");
  core::Node record = core::FindWordByName(*L, "intern.shape");
  ASSERT_NE(record, core::kNil);
  const core::WordRecord* w = core::At<core::WordRecord>(*L, record);
  ASSERT_EQ(graphics::PictureLength(*L, w->value), 2);
  auto colour = [&](int i) {
    // One pixel is enough, since each phase is filled with a single colour.
    return gdi.Get(graphics::ReadImage(*L, graphics::PictureImage(*L, w->value, i)).bitmap)->Pixel(0, 0);
  };
  EXPECT_EQ(colour(0), 0x0000FFu) << "phase 2";
  EXPECT_EQ(colour(1), 0x00FF00u) << "phase 3";
  EXPECT_NE(w->flags & core::kFlagBuriedVariable, 0) << "buried";
  EXPECT_FALSE(L->dict.workspaceModified) << "a buried name does not count as a change";
}

}  // namespace
}  // namespace kestrawn::choosers
