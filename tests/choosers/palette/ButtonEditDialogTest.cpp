// The button-edit dialog driven offscreen: labels that cannot outgrow their
// button, the hidden face, instructions in their printed form, geometry
// given by a changed size, the folded dialog, pictures that stay alive, the
// 3D frame, the faces chosen in the shape editor, and the right button that
// opens the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "choosers/palette/ButtonEditDialog.h"
#include "choosers/palette/ChooserPalette.h"
#include "core/dict/Dictionary.h"
#include "core/reader/Reader.h"
#include "core/values/Lists.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/ImageFiles.h"
#include "graphics/images/Pictures.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleWorld.h"
#include "core/values/Words.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/raster/FontLibrary.h"
#include "platform/system/Beep.h"
#include "platform/window/Dialog.h"
#include "tests/choosers/ScriptedDialogs.h"

namespace kestrawn::choosers {
namespace {

using D = TButtonEditDialog;
using platform::TemplateDialog;
using platform::IDOK;
using platform::IDCANCEL;

// Checks how RunButtonEditDialog changes a ButtonDef. A test builds a record, queues with Script
// what the user does, and calls the dialog, which answers true and updates the record on OK, or
// answers false and leaves it alone on cancel. Where the dialog opens the shape editor, a second
// script is queued for that inner dialog, so scripts must be queued in the order the dialogs open.
// Pictures in a record are heap nodes held by a plain struct, so the tests root them for as long
// as the dialog may allocate. The last test reaches the same dialog by a right click on a palette
// button.
class ButtonEditDialogTest : public testing::ScriptedDialogProgram {
 protected:
  void SetUp() override {
    ScriptedDialogProgram::SetUp();
    font = fonts_->Stock(raster::StockFont::System);
  }

  // A text button's record at the default place of button 1.
  static ButtonDef TextButton(std::string label, std::int16_t width) {
    ButtonDef def;
    def.label = std::move(label);
    def.x = -1;
    def.y = -1;
    def.w = width;
    def.h = 20;
    return def;
  }

  // A picture of one 3 x 2 image, held by the variable p.
  core::Node PictureInP() {
    core::Node picture = Picture({0x0000FF}, 3, 2);
    // Keeps the picture through SetValue, which may allocate. The root ends with this helper, so a
    // caller that goes on using the answer roots it again.
    core::Rooted roots(*L, picture);
    SetValue("p", picture);
    return picture;
  }

  raster::Font font;
};

// The label is measured against the button's width at each key and again on OK. Narrowing the
// button does not cut the label; it blocks additions and OK until the label is shortened or the
// button widened.
TEST_F(ButtonEditDialogTest, ALabelCannotOutgrowItsButtonNorIsItErasedWhenTooWide) {
  ButtonDef def = TextButton("Hello", 120);
  Script([this](TemplateDialog& d) {
    EXPECT_EQ(d.GetItemText(D::kLabel), "Hello");
    // The button made narrow: the label no longer fits.
    d.SetItemText(D::kWidth, "20");
    d.SetFocusItem(D::kLabel);
    // An empty selection behind the fifth character: the key would append, and a wrong refusal
    // could not hide behind replaced text.
    d.ItemAs<platform::EditControl>(D::kLabel)->SetSelection(5, 5);
    platform::testing::TypeInto(d, D::kLabel, "x");
    EXPECT_EQ(d.GetItemText(D::kLabel), "Hello") << "a keystroke neither adds to nor erases the label";
    EXPECT_EQ(beeps, 1);
    // OK refuses the label that does not fit; deleting is always allowed.
    d.PressButton(IDOK);
    // Gives a dialog that wrongly accepted OK the chance to close before it is checked.
    platform::PumpPendingMessages();
    EXPECT_TRUE(Open(d));
    // The count runs on from the refused key: one beep for that, one for OK.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(d.FocusItem(), d.Item(D::kLabel)) << "the label at fault has the focus";
    d.ItemAs<platform::EditControl>(D::kLabel)->SetSelection(5, 5);
    // Shortening is let through although the button is still 20 wide; the width is made large
    // enough just afterwards.
    platform::testing::PressKey(d, D::kLabel, Qt::Key_Backspace);
    EXPECT_EQ(d.GetItemText(D::kLabel), "Hell");
    d.SetItemText(D::kWidth, "120");
    d.PressButton(IDOK);
  });
  ASSERT_TRUE(RunButtonEditDialog(*L, main.get(), def, 1, font));
  EXPECT_EQ(def.label, "Hell");
  EXPECT_EQ(def.w, 120);
}

// Each case makes one edit to a button "Go" of 123 by 20 at the default place and compares the
// whole record, so side effects on other fields show up too.
TEST_F(ButtonEditDialogTest, TheRecordTakesWhatOkConfirms) {
  struct Case {
    const char* what;
    std::function<void(TemplateDialog&)> edit;
    std::string label, instruction;
    bool geometryGiven;
    // In the order x, y, width, height; -1 in the first two stands for the default place.
    std::array<std::int16_t, 4> geometry;
  };
  // What is stored is the printed form of what was typed: runs of blanks shrink to one and those
  // at the ends go, so "  Go   on " becomes "Go on". A new width alone sets geometryGiven but
  // leaves x and y at -1, while hiding the button sets all four numbers to 0.
  const Case cases[] = {
      {"an instruction typed with extra blanks is stored printed, with a CR",
       [](TemplateDialog& d) { d.SetItemText(D::kInstruction, "fd    10  rt  [90]"); }, "Go", "fd 10 rt [90]\r",
       false, {-1, -1, 123, 20}},
      {"a label is stored as it prints", [](TemplateDialog& d) { d.SetItemText(D::kLabel, "  Go   on "); },
       "Go on", "", false, {-1, -1, 123, 20}},
      {"changing only the size gives the geometry", [](TemplateDialog& d) { d.SetItemText(D::kWidth, "90"); }, "Go",
       "", true, {-1, -1, 90, 20}},
      {"hidden gives zero geometry and no label", [](TemplateDialog& d) { platform::testing::ClickItem(d, D::kHidden); },
       "", "", true, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonDef def = TextButton("Go", 123);
    Script([&c](TemplateDialog& d) {
      // A text button's dialog opens folded, so it is opened out first to bring the lower controls
      // within reach of the edits.
      platform::testing::ClickItem(d, D::kShowAll);
      c.edit(d);
      d.PressButton(IDOK);
    });
    ASSERT_TRUE(RunButtonEditDialog(*L, main.get(), def, 1, font));
    EXPECT_EQ(def.label, c.label);
    EXPECT_EQ(def.instruction, c.instruction);
    EXPECT_EQ(def.geometryGiven, c.geometryGiven);
    EXPECT_EQ((std::array{def.x, def.y, def.w, def.h}), c.geometry);
  }
  // Numbers and instructions that do not read keep the dialog open.
  for (auto [id, text] : {std::pair{D::kX, "a"}, std::pair{D::kInstruction, "fd ]"}}) {
    // A fresh record for each bad input: a letter as a number, and an instruction with an
    // unmatched bracket.
    ButtonDef def = TextButton("Go", 123);
    Script([id, text, this](TemplateDialog& d) {
      d.SetItemText(id, text);
      beeps = 0;
      d.PressButton(IDOK);
      platform::PumpPendingMessages();
      EXPECT_TRUE(Open(d)) << text;
      EXPECT_EQ(beeps, 1);
      d.PressButton(IDCANCEL);
    });
    EXPECT_FALSE(RunButtonEditDialog(*L, main.get(), def, 1, font));
    // Cancel after a refused OK leaves the record as it was built.
    EXPECT_EQ(def.label, "Go");
  }
}

TEST_F(ButtonEditDialogTest, ATextButtonsDialogShowsItsLowerPartOnlyWhenAsked) {
  ButtonDef def = TextButton("Go", 123);
  Script([](TemplateDialog& d) {
    auto& dialog = static_cast<D&>(d);
    EXPECT_TRUE(dialog.Folded());
    // The height before unfolding, for comparison. The button that unfolds the dialog is disabled
    // afterwards, so there is no folding back.
    const int folded = d.WindowRect().Height();
    EXPECT_LT(folded, d.Units().Y(159));
    EXPECT_TRUE(d.Item(D::kShowAll)->IsEnabled());
    platform::testing::ClickItem(d, D::kShowAll);
    EXPECT_GT(d.WindowRect().Height(), folded);
    EXPECT_FALSE(d.Item(D::kShowAll)->IsEnabled());
    EXPECT_FALSE(d.Item(D::kEditPicture)->IsEnabled()) << "a text button has no pictures to edit";
    d.PressButton(IDCANCEL);
  });
  EXPECT_FALSE(RunButtonEditDialog(*L, main.get(), def, 1, font));
}

TEST_F(ButtonEditDialogTest, PicturesLeftBehindStayAliveAndTheFrameMakesTwoFaces) {
  core::Node picture = PictureInP();
  core::Rooted roots(*L, picture);
  // The handle of the bitmap behind the variable's picture. Both parts below check that it still
  // exists after the record has let go of that picture.
  const raster::BitmapHandle own = graphics::ReadImage(*L, graphics::PictureImage(*L, picture, 0)).bitmap;
  {
    // A picture button turned into a text button drops its pictures.
    ButtonDef def = TextButton("", 123);
    def.pictures = picture;
    // Roots the field itself, so that it follows the picture if a collection moves it while the
    // dialog is open.
    core::Rooted defRoots(*L, def.pictures);
    Script([](TemplateDialog& d) {
      EXPECT_FALSE(static_cast<D&>(d).Folded());
      platform::testing::ClickItem(d, D::kTextFace);
      d.SetItemText(D::kLabel, "Text");
      d.PressButton(IDOK);
    });
    ASSERT_TRUE(RunButtonEditDialog(*L, main.get(), def, 1, font));
    EXPECT_EQ(def.pictures, core::kNil);
    EXPECT_EQ(def.label, "Text");
  }
  EXPECT_TRUE(world->gdi.Get(own)) << "the variable's picture keeps its bitmap";
  {
    ButtonDef def = TextButton("", 123);
    def.pictures = picture;
    core::Rooted defRoots(*L, def.pictures);
    Script([](TemplateDialog& d) {
      platform::testing::ClickItem(d, D::kFrame);
      d.PressButton(IDOK);
    });
    ASSERT_TRUE(RunButtonEditDialog(*L, main.get(), def, 1, font));
    // One image goes in and two come out, the up and the down face.
    ASSERT_EQ(graphics::PictureLength(*L, def.pictures), 2);
    // The framed faces form a new picture; changing the old one in place would have altered the
    // variable p as well.
    EXPECT_NE(def.pictures, picture);
    // The frame adds 9 to each dimension, so the 3 by 2 image gives a button of 12 by 11.
    EXPECT_EQ((std::array<int, 2>{def.w, def.h}), (std::array<int, 2>{3 + 9, 2 + 9})) << "the faces' size";
    EXPECT_TRUE(def.label.empty());
  }
  EXPECT_TRUE(world->gdi.Get(own));
}

// The colour in the middle of a preview.
raster::ColorRef PreviewColour(TemplateDialog& d, int id) {
  platform::Control* frame = d.Item(id);
  // Lets the preview paint before its backing store is read.
  platform::PumpPendingMessages();
  const platform::Rect box = frame->ClientRect();
  return frame->Backing().Pixel(box.Width() / 2, box.Height() / 2);
}

// What button 118's shape editor holds while it is open.
struct EditorSeen {
  std::string caption, name;
  // Each flag starts as the opposite of what the test expects, so an editor that did not open
  // fails the checks and cannot pass by default.
  bool nameEnabled = true, xEnabled = true, runEnabled = true, okEnabled = false, shapeEnabled = false;
  // Nodes move: what the variable held is compared while the editor is open.
  bool editsTheRecords = false;
  bool buried = false;
};

// Runs the editor twice, first cancelled and then confirmed, while the outer dialog ends with OK
// both times. Whatever differs in the record thus comes from the editor's answer alone.
TEST_F(ButtonEditDialogTest, TheEditButtonTakesTheFacesChosenInTheShapeEditor) {
  L->files.imagePath = Scratch();
  core::Node faces = Picture({0xFF0000, 0x00FF00}, 4, 3);
  core::Rooted facesRoot(*L, faces);
  SaveShapeFile("faces", faces);
  ASSERT_EQ(L->errors.code, 0);
  core::Node picture = PictureInP();
  core::Rooted roots(*L, picture);
  ChooseImage("faces");
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "OK" : "cancel");
    ButtonDef def = TextButton("", 3);
    def.pictures = picture;
    core::Rooted defRoots(*L, def.pictures);
    EditorSeen seen;
    Script([&](TemplateDialog& d) {
      EXPECT_EQ(PreviewColour(d, D::kUpPreview), 0x0000FFu);
      ASSERT_TRUE(d.Item(D::kEditPicture)->IsEnabled());
      // The editor opens and closes within this click, driven by the second script, so the
      // previews checked next already show its outcome.
      platform::testing::ClickItem(d, D::kEditPicture);
      EXPECT_EQ(PreviewColour(d, D::kUpPreview), confirm ? 0xFF0000u : 0x0000FFu);
      // A picture of one image has no down face to show.
      EXPECT_EQ(PreviewColour(d, D::kDownPreview), confirm ? 0x00FF00u : 0x808080u);
      d.PressButton(IDOK);
    });
    // Queued second, for the editor that the first script opens. It notes what it sees, and the
    // test judges that after both dialogs have closed.
    Script([&](TemplateDialog& d) {
      using M = TMakeTurtleDialog;
      seen.caption = d.Text();
      seen.name = d.GetItemText(M::kName).value_or("");
      seen.nameEnabled = d.Item(M::kName)->IsEnabled();
      seen.xEnabled = d.Item(M::kX)->IsEnabled();
      seen.runEnabled = d.Item(M::kRun)->IsEnabled();
      seen.okEnabled = d.Item(1)->IsEnabled();
      seen.shapeEnabled = d.Item(M::kShape)->IsEnabled();
      core::Node record = core::FindWordByName(*L, "intern.edit");
      if (record != core::kNil) {
        // Compared by node: the editor's variable holds the record's very picture, not a copy.
        // Both sides are current, because the captured local is rooted.
        seen.editsTheRecords = core::At<core::WordRecord>(*L, record)->value == picture;
        seen.buried = (core::At<core::WordRecord>(*L, record)->flags & core::kFlagBuriedVariable) != 0;
      }
      // Takes the image file set with ChooseImage above.
      platform::testing::ClickItem(d, M::kShape);
      d.PressButton(confirm ? 1 : 2);
    });
    // Cleared before each run, so that making and emptying the editor's variable would be noticed
    // if it counted as a change.
    L->dict.workspaceModified = false;
    ASSERT_TRUE(RunButtonEditDialog(*L, main.get(), def, 1, font));
    EXPECT_EQ(seen.caption, "Edit turtle");
    EXPECT_EQ(seen.name, "intern.edit");
    EXPECT_FALSE(seen.nameEnabled || seen.xEnabled || seen.runEnabled) << "only the shape is edited there";
    EXPECT_TRUE(seen.okEnabled && seen.shapeEnabled);
    EXPECT_TRUE(seen.editsTheRecords) << "the editor works on the record's pictures";
    EXPECT_TRUE(seen.buried);
    // The record is packed: its value is copied before it is compared.
    const core::Node left = core::At<core::WordRecord>(*L, core::FindWordByName(*L, "intern.edit"))->value;
    EXPECT_EQ(left, core::kNil) << "the editor's variable goes with it";
    EXPECT_FALSE(L->dict.workspaceModified) << "a buried name is no change of the workspace";
    if (confirm) {
      ASSERT_EQ(graphics::PictureLength(*L, def.pictures), 2);
      // The button takes the size of the new faces, 4 by 3.
      EXPECT_EQ((std::array<int, 2>{def.w, def.h}), (std::array<int, 2>{4, 3}));
    } else {
      EXPECT_EQ(def.pictures, picture) << "cancel changes nothing";
      // Even with the editor cancelled, OK fits the button to its own picture: the height was 20
      // and becomes 2.
      EXPECT_EQ((std::array<int, 2>{def.w, def.h}), (std::array<int, 2>{3, 2}));
    }
  }
}

TEST_F(ButtonEditDialogTest, AButtonWithoutPicturesEditsTheDefaultTurtleShape) {
  // Creates the template turtle, whose shape the editor is to start from when the button has no
  // picture of its own.
  graphics::InitTurtleWorld(*L);
  ASSERT_NE(L->turtleTemplate, core::kNil);
  ChooseImage("missing");
  ButtonDef def = TextButton("Go", 123);
  bool editsTheDefault = false;
  Script([](TemplateDialog& d) {
    // Switches the button to a picture face first, since editing pictures is disabled for a text
    // button.
    platform::testing::ClickItem(d, D::kPictureFace);
    platform::testing::ClickItem(d, D::kEditPicture);
    d.PressButton(IDCANCEL);
  });
  Script([&](TemplateDialog& d) {
    // Looked at while the editor is open, because its variable is emptied again when it closes.
    // The template's shape is read at the same moment, so both nodes are current.
    editsTheDefault = core::At<core::WordRecord>(*L, core::FindWordByName(*L, "intern.edit"))->value ==
                      graphics::TurtleAt(*L, L->turtleTemplate)->shape;
    d.PressButton(2);
  });
  EXPECT_FALSE(RunButtonEditDialog(*L, main.get(), def, 1, font));
  EXPECT_TRUE(editsTheDefault);
  // Both dialogs were cancelled, so the default shape has not slipped into the record.
  EXPECT_EQ(def.pictures, core::kNil);
}

// The same press is made twice, before and after the option is turned on, and just the second
// opens the dialog. The script waits in the queue in the meantime.
TEST_F(ButtonEditDialogTest, TheRightButtonEditsAButtonWhileIdleWithRightClicksOn) {
  auto palette = InstallChooserPalette(*L, *main);
  // One button, with the label Go and the instruction fd 10.
  core::Node list = core::ParseStringToList(*L, "[[Go] [fd 10]]");
  palette->SetChooserButtons(*L, 0, list);
  palette->ShowChooserPalette(true);
  TChooserButton* button = palette->Window()->ButtonWindow(1);
  int opened = 0;
  Script([&opened](TemplateDialog& d) {
    ++opened;
    platform::testing::ClickItem(d, D::kHidden);
    d.PressButton(IDOK);
  });
  // Without the option nothing opens.
  main->SetRunState(core::RunState::Idle);
  platform::testing::MousePress(*button, {3, 3}, Qt::RightButton);
  platform::PumpPendingMessages();
  EXPECT_EQ(opened, 0);
  L->workspace.options.rightClicks = true;
  platform::testing::MousePress(*button, {3, 3}, Qt::RightButton);
  platform::PumpPendingMessages();
  EXPECT_EQ(opened, 1);
  // OK must reach both the model and the button's window, which the next line checks.
  EXPECT_TRUE(palette->Model().Button(1).hidden);
  EXPECT_FALSE(button->IsVisible());
  core::Node forms = palette->ChooserButtons(*L, 1);
  // The list the button was made from had two members, label and instruction; the geometry adds a
  // third.
  EXPECT_EQ(core::ListLength(*L, forms), 3u) << "the hidden button's list form keeps its geometry";
  palette.reset();
}

}  // namespace
}  // namespace kestrawn::choosers
