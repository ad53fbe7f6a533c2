// The phase chooser.
#include "choosers/files/PhaseChooser.h"

#include <memory>

#include "choosers/files/FileChooserParts.h"
#include "choosers/files/FileChooserTemplates.h"
#include "choosers/files/Thumbnails.h"
#include "core/Interp.h"
#include "core/heap/Roots.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Pictures.h"
#include "platform/dialog/DialogFont.h"

namespace kestrawn::choosers {

using namespace platform;
using environment::DialogText;

namespace {

// Offers the phases of a picture in a one-row owner-drawn list and hands back the chosen one as
// text. RunPhaseChooser roots the shape and runs the dialog; SetupWindow fills the list,
// WM_DRAWITEM brings each item to DrawPhase, and a double-click or the run button goes through
// Finish, where CanClose writes the text before the dialog ends. List indexes count from 0, the
// phase numbers shown and answered from 1.
constexpr int kPhaseList = 110;
constexpr int kRunButton = 107;

}  // namespace

// Holds references to the text and the shape, so both variables must outlive the dialog.
TPhaseChooser::TPhaseChooser(const FileChooserSetting& setting, std::string& text, const core::Node& shape,
                             int currentPhase)
    : TBaseDialog(setting.parent, FileChooserTemplate("ChSetPhase")),
      setting_(setting),
      text_(text),
      shape_(shape),
      currentPhase_(currentPhase) {
  text_.clear();
}

void TPhaseChooser::SetupWindow() {
  TBaseDialog::SetupWindow();
  SetText(DialogText(197));
  SetDlgItemText(kRunButton, DialogText(3));
  SetDlgItemText(IDOK, DialogText(4));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(132, DialogText(5));
  EnableItem(132, false);
  auto* list = ItemAs<ListBoxControl>(kPhaseList);
  if (list != nullptr && setting_.L != nullptr) {
    // Phases beyond kMaxPhases get no item. The strings stay empty because DrawPhase paints each
    // item from its index.
    const int n = std::min(graphics::PictureLength(*setting_.L, shape_), graphics::kMaxPhases);
    for (int i = 0; i < n; ++i) list->AddString("", static_cast<std::uintptr_t>(i));
    list->SetColumnWidth(kThumbnailColumn);
    const int height = ThumbnailItemHeight(DialogFont(Template().fontPoints));
    list->SetItemHeight(height);
    // One row: the item, the scroll bar and the borders.
    const Rect r = list->WindowRect();
    list->Move(Rect::FromSize(r.left, r.top, r.Width(),
                              height + GetSystemMetrics(SM_CYHSCROLL) + 2 * GetSystemMetrics(SM_CYBORDER)));
    // Phase 3 selects index 2; a phase outside 1..n selects nothing, and CanClose then refuses
    // until the user picks one.
    if (currentPhase_ >= 1 && currentPhase_ <= n) list->SetCurSel(currentPhase_ - 1);
  }
  EnableItem(kRunButton, setting_.runEnabled);
  EnableItem(IDOK, setting_.okEnabled);
  SetDefaultId(setting_.runEnabled ? kRunButton : IDOK);
  TrimSystemMenuOf(*this);
}

// Refuses while nothing is selected. Index 4 becomes the text 5 before the base class is asked, so
// a refusal there leaves the text filled.
bool TPhaseChooser::CanClose() {
  auto* list = ItemAs<ListBoxControl>(kPhaseList);
  if (list == nullptr || list->CurSel() < 0) return false;
  text_ = std::to_string(list->CurSel() + 1);
  return TBaseDialog::CanClose();
}

void TPhaseChooser::Finish(int result) {
  if (CanClose()) EndDialog(result);
}

void TPhaseChooser::DrawPhase(const DrawItem& item) {
  // An empty list can ask for its focus to be drawn with item -1, which names no phase.
  if (item.itemId < 0 || setting_.L == nullptr) return;
  core::Interp& L = *setting_.L;
  // Only a full draw erases the item and reads the picture; a change of selection or focus needs
  // just the label below.
  if (item.itemAction == ODA_DRAWENTIRE) {
    item.dc->FillRect(item.item, raster::Brush::Solid(GetSysColor(COLOR_WINDOW)));
    const core::Node image = graphics::PictureImage(L, shape_, item.itemId);
    if (image != core::kNil) {
      const graphics::ImageView v = graphics::ReadImage(L, image);
      DrawThumbnail(graphics::World(L).gdi, *item.dc, item.item,
                    graphics::PhaseEntry{v.bitmap, v.mask, v.width, v.height, v.hotX, v.hotY, {}});
    }
  }
  DrawThumbnailLabel(*item.dc, DialogFont(Template().fontPoints), item.item, std::to_string(item.itemId + 1),
                     item.itemState & ODS_SELECTED, item.itemState & ODS_FOCUS, GetSysColor(COLOR_WINDOW));
}

LResult TPhaseChooser::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DrawItem*>(m.lParam);
      if (item->controlId != kPhaseList) break;
      DrawPhase(*item);
      return 1;
    }
    case WM_COMMAND:
      if (CommandId(m) == kPhaseList && CommandNotify(m) == LBN_DBLCLK) {
        Finish(setting_.runEnabled ? kRunButton : IDOK);
        return 0;
      }
      if (CommandId(m) == kRunButton && CommandNotify(m) == BN_CLICKED) {
        Finish(kRunButton);
        return 0;
      }
      break;
    default: break;
  }
  return TBaseDialog::DefaultHandler(m);
}

int RunPhaseChooser(const FileChooserSetting& setting, std::string& text, core::Node shape, int currentPhase) {
  if (setting.L == nullptr) return kChooserCancel;
  // The dialog reads the shape at every drawing, and a collection may run
  // while it is open.
  core::Rooted root(*setting.L, shape);
  // The dialog refers to this function's own parameter, the variable rooted above, which lives
  // until ExecDialog has returned.
  const int result = ExecDialog(std::make_unique<TPhaseChooser>(setting, text, shape, currentPhase));
  // CanClose may have filled the text before the dialog was cancelled after all, so it is emptied
  // again here.
  if (result != kChooserRun && result != kChooserInsert) {
    text.clear();
    return kChooserCancel;
  }
  return result;
}

}  // namespace kestrawn::choosers
