// The graphics window's mouse in the real main window on Qt's offscreen
// platform: a slider dragged and stepped writes its variable, a turtle
// dragged with its pen down draws one straight line, the popup menu offers
// the turtle's items and runs them, and a plain click is recorded for
// readkey.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "environment/GraphicsWindow.h"
#include "environment/editor/BoxEditWindow.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "environment/EnvironmentResources.h"
#include "platform/raster/StandardColors.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/window/Dialog.h"
#include "platform/window/LogoApplication.h"
#include "platform/window/TestDriver.h"
#include "platform/window/MenuView.h"
#include "platform/window/MessageBox.h"
#include "tests/environment/OffscreenProgram.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment {
namespace {

using namespace platform;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class GraphicsMouseTest : public testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    SetMessageBoxTestHook([](const MessageBoxRequest&) { return IDNO; });
  }
  void TearDown() override {
    SetPopupMenuTestHook({});
    OffscreenProgram::TearDown();
  }
  void Press(MessageId id, WParam keys, int x, int y) { graphics->Send(id, keys, PointLParam(x, y)); }
  graphics::TurtleRecord* Turtle(const char* name) {
    return graphics::TurtleAt(*L, graphics::FindTurtle(*L, name));
  }
  // The box editor once it is open. Until then [probe] looks again at the
  // next turn of the editor's wait, up to a hundred [tries], and the
  // answer is nullptr.
  TBoxEditWindow* OpenBoxEditor(testing::Probe& probe, int& tries) {
    for (Window* w : main->Children())
      if (auto* e = dynamic_cast<TBoxEditWindow*>(w); e != nullptr && e->IsCreated()) return e;
    EXPECT_LT(++tries, 100) << "the box editor is open";
    if (tries < 100) PostMessage(probe.Id(), WM_USER);
    return nullptr;
  }
  // Makes a box of one word, abc, and double-clicks it with [probe] posted
  // to work in the editor that opens; [around] runs before and after the
  // click, [afterwards] at the prompt after the box's line.
  void EditABox(testing::Probe& probe, std::function<void(bool before)> around = {},
                std::function<void()> afterwards = {}) {
    std::vector<std::string> lines = {"maketurtle \"s [0 0 0 showturtle]", "tell \"s setboxmode \"true",
                                      "setbox [pp 1] make \"s \"abc"};
    if (afterwards) lines.push_back("print thing \"s");
    Session(lines, [&](std::size_t i) {
      if (i == 2) {
        const graphics::TurtleRecord* t = Turtle("s");
        if (around) around(true);
        PostMessage(probe.Id(), WM_USER);
        Press(WM_LBUTTONDBLCLK, MK_LBUTTON, t->bounds.left + 4, t->bounds.bottom - 4);
        if (around) around(false);
      } else if (i == 3) {
        afterwards();
      }
      if (i + 1 == lines.size()) L->workspace.skipSaveQuestion = true;
    });
  }
  std::vector<std::string> printed;
};

TEST_F(GraphicsMouseTest, SliderThumbDragAndHeldArrow) {
  Session({"maketurtle \"s [0 0 0 showturtle]", "tell \"s setboxmode \"true", "setbox [pp 6 from [0 100] title 0]",
           "make \"s 0", "print thing \"s", "print thing \"s"},
          [&](std::size_t step) {
            if (step < 3) return;
            const std::size_t i = step - 3;
            const graphics::TurtleRecord* t = Turtle("s");
            const int y = t->bounds.top + t->sliderThumb[1] + 3;
            const int thumb = t->bounds.left + t->sliderThumb[0] + 3;
            if (i == 0) {
              // The thumb is grabbed and dragged past the right end.
              Press(WM_LBUTTONDOWN, MK_LBUTTON, thumb, y);
              Press(WM_MOUSEMOVE, MK_LBUTTON, t->bounds.right - 2, y);
              Press(WM_LBUTTONUP, 0, t->bounds.right - 2, y);
              EXPECT_EQ(graphics->MouseEvents().Count(), 1) << "the box change, and no press";
              EXPECT_EQ(graphics->MouseEvents().At(0).kind, kMouseBoxChanged);
            } else if (i == 1) {
              EXPECT_TRUE(Shows("100"));
              // The left of the thumb steps down once on the press and
              // again at each tick of the repeat timer.
              Press(WM_LBUTTONDOWN, MK_LBUTTON, t->bounds.left + 3, y);
              for (int k = 0; k < 3; ++k) graphics->Send(WM_TIMER, 4);
              Press(WM_LBUTTONUP, 0, t->bounds.left + 3, y);
              graphics->Send(WM_TIMER, 4);
            } else {
              EXPECT_TRUE(Shows("96")) << "four steps, none after the release";
              // The workspace holds the slider's variable; bye asks nothing.
              L->workspace.skipSaveQuestion = true;
            }
          });
}

TEST_F(GraphicsMouseTest, ShiftRightDragDrawsOneStraightLine) {
  Session({"setlogo [rightclicks 1] st", "print pos"}, [&](std::size_t i) {
    if (i != 0) return;
    const int ox = world->geometry.originX, oy = world->geometry.originY;
    // While a primitive holds a batch open (a handler run from its stop
    // poll), no drag starts: it would open a second batch.
    graphics::BeginTurtleBatch(*L);
    Press(WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, ox, oy);
    EXPECT_FALSE(graphics->DraggingTurtle());
    Press(WM_RBUTTONUP, 0, ox, oy);
    graphics::AbandonTurtleBatch(*L);
    Press(WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, ox, oy);
    EXPECT_TRUE(graphics->DraggingTurtle());
    // A detour through (ox + 40, oy) leaves no trace: only start to end.
    Press(WM_MOUSEMOVE, MK_RBUTTON, ox + 40, oy);
    Press(WM_MOUSEMOVE, MK_RBUTTON, ox, oy - 40);
    Press(WM_RBUTTONUP, 0, ox, oy - 40);
    EXPECT_FALSE(graphics->DraggingTurtle());
    const raster::ColorBitmap& canvas = *gdi.Get(world->canvas.Bitmap());
    EXPECT_EQ(canvas.Pixel(ox, oy - 20), raster::kBlack) << "the line from the start to the end";
    EXPECT_EQ(canvas.Pixel(ox + 20, oy), raster::kWhite) << "not the path of the mouse";
  });
  EXPECT_TRUE(Shows("0 40"));
}

TEST_F(GraphicsMouseTest, PopupMenuOverATurtleAndElsewhere) {
  std::vector<std::string> items;
  int choose = 0;
  SetPopupMenuTestHook([&](Menu& menu, Point) {
    items.clear();
    for (std::size_t k = 0; k < menu.Count(); ++k)
      items.push_back(std::to_string(menu.At(k).command) + " " + menu.At(k).text);
    return choose;
  });
  Session({"setlogo [rightclicks 1] st", "print pen", "print 1"}, [&](std::size_t i) {
    const int ox = world->geometry.originX, oy = world->geometry.originY;
    if (i == 0) {
      choose = 351;
      Press(WM_RBUTTONDOWN, MK_RBUTTON, ox, oy);
      Press(WM_RBUTTONUP, 0, ox, oy);
      EXPECT_EQ(items, (std::vector<std::string>{"350 &Edit turtle...", "351 Pen &up", "352 &Move"}));
    } else if (i == 1) {
      EXPECT_TRUE(Shows("penup"));
      choose = 0;
      Press(WM_RBUTTONDOWN, MK_RBUTTON, 5, 5);
      EXPECT_EQ(items, (std::vector<std::string>{"350 &New turtle...", "302 &Graphics screen", "403 Clear g&raphics",
                                                 "215 &Paste picture"}));
      // With the option off the right button does nothing.
      items.clear();
      L->workspace.options.rightClicks = false;
      Press(WM_RBUTTONDOWN, MK_RBUTTON, 5, 5);
      EXPECT_TRUE(items.empty());
    }
  });
}

// The popup's paste item is there only while the clipboard holds a
// picture; chosen, it pastes.
TEST_F(GraphicsMouseTest, ThePopupOffersToPasteOnlyAPictureOnTheClipboard) {
  std::optional<bool> pasteEnabled;
  int choose = 0;
  SetPopupMenuTestHook([&](Menu& menu, Point) {
    const Menu::Item* paste = menu.Find(215);
    pasteEnabled = paste ? std::optional<bool>(paste->IsEnabled()) : std::nullopt;
    return choose;
  });
  Session({"setlogo [rightclicks 1] ht", "print 1"}, [&](std::size_t i) {
    if (i != 0) return;
    ASSERT_TRUE(SetClipboardText("words"));
    Press(WM_RBUTTONDOWN, MK_RBUTTON, 5, 5);
    EXPECT_EQ(pasteEnabled, false);
    EXPECT_TRUE(main->MainMenu()->Find(215)->IsEnabled()) << "the main menu's paste stays";
    auto picture = raster::ColorBitmap::Create(12, 10, raster::Rgb(0, 0, 255));
    ASSERT_TRUE(SetClipboardBitmap(*picture));
    choose = 215;
    Press(WM_RBUTTONDOWN, MK_RBUTTON, 5, 5);
    EXPECT_EQ(pasteEnabled, true);
    PumpPendingMessages();
    EXPECT_EQ(*gdi.Get(world->canvas.Bitmap()), *picture);
  });
}

TEST_F(GraphicsMouseTest, AClickIsRecordedAndMoveModePicksATurtle) {
  Session({"st", "print pos"}, [&](std::size_t i) {
    if (i != 0) return;
    Press(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    Press(WM_MOUSEMOVE, MK_LBUTTON, 11, 11);
    Press(WM_MOUSEMOVE, MK_LBUTTON, 12, 12);
    Press(WM_LBUTTONUP, 0, 13, 13);
    ASSERT_EQ(graphics->MouseEvents().Count(), 2);
    EXPECT_EQ(graphics->MouseEvents().At(0), (MouseRecord{kMousePress, 10, 10}));
    EXPECT_EQ(graphics->MouseEvents().At(1), (MouseRecord{kMouseRelease, 13, 13}));
    graphics->ClearMouseEvents();
    // The popup's move command: the next press picks the turtle and drags it.
    const int ox = world->geometry.originX, oy = world->geometry.originY;
    graphics->PopupCommand(352);
    EXPECT_TRUE(graphics->InMoveMode());
    Press(WM_LBUTTONDOWN, MK_LBUTTON, ox, oy);
    EXPECT_TRUE(graphics->DraggingTurtle());
    Press(WM_MOUSEMOVE, MK_LBUTTON, ox + 30, oy);
    Press(WM_LBUTTONUP, 0, ox + 30, oy);
    EXPECT_FALSE(graphics->DraggingTurtle());
    EXPECT_EQ(graphics->MouseEvents().Count(), 0) << "a drag records nothing";
  });
  EXPECT_TRUE(Shows("30 0"));
}

}  // namespace
}  // namespace kestrawn::environment

namespace kestrawn::environment {
namespace {

TEST_F(GraphicsMouseTest, TheRulerShowsOverTheWindowUntilHidden) {
  Session({"ht rt 90"}, [&](std::size_t) {
    const int ox = world->geometry.originX, oy = world->geometry.originY;
    ASSERT_TRUE(graphics->PlaceRulerAtTurtle(1));
    auto shown = [&](int x, int y) { return graphics->Backing().Pixel(x, y); };
    EXPECT_EQ(shown(ox, oy + 2), raster::StandardColor(12)) << "the tick at the turtle";
    EXPECT_EQ(shown(ox + 5, oy + 2), raster::StandardColor(8)) << "the tick five units on";
    EXPECT_EQ(shown(ox + 3, oy + 20), raster::StandardColor(15)) << "the body";
    EXPECT_EQ(shown(ox + 3, oy + 30), raster::StandardColor(7)) << "the frame";
    EXPECT_EQ(graphics->RulerReadingAt(graphics->ClientToScreen({ox + 50, oy + 10})), 50);
    EXPECT_EQ(graphics->RulerReadingAt(graphics->ClientToScreen({ox + 50, oy - 5})), std::nullopt);
    // Labels: dark pixels near the label 100, one fifth along.
    int ink = 0;
    for (int y = oy + 10; y < oy + 25; ++y)
      for (int x = ox + 90; x < ox + 115; ++x) ink += shown(x, y) == raster::kBlack;
    EXPECT_GT(ink, 5);
    graphics->HideRuler();
    EXPECT_EQ(shown(ox, oy + 2), raster::kWhite);
    EXPECT_EQ(shown(ox + 3, oy + 30), raster::kWhite);
  });
}

}  // namespace
}  // namespace kestrawn::environment

namespace kestrawn::environment {
namespace {

TEST_F(GraphicsMouseTest, SetmousecursorKindsAndPictures) {
  Session({"setmousecursor 2", "make \"p getimage [4 4 4 4]", "setmousecursor word thing \"p thing \"p",
           "setmousecursor []", "setmousecursor 5 draw"},
          [&](std::size_t i) {
            if (i == 1) return;
            if (i > 1) --i;
            if (i == 0) {
              ASSERT_TRUE(graphics->UpCursor());
              EXPECT_EQ(graphics->UpCursor()->shape(), Qt::CrossCursor);
              ASSERT_TRUE(graphics->DownCursor());
              EXPECT_EQ(graphics->DownCursor()->shape(), Qt::CrossCursor);
            } else if (i == 1) {
              ASSERT_TRUE(graphics->UpCursor());
              ASSERT_TRUE(graphics->DownCursor());
              EXPECT_EQ(graphics->UpCursor()->shape(), Qt::BitmapCursor) << "made from the picture";
              EXPECT_EQ(graphics->UpCursor()->hotSpot(), QPoint(4, 4)) << "the picture's hot spot";
            } else if (i == 2) {
              EXPECT_FALSE(graphics->UpCursor()) << "the window's default";
              EXPECT_FALSE(graphics->DownCursor());
            } else {
              EXPECT_FALSE(graphics->UpCursor()) << "draw puts the default back";
              L->workspace.skipSaveQuestion = true;
            }
          });
}

// The make-turtle item hands the canvas point of the right click to the
// command the choosers plug in; not while a primitive holds a turtle batch
// open.
TEST_F(GraphicsMouseTest, TheMakeTurtleItemWorksAtTheClickedCanvasPoint) {
  std::vector<Point> points;
  main->SetMakeTurtleCommand([&points](int x, int y) { points.push_back({x, y}); });
  SetPopupMenuTestHook([](Menu& menu, Point) {
    const Menu::Item* item = menu.Find(350);
    return item != nullptr && item->IsEnabled() ? 350 : 0;
  });
  Session({"setlogo [rightclicks 1]"}, [&](std::size_t) {
    Press(WM_RBUTTONDOWN, MK_RBUTTON, 7, 9);
    Press(WM_RBUTTONUP, 0, 7, 9);
    PumpPendingMessages();
    const raster::Point scroll = graphics->ScrollOrigin();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (Point{scroll.x + 7, scroll.y + 9}));
    graphics::BeginTurtleBatch(*L);
    main->Send(WM_COMMAND, CommandWParam(350, kNotifyMenu), 0);
    graphics::AbandonTurtleBatch(*L);
    EXPECT_EQ(points.size(), 1u) << "no dialog while a batch is open";
  });
}

}  // namespace
}  // namespace kestrawn::environment

namespace kestrawn::environment {
namespace {

TEST_F(GraphicsMouseTest, ALargeCanvasScrollsThroughTheWindow) {
  Session({"setgs [1500 2000]", "setgs [200 200]"}, [&](std::size_t i) {
    if (i == 0) {
      // The layout with scroll bars allowed.
      main->scrollGraphics = true;
      main->ApplyScreenLayout();
      PumpPendingMessages();
      ASSERT_GT(graphics->ScrollRangeX(), 0);
      ASSERT_GT(graphics->ScrollRangeY(), 0);
      const Rect client = graphics->ClientRect();
      EXPECT_EQ(graphics->ScrollRangeX(), 1500 - client.Width());
      EXPECT_EQ(graphics->ScrollRangeY(), 2000 - client.Height());
      graphics->ScrollTo(0, 0);
      graphics->Send(WM_VSCROLL, SB_PAGEDOWN);
      EXPECT_EQ(graphics->ScrollOrigin().y, client.Height()) << "a page down is the whole height";
      graphics->Send(WM_HSCROLL, SB_PAGEDOWN);
      EXPECT_EQ(graphics->ScrollOrigin().x, client.Width() / 2) << "a page right is half the width";
      graphics->Send(WM_HSCROLL, SB_BOTTOM);
      EXPECT_EQ(graphics->ScrollOrigin().x, graphics->ScrollRangeX());
      graphics->Send(WM_VSCROLL, SB_LINEUP);
      EXPECT_EQ(graphics->ScrollOrigin().y, client.Height() - 1);
      // The canvas point under a click counts the scroll.
      graphics->Send(WM_LBUTTONDOWN, MK_LBUTTON, PointLParam(3, 4));
      graphics->Send(WM_LBUTTONUP, 0, PointLParam(3, 4));
      ASSERT_GE(graphics->MouseEvents().Count(), 1);
      EXPECT_EQ(graphics->MouseEvents().At(0).x, graphics->ScrollOrigin().x + 3);
      EXPECT_EQ(graphics->MouseEvents().At(0).y, graphics->ScrollOrigin().y + 4);
    } else {
      EXPECT_EQ(graphics->ScrollRangeX(), 0) << "a canvas smaller than the window does not scroll";
      EXPECT_EQ(graphics->ScrollRangeY(), 0);
      EXPECT_EQ(graphics->ScrollOrigin().x, 0);
      EXPECT_EQ(graphics->ScrollOrigin().y, 0);
    }
  });
}

}  // namespace
}  // namespace kestrawn::environment

namespace kestrawn::environment {
namespace {

// The box editor opens on a double click and runs its own wait; the probe
// types into it from inside that wait.
TEST_F(GraphicsMouseTest, TheBoxEditorSetsTheVariableOrLeavesIt) {
  // The keys go to the editor once it is open (a probe of its own looks
  // again at each turn of the editor's wait until then).
  testing::Probe typer;
  std::string pending;
  int tries = 0;
  typer.action = [&] {
    TBoxEditWindow* editor = OpenBoxEditor(typer, tries);
    if (editor == nullptr) return;
    for (char c : pending) editor->Send(WM_CHAR, static_cast<unsigned char>(c), 1);
  };
  auto typeIntoEditor = [&](std::string keys) {
    pending = std::move(keys);
    tries = 0;
    PostMessage(typer.Id(), WM_USER);
  };
  Session({"maketurtle \"s [0 0 0 showturtle]", "tell \"s setboxmode \"true", "setbox [pp 6 title 1 edit 1]",
           "make \"s 3", "print thing \"s", "setbox [pp 1] make \"s \"abc", "print thing \"s"},
          [&](std::size_t i) {
            const graphics::TurtleRecord* t = Turtle("s");
            if (i == 3) {
              // On the slider's thumb: the whole value is selected, so 7
              // replaces it, and Enter closes the editor.
              typeIntoEditor("7\r");
              const int x = t->bounds.left + t->sliderThumb[0] + 3, y = t->bounds.top + t->sliderThumb[1] + 3;
              Press(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
              ASSERT_GE(graphics->MouseEvents().Count(), 1);
              EXPECT_EQ(graphics->MouseEvents().At(graphics->MouseEvents().Count() - 1).kind, kMouseBoxChanged);
              EXPECT_TRUE(Turtle("s")->visible) << "the box shows again";
            } else if (i == 4) {
              EXPECT_TRUE(Shows("7"));
            } else if (i == 5) {
              // Escape after a change leaves the variable as it was.
              typeIntoEditor("xyz\x1b");
              Press(WM_LBUTTONDBLCLK, MK_LBUTTON, t->bounds.left + 4, t->bounds.bottom - 4);
            } else if (i == 6) {
              EXPECT_TRUE(Shows("abc"));
              L->workspace.skipSaveQuestion = true;
            }
          });
}

}  // namespace
}  // namespace kestrawn::environment

namespace kestrawn::environment {
namespace {

// The box editor lies over its box and cannot be dragged smaller than it;
// larger it can.
TEST_F(GraphicsMouseTest, TheBoxEditorCannotBeDraggedSmallerThanItsBox) {
  testing::Probe dragger;
  int tries = 0;
  Rect opened, small, large, smallAgain;
  dragger.action = [&] {
    TBoxEditWindow* editor = OpenBoxEditor(dragger, tries);
    if (editor == nullptr) return;
    auto drag = [&](int width, int height) {
      editor->Widget()->resize(width, height);
      for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        PumpPendingMessages();
      }
      return editor->WindowRect();
    };
    EXPECT_TRUE(editor->IsVisible());
    opened = editor->WindowRect();
    small = drag(5, 5);
    large = drag(editor->Widget()->width() + 40, editor->Widget()->height() + 30);
    smallAgain = drag(5, 5);
    editor->Send(WM_CHAR, 27, 1);
  };
  Session({"maketurtle \"s [0 0 0 showturtle]", "tell \"s setboxmode \"true setbox [pp 1] make \"s \"abc", "print 1"},
          [&](std::size_t i) {
            if (i != 1) return;
            PostMessage(dragger.Id(), WM_USER);
            const graphics::TurtleRecord* t = Turtle("s");
            Press(WM_LBUTTONDBLCLK, MK_LBUTTON, t->bounds.left + 4, t->bounds.bottom - 4);
            L->workspace.skipSaveQuestion = true;
          });
  ASSERT_FALSE(opened.IsEmpty());
  EXPECT_EQ(small, opened);
  EXPECT_EQ(large.Width(), opened.Width() + 40);
  EXPECT_EQ(large.Height(), opened.Height() + 30);
  EXPECT_EQ(smallAgain, opened);
}

// A box whose text is longer than the editor holds is not opened: the
// notice says so, and the variable keeps its whole value.
TEST_F(GraphicsMouseTest, ABoxTooLongForTheEditorIsNotOpened) {
  std::vector<std::string> notices;
  auto old = SetDialogTestHook([&](Dialog& d) {
    notices.push_back(d.Text());
    d.EndDialog(IDOK);
  });
  Session({"maketurtle \"s [0 0 0 showturtle]", "tell \"s setboxmode \"true setbox [size [20 3]]",
           "make \"t \"abcd", "repeat 12 [make \"t word thing \"t thing \"t] make \"s thing \"t"},
          [&](std::size_t i) {
            if (i != 3) return;
            const graphics::TurtleRecord* t = Turtle("s");
            Press(WM_LBUTTONDBLCLK, MK_LBUTTON, t->bounds.left + 5, t->bounds.bottom - 5);
            EXPECT_EQ(notices, (std::vector<std::string>{ResourceText(kTextLoadingCaption)}));
            for (Window* w : main->Children()) EXPECT_EQ(dynamic_cast<TBoxEditWindow*>(w), nullptr);
            EXPECT_TRUE(Turtle("s")->visible) << "the box shows as before";
            L->workspace.skipSaveQuestion = true;
          });
  SetDialogTestHook(old);
}

// The box editor's keys are its own, whatever table the main window has in
// force: Ctrl+Z undoes (and redoes), F12 closes and applies the text, and
// the right button asks for no chooser.
TEST_F(GraphicsMouseTest, TheBoxEditorsOwnKeysUndoAndClose) {
  QTemporaryDir lockDir;
  auto app = TLogoApplication::Init(
      "environment_window_tests", "Kestrawn", false,
      [](TLogoApplication&, const std::string&, std::unique_ptr<Menu>) -> std::unique_ptr<Window> {
        auto w = std::make_unique<TOwnerWindow>(nullptr, "application", WS_POPUP, Rect::FromSize(0, 0, 10, 10));
        return w->Create() ? std::move(w) : nullptr;
      },
      {lockDir.path().toStdString()});
  ASSERT_TRUE(app);
  // The main window's running table without the clipboard keys.
  main->SetRunAccelerators(12);
  int beeps = 0;
  auto oldBeep = SetBeepSink([&](int) { ++beeps; });
  testing::Probe typer;
  int tries = 0;
  std::vector<std::string> texts;
  bool closedByF12 = false;
  typer.action = [&] {
    TBoxEditWindow* editor = OpenBoxEditor(typer, tries);
    if (editor == nullptr) return;
    const WindowId id = editor->Id();
    editor->SetFocus();
    auto key = [&](int qtKey, Qt::KeyboardModifiers modifiers = {}, QString text = {}) {
      platform::testing::TypeKey(*editor, qtKey, modifiers, text);
      PumpPendingMessages();
    };
    key(Qt::Key_X, {}, "x");
    key(Qt::Key_Y, {}, "y");
    texts.push_back(editor->WholeText());
    key(Qt::Key_Z, Qt::ControlModifier);
    texts.push_back(editor->WholeText());
    key(Qt::Key_Z, Qt::ControlModifier);
    texts.push_back(editor->WholeText());
    key(Qt::Key_Backspace, Qt::AltModifier);
    texts.push_back(editor->WholeText());
    // Shift+Home selects "abc"; Ctrl+X cuts it, Ctrl+V puts it back twice.
    key(Qt::Key_End);
    key(Qt::Key_Home, Qt::ShiftModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    texts.push_back(editor->WholeText());
    editor->Send(WM_RBUTTONDOWN, 0, PointLParam(3, 3));
    key(Qt::Key_F12);
    closedByF12 = Window::FromId(id) == nullptr || !editor->IsVisible();
    if (!closedByF12) editor->Post(WM_SYSCOMMAND, SC_CLOSE);
  };
  EditABox(typer, {}, [&] { EXPECT_TRUE(Shows("abcabc")); });
  EXPECT_EQ(texts, (std::vector<std::string>{"xyabc\r\n", "abc\r\n", "xyabc\r\n", "abc\r\n", "abcabc\r\n"}));
  EXPECT_TRUE(closedByF12);
  EXPECT_EQ(beeps, 0) << "the right button asks for no chooser";
  SetBeepSink(oldBeep);
  app.reset();
}

// The editor opens on the box's text, its first line at the top, not on the
// empty line after it.
TEST_F(GraphicsMouseTest, TheBoxEditorOpensOnItsFirstLine) {
  testing::Probe looker;
  int tries = 0;
  int top = -1, caret = -1;
  looker.action = [&] {
    TBoxEditWindow* editor = OpenBoxEditor(looker, tries);
    if (editor == nullptr) return;
    // A desktop may give the window less room at first, then its size.
    const Rect placed = editor->WindowRect();
    editor->Move(Rect::FromSize(placed.left, placed.top, placed.Width(), 4));
    editor->Move(placed);
    top = editor->TopRow();
    caret = editor->CaretRow();
    editor->Send(WM_CHAR, 27, 1);
  };
  EditABox(looker);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(caret, 0);
}

// A box edited during a run stays in sight: the run indicator neither
// comes for it nor hides it.
TEST_F(GraphicsMouseTest, TheRunIndicatorLeavesAnOpenBoxEditorInSight) {
  testing::Probe looker;
  int tries = 0;
  bool visible = false;
  looker.action = [&] {
    TBoxEditWindow* editor = OpenBoxEditor(looker, tries);
    if (editor == nullptr) return;
    main->Send(WM_TIMER, kRunIndicatorTimer);  // a tick already on its way
    visible = editor->IsVisible();
    editor->Send(WM_CHAR, 27, 1);
  };
  EditABox(looker, [&](bool before) {
    main->SetRunState(before ? core::RunState::Running : core::RunState::Idle);
  });
  EXPECT_TRUE(visible);
}

// Text that does not fit the box editor's store is refused with error 46
// in the error box, not a bare beep.
TEST_F(GraphicsMouseTest, TextTheBoxEditorCannotHoldIsReportedInTheErrorBox) {
  std::vector<std::string> shown;
  auto old = SetDialogTestHook([&](Dialog& d) {
    shown.push_back(static_cast<TemplateDialog&>(d).GetDlgItemText(101));
    d.EndDialog(IDCANCEL);
  });
  int beeps = 0;
  auto oldBeep = SetBeepSink([&](int) { ++beeps; });
  testing::Probe paster;
  int tries = 0;
  std::string text;
  paster.action = [&] {
    TBoxEditWindow* editor = OpenBoxEditor(paster, tries);
    if (editor == nullptr) return;
    SetClipboardText(std::string(70000, 'q'));
    editor->Send(WM_COMMAND, cmEditPaste);
    text = editor->WholeText();
    editor->Send(WM_CHAR, 27, 1);
  };
  EditABox(paster);
  SetBeepSink(oldBeep);
  SetDialogTestHook(old);
  EXPECT_EQ(shown, (std::vector<std::string>{core::ErrorMessageText(*L, 46).message}));
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(text, "abc\r\n") << "the text stays as it was";
}

}  // namespace
}  // namespace kestrawn::environment
