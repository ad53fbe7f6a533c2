// The control base: painting through the raster core with the dialog's
// colours, notifications, the dialog's keys, and text layout.
#include "platform/dialog/Control.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/dialog/DialogFont.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/Region.h"
#include "platform/system/Beep.h"

namespace kestrawn::platform {

namespace {

// The private message by which a control that took the focus tells its
// dialog (first parameter: the control's window id).
constexpr MessageId kControlFocus = 0x8001;

// Copies [rect], clipped to both images, to the same place in the surface, turning each colour
// value into the surface's pixel form. The stride is counted in pixels, as it is added to a 32-bit
// pointer.
void CopyBitmap(const raster::ColorBitmap& from, const Rect& rect, Surface& to) {
  const Rect r = rect.Intersect(Rect{0, 0, from.Width(), from.Height()}).Intersect(to.Bounds());
  if (r.IsEmpty()) return;
  PixelView view = to.View();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* source = from.Row(y);
    std::uint32_t* target = view.pixels + static_cast<std::size_t>(y) * view.stride;
    for (int x = r.left; x < r.right; ++x) target[x] = PixelOf(source[x]);
  }
}

}  // namespace

// Lets the dialog recognise the message that NoteFocus sends.
MessageId ControlFocusMessage() { return kControlFocus; }

// Copies the window's present pixels into a bitmap, lets [draw] work on them, then copies
// everything back and presents it. What [draw] leaves untouched therefore stays as it was. If the
// bitmap cannot be made, nothing is drawn.
void DrawIntoWindow(Window& w, const std::function<void(raster::DeviceContext&)>& draw) {
  Surface& s = w.Backing();
  auto bitmap = raster::ColorBitmap::Create(s.Width(), s.Height(), raster::kWhite);
  if (!bitmap) return;
  PixelView view = s.View();
  for (int y = 0; y < s.Height(); ++y) {
    const std::uint32_t* source = view.pixels + static_cast<std::size_t>(y) * view.stride;
    std::uint32_t* target = bitmap->Row(y);
    for (int x = 0; x < s.Width(); ++x) target[x] = ColorRefOf(source[x]);
  }
  auto shared = std::make_shared<raster::ColorBitmap>(std::move(*bitmap));
  {
    // The inner scope ends the context before its pixels are read back.
    raster::DeviceContext dc(shared);
    draw(dc);
  }
  CopyBitmap(*shared, s.Bounds(), s);
  w.PresentAll();
}

Control::Control(Window* parent, int id, ControlKind kind, std::uint32_t style, Rect rect)
    : Window(parent, "", style | WS_CHILD, rect), id_(id), kind_(kind), font_(DialogFont(8)) {}

WindowClass Control::GetWindowClass() const {
  WindowClass c;
  c.name = "Control";
  c.background = std::nullopt;  // Draw covers every pixel
  return c;
}

void Control::SetControlText(std::string_view cp1252) {
  SetText(std::string(cp1252));
  Invalidate();
}

void Control::SetControlFont(const raster::Font& font) {
  font_ = font;
  Invalidate();
}

// Sends the control's template id with the code, and its window id as the second parameter.
// Answers what the parent answers, or 0 without a parent.
LResult Control::Notify(std::uint16_t code) {
  if (Parent() == nullptr) return 0;
  return Parent()->Send(WM_COMMAND, CommandWParam(static_cast<std::uint16_t>(id_), code), static_cast<LParam>(Id()));
}

// True means that the key went to the parent and the caller must stop there. Other messages and
// keys, and a control without a parent, answer false and stay with the caller.
bool Control::PassDialogKey(Message& m) {
  if (m.id != WM_KEYDOWN || Parent() == nullptr) return false;
  if (m.wParam != vk::Tab && m.wParam != vk::Return && m.wParam != vk::Escape) return false;
  Parent()->Send(WM_KEYDOWN, m.wParam, m.lParam);
  return true;
}

void Control::TakeFocus() {
  // The desktop's keys follow the dialog's focus (within its window: this
  // activates nothing).
  if (Widget() != nullptr && QApplication::focusWidget() != Widget()) Widget()->setFocus(Qt::OtherFocusReason);
  // Called directly, so the dialog knows at once, even without a widget or when the widget had the
  // focus already. A WM_SETFOCUS that follows finds focused_ set and changes nothing.
  NoteFocus();
}

void Control::NoteFocus() {
  if (focused_) return;
  // Set before the parent is told, so that a call coming back here during the message returns at
  // once.
  focused_ = true;
  if (Parent() != nullptr) Parent()->Send(kControlFocus, Id());
  FocusChanged(true);
}

// The counterpart of NoteFocus, but it does not tell the dialog.
void Control::LoseFocus() {
  if (!focused_) return;
  focused_ = false;
  FocusChanged(false);
}

LResult Control::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_SETFOCUS:
      // The desktop moved its focus here; a notice that an older move left
      // in the queue is passed over.
      if (Widget() != nullptr && QApplication::focusWidget() == Widget()) NoteFocus();
      return 0;
    case WM_KEYDOWN:
      if (PassDialogKey(m)) return 0;
      break;
    case WM_CHAR:
      // The key presses of these three characters belong to the dialog (see PassDialogKey), so the
      // characters are dropped here too.
      if (m.wParam == '\t' || m.wParam == '\r' || m.wParam == 27) return 0;
      break;
    default:
      break;
  }
  return Window::DefaultHandler(m);
}

// Draws the whole control into a bitmap of its own, then copies just the part that needs painting.
// Draw can thus work in client coordinates without regard to pc.rect.
void Control::Paint(PaintContext& pc) {
  const Rect client = ClientRect();
  if (client.IsEmpty()) return;
  auto bitmap = raster::ColorBitmap::Create(client.Width(), client.Height(), raster::kWhite);
  if (!bitmap) return;
  auto shared = std::make_shared<raster::ColorBitmap>(std::move(*bitmap));
  raster::DeviceContext dc(shared);
  dc.SelectFont(font_);
  const std::uint16_t kind = ColorKind();
  const bool windowColours = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
  // The default colours are set before the parent is asked, so whatever it sets in the context
  // replaces them.
  dc.SetTextColor(GetSysColor(windowColours ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  dc.SetBkColor(GetSysColor(windowColours ? COLOR_WINDOW : COLOR_BTNFACE));
  // A scroll bar's shaft has a colour of its own unless the parent gives one.
  raster::Brush brush =
      raster::Brush::Solid(kind == CTLCOLOR_SCROLLBAR ? GetSysColor(COLOR_SCROLLBAR) : dc.BkColor());
  if (Parent() != nullptr) {
    // The parent receives a pointer to the local context, good for the length of this call.
    LResult answer = Parent()->Send(WM_CTLCOLOR, reinterpret_cast<WParam>(&dc),
                                    MakeLParam(static_cast<std::uint16_t>(id_), kind));
    // A non-zero answer is the address of a brush, which is copied here; it must still exist when
    // Send returns. An answer of 0 keeps the default brush.
    if (answer != 0) brush = *reinterpret_cast<const raster::Brush*>(answer);
  }
  Draw(dc, brush);
  CopyBitmap(*shared, pc.rect, pc.surface);
}

// "&Save && Exit" becomes "Save & Exit"; a single ampersand at the very end is dropped.
std::string Control::WithoutMnemonic(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// Splits the text into lines first, then draws them. [align] is 0 for left, 1 for centred and 2
// for right. Answers the height of the lines drawn, which may pass the box by part of a line.
int Control::DrawWrapped(raster::DeviceContext& dc, std::string_view text, const raster::Rect& box, int align,
                         bool wrap) {
  const int lineHeight = dc.GetTextMetrics().height;
  const raster::Font& font = dc.CurrentFont();
  std::vector<std::string> lines;
  std::string line;
  auto width = [&](std::string_view s) { return font.TextExtent(s).cx; };
  std::size_t i = 0;
  // The extra round at i == text.size() stores the last line, so an empty text still counts as one
  // line and "a\n" as two.
  while (i <= text.size()) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      lines.push_back(line);
      line.clear();
      // A "\r\n" pair is one break; a lone "\r" or "\n" is one as well.
      if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      continue;
    }
    // The next word with the blanks before it.
    std::size_t end = i;
    while (end < text.size() && text[end] == ' ') ++end;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r') ++end;
    std::string candidate = line + std::string(text.substr(i, end - i));
    // A word wider than the box is kept whole on a line of its own: without the test for an empty
    // line, a blank line would be stored ahead of it.
    if (wrap && !line.empty() && width(candidate) > box.Width()) {
      lines.push_back(line);
      std::size_t start = i;
      while (start < end && text[start] == ' ') ++start;
      // The blanks at the point of the break are dropped, so the new line starts with its word.
      line = std::string(text.substr(start, end - start));
    } else {
      line = candidate;
    }
    // Past i in each round, since text[i] was no line break here; this is what ends the loop.
    i = end;
  }
  // Cuts off long lines and a last line that fits only in part.
  raster::Region clip = raster::Region::FromRect(box);
  dc.SelectClipRgn(&clip);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextAlign(raster::kTaTop | raster::kTaLeft);
  int y = box.top;
  for (const std::string& l : lines) {
    if (y >= box.bottom) break;
    const int w = width(l);
    int x = box.left;
    if (align == 1) x = box.left + (box.Width() - w) / 2;
    if (align == 2) x = box.right - w;
    dc.TextOut(x, y, l);
    y += lineHeight;
  }
  // Lifts the clipping, or the caller's later drawing would be confined to this box.
  dc.SelectClipRgn(nullptr);
  return y - box.top;
}

// ---- statics ----

StaticControl::StaticControl(Window* parent, const ControlTemplate& t, Rect rect)
    : Control(parent, t.id, ControlKind::Static, t.style, rect), icon_(t.icon) {}

void StaticControl::SetControlText(std::string_view cp1252) {
  SetText(std::string(cp1252));
  Invalidate();
}

namespace {

// The two icons the dialogs show, drawn in place of icon resources: a
// warning sign ("vykricnik") and a question sign ("otaznik"), 32 pixels.
void DrawIcon(raster::DeviceContext& dc, const std::string& name) {
  // A name other than "otaznik" gets the warning sign.
  const bool question = name == "otaznik";
  dc.SelectPen(raster::Pen::Solid(raster::kBlack));
  dc.SelectBrush(raster::Brush::Solid(question ? raster::Rgb(255, 255, 255) : raster::Rgb(255, 255, 0)));
  dc.Ellipse(0, 0, 32, 32);
  dc.SelectFont(DialogFont(18));
  dc.SetTextColor(question ? raster::Rgb(0, 0, 128) : raster::kBlack);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextAlign(raster::kTaTop | raster::kTaCenter);
  const int h = dc.GetTextMetrics().height;
  // The horizontal place is the circle's middle, since the text is aligned to its centre; the
  // vertical one is worked out from the font's height.
  dc.TextOut(16, (32 - h) / 2, question ? "?" : "!");
}

}  // namespace

// The rectangle, frame and icon types return from the switch; what goes on below it is text.
void StaticControl::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  const raster::Rect r = ToRaster(ClientRect());
  const std::uint32_t type = Style() & SS_TYPEMASK;
  // Fills the inside with the background first, as the outline alone would leave the bitmap's
  // white there.
  auto frame = [&](raster::ColorRef c) {
    dc.FillRect(r, background);
    dc.SelectPen(raster::Pen::Solid(c));
    dc.SelectBrush(raster::Brush::Null());
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
  };
  switch (type) {
    case SS_BLACKRECT: dc.FillRect(r, raster::Brush::Solid(GetSysColor(COLOR_WINDOWFRAME))); return;
    case SS_GRAYRECT: dc.FillRect(r, raster::Brush::Solid(GetSysColor(COLOR_BTNSHADOW))); return;
    case SS_WHITERECT: dc.FillRect(r, raster::Brush::Solid(GetSysColor(COLOR_WINDOW))); return;
    case SS_BLACKFRAME: frame(GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: frame(GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: frame(GetSysColor(COLOR_WINDOW)); return;
    case SS_ICON:
      dc.FillRect(r, background);
      DrawIcon(dc, icon_);
      return;
    default: break;
  }
  dc.FillRect(r, background);
  // With SS_NOPREFIX ampersands are ordinary characters and stay in the text.
  std::string text = (Style() & SS_NOPREFIX) ? Text() : WithoutMnemonic(Text());
  if (!IsEnabled()) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  const int align = type == SS_CENTER ? 1 : (type == SS_RIGHT ? 2 : 0);
  DrawWrapped(dc, text, r, align, type != SS_LEFTNOWORDWRAP);
}

// ---- buttons ----

ButtonControl::ButtonControl(Window* parent, const ControlTemplate& t, Rect rect)
    : Control(parent, t.id, ControlKind::Button, t.style, rect) {}

// Affects the two push button types; for the others the type bits mean something else, and
// replacing them would turn a check box into a push button.
void ButtonControl::SetDefault(bool on) {
  const std::uint32_t type = ButtonType();
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return;
  SetStyle((Style() & ~BS_TYPEMASK) | (on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON));
  Invalidate();
}

// Sends no notice, so the dialog can call it freely, and Click uses it to clear the other radio
// buttons quietly.
void ButtonControl::SetCheck(int state) {
  if (check_ == state) return;
  check_ = state;
  Invalidate();
}

// Brings the button to its new state first and sends BN_CLICKED last, so the handler reads the new
// state. Types without "AUTO" just send the notice, and their mark changes when the dialog calls
// SetCheck.
void ButtonControl::Click() {
  if (!IsEnabled()) return;
  switch (ButtonType()) {
    case BS_AUTOCHECKBOX: SetCheck(check_ ? 0 : 1); break;
    // Goes round 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: SetCheck((check_ + 1) % 3); break;
    case BS_AUTORADIOBUTTON: {
      // The radio buttons of one group run from a control with WS_GROUP to
      // the next one.
      if (Parent() != nullptr) {
        const auto& all = Parent()->Children();
        auto self = std::find(all.begin(), all.end(), static_cast<Window*>(this));
        auto first = self;
        while (first != all.begin() && !((*first)->Style() & WS_GROUP)) --first;
        for (auto it = first; it != all.end(); ++it) {
          // The first control carries WS_GROUP as a rule, so it must not count as the start of the
          // next group.
          if (it != first && ((*it)->Style() & WS_GROUP)) break;
          if (auto* b = dynamic_cast<ButtonControl*>(*it); b != nullptr && b != this &&
                                                           b->ButtonType() == BS_AUTORADIOBUTTON) {
            b->SetCheck(0);
          }
        }
      }
      SetCheck(1);
      break;
    }
    default: break;
  }
  Notify(BN_CLICKED);
}

LResult ButtonControl::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A group box takes neither the press nor the focus.
      if (ButtonType() == BS_GROUPBOX) return 0;
      pressed_ = true;
      TakeFocus();
      Invalidate();
      return 0;
    case WM_LBUTTONUP:
      if (pressed_) {
        // Cleared before Click, whose notice may run any handler of the dialog. Releasing outside
        // the button cancels the click, and a release without a press here does nothing.
        pressed_ = false;
        Invalidate();
        if (ClientRect().Contains({PointX(m.lParam), PointY(m.lParam)})) Click();
      }
      return 0;
    case WM_CHAR:
      // Space clicks on its character; Return does not come this way, because PassDialogKey sends
      // it to the dialog.
      if (m.wParam == ' ') {
        Click();
        return 0;
      }
      break;
    default:
      break;
  }
  return Control::DefaultHandler(m);
}

void ButtonControl::DrawPush(raster::DeviceContext& dc, const raster::Rect& r, bool down) {
  const raster::ColorRef face = GetSysColor(COLOR_BTNFACE);
  dc.FillRect(r, raster::Brush::Solid(face));
  dc.SelectBrush(raster::Brush::Null());
  dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWFRAME)));
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
  raster::Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // The default button has a second frame inside the first, and the rest of the drawing moves in
  // by one pixel.
  if (IsDefault()) {
    dc.Rectangle(in.left, in.top, in.right, in.bottom);
    in = {in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
  }
  // Left and top edges are light and the others dark, which makes the button look raised; held
  // down, the shadow moves to the left and top.
  const raster::ColorRef light = down ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT);
  const raster::ColorRef dark = down ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_BTNSHADOW);
  dc.SelectPen(raster::Pen::Solid(light));
  dc.MoveTo(in.left, in.bottom - 1);
  dc.LineTo(in.left, in.top);
  dc.LineTo(in.right, in.top);
  dc.SelectPen(raster::Pen::Solid(dark));
  dc.MoveTo(in.right - 1, in.top + 1);
  dc.LineTo(in.right - 1, in.bottom - 1);
  dc.LineTo(in.left, in.bottom - 1);
  dc.SetTextColor(IsEnabled() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  const std::string text = WithoutMnemonic(Text());
  const int h = dc.GetTextMetrics().height;
  // Text and focus frame move one pixel right and down with the pressed button.
  const int shift = down ? 1 : 0;
  raster::Rect box{in.left + 2 + shift, (r.Height() - h) / 2 + shift, in.right - 2 + shift, r.bottom};
  DrawWrapped(dc, text, box, 1, false);
  if (HasFocus()) {
    const int w = dc.CurrentFont().TextExtent(text).cx;
    // A dotted frame two pixels clear of the text at each side: a text of 40 in a button of 80
    // gives 18 to 62.
    raster::Rect f{(r.Width() - w) / 2 - 2 + shift, box.top - 1, (r.Width() + w) / 2 + 2 + shift, box.top + h + 1};
    for (int x = f.left; x < f.right; x += 2) {
      dc.SetPixel(x, f.top, raster::kBlack);
      dc.SetPixel(x, f.bottom - 1, raster::kBlack);
    }
    for (int y = f.top; y < f.bottom; y += 2) {
      dc.SetPixel(f.left, y, raster::kBlack);
      dc.SetPixel(f.right - 1, y, raster::kBlack);
    }
  }
}

void ButtonControl::Draw(raster::DeviceContext& dc, const raster::Brush& background) {
  const raster::Rect r = ToRaster(ClientRect());
  const std::uint32_t type = ButtonType();
  // The parent draws the button during this call, in the same context and over a filled
  // background; [item] is local and ends with it.
  if (type == BS_OWNERDRAW && Parent() != nullptr) {
    dc.FillRect(r, background);
    DrawItem item;
    item.controlType = ODT_BUTTON;
    item.controlId = ControlId();
    item.itemId = 0;
    item.itemState = static_cast<std::uint16_t>((pressed_ ? ODS_SELECTED : 0) | (HasFocus() ? ODS_FOCUS : 0) |
                                                (IsEnabled() ? 0 : ODS_DISABLED));
    item.control = Id();
    item.dc = &dc;
    item.item = r;
    Parent()->Send(WM_DRAWITEM, static_cast<WParam>(ControlId()), reinterpret_cast<LParam>(&item));
    return;
  }
  // The two push button types have the lowest values. A check box or radio button with BS_PUSHLIKE
  // is drawn the same way and looks held down while it is checked.
  if (type <= BS_DEFPUSHBUTTON || (Style() & BS_PUSHLIKE)) {
    DrawPush(dc, r, pressed_ || (type > BS_DEFPUSHBUTTON && check_ != 0));
    return;
  }
  dc.FillRect(r, background);
  const std::string text = WithoutMnemonic(Text());
  const int h = dc.GetTextMetrics().height;
  if (!IsEnabled()) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  if (type == BS_GROUPBOX) {
    const int w = dc.CurrentFont().TextExtent(text).cx;
    dc.SelectBrush(raster::Brush::Null());
    dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWFRAME)));
    // The frame's top edge runs through the middle of the caption's line.
    dc.Rectangle(r.left, r.top + h / 2, r.right, r.bottom);
    if (!text.empty()) {
      // Wipes the frame out behind the caption, which starts at 10, leaving two pixels free on
      // either side.
      dc.FillRect({8, 0, 8 + w + 4, h}, background);
      DrawWrapped(dc, text, {10, 0, r.right, h}, 0, false);
    }
    return;
  }
  // Check boxes and radio buttons: a 12-pixel mark and the text beside it.
  const int box = 12;
  const bool leftText = Style() & BS_LEFTTEXT;
  const int bx = leftText ? r.right - box : 0;
  // Centres the mark: a control 20 pixels high puts it at 4.
  const int by = (r.Height() - box) / 2;
  dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWFRAME)));
  dc.SelectBrush(raster::Brush::Solid(GetSysColor(COLOR_WINDOW)));
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  if (radio) {
    dc.Ellipse(bx, by, bx + box, by + box);
    if (check_) {
      dc.SelectBrush(raster::Brush::Solid(GetSysColor(COLOR_WINDOWTEXT)));
      // Three pixels in on each side, so the dot is 6 pixels across.
      dc.Ellipse(bx + 3, by + 3, bx + box - 3, by + box - 3);
    }
  } else {
    dc.Rectangle(bx, by, bx + box, by + box);
    // State 1 is a cross of two diagonals, and state 2, the third state, a grey square.
    if (check_ == 1) {
      dc.SelectPen(raster::Pen::Solid(GetSysColor(COLOR_WINDOWTEXT)));
      dc.MoveTo(bx + 2, by + 2);
      dc.LineTo(bx + box - 2, by + box - 2);
      dc.MoveTo(bx + box - 3, by + 2);
      dc.LineTo(bx + 1, by + box - 2);
    } else if (check_ == 2) {
      dc.FillRect({bx + 2, by + 2, bx + box - 2, by + box - 2}, raster::Brush::Solid(GetSysColor(COLOR_BTNSHADOW)));
    }
  }
  // Leaves four pixels between mark and text: with the text on the left in a width of 100, the
  // text ends at 84 and the mark starts at 88.
  raster::Rect textBox = leftText ? raster::Rect{0, (r.Height() - h) / 2, r.right - box - 4, r.bottom}
                                  : raster::Rect{box + 4, (r.Height() - h) / 2, r.right, r.bottom};
  DrawWrapped(dc, text, textBox, 0, false);
  if (HasFocus()) {
    // The focus shows as a dotted line below the text, no longer than the room the text has.
    const int w = std::min(dc.CurrentFont().TextExtent(text).cx, textBox.Width());
    for (int x = textBox.left - 1; x < textBox.left + w + 1; x += 2) dc.SetPixel(x, textBox.top + h, raster::kBlack);
  }
}

}  // namespace kestrawn::platform
