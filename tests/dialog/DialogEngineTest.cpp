// The dialog engine on the offscreen platform: one template with every
// control kind, worked through the test driver as a user would, the order
// of the notifications, owner-drawn lists, the colour request and the
// dialog's keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "../window/QtTestApp.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/system/Beep.h"
#include "platform/window/TestDriver.h"

namespace kestrawn::platform {
namespace {

// Builds a fresh dialog from Fixture() for each test, drives it with simulated clicks and keys,
// and checks control states, recorded notifications and painted pixels. FixtureDialog sits between
// the controls and TemplateDialog: its DefaultHandler logs or answers some messages and hands the
// others to the base class. SetUp creates and shows the dialog, pumps the queue and then empties
// the log, so a test's notes start after the first focus change. Pixel checks read a window's
// Backing(), which is current only once Paint() has updated the invalid windows. Two tests build
// further dialogs of their own, for list heights and for the modal Escape run.
[[maybe_unused]] const bool qtApp = testing::UseQtApp<QApplication>;

constexpr raster::ColorRef kStaticBack = raster::Rgb(0, 128, 0);
constexpr raster::ColorRef kDialogBack = raster::Rgb(192, 192, 192);

// Every kind of control, by number.
DialogTemplate Fixture() {
  DialogTemplate t;
  t.name = "FIXTURE";
  t.cx = 300;
  t.cy = 200;
  t.style = DS_CENTER;
  // Sets what the plain controls differ in; their text stays empty. A control that needs a text,
  // such as 13, is pushed directly instead.
  auto add = [&](int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy) {
    t.controls.push_back({id, kind, style, x, y, cx, cy, {}, false});
  };
  add(10, ControlKind::Static, SS_LEFT, 5, 5, 80, 10);
  add(11, ControlKind::Static, SS_BLACKFRAME, 90, 5, 30, 20);
  add(12, ControlKind::Static, SS_BLACKRECT, 5, 30, 100, 1);
  t.controls.push_back({13, ControlKind::Static, SS_ICON, 130, 5, 20, 20, "vykricnik", false});
  // The order of these calls is the tab order. The edit is the first control with WS_TABSTOP, so
  // it gets the focus when the dialog opens, and Tab moves on from it to check box 20.
  add(30, ControlKind::Edit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 40, 100, 12);
  add(20, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 60, 60, 12);
  // WS_GROUP opens a radio group here and the next WS_GROUP, on 23, closes it, so 21 and 22
  // exclude each other while the check boxes on either side are left alone.
  add(21, ControlKind::Button, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 75, 60, 12);
  add(22, ControlKind::Button, BS_AUTORADIOBUTTON, 5, 90, 60, 12);
  add(23, ControlKind::Button, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP, 70, 60, 40, 14);
  add(40, ControlKind::ListBox, LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 120, 40, 60, 40);
  // Without LBS_HASSTRINGS an owner-drawn list holds only each item's data value, and without
  // LBS_SORT the items keep the order they were added in. The owner-draw test depends on both when
  // it compares items with its colour array by index.
  add(41, ControlKind::ListBox,
      LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_MULTICOLUMN | LBS_EXTENDEDSEL | WS_BORDER | WS_TABSTOP, 190, 40, 100,
      40);
  add(50, ControlKind::ComboBox, CBS_DROPDOWNLIST | WS_TABSTOP, 120, 90, 60, 50);
  add(60, ControlKind::ScrollBar, SBS_HORZ, 190, 90, 100, 10);
  // Buttons 1 and 2 carry the standard numbers IDOK and IDCANCEL; Return and Escape are tested
  // against them.
  add(1, ControlKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 200, 180, 40, 14);
  add(2, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 250, 180, 40, 14);
  return t;
}

// The defaulted comparison lets a test compare a whole sequence of notes at once, so an extra or
// misplaced notification fails it as well as a missing one.
struct Note {
  MessageId message;
  int id;
  int code;  // the notification, the scroll code, or the drawn item
  friend bool operator==(const Note&, const Note&) = default;
};

// Records what the controls tell it and answers the colour request and the
// owner drawing of list 41.
class FixtureDialog : public TemplateDialog {
 public:
  FixtureDialog() : TemplateDialog(nullptr, Fixture()) {}
  std::vector<Note> notes;
  // The data value of each freed item, in the order the lists gave them up.
  std::vector<std::uintptr_t> deleted;
  std::vector<DrawItem> drawn;
  // Both brushes are members because the colour request is answered with their addresses, which
  // must stay valid after the handler has returned.
  raster::Brush staticBrush = raster::Brush::Solid(kStaticBack);
  raster::Brush dialogBrush = raster::Brush::Solid(kDialogBack);

  std::vector<Note> Of(MessageId id) const {
    std::vector<Note> out;
    for (const Note& n : notes) {
      if (n.message == id) out.push_back(n);
    }
    return out;
  }

  // WM_COMMAND is logged and still reaches the base class, so the dialog's own handling goes on.
  // The other cases that return here end the message with the fixture's answer.
  LResult DefaultHandler(Message& m) override {
    switch (m.id) {
      case WM_COMMAND:
        notes.push_back({m.id, CommandId(m), CommandNotify(m)});
        break;
      case WM_HSCROLL:
        // The id is stored as 0 for scroll messages, so expected notes are written with 0 and not
        // with the bar's number 60.
        notes.push_back({m.id, 0, LowWord(m.wParam)});
        return 0;
      case WM_MEASUREITEM:
        // Each row of list 41 is 10 high; the test divides the client height by the same 10 to
        // count rows.
        reinterpret_cast<MeasureItem*>(m.lParam)->itemHeight = 10;
        return 1;
      case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DrawItem*>(m.lParam);
        drawn.push_back(*d);
        // An item's data value is its colour. Unselected items are filled with it and selected
        // ones with black, so a single pixel tells both which item was drawn and in which state.
        const raster::ColorRef c = static_cast<raster::ColorRef>(d->itemData);
        d->dc->FillRect(d->item, raster::Brush::Solid((d->itemState & ODS_SELECTED) ? raster::kBlack : c));
        return 1;
      }
      case WM_DELETEITEM:
        deleted.push_back(reinterpret_cast<DeleteItem*>(m.lParam)->itemData);
        return 1;
      case WM_CTLCOLOR:
        // The high word of lParam names the kind of control that asks. Statics and the dialog get
        // a brush; the rest get 0, which leaves an edit or a list with its default colour.
        if (HighWord(static_cast<std::uintptr_t>(m.lParam)) == CTLCOLOR_STATIC) {
          return reinterpret_cast<LResult>(&staticBrush);
        }
        if (HighWord(static_cast<std::uintptr_t>(m.lParam)) == CTLCOLOR_DLG) return reinterpret_cast<LResult>(&dialogBrush);
        return 0;
      default:
        break;
    }
    return TemplateDialog::DefaultHandler(m);
  }
};

// Each test gets a shown dialog with an empty log and a beep counter. The beep sink is global, so
// it is swapped in before the dialog exists and put back after it is gone; the lambda holds this
// fixture's address and must not outlive it.
class DialogEngineTest : public testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    oldBeep_ = SetBeepSink([this](int) { ++beeps; });
    dialog = std::make_unique<FixtureDialog>();
    ASSERT_TRUE(dialog->Create());
    dialog->Show(ShowCommand::ShowNormal);
    // Messages still queued from creating and showing the dialog have to be delivered before the
    // log is emptied, or they would turn up among the first test step's notes.
    PumpPendingMessages();
    dialog->notes.clear();
  }
  void TearDown() override {
    dialog.reset();
    SetBeepSink(oldBeep_);
    QueueTest::TearDown();
  }
  // Paints whatever is invalid now.
  void Paint() {
    // Children have images of their own, so updating the dialog alone would leave their pixels
    // stale.
    for (Window* w : dialog->Children()) w->Update();
    dialog->Update();
  }
  std::unique_ptr<FixtureDialog> dialog;
  int beeps = 0;
  std::function<void(int)> oldBeep_;
};

TEST_F(DialogEngineTest, TheDriverWorksEveryControlKind) {
  using namespace testing;
  // Edits: typed text within the limit; the program's text is kept whole.
  auto* edit = dialog->ItemAs<EditControl>(30);
  ASSERT_NE(edit, nullptr);
  edit->SetLimit(5);
  TypeInto(*dialog, 30, "abcdefg");
  EXPECT_EQ(dialog->GetDlgItemText(30), "abcde");
  EXPECT_EQ(beeps, 2) << "each character past the limit beeps";
  dialog->SetDlgItemText(30, "set by the program");
  EXPECT_EQ(dialog->GetDlgItemText(30), "set by the program");
  beeps = 0;
  // Replacing two of the 18 characters with one would shorten the text to 17, but that is still
  // over the limit of 5, so the character is refused and nothing is deleted.
  edit->SetSelection(4, 6);
  TypeInto(*dialog, 30, "X");
  EXPECT_EQ(dialog->GetDlgItemText(30), "set by the program") << "a text past the limit takes no typing";
  EXPECT_EQ(beeps, 1);
  // Home drops the old selection and puts the caret at 0; two Shift+Right steps then select the
  // range 0 to 2, the letters "se".
  PressKey(*dialog, 30, Qt::Key_Home);
  PressKey(*dialog, 30, Qt::Key_Right, Qt::ShiftModifier);
  PressKey(*dialog, 30, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(edit->Selection(), (std::pair<int, int>{0, 2}));
  PressKey(*dialog, 30, Qt::Key_Delete);
  EXPECT_EQ(dialog->GetDlgItemText(30), "t by the program") << "deleting needs no room";
  // The filter answers true for characters it lets in, here all but digits. From "a1b" the 1 is
  // refused with one beep, and the field is emptied first so that the limit of 5 plays no part.
  edit->SetCharFilter([](std::uint8_t c) { return c < '0' || c > '9'; });
  dialog->SetDlgItemText(30, "");
  beeps = 0;
  TypeInto(*dialog, 30, "a1b");
  EXPECT_EQ(dialog->GetDlgItemText(30), "ab");
  EXPECT_EQ(beeps, 1);

  // Check boxes, radio buttons of one group, a push-like check box.
  ClickItem(*dialog, 20);
  EXPECT_EQ(dialog->IsDlgButtonChecked(20), 1);
  ClickItem(*dialog, 21);
  ClickItem(*dialog, 22);
  EXPECT_EQ(dialog->IsDlgButtonChecked(21), 0);
  EXPECT_EQ(dialog->IsDlgButtonChecked(22), 1);
  EXPECT_EQ(dialog->IsDlgButtonChecked(20), 1) << "another group keeps its state";
  ClickItem(*dialog, 23);
  EXPECT_EQ(dialog->IsDlgButtonChecked(23), 1);
  PressKey(*dialog, 23, Qt::Key_Space, {});
  EXPECT_EQ(dialog->IsDlgButtonChecked(23), 1) << "a key press alone is no click";
  TypeInto(*dialog, 23, " ");
  EXPECT_EQ(dialog->IsDlgButtonChecked(23), 0) << "the space character clicks";

  // A sorted list with strings.
  auto* list = dialog->ItemAs<ListBoxControl>(40);
  for (const char* s : {"pear", "Apple", "fig", "banana", "cherry", "date", "elder", "grape"}) list->AddString(s);
  // Sorting ignores case: Apple, banana, cherry, date, elder, fig, grape, pear. That makes index 6
  // "grape", and a search for the prefix "CH" from the start (-1) finds "cherry" at 2.
  EXPECT_EQ(list->ItemText(0), "Apple");
  EXPECT_EQ(list->ItemText(1), "banana");
  ClickListItem(*dialog, 40, 6);
  EXPECT_EQ(list->CurSel(), 6);
  EXPECT_EQ(list->ItemText(list->CurSel()), "grape");
  PressKey(*dialog, 40, Qt::Key_Up);
  EXPECT_EQ(list->CurSel(), 5);
  EXPECT_EQ(list->FindString(-1, "CH"), 2);

  // A drop-down list combo.
  auto* combo = dialog->ItemAs<ComboBoxControl>(50);
  for (const char* s : {"one", "two", "three"}) combo->AddString(s);
  ClickItem(*dialog, 50);
  ASSERT_TRUE(combo->DroppedDown());
  // The open list is a window of its own, so the mouse events go to it directly, in its client
  // coordinates, two pixels inside the second item.
  Window* dropped = combo->List();
  const Rect second = combo->List()->ItemRect(1);
  MousePress(*dropped, {second.left + 2, second.top + 2});
  MouseRelease(*dropped, {second.left + 2, second.top + 2});
  PumpPendingMessages();
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->CurSel(), 1);
  EXPECT_EQ(dialog->GetDlgItemText(50), "two");

  // A scroll-bar control reports and leaves its thumb to the program.
  auto* bar = dialog->ItemAs<ScrollBarControl>(60);
  bar->SetRange(0, 10);
  const Rect r = bar->ClientRect();
  dialog->notes.clear();
  // Two pixels from the right end is on the arrow button. The press reports SB_LINEDOWN and the
  // release SB_ENDSCROLL; the position stays 0 because no handler here moves the thumb.
  ClickAt(*dialog, 60, {r.right - 2, r.Height() / 2});
  EXPECT_EQ(dialog->Of(WM_HSCROLL), (std::vector<Note>{{WM_HSCROLL, 0, SB_LINEDOWN}, {WM_HSCROLL, 0, SB_ENDSCROLL}}));
  EXPECT_EQ(bar->Position(), 0);
}

TEST_F(DialogEngineTest, NotificationsComeInTheOrderTheDialogsRelyOn) {
  using namespace testing;
  // The program's text reaches the dialog's change handling before the
  // call returns.
  dialog->SetDlgItemText(30, "x");
  ASSERT_EQ(dialog->Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(dialog->Of(WM_COMMAND)[0], (Note{WM_COMMAND, 30, EN_CHANGE}));
  dialog->notes.clear();

  // A click: the focus notification, then the click.
  ClickItem(*dialog, 20);
  // Edit 30 still has the focus from the dialog's opening, so it reports losing it before the
  // check box reports its click.
  EXPECT_EQ(dialog->Of(WM_COMMAND), (std::vector<Note>{{WM_COMMAND, 30, EN_KILLFOCUS}, {WM_COMMAND, 20, BN_CLICKED}}));
  dialog->notes.clear();

  // A double click on a list item: the selection, then the double click.
  auto* list = dialog->ItemAs<ListBoxControl>(40);
  for (const char* s : {"a", "b", "c"}) list->AddString(s);
  DoubleClickListItem(*dialog, 40, 1);
  // The exact comparison also shows that moving the focus from the check box to the list adds no
  // note of its own.
  EXPECT_EQ(dialog->Of(WM_COMMAND), (std::vector<Note>{{WM_COMMAND, 40, LBN_SELCHANGE}, {WM_COMMAND, 40, LBN_DBLCLK}}));
  dialog->notes.clear();

  // Selections made by the program tell nothing.
  list->SetCurSel(2);
  dialog->ItemAs<ComboBoxControl>(50)->SetCurSel(-1);
  EXPECT_TRUE(dialog->Of(WM_COMMAND).empty());
}

TEST_F(DialogEngineTest, OwnerDrawnListsAskTheOwnerToMeasureDrawAndFree) {
  using namespace testing;
  auto* list = dialog->ItemAs<ListBoxControl>(41);
  EXPECT_EQ(list->ItemHeight(), 10) << "the owner's WM_MEASUREITEM answer";
  const raster::ColorRef colours[] = {raster::Rgb(255, 0, 0),   raster::Rgb(0, 0, 255),   raster::Rgb(0, 255, 0),
                                      raster::Rgb(255, 255, 0), raster::Rgb(0, 255, 255), raster::Rgb(255, 0, 255),
                                      raster::Rgb(128, 0, 0),   raster::Rgb(0, 128, 0),   raster::Rgb(0, 0, 128),
                                      raster::Rgb(128, 128, 0)};
  for (raster::ColorRef c : colours) list->AddString({}, c);
  // The data value is read as four bytes, lowest first. Rgb(0, 0, 255) is 0x00FF0000, hence 00 00
  // FF 00; the explicit length 4 is needed because the string would otherwise end at its first
  // zero byte.
  EXPECT_EQ(list->ItemText(1), std::string("\x00\x00\xFF\x00", 4)) << "an item without a string reads as its data";
  // Several columns: the rows that fit, then the next column.
  const int rows = list->ClientRect().Height() / 10;
  // At least two rows and fewer than ten make sure that the ten items spill into a second column,
  // which the checks below read.
  ASSERT_GE(rows, 2);
  ASSERT_LT(rows, 10);
  list->SetColumnWidth(20);
  // Rows count from 0, so item number [rows] is the first of the second column: x 20, the column
  // width, and y 0.
  EXPECT_EQ(list->ItemRect(rows), Rect::FromSize(20, 0, 20, 10));

  // Earlier paints may have left entries, so the record is emptied and the whole list invalidated;
  // the count of ten then belongs to this one paint.
  dialog->drawn.clear();
  list->Invalidate();
  Paint();
  ASSERT_EQ(dialog->drawn.size(), 10u) << "every item of the columns shown";
  EXPECT_EQ(dialog->drawn[2].itemData, colours[2]);
  EXPECT_EQ(dialog->drawn[2].controlType, ODT_LISTBOX);
  // x 5 falls in the first column and x 25 in the second, both in the top row, so these pixels
  // belong to items 0 and [rows].
  EXPECT_EQ(list->Backing().Pixel(5, 5), colours[0]);
  EXPECT_EQ(list->Backing().Pixel(25, 5), colours[rows]);

  // Extended selection: a click, then Shift with a click.
  ClickListItem(*dialog, 41, 0);
  ClickListItem(*dialog, 41, 2, Qt::ShiftModifier);
  // The plain click sets the anchor at 0 and the Shift click selects from there to 2. The Ctrl
  // click that follows toggles item 1 alone, leaving 0 and 2.
  EXPECT_EQ(list->SelectedItems(), (std::vector<int>{0, 1, 2}));
  ClickListItem(*dialog, 41, 1, Qt::ControlModifier);
  EXPECT_EQ(list->SelectedItems(), (std::vector<int>{0, 2}));
  Paint();
  EXPECT_EQ(list->Backing().Pixel(5, 5), raster::kBlack) << "selected items are drawn with ODS_SELECTED";

  // Every item that leaves the list is given back to the owner.
  list->DeleteString(3);
  EXPECT_EQ(dialog->deleted, (std::vector<std::uintptr_t>{colours[3]}));
  // Emptying the list frees the nine items left after the single deletion, which brings the record
  // to ten.
  list->ResetContent();
  EXPECT_EQ(dialog->deleted.size(), 10u);
  list->AddString({}, 77);
  // Destroy ends the window but not the C++ object, so the record can still be read afterwards.
  dialog->Destroy();
  EXPECT_EQ(dialog->deleted.back(), 77u) << "a list destroyed with its dialog frees its items";
}

// A list box shows whole items only: it gives up the part of a row at its
// foot unless its style asks it to keep the height it was given.
TEST_F(DialogEngineTest, ListsShrinkToWholeItemsUnlessTheyKeepTheirHeight) {
  // Each height is given to two lists at the same place that differ only in LBS_NOINTEGRALHEIGHT.
  // The one that keeps its height serves as the measure for the other, so no pixel size has to be
  // written down here.
  DialogTemplate t;
  t.name = "LISTS";
  t.cx = 200;
  t.cy = 120;
  const int heights[] = {37, 40, 43, 61};
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t style = LBS_NOTIFY | WS_BORDER | WS_VSCROLL;
    t.controls.push_back({100 + i, ControlKind::ListBox, style, 5 + 45 * i, 5, 40, heights[i], {}, false});
    t.controls.push_back(
        {200 + i, ControlKind::ListBox, style | LBS_NOINTEGRALHEIGHT, 5 + 45 * i, 5, 40, heights[i], {}, false});
  }
  TemplateDialog lists(nullptr, t);
  ASSERT_TRUE(lists.Create());
  int shrunk = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(heights[i]);
    auto* whole = lists.ItemAs<ListBoxControl>(100 + i);
    auto* kept = lists.ItemAs<ListBoxControl>(200 + i);
    const int item = whole->ItemHeight();
    const int given = kept->ClientRect().Height();
    ASSERT_GT(given, item);
    // With rows of 16 and 74 pixels given, for example, 74 % 16 is 10 and the list keeps 64, four
    // whole rows. The top edge and the width must not change.
    EXPECT_EQ(whole->ClientRect().Height(), given - given % item);
    EXPECT_EQ(whole->WindowRect().top, kept->WindowRect().top);
    EXPECT_EQ(whole->WindowRect().Width(), kept->WindowRect().Width());
    shrunk += given % item != 0;
  }
  EXPECT_GT(shrunk, 0) << "some of the heights are no whole number of rows";
  lists.Destroy();
}

TEST_F(DialogEngineTest, TheDialogsBrushPaintsItsBackgroundAndStatics) {
  dialog->SetDlgItemText(10, "Label");
  dialog->Invalidate();
  Paint();
  auto* label = dialog->Item(10);
  // The far right of the top row is clear of the short label text, so the pixel shows the brush
  // and not a letter.
  EXPECT_EQ(label->Backing().Pixel(label->ClientRect().right - 1, 0), kStaticBack);
  // The controls start at x 5, so a pixel at x 1 near the bottom is bare dialog background.
  EXPECT_EQ(dialog->Backing().Pixel(1, dialog->ClientRect().bottom - 2), kDialogBack);
  // The separator is a line of the frame colour; the edit keeps the
  // window colour, which the dialog did not answer for.
  EXPECT_EQ(dialog->Item(12)->Backing().Pixel(3, 0), GetSysColor(COLOR_WINDOWFRAME));
  auto* edit = dialog->Item(30);
  EXPECT_EQ(edit->Backing().Pixel(edit->ClientRect().right - 2, 2), GetSysColor(COLOR_WINDOW));
  // A picture drawn after the painting stays in the control's image.
  DrawIntoWindow(*dialog->Item(11), [](raster::DeviceContext& dc) {
    dc.FillRect({2, 2, 6, 6}, raster::Brush::Solid(raster::Rgb(1, 2, 3)));
  });
  EXPECT_EQ(dialog->Item(11)->Backing().Pixel(3, 3), raster::Rgb(1, 2, 3));
  EXPECT_EQ(dialog->Item(11)->Backing().Pixel(0, 0), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(DialogEngineTest, EnterTabAndTheDefaultButton) {
  using namespace testing;
  EXPECT_EQ(dialog->DefaultId(), 1);
  EXPECT_EQ(dialog->FocusItem()->ControlId(), 30) << "the first tab stop has the focus";
  PressKey(*dialog, 30, Qt::Key_Return);
  EXPECT_EQ(dialog->Of(WM_COMMAND).back(), (Note{WM_COMMAND, 1, BN_CLICKED}));
  // Changing the default id has to move both the button's default look and the command that Return
  // sends; the lines below check each.
  dialog->Send(DM_SETDEFID, 2);
  // The id is in the low word of the answer; the high word carries a flag and is cut off before
  // comparing.
  EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(dialog->Send(DM_GETDEFID))), 2);
  EXPECT_TRUE(dialog->ItemAs<ButtonControl>(2)->IsDefault());
  EXPECT_FALSE(dialog->ItemAs<ButtonControl>(1)->IsDefault());
  PressKey(*dialog, 30, Qt::Key_Return);
  EXPECT_EQ(dialog->Of(WM_COMMAND).back(), (Note{WM_COMMAND, 2, BN_CLICKED}));
  PressKey(*dialog, 30, Qt::Key_Tab);
  EXPECT_EQ(dialog->FocusItem()->ControlId(), 20);
  PressKey(*dialog, 20, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(dialog->FocusItem()->ControlId(), 30);
  EXPECT_EQ(dialog->ItemAs<EditControl>(30)->HasFocus(), true);
  EXPECT_EQ(dialog->ItemAs<ButtonControl>(20)->HasFocus(), false);
}

TEST_F(DialogEngineTest, ItemNumbersReadAsThePlatformReadsThem) {
  struct Case {
    const char* text;
    bool isSigned;
    std::optional<long> value;
  };
  // Values are held to 16 bits: signed reading ends at 32767 and unsigned at 65535. Blanks around
  // the number are skipped, while an empty text, a trailing letter or a minus sign in an unsigned
  // reading gives no value at all.
  const Case cases[] = {{"42", true, 42},       {" 42 ", true, 42},     {"-7", true, -7},
                        {"-7", false, std::nullopt}, {"", true, std::nullopt}, {"4x", true, std::nullopt},
                        {"32767", true, 32767}, {"32768", true, std::nullopt}, {"65535", false, 65535},
                        {"65536", false, std::nullopt}};
  for (const Case& c : cases) {
    dialog->SetDlgItemText(30, c.text);
    EXPECT_EQ(dialog->GetDlgItemInt(30, c.isSigned), c.value) << '"' << c.text << '"';
  }
  dialog->SetDlgItemInt(30, -12);
  EXPECT_EQ(dialog->GetDlgItemText(30), "-12");
}

TEST_F(DialogEngineTest, EscapeAnswersCancelUnlessTheCancelButtonIsDisabled) {
  auto run = [](bool disableCancel, bool hideCancel) {
    auto d = std::make_unique<TemplateDialog>(nullptr, Fixture());
    // ExecDialog takes ownership of the dialog and returns only when it has ended, so the key
    // press has to come from a hook that runs while the dialog is shown.
    auto old = SetDialogTestHook([&](Dialog& shown) {
      auto& t = static_cast<TemplateDialog&>(shown);
      if (hideCancel) t.ShowItem(2, false);
      if (disableCancel) t.EnableItem(2, false);
      testing::PressKey(t, 30, Qt::Key_Escape);
      // If Escape was refused, nothing else would end the modal run. The 99 closes it and cannot
      // be mistaken for IDCANCEL.
      if (!t.Ended()) t.EndDialog(99);
    });
    int result = ExecDialog(std::move(d));
    SetDialogTestHook(old);
    return result;
  };
  EXPECT_EQ(run(false, false), IDCANCEL);
  EXPECT_EQ(run(false, true), IDCANCEL) << "a hidden cancel button still answers";
  EXPECT_EQ(run(true, false), 99);
  // The single beep comes from the run with the disabled button; the two that were cancelled make
  // no sound.
  EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace kestrawn::platform
