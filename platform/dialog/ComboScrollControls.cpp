// The combo box (an edit or a shown selection over a list that drops
// down) and the scroll-bar control.
//
// A combo's list is a list box among the dialog's own controls, placed
// below the combo and shown while it is dropped down, so that it may reach
// past the combo's rectangle; it tells the combo, not the dialog, what the
// user picked. The template's height of a combo is the height of the
// dropped list; the combo itself is one line high.
#include <algorithm>

#include "platform/dialog/Control.h"
#include "platform/dialog/DialogFont.h"

namespace kestrawn::platform {

namespace {

// The ids of a combo's parts; both tell the combo, not the dialog.
constexpr int kComboEditId = 1001;
constexpr int kComboListId = 1000;

}  // namespace

// The drop-down list of a combo: its user selection goes to the combo.
class ComboList : public ListBoxControl {
 public:
  // Keeps the combo's window id rather than a pointer, and looks the combo up anew for each event.
  ComboList(Window* dialog, ComboBoxControl& combo, const ControlTemplate& t, Rect rect)
      : ListBoxControl(dialog, t, rect), combo_(combo.Id()) {}

  LResult DefaultHandler(Message& m) override {
    // Releasing the mouse button or pressing Return hands the list's current selection to the
    // combo. The message ends here, so ListBoxControl does not handle it as well.
    if (m.id == WM_LBUTTONUP || (m.id == WM_KEYDOWN && m.wParam == vk::Return)) {
      if (auto* c = dynamic_cast<ComboBoxControl*>(Window::FromId(combo_)); c != nullptr) c->Pick(CurSel());
      return 0;
    }
    // Escape closes the list and leaves the combo's selection as it was. Were it passed on, the
    // base class would handle it as it does for an ordinary list box.
    if (m.id == WM_KEYDOWN && m.wParam == vk::Escape) {
      if (auto* c = dynamic_cast<ComboBoxControl*>(Window::FromId(combo_)); c != nullptr) c->ShowDropDown(false);
      return 0;
    }
    return ListBoxControl::DefaultHandler(m);
  }

 private:
  WindowId combo_;
};

namespace {

// The font's height plus 6 pixels: a font 13 pixels high gives a line of 19.
int ComboLineHeight() { return DialogFont(8).Metrics().height + 6; }

}  // namespace

// The base gets a rectangle one line high, while the height of [rect] is kept as dropHeight_. The
// edit is a child of the combo, so its notifications arrive in DefaultHandler below; the list is a
// child of the dialog.
ComboBoxControl::ComboBoxControl(Window* parent, const ControlTemplate& t, Rect rect)
    : Control(parent, t.id, ControlKind::ComboBox, t.style,
              Rect::FromSize(rect.left, rect.top, rect.Width(), ComboLineHeight())) {
  dropHeight_ = rect.Height();
  const int line = ComboLineHeight();
  // A CBS_DROPDOWNLIST combo gets no edit. The other methods test edit_ to tell whether the text
  // lives in the edit or in text_.
  if (ComboType() != CBS_DROPDOWNLIST) {
    ControlTemplate et{kComboEditId, ControlKind::Edit, WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, {}, false};
    edit_ = new EditControl(this, et, Rect::FromSize(0, 0, rect.Width() - ButtonWidth(), line));
  }
  // Made without WS_VISIBLE, unlike the edit, because the list starts closed. Sorting is left to
  // the list, so a new item may land anywhere in it.
  ControlTemplate lt{kComboListId, ControlKind::ListBox,
                     WS_BORDER | WS_VSCROLL | LBS_NOTIFY | ((t.style & CBS_SORT) ? LBS_SORT : 0u), 0, 0, 0, 0, {}, true};
  if (parent != nullptr) {
    // A template height of 100 with a line of 19 leaves 81 for the list; a smaller height still
    // leaves one line.
    const int h = std::max(line, dropHeight_ - line);
    list_ = new ComboList(parent, *this, lt, Rect::FromSize(rect.left, rect.top + line, rect.Width(), h));
  }
}

int ComboBoxControl::ButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

void ComboBoxControl::SetupWindow() {
  Control::SetupWindow();
  if (list_ != nullptr) {
    // The list is a sibling, not a child, so it may not exist yet when the combo is set up.
    if (!list_->IsCreated()) list_->Create();
    list_->Show(ShowCommand::Hide);
  }
}

int ComboBoxControl::AddString(std::string_view text, std::uintptr_t data) {
  if (list_ == nullptr) return -1;
  const int index = list_->AddString(text, data);
  // An item inserted at or before the selected one pushes it down: with 2 selected, an insert at 1
  // makes it 3, an insert at 3 leaves it. This keeps selected_ on the same item.
  if (selected_ >= index) ++selected_;
  return index;
}

void ComboBoxControl::ResetContent() {
  if (list_ != nullptr) list_->ResetContent();
  selected_ = -1;
  // A drop-down list can show nothing but its items, so its text goes with them. In the other
  // types the edit keeps what it holds.
  if (ComboType() == CBS_DROPDOWNLIST) text_.clear();
  Invalidate();
}

int ComboBoxControl::Count() const { return list_ != nullptr ? list_->Count() : 0; }

std::string ComboBoxControl::ItemText(int index) const {
  return list_ != nullptr ? list_->ItemText(index) : std::string();
}

// An index out of range clears the selection and the text. This sends no selection notice of its
// own; callers acting for the user send CBN_SELCHANGE after it.
void ComboBoxControl::SetCurSel(int index) {
  selected_ = index >= 0 && index < Count() ? index : -1;
  if (list_ != nullptr) list_->SetCurSel(selected_);
  const std::string text = selected_ >= 0 ? ItemText(selected_) : std::string();
  if (edit_ != nullptr) {
    edit_->SetControlText(text);
  } else {
    text_ = text;
  }
  Invalidate();
}

void ComboBoxControl::SetControlText(std::string_view cp1252) {
  if (edit_ != nullptr) {
    edit_->SetControlText(cp1252);
    return;
  }
  // A drop-down list shows only its items: the text selects the item it
  // names.
  for (int i = 0; i < Count(); ++i) {
    // The first equal item wins when there are duplicates. Without a match the selection and the
    // text stay as they were.
    if (ItemText(i) == cp1252) {
      SetCurSel(i);
      return;
    }
  }
}

std::string ComboBoxControl::ControlText() const { return edit_ != nullptr ? edit_->ControlText() : text_; }

// The list's visibility is the state itself; there is no separate flag to keep in step.
bool ComboBoxControl::DroppedDown() const { return list_ != nullptr && list_->IsVisible(); }

void ComboBoxControl::ShowDropDown(bool show) {
  // Asking for the state it already has does nothing, so the dialog gets one notice per change.
  if (list_ == nullptr || show == DroppedDown()) return;
  if (show) {
    // Sent before the list is prepared, so a dialog that fills the combo in answer has its items
    // in place when the list appears.
    Notify(CBN_DROPDOWN);
    // Moving through the list changes the list's own selection; this brings it back to the
    // combo's, which matters after a list closed with Escape.
    list_->SetCurSel(selected_);
    // Shown without activation, then raised above the dialog controls it overlaps.
    list_->Show(ShowCommand::ShowNA);
    list_->BringToTop();
  } else {
    list_->Show(ShowCommand::Hide);
    Notify(CBN_CLOSEUP);
  }
  Invalidate();
}

// Called by the list. It closes first, so CBN_CLOSEUP comes before CBN_SELCHANGE, and picking
// nothing or the item already selected sends no CBN_SELCHANGE.
void ComboBoxControl::Pick(int index) {
  ShowDropDown(false);
  if (index < 0 || index == selected_) return;
  // The new selection is set before the notice, so the dialog reads the new text in its handler.
  SetCurSel(index);
  Notify(CBN_SELCHANGE);
}

LResult ComboBoxControl::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_LBUTTONDOWN:
      TakeFocus();
      ShowDropDown(!DroppedDown());
      return 0;
    case WM_COMMAND:
      // The edit's EN_CHANGE is passed on as the combo's own CBN_EDITCHANGE; other commands stop
      // here.
      if (edit_ != nullptr && CommandId(m) == kComboEditId && CommandNotify(m) == EN_CHANGE) {
        Notify(CBN_EDITCHANGE);
      }
      return 0;
    case WM_KEYDOWN:
      // Tab, Return and Escape go to the dialog before the combo looks at its own keys.
      if (PassDialogKey(m)) return 0;
      if (m.wParam == vk::Down || m.wParam == vk::Up) {
        // With nothing selected (-1), Down gives 0 and Up gives -2, which the clamp also turns
        // into 0. The inner max keeps the upper bound from falling below the lower one in an empty
        // combo.
        const int to = std::clamp(selected_ + (m.wParam == vk::Down ? 1 : -1), 0, std::max(0, Count() - 1));
        if (Count() > 0 && to != selected_) {
          SetCurSel(to);
          Notify(CBN_SELCHANGE);
        }
        return 0;
      }
      if (m.wParam == vk::F1 + 3) {  // F4 drops the list
        ShowDropDown(!DroppedDown());
        return 0;
      }
      break;
    default:
      break;
  }
  return Control::DefaultHandler(m);
}

void ComboBoxControl::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  const raster::Rect r = ToRaster(ClientRect());
  dc.FillRect(r, background);
  const int bw = ButtonWidth();
  // With an edit, the text part is painted by that child window.
  if (edit_ == nullptr) {
    raster::Rect textBox{2, (r.Height() - dc.GetTextMetrics().height) / 2, r.right - bw - 2, r.bottom};
    if (HasFocus()) {
      dc.FillRect({1, 1, r.right - bw - 1, r.bottom - 1}, raster::Brush::Solid(GetSysColor(COLOR_HIGHLIGHT)));
      dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    DrawWrapped(dc, text_, textBox, 0, false);
  }
  // The arrow button.
  const raster::Rect b{r.right - bw, 0, r.right, r.bottom};
  dc.FillRect(b, raster::Brush::Solid(GetSysColor(COLOR_BTNFACE)));
  dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWFRAME)));
  dc.SelectBrush(raster::Brush::Null());
  dc.Rectangle(b.left, b.top, b.right, b.bottom);
  const int cx = (b.left + b.right) / 2, cy = r.Height() / 2;
  // Four rows of 7, 5, 3 and 1 pixels make a triangle pointing down.
  for (int i = 0; i < 4; ++i) dc.FillRect({cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i}, raster::Brush::Solid(raster::kBlack));
}

// ---- scroll-bar controls ----

ScrollBarControl::ScrollBarControl(Window* parent, const ControlTemplate& t, Rect rect)
    : Control(parent, t.id, ControlKind::ScrollBar, t.style, rect) {}

void ScrollBarControl::SetRange(int min, int max) {
  min_ = min;
  // A maximum below the minimum is raised to it, which leaves an empty range and gives the clamps
  // here and in SetPosition valid bounds.
  max_ = std::max(min, max);
  pos_ = std::clamp(pos_, min_, max_);
  Invalidate();
}

// For the owner to call: it moves the thumb without reporting back, so answering a scroll message
// with it starts no loop.
void ScrollBarControl::SetPosition(int pos) {
  pos = std::clamp(pos, min_, max_);
  if (pos == pos_) return;
  pos_ = pos;
  Invalidate();
}

int ScrollBarControl::Length() const { return Vertical() ? ClientRect().Height() : ClientRect().Width(); }
int ScrollBarControl::Arrow() const {
  const int across = Vertical() ? ClientRect().Width() : ClientRect().Height();
  // The arrow boxes are square until the bar is too short for two: 16 pixels across and 20 long
  // gives 10 each.
  return std::min(across, Length() / 2);
}

// Answers the thumb's start and size along the bar. With a length of 100 and arrows of 16, the
// track is 68, the thumb 16 and its free way 52; position 5 of 0 to 10 then starts at 16 + 5 * 52
// / 10 = 42. During a drag trackPos_ takes the place of pos_.
std::pair<int, int> ScrollBarControl::Thumb() const {
  const int track = Length() - 2 * Arrow();
  const int size = std::min(Arrow(), std::max(0, track));
  const int span = max_ - min_;
  const int free = track - size;
  const int at = span > 0 ? Arrow() + (tracking_ ? trackPos_ - min_ : pos_ - min_) * free / span : Arrow();
  return {at, size};
}

// The parent gets the bar's window id with each report, so it can tell several bars apart.
void ScrollBarControl::Report(std::uint16_t code, int pos) {
  if (Parent() == nullptr) return;
  Parent()->Send(Vertical() ? WM_VSCROLL : WM_HSCROLL, CommandWParam(code, static_cast<std::uint16_t>(pos)),
                 static_cast<LParam>(Id()));
}

LResult ScrollBarControl::DefaultHandler(Message& m) {
  const Point p{PointX(m.lParam), PointY(m.lParam)};
  const int along = Vertical() ? p.y : p.x;
  switch (m.id) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (Style() & WS_TABSTOP) TakeFocus();
      auto [at, size] = Thumb();
      // The bar does not move itself: each report carries the present pos_, and the thumb stays
      // until the parent answers with SetPosition. The tests run from one end to the other, so
      // each relies on those above it having failed.
      if (along < Arrow()) {
        Report(SB_LINEUP, pos_);
      } else if (along >= Length() - Arrow()) {
        Report(SB_LINEDOWN, pos_);
      } else if (along < at) {
        Report(SB_PAGEUP, pos_);
      } else if (along >= at + size) {
        Report(SB_PAGEDOWN, pos_);
      } else {
        tracking_ = true;
        // Remembers where in the thumb it was grabbed, so that the thumb does not jump to the
        // pointer on the first move.
        trackOffset_ = along - at;
        trackPos_ = pos_;
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (tracking_) {
        const int track = Length() - 2 * Arrow() - Thumb().second;
        const int span = max_ - min_;
        const int at = std::clamp(along - trackOffset_ - Arrow(), 0, std::max(0, track));
        // The reverse of Thumb, rounded to the nearest position: with a free way of 52 and a span
        // of 10, at = 29 gives (290 + 26) / 52 = 6, where plain division would give 5. A bar
        // without free way answers min_.
        const int pos = track > 0 ? min_ + (at * span + track / 2) / track : min_;
        // Moves too small to change the position are not reported.
        if (pos != trackPos_) {
          trackPos_ = pos;
          Report(SB_THUMBTRACK, pos);
          Invalidate();
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (tracking_) {
        // Cleared before the report, so the thumb is drawn from pos_ again. It springs back unless
        // the parent takes the reported position over with SetPosition.
        tracking_ = false;
        Report(SB_THUMBPOSITION, trackPos_);
      }
      // Also ends a click on an arrow or on the shaft, not just a drag.
      Report(SB_ENDSCROLL, pos_);
      Invalidate();
      return 0;
    case WM_KEYDOWN:
      if (PassDialogKey(m)) return 0;
      switch (m.wParam) {
        case vk::Up:
        case vk::Left: Report(SB_LINEUP, pos_); break;
        case vk::Down:
        case vk::Right: Report(SB_LINEDOWN, pos_); break;
        case vk::Prior: Report(SB_PAGEUP, pos_); break;
        case vk::Next: Report(SB_PAGEDOWN, pos_); break;
        case vk::Home: Report(SB_TOP, pos_); break;
        case vk::End: Report(SB_BOTTOM, pos_); break;
        // Returns at once, so a key that does not scroll sends no SB_ENDSCROLL.
        default: return Control::DefaultHandler(m);
      }
      Report(SB_ENDSCROLL, pos_);
      return 0;
    default:
      break;
  }
  return Control::DefaultHandler(m);
}

void ScrollBarControl::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  const raster::Rect r = ToRaster(ClientRect());
  dc.FillRect(r, background);  // the shaft
  dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWFRAME)));
  auto box = [&](int from, int size) {
    // The box is given along the bar and spans its full width across, so one function serves both
    // directions.
    raster::Rect b = Vertical() ? raster::Rect{0, from, r.right, from + size} : raster::Rect{from, 0, from + size, r.bottom};
    dc.SelectBrush(raster::Brush::Solid(GetSysColor(COLOR_BTNFACE)));
    dc.Rectangle(b.left, b.top, b.right, b.bottom);
    return b;
  };
  const int a = Arrow();
  box(0, a);
  box(Length() - a, a);
  // The null brush lets the outline go round the bar without wiping out the shaft and the arrow
  // boxes.
  dc.SelectBrush(raster::Brush::Null());
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
  auto [at, size] = Thumb();
  // A disabled bar or an empty range shows no thumb.
  if (max_ > min_ && IsEnabled()) box(at, size);
}

}  // namespace kestrawn::platform
