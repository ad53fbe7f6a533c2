// The system's own dialogs in the real main window on Qt's offscreen
// platform, with the interpreter and the turtle world behind them: the
// other windows disabled while a dialog exists, the question, notice, stop
// and error boxes, the input boxes of readlistdialog, messagebox and
// readlistturtle, the entered-lines dialog, the stepping dialog, and the
// find and edit-line dialogs. Each dialog is worked through the dialog
// engine's test driver from inside its modal run.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "platform/system/Menu.h"
#include "core/workspace/Workspace.h"
#include "core/reader/Reader.h"
#include "environment/EnvironmentResources.h"
#include "environment/GraphicsWindow.h"
#include "environment/ProgramBitmaps.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/DialogTemplates.h"
#include "environment/dialogs/InputBoxDialog.h"
#include "environment/dialogs/MessageBoxes.h"
#include "environment/dialogs/SmallDialogs.h"
#include "environment/dialogs/TurtleDialogs.h"
#include "graphics/World.h"
#include "graphics/turtles/TurtleReal.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/GdiObjects.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"
#include "tests/environment/OffscreenProgram.h"
#include "tests/environment/WindowScript.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using platform::testing::ClickItem;
using platform::testing::PressKey;
using platform::testing::TypeInto;

// Nothing reads this value; naming UseQtApp<QApplication> here is what instantiates it.
[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// Runs [script] in every dialog that opens while it exists.
class DialogHook {
 public:
  // The hook captures this, so the object must stay where it is until its destructor has put the
  // previous hook back. The script gets each dialog by an unchecked cast, so it may be used just
  // with dialogs derived from TemplateDialog.
  explicit DialogHook(std::function<void(TemplateDialog&)> script) {
    old_ = SetDialogTestHook([this, script = std::move(script)](Dialog& d) {
      ++opened;
      script(static_cast<TemplateDialog&>(d));
      // A script that leaves its dialog open would hang the test.
      if (!d.Ended()) {
        // A script may have closed the dialog through a posted message, so pending messages are
        // handled before it counts as left open.
        PumpPendingMessages();
        if (!d.Ended()) {
          ADD_FAILURE() << "the dialog was left open";
          // Ends the modal run so that the test can go on and report. The value -2 is none of the
          // answers the tests expect.
          d.EndDialog(-2);
        }
      }
    });
  }
  // Restores the earlier hook rather than clearing it, so hooks in nested scopes work. In tests
  // with several blocks, each block's script is gone before the next one is set.
  ~DialogHook() { SetDialogTestHook(old_); }
  int opened = 0;

 private:
  std::function<void(Dialog&)> old_;
};

// Gives the tests a program with its primitives entered, a printing host whose output can be read
// back, and a beep counter in place of the beep sink.
class DialogsTest : public testing::OffscreenProgram<testing::PrintingHost> {
 protected:
  void SetUp() override {
    // Has to come first: the lines below already use the interpreter that the base class provides.
    OffscreenProgram::SetUp();
    EnterPrimitives();
    // Taken after the primitives are entered, so that roots existing by then are part of the saved
    // count.
    L->savedRootCount = L->roots.Count();
    oldBeep_ = SetBeepSink([this](int) { ++beeps; });
  }
  void TearDown() override {
    // The sink captures the fixture, so it is taken out before the program behind it is torn down.
    SetBeepSink(oldBeep_);
    OffscreenProgram::TearDown();
  }

  // Runs a line as the top level does; answers the error code it left.
  // What the line printed.
  std::string Printed(std::string_view line) {
    // Output gathers in the host, so it is cleared first and the result holds just what this line
    // printed.
    host->written.clear();
    EXPECT_EQ(Run(line), 0) << line;
    return host->written;
  }
  // Reads the position from the turtle's record and not from the screen, so it shows at once
  // whether a step moved the turtle.
  long double TurtleY() {
    core::Node t = core::kNil;
    EXPECT_TRUE(graphics::CurrentTurtle(*L, t));
    return graphics::Real6Value(graphics::TurtleAt(*L, t)->y);
  }

  int beeps = 0;
  std::function<void(int)> oldBeep_;
};

// ---- the base dialog ----

TEST_F(DialogsTest, TheOtherWindowsAreDisabledWhileADialogExistsAndExactlyThoseComeBack) {
  auto popup = [&](bool visible) {
    auto* w = new TOwnerWindow(main.get(), "popup", WS_POPUP | WS_CAPTION | (visible ? WS_VISIBLE : 0u),
                               Rect::FromSize(10, 10, 80, 60));
    EXPECT_TRUE(w->Create());
    return w;
  };
  // Three pop-ups for three outcomes: a visible one that the dialog must disable, a hidden one it
  // must leave alone, and a visible one that is already off.
  Window* shown = popup(true);
  Window* hidden = popup(false);
  Window* off = popup(true);
  off->Enable(false);
  {
    // A dialog without an owner: the main window goes too.
    TNoticeDialog notice(nullptr, "text", "caption");
    // Constructing the dialog is enough to disable the windows, and destroying it brings them
    // back; no modal run takes place in this block.
    EXPECT_FALSE(main->IsEnabled());
    EXPECT_FALSE(shown->IsEnabled());
    EXPECT_TRUE(hidden->IsEnabled());
    // The dialog remembers just the windows it disabled itself. That is why the third pop-up is
    // missing here and is not switched on when the dialog goes.
    EXPECT_EQ(notice.DisabledWindows(), (WindowCollection{main->Id(), shown->Id()}));
  }
  EXPECT_TRUE(main->IsEnabled());
  EXPECT_TRUE(shown->IsEnabled());
  EXPECT_FALSE(off->IsEnabled()) << "a window disabled before stays disabled";

  // A modal run over the main window: the owner is off for the run, the
  // pop-ups for the dialog's life.
  bool mainOff = false, popupOff = false;
  {
    DialogHook hook([&](TemplateDialog& d) {
      // Noted from inside the run, because both windows are enabled again by the time ShowNotice
      // returns.
      mainOff = !main->IsEnabled();
      popupOff = !shown->IsEnabled();
      d.PressButton(IDOK);
    });
    EXPECT_EQ(ShowNotice(nullptr, "text", "caption"), IDOK);
  }
  EXPECT_TRUE(mainOff);
  EXPECT_TRUE(popupOff);
  EXPECT_TRUE(main->IsEnabled());
  EXPECT_TRUE(shown->IsEnabled());
  EXPECT_FALSE(off->IsEnabled());
}

TEST_F(DialogsTest, TheTrimmedSystemMenuHoldsMoveAndClose) {
  TNoticeDialog d(nullptr, "", "");
  TrimSystemMenu(d);
  ASSERT_EQ(d.SystemMenu().Count(), 2u);
  EXPECT_EQ(d.SystemMenu().At(0).command, SC_MOVE);
  EXPECT_EQ(d.SystemMenu().At(1).command, SC_CLOSE);
  EXPECT_EQ(d.SystemMenu().At(1).text, ResourceText(460));
  LocalizeSystemMenu(d);
  // Localizing rebuilds the whole menu and does more than rename the two items that trimming had
  // left.
  EXPECT_EQ(d.SystemMenu().Count(), 9u) << "seven items and two separators";
}

// ---- questions, notices, stop and error boxes ----

TEST_F(DialogsTest, QuestionAndNoticeBoxesAnswerByTheirButtonsAndEscapeGivesTwo) {
  enum class Box { YesNo, YesNoCancel, Notice };
  struct Case {
    Box box;
    // With 0 the script sends the Escape key instead of clicking an item.
    int press;  // a button id, or 0 for Escape
    int answer;
  };
  const Case cases[] = {{Box::YesNo, IDYES, IDYES},          {Box::YesNo, IDNO, IDNO},
                        {Box::YesNo, 0, IDCANCEL},           {Box::YesNoCancel, IDYES, IDYES},
                        {Box::YesNoCancel, IDNO, IDNO},      {Box::YesNoCancel, IDCANCEL, IDCANCEL},
                        {Box::YesNoCancel, 0, IDCANCEL},     {Box::Notice, IDOK, IDOK},
                        {Box::Notice, 0, IDCANCEL}};
  for (const Case& c : cases) {
    // Box and button in one number: YesNoCancel with IDNO, which is 7, shows as 107.
    SCOPED_TRACE(static_cast<int>(c.box) * 100 + c.press);
    std::string caption, message, yes;
    Window* parent = nullptr;
    DialogHook hook([&](TemplateDialog& d) {
      caption = d.Text();
      message = d.GetDlgItemText(101);
      // The notice box has no Yes button, so its OK text is read instead.
      yes = d.GetDlgItemText(c.box == Box::Notice ? IDOK : IDYES);
      parent = d.Parent();
      if (c.press == 0) {
        PressKey(d, 0, Qt::Key_Escape);
      } else {
        ClickItem(d, c.press);
      }
    });
    int answer = 0;
    switch (c.box) {
      case Box::YesNo: answer = AskYesNo(nullptr, "Really?", "Question"); break;
      case Box::YesNoCancel: answer = AskYesNoCancel(nullptr, "Really?", "Question"); break;
      case Box::Notice: answer = ShowNotice(nullptr, "Really?", "Question"); break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(caption, "Question");
    EXPECT_EQ(message, "Really?");
    // The button texts are stored under the numbers of their ids: IDOK is 1 and IDYES is 6.
    EXPECT_EQ(yes, ResourceText(c.box == Box::Notice ? 1 : 6));
    EXPECT_EQ(parent, main.get()) << "no owner means the main window";
  }
}

TEST_F(DialogsTest, TheErrorBoxPicksItsTemplateAndItsOwnButtonCloses) {
  struct Case {
    const char* title;
    const char* detail;
    const char* templateName;
  };
  // The title decides first: without one the box is STOP. With a title, the detail chooses between
  // ERROR and ERROR1.
  const Case cases[] = {{"", "", "STOP"}, {"Error in x", "more", "ERROR"}, {"Error in x", "", "ERROR1"}};
  for (const Case& c : cases) {
    std::string name, caption, detail;
    // Both start as true, so a script that never ran would fail the checks at the end.
    bool helpOn = true, placeOn = true;
    DialogHook hook([&](TemplateDialog& d) {
      name = d.Template().name;
      caption = d.Text();
      detail = d.GetDlgItemText(102);
      helpOn = d.Item(132)->IsEnabled();
      // Item 104 may be absent from a template, which counts as not enabled. Item 132 is read
      // without such a check and so must exist in all three.
      placeOn = d.Item(104) != nullptr && d.Item(104)->IsEnabled();
      // A click of the user's reaches the box's own button.
      ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(ShowErrorDialog(main.get(), c.title, "the message", c.detail), IDCANCEL);
    EXPECT_EQ(name, c.templateName);
    // An empty title falls back to the caption in resource 90.
    EXPECT_EQ(caption, *c.title ? std::string(c.title) : ResourceText(90));
    EXPECT_EQ(detail, c.detail);
    EXPECT_FALSE(helpOn);
    EXPECT_FALSE(placeOn);
  }
}

TEST_F(DialogsTest, AStopWithTheErrorOptionShowsTheStopBox) {
  std::string name, message;
  DialogHook hook([&](TemplateDialog& d) {
    name = d.Template().name;
    message = d.GetDlgItemText(101);
    d.PressButton(IDCANCEL);
  });
  // This option sends the report to a box; the error is set first, as ReportError takes no code of
  // its own.
  L->errors.inDialog = true;
  core::SetError(*L, 25);
  core::ReportError(*L);
  EXPECT_EQ(hook.opened, 1);
  EXPECT_EQ(name, "STOP");
  EXPECT_FALSE(message.empty());
}

// ---- readlistdialog and messagebox ----

TEST_F(DialogsTest, ReadListDialogAnswersTheTypedLineOrTheInitialText) {
  {
    DialogHook hook([&](TemplateDialog& d) {
      EXPECT_EQ(d.Template().name, "INPUT");
      EXPECT_EQ(d.Text(), ResourceText(544));
      EXPECT_EQ(d.GetDlgItemText(102), "");
      // Item 101 is the edit line and 102 the message above it, here and in the other input boxes.
      TypeInto(d, 101, "fd 10");
      PressKey(d, 101, Qt::Key_Return);
    });
    EXPECT_EQ(Printed("show readlistdialog"), "[fd 10]\r\n");
  }
  {
    // Escape keeps the initial text.
    DialogHook hook([&](TemplateDialog& d) {
      EXPECT_EQ(d.GetDlgItemText(101), "a b");
      PressKey(d, 101, Qt::Key_Escape);
    });
    // The third input is the geometry, left empty here, and the fourth is the initial text.
    EXPECT_EQ(Printed("show (readlistdialog \"m \"c [] [a b])"), "[a b]\r\n");
  }
  {
    // A line that does not read as a list keeps the box open with a beep.
    bool openAfterBadLine = false;
    DialogHook hook([&](TemplateDialog& d) {
      // The closing bracket has no opening one, so the line cannot be read as a list and Return
      // must not end the dialog.
      TypeInto(d, 101, "a]");
      PressKey(d, 101, Qt::Key_Return);
      openAfterBadLine = !d.Ended();
      // Selects the whole text, so that the next typing replaces the bad line and is not added to
      // it.
      d.ItemAs<EditControl>(101)->SetSelection(0, -1);
      TypeInto(d, 101, "[a");
      PressKey(d, 101, Qt::Key_Return);
    });
    // The missing closing bracket is supplied and the line itself becomes a list, so "[a" gives a
    // list within a list.
    EXPECT_EQ(Printed("show readlistdialog"), "[[a]]\r\n");
    EXPECT_TRUE(openAfterBadLine);
    EXPECT_EQ(beeps, 1);
  }
}

TEST_F(DialogsTest, BoxInputsAreCheckedBeforeAnyBoxOpens) {
  struct Case {
    const char* line;
    std::uint16_t error;
  };
  // The geometry list is refused with 3 or 7 numbers for readlistdialog and with 9 for messagebox.
  // The cases further down show 9 accepted by the first and 7 by the second.
  const Case cases[] = {
      {"(readlistdialog 1 2 [] 4 5)", 17},
      {"(messagebox)", 7},
      {"(messagebox 1 2 [] 4)", 17},
      {"(messagebox \"a \"b [1 2 3 4 5 6 7 8 9])", 0x0C02},
      {"(readlistdialog \"a \"b [1 2 3 4 5 6 7])", 0x0C02},
      {"(readlistdialog \"a \"b [1 2 3])", 0x0C02},
      {"(messagebox \"a \"b \"x)", 0x0602},
  };
  DialogHook hook([&](TemplateDialog& d) { d.PressButton(IDOK); });
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.error) << c.line;
  // Only the low byte is compared, which carries the error number; the high byte is left open
  // here.
  EXPECT_EQ(Run("(messagebox \"a \"b [0 0 100 80 3])") & 0xFF, 6) << "a frame kind beyond 2";
  // Ten bad lines or fewer make no difference: a refusal must come before the box exists, so the
  // script has not run once so far.
  EXPECT_EQ(hook.opened, 0);
  // The lengths each box takes.
  EXPECT_EQ(Run("make \"x (readlistdialog \"a \"b [1 2 300 200 0 1 2 3 4])"), 0);
  EXPECT_EQ(Run("(messagebox \"a \"b [1 2 300 200 1 1 2])"), 0);
  EXPECT_EQ(Run("messagebox \"hello"), 0);
  // One box for each of the three accepted lines, which also proves that the hook was working
  // during the refused ones.
  EXPECT_EQ(hook.opened, 3);
}

TEST_F(DialogsTest, TheBoxGeometryLaysTheControlsOutAgain) {
  Rect window, client, edit, button;
  bool messageShown = true;
  std::uint32_t style = 0;
  DialogHook hook([&](TemplateDialog& d) {
    window = d.WindowRect();
    client = d.ClientRect();
    // A message box has no edit line, hence the null check; edit then keeps its earlier value.
    // Item rectangles are relative to the client area, which is how the left edge can be -1 while
    // the window stands at 10.
    if (d.Item(101) != nullptr) edit = d.Item(101)->WindowRect();
    button = d.Item(IDOK)->WindowRect();
    messageShown = d.Item(102)->Style() & WS_VISIBLE;
    style = d.Style();
    d.PressButton(IDOK);
  });
  // A height of 0 fits just the edit line.
  EXPECT_EQ(Run("make \"x (readlistdialog \"m \"c [10 20 200 0])"), 0);
  EXPECT_EQ(window.left, 10);
  EXPECT_EQ(window.top, 20);
  EXPECT_EQ(window.Width(), 200);
  // The edit line reaches one pixel beyond the client area on each side, so its own border is cut
  // off. That makes it 2 higher than the client area.
  EXPECT_EQ(client.Height(), edit.Height() - 2) << "the edit covers the client area";
  EXPECT_EQ(edit.left, -1);
  EXPECT_EQ(edit.right, client.right + 1);
  // The button is moved far to the right and not hidden. It still exists, so the script can press
  // it.
  EXPECT_GE(button.left, 32767) << "the button is out of sight";
  EXPECT_FALSE(messageShown);
  // Frame kind 2 and no caption: a window without caption or frame.
  EXPECT_EQ(Run("(messagebox \"m \"|| [10 20 200 100 2])"), 0);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME), 0u);
  EXPECT_EQ(window.Width(), 200);
  EXPECT_TRUE(messageShown);
  EXPECT_LT(button.right, client.right) << "a box tall enough shows its button";
}

// ---- the entered-lines dialog ----

TEST_F(DialogsTest, TheEnteredLinesDialogCopiesDeletesAndWritesBack) {
  LineLog& log = main->EnteredLines();
  log.Append("fd 10");
  log.Append("rt 90");
  // Emptied first, so that the text found afterwards can only come from the dialog's copy button.
  SetClipboardText("");
  {
    // Copy with no selection copies the whole log and closes.
    DialogHook hook([&](TemplateDialog& d) {
      EXPECT_EQ(d.Text(), ResourceText(199));
      ClickItem(d, 101);
    });
    // Send returns after the modal run has ended, so the checks that follow see the finished
    // result.
    main->Send(WM_COMMAND, cmEnteredLines);
    EXPECT_EQ(hook.opened, 1);
  }
  EXPECT_EQ(GetClipboardText().value_or(""), "fd 10\r\nrt 90\r\n");
  {
    // Deleting the first line and closing with Cancel keeps the log.
    DialogHook hook([&](TemplateDialog& d) {
      // "fd 10" and its line end are 7 characters, so this selects exactly the first line.
      d.ItemAs<EditControl>(100)->SetSelection(0, 7);
      ClickItem(d, 102);
      EXPECT_EQ(d.GetDlgItemText(100), "rt 90\r\n");
      ClickItem(d, IDCANCEL);
    });
    main->Send(WM_COMMAND, cmEnteredLines);
  }
  // The dialog works on a copy of the log: the deletion was visible in the edit but did not reach
  // the log.
  EXPECT_EQ(log.Text(), "fd 10\r\nrt 90\r\n");
  {
    // The same with OK shortens it, the last line keeping its end.
    DialogHook hook([&](TemplateDialog& d) {
      // Position 5 lies before the first line end and 14 is the end of the text. What remains is
      // "fd 10" without a line end, and OK adds one when it writes the log back.
      d.ItemAs<EditControl>(100)->SetSelection(5, 14);
      ClickItem(d, 102);
      ClickItem(d, IDOK);
    });
    main->Send(WM_COMMAND, cmEnteredLines);
  }
  EXPECT_EQ(log.Text(), "fd 10\r\n");
  {
    // Delete with no selection empties it; copying nothing beeps and stays.
    bool open = false;
    DialogHook hook([&](TemplateDialog& d) {
      // The order matters: the delete empties the edit, so the copy after it finds nothing, beeps
      // and leaves the dialog open.
      ClickItem(d, 102);
      ClickItem(d, 101);
      open = !d.Ended();
      ClickItem(d, IDOK);
    });
    main->Send(WM_COMMAND, cmEnteredLines);
    EXPECT_TRUE(open);
    EXPECT_EQ(beeps, 1);
  }
  EXPECT_EQ(log.Text(), "");
}

// Every button of the dialog shows its whole text.
TEST_F(DialogsTest, TheEnteredLinesButtonsShowTheirWholeTexts) {
  DialogHook hook([&](TemplateDialog& d) {
    for (int id : {IDOK, IDCANCEL, 101, 103, 102}) {
      SCOPED_TRACE(id);
      auto* button = d.ItemAs<Control>(id);
      // A failure here leaves the script before its closing click; DialogHook then ends the
      // dialog, so the test does not hang.
      ASSERT_NE(button, nullptr);
      std::string text = d.GetDlgItemText(id);
      // The ampersand marks the access key and is not drawn, so it must not count towards the
      // width.
      std::erase(text, '&');
      ASSERT_FALSE(text.empty());
      // Within the bevels on either side.
      EXPECT_LE(button->ControlFont().TextExtent(text).cx, button->ClientRect().Width() - 4) << text;
    }
    ClickItem(d, IDCANCEL);
  });
  main->Send(WM_COMMAND, cmEnteredLines);
  EXPECT_EQ(hook.opened, 1);
}

// ---- stepping ----

TEST_F(DialogsTest, SteppingShowsEachStepAndItsButtonsStopGoOnOrEndStepping) {
  L->workspace.options.stepping = true;
  std::vector<std::string> shown;
  // Captured by reference, so each run below chooses its button by changing this variable first.
  int press = IDCANCEL;
  DialogHook hook([&](TemplateDialog& d) {
    shown.push_back(d.GetDlgItemText(101));
    ClickItem(d, press);
  });
  // Stop: error 25 and no move.
  press = 102;
  // The low byte holds the error number. The dialog comes before the step is carried out, so
  // stopping leaves the turtle at 0.
  EXPECT_EQ(Run("fd 50") & 0xFF, 25);
  EXPECT_EQ(TurtleY(), 0);
  // The default button lets the step run.
  press = IDOK;
  EXPECT_EQ(Run("bk 30"), 0);
  EXPECT_EQ(TurtleY(), -30);
  // Stepping off: this step and every later one run without the dialog.
  press = 103;
  EXPECT_EQ(Run("fd 10 fd 10 rt 90"), 0);
  // From -30 both forward steps are carried out, giving -30 + 10 + 10 = -10.
  EXPECT_EQ(TurtleY(), -10);
  EXPECT_FALSE(L->workspace.options.stepping);
  // The steps appear under their main names although the short ones were typed. The last line adds
  // one entry, since its second and third steps ran without a dialog.
  EXPECT_EQ(shown, (std::vector<std::string>{"forward 50", "back 30", "forward 10"}));
}

TEST_F(DialogsTest, TheSteppingDialogOpensWhereTheUserLeftIt) {
  L->workspace.options.stepping = true;
  std::vector<Point> places;
  DialogHook hook([&](TemplateDialog& d) {
    places.push_back({d.WindowRect().left, d.WindowRect().top});
    // Just the first dialog is moved, as the user would drag it; the second reports where it opens
    // by itself.
    if (places.size() == 1) d.Move(d.WindowRect().Offset(-40, 25));
    d.PressButton(IDOK);
  });
  EXPECT_EQ(Run("fd 1 fd 1"), 0);
  // Stops the test before the two places are indexed.
  ASSERT_EQ(places.size(), 2u);
  const Rect m = main->WindowRect();
  EXPECT_LT(places[0].x, m.right) << "first at the main window's right edge";
  EXPECT_GT(places[0].y, m.top);
  // The new place is the old one moved by -40 and 25, so the position outlives the dialog that was
  // moved.
  EXPECT_EQ(places[1], (Point{places[0].x - 40, places[0].y + 25}));
}

// ---- readlistturtle ----

TEST_F(DialogsTest, ReadListTurtleOpensABoxAtTheTurtle) {
  Rect box;
  std::string initial;
  raster::ColorRef back = 0;
  DialogHook hook([&](TemplateDialog& d) {
    box = d.WindowRect();
    initial = d.GetDlgItemText(101);
    // Paints the edit first, as the pixel is read from its backing image. The point near the top
    // right corner lies away from the short text on the left.
    d.Item(101)->Update();
    back = d.Item(101)->Backing().Pixel(d.Item(101)->ClientRect().right - 2, 1);
    TypeInto(d, 101, "Ana Lu");
    PressKey(d, 101, Qt::Key_Return);
  });
  // The answer holds the typed text alone, so typing replaces the prompt, which stands in the edit
  // as its initial text.
  EXPECT_EQ(Printed("show (readlistturtle [Your name?] 200)"), "[Ana Lu]\r\n");
  EXPECT_EQ(initial, "Your name?");
  EXPECT_EQ(box.Width(), 200);
  const graphics::GraphGeometry& g = windowed->World().geometry;
  const Point centre = main->Graphics().ClientToScreen({g.originX, g.originY});
  // The turtle is still at the origin, so the box must be centred there. The origin is converted
  // to screen coordinates, which the box's rectangle uses too.
  EXPECT_EQ((box.left + box.right) / 2, centre.x);
  EXPECT_EQ(back, GetSysColor(COLOR_WINDOW)) << "black pen on black fill gets the window colour";
  EXPECT_EQ(Printed("show readlistturtle"), "[Ana Lu]\r\n");
  // Without inputs the box has its default width; the script has stored the new rectangle over the
  // first one.
  EXPECT_EQ(box.Width(), 50);
}

TEST_F(DialogsTest, ACancelledTurtleBoxAnswersTheEmptyList) {
  DialogHook hook([&](TemplateDialog& d) { PressKey(d, 101, Qt::Key_Escape); });
  EXPECT_EQ(Printed("show readlistturtle"), "[]\r\n");
  EXPECT_EQ(Run("make \"x (readlistturtle emptyimage)"), 0x0B02) << "a picture is no prompt";
  // Still the one box from the cancelled run: the picture was refused before a second could open.
  EXPECT_EQ(hook.opened, 1);
  // Widths just outside the range at both ends: 0 and 2049 are refused.
  EXPECT_EQ(Run("(readlistturtle \"a 0)") & 0xFF, 6);
  EXPECT_EQ(Run("(readlistturtle \"a 2049)") & 0xFF, 6);
}

TEST_F(DialogsTest, TheMenuOpensTheEnteredLinesAndAboutDialogs) {
  std::unique_ptr<Menu> menu = BlockLoadMenu("MAIN_MENU");
  Menu* holder = menu->HolderOf(cmEnteredLines);
  ASSERT_NE(holder, nullptr);
  for (std::uint16_t command : {cmEnteredLines, cmAbout}) {
    // The holder is looked up for each command, because the two items may stand in different
    // submenus.
    const Menu::Item* item = menu->HolderOf(command)->Find(command);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled()) << command;
  }
  std::vector<std::string> opened;
  std::string version;
  std::pair<int, int> pictureSize;
  int differing = 0;
  DialogHook hook([&](TemplateDialog& d) {
    opened.push_back(d.Template().name);
    if (d.Template().name == "998") {
      EXPECT_EQ(d.Text(), ResourceText(93));
      version = d.GetDlgItemText(102);
      // The Logo picture stands where the grey rectangle was, at its size.
      Control* picture = d.Item(TAboutDialog::kPictureItem);
      ASSERT_NE(picture, nullptr);
      pictureSize = {picture->ClientRect().Width(), picture->ClientRect().Height()};
      picture->Update();
      const raster::ColorBitmap logo = LogoBitmap();
      // Compares at the same coordinates in both images, so the picture must start at the item's
      // top left corner and be drawn without scaling. Differing pixels are counted to give one
      // failure and not thousands.
      for (int y = 0; y < logo.Height(); ++y)
        for (int x = 0; x < logo.Width(); ++x) differing += picture->Backing().Pixel(x, y) != logo.Pixel(x, y);
    }
    PressKey(d, 0, Qt::Key_Escape);
  });
  main->Send(WM_COMMAND, cmEnteredLines);
  main->Send(WM_COMMAND, cmAbout);
  // The names also prove that each command opened its own dialog, once and in this order.
  EXPECT_EQ(opened, (std::vector<std::string>{"BufDialog", "998"}));
  EXPECT_EQ(version, ResourceText(487) + core::kVersionText);
  EXPECT_EQ(pictureSize, std::make_pair(kLogoBitmapSide, kLogoBitmapSide));
  EXPECT_EQ(differing, 0);
}

// ---- find, replace and the edit line ----

TEST_F(DialogsTest, TheFindDialogsShowTheRecordAndWriteItBackOnlyOnOk) {
  FindData data;
  data.findText = "old";
  data.replaceText = "new";
  data.askEach = true;
  {
    DialogHook hook([&](TemplateDialog& d) {
      EXPECT_EQ(d.Template().name, "32529");
      EXPECT_EQ(d.GetDlgItemText(100), "old");
      EXPECT_EQ(d.IsDlgButtonChecked(104), 1);
      TypeInto(d, 102, "x");
      ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(ExecDialog(std::make_unique<TFindDialog>(main.get(), true, data)), IDCANCEL);
  }
  // The typed x went into the dialog alone, since Cancel writes nothing back to the record.
  EXPECT_EQ(data.replaceText, "new");
  {
    DialogHook hook([&](TemplateDialog& d) {
      // The delete command: the character after the caret, or the selection.
      auto* edit = d.ItemAs<EditControl>(100);
      // An empty selection puts the caret after the o, so the command removes the l. With the o
      // selected, the second command removes the selection and leaves "d".
      edit->SetSelection(1, 1);
      edit->Send(WM_COMMAND, 24323);
      EXPECT_EQ(d.GetDlgItemText(100), "od");
      edit->SetSelection(0, 1);
      edit->Send(WM_COMMAND, 24323);
      EXPECT_EQ(d.GetDlgItemText(100), "d");
      ClickItem(d, 101);
      ClickItem(d, IDOK);
    });
    EXPECT_EQ(ExecDialog(std::make_unique<TFindDialog>(main.get(), false, data)), IDOK);
  }
  EXPECT_EQ(data.findText, "d");
  // The click on item 101 reached the record together with the text, as OK writes both back.
  EXPECT_TRUE(data.matchCase);
}

TEST_F(DialogsTest, TheEditLineDialogHandsBackAtMostItsLength) {
  struct Case {
    std::string initial;
    std::string typed;
    std::string result;
  };
  // The limit of 5 holds for typed and for given text alike: "0123456789" comes back as "01234"
  // although nothing was typed.
  const Case cases[] = {{"abc", "", "abc"}, {"", "abcdefgh", "abcde"}, {"0123456789", "", "01234"}};
  for (const Case& c : cases) {
    std::string buffer = c.initial;
    DialogHook hook([&](TemplateDialog& d) {
      if (!c.typed.empty()) TypeInto(d, 101, c.typed);
      PressKey(d, 101, Qt::Key_Return);
    });
    // The dialog writes its result into the buffer passed here, so the string has to outlive the
    // modal run.
    EXPECT_EQ(ExecDialog(std::make_unique<TEditLineDialog>(main.get(), DialogTemplateNamed("EDITLINE"), "caption",
                                                           "prompt", buffer, 5)),
              IDOK);
    EXPECT_EQ(buffer, c.result) << c.initial << "|" << c.typed;
  }
}

}  // namespace
}  // namespace kestrawn::environment
