// Windows over Qt widgets on the offscreen platform: painting into the
// backing image, input turned into messages, the window bases, the
// disabling chain, menus, accelerators, modal dialogs and the application
// object.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

#include "MenuFixture.h"
#include "QtTestApp.h"
#include "WaitWatchdog.h"
#include "platform/system/Accelerators.h"
#include "platform/window/Dialog.h"
#include "platform/window/LogoApplication.h"
#include "platform/window/MenuView.h"
#include "platform/window/MessageBox.h"
#include "platform/window/TestDriver.h"
#include "platform/window/Window.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::platform {
namespace {

// Runs real windows, dialogs and menus on Qt widgets, gives them input through the test driver and
// compares the messages, pixels and model states that come out. Input is mostly queued, so a test
// first pumps away what creation caused, clears the log, acts, pumps again and then reads the log.
// Modal calls block, so whatever will answer them, a hook, a key press or a timer, is put in place
// before the call. Hooks are global and are set back after use. The program needs a QApplication
// because the windows are widgets.
[[maybe_unused]] const bool qtApp = testing::UseQtApp<QApplication>;

struct Logged {
  MessageId id;
  WParam w;
  LParam l;
};

// Records every message it gets, then handles it as its base does.
template <class Base>
class Recorder : public Base {
 public:
  using Base::Base;
  std::vector<Logged> log;
  bool doubleClicks = false;

  // An entry is made when a message gets as far as the default handling. A message that a handler
  // finishes before that leaves none, which the test of the Alt key uses. The entry precedes the
  // base's work, so messages which that work causes stand after it.
  LResult DefaultHandler(Message& m) override {
    log.push_back({m.id, m.wParam, m.lParam});
    return Base::DefaultHandler(m);
  }
  // Messages that a table handles reach the table's handler first; the
  // recorder sees them through its own table over the base's.
  static const MessageTable& Table() {
    static const MessageTable table(&Base::Table(), {});
    return table;
  }
  std::vector<Logged> Of(MessageId id) const {
    std::vector<Logged> out;
    for (const auto& e : log) {
      if (e.id == id) out.push_back(e);
    }
    return out;
  }
  WindowClass GetWindowClass() const override {
    WindowClass c = Base::GetWindowClass();
    // Kept per object, so one test can compare a window that takes double clicks with one that
    // does not.
    c.doubleClicks = doubleClicks;
    return c;
  }
};

using PlainWindow = Recorder<Window>;

void PumpUntilIdle() {
  // Qt's events can post messages and handling those can cause new events, so the two take turns.
  // Five rounds is a fixed number; nothing checks that the queues are really empty.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    PumpPendingMessages();
  }
}

class WindowTest : public testing::QueueTest {};

// Paints its client area in one colour, remembering what it was asked to paint.
class PaintedWindow : public Window {
 public:
  using Window::Window;
  ColorRef colour = Rgb(255, 0, 0);
  std::vector<Rect> painted;
  void Paint(PaintContext& pc) override {
    // One entry per call of Paint, so the tests can count the calls as well as check the areas.
    painted.push_back(pc.rect);
    // Fills only the area asked for, so a pixel outside it keeps its old colour and gives away how
    // far a repaint went.
    pc.surface.Fill(pc.rect, colour);
  }
};

TEST_F(WindowTest, PaintingDrawsIntoTheBackingImageAndUpdateRunsItAtOnce) {
  PaintedWindow w(nullptr, "paint", WS_POPUP | WS_VISIBLE, Rect::FromSize(10, 10, 10, 10));
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(w.ClientRect(), (Rect{0, 0, 10, 10}));
  PumpPendingMessages();
  ASSERT_FALSE(w.painted.empty());
  // The last pixel of the 10 by 10 area: the first paint covers the whole client area.
  EXPECT_EQ(w.Backing().Pixel(9, 9), Rgb(255, 0, 0));
  w.painted.clear();
  w.colour = Rgb(0, 0, 255);
  w.Invalidate(Rect{2, 3, 5, 6});
  w.Invalidate(Rect{4, 4, 6, 7});
  w.Update();  // synchronously, without a pump
  ASSERT_EQ(w.painted.size(), 1u);
  // The two invalid areas became one that encloses both: the smaller left and top, 2 and 3, and
  // the larger right and bottom, 6 and 7. That is why the pixel at (1, 3) below is still red.
  EXPECT_EQ(w.painted[0], (Rect{2, 3, 6, 7}));
  EXPECT_EQ(w.Backing().Pixel(2, 3), Rgb(0, 0, 255));
  EXPECT_EQ(w.Backing().Pixel(1, 3), Rgb(255, 0, 0));
  PumpPendingMessages();
  EXPECT_EQ(w.painted.size(), 1u) << "the update left nothing to paint";
}

TEST_F(WindowTest, ScrollingShiftsTheBackingImageAndRepaintsTheUncoveredStrip) {
  PaintedWindow w(nullptr, "scroll", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 10, 10));
  ASSERT_TRUE(w.Create());
  PumpPendingMessages();
  w.Backing().Fill({0, 0, 10, 1}, Rgb(0, 255, 0));  // drawn on the window outside Paint
  w.PresentAll();
  w.painted.clear();
  w.Scroll(0, 3);
  EXPECT_EQ(w.Backing().Pixel(5, 3), Rgb(0, 255, 0));
  // Scrolling down by 3 moves the green line from row 0 to row 3 and leaves rows 0 to 2 without
  // contents; only these become invalid.
  EXPECT_EQ(w.InvalidRect(), (Rect{0, 0, 10, 3}));
  w.colour = Rgb(1, 2, 3);
  w.Update();
  EXPECT_EQ(w.painted, std::vector<Rect>{(Rect{0, 0, 10, 3})});
  EXPECT_EQ(w.Backing().Pixel(5, 0), Rgb(1, 2, 3));
  // The line was not drawn by Paint, so a repaint that went past the strip would have wiped it
  // out.
  EXPECT_EQ(w.Backing().Pixel(5, 3), Rgb(0, 255, 0));
}

TEST_F(WindowTest, ChildGeometryCountsTheFrameAndMovesSendTheSize) {
  PlainWindow parent(nullptr, "parent", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 200, 100));
  auto* child = new PlainWindow(&parent, "child", WS_CHILD | WS_VISIBLE | WS_BORDER, Rect::FromSize(5, 5, 50, 40));
  ASSERT_TRUE(parent.Create());
  EXPECT_TRUE(child->IsCreated()) << "the parent's set-up creates its children";
  // The border takes one pixel on each side: 50 - 2 = 48 and 40 - 2 = 38. The backing image has
  // the size of the client area, not of the window.
  EXPECT_EQ(child->ClientRect(), (Rect{0, 0, 48, 38}));
  EXPECT_EQ(child->Backing().Width(), 48);
  child->log.clear();
  child->Move(Rect::FromSize(0, 0, 102, 52));
  auto sizes = child->Of(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  // WM_SIZE carries the client size, width in the low word and height in the high one: 102 - 2 =
  // 100 and 52 - 2 = 50.
  EXPECT_EQ(LowWord(sizes[0].l), 100);
  EXPECT_EQ(HighWord(sizes[0].l), 50);
  // Parent and child both start at 0, 0, so what is left is the child's border of one pixel.
  EXPECT_EQ(child->ClientToScreen({0, 0}), (Point{1, 1}));
  child->Show(ShowCommand::ShowMaximized);
  EXPECT_EQ(child->ClientRect(), parent.ClientRect()) << "a maximised child fills its parent's client area";
  child->Show(ShowCommand::ShowNormal);
  // Maximising must not lose the earlier rectangle, since ShowNormal goes back to it.
  EXPECT_EQ(child->WindowRect(), Rect::FromSize(0, 0, 102, 52));
}

TEST_F(WindowTest, KeysBecomeKeyAndCharacterMessagesAndRepeatsAddUp) {
  PlainWindow w(nullptr, "keys", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 20, 20));
  ASSERT_TRUE(w.Create());
  PumpUntilIdle();
  // Drops the messages of creation and showing, so that the log holds only what the keys cause.
  w.log.clear();
  testing::KeyPress(w, Qt::Key_A, Qt::ControlModifier);
  testing::KeyPress(w, Qt::Key_A, Qt::ControlModifier, {}, true);
  testing::KeyPress(w, Qt::Key_A, Qt::ControlModifier, {}, true);
  testing::KeyRelease(w, Qt::Key_A, Qt::ControlModifier);
  PumpPendingMessages();
  std::vector<std::pair<MessageId, WParam>> seen;
  for (const auto& e : w.log) {
    if (e.id == WM_KEYDOWN || e.id == WM_CHAR || e.id == WM_KEYUP) seen.push_back({e.id, e.w});
  }
  // The presses with Ctrl give the control character: A is the first letter, hence 1. Three
  // presses appear as a single WM_KEYDOWN because no pump ran between them.
  EXPECT_EQ(seen, (std::vector<std::pair<MessageId, WParam>>{{WM_KEYDOWN, 'A'}, {WM_CHAR, 1}, {WM_KEYUP, 'A'}}));
  // The repeats that came before the pump were added to the waiting press.
  EXPECT_EQ(RepeatCount({WM_KEYDOWN, 0, w.Of(WM_KEYDOWN)[0].l}), 3);
  // The character takes over the count of its key message, one press and two repeats.
  EXPECT_EQ(RepeatCount({WM_CHAR, 0, w.Of(WM_CHAR)[0].l}), 3);
  // A repeat that comes after the pump is a message of its own.
  testing::KeyPress(w, Qt::Key_A, Qt::ControlModifier, {}, true);
  PumpPendingMessages();
  ASSERT_EQ(w.Of(WM_KEYDOWN).size(), 2u);
  EXPECT_EQ(RepeatCount({WM_KEYDOWN, 0, w.Of(WM_KEYDOWN)[1].l}), 1);
  EXPECT_TRUE(w.Of(WM_KEYDOWN)[1].l & kKeyWasDown);
}

TEST_F(WindowTest, MouseMessagesCarryClientPointsAndTheShiftState) {
  PlainWindow w(nullptr, "mouse", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 50, 50));
  w.doubleClicks = true;
  PlainWindow plain(nullptr, "plain", WS_POPUP | WS_VISIBLE, Rect::FromSize(60, 0, 50, 50));
  ASSERT_TRUE(w.Create());
  ASSERT_TRUE(plain.Create());
  PumpUntilIdle();
  w.log.clear();
  testing::MousePress(w, {7, 9}, Qt::LeftButton, Qt::ShiftModifier);
  testing::MouseMove(w, {8, 9}, Qt::LeftButton);
  testing::MouseMove(w, {12, 15}, Qt::LeftButton);
  testing::MouseRelease(w, {12, 15});
  testing::MouseDoubleClick(w, {12, 15});
  testing::MouseDoubleClick(plain, {1, 2});
  PumpPendingMessages();
  std::vector<Logged> mouse;
  for (const auto& e : w.log) {
    // The mouse messages have consecutive numbers, so a range picks them out and leaves the
    // WM_SETCURSOR entries aside.
    if (e.id >= WM_MOUSEMOVE && e.id <= WM_MBUTTONDBLCLK) mouse.push_back(e);
  }
  ASSERT_EQ(mouse.size(), 4u) << "the two moves waiting became one";
  EXPECT_EQ(mouse[0].id, WM_LBUTTONDOWN);
  EXPECT_EQ(mouse[0].w, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(PointX(mouse[0].l), 7);
  EXPECT_EQ(PointY(mouse[0].l), 9);
  EXPECT_EQ(mouse[1].id, WM_MOUSEMOVE);
  // Of the two moves the later point, (12, 15), is kept. A handler sees where the mouse is, not
  // each step on the way.
  EXPECT_EQ(PointX(mouse[1].l), 12);
  EXPECT_EQ(mouse[2].id, WM_LBUTTONUP);
  EXPECT_EQ(mouse[3].id, WM_LBUTTONDBLCLK);
  // Without the class flag the same input from Qt arrives as a plain WM_LBUTTONDOWN.
  EXPECT_EQ(plain.Of(WM_LBUTTONDBLCLK).size(), 0u);
  EXPECT_EQ(plain.Of(WM_LBUTTONDOWN).size(), 1u) << "without double clicks in its class: a second press";
  EXPECT_FALSE(w.Of(WM_SETCURSOR).empty()) << "mouse input asks for the cursor first";
}

TEST_F(WindowTest, AltAloneOpensTheMenuBarExceptInATopWindow) {
  PlainWindow plain(nullptr, "plain", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 20, 20));
  Recorder<TTopWindow> top(nullptr, "top", WS_POPUP | WS_VISIBLE, Rect::FromSize(30, 0, 20, 20));
  ASSERT_TRUE(plain.Create());
  ASSERT_TRUE(top.Create());
  PumpUntilIdle();
  // The two recorders have different bases and so are unrelated types; the casts bring them to
  // their common class.
  for (Window* w : {static_cast<Window*>(&plain), static_cast<Window*>(&top)}) {
    testing::KeyPress(*w, Qt::Key_Alt, Qt::AltModifier);
    testing::KeyRelease(*w, Qt::Key_Alt, Qt::NoModifier);
  }
  // Alt with another key between is no menu request.
  testing::KeyPress(plain, Qt::Key_Alt, Qt::AltModifier);
  testing::TypeKey(plain, Qt::Key_X, Qt::AltModifier, "x");
  testing::KeyRelease(plain, Qt::Key_Alt, Qt::NoModifier);
  PumpPendingMessages();
  // Counts the requests to open the menu bar by key, which come as WM_SYSCOMMAND with SC_KEYMENU.
  auto keyMenu = [](const std::vector<Logged>& log) {
    return std::count_if(log.begin(), log.end(),
                         [](const Logged& e) { return e.id == WM_SYSCOMMAND && e.w == SC_KEYMENU; });
  };
  // One request from the Alt pressed and released alone; the Alt held while X was typed adds none.
  EXPECT_EQ(keyMenu(plain.log), 1);
  EXPECT_EQ(keyMenu(top.log), 0);
  EXPECT_TRUE(top.Of(WM_SYSKEYDOWN).empty()) << "swallowed before the default handling";
  // The release still gets through, so in the top window it is the missing press that shows the
  // difference.
  EXPECT_EQ(top.Of(WM_SYSKEYUP).size(), 1u);
}

TEST_F(WindowTest, TheToolWindowsSystemMenuLosesMoveWhileOpenAndTheModelDecidesTheButtons) {
  Recorder<TToolWindow> palette(nullptr, "palette", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                Rect::FromSize(0, 0, 80, 60));
  ASSERT_TRUE(palette.Create());
  Menu& sm = palette.SystemMenu();
  ASSERT_NE(sm.Find(SC_MOVE), nullptr);
  EXPECT_TRUE(palette.Widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Opening a menu is announced with the menu's address. The window takes Move out at that moment,
  // before the items are shown.
  palette.Send(WM_INITMENU, reinterpret_cast<WParam>(&sm));
  EXPECT_EQ(sm.Find(SC_MOVE), nullptr);
  // 0xFFFF with no menu is the sign that the menu has closed, which is when Move must return.
  palette.Send(WM_MENUSELECT, 0xFFFF, 0);
  ASSERT_NE(sm.Find(SC_MOVE), nullptr);
  // The reference points into the menu's items, so it is read here, before the next edit of the
  // menu.
  const Menu::Item& beforeClose = sm.At(sm.Count() - 2);
  EXPECT_EQ(beforeClose.command, SC_MOVE) << "Move comes back just before Close";
  EXPECT_EQ(palette.Send(WM_NCACTIVATE, 0), 1) << "the caption stays active";
  // Trimming the menu to Move and Close takes the minimise button away.
  sm.Remove(SC_MINIMIZE);
  EXPECT_FALSE(palette.Widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(palette.Widget()->windowFlags() & Qt::WindowCloseButtonHint);
  // Qt hides a widget when its window flags are changed, so the window has to be shown again after
  // such a change.
  EXPECT_TRUE(palette.IsVisible()) << "new window flags do not hide the window";
}

// An owned window, overlapped or pop-up, stays above its owner: the
// desktop hears of the owner only for windows of the kinds that belong to
// another, so an owned window is of such a kind; a window of its own is not.
TEST_F(WindowTest, OwnedWindowsAreOfAKindTheDesktopKeepsAboveTheirOwner) {
  PlainWindow main(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect::FromSize(0, 0, 300, 200));
  ASSERT_TRUE(main.Create());
  // A main window without an owner is a plain Qt::Window; the owned ones below must be of another
  // type.
  EXPECT_EQ(main.Widget()->windowType(), Qt::Window);
  // The first style brings a maximise box with it and the second does not, so the check of the
  // buttons sees both answers.
  for (std::uint32_t style : {WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE}) {
    SCOPED_TRACE(style);
    PlainWindow owned(&main, "owned", style, Rect::FromSize(10, 10, 100, 80));
    ASSERT_TRUE(owned.Create());
    EXPECT_NE(owned.Widget()->windowType(), Qt::Window);
    // The transient parent is the link by which the desktop learns who owns the window.
    EXPECT_EQ(owned.Widget()->windowHandle()->transientParent(), main.Widget()->windowHandle());
    // The frame keeps the buttons the style asks for.
    const bool boxes = (style & WS_MAXIMIZEBOX) != 0;
    EXPECT_EQ(static_cast<bool>(owned.Widget()->windowFlags() & Qt::WindowMaximizeButtonHint), boxes);
    owned.Destroy();
  }
}

TEST_F(WindowTest, TheDisablingRequestDisablesExactlyTheVisibleEnabledPopupsAndTheyComeBack) {
  using Owner = Recorder<TOwnerWindow>;
  Owner main(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect::FromSize(0, 0, 300, 200));
  ASSERT_TRUE(main.Create());
  // Makes one window under the given parent and checks its creation, so the cases below differ
  // only in parent and style.
  auto make = [&](Window* parent, std::uint32_t style) {
    auto* w = new Owner(parent, "w", style, Rect::FromSize(10, 10, 40, 40));
    EXPECT_TRUE(w->Create());
    return w;
  };
  // Each window stands for one reason. Only shown and the grandchild below it qualify: hidden is
  // not visible, alreadyOff is disabled already, child is no pop-up, sender is the one who asks,
  // and notYetCreated does not exist on the screen.
  Owner* shown = make(&main, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  Owner* hidden = make(&main, WS_POPUP | WS_CAPTION);
  Owner* alreadyOff = make(&main, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  alreadyOff->Enable(false);
  Owner* child = make(&main, WS_CHILD | WS_VISIBLE);
  Owner* sender = make(&main, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  Owner* grandchild = make(shown, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  auto* notYetCreated = new Owner(&main, "later", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 5, 5));

  // What the modal dialogs do around their life (DisableOtherWindows and
  // ReenableWindows).
  WindowCollection disabled;
  main.Enable(false);
  disabled.push_back(main.Id());
  // The request passes the sender's id, which is spared, and the address of the list to be filled.
  // It has to be sent and not posted, because the list is a local of the caller.
  main.Send(WM_DISABLEOWNED, sender->Id(), reinterpret_cast<LParam>(&disabled));
  // The main window was entered by hand. The rest comes from the request, which goes on from an
  // owned window to those that it owns.
  EXPECT_EQ(disabled, (WindowCollection{main.Id(), shown->Id(), grandchild->Id()}));
  EXPECT_FALSE(shown->IsEnabled());
  EXPECT_FALSE(grandchild->IsEnabled());
  EXPECT_TRUE(hidden->IsEnabled());
  EXPECT_TRUE(child->IsEnabled());
  EXPECT_TRUE(sender->IsEnabled());
  EXPECT_TRUE(notYetCreated->IsEnabled());

  for (WindowId id : disabled) {
    // The list holds ids and not pointers, so a window destroyed in the meantime is simply not
    // found.
    if (Window* w = Window::FromId(id)) w->Enable(true);
  }
  EXPECT_TRUE(main.IsEnabled());
  EXPECT_TRUE(shown->IsEnabled());
  EXPECT_TRUE(grandchild->IsEnabled());
  // It was not in the list because the request passed over it, so bringing back the listed windows
  // leaves it alone.
  EXPECT_FALSE(alreadyOff->IsEnabled()) << "a window disabled before stays disabled";
}

class AppTest : public testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    ASSERT_EQ(accelerators_.Parse("accelerators Logo\n F3 211\n Shift+F3 2110\n Keypad- 501\nend\n"), std::nullopt);
  }
  std::unique_ptr<TLogoApplication> MakeApp(bool singleInstance = true) {
    // The application calls this function back to make its main window, and a null result says
    // that the creation failed. The lock lies in the test's own directory, so copies started
    // within one test meet each other but no copy running elsewhere.
    return TLogoApplication::Init(
        "NABRE", "Kestrawn", singleInstance,
        [](TLogoApplication&, const std::string& title, std::unique_ptr<Menu>) -> std::unique_ptr<Window> {
          auto w = std::make_unique<Recorder<TOwnerWindow>>(nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                           Rect::FromSize(0, 0, 300, 200));
          if (!w->Create()) return nullptr;
          return w;
        },
        {std::filesystem::path(lockDir_.path().toStdString())});
  }
  Recorder<TOwnerWindow>& Main(TLogoApplication& app) {
    // Valid because the function in MakeApp makes main windows of exactly this type; a test with
    // another kind of main window must not use it.
    return static_cast<Recorder<TOwnerWindow>&>(*app.MainWindow());
  }
  QTemporaryDir lockDir_;
  // The tests hand tables from this set to an application. As a member of the fixture it outlives
  // the application, which is a local of the test.
  AcceleratorSet accelerators_;
};

TEST_F(AppTest, ASecondInstanceEndsWithTheNoticeUnlessItMayRun) {
  auto first = MakeApp();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->FirstInstance());
  EXPECT_EQ(Application(), first.get());
  EXPECT_EQ(first->MainWindow()->Text(), "Kestrawn");
  std::vector<std::string> boxes;
  // The hook answers in place of the box, so nothing blocks and the text can be checked.
  auto old = SetMessageBoxTestHook([&](const MessageBoxRequest& r) {
    boxes.push_back(r.text);
    return IDOK;
  });
  // A refused copy does not return from Init but ends the program, so the call needs RunProgram
  // around it to turn that end into an exit code.
  int code = RunProgram([&] { MakeApp(true); }, [] {});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Kestrawn is already running."});
  boxes.clear();
  // With single instance off the second copy starts without a notice, yet it still knows that it
  // is not the first.
  auto second = MakeApp(false);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->FirstInstance());
  EXPECT_TRUE(boxes.empty());
  // The hook refers to the local list of texts and must not stay in place after the test.
  SetMessageBoxTestHook(old);
}

// The real box, answered as the user answers it: the refused second copy
// ends by itself with its exit code once Enter is pressed on the notice.
// The first copy is another process: here only its lock, so that no window
// of this process gets an event when the notice goes.
TEST_F(AppTest, ARefusedSecondInstanceEndsOnceItsNoticeIsAnswered) {
  InstanceLock first("NABRE", lockDir_.path().toStdString());
  ASSERT_TRUE(first.IsFirstInstance());
  testing::WaitWatchdog watchdog;
  // Arranged before the program starts, because the notice blocks inside MakeApp until it is
  // answered.
  testing::PressKeyInNextMessageBox(Qt::Key_Return);
  int code = RunProgram([&] { MakeApp(true); }, [] {});
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(watchdog.Fired()) << "the answered notice left the program waiting";
}

TEST_F(AppTest, AcceleratorsGoToTheirWindowAndNotToTheFocus) {
  auto app = MakeApp();
  ASSERT_NE(app, nullptr);
  auto& main = Main(*app);
  // The keys are typed into this child, while the accelerators belong to the main window.
  auto* typing = new PlainWindow(&main, "typing", WS_CHILD | WS_VISIBLE, Rect::FromSize(0, 0, 50, 50));
  ASSERT_TRUE(typing->Create());
  app->SetAcceleratorTarget(&main, accelerators_.Find("Logo"));
  PumpUntilIdle();
  main.log.clear();
  testing::TypeKey(*typing, Qt::Key_F3);
  testing::TypeKey(*typing, Qt::Key_F3, Qt::ShiftModifier);
  testing::TypeKey(*typing, Qt::Key_Minus, Qt::KeypadModifier, "-");
  testing::TypeKey(*typing, Qt::Key_Minus, Qt::NoModifier, "-");  // the main keyboard's minus is no accelerator
  app->PumpPendingMessages();
  std::vector<std::pair<int, int>> commands;
  for (const auto& e : main.Of(WM_COMMAND)) commands.push_back({LowWord(e.w), HighWord(e.w)});
  // The high word 1 marks a command as coming from an accelerator. The keypad's minus is one of
  // the three; the same sign on the main keyboard is not.
  EXPECT_EQ(commands, (std::vector<std::pair<int, int>>{{211, 1}, {2110, 1}, {501, 1}}));
  auto keys = typing->Of(WM_KEYDOWN);
  // Of the four keys typed only the last is left for the child, since the three accelerators were
  // taken before dispatch.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].w, vk::OemMinus);
  EXPECT_EQ(typing->Of(WM_CHAR).size(), 1u) << "a key taken as an accelerator types nothing";
  app->SetAcceleratorTarget(nullptr, nullptr);
  testing::TypeKey(*typing, Qt::Key_F3);
  app->PumpPendingMessages();
  // Without a target F3 is an ordinary key again, so the count stays at the three from before.
  EXPECT_EQ(main.Of(WM_COMMAND).size(), 3u);
}

TEST_F(AppTest, AGreyedMenuItemTakesItsAcceleratorWithoutACommand) {
  testing::MenuFixture fixture;
  auto built = fixture.Build();
  ASSERT_TRUE(built);
  auto app = MakeApp();
  ASSERT_NE(app, nullptr);
  auto& main = Main(*app);
  auto menu = BlockLoadMenu(fixture.Block(), "MAIN_MENU");
  main.SetMenu(menu.get());
  AcceleratorSet set;
  // Command 202 is grey in the fixture's menu and 200 is enabled, so F2 tries the refusal and F3
  // the normal way.
  ASSERT_EQ(set.Parse("accelerators T\n F2 202\n F3 200\nend\n"), std::nullopt);
  app->SetAcceleratorTarget(&main, set.Find("T"));
  PumpUntilIdle();
  main.log.clear();
  testing::TypeKey(main, Qt::Key_F2);
  testing::TypeKey(main, Qt::Key_F3);
  app->PumpPendingMessages();
  // Both keys announce the menu first, which gives the window a chance to bring its items up to
  // date before their state is looked at.
  ASSERT_EQ(main.Of(WM_INITMENU).size(), 2u);
  EXPECT_EQ(main.Of(WM_INITMENU)[0].w, reinterpret_cast<WParam>(menu.get()));
  auto commands = main.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LowWord(commands[0].w), 200);
  // The refused F2 is used up as well: it does not come through as a plain key.
  EXPECT_TRUE(main.Of(WM_KEYDOWN).empty());
  // The window was given a bare pointer, and the menu, declared after the application, is
  // destroyed before it. So it is taken off here while both still exist.
  main.SetMenu(nullptr);
}

// A dialog whose handlers the test scripts.
class ScriptDialog : public Dialog {
 public:
  ScriptDialog(Window* parent, std::function<void(ScriptDialog&, const Message&)> script)
      : Dialog(parent, "dialog", Rect::FromSize(20, 20, 100, 80)), script_(std::move(script)) {}
  LResult DefaultHandler(Message& m) override {
    log.push_back(m.id);
    // Runs before the dialog's own handling, so a script can end the dialog or throw before the
    // default sees the message.
    if (script_) script_(*this, m);
    return Dialog::DefaultHandler(m);
  }
  std::vector<MessageId> log;

 private:
  std::function<void(ScriptDialog&, const Message&)> script_;
};

TEST_F(AppTest, AcceleratorsAreSilentWhileAModalDialogRuns) {
  auto app = MakeApp();
  ASSERT_NE(app, nullptr);
  auto& main = Main(*app);
  app->SetAcceleratorTarget(&main, accelerators_.Find("Logo"));
  PumpUntilIdle();
  main.log.clear();
  int keysInDialog = 0;
  // The hook is called once the dialog is up, and here plays the user: it types F3 and then
  // presses OK, without which ExecDialog would not return.
  auto old = SetDialogTestHook([](Dialog& d) {
    testing::TypeKey(d, Qt::Key_F3);
    d.PressButton(IDOK);
  });
  int result = app->ExecDialog(std::make_unique<ScriptDialog>(&main, [&](ScriptDialog&, const Message& m) {
    // F1 + 2 is F3: the key that is an accelerator of the main window must reach the dialog as an
    // ordinary key.
    if (m.id == WM_KEYDOWN && m.wParam == vk::F1 + 2) ++keysInDialog;
  }));
  SetDialogTestHook(old);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(keysInDialog, 1);
  // The target was not taken away, so it is the modal run itself that keeps the accelerators
  // quiet.
  EXPECT_TRUE(main.Of(WM_COMMAND).empty());
  // After the dialog they fire again.
  testing::TypeKey(main, Qt::Key_F3);
  app->PumpPendingMessages();
  EXPECT_EQ(main.Of(WM_COMMAND).size(), 1u);
}

TEST_F(WindowTest, DialogsNestInsideThePumpAndAnswerTheirResults) {
  PlainWindow owner(nullptr, "owner", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 200, 200));
  ASSERT_TRUE(owner.Create());
  constexpr MessageId kOpenInner = WM_USER + 50;
  int innerResult = 0;
  std::vector<std::string> order;
  // Runs for both dialogs and tells them apart by their text. It posts and does not act itself, so
  // the work is done later by the dialog's own pump.
  auto old = SetDialogTestHook([&](Dialog& d) {
    order.push_back("hook " + d.Text());
    if (d.Text() == "inner") {
      d.Post(WM_COMMAND, CommandWParam(7, BN_CLICKED));
    } else {
      d.Post(kOpenInner);
    }
  });
  auto outer = std::make_unique<ScriptDialog>(&owner, [&](ScriptDialog& self, const Message& m) {
    if (m.id == kOpenInner) {
      auto inner = std::make_unique<ScriptDialog>(&self, [](ScriptDialog& d, const Message& im) {
        if (im.id == WM_COMMAND && CommandId(im) == 7) d.EndDialog(7);
      });
      inner->SetText("inner");
      // Blocks inside the outer dialog's handler until the inner one has ended; the outer one goes
      // on only then and cancels itself.
      innerResult = ExecDialog(std::move(inner));
      order.push_back("inner ended");
      self.PressButton(IDCANCEL);
    }
  });
  // Both are constructed with the same text, so the hook depends on this name being set before
  // ExecDialog.
  outer->SetText("outer");
  int result = ExecDialog(std::move(outer));
  SetDialogTestHook(old);
  EXPECT_EQ(innerResult, 7);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(order, (std::vector<std::string>{"hook outer", "hook inner", "inner ended"}));
  // Both runs counted themselves off again, the inner one inside the outer.
  EXPECT_EQ(MessageQueue::Instance().ModalDepth(), 0);
  EXPECT_EQ(owner.Children().size(), 0u) << "ExecDialog destroyed the dialogs";
}

// An answer comes inside Qt's dispatch and queues nothing: the box's wait
// must still end with it, without another event arriving.
TEST_F(WindowTest, AnAnsweredMessageBoxReturnsWithoutFurtherEvents) {
  struct Case {
    MessageBoxButtons buttons;
    bool click;
    int answer;  // clicked, or the key's
    int expected;
  };
  // Enter takes the only button and Escape takes Cancel; the two clicks give the button clicked.
  for (const Case& c : {Case{MessageBoxButtons::Ok, false, Qt::Key_Return, IDOK},
                        Case{MessageBoxButtons::YesNo, true, IDNO, IDNO},
                        Case{MessageBoxButtons::YesNoCancel, true, IDYES, IDYES},
                        Case{MessageBoxButtons::OkCancel, false, Qt::Key_Escape, IDCANCEL}}) {
    // A new watchdog for each case, so a slow case does not use up the time of the next.
    testing::WaitWatchdog watchdog;
    if (c.click) {
      // The answer is arranged first, since ShowMessageBox does not return without one.
      testing::ClickInNextMessageBox(c.answer);
    } else {
      testing::PressKeyInNextMessageBox(c.answer);
    }
    EXPECT_EQ(ShowMessageBox(nullptr, {"text", "caption", MessageBoxKind::Question, c.buttons}), c.expected);
    EXPECT_FALSE(watchdog.Fired()) << "the box waited for another event after its answer";
  }
}

// A dialog ended from inside Qt's dispatch (a signal of a control) ends its
// modal run at once.
TEST_F(WindowTest, ADialogEndedInsideQtsDispatchEndsItsRun) {
  PlainWindow owner(nullptr, "owner", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 200, 200));
  ASSERT_TRUE(owner.Create());
  testing::WaitWatchdog watchdog;
  auto old = SetDialogTestHook([](Dialog& d) {
    // The id is kept and not the reference, because the timer fires later and the dialog might be
    // gone by then. FromId would then give null, and the cast of null stays null.
    WindowId id = d.Id();
    QTimer::singleShot(10, [id] {
      if (auto* dialog = dynamic_cast<Dialog*>(Window::FromId(id))) dialog->EndDialog(5);
    });
  });
  // The script does nothing, so 5 can come only from the timer's callback.
  EXPECT_EQ(ExecDialog(std::make_unique<ScriptDialog>(&owner, [](ScriptDialog&, const Message&) {})), 5);
  SetDialogTestHook(old);
  EXPECT_FALSE(watchdog.Fired());
}

TEST_F(WindowTest, AnExceptionInADialogLeavesThroughExecDialogAfterItsDestruction) {
  PlainWindow owner(nullptr, "owner", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 200, 200));
  ASSERT_TRUE(owner.Create());
  // Posted, so that the exception is thrown inside the dialog's pump and not in the hook.
  auto old = SetDialogTestHook([](Dialog& d) { d.Post(WM_USER + 60); });
  auto dialog = std::make_unique<ScriptDialog>(&owner, [](ScriptDialog&, const Message& m) {
    if (m.id == WM_USER + 60) throw std::runtime_error("resume at the catch frame");
  });
  // ExecDialog owns the dialog, so it must destroy it and count the modal run off while the
  // exception passes through; the checks below look at both.
  EXPECT_THROW(ExecDialog(std::move(dialog)), std::runtime_error);
  // The exception was caught by the line above, so the hook is set back in this case as well.
  SetDialogTestHook(old);
  EXPECT_EQ(MessageQueue::Instance().ModalDepth(), 0);
  EXPECT_TRUE(owner.Children().empty());
}

TEST_F(WindowTest, AMenuBarFollowsItsModelAndSendsCommandsAndInitMenu) {
  testing::MenuFixture fixture;
  auto built = fixture.Build();
  ASSERT_TRUE(built);
  auto menu = BlockLoadMenu(fixture.Block(), "MAIN_MENU");
  PlainWindow w(nullptr, "menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect::FromSize(0, 0, 300, 200));
  ASSERT_TRUE(w.Create());
  // Taken before the menu comes, as the measure for both the loss of height below and its return
  // at the end.
  const Rect client = w.ClientRect();
  w.SetMenu(menu.get());
  // The bar takes its height from the client area; the window itself does not grow.
  EXPECT_EQ(w.ClientRect().Height(), client.Height() - GetSystemMetrics(SM_CYMENU));
  auto* bar = w.Widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  // Searches by the present text on each call, so a changed text is found only if it has reached
  // the Qt action. Gives null when no item matches.
  auto action = [&](const char* text) -> QAction* {
    for (QAction* a : file->actions()) {
      if (a->text() == text) return a;
    }
    return nullptr;
  };
  ASSERT_NE(action("&Print"), nullptr);
  EXPECT_FALSE(action("&Print")->isEnabled());
  EXPECT_TRUE(file->actions()[2]->isSeparator());
  w.log.clear();
  // Opening the menu: WM_INITMENU, whose handler may change the items.
  Menu* model = menu.get();
  // Emitting the signal does what opening the menu would do, without a menu on the screen that
  // would have to be closed again.
  emit file->aboutToShow();
  PumpPendingMessages();
  ASSERT_EQ(w.Of(WM_INITMENU).size(), 1u);
  EXPECT_EQ(w.Of(WM_INITMENU)[0].w, reinterpret_cast<WParam>(model));
  model->Enable(202, MenuState::Enabled);
  model->SetText(200, "&Open...");
  // The edits were made on the model alone; the actions of the bar must follow without another
  // SetMenu.
  EXPECT_TRUE(action("&Print")->isEnabled());
  ASSERT_NE(action("&Open..."), nullptr);
  action("&Open...")->trigger();
  PumpPendingMessages();
  auto commands = w.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LowWord(commands[0].w), 200);
  // The high word tells where a command came from: a menu choice carries kNotifyMenu, where an
  // accelerator carries 1.
  EXPECT_EQ(HighWord(commands[0].w), kNotifyMenu);
  w.SetMenu(nullptr);
  EXPECT_EQ(w.ClientRect(), client);
}

TEST_F(WindowTest, APopupMenuSendsInitMenuFirstAndPostsTheCommandChosen) {
  PlainWindow w(nullptr, "popup owner", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 50, 50));
  ASSERT_TRUE(w.Create());
  Menu menu;
  menu.Append(0, 351, "Pen &up");
  menu.Append(0, 352, "&Move");
  std::vector<std::string> order;
  // Stands in for the user and chooses the second item. It also notes how many WM_INITMENU the
  // window had by then; the 1 proves that the announcement comes before the menu is shown.
  SetPopupMenuTestHook([&](Menu& m, Point at) {
    order.push_back("shown at " + std::to_string(at.x) + "," + std::to_string(at.y) + " with " +
                    std::to_string(w.Of(WM_INITMENU).size()) + " init");
    return m.At(1).command;
  });
  int chosen = TrackPopupMenu(menu, {40, 30}, w);
  SetPopupMenuTestHook(nullptr);
  EXPECT_EQ(chosen, 352);
  EXPECT_EQ(order, std::vector<std::string>{"shown at 40,30 with 1 init"});
  // The command was posted and not sent, so it needs a pump, although the choice itself was
  // returned at once.
  PumpPendingMessages();
  ASSERT_EQ(w.Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(LowWord(w.Of(WM_COMMAND)[0].w), 352);
}

TEST_F(WindowTest, TimersOfAWindowArriveByIdAndDieWithIt) {
  // Made with new because the test deletes it halfway.
  auto* w = new PlainWindow(nullptr, "timers", WS_POPUP, Rect::FromSize(0, 0, 5, 5));
  ASSERT_TRUE(w->Create());
  ASSERT_TRUE(w->SetTimer(4, 10));
  auto deadline = Clock::now() + std::chrono::seconds(30);
  while (w->Of(WM_TIMER).empty() && Clock::now() < deadline) {
    // The wait may end for some other event, so the loop goes by the log and not by the number of
    // waits.
    WaitForEvents(deadline);
    PumpPendingMessages();
  }
  ASSERT_FALSE(w->Of(WM_TIMER).empty());
  EXPECT_EQ(w->Of(WM_TIMER)[0].w, 4u);
  delete w;  // its timer goes with it
  // Four periods of the 10 ms timer. A timer that outlived its window would fire in this time,
  // with nobody left to receive it.
  WaitForEvents(Clock::now() + std::chrono::milliseconds(40));
  PumpPendingMessages();
}

TEST_F(WindowTest, TheCursorStackAndTheVirtualPointer) {
  PushCursor(QCursor(Qt::WaitCursor));
  PushCursor(QCursor(Qt::CrossCursor));
  EXPECT_EQ(CursorStackDepth(), 2);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  // Takes off the cross, and the wait cursor pushed before it shows again.
  PopCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  PopCursor();
  PopCursor();  // one pop too many changes nothing
  EXPECT_EQ(CursorStackDepth(), 0);
  // Null means that no cursor is forced and each widget shows its own.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  SetCursorPos({123, 45});
  EXPECT_EQ(GetCursorPos(), (Point{123, 45}));
}

TEST_F(WindowTest, ClosingAsksTheCloseQueryAndAModelessWindowGoesWithItsWindow) {
  class Refusing : public PlainWindow {
   public:
    using PlainWindow::PlainWindow;
    bool allow = false;
    bool CanClose() override { return allow; }
  };
  Refusing w(nullptr, "closing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect::FromSize(0, 0, 50, 50));
  ASSERT_TRUE(w.Create());
  w.Widget()->close();  // the desktop's close button
  // The close request comes as a message, so the query is asked only when the pump runs.
  PumpPendingMessages();
  EXPECT_TRUE(w.IsCreated()) << "the close query refused";
  w.allow = true;
  // Sent, so the window is gone when the call returns and no pump is needed.
  w.Send(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_FALSE(w.IsCreated());
  // One for both attempts: the refused one destroyed nothing. The object itself is a local and can
  // still be read after its window has gone.
  EXPECT_EQ(w.Of(WM_DESTROY).size(), 1u);

  PlainWindow owner(nullptr, "owner", WS_POPUP, Rect::FromSize(0, 0, 50, 50));
  ASSERT_TRUE(owner.Create());
  auto modeless = std::make_unique<PlainWindow>(&owner, "modeless", WS_POPUP | WS_VISIBLE, Rect::FromSize(0, 0, 9, 9));
  // Noted while the pointer is still held; after release the test may use only the id.
  WindowId id = modeless->Id();
  TLogoApplication* app = nullptr;
  (void)app;
  // The same as MakeWindowChecked, without an application object.
  ASSERT_TRUE(modeless->Create());
  modeless->DeleteOnDestroy();
  // The window now deletes itself when it is destroyed, so the pointer must give it up; otherwise
  // it would be deleted twice.
  modeless.release()->Post(WM_CLOSE);
  PumpPendingMessages();
  PumpPendingMessages();
  EXPECT_EQ(Window::FromId(id), nullptr);
  EXPECT_TRUE(owner.Children().empty());
}

}  // namespace
}  // namespace kestrawn::platform

namespace kestrawn::platform {
namespace {

// Regression: a menu bar that replaced another stayed as narrow as its items.
TEST_F(WindowTest, AMenuBarThatReplacesAnotherSpansTheWindow) {
  testing::MenuFixture fixture;
  auto built = fixture.Build();
  ASSERT_TRUE(built);
  auto first = BlockLoadMenu(fixture.Block(), "MAIN_MENU");
  // A second model with the same items, so a difference in the bar's width can come only from the
  // replacement.
  auto second = BlockLoadMenu(fixture.Block(), "MAIN_MENU");
  PlainWindow w(nullptr, "menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect::FromSize(0, 0, 300, 200));
  ASSERT_TRUE(w.Create());
  w.SetMenu(first.get());
  // Measured with the first bar in place: the second must take over its strip and not take another
  // from the client area.
  const Rect client = w.ClientRect();
  w.SetMenu(second.get());
  auto* bar = w.Widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // The bar must be as wide as the widget, and not just as wide as its two items need.
  EXPECT_EQ(bar->width(), w.Widget()->width());
  EXPECT_EQ(bar->height(), GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(w.ClientRect().Height(), client.Height());
}

// Answers WM_GETMINMAXINFO with tracking limits of its own.
class TrackedWindow : public Window {
 public:
  using Window::Window;
  Point minTrack{150, 90};
  Point maxTrack{400, 300};
  // Counts the questions, so a test can tell that the limits were asked for at all.
  int asked = 0;
  static const MessageTable& Table() {
    static const MessageTable table =
        MessageTable::Of<TrackedWindow>(&MessageTarget::Table(), {{WM_GETMINMAXINFO, &TrackedWindow::OnGetMinMaxInfo}});
    return table;
  }
  const MessageTable& Messages() const override { return Table(); }
  LResult OnGetMinMaxInfo(Message& m) {
    ++asked;
    auto* info = reinterpret_cast<MinMaxInfo*>(m.lParam);
    // Checked on every question: the structure arrives filled with the system's defaults, so a
    // handler that changes one limit leaves the others usable.
    EXPECT_EQ(info->minTrackSize, (Point{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)}))
        << "the defaults come first";
    // Written through the address in lParam, straight into the structure of whoever asks.
    info->minTrackSize = minTrack;
    info->maxTrackSize = maxTrack;
    return 0;
  }
};

// The user drags the window's frame: the desktop resizes the widget.
Rect DraggedTo(Window& w, int widgetWidth, int widgetHeight) {
  w.Widget()->resize(widgetWidth, widgetHeight);
  // The window learns of the new size through events and messages, so its rectangle is right only
  // after these have run.
  PumpUntilIdle();
  return w.WindowRect();
}

TEST_F(WindowTest, TheTrackingLimitsBindTheUserButNotTheProgram) {
  TrackedWindow w(nullptr, "tracked", WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect::FromSize(20, 20, 200, 150));
  ASSERT_TRUE(w.Create());
  PumpUntilIdle();
  EXPECT_GT(w.asked, 0) << "asked before the window is shown";
  // The limits are the whole window's, frame and caption included.
  EXPECT_EQ(DraggedTo(w, 1, 1).Width(), 150);
  EXPECT_EQ(w.WindowRect().Height(), 90);
  EXPECT_EQ(w.ClientRect().Height(), w.Backing().Height()) << "the client area follows the drag";
  // Both directions are cut to the upper limit, 400 by 300.
  EXPECT_EQ(DraggedTo(w, 5000, 5000).Width(), 400);
  EXPECT_EQ(w.WindowRect().Height(), 300);
  // The program may go outside them; the user then drags from there.
  w.Move(Rect::FromSize(20, 20, 100, 60));
  EXPECT_EQ(w.WindowRect(), Rect::FromSize(20, 20, 100, 60));
  // The window was set to 100, below the limit of 150. The drag inward stops at 100 and does not
  // jump up to 150.
  EXPECT_EQ(DraggedTo(w, 1, 1).Width(), 100);
  w.Move(Rect::FromSize(20, 20, 500, 400));
  EXPECT_EQ(w.WindowRect(), Rect::FromSize(20, 20, 500, 400));
  // New limits count from the next time the window is placed.
  w.minTrack = {0, 0};
  w.maxTrack = {kNoTrackLimit, kNoTrackLimit};
  // The size is within the old limits as well; the move is there to make the window ask again.
  w.Move(Rect::FromSize(20, 20, 200, 150));
  const Rect small = DraggedTo(w, 30, 30);
  // Below 100 and 90 now, sizes at which the former limits would have held it.
  EXPECT_LT(small.Width(), 100);
  EXPECT_LT(small.Height(), 90);
  // The widget gets a width of 2000 and the window's rectangle counts the frame as well, hence
  // more than 2000. The former upper limit of 400 is gone too.
  EXPECT_GT(DraggedTo(w, 2000, 1500).Width(), 2000);
}

TEST_F(WindowTest, AScrollCodeAsksForItsPosition) {
  struct Case {
    std::uint16_t code;
    std::uint16_t thumb;
    bool followThumb;
    // Empty means that the scroll code asks for no move, which differs from a request for position
    // 0.
    std::optional<int> to;
  };
  // From position 10 with a page of 4 and a bottom of 30.
  const Case cases[] = {
      {SB_LINEUP, 0, false, 9},          {SB_LINEDOWN, 0, false, 11},     {SB_PAGEUP, 0, false, 6},
      {SB_PAGEDOWN, 0, false, 14},       {SB_TOP, 0, false, 0},           {SB_BOTTOM, 0, false, 30},
      {SB_THUMBPOSITION, 25, false, 25}, {SB_THUMBTRACK, 25, false, {}},  {SB_THUMBTRACK, 25, true, 25},
      {SB_ENDSCROLL, 0, true, {}},       {SB_LINEUP, 0, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.followThumb ? " following the thumb" : ""));
    // A line counts 1 and a page 4, so from 10 the page codes lead to 6 and 14. The thumb's 25
    // counts when it is let go, but during the drag only if the caller follows the thumb. The end
    // of scrolling asks for nothing either way.
    EXPECT_EQ(ScrollTarget(CommandWParam(c.code, c.thumb), 10, 4, 30, c.followThumb), c.to);
  }
}

}  // namespace
}  // namespace kestrawn::platform
