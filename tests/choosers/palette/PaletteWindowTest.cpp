// The chooser palette's window in the real main window, offscreen: clicks
// type instructions into the command line, the width follows the columns in
// use, closing only hides, and picture buttons show their faces.
#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>

#include "choosers/palette/ChooserPalette.h"
#include "core/reader/Reader.h"
#include "graphics/images/Pictures.h"
#include "platform/system/SystemMetrics.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers {
namespace {

using platform::Rect;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class PaletteWindowTest : public environment::testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    palette = InstallChooserPalette(*L, *main);
    ASSERT_NE(palette->Window(), nullptr);
  }
  void TearDown() override {
    palette.reset();
    OffscreenProgram::TearDown();
  }

  void SetButtons(int index, std::string_view text) {
    core::Node list = core::ParseStringToList(*L, text);
    core::Rooted roots(*L, list);
    palette->SetChooserButtons(*L, static_cast<std::uint8_t>(index), list);
    ASSERT_EQ(L->errors.code, 0) << text;
  }

  void Click(int index) {
    TChooserButton* b = palette->Window()->ButtonWindow(index);
    ASSERT_NE(b, nullptr);
    platform::testing::MousePress(*b, {4, 4});
    platform::testing::MouseRelease(*b, {4, 4});
    platform::PumpPendingMessages();
  }

  Rect Place() const { return palette->Window()->WindowRect(); }

  std::unique_ptr<ChooserPalette> palette;
};

TEST_F(PaletteWindowTest, AClickTypesTheInstructionIntoTheCommandLine) {
  host->steps.push_back([this] {
    SetButtons(0, "[[Six] [print 42]] [[Put] [#print 43]] [Hello]");
    palette->ShowChooserPalette(true);
    Click(1);
  });
  host->steps.push_back([this] {
    EXPECT_TRUE(Shows("? print 42"));
    EXPECT_TRUE(Shows("42")) << "the instruction and its CR were typed";
    // A "#" instruction lands on the command line without running; the
    // Enter typed after it runs it.
    Click(2);
    EXPECT_FALSE(Shows("43"));
    environment::testing::TypeText(*main, "\r");
  });
  host->steps.push_back([this] {
    EXPECT_TRUE(Shows("43"));
    // A label without an instruction is typed as the instruction.
    Click(3);
  });
  host->steps.push_back([this] {
    EXPECT_TRUE(Shows("? Hello"));
    EXPECT_TRUE(Shows("Error: I don't know how to Hello"));
    environment::testing::TypeText(*main, "bye\r");
  });
  ASSERT_EQ(RunLoop(), 0);
  EXPECT_TRUE(host->steps.empty());
}

TEST_F(PaletteWindowTest, ASecondColumnWidensTheWindowAndClearingItNarrowsItBack) {
  const Rect oneColumn = Place();
  const int width = palette->Model().Size().width;
  EXPECT_EQ(oneColumn.Width(), width);
  EXPECT_EQ(oneColumn.right, 1024 - platform::GetSystemMetrics(platform::SM_CXFRAME));
  SetButtons(16, "[Sixteen]");
  const Rect twoColumns = Place();
  EXPECT_EQ(twoColumns.Width(), 2 * (width + 2) - 2);
  EXPECT_EQ(twoColumns.right, 1024 - platform::GetSystemMetrics(platform::SM_CXFRAME))
      << "moved left so as not to pass the screen's edge";
  EXPECT_EQ(twoColumns.top, oneColumn.top);
  SetButtons(16, "[]");
  EXPECT_EQ(Place().left, oneColumn.left);
  EXPECT_EQ(Place().Width(), oneColumn.Width());
  // A place the program set is kept whatever the buttons.
  core::WindowGeometry g{100, 120, 300, 200, "", true};
  palette->SetChooserPaletteGeometry(g);
  SetButtons(16, "[Sixteen]");
  EXPECT_EQ(Place(), Rect::FromSize(100, 120, 300, 200)) << "no caption bar: the height is the window's";
  core::WindowGeometry back = palette->ChooserPaletteGeometry();
  EXPECT_EQ((std::array{back.x, back.y, back.width, back.height}), (std::array<std::int16_t, 4>{100, 120, 300, 200}));
  EXPECT_TRUE(back.caption.empty());
}

// setbuttonssize's caption: a caption bar of the desktop's (the tool
// window's small one) or none at all, the frame following on the desktop
// while the palette stays where it is shown.
TEST_F(PaletteWindowTest, TheCaptionBarComesAndGoesWithTheFrame) {
  TLogoChooserWindow& w = *palette->Window();
  palette->ShowChooserPalette(true);
  const int border = platform::GetSystemMetrics(platform::SM_CXBORDER);
  const int caption = platform::GetSystemMetrics(platform::SM_CYCAPTION);
  auto expectFrame = [&](bool captioned, const std::string& title) {
    SCOPED_TRACE(captioned ? "with a caption bar" : "without a caption bar");
    const Qt::WindowFlags flags = w.Widget()->windowFlags();
    EXPECT_EQ(static_cast<bool>(flags & Qt::FramelessWindowHint), !captioned);
    EXPECT_EQ(static_cast<bool>(flags & Qt::WindowTitleHint), captioned);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.Widget()->windowTitle().toStdString(), title);
    // The client area is what the frame, a thin border with or without the
    // caption bar, leaves of the rectangle, and the image has its size.
    const int frame = border;
    const Rect r = w.WindowRect();
    EXPECT_EQ(w.ClientRect().Width(), r.Width() - 2 * frame);
    EXPECT_EQ(w.ClientRect().Height(), r.Height() - 2 * frame - (captioned ? caption : 0));
    EXPECT_EQ(w.Backing().Height(), w.ClientRect().Height());
  };
  expectFrame(true, w.Text());
  // The fifteenth button, at the foot of the column, shows all but its
  // bottom edge.
  ASSERT_NE(w.ButtonWindow(15), nullptr);
  EXPECT_LE(w.ButtonWindow(15)->WindowRect().bottom - w.ClientRect().bottom, 2);
  palette->SetChooserPaletteGeometry(core::WindowGeometry{100, 120, 300, 200, "", true});
  platform::PumpPendingMessages();
  expectFrame(false, w.Text());
  EXPECT_EQ(Place(), Rect::FromSize(100, 120, 300, 200));
  palette->SetChooserPaletteGeometry(core::WindowGeometry{100, 120, 300, 200, "Tools", true});
  platform::PumpPendingMessages();
  expectFrame(true, "Tools");
  EXPECT_EQ(Place(), Rect::FromSize(100, 120, 300, 200 + caption - 1));
  // No caption given: the frame stays as it is.
  palette->SetChooserPaletteGeometry(core::WindowGeometry{100, 120, 300, 200, "", false});
  expectFrame(true, "Tools");
}

// Showing the palette leaves the keyboard with the command line: the
// palette never asks to be the active window, for a desktop that grants
// that only once the window has appeared would take the keyboard from the
// command line after it had been given back.
TEST_F(PaletteWindowTest, ShowingThePaletteNeverActivatesIt) {
  struct Activations : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      count += e->type() == QEvent::WindowActivate;
      return false;
    }
  } activations;
  palette->ShowChooserPalette(true);
  platform::PumpPendingMessages();
  main->Activate();
  platform::PumpPendingMessages();
  // (The offscreen desktop activates every window it shows, so the raise is
  // what tells.)
  palette->Window()->Widget()->installEventFilter(&activations);
  palette->Window()->ShowMode(3);  // raised after a change of layout
  platform::PumpPendingMessages();
  EXPECT_TRUE(palette->Window()->IsVisible());
  EXPECT_EQ(activations.count, 0);
  EXPECT_EQ(platform::Window::Active(), main.get());
  palette->Window()->Widget()->removeEventFilter(&activations);
}

// The split and text layouts bring a shown palette back to the top, shown
// again wherever it had gone; a hidden one stays hidden.
TEST_F(PaletteWindowTest, LayoutChangesRaiseAShownPalette) {
  palette->ShowChooserPalette(true);
  platform::PumpPendingMessages();
  for (auto layout : {&environment::TMainWindow::ShowTextScreen, &environment::TMainWindow::ShowSplitScreen}) {
    palette->Window()->Show(platform::ShowCommand::Hide);  // as if the desktop had put it away
    ASSERT_FALSE(palette->Window()->IsVisible());
    (main.get()->*layout)();
    platform::PumpPendingMessages();
    EXPECT_TRUE(palette->Window()->IsVisible());
  }
  palette->ShowChooserPalette(false);
  main->ShowTextScreen();
  platform::PumpPendingMessages();
  EXPECT_FALSE(palette->Window()->IsVisible());
}

TEST_F(PaletteWindowTest, ClosingThroughTheSystemMenuOnlyHides) {
  palette->ShowChooserPalette(true);
  EXPECT_TRUE(palette->Window()->IsVisible());
  palette->Window()->Send(platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
  platform::PumpPendingMessages();
  ASSERT_NE(palette->Window(), nullptr);
  EXPECT_FALSE(palette->Window()->IsVisible());
  EXPECT_FALSE(palette->ChooserPaletteShown());
  // The palette command shows it again.
  main->Send(platform::WM_COMMAND, platform::CommandWParam(environment::cmChooserPalette, 0), 0);
  platform::PumpPendingMessages();
  EXPECT_TRUE(palette->ChooserPaletteShown());
}

TEST_F(PaletteWindowTest, HiddenButtonsAndPictureFacesShowAsTheModelSays) {
  SetButtons(0, "[[Go] [fd 10] [0 0 0 0]] [[Here] [] [5 6 40 22]]");
  palette->ShowChooserPalette(true);
  platform::PumpPendingMessages();
  EXPECT_FALSE(palette->Window()->ButtonWindow(1)->IsVisible());
  EXPECT_EQ(palette->Window()->ButtonWindow(2)->WindowRect().Width(), 40);
  // A picture button draws its face unscaled at its corner.
  graphics::TurtleWorld& W = *world;
  raster::BitmapHandle bitmap = W.guarded.GuardedCreateCompatibleBitmap(3, 2);
  W.gdi.Get(bitmap)->Fill(0x0000FF);
  graphics::OwnedBitmaps owned(W.gdi, bitmap, {});
  core::Node image = graphics::NewImageNode(*L, owned, 0, 0, 3, 2);
  core::Rooted roots(*L, image);
  core::Node picture = graphics::NewPictureOf(*L, std::span<const core::Node>(&image, 1));
  roots.Add(picture);
  ButtonDef def;
  def.pictures = picture;
  ASSERT_TRUE(palette->Model().Apply(*L, 3, def));
  platform::PumpPendingMessages();
  TChooserButton* b = palette->Window()->ButtonWindow(3);
  EXPECT_EQ(b->Backing().Pixel(0, 0), raster::ColorRef(0x0000FF));
  EXPECT_EQ(b->Backing().Pixel(2, 1), raster::ColorRef(0x0000FF));
  EXPECT_TRUE(b->Text().empty());
}

}  // namespace
}  // namespace kestrawn::choosers
