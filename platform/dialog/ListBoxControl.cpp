// The list box: items with text or owner data, single, multiple or
// extended selection, one column or several, and owner drawing.
//
// An owner-drawn list without strings keeps only each item's data; its
// owner draws every item (WM_DRAWITEM), sets the item height
// (WM_MEASUREITEM) and hears of every item that leaves (WM_DELETEITEM).
// Selection changes made by the program send nothing; those the user makes
// send LBN_SELCHANGE, and a double click LBN_DBLCLK after it, to lists with
// LBS_NOTIFY.
#include <algorithm>

#include "platform/dialog/Control.h"
#include "platform/raster/Region.h"

namespace kestrawn::platform {

namespace {

// Keeps the items in one vector, with the selection as a flag on each item and the caret, anchor
// and top item as indexes into it. DefaultHandler turns clicks and keys into UserSelect, which
// changes the flags and notifies the dialog, while the program's setters change the same state
// silently. Scrolling goes through SetTopIndex, and ItemRect and ItemAt convert between indexes
// and pixels from the top item. An owner-drawn list asks its parent to measure, draw and release
// items by messages carrying pointers to local structures. Strings are compared in lower case.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ListBoxControl::ListBoxControl(Window* parent, const ControlTemplate& t, Rect rect)
    : Control(parent, t.id, ControlKind::ListBox, t.style, rect) {
  // At least 1 here and wherever the height is set, because the row calculations divide by it.
  itemHeight_ = std::max(1, ControlFont().Metrics().height);
  if (!MultiSelect()) anchor_ = -1;
}

ListBoxControl::~ListBoxControl() = default;

WindowClass ListBoxControl::GetWindowClass() const {
  WindowClass c = Control::GetWindowClass();
  c.name = "ListBox";
  c.doubleClicks = true;
  return c;
}

// The owner's item height must be known before the list is trimmed to whole rows, and the column
// width before the scroll bar is worked out.
void ListBoxControl::SetupWindow() {
  Control::SetupWindow();
  if (OwnerDrawn() && Parent() != nullptr) {
    MeasureItem m;
    m.controlType = ODT_LISTBOX;
    m.controlId = ControlId();
    m.itemWidth = ClientRect().Width();
    m.itemHeight = itemHeight_;
    Parent()->Send(WM_MEASUREITEM, static_cast<WParam>(ControlId()), reinterpret_cast<LParam>(&m));
    // The owner's answer is read back from the structure the message pointed to.
    itemHeight_ = std::max(1, m.itemHeight);
  }
  if (!(Style() & LBS_NOINTEGRALHEIGHT)) {
    // Only whole items: the list gives up the part of a row at its foot.
    const int height = ClientRect().Height();
    // With a height of 100 and rows of 13, the remainder of 9 is cut off and 7 rows stay. A list
    // no taller than one row keeps its height.
    if (const int part = height % itemHeight_; height > itemHeight_ && part > 0) {
      Rect r = WindowRect();
      r.bottom -= part;
      Move(r);
    }
  }
  if (columnWidth_ == 0) columnWidth_ = std::max(1, ClientRect().Width());
  UpdateScrollBar();
}

// Returns the first place whose item sorts after the new one, so equal items keep the order they
// were added in: "b" added to "A", "B", "C" goes to 2. Without LBS_SORT it is the end of the list.
int ListBoxControl::SortedPlace(const Item& item) const {
  if (!(Style() & LBS_SORT)) return Count();
  const std::string key = Lower(item.text);
  int i = 0;
  for (; i < Count(); ++i) {
    if (HasStrings()) {
      if (key < Lower(items_[i].text)) break;
    } else if (Parent() != nullptr) {
      CompareItem c{ODT_LISTBOX, ControlId(), item.data, items_[i].data};
      // Without strings the owner compares the two items' data; a negative answer puts the new
      // item before the existing one.
      if (Parent()->Send(WM_COMPAREITEM, static_cast<WParam>(ControlId()), reinterpret_cast<LParam>(&c)) < 0) break;
    }
  }
  return i;
}

int ListBoxControl::AddString(std::string_view text, std::uintptr_t data) {
  Item item{HasStrings() ? std::string(text) : std::string(), data, false};
  return InsertString(SortedPlace(item), item.text, data);
}

// An index out of range, such as -1, appends. LBS_SORT is not applied here, only in AddString.
int ListBoxControl::InsertString(int index, std::string_view text, std::uintptr_t data) {
  if (index < 0 || index > Count()) index = Count();
  items_.insert(items_.begin() + index, Item{HasStrings() ? std::string(text) : std::string(), data, false});
  // Caret and anchor move along with their items; -1 for none is below any index and stays.
  if (caret_ >= index) ++caret_;
  if (anchor_ >= index) ++anchor_;
  UpdateScrollBar();
  Invalidate();
  return index;
}

// Reads the item's data, so it must be called while the item is still in the list.
void ListBoxControl::SendDelete(int index) {
  if (!OwnerDrawn() || Parent() == nullptr) return;
  DeleteItem d{ODT_LISTBOX, ControlId(), index, Id(), items_[index].data};
  Parent()->Send(WM_DELETEITEM, static_cast<WParam>(ControlId()), reinterpret_cast<LParam>(&d));
}

bool ListBoxControl::DeleteString(int index) {
  if (index < 0 || index >= Count()) return false;
  SendDelete(index);
  items_.erase(items_.begin() + index);
  // A caret on the deleted item is lost, and one further down follows its item: deleting 2 turns
  // caret 5 into 4.
  if (caret_ == index) caret_ = -1;
  if (caret_ > index) --caret_;
  if (anchor_ >= Count()) anchor_ = -1;
  // The top index must stay within the list, or drawing would start beyond its end.
  if (top_ >= Count()) top_ = std::max(0, Count() - 1);
  UpdateScrollBar();
  Invalidate();
  return true;
}

void ListBoxControl::ResetContent() {
  for (int i = 0; i < Count(); ++i) SendDelete(i);
  items_.clear();
  caret_ = anchor_ = -1;
  top_ = 0;
  UpdateScrollBar();
  Invalidate();
}

std::string ListBoxControl::ItemText(int index) const {
  if (index < 0 || index >= Count()) return {};
  if (HasStrings()) return items_[index].text;
  // Without strings the text of an item is its data, as four bytes.
  std::string bytes(4, '\0');
  const auto d = static_cast<std::uint32_t>(items_[index].data);
  // Lowest byte first: data 0x41424344 reads as "DCBA". Higher bits than these 32 are dropped.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((d >> (8 * i)) & 0xFF);
  return bytes;
}

std::uintptr_t ListBoxControl::ItemData(int index) const {
  return index >= 0 && index < Count() ? items_[index].data : 0;
}

bool ListBoxControl::SetItemData(int index, std::uintptr_t data) {
  if (index < 0 || index >= Count()) return false;
  items_[index].data = data;
  Invalidate();
  return true;
}

// Looks for a prefix regardless of case, beginning after [start] and wrapping round to test
// [start] itself last: with 5 items and start 3 the order is 4, 0, 1, 2, 3. A start of -1 searches
// from the top.
int ListBoxControl::FindString(int start, std::string_view prefix) const {
  const std::string key = Lower(prefix);
  for (int k = 1; k <= Count(); ++k) {
    const int i = (start + k) % std::max(1, Count());
    if (i < 0 || i >= Count()) continue;
    if (Lower(ItemText(i)).rfind(key, 0) == 0) return i;
  }
  return -1;
}

// With multiple selection this is the caret's item, selected or not; otherwise the caret counts
// only while its item is selected.
int ListBoxControl::CurSel() const {
  if (MultiSelect()) return caret_;
  return caret_ >= 0 && caret_ < Count() && items_[caret_].selected ? caret_ : -1;
}

// An index out of range clears the selection in a single-selection list. With multiple selection
// only the caret moves, and the selected flags stay as they are.
void ListBoxControl::SetCurSel(int index) {
  if (MultiSelect()) {
    caret_ = index >= 0 && index < Count() ? index : -1;
    Invalidate();
    return;
  }
  for (Item& item : items_) item.selected = false;
  if (index >= 0 && index < Count()) {
    items_[index].selected = true;
    caret_ = index;
    EnsureVisible(index);
  } else {
    caret_ = -1;
  }
  Invalidate();
}

bool ListBoxControl::IsSelected(int index) const { return index >= 0 && index < Count() && items_[index].selected; }

// An index of -1 sets or clears every item; another index out of range changes nothing. The caret
// stays where it is.
void ListBoxControl::SetSel(int index, bool on) {
  if (index == -1) {
    for (Item& item : items_) item.selected = on;
  } else if (index >= 0 && index < Count()) {
    items_[index].selected = on;
  }
  Invalidate();
}

std::vector<int> ListBoxControl::SelectedItems() const {
  std::vector<int> out;
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].selected) out.push_back(i);
  }
  return out;
}

void ListBoxControl::SetItemHeight(int pixels) {
  itemHeight_ = std::max(1, pixels);
  UpdateScrollBar();
  Invalidate();
}

void ListBoxControl::SetColumnWidth(int pixels) {
  columnWidth_ = std::max(1, pixels);
  UpdateScrollBar();
  Invalidate();
}

// Counts whole rows only, and at least one, since callers divide by the result.
int ListBoxControl::RowsPerColumn() const { return std::max(1, ClientRect().Height() / itemHeight_); }

void ListBoxControl::SetTopIndex(int index) {
  // The inner maximum keeps the bounds in order for an empty list, where Count() - 1 is -1.
  index = std::clamp(index, 0, std::max(0, Count() - 1));
  // Several columns scroll by whole columns, so the top is the first item of one: with 4 rows,
  // index 10 becomes 8.
  if (Style() & LBS_MULTICOLUMN) index -= index % RowsPerColumn();
  if (index == top_) return;
  top_ = index;
  UpdateScrollBar();
  Invalidate();
}

// Empty for items scrolled off before the top, but not for those beyond the right or bottom edge;
// Draw sorts these out. With 4 rows and top 4, item 10 is in shown column 1, row 2.
Rect ListBoxControl::ItemRect(int index) const {
  if (index < 0 || index >= Count()) return {};
  if (Style() & LBS_MULTICOLUMN) {
    const int rows = RowsPerColumn();
    const int column = index / rows - top_ / rows;
    const int row = index % rows;
    if (column < 0) return {};
    return Rect::FromSize(column * columnWidth_, row * itemHeight_, columnWidth_, itemHeight_);
  }
  if (index < top_) return {};
  return Rect::FromSize(0, (index - top_) * itemHeight_, ClientRect().Width(), itemHeight_);
}

int ListBoxControl::ItemAt(Point client) const {
  if (!ClientRect().Contains(client)) return -1;
  int index;
  if (Style() & LBS_MULTICOLUMN) {
    const int rows = RowsPerColumn();
    const int row = client.y / itemHeight_;
    // The strip below the last whole row belongs to no item; without this test it would hit the
    // next column's first item.
    if (row >= rows) return -1;
    index = (top_ / rows + client.x / columnWidth_) * rows + row;
  } else {
    index = top_ + client.y / itemHeight_;
  }
  return index < Count() ? index : -1;
}

// Scrolls no further than needed: an item before the view becomes the top, one after it the last
// whole row or column. With 5 rows, item 7 gives top 3.
void ListBoxControl::EnsureVisible(int index) {
  if (index < 0 || index >= Count()) return;
  if (Style() & LBS_MULTICOLUMN) {
    const int rows = RowsPerColumn();
    const int columns = std::max(1, ClientRect().Width() / columnWidth_);
    const int column = index / rows, first = top_ / rows;
    if (column < first) SetTopIndex(column * rows);
    if (column >= first + columns) SetTopIndex((column - columns + 1) * rows);
    return;
  }
  const int rows = RowsPerColumn();
  if (index < top_) SetTopIndex(index);
  if (index >= top_ + rows) SetTopIndex(index - rows + 1);
}

void ListBoxControl::UpdateScrollBar() {
  if (Style() & LBS_MULTICOLUMN) {
    if (!(Style() & WS_HSCROLL)) return;
    const int rows = RowsPerColumn();
    // Rounded up, so a part-filled column counts: 10 items in 4 rows make 3 columns. The bar's
    // range and position are in columns here, but in items for a single column.
    const int columns = (Count() + rows - 1) / rows;
    const int shown = std::max(1, ClientRect().Width() / std::max(1, columnWidth_));
    SetScrollRange(ScrollBar::Horizontal, 0, std::max(0, columns - shown));
    SetScrollPos(ScrollBar::Horizontal, top_ / rows);
    return;
  }
  if (!(Style() & WS_VSCROLL)) return;
  // The range ends at the top index that shows the last full page: 20 items in 6 rows give 14.
  SetScrollRange(ScrollBar::Vertical, 0, std::max(0, Count() - RowsPerColumn()));
  SetScrollPos(ScrollBar::Vertical, top_);
}

void ListBoxControl::UserSelect(int index, bool shift, bool ctrl) {
  if (index < 0 || index >= Count()) return;
  const bool notify = Style() & LBS_NOTIFY;
  // The flags before the change, to tell afterwards whether anything really changed.
  std::vector<bool> before;
  for (const Item& item : items_) before.push_back(item.selected);
  if (Style() & LBS_EXTENDEDSEL) {
    // The anchor stays put, so further Shift clicks pivot on it: from anchor 2, a click on 5
    // selects 2 to 5, and one on 1 then selects 1 to 2.
    if (shift && anchor_ >= 0) {
      for (Item& item : items_) item.selected = false;
      for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i) items_[i].selected = true;
    } else if (ctrl) {
      items_[index].selected = !items_[index].selected;
      anchor_ = index;
    } else {
      for (Item& item : items_) item.selected = false;
      items_[index].selected = true;
      anchor_ = index;
    }
  } else if (Style() & LBS_MULTIPLESEL) {
    items_[index].selected = !items_[index].selected;
  } else {
    for (Item& item : items_) item.selected = false;
    items_[index].selected = true;
  }
  const bool moved = caret_ != index;
  caret_ = index;
  EnsureVisible(index);
  Invalidate();
  bool changed = moved;
  for (int i = 0; i < Count(); ++i) changed = changed || before[i] != items_[i].selected;
  // Sent last, when caret, selection and scrolling are settled. A click that moves no caret and
  // changes no flag sends nothing.
  if (notify && changed) Notify(LBN_SELCHANGE);
}

LResult ListBoxControl::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TakeFocus();
      const int index = ItemAt({PointX(m.lParam), PointY(m.lParam)});
      if (index >= 0) {
        // The second press of a double click selects too, so with LBS_MULTIPLESEL it toggles the
        // item again.
        UserSelect(index, m.wParam & MK_SHIFT, m.wParam & MK_CONTROL);
        if (m.id == WM_LBUTTONDBLCLK && (Style() & LBS_NOTIFY)) Notify(LBN_DBLCLK);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if (PassDialogKey(m)) return 0;
      const bool multi = Style() & LBS_MULTICOLUMN;
      const int rows = multi ? RowsPerColumn() : 1;
      // One row less than a page, so that a row of the old view stays in sight.
      const int page = std::max(1, RowsPerColumn() - 1);
      int to = std::max(caret_, 0);
      switch (m.wParam) {
        case vk::Up: to = caret_ - 1; break;
        case vk::Down: to = caret_ + 1; break;
        case vk::Left: to = multi ? caret_ - rows : caret_ - 1; break;
        case vk::Right: to = multi ? caret_ + rows : caret_ + 1; break;
        case vk::Prior: to = caret_ - page; break;
        case vk::Next: to = caret_ + page; break;
        case vk::Home: to = 0; break;
        case vk::End: to = Count() - 1; break;
        case vk::Space:
          // A caret of -1 is turned away by UserSelect.
          if (Style() & LBS_MULTIPLESEL) UserSelect(caret_, false, false);
          return 0;
        default: return Control::DefaultHandler(m);
      }
      // Must come before the clamp, whose upper bound would be below its lower one in an empty
      // list.
      if (Count() == 0) return 0;
      to = std::clamp(to, 0, Count() - 1);
      // Here the keys only move the caret; Space does the selecting, and no notification is sent
      // for the move.
      if (Style() & LBS_MULTIPLESEL) {
        caret_ = to;
        EnsureVisible(to);
        Invalidate();
      } else {
        UserSelect(to, m.lParam & kKeyShiftDown, false);
      }
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      if (m.lParam != 0) break;  // a scroll-bar control's, not this list's own bar
      const bool multi = Style() & LBS_MULTICOLUMN;
      const int step = multi ? RowsPerColumn() : 1;
      const int page = multi ? step * std::max(1, ClientRect().Width() / columnWidth_) : std::max(1, RowsPerColumn() - 1);
      switch (LowWord(m.wParam)) {
        case SB_LINEUP: SetTopIndex(top_ - step); break;
        case SB_LINEDOWN: SetTopIndex(top_ + step); break;
        case SB_PAGEUP: SetTopIndex(top_ - page); break;
        case SB_PAGEDOWN: SetTopIndex(top_ + page); break;
        case SB_TOP: SetTopIndex(0); break;
        case SB_BOTTOM: SetTopIndex(Count() - 1); break;
        case SB_THUMBTRACK:
        // The thumb's position is in the bar's units, so a column number is multiplied by the rows
        // to give an item index.
        case SB_THUMBPOSITION: SetTopIndex(HighWord(m.wParam) * step); break;
        default: break;
      }
      return 0;
    }
    case WM_SIZE:
      UpdateScrollBar();
      Invalidate();
      return 0;
    case WM_DESTROY:
      // The owner frees what the items hold while it still exists.
      for (int i = 0; i < Count(); ++i) SendDelete(i);
      // Emptied at once, so that no item is reported to the owner twice.
      items_.clear();
      return Control::DefaultHandler(m);
    default:
      break;
  }
  return Control::DefaultHandler(m);
}

void ListBoxControl::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  const raster::Rect client = ToRaster(ClientRect());
  dc.FillRect(client, background);
  const raster::ColorRef textColor = IsEnabled() ? dc.TextColor() : GetSysColor(COLOR_GRAYTEXT);
  const int first = (Style() & LBS_MULTICOLUMN) ? top_ - top_ % RowsPerColumn() : top_;
  for (int i = first; i < Count(); ++i) {
    const Rect r = ItemRect(i);
    if (r.IsEmpty()) continue;
    if (r.left >= client.right || r.top >= client.bottom) {
      // In a single column everything after this is below the view too. With several columns a
      // later one may still show, so the loop ends only past the right edge.
      if (!(Style() & LBS_MULTICOLUMN) || r.left >= client.right) break;
      continue;
    }
    const bool selected = items_[i].selected;
    const bool focus = HasFocus() && i == caret_;
    if (OwnerDrawn() && Parent() != nullptr) {
      DrawItem item;
      item.controlType = ODT_LISTBOX;
      item.controlId = ControlId();
      item.itemId = i;
      item.itemAction = ODA_DRAWENTIRE;
      // Selection, focus and disabled state are passed as flags, because the list draws no
      // highlight or focus frame of its own around an owner-drawn item.
      item.itemState = static_cast<std::uint16_t>((selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                                                  (IsEnabled() ? 0 : ODS_DISABLED));
      item.control = Id();
      item.dc = &dc;
      item.item = ToRaster(r);
      item.itemData = items_[i].data;
      Parent()->Send(WM_DRAWITEM, static_cast<WParam>(ControlId()), reinterpret_cast<LParam>(&item));
      continue;
    }
    if (selected) dc.FillRect(ToRaster(r), raster::Brush::Solid(GetSysColor(COLOR_HIGHLIGHT)));
    dc.SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
    DrawWrapped(dc, items_[i].text, {r.left + 2, r.top, r.right, r.bottom}, 0, false);
    if (focus) {
      // Every second pixel is set, which gives a dotted focus frame.
      for (int x = r.left; x < r.right; x += 2) {
        dc.SetPixel(x, r.top, raster::kBlack);
        dc.SetPixel(x, r.bottom - 1, raster::kBlack);
      }
      for (int y = r.top; y < r.bottom; y += 2) {
        dc.SetPixel(r.left, y, raster::kBlack);
        dc.SetPixel(r.right - 1, y, raster::kBlack);
      }
    }
  }
}

}  // namespace kestrawn::platform
