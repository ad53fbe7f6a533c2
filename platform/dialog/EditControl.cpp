// The edit control: one line or several (CR LF separated), a selection
// with the caret at its moving end, typing within a limit, a character
// filter, and the clipboard.
//
// The limit applies to what the user types or pastes only: text that the
// program sets is kept whole, as the dialogs of the program rely on to show
// a current value that is longer than what may be typed.
#include <algorithm>

#include "platform/dialog/Control.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"

namespace kestrawn::platform {

// Keeps the text as one byte string and the selection as two offsets into it, the anchor and the
// caret. Keys, characters and mouse messages enter through DefaultHandler, which turns them into
// caret moves or edits. Edits by the user end in Change, which stores the text, scrolls the caret
// into view and notifies the dialog; SetControlText goes round it and leaves the text unmodified.
// CaretPoint and PositionAt convert between offsets and pixels and must agree with Draw on
// margins, line height and scroll offsets.
EditControl::EditControl(Window* parent, const ControlTemplate& t, Rect rect)
    : Control(parent, t.id, ControlKind::Edit, t.style, rect) {}

std::pair<int, int> EditControl::Selection() const { return {std::min(anchor_, caret_), std::max(anchor_, caret_)}; }

// The caret goes to the end offset, and a negative end means the end of the text, so (0, -1)
// selects everything with the caret last. Offsets beyond the text are clamped.
void EditControl::SetSelection(int start, int end) {
  const int n = static_cast<int>(text_.size());
  if (start < 0) {
    // The platform's "no selection": the caret stays where it is.
    anchor_ = caret_;
  } else {
    anchor_ = std::clamp(start, 0, n);
    caret_ = end < 0 ? n : std::clamp(end, 0, n);
  }
  ScrollToCaret();
  Invalidate();
}

// Caret, scroll offsets and the modified flag are reset before EN_CHANGE goes out, so a handler
// that reads the control finds the new state complete. The old offsets could lie beyond a shorter
// new text.
void EditControl::SetControlText(std::string_view cp1252) {
  text_ = std::string(cp1252);
  anchor_ = caret_ = 0;
  scrollX_ = topLine_ = 0;
  modified_ = false;
  Invalidate();
  Notify(EN_CHANGE);
}

void EditControl::SetReadOnly(bool on) {
  SetStyle(on ? (Style() | ES_READONLY) : (Style() & ~ES_READONLY));
  Invalidate();
}

// The caret must be a valid offset in the new text, since ScrollToCaret measures up to it. The
// notification comes last, when text, caret and scroll position already fit together.
void EditControl::Change(std::string text, int caret) {
  text_ = std::move(text);
  anchor_ = caret_ = caret;
  modified_ = true;
  ScrollToCaret();
  Invalidate();
  Notify(EN_CHANGE);
}

// Checks neither the limit, the filter nor the read-only style; callers do that first. With 1 to 3
// selected in "abcd", inserting "X" gives "aXd" and the caret at 2.
void EditControl::ReplaceSelection(std::string_view cp1252) {
  auto [s, e] = Selection();
  std::string t = text_.substr(0, s) + std::string(cp1252) + text_.substr(e);
  Change(std::move(t), s + static_cast<int>(cp1252.size()));
}

void EditControl::Copy() {
  auto [s, e] = Selection();
  // An empty selection leaves the clipboard's content alone.
  if (s < e) SetClipboardText(std::string_view(text_).substr(s, e - s));
}

void EditControl::Clear() {
  auto [s, e] = Selection();
  if (s < e && !ReadOnly()) ReplaceSelection("");
}

void EditControl::Cut() {
  if (ReadOnly()) return;
  Copy();
  Clear();
}

void EditControl::Paste() {
  if (ReadOnly()) return;
  std::string clip = GetClipboardText().value_or("");
  if (!Multiline()) {
    // A single-line control takes only the first line of the clipboard, because a line break must
    // not get into its text.
    if (auto end = clip.find_first_of("\r\n"); end != std::string::npos) clip.resize(end);
  }
  // One refused character rejects the whole paste before anything has changed.
  if (accept_) {
    for (char c : clip) {
      if (!accept_(static_cast<std::uint8_t>(c))) {
        MessageBeep(0);
        return;
      }
    }
  }
  auto [s, e] = Selection();
  // The selected characters count as free, as the paste replaces them: limit 10, text of 8 and 3
  // selected leave room for 5. Room can be negative when the program has set a text longer than
  // the limit.
  const int room = Limit() - (static_cast<int>(text_.size()) - (e - s));
  if (room <= 0) {
    MessageBeep(0);
    Notify(EN_MAXTEXT);
    return;
  }
  if (static_cast<int>(clip.size()) > room) {
    clip.resize(room);
    MessageBeep(0);
  }
  ReplaceSelection(clip);
}

void EditControl::TypeChar(std::uint8_t ch) {
  // The control characters of Ctrl+C, Ctrl+V and Ctrl+X. They come before the read-only check so
  // that copying still works in a read-only control; Cut and Paste check for themselves.
  switch (ch) {
    case 3: Copy(); return;
    case 22: Paste(); return;
    case 24: Cut(); return;
    default: break;
  }
  if (ReadOnly()) return;
  if (ch == 8) {
    auto [s, e] = Selection();
    if (s < e) {
      ReplaceSelection("");
    } else if (caret_ > 0) {
      int from = caret_ - 1;
      // CR LF goes as a pair: in "a\r\nb" with the caret at 3, the text from 1 on is removed and
      // "ab" remains.
      if (from > 0 && text_[from] == '\n' && text_[from - 1] == '\r') --from;
      Change(text_.substr(0, from) + text_.substr(caret_), from);
    }
    return;
  }
  std::string insert;
  if (ch == '\r' || ch == '\n') {
    if (!Multiline()) return;
    insert = "\r\n";
  } else if (ch < 32) {
    return;
  } else {
    if (Style() & ES_UPPERCASE) ch = static_cast<std::uint8_t>(std::toupper(ch));
    if (Style() & ES_LOWERCASE) ch = static_cast<std::uint8_t>(std::tolower(ch));
    insert = std::string(1, static_cast<char>(ch));
  }
  // The filter sees the character after the case conversion, and sees Enter as the single
  // character typed, not as the CR LF inserted.
  if (accept_ && !accept_(ch)) {
    MessageBeep(0);
    return;
  }
  auto [s, e] = Selection();
  // A line break counts as two characters against the limit, and a selection about to be replaced
  // does not count.
  if (static_cast<int>(text_.size()) - (e - s) + static_cast<int>(insert.size()) > Limit()) {
    MessageBeep(0);
    Notify(EN_MAXTEXT);
    return;
  }
  ReplaceSelection(insert);
}

// Goes back to just after the previous LF, or to 0: in "ab\r\ncd" position 5 gives 4.
int EditControl::LineStart(int pos) const {
  while (pos > 0 && text_[pos - 1] != '\n') --pos;
  return pos;
}

// Stops before the line break, so the result excludes CR and LF: in "ab\r\ncd" position 0 gives 2.
int EditControl::LineEnd(int pos) const {
  const int n = static_cast<int>(text_.size());
  while (pos < n && text_[pos] != '\r' && text_[pos] != '\n') ++pos;
  return pos;
}

// At least 1, because PositionAt and ScrollToCaret divide by it.
int EditControl::LineHeight() const { return std::max(1, ControlFont().Metrics().height); }

// Clamps the target, so callers may pass one step beyond either end. Without [extend] the anchor
// follows and the selection collapses.
void EditControl::MoveCaret(int to, bool extend) {
  caret_ = std::clamp(to, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  ScrollToCaret();
  Invalidate();
}

void EditControl::KeyDown(std::uint16_t key, bool shift, bool ctrl) {
  const int n = static_cast<int>(text_.size());
  switch (key) {
    case vk::Left: {
      int to = caret_ - 1;
      if (to > 0 && text_[to] == '\n' && text_[to - 1] == '\r') --to;
      // With a selection and no Shift, the arrow only collapses it to its near edge and does not
      // step further.
      if (!shift && anchor_ != caret_) to = Selection().first;
      MoveCaret(to, shift);
      return;
    }
    case vk::Right: {
      int to = caret_ + 1;
      if (caret_ < n && text_[caret_] == '\r' && caret_ + 1 < n && text_[caret_ + 1] == '\n') ++to;
      if (!shift && anchor_ != caret_) to = Selection().second;
      MoveCaret(to, shift);
      return;
    }
    case vk::Home: MoveCaret(ctrl ? 0 : LineStart(caret_), shift); return;
    case vk::End: MoveCaret(ctrl ? n : LineEnd(caret_), shift); return;
    case vk::Up:
    case vk::Down: {
      if (!Multiline()) return;
      // Moves by pixels, not by character count: the point one line above or below the caret is
      // turned back into an offset, so the column is kept by its place on the screen.
      Point p = CaretPoint(caret_);
      p.y += key == vk::Up ? -LineHeight() : LineHeight();
      if (p.y < 0 && topLine_ == 0) return;
      MoveCaret(PositionAt(p), shift);
      return;
    }
    case vk::Delete:
      if (shift) {
        Cut();
        return;
      }
      if (ReadOnly()) return;
      if (anchor_ != caret_) {
        ReplaceSelection("");
      } else if (caret_ < n) {
        int to = caret_ + 1;
        if (text_[caret_] == '\r' && to < n && text_[to] == '\n') ++to;
        Change(text_.substr(0, caret_) + text_.substr(to), caret_);
      }
      return;
    case vk::Insert:
      if (ctrl) Copy();
      if (shift) Paste();
      return;
    default: return;
  }
}

// In client pixels, with a left margin of 2; lines scrolled off above get a negative y. A
// single-line text is centred vertically.
Point EditControl::CaretPoint(int pos) const {
  const raster::Font& f = ControlFont();
  int line = 0;
  for (int i = 0; i < pos && i < static_cast<int>(text_.size()); ++i) {
    if (text_[i] == '\n') ++line;
  }
  const int start = LineStart(pos);
  const int x = f.TextExtent(std::string_view(text_).substr(start, pos - start)).cx;
  const int top = Multiline() ? 1 : std::max(0, (ClientRect().Height() - LineHeight()) / 2);
  return {2 + x - scrollX_, top + (line - topLine_) * LineHeight()};
}

int EditControl::PositionAt(Point p) const {
  const int top = Multiline() ? 1 : std::max(0, (ClientRect().Height() - LineHeight()) / 2);
  int line = Multiline() ? topLine_ + (p.y - top) / LineHeight() : 0;
  // Division rounds toward zero, so a point just above the text would count as the top line.
  // Naming the line before it lets Up and an upward drag scroll back.
  if (p.y < top && Multiline()) line = topLine_ - 1;
  line = std::max(0, line);
  int start = 0;
  for (int l = 0; l < line; ++l) {
    int end = LineEnd(start);
    // Fewer lines than asked for: the last line is used.
    if (end >= static_cast<int>(text_.size())) break;
    start = end + ((text_[end] == '\r' && end + 1 < static_cast<int>(text_.size()) && text_[end + 1] == '\n') ? 2 : 1);
  }
  const int end = LineEnd(start);
  const raster::Font& f = ControlFont();
  int x = 2 - scrollX_;
  for (int i = start; i < end; ++i) {
    const int w = f.Advance(static_cast<std::uint8_t>(text_[i]));
    // The left half of a character gives the position before it, the right half the one after it.
    if (p.x < x + w / 2) return i;
    x += w;
  }
  return end;
}

void EditControl::ScrollToCaret() {
  const Rect client = ClientRect();
  if (client.IsEmpty()) return;
  const raster::Font& f = ControlFont();
  const int start = LineStart(caret_);
  const int x = f.TextExtent(std::string_view(text_).substr(start, caret_ - start)).cx;
  const int width = client.Width() - 4;
  // Scrolls a third of the width further than needed, so that typing does not scroll at every
  // character: with width 90 and x 100 the offset becomes 40, and the caret stands at 60.
  if (x - scrollX_ > width) scrollX_ = x - width + width / 3;
  if (x < scrollX_) scrollX_ = std::max(0, x - width / 3);
  if (Multiline()) {
    int line = 0;
    for (int i = 0; i < caret_; ++i) {
      if (text_[i] == '\n') ++line;
    }
    const int rows = std::max(1, (client.Height() - 2) / LineHeight());
    if (line < topLine_) topLine_ = line;
    if (line >= topLine_ + rows) topLine_ = line - rows + 1;
  }
}

void EditControl::FocusChanged(bool focused) {
  // The caret, and without ES_NOHIDESEL the selection, show only with the focus.
  Invalidate();
  Notify(focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LResult EditControl::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_KEYDOWN:
      // Kept from PassDialogKey, so that the WM_CHAR for the same key can insert the line break.
      if (m.wParam == vk::Return && Multiline() && (Style() & ES_WANTRETURN)) return 0;
      if (PassDialogKey(m)) return 0;
      KeyDown(static_cast<std::uint16_t>(m.wParam), m.lParam & kKeyShiftDown, m.lParam & kKeyCtrlDown);
      return 0;
    case WM_CHAR:
      if (m.wParam == '\t' || m.wParam == 27) return 0;
      if (m.wParam == '\r' && !(Multiline() && (Style() & ES_WANTRETURN))) return 0;
      TypeChar(static_cast<std::uint8_t>(m.wParam));
      return 0;
    case WM_LBUTTONDOWN:
      TakeFocus();
      MoveCaret(PositionAt({PointX(m.lParam), PointY(m.lParam)}), m.wParam & MK_SHIFT);
      dragging_ = true;
      return 0;
    case WM_MOUSEMOVE:
      // The button state is checked as well, so a drag whose release never arrived here does not
      // go on selecting.
      if (dragging_ && (m.wParam & MK_LBUTTON)) MoveCaret(PositionAt({PointX(m.lParam), PointY(m.lParam)}), true);
      return 0;
    case WM_LBUTTONUP:
      dragging_ = false;
      return 0;
    case WM_COMMAND:
      // The edit commands of the menus, sent to the control.
      switch (CommandId(m)) {
        case 24320: Cut(); return 0;
        case 24321: Copy(); return 0;
        case 24322: Paste(); return 0;
        case 24323: Clear(); return 0;
        default: return 0;
      }
    default:
      break;
  }
  return Control::DefaultHandler(m);
}

void EditControl::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  const raster::Rect r = ToRaster(ClientRect());
  dc.FillRect(r, background);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextAlign(raster::kTaTop | raster::kTaLeft);
  if (!IsEnabled()) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  const raster::ColorRef textColor = dc.TextColor();
  const bool showSelection = HasFocus() || (Style() & ES_NOHIDESEL);
  auto [selStart, selEnd] = Selection();
  const int lh = LineHeight();
  const int top = Multiline() ? 1 : std::max(0, (r.Height() - lh) / 2);
  const raster::Font& f = dc.CurrentFont();
  int start = 0;
  int line = 0;
  const int n = static_cast<int>(text_.size());
  while (true) {
    const int end = LineEnd(start);
    const int y = top + (line - topLine_) * lh;
    if (y >= r.bottom) break;
    if (y + lh > 0) {
      std::string_view text = std::string_view(text_).substr(start, end - start);
      // Set again for each line, since drawing a selected part leaves the highlight colour behind.
      dc.SetTextColor(textColor);
      dc.TextOut(2 - scrollX_, y, text);
      const int s = std::max(selStart, start), e = std::min(selEnd, end);
      // The selected part is painted over the line already drawn, cut to this line's own range.
      if (showSelection && s < e) {
        const int x0 = 2 - scrollX_ + f.TextExtent(std::string_view(text_).substr(start, s - start)).cx;
        const int x1 = x0 + f.TextExtent(std::string_view(text_).substr(s, e - s)).cx;
        dc.FillRect({x0, y, x1, y + lh}, raster::Brush::Solid(GetSysColor(COLOR_HIGHLIGHT)));
        dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.TextOut(x0, y, std::string_view(text_).substr(s, e - s));
      }
    }
    // Tested after drawing, so an empty text, or the empty line after a final CR LF, still gets
    // its turn.
    if (end >= n) break;
    start = end + ((text_[end] == '\r' && end + 1 < n && text_[end + 1] == '\n') ? 2 : 1);
    ++line;
  }
  if (HasFocus()) {
    const Point c = CaretPoint(caret_);
    dc.FillRect({c.x, c.y, c.x + 1, c.y + lh}, raster::Brush::Solid(textColor));
  }
}

}  // namespace kestrawn::platform
