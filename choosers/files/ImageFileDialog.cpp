// The image-file dialog over the common open dialog: the thumbnail lists,
// the chosen entry and phases, the range text, the directories button and
// the cursor trial.
#include "choosers/files/ImageFileDialog.h"

#include <QCursor>
#include <algorithm>
#include <memory>

#include "choosers/files/FileChooserParts.h"
#include "choosers/files/FileChooserTemplates.h"
#include "choosers/files/Thumbnails.h"
#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"
#include "graphics/images/Masks.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"
#include "platform/dialog/DialogFont.h"
#include "platform/dialog/common/FileDialog.h"
#include "platform/raster/Cursor.h"
#include "platform/system/Beep.h"

namespace kestrawn::choosers {

using namespace platform;
using environment::DialogText;

namespace {

constexpr int kChosenLabel = 1221;
constexpr int kChosenName = 1222;
constexpr int kVariableLabel = 1223;
constexpr int kFilesLabel = 1224;
constexpr int kVariableList = 1220;
constexpr int kPhaseList = 110;
constexpr int kShowPhases = 122;
constexpr int kChoosePhases = 123;
constexpr int kRangeText = 124;
constexpr int kTryCursor = 125;
constexpr int kDirectoriesButton = 112;
constexpr raster::ColorRef kCursorListGrey = 0xF0F0F0;
// A key in the trial button while a trial is on.
constexpr MessageId kEndTrial = WM_USER + 104;

// The trial button tells the dialog of a key while a trial is on, since
// the keys go to the focused control, not to the dialog.
class TrialButton : public ButtonControl {
 public:
  TrialButton(Window* parent, const ControlTemplate& t, Rect rect, const bool& trying)
      : ButtonControl(parent, t, rect), trying_(trying) {}
  // Returning 0 swallows the key, so a Space that ends the trial does not also press the button
  // and start the next one. Outside a trial the button behaves normally.
  LResult DefaultHandler(Message& m) override {
    if (trying_ && (m.id == WM_KEYDOWN || m.id == WM_SYSKEYDOWN)) {
      if (Window* dialog = Parent()) dialog->Send(kEndTrial);
      return 0;
    }
    return ButtonControl::DefaultHandler(m);
  }

 private:
  // A reference to the flag in the ImageHook record, so the button sees each start and end without
  // being told. The record must therefore outlive the button.
  const bool& trying_;
};

// State of one image dialog. variablesMode says which of the two lists chosenName came from, and
// LoadPhaseList and StartTrial read their pictures from that same list.
struct ImageHook {
  FileChooserSetting setting;
  ChooserHookState state;
  int code = 0;
  bool cursorMode = false;
  bool variablesMode = false;
  // The entry shown in label 1222: ":" and a variable, or a double quote
  // and a file's name without its extension; and the chosen phases.
  std::string chosenName;
  // Phase numbers count from 1. An empty set means that no restriction was made: none or all of
  // the phases are selected, or choosing is switched off.
  PhaseSet chosenSet;
  // What the dialog was confirmed with (the lists are emptied after it).
  std::string confirmedName;
  PhaseSet confirmedSet;
  // The phases in the phase list.
  std::unique_ptr<graphics::PhaseArray> phases;
  // Kept as a member because the colour message hands out its address, which must stay valid after
  // the hook returns.
  raster::Brush listGrey = raster::Brush::Solid(kCursorListGrey);
  // The cursor trial.
  bool trying = false;
  bool downShown = false;
  QCursor upCursor, downCursor;
};

// The interpreter may be null in the setting, so callers have to test it before they come here.
core::Interp& Lof(ImageHook& h) { return *h.setting.L; }

ListBoxControl* List(FileDialog& d, int id) { return d.ItemAs<ListBoxControl>(id); }

// Empty stands for both a missing list and a list without a selection, and the callers treat the
// two alike.
std::string SelectedText(FileDialog& d, int id) {
  ListBoxControl* list = List(d, id);
  if (list == nullptr || list->CurSel() < 0) return {};
  return list->ItemText(list->CurSel());
}

// Only the last dot counts, so "a.b.lgw" gives "a.b". A name whose only dot comes first, such as
// ".lgw", is kept whole rather than becoming empty.
std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Only A to Z change, independent of the locale; accented Windows-1252 letters stay as they are.
std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The names of the variables whose value is a picture of at least one
// image, buried ones only while buried names are shown.
std::vector<std::string> PictureVariables(core::Interp& L) {
  std::vector<std::string> names;
  core::ForEachWord(L, [&](core::Node record) {
    const auto* r = core::At<core::WordRecord>(L, record);
    if (r->flags & core::kFlagSecret) return;
    if ((r->flags & core::kFlagBuriedVariable) && !L.dict.showBuried) return;
    // The value is tested for nil and for being a picture before its length is asked for, so
    // PictureLength only sees pictures.
    if (r->value == core::kNil || !core::IsPicture(L, r->value)) return;
    if (graphics::PictureLength(L, r->value) < 1) return;
    names.emplace_back(core::RecordName(L, record));
  });
  return names;
}

// Rebuilds the chosen set and its text from the list's present selection. It has to run after each
// change of the list or of the two boxes, since confirming copies chosenSet without looking at the
// list again.
void UpdateRangeText(ImageHook& h, FileDialog& d) {
  h.chosenSet.Clear();
  ListBoxControl* list = List(d, kPhaseList);
  if (d.IsDlgButtonChecked(kShowPhases) && d.IsDlgButtonChecked(kChoosePhases) && list != nullptr) {
    const std::vector<int> selected = list->SelectedItems();
    std::string text = "[]";
    // Selecting nothing and selecting everything both leave the set empty and show "[]". With five
    // items and the first and third selected, the indexes 0 and 2 go in as phases 1 and 3.
    if (!selected.empty() && static_cast<int>(selected.size()) < list->Count()) {
      for (int k : selected) h.chosenSet.Add(k + 1);
      text = PhaseRangeText(h.chosenSet);
      // Only the displayed text is shortened, to 25 characters and three dots; the set keeps all
      // the chosen phases.
      if (text.size() > 25) text = text.substr(0, 25) + "...";
    }
    d.SetDlgItemText(kRangeText, text);
  } else {
    d.SetDlgItemText(kRangeText, "");
  }
  // The list is redrawn because DrawListItem shows the selection only while both boxes are
  // checked, so a change of a box alters how unchanged items look.
  if (list != nullptr) list->Invalidate();
}

// The list items hold indexes into the phase array, so the items go first and the array after
// them.
void EmptyPhaseList(ImageHook& h, FileDialog& d) {
  if (ListBoxControl* list = List(d, kPhaseList)) list->ResetContent();
  h.phases.reset();
}

// Fills the phase list from the entry selected in the list that variablesMode names. The old
// content is gone even when nothing can be loaded, and the new items are unselected, so callers
// select them and then update the range text.
void LoadPhaseList(ImageHook& h, FileDialog& d) {
  EmptyPhaseList(h, d);
  ListBoxControl* list = List(d, kPhaseList);
  if (list == nullptr || h.setting.L == nullptr) return;
  core::Interp& L = Lof(h);
  h.phases = std::make_unique<graphics::PhaseArray>(graphics::World(L).gdi);
  if (h.variablesMode) {
    const std::string entry = SelectedText(d, kVariableList);
    if (!entry.empty()) graphics::PhasesFromVariable(L, entry, *h.phases, h.cursorMode);
  } else {
    const std::string entry = SelectedText(d, kFileList);
    if (!entry.empty()) graphics::LoadShapeFileToPhases(L, d.Directory() + "/" + entry, *h.phases, h.cursorMode);
  }
  const raster::Font& font = DialogFont(d.Template().fontPoints);
  // The column starts at the width of a three-digit label plus 4 and grows to the widest phase, so
  // neither the numbers nor the pictures are cut off.
  int column = font.TextExtent("000").cx + 4;
  for (int i = 0; i < h.phases->Count(); ++i) {
    column = std::max(column, h.phases->entries[static_cast<std::size_t>(i)].width);
    // The text is empty because the items are drawn by DrawListItem, which finds the phase through
    // the index stored as item data.
    list->AddString("", static_cast<std::uintptr_t>(i));
  }
  list->SetColumnWidth(column);
}

void SelectAllPhases(FileDialog& d) {
  // Index -1 addresses all the items of a multiple-selection list at once.
  if (ListBoxControl* list = List(d, kPhaseList); list != nullptr && list->Count() > 0) list->SetSel(-1, true);
}

// Makes the selected item of one list the dialog's choice and brings the label, the name, the
// phase list and the range text into line with it. With no selection the earlier choice stays.
void ChooseEntry(ImageHook& h, FileDialog& d, int listId) {
  const bool variable = listId == kVariableList;
  const std::string entry = SelectedText(d, listId);
  if (entry.empty()) return;
  // Outside the load-image code, a selection in the other list switches the mode and the label
  // over to it.
  if (h.code != kLoadImageCode && variable != h.variablesMode) {
    h.variablesMode = variable;
    d.SetDlgItemText(kChosenLabel, DialogText(variable ? 468 : 467));
  }
  // Under kLoadImageCode the mode stays on files, so a selection in the variable list ends here
  // without becoming the choice.
  if (h.variablesMode != variable) return;
  // The file House.LGW is shown as a double quote and house, the variable pic as :pic.
  // OpenImageDialog later tells the two apart by the leading colon.
  h.chosenName = variable ? ":" + entry : "\"" + LowerAscii(WithoutExtension(entry));
  d.SetDlgItemText(kChosenName, h.chosenName);
  if (d.IsDlgButtonChecked(kShowPhases)) {
    LoadPhaseList(h, d);
    if (d.IsDlgButtonChecked(kChoosePhases)) SelectAllPhases(d);
    UpdateRangeText(h, d);
  }
}

// ---- the cursor trial ----

std::optional<QCursor> CursorOf(core::Interp& L, const graphics::PhaseEntry& e) {
  graphics::TurtleWorld& W = graphics::World(L);
  const raster::CursorHandle handle = graphics::ImageToCursor(W.guarded, e.hotX, e.hotY, e.bitmap, e.mask);
  if (!handle) return std::nullopt;
  std::optional<QCursor> cursor;
  if (auto image = W.gdi.Get(handle)) cursor = raster::ToQCursor(*image);
  // The handle is needed only for the conversion. It is deleted whether or not the image was
  // found, while the QCursor is returned by value.
  W.gdi.Delete(handle);
  return cursor;
}

void ShowTrialCursor(ImageHook& h, bool down) {
  // Mouse moves arrive in great number, so nothing happens unless the state really changes.
  if (!h.trying || h.downShown == down) return;
  h.downShown = down;
  // Popping before pushing keeps exactly one trial cursor on the stack, which is what the single
  // PopCursor in EndTrial expects.
  PopCursor();
  PushCursor(down ? h.downCursor : h.upCursor);
}

void EndTrial(ImageHook& h, FileDialog& d) {
  if (!h.trying) return;
  // Cleared before the rest, so that a further call while the capture is being released returns at
  // the test above and the cursor is popped only once.
  h.trying = false;
  PopCursor();
  Window::ReleaseCapture();
  // The trial can also end while the dialog is being destroyed, when the button may already be
  // gone.
  if (d.Item(kTryCursor) != nullptr) {
    d.SetDlgItemText(kTryCursor, DialogText(179));
    d.CheckDlgButton(kTryCursor, 0);
  }
}

// Either starts the trial completely or changes nothing but the check mark. Both cursors are made
// before any state is set, so a failure needs no undoing.
void StartTrial(ImageHook& h, FileDialog& d) {
  if (h.trying || h.setting.L == nullptr) {
    d.CheckDlgButton(kTryCursor, h.trying ? 1 : 0);
    return;
  }
  // Unchecked until the trial really runs, so each early return below leaves the button in its
  // resting state.
  d.CheckDlgButton(kTryCursor, 0);
  int up = 1, down = 2;
  if (d.IsDlgButtonChecked(kChoosePhases)) {
    ListBoxControl* list = List(d, kPhaseList);
    const std::vector<int> selected = list != nullptr ? list->SelectedItems() : std::vector<int>{};
    if (selected.empty()) return;
    // The first two selected phases serve as the up and down cursors: items 2 and 4 give phases 3
    // and 5. A single selected phase serves for both.
    up = selected[0] + 1;
    down = selected.size() > 1 ? selected[1] + 1 : up;
  }
  // The phases again as images (the list holds them as cursor planes).
  core::Interp& L = Lof(h);
  graphics::PhaseArray phases(graphics::World(L).gdi);
  const bool read = h.variablesMode
                        ? graphics::PhasesFromVariable(L, SelectedText(d, kVariableList), phases, false)
                        : graphics::LoadShapeFileToPhases(L, d.Directory() + "/" + SelectedText(d, kFileList), phases,
                                                          false);
  // The numbers come from the defaults or from the list, not from this fresh reading, so they are
  // checked before they index the entries.
  if (!read || up > phases.Count() || down > phases.Count()) return;
  std::optional<QCursor> upCursor = CursorOf(L, phases.entries[static_cast<std::size_t>(up - 1)]);
  std::optional<QCursor> downCursor = CursorOf(L, phases.entries[static_cast<std::size_t>(down - 1)]);
  if (!upCursor || !downCursor) return;
  h.upCursor = *upCursor;
  h.downCursor = *downCursor;
  h.trying = true;
  // The recorded state has to match the cursor pushed next, because ShowTrialCursor skips a change
  // to the state already recorded.
  h.downShown = IsKeyDown(1);
  PushCursor(h.downShown ? h.downCursor : h.upCursor);
  d.SetDlgItemText(kTryCursor, DialogText(180));
  d.CheckDlgButton(kTryCursor, 1);
  // Keys come to the trial button, which ends the trial on any of them.
  d.SetFocusItem(kTryCursor);
  // With the mouse captured, moves and presses outside the dialog reach TrialMessage too. EndTrial
  // releases the capture.
  d.SetCapture();
}

// While the trial holds the mouse every mouse message comes to the dialog:
// the trial follows the left button and ends on the other buttons and on a
// press on the trial button.
std::optional<LResult> TrialMessage(ImageHook& h, FileDialog& d, Message& m) {
  // Outside a trial nothing is taken, so keys and clicks reach the dialog as usual.
  if (!h.trying) return std::nullopt;
  switch (m.id) {
    case kEndTrial:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      EndTrial(h, d);
      return 0;
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign: with the mouse captured, a point left of or above the
      // dialog has negative coordinates, which would otherwise read as large positive ones.
      const Point at{static_cast<short>(LowWord(static_cast<std::uintptr_t>(m.lParam))),
                     static_cast<short>(HighWord(static_cast<std::uintptr_t>(m.lParam)))};
      // A child's window rectangle is in its dialog's client coordinates.
      if (Control* button = d.Item(kTryCursor)) {
        if (button->WindowRect().Contains(at)) {
          // The press is swallowed after the trial ends, so the same click cannot press the button
          // and start another trial.
          EndTrial(h, d);
          return 0;
        }
      }
      ShowTrialCursor(h, true);
      return std::nullopt;
    }
    case WM_LBUTTONUP:
      ShowTrialCursor(h, false);
      return std::nullopt;
    case WM_MOUSEMOVE:
      // The button state carried by each move puts the cursor right even if a press or release was
      // missed.
      ShowTrialCursor(h, (m.wParam & MK_LBUTTON) != 0);
      return std::nullopt;
    default: return std::nullopt;
  }
}

// ---- drawing ----

void DrawListItem(ImageHook& h, FileDialog& d, const DrawItem& item) {
  if (item.itemId < 0 || h.setting.L == nullptr) return;
  core::Interp& L = Lof(h);
  graphics::TurtleWorld& W = graphics::World(L);
  const raster::Font& font = DialogFont(d.Template().fontPoints);
  const bool phaseList = item.controlId == kPhaseList;
  const raster::ColorRef back = phaseList && h.cursorMode ? kCursorListGrey : GetSysColor(COLOR_WINDOW);
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  std::string label;
  if (item.itemAction == ODA_DRAWENTIRE) item.dc->FillRect(item.item, raster::Brush::Solid(back));
  ListBoxControl* list = List(d, item.controlId);
  if (phaseList) {
    // Phases stay selected in the list while choosing is off, but then they mean nothing and are
    // not shown as selected.
    selected = selected && d.IsDlgButtonChecked(kShowPhases) && d.IsDlgButtonChecked(kChoosePhases);
    label = std::to_string(item.itemId + 1);
    const std::size_t at = item.itemData;
    // The array may be missing or shorter than the list expects while the content is being
    // replaced, so the index is checked before use.
    if (item.itemAction == ODA_DRAWENTIRE && h.phases && at < h.phases->entries.size()) {
      DrawThumbnail(W.gdi, *item.dc, item.item, h.phases->entries[at]);
    }
  } else if (list != nullptr) {
    const std::string entry = list->ItemText(item.itemId);
    graphics::ShapePreview preview;
    if (item.controlId == kVariableList) {
      label = entry;
      if (h.code == kLoadImageCode) selected = false;
      if (item.itemAction == ODA_DRAWENTIRE && graphics::PeekShapeVariable(L, entry, preview)) {
        DrawThumbnail(W.gdi, *item.dc, item.item, preview.first);
      }
    } else {
      label = WithoutExtension(entry);
      if (item.itemAction == ODA_DRAWENTIRE && graphics::PeekShapeFile(L, d.Directory() + "/" + entry, preview, true)) {
        DrawThumbnail(W.gdi, *item.dc, item.item, preview.first);
        // The bitmap and mask of a file preview are needed for this one drawing only, and are
        // deleted at once so that scrolling a long directory does not pile them up.
        if (preview.first.bitmap) W.gdi.Delete(preview.first.bitmap);
        if (preview.first.mask) W.gdi.Delete(preview.first.mask);
        const auto& title = W.images.shapeFile.title;
        // The first byte of the title is its length and the text follows: 3, C, A, T gives "CAT".
        // At most 7 characters are used, and a length of 0 keeps the file name as the label.
        if (title[0] > 0) label.assign(reinterpret_cast<const char*>(&title[1]), std::min<std::size_t>(title[0], 7));
      }
    }
  }
  DrawThumbnailLabel(*item.dc, font, item.item, label, selected, (item.itemState & ODS_FOCUS) != 0, back);
}

// ---- set-up ----

void InitDialog(ImageHook& h, FileDialog& d) {
  d.SetText(DialogText(33));
  d.SetDlgItemText(kDirectoriesButton, DialogText(34));
  d.SetDlgItemText(kChosenLabel, DialogText(467));
  d.SetDlgItemText(kFilesLabel, DialogText(35));
  d.SetDlgItemText(kVariableLabel, DialogText(36));
  d.SetDlgItemText(kShowPhases, DialogText(37));
  d.SetDlgItemText(kChoosePhases, DialogText(161));
  if (h.cursorMode) {
    d.SetDlgItemText(kTryCursor, DialogText(179));
  } else {
    d.ShowItem(kTryCursor, false);
  }
  d.CheckDlgButton(kChoosePhases, 0);
  UpdateRangeText(h, d);

  const int height = ThumbnailItemHeight(DialogFont(d.Template().fontPoints));
  for (int id : {kFileList, kVariableList, kPhaseList}) {
    if (ListBoxControl* list = List(d, id)) {
      list->SetItemHeight(height);
      list->SetColumnWidth(kThumbnailColumn);
    }
  }
  ListBoxControl* files = List(d, kFileList);
  ListBoxControl* variables = List(d, kVariableList);
  // The load-image code offers no variables, and without an interpreter there are none to ask for;
  // either way the empty list leads to the files-only layout below.
  const std::vector<std::string> names =
      h.code != kLoadImageCode && h.setting.L != nullptr ? PictureVariables(Lof(h)) : std::vector<std::string>{};
  const int border = 2 * GetSystemMetrics(SM_CYBORDER);
  const int bar = GetSystemMetrics(SM_CYHSCROLL);
  if (!names.empty() && variables != nullptr) {
    for (const std::string& n : names) variables->AddString(n);
    // Each list one row high.
    for (ListBoxControl* list : {files, variables}) {
      if (list == nullptr) continue;
      const Rect r = list->WindowRect();
      // One row is the item height plus the horizontal scroll bar and both borders.
      list->Move(Rect::FromSize(r.left, r.top, r.Width(), height + bar + border));
    }
  } else {
    d.ShowItem(kVariableList, false);
    d.ShowItem(kVariableLabel, false);
    if (files != nullptr) {
      const Rect r = files->WindowRect();
      // Without variables, the file list takes two rows of thumbnails and the other list with its
      // label is hidden.
      files->Move(Rect::FromSize(r.left, r.top, r.Width(), 2 * height + bar + border));
    }
  }
  SetUpAnswerButtons(h.setting.runEnabled, h.setting.okEnabled, d);
  TrimSystemMenuOf(d);
  // The first item of each shown list is selected and chosen, as a Space
  // in the list would.
  for (int id : {kFileList, kVariableList}) {
    ListBoxControl* list = List(d, id);
    // A hidden list must not make a choice, hence the visibility test. With both lists shown the
    // variables come second, so the first variable ends up as the choice.
    if (list == nullptr || !(list->Style() & WS_VISIBLE) || list->Count() == 0) continue;
    list->SetCurSel(0);
    // The notification is sent by hand so that the choice goes through ChooseEntry, with the same
    // effects as a user's selection.
    d.Send(WM_COMMAND, CommandWParam(static_cast<std::uint16_t>(id), LBN_SELCHANGE), static_cast<LParam>(list->Id()));
  }
}

void ShowDirectories(FileDialog& d) {
  d.EnableItem(kDirectoriesButton, false);
  for (int id : {kFileDriveCombo, kFileCurrentDirectory, kFileDirectoryList}) {
    if (id != kFileDriveCombo) d.ShowItem(id, true);
  }
  if (Control* dirs = d.Item(kFileDirectoryList)) {
    const Rect r = d.WindowRect();
    // The list's right edge is in dialog coordinates and is converted to the screen to compare
    // with the dialog's own edge. The dialog only grows to take in the directory list and keeps
    // its width if it is already wide enough.
    const int right = d.ClientToScreen({dirs->WindowRect().right, 0}).x + 3 * GetSystemMetrics(SM_CXDLGFRAME);
    d.Move(Rect{r.left, r.top, std::max(r.right, right), r.bottom});
    d.SetFocusItem(kFileDirectoryList);
  }
}

std::optional<LResult> ImageHookProc(ImageHook& h, FileDialog& d, Message& m) {
  // The trial sees each message first, since it has to take keys and clicks that the cases below
  // would treat otherwise.
  if (auto trial = TrialMessage(h, d, m)) return trial;
  switch (m.id) {
    case WM_INITDIALOG:
      InitDialog(h, d);
      return 1;
    case WM_CTLCOLOR:
      // Only the phase list in cursor mode gets the grey of DrawListItem, so that the space
      // between and after its items matches them. The other controls go to the shared colouring.
      if (h.cursorMode && HighWord(static_cast<std::uintptr_t>(m.lParam)) == CTLCOLOR_LISTBOX &&
          LowWord(static_cast<std::uintptr_t>(m.lParam)) == kPhaseList) {
        auto* dc = reinterpret_cast<raster::DeviceContext*>(m.wParam);
        dc->SetBkColor(kCursorListGrey);
        return reinterpret_cast<LResult>(&h.listGrey);
      }
      return GreyControlColour(h.state, m);
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DrawItem*>(m.lParam);
      if (item->controlId != kFileList && item->controlId != kVariableList && item->controlId != kPhaseList) break;
      DrawListItem(h, d, *item);
      return 1;
    }
    case WM_DELETEITEM: {
      // A new directory: nothing is chosen until an entry is.
      const auto* item = reinterpret_cast<const DeleteItem*>(m.lParam);
      // Items leave the file list when its directory changes. chosenName is cleared at the first
      // of them, so the rest of the deletions skip this work. A chosen variable does not depend on
      // the directory and stays.
      if (item->controlId == kFileList && !h.variablesMode && !h.chosenName.empty()) {
        h.chosenName.clear();
        d.SetDlgItemText(kChosenName, "");
        EmptyPhaseList(h, d);
        UpdateRangeText(h, d);
      }
      return 1;
    }
    case WM_DESTROY:
      EndTrial(h, d);
      return std::nullopt;
    case WM_COMMAND: {
      const int id = CommandId(m);
      const std::uint16_t code = CommandNotify(m);
      if (id == 107 || id == 113) return CommonHookMessage(h.state, d, m);
      if (id == IDOK) {
        // Without a choice OK only beeps and the dialog stays open, so a confirmed dialog always
        // has a confirmedName.
        if (h.chosenName.empty()) {
          MessageBeep(0);
          return 1;
        }
        h.state.result = 107;
        // Copied now because closing the dialog empties the file list, and the item deletions then
        // clear chosenName and chosenSet.
        h.confirmedName = h.chosenName;
        h.confirmedSet = h.chosenSet;
        // A variable needs no file name: the dialog ends here.
        if (h.variablesMode) {
          d.EndDialog(IDOK);
          return 1;
        }
        // A file goes on to the dialog's own OK, which produces the full path found in
        // request.file afterwards.
        return std::nullopt;
      }
      if ((id == kFileList || id == kVariableList) && code == LBN_SELCHANGE) {
        ChooseEntry(h, d, id);
        return std::nullopt;
      }
      if (id == kVariableList && code == LBN_DBLCLK) {
        // Sent as a command rather than ended here, so a double click passes the same checks and
        // copies as OK.
        d.Send(WM_COMMAND, CommandWParam(IDOK, BN_CLICKED), 0);
        return 1;
      }
      if (id == kShowPhases && code == BN_CLICKED) {
        if (d.IsDlgButtonChecked(kShowPhases)) {
          LoadPhaseList(h, d);
          if (d.IsDlgButtonChecked(kChoosePhases)) SelectAllPhases(d);
        } else {
          EmptyPhaseList(h, d);
        }
        // Comes after the list has been filled or emptied, because the text is worked out from the
        // list's selection.
        UpdateRangeText(h, d);
        return 1;
      }
      if (id == kChoosePhases && code == BN_CLICKED) {
        if (d.IsDlgButtonChecked(kChoosePhases)) {
          // Choosing needs visible phases, so this box switches the other one on and loads the
          // list itself. Unchecking it leaves the phases shown.
          if (!d.IsDlgButtonChecked(kShowPhases)) {
            d.CheckDlgButton(kShowPhases, 1);
            LoadPhaseList(h, d);
          }
          SelectAllPhases(d);
        }
        UpdateRangeText(h, d);
        return 1;
      }
      if (id == kPhaseList && code == LBN_SELCHANGE) {
        if (d.IsDlgButtonChecked(kShowPhases) && d.IsDlgButtonChecked(kChoosePhases)) UpdateRangeText(h, d);
        return 1;
      }
      if (id == kPhaseList && code == LBN_DBLCLK) {
        d.Send(WM_COMMAND, CommandWParam(IDOK, BN_CLICKED), 0);
        return 1;
      }
      if (id == kDirectoriesButton && code == BN_CLICKED) {
        ShowDirectories(d);
        return 1;
      }
      if (id == kTryCursor && code == BN_CLICKED) {
        if (h.cursorMode) StartTrial(h, d);
        return 1;
      }
      return std::nullopt;
    }
    default: break;
  }
  return std::nullopt;
}

}  // namespace

// On success name is either a variable with its leading colon or the full path of a file, and
// phases is replaced by the confirmed set, empty for no restriction. On cancel name is emptied and
// phases keeps its value.
int OpenImageDialog(const FileChooserSetting& setting, std::string& name, int code,
                    const std::string& initialDirectory, bool cursorMode, PhaseSet& phases) {
  auto hook = std::make_shared<ImageHook>();
  hook->setting = setting;
  hook->code = code;
  hook->cursorMode = cursorMode;

  OpenFileName request;
  request.owner = setting.parent;
  request.filters = {{DialogText(3241), "*.lgw"}};
  request.initialDirectory = initialDirectory;
  request.defaultExtension = "lgw";
  request.flags = OFN_HIDEREADONLY;
  request.dialogTemplate = FileChooserTemplate("FILEOPENI");
  request.controls = [hook](FileDialog& d, const ControlTemplate& t, const Rect& r) -> Control* {
    // The button gets a reference into the hook record, which the closures and the local pointer
    // keep alive for as long as the dialog exists.
    if (t.id == kTryCursor && t.kind == ControlKind::Button) return new TrialButton(&d, t, r, hook->trying);
    return nullptr;
  };
  request.hook = [hook](FileDialog& d, Message& m) { return ImageHookProc(*hook, d, m); };

  OtherWindowsDisabled disabled(setting.parent);
  const bool ok = GetOpenFileName(request);
  // The phase bitmaps are released as soon as the dialog is over, on cancel as well, instead of
  // waiting for the last closure to go.
  hook->phases.reset();
  if (!ok) {
    name.clear();
    return kChooserCancel;
  }
  phases = hook->confirmedSet;
  if (!hook->confirmedName.empty() && hook->confirmedName.front() == ':') {
    name = hook->confirmedName;
  } else {
    name = request.file;
    if (setting.L != nullptr && setting.L->workspace.options.autopath) {
      const std::size_t slash = name.find_last_of('/');
      // With autopath on, the directory of the chosen file becomes the image path: "/pics/a.lgw"
      // gives "/pics" and "/a.lgw" gives "/". At most 80 characters are kept.
      setting.L->files.imagePath = name.substr(0, std::min<std::size_t>(slash == 0 ? 1 : slash, 80));
    }
  }
  return hook->state.result;
}

}  // namespace kestrawn::choosers
