// The main window and the command window on Qt's offscreen platform: the
// layouts, keys and mouse actions into the queue, the run indicator and the
// stop, the accelerators of each run state, the close question, and lines
// typed or pasted into the command window reaching the interpreter.
//
// Time never passes by sleeping here: the main window's timers are fakes
// that the tests fire, and the interpreter's loop is driven by steps that
// run whenever the command line waits for a line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/extensions/Extensions.h"
#include "core/startup/TopLevel.h"
#include "environment/EventQueue.h"
#include "environment/MainWindow.h"
#include "environment/WindowedProgram.h"
#include "environment/WindowHost.h"
#include "platform/raster/FontLibrary.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"
#include "platform/system/KeyTranslation.h"
#include "platform/window/LogoApplication.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/window/MessageBox.h"
#include "environment/EnvironmentResources.h"
#include "platform/window/TestDriver.h"
#include "tests/environment/WindowScript.h"
#include "tests/extensions/LibraryDir.h"
#include "tests/window/QtTestApp.h"
#include "tests/window/WaitWatchdog.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using core::RunState;
using environment::testing::ScriptedHost;
using environment::testing::TypeText;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// The main window with its timers in the test's hands.
class TestMainWindow : public TMainWindow {
 public:
  using TMainWindow::TMainWindow;

  // Fires a running timer as the platform would; false when it is not set.
  bool Fire(std::uint32_t id) {
    if (!timers.count(id)) return false;
    Send(WM_TIMER, id);
    return true;
  }

  std::map<std::uint32_t, int> timers;
  std::function<void(std::uint32_t, int)> onStart;

 protected:
  bool StartTimer(std::uint32_t id, int milliseconds) override {
    timers[id] = milliseconds;
    if (onStart) onStart(id, milliseconds);
    return true;
  }
  void StopTimer(std::uint32_t id) override { timers.erase(id); }
};

// The text of a command-window grid row, trailing blanks dropped.
std::string Row(const TextGrid& g, int row) {
  std::string s;
  for (int c = 0; c < g.Columns(); ++c) s += g.CharAt(c, row);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

bool HasRow(const TextGrid& g, std::string_view text) {
  for (int r = 0; r < g.Rows(); ++r)
    if (Row(g, r) == text) return true;
  return false;
}

class MainWindowTest : public platform::testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    SetScreenSize(1024, 768);
    fonts_ = std::make_unique<raster::FontLibrary>();
    main = MakeMain();
    ASSERT_TRUE(main->Create());
    PumpPendingMessages();
    beeps_ = SetBeepSink([this](int) { ++beeps; });
  }
  void TearDown() override {
    SetBeepSink(std::move(beeps_));
    SetMessageBoxTestHook({});
    SetDialogTestHook({});
    L.reset();
    host.reset();
    main.reset();
    SetScreenSize(0, 0);
    QueueTest::TearDown();
  }

  std::unique_ptr<TestMainWindow> MakeMain() {
    TMainWindow::Parts parts;
    parts.fonts = fonts_.get();
    parts.placement = Rect{0, 0, 1024, 768};
    return std::make_unique<TestMainWindow>("Kestrawn", BlockLoadMenu("EMPTY_MENU"), std::move(parts));
  }

  // The interpreter behind the windows.
  void StartInterpreter() {
    host = std::make_unique<ScriptedHost>(*main);
    L = std::make_unique<core::Interp>(*host, core::HeapConfig::FromEnvironment());
    host->Attach(*L);
  }
  int RunLoop() { return core::RunLogo(*L, core::StartupOptions{}, {}); }

  std::unique_ptr<raster::FontLibrary> fonts_;
  std::unique_ptr<TestMainWindow> main;
  std::unique_ptr<ScriptedHost> host;
  std::unique_ptr<core::Interp> L;
  int beeps = 0;
  std::function<void(int)> beeps_;
};

// ---- layouts ----

TEST_F(MainWindowTest, LayoutsGiveTheDocumentedRectangles) {
  // A 1024 x 768 window with a sizing frame of 4, a caption and a menu bar
  // of 20 each: a client area of 1016 x 720. The command window shows six
  // lines of 15 pixels within its frame: 98 pixels high. The graphics
  // window lies under the 40-pixel button bar. The default canvas is the
  // screen less the caption and the menu bar: 1024 x 728.
  ASSERT_EQ(main->TextWindow().LineHeight(), 15);
  ASSERT_EQ(main->ClientRect(), (Rect{0, 0, 1016, 720}));
  EXPECT_EQ(main->Layout(), ScreenLayout::Split);
  EXPECT_EQ(main->TextWindow().WindowRect(), (Rect{-4, 626, 1020, 724}));
  EXPECT_EQ(main->Graphics().WindowRect(), (Rect{-1, 39, 1017, 627}));

  main->Send(WM_COMMAND, cmGraphicScreen);
  EXPECT_FALSE(main->TextWindow().IsVisible());
  EXPECT_EQ(main->Graphics().WindowRect(), (Rect{-1, 39, 1017, 721}));

  main->Send(WM_COMMAND, cmTextScreen);
  EXPECT_TRUE(main->TextWindow().IsVisible());
  EXPECT_EQ(main->TextWindow().WindowRect(), (Rect{-4, -4, 1020, 724}));
  EXPECT_EQ(main->Graphics().WindowRect().Height(), 2);

  main->Send(WM_COMMAND, cmSplitScreen);  // the command window's height comes back
  EXPECT_EQ(main->TextWindow().WindowRect(), (Rect{-4, 626, 1020, 724}));

  main->SetTextWindowRows(10);
  EXPECT_EQ(main->TextWindow().WindowRect(), (Rect{-4, 566, 1020, 724}));
  EXPECT_EQ(main->Graphics().WindowRect(), (Rect{-1, 39, 1017, 567}));

  main->Move(Rect{0, 0, 808, 600});  // a resize lays the children out again
  EXPECT_EQ(main->TextWindow().WindowRect(), (Rect{-4, 398, 804, 556}));
}

// The command window filling the client area lies under the button bar,
// whose buttons stay in reach; the split layout keeps the bar above too.
TEST_F(MainWindowTest, TheButtonBarStaysOverTheTextScreen) {
  auto barAboveText = [&] {
    const QObjectList stack = main->Widget()->children();  // bottom to top
    const auto bar = stack.indexOf(main->ButtonBar().Widget());
    const auto text = stack.indexOf(main->TextWindow().Widget());
    return bar >= 0 && text >= 0 && bar > text;
  };
  main->Send(WM_COMMAND, cmTextScreen);
  EXPECT_TRUE(main->ButtonBar().IsVisible());
  EXPECT_TRUE(barAboveText());
  EXPECT_EQ(main->ButtonBar().WindowRect().top, -1);
  main->Send(WM_COMMAND, cmSplitScreen);
  main->Send(WM_COMMAND, cmTextScreen);
  EXPECT_TRUE(barAboveText());
}

TEST_F(MainWindowTest, TheWindowCanBeDraggedUpTo32767PixelsEachWay) {
  // The desktop is told the limit of its own part, the window less the
  // sizing frame of 4 and the caption of 20.
  ASSERT_NE(main->Widget(), nullptr);
  EXPECT_EQ(main->Widget()->maximumWidth(), 32767 - 2 * 4);
  EXPECT_EQ(main->Widget()->maximumHeight(), 32767 - 2 * 4 - 20);
}

TEST_F(MainWindowTest, TheUsersResizeOfTheCommandWindowRefitsTheGraphics) {
  main->TextWindow().Move(Rect{-4, 500, 1020, 724});
  EXPECT_EQ(main->Graphics().WindowRect(), (Rect{-1, 39, 1017, 501}));
}

TEST_F(MainWindowTest, TheLayoutItemsAreCheckedInTheMainMenu) {
  main->SetRunState(RunState::Idle);
  Menu* menu = main->MainMenu();
  ASSERT_NE(menu->Find(cmSplitScreen), nullptr);
  EXPECT_TRUE(menu->Find(cmSplitScreen)->IsChecked());
  main->Send(WM_COMMAND, cmTextScreen);
  EXPECT_TRUE(menu->Find(cmTextScreen)->IsChecked());
  EXPECT_FALSE(menu->Find(cmSplitScreen)->IsChecked());
}

// ---- the command window's queue ----

TEST_F(MainWindowTest, KeysAndClicksBecomeQueueEntries) {
  EventQueue& q = main->TextWindow().Queue();
  platform::testing::TypeKey(*main, Qt::Key_Insert, Qt::ShiftModifier);
  platform::testing::TypeKey(*main, Qt::Key_A, Qt::ShiftModifier, "A");
  PumpPendingMessages();
  EXPECT_EQ(q.Take(), 0);
  EXPECT_EQ(q.Take(), 256 + 76);
  EXPECT_EQ(q.Take(), 256 + 'A');
  EXPECT_TRUE(q.Empty());
  // Ctrl is read from the key's own modifier bit.
  platform::testing::TypeKey(*main, Qt::Key_Right, Qt::ControlModifier);
  PumpPendingMessages();
  EXPECT_EQ(q.Take(), 0);
  EXPECT_EQ(q.Take(), kKeyCtrlRight);
  EXPECT_TRUE(q.Empty());

  // A click in the third column of the second visible row, scrolled to the
  // grid's end: the cell is the grid row and column, one word each.
  TLogoTextWindow& text = main->TextWindow();
  platform::testing::MousePress(text, Point{2 * text.CharWidth() + 1, text.LineHeight() + 2});
  platform::testing::MouseRelease(text, Point{2 * text.CharWidth() + 1, text.LineHeight() + 2});
  PumpPendingMessages();
  ASSERT_EQ(q.Count(), 4);
  EXPECT_EQ(q.Take(), 0);
  EXPECT_EQ(q.Take(), kMouseDown);
  EXPECT_EQ(q.Take(), text.Grid().ScrollRow() + 2);
  EXPECT_EQ(q.Take(), 3);
}

TEST_F(MainWindowTest, AFullQueueDropsTheKeyWithABeep) {
  for (int i = 0; i < EventQueue::kCapacity; ++i) main->TextWindow().Send(WM_CHAR, 'x', 1);
  EXPECT_EQ(beeps, 0);
  main->TextWindow().Send(WM_CHAR, 'y', 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(main->TextWindow().Queue().Count(), EventQueue::kCapacity);
}

TEST_F(MainWindowTest, CommandsQueueKeysAndCodes) {
  EventQueue& q = main->TextWindow().Queue();
  main->Send(WM_COMMAND, cmChooser);
  main->Send(WM_COMMAND, cmChooserMenu);
  main->Send(WM_COMMAND, cmPaste);
  // Copy is Ctrl+Insert once, not a key repeated until the queue is full.
  main->Send(WM_COMMAND, cmCopy);
  main->Send(WM_COMMAND, cmCut);
  std::vector<std::uint16_t> words;
  while (auto w = q.Take()) words.push_back(*w);
  EXPECT_EQ(words, (std::vector<std::uint16_t>{0, 67, 0, 112, 0, 256 + 76, 0, kKeyCopy, 0, 256 + kKeyCut}));
  EXPECT_EQ(beeps, 0);
}

TEST_F(MainWindowTest, F10ReachesTheCommandWindowWhileRunningUnderAnotherVariant) {
  main->SetRunState(RunState::Idle);
  main->SetRunState(RunState::Running);
  main->Send(WM_COMMAND, cmChooserPalette);
  EXPECT_TRUE(main->TextWindow().Queue().Empty());  // variant 1: nothing
  main->SetRunAccelerators(0);
  main->Send(WM_COMMAND, cmChooserPalette);
  EXPECT_EQ(main->TextWindow().Queue().Count(), 2);
}

// ---- painting ----

TEST_F(MainWindowTest, TheCommandWindowPaintsItsCharacters) {
  TLogoTextWindow& text = main->TextWindow();
  text.Grid().ScrollTo(0, 0);
  text.WriteChars("W");
  PumpPendingMessages();
  Surface& s = text.Backing();
  auto inkIn = [&](int column) {
    int ink = 0;
    for (int y = 0; y < text.LineHeight(); ++y)
      for (int x = column * text.CharWidth(); x < (column + 1) * text.CharWidth(); ++x)
        if (s.Pixel(x, y) != Rgb(255, 255, 255)) ++ink;
    return ink;
  };
  EXPECT_GT(inkIn(0), 5);
  EXPECT_EQ(inkIn(1), 0);
}

// Where two images of the command window differ: the bounding rectangle
// and the number of pixels.
struct Difference {
  Rect bounds;
  int pixels = 0;
};
Difference Differ(const QImage& a, const QImage& b) {
  Difference d;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      ++d.pixels;
      d.bounds = d.bounds.Union(Rect{x, y, x + 1, y + 1});
    }
  }
  return d;
}

// While a key is awaited the caret is one line high at the cursor cell,
// whatever the scroll bar's arrows did to the view, and nothing of it stays
// behind once the wait is over.
TEST_F(MainWindowTest, TheCaretIsOneLineHighAtTheCursorWhereverTheViewScrolls) {
  TLogoTextWindow& text = main->TextWindow();
  const TextGrid& g = text.Grid();
  for (int i = 0; i < 12; ++i) text.WriteChars("line " + std::to_string(i) + "\r\n");
  text.WriteChars("? ");
  text.Send(WM_SETFOCUS);
  PumpPendingMessages();
  const int bottom = g.ScrollRow();
  ASSERT_GE(bottom, 2);
  // The view at each scroll position, painted afresh, without a caret.
  std::map<int, QImage> plain;
  for (int row : {bottom - 1, bottom, bottom + 1, bottom + 2}) {
    text.Grid().ScrollTo(0, row);
    text.Invalidate();
    PumpPendingMessages();
    plain[row] = text.Backing().Image().copy();
  }
  text.Grid().ScrollTo(0, bottom);
  PumpPendingMessages();

  auto expectCaretOnly = [&](const char* when) {
    const Difference d = Differ(text.Backing().Image(), plain.at(g.ScrollRow()));
    const int x = (g.CursorColumn() - g.ScrollColumn()) * text.CharWidth();
    const int y = (g.CursorRow() - g.ScrollRow()) * text.LineHeight();
    if (y < 0 || y >= text.ClientRect().bottom) {  // the cursor is out of view
      EXPECT_EQ(d.pixels, 0) << when;
      return;
    }
    EXPECT_EQ(d.bounds, Rect::FromSize(x, y, 2, text.LineHeight())) << when;
    EXPECT_EQ(d.pixels, 2 * text.LineHeight()) << when;
  };
  testing::Probe probe;
  probe.action = [&] {
    PumpPendingMessages();
    expectCaretOnly("waiting");
    // Down twice (the cursor rises), up three times (it leaves the view at
    // the bottom), and down again.
    for (std::uint16_t code : {SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP, SB_LINEUP, SB_LINEUP, SB_LINEDOWN}) {
      text.Post(WM_VSCROLL, CommandWParam(code, 0));
      PumpPendingMessages();
      expectCaretOnly(code == SB_LINEUP ? "after a line up" : "after a line down");
    }
    text.QueueEvent({'a'});
  };
  PostMessage(probe.Id(), WM_USER);
  EXPECT_EQ(text.ReadKey(), 'a');
  PumpPendingMessages();
  EXPECT_EQ(Differ(text.Backing().Image(), plain.at(bottom)).pixels, 0) << "the caret left pixels behind";
}

TEST_F(MainWindowTest, TheGraphicsWindowShowsTheCanvasHandedToIt) {
  GraphicsView& g = main->Graphics();
  PumpPendingMessages();
  EXPECT_EQ(g.Backing().Pixel(5, 5), Rgb(255, 255, 255));
  Surface canvas(50, 50, Rgb(255, 255, 255));
  canvas.SetPixel(5, 5, Rgb(255, 0, 0));
  g.SetCanvas(&canvas);
  PumpPendingMessages();
  EXPECT_EQ(g.Backing().Pixel(5, 5), Rgb(255, 0, 0));
  canvas.SetPixel(6, 5, Rgb(0, 0, 255));
  g.RepaintCanvas(Rect{6, 5, 7, 6});
  PumpPendingMessages();
  EXPECT_EQ(g.Backing().Pixel(6, 5), Rgb(0, 0, 255));
  g.SetCanvas(nullptr);
}

// ---- the run state ----

TEST_F(MainWindowTest, TheRunIndicatorReplacesTheMenuAfter500msAndIdleRestoresIt) {
  main->SetRunState(RunState::Idle);
  Menu* mainMenu = main->MainMenu();
  EXPECT_EQ(main->GetMenu(), mainMenu);
  main->SetRunState(RunState::Running);
  ASSERT_EQ(main->timers.count(kRunIndicatorTimer), 1u);
  EXPECT_EQ(main->timers[kRunIndicatorTimer], 500);
  EXPECT_EQ(main->GetMenu(), mainMenu);  // not yet
  ASSERT_TRUE(main->Fire(kRunIndicatorTimer));
  EXPECT_EQ(main->GetMenu(), &main->NoMenu());
  EXPECT_EQ(main->timers.count(kRunIndicatorTimer), 0u);  // once
  main->SetRunState(RunState::Idle);
  EXPECT_EQ(main->GetMenu(), mainMenu);
}

TEST_F(MainWindowTest, ARunShorterThan500msLeavesTheMenu) {
  main->SetRunState(RunState::Idle);
  main->SetRunState(RunState::Running);
  main->SetRunState(RunState::Idle);
  EXPECT_FALSE(main->Fire(kRunIndicatorTimer));
  main->Send(WM_TIMER, kRunIndicatorTimer);  // a tick already on its way
  EXPECT_EQ(main->GetMenu(), main->MainMenu());
}

TEST_F(MainWindowTest, PopupsHideDuringARunAndComeBackAtThePrompt) {
  class Popup : public Window {
   public:
    Popup(Window* owner, std::string name)
        : Window(owner, "popup", WS_POPUP | WS_CAPTION | WS_THICKFRAME, Rect{10, 10, 200, 200}),
          name_(std::move(name)) {}
    WindowClass GetWindowClass() const override {
      WindowClass c;
      c.name = name_;
      return c;
    }

   private:
    std::string name_;
  };
  auto* editor = new Popup(main.get(), "LogoProcWindow");
  auto* video = new Popup(main.get(), "LogoMCIWindow");
  for (Window* w : {static_cast<Window*>(editor), static_cast<Window*>(video)}) {
    ASSERT_TRUE(w->Create());
    w->Show(ShowCommand::ShowNormal);
  }
  main->SetRunState(RunState::Idle);
  main->SetRunState(RunState::Running);
  main->Fire(kRunIndicatorTimer);
  EXPECT_FALSE(editor->IsVisible());
  EXPECT_TRUE(video->IsVisible());  // a video keeps playing in sight
  main->SetRunState(RunState::Idle);
  EXPECT_TRUE(editor->IsVisible());

  main->KeepPopupsVisible();  // what New does
  main->SetRunState(RunState::Running);
  main->Fire(kRunIndicatorTimer);
  EXPECT_TRUE(editor->IsVisible());
}

TEST_F(MainWindowTest, TheAcceleratorTablesFollowTheRunState) {
  QTemporaryDir lockDir;
  main.reset();
  MessageQueue::Instance().Reset();  // the quit that closing the window posted
  TestMainWindow* made = nullptr;
  auto app = TLogoApplication::Init(
      "environment_window_tests", "Kestrawn", false,
      [&](TLogoApplication&, const std::string& title, std::unique_ptr<Menu> menu) -> std::unique_ptr<Window> {
        TMainWindow::Parts parts;
        parts.fonts = fonts_.get();
        parts.placement = Rect{0, 0, 1024, 768};
        auto w = std::make_unique<TestMainWindow>(title, std::move(menu), std::move(parts));
        made = w.get();
        return w->Create() ? std::move(w) : nullptr;
      },
      {lockDir.path().toStdString()});
  ASSERT_TRUE(app);
  TMainWindow& w = *made;
  w.SetRunState(RunState::Idle);
  EXPECT_EQ(app->Accelerators(), LoadAccelerators("Logo"));
  EXPECT_EQ(app->AccelWindow(), &w);
  w.SetRunState(RunState::Running);
  EXPECT_EQ(app->Accelerators(), LoadAccelerators("LogoRun"));

  // F12 through the accelerators is the stop command.
  platform::testing::TypeKey(w, Qt::Key_F12);
  PumpPendingMessages();
  EXPECT_TRUE(w.TakeStopRequest());

  w.SetRunAccelerators(12);
  EXPECT_EQ(app->Accelerators(), LoadAccelerators("LogoRun0"));
  w.SetRunState(RunState::Idle);
  EXPECT_EQ(app->Accelerators(), LoadAccelerators("Logo"));
  // While idle, F12 is taken by the greyed Stop item and stops nothing.
  platform::testing::TypeKey(w, Qt::Key_F12);
  PumpPendingMessages();
  EXPECT_FALSE(w.TakeStopRequest());
  app.reset();
}

TEST_F(MainWindowTest, StopActsOnlyWhileAProgramRuns) {
  main->Send(WM_COMMAND, cmStop);
  EXPECT_FALSE(main->TakeStopRequest());
  main->SetRunState(RunState::Idle);
  main->Send(WM_COMMAND, cmStop);
  EXPECT_FALSE(main->TakeStopRequest());
  main->SetRunState(RunState::Running);
  main->Send(WM_COMMAND, cmStop);
  EXPECT_TRUE(main->TakeStopRequest());
}

// ---- with the interpreter ----

TEST_F(MainWindowTest, ATypedLineReachesTheEvaluator) {
  StartInterpreter();
  host->steps.push_back([&] { TypeText(*main, "print \"hello\r"); });
  host->steps.push_back([&] {
    EXPECT_TRUE(HasRow(main->TextWindow().Grid(), "hello"));
    TypeText(*main, "bye\r");
  });
  int asked = 0;
  auto old = SetDialogTestHook([&](Dialog& d) {
    ++asked;
    d.PressButton(IDNO);
  });
  EXPECT_EQ(RunLoop(), 0);
  SetDialogTestHook(old);
  EXPECT_TRUE(host->steps.empty());
  EXPECT_EQ(asked, 0);  // nothing in the workspace to lose
  EXPECT_FALSE(main->IsCreated());
}

// An extension library's menu item is on the main menu, its command reaches
// the library, and lines typed at the command line are shown to it.
TEST_F(MainWindowTest, ExtensionsAddMenuItemsAndWatchTypedLines) {
  test::LibraryDir dir;
  dir.Add("alpha", "alpha.so");
  StartInterpreter();
  core::LoadExtensions(*L, dir.Path());
  main->SetRunState(RunState::Idle);
  const Menu::Item* item = main->MainMenu()->Find(2000);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text, "Alpha");
  main->Send(WM_COMMAND, 2000);
  host->steps.push_back([&] { TypeText(*main, "print list alpha.history alpha.commands\r"); });
  host->steps.push_back([&] {
    EXPECT_TRUE(HasRow(main->TextWindow().Grid(), "1 1"));
    TypeText(*main, "bye\r");
  });
  SetMessageBoxTestHook([&](const MessageBoxRequest&) { return IDNO; });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(host->steps.empty());
}

// What an extension library may ask of the windows is the program's own:
// its main window and application, and a modal step that disables the
// other windows and gives them back exactly.
TEST_F(MainWindowTest, TheWindowsLentToExtensionsAreTheProgramsOwn) {
  StartInterpreter();
  int application = 0;
  core::ExtensionWindowServices lent = ExtensionServicesOf(*L, *main, &application);
  EXPECT_EQ(lent.mainWindow(), static_cast<void*>(main.get()));
  EXPECT_EQ(lent.mainWindowHandle(), main->Id());
  EXPECT_EQ(lent.application(), &application);
  void* disabled = lent.disableOtherWindows(0);
  EXPECT_FALSE(main->IsEnabled());
  lent.reenableWindows(disabled);
  EXPECT_TRUE(main->IsEnabled());
}

TEST_F(MainWindowTest, PastedLinesRunInOrder) {
  StartInterpreter();
  host->steps.push_back([&] {
    ASSERT_TRUE(SetClipboardText("print \"one\r\nprint \"two\r\nbye\r\n"));
    platform::testing::TypeKey(*main, Qt::Key_V, Qt::ControlModifier);
  });
  EXPECT_EQ(RunLoop(), 0);
  const TextGrid& g = main->TextWindow().Grid();
  int one = -1, two = -1;
  for (int r = 0; r < g.Rows(); ++r) {
    if (Row(g, r) == "one") one = r;
    if (Row(g, r) == "two") two = r;
  }
  ASSERT_GE(one, 0);
  EXPECT_GT(two, one);
}

TEST_F(MainWindowTest, F12StopsALongRunAndTheMenuComesBack) {
  StartInterpreter();
  int indicatorDelay = 0;
  bool noMenuDuringRun = false;
  bool menuBack = false;
  main->onStart = [&](std::uint32_t id, int ms) {
    if (id != kRunIndicatorTimer) return;
    indicatorDelay = ms;
    // Half a second passes at the run's next poll, and then F12 comes.
    host->probe.action = [&] {
      main->Fire(kRunIndicatorTimer);
      noMenuDuringRun = main->GetMenu() == &main->NoMenu();
      platform::testing::TypeKey(*main, Qt::Key_F12);
    };
    PostMessage(host->probe.Id(), WM_USER);
  };
  host->steps.push_back([&] { TypeText(*main, "repeat 100000000 [make \"x 1]\r"); });
  host->steps.push_back([&] {
    main->onStart = nullptr;
    menuBack = main->GetMenu() == main->MainMenu();
    TypeText(*main, "bye\r");
  });
  int asked = 0;
  auto old = SetDialogTestHook([&](Dialog& d) {
    ++asked;
    d.PressButton(IDNO);
  });
  EXPECT_EQ(RunLoop(), 0);
  SetDialogTestHook(old);
  EXPECT_EQ(indicatorDelay, 500);
  EXPECT_TRUE(noMenuDuringRun);
  EXPECT_TRUE(menuBack);
  EXPECT_EQ(asked, 1);  // the variable x would be lost
}

// The real boxes, answered by the user: once answered, the program goes on
// without waiting for another key or mouse event.
// Answers the next dialog of the engine from inside Qt's dispatch, once the
// dialog waits, as a user's key or click does.
void AnswerNextDialogFromQt(std::function<void(TemplateDialog&)> answer) {
  SetDialogTestHook([answer](Dialog& d) {
    auto* box = static_cast<TemplateDialog*>(&d);
    QTimer::singleShot(0, [box, answer] { answer(*box); });
    SetDialogTestHook({});
  });
}

TEST_F(MainWindowTest, AnErrorBoxAnsweredWithEnterGivesThePromptBack) {
  StartInterpreter();
  platform::testing::WaitWatchdog watchdog;
  bool prompted = false, menuBack = false;
  host->steps.push_back([&] {
    main->Send(WM_COMMAND, cmErrorOption);  // errors in a dialog
    AnswerNextDialogFromQt([](TemplateDialog& box) { platform::testing::PressKey(box, 0, Qt::Key_Return); });
    TypeText(*main, "foo\r");
  });
  host->steps.push_back([&] {
    prompted = true;
    menuBack = main->GetMenu() == main->MainMenu();
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(prompted);
  EXPECT_TRUE(menuBack);
  EXPECT_FALSE(watchdog.Fired()) << "the program waited for an event after the box";
}

TEST_F(MainWindowTest, ByeAnsweredNoEndsTheProgramAtOnce) {
  StartInterpreter();
  platform::testing::WaitWatchdog watchdog;
  host->steps.push_back([&] { TypeText(*main, "make \"x 1\r"); });
  host->steps.push_back([&] {
    AnswerNextDialogFromQt([](TemplateDialog& box) { platform::testing::ClickItem(box, IDNO); });
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_FALSE(main->IsCreated());
  EXPECT_FALSE(watchdog.Fired()) << "the window stayed after the answer";
}

// Ctrl+Break as a PC keymap gives it (no Qt key, the Break keysym) stops a
// run like F12.
TEST_F(MainWindowTest, CtrlBreakStopsALongRun) {
  StartInterpreter();
  bool stopped = false, stoppedByTheKey = false;
  main->onStart = [&](std::uint32_t id, int) {
    if (id != kRunIndicatorTimer) return;
    host->probe.action = [&] {
      platform::testing::TypeNativeKey(*main, 0, Qt::ControlModifier, kNativeBreakKey);
      PumpPendingMessages();
      stoppedByTheKey = L->errors.code == core::kErrStopped;
      if (!stoppedByTheKey) main->StopRequest();  // the test ends either way
    };
    PostMessage(host->probe.Id(), WM_USER);
  };
  host->steps.push_back([&] { TypeText(*main, "repeat 100000000 [make \"x 1]\r"); });
  host->steps.push_back([&] {
    main->onStart = nullptr;
    stopped = HasRow(main->TextWindow().Grid(), "Stopped!");
    TypeText(*main, "bye\r");
  });
  SetDialogTestHook([](Dialog& d) { static_cast<TemplateDialog&>(d).PressButton(IDNO); });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(stoppedByTheKey);
  EXPECT_TRUE(stopped);
}

TEST_F(MainWindowTest, ClosingWithAChangedWorkspaceAsksAndCancelRefuses) {
  StartInterpreter();
  std::vector<int> answers = {IDCANCEL, IDYES, IDNO};
  int asked = 0;
  auto old = SetDialogTestHook([&](Dialog& d) {
    auto& box = static_cast<TemplateDialog&>(d);
    // Yes asks for the project's name: that dialog is cancelled.
    if (box.Template().name != "ANONIEZRUS") {
      box.PressButton(IDCANCEL);
      return;
    }
    EXPECT_EQ(box.GetDlgItemText(101), ResourceText(414));
    box.PressButton(answers[asked++]);
  });
  bool aliveAfterCancel = false, aliveAfterYes = false;
  host->steps.push_back([&] { TypeText(*main, "make \"x 1\r"); });
  host->steps.push_back([&] {
    main->Send(WM_SYSCOMMAND, SC_CLOSE);  // the close box
    aliveAfterCancel = main->IsCreated();
    main->Send(WM_COMMAND, cmExit);  // Alt+X: yes, and the project's name not given, keeps it
    PumpPendingMessages();
    aliveAfterYes = main->IsCreated();
    main->Send(WM_SYSCOMMAND, SC_CLOSE);
  });
  try {
    RunLoop();
    ADD_FAILURE() << "the loop went on after the window closed";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  SetDialogTestHook(old);
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(aliveAfterCancel);
  EXPECT_TRUE(aliveAfterYes);
  EXPECT_FALSE(main->IsCreated());
}

TEST_F(MainWindowTest, TheCloseIsRefusedDuringTheStartUp) {
  main->Send(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_TRUE(main->IsCreated());
}

TEST_F(MainWindowTest, TheOptionCommandsToggleTheirChecks) {
  StartInterpreter();
  main->SetRunState(RunState::Idle);
  Menu* menu = main->MainMenu();
  EXPECT_FALSE(menu->Find(cmErrorOption)->IsChecked());
  main->Send(WM_COMMAND, cmErrorOption);
  EXPECT_TRUE(L->errors.inDialog);
  EXPECT_TRUE(menu->Find(cmErrorOption)->IsChecked());
  EXPECT_TRUE(menu->Find(cmIndentOption)->IsChecked());  // on from the start
  main->Send(WM_COMMAND, cmIndentOption);
  EXPECT_FALSE(L->workspace.options.indent);
  EXPECT_FALSE(menu->Find(cmIndentOption)->IsChecked());
  main->Send(WM_COMMAND, cmHelpOption);
  EXPECT_FALSE(L->workspace.options.help);
  EXPECT_FALSE(menu->Find(cmHelpOption)->IsChecked());
}

TEST_F(MainWindowTest, ClearingTheTextWhileALineIsReadPromptsAgainAtTheTop) {
  StartInterpreter();
  host->steps.push_back([&] {
    TypeText(*main, "print \"x\r");
  });
  host->steps.push_back([&] {
    TypeText(*main, "abc");
    PumpPendingMessages();
    main->Send(WM_COMMAND, cmClearText);
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  const TextGrid& g = main->TextWindow().Grid();
  EXPECT_EQ(Row(g, 0), "? bye");
  EXPECT_EQ(Row(g, 1), "");
}

TEST_F(MainWindowTest, TheLanguageCommandSwitchesThePrimitiveNames) {
  StartInterpreter();
  bool local = false, checked = false;
  host->steps.push_back([&] {
    main->Send(WM_COMMAND, cmLanguage);
    local = L->dict.language == core::kLocal;
    checked = main->MainMenu()->Find(cmLanguage)->IsChecked();
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(local);
  EXPECT_TRUE(checked);
}

TEST_F(MainWindowTest, TheKeyPrimitivesPassOverMouseEntries) {
  WindowHost keys(*main);
  TLogoTextWindow& text = main->TextWindow();
  text.QueueEvent({0, kMouseDown, 1, 4});
  EXPECT_FALSE(keys.KeyPressed());
  text.QueueEvent({0, kMouseDown, 1, 5});
  text.QueueEvent({'a'});
  text.QueueEvent({0, 75});
  EXPECT_TRUE(keys.KeyPressed());
  EXPECT_EQ(keys.ReadKey(), 'a');
  EXPECT_EQ(keys.ReadKey(), 0);
  EXPECT_TRUE(keys.KeyPressed());  // the code of the extended key still waits
  EXPECT_EQ(keys.ReadKey(), 75);
  EXPECT_FALSE(keys.KeyPressed());
}

TEST_F(MainWindowTest, ALineReadWithEchoTakesCharactersOnly) {
  WindowHost device(*main);
  TLogoTextWindow& text = main->TextWindow();
  text.Grid().ScrollTo(0, 0);
  for (std::uint16_t w : {std::uint16_t('a'), std::uint16_t('x'), std::uint16_t('\b'), std::uint16_t(0),
                          std::uint16_t(75), std::uint16_t('b'), std::uint16_t('\r')}) {
    text.QueueEvent({w});
  }
  EXPECT_EQ(device.ReadLine(), "ab");
  EXPECT_EQ(Row(text.Grid(), 0), "ab");
}

TEST_F(MainWindowTest, ChoosersBeepUntilTheyArePluggedIn) {
  EXPECT_FALSE(main->RunChooser(ChooserKey::WordAtCaret, "fd", true).proceed);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(main->RunChooser(ChooserKey::LineWord, "fd", true).proceed);
  main->SetChooserEntry([](ChooserKey, std::string_view word, bool) { return ChooserAnswer{true, std::string(word)}; });
  EXPECT_EQ(main->RunChooser(ChooserKey::WordAtCaret, "fd", true).text, "fd");
}

TEST_F(MainWindowTest, TheCaptionNamesTheLastLoadedFile) {
  StartInterpreter();
  L->workspace.lastLoadedName = "/home/u/shapes.LGP";
  main->UpdateMainCaption();
  EXPECT_EQ(main->Text(), "Kestrawn - Shapes");
  L->workspace.lastLoadedName = "/home/u/averyverylongname.lgo";
  main->UpdateMainCaption();
  EXPECT_EQ(main->Text(), "Kestrawn - Averyverylon");
  L->workspace.lastLoadedName.clear();
  main->UpdateMainCaption();
  EXPECT_EQ(main->Text(), "Kestrawn");
}

TEST_F(MainWindowTest, ThePlacementOfTheMainWindowCanBeSetAndRead) {
  core::Host::WindowGeometry g;
  g.x = 10;
  g.y = 20;
  g.width = 640;
  g.height = 480;
  g.caption = "Turtles";
  g.captionGiven = true;
  main->SetMainWindowPlacement(g, 1);
  std::uint8_t show = 0;
  core::Host::WindowGeometry back = main->MainWindowPlacement(show);
  EXPECT_EQ(show, 1);
  EXPECT_EQ(back.x, 10);
  EXPECT_EQ(back.width, 640);
  EXPECT_EQ(back.height, 480);
  EXPECT_EQ(back.caption, "Turtles");
  EXPECT_EQ(main->WindowRect(), Rect::FromSize(10, 20, 640, 480));
}

}  // namespace
}  // namespace kestrawn::environment
