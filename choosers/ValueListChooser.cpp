// The value-list chooser base.
#include "choosers/ValueListChooser.h"

#include "choosers/ChooserTemplates.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/system/Beep.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::choosers {

using namespace platform;

// Keeps lists of numbers in step with their edits and turns the edits into one answer text.
// AddValueList records each list and edit as a pair; OnCommand walks the pairs, writing a clicked
// item's number into its edit and passing a typed change to SyncListWithEdit. CanClose reads the
// edits alone, so a number that matches no item can still be the answer if the validator takes it.
// A help topic of 0 stands for the request's own code.
TValueListChooser::TValueListChooser(Window* parent, const char* templateName, ChooserRequest& request,
                                     std::uint16_t helpTopic)
    : TChooserDialog(parent, ChooserTemplate(templateName), request, helpTopic != 0 ? helpTopic : request.code) {}

// Built on the first call and chained to the base table, so messages other than these two still
// reach the base's handlers.
const MessageTable& TValueListChooser::Table() {
  static const MessageTable table = MessageTable::Of<TValueListChooser>(
      &TChooserDialog::Table(),
      {{WM_COMMAND, &TValueListChooser::OnCommand}, {WM_DRAWITEM, &TValueListChooser::OnDrawItem}});
  return table;
}

void TValueListChooser::SetupCommon() { SetupButtons(); }

void TValueListChooser::AddValueList(int listId, int editId, const std::string& initial, int low, int high,
                                     int columns, int selected, ItemDataFn itemData, EditValidator validator) {
  pairs_.push_back({listId, editId, low, high, itemData});
  SetValidator(editId, std::move(validator));
  if (auto* e = ItemAs<EditControl>(editId)) e->SetLimit(kValueEditLimit);
  if (auto* list = ItemAs<ListBoxControl>(listId)) {
    const Rect client = list->ClientRect();
    const int count = high - low + 1;
    int rows = count;
    if (columns > 1) {
      list->SetColumnWidth(client.Width() / columns);
      rows = count / columns + (count % columns != 0 ? 1 : 0);
    }
    // The rows share the list's height evenly: 0 to 15 in 3 columns is 16 items, 16 / 3 = 5 with a
    // remainder, so 6 rows. The floor of 1 avoids a division by zero for an empty range.
    list->SetItemHeight(client.Height() / std::max(rows, 1));
    for (int v = low; v <= high; ++v) list->AddString({}, itemData(v));
    if (selected != -1) list->SetCurSel(selected);
  }
  // The text goes in last, so a change notice it raises finds the pair and its items in place.
  SetDlgItemText(editId, initial);
}

int TValueListChooser::PairOfEdit(int editId) const {
  for (std::size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].editId == editId) return static_cast<int>(i);
  return -1;
}

void TValueListChooser::SyncListWithEdit(std::size_t n) {
  if (n >= pairs_.size()) return;
  const Pair& p = pairs_[n];
  auto* list = ItemAs<ListBoxControl>(p.listId);
  if (list == nullptr) return;
  const std::string text = GetDlgItemText(p.editId);
  for (int k = 0; k < list->Count(); ++k) {
    if (std::to_string(static_cast<std::int32_t>(list->ItemData(k))) == text) {
      if (list->CurSel() != k) list->SetCurSel(k);
      return;
    }
  }
  list->SetCurSel(-1);
}

LResult TValueListChooser::OnCommand(Message& m) {
  const int id = CommandId(m);
  const std::uint16_t code = CommandNotify(m);
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    const Pair& p = pairs_[i];
    if (id == p.listId) {
      if (code == LBN_DBLCLK) {
        Finish(kRunButton);
        return 0;
      }
      if (code == LBN_SELCHANGE) {
        auto* list = ItemAs<ListBoxControl>(p.listId);
        if (list != nullptr && list->CurSel() >= 0)
          SetDlgItemInt(p.listId - 2, static_cast<long>(list->ItemData(list->CurSel()) & 0xFFFF), false);
        return 0;
      }
    }
    if (id == p.editId && code == EN_CHANGE) {
      SyncListWithEdit(i);
      EditChanged(id);
      return 0;
    }
  }
  return TChooserDialog::OnCommand(m);
}

LResult TValueListChooser::OnDrawItem(Message& m) {
  const auto* item = reinterpret_cast<const DrawItem*>(m.lParam);
  // The message counts as handled even when there is nothing to draw.
  if (item != nullptr && item->itemId >= 0 && item->dc != nullptr) DrawListItem(*item);
  return 1;
}

// Checks the pairs in order and stops at the first that fails: an empty edit refuses quietly, a
// rejected one beeps and takes the focus. Edits holding 3 and 12 give the answer 3 12.
bool TValueListChooser::CanClose() {
  std::string answer;
  for (const Pair& p : pairs_) {
    std::string text = GetDlgItemText(p.editId);
    if (text.empty()) return false;
    if (!EditAccepts(p.editId)) {
      MessageBeep(0);
      SetFocusItem(p.editId);
      return false;
    }
    if (!answer.empty()) answer += ' ';
    answer += text;
  }
  // The answer is empty here only when there are no pairs. The result text is written after the
  // base agrees, so a refused close does not store a new answer.
  if (answer.empty() || !TChooserDialog::CanClose()) return false;
  ResultText() = std::move(answer);
  return true;
}

void ClearItem(const DrawItem& item) {
  item.dc->FillRect(item.item, raster::Brush::Solid(GetSysColor(COLOR_WINDOW)));
}

// The far sides are drawn at right - 1 and bottom - 1 because the rectangle's right and bottom lie
// just outside the item: 20 by 10 at the origin has its last corner at (19, 9).
void FrameItem(const DrawItem& item) {
  raster::DeviceContext& dc = *item.dc;
  raster::Pen old = dc.SelectPen(raster::Pen::Solid(raster::kBlack));
  const raster::Rect& r = item.item;
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.left, r.bottom - 1);
  dc.LineTo(r.right - 1, r.bottom - 1);
  dc.LineTo(r.right - 1, r.top);
  dc.LineTo(r.left, r.top);
  dc.SelectPen(old);
}

void FillInset(const DrawItem& item, int inset, raster::ColorRef color) {
  raster::DeviceContext& dc = *item.dc;
  raster::Pen oldPen = dc.SelectPen(raster::Pen::InsideFrame(color));
  raster::Brush oldBrush = dc.SelectBrush(raster::Brush::Solid(color));
  const raster::Rect& r = item.item;
  dc.Rectangle(r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

}  // namespace kestrawn::choosers
