// The template dialog: its controls, keys, focus and item services.
#include "platform/dialog/TemplateDialog.h"

#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/dialog/DialogFont.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/system/Beep.h"

namespace kestrawn::platform {

namespace {

// Builds a dialog's controls from a template and then serves them by id: texts, numbers, checks,
// focus and keys. The constructor only works out the window's place; SetupWindow makes the
// controls, so lookups by id before it find nothing. The item services go through Item, and an id
// without a control makes them do nothing or give an empty answer. DefaultHandler takes the
// messages, keeps focus_ on the control that last reported the focus, and hands Escape, Return and
// Tab to DialogKey, which turns the first two into a WM_COMMAND sent to the dialog itself.
constexpr std::uint32_t kDefaultDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;

std::uint32_t StyleOf(const DialogTemplate& t) {
  // DS_CENTER only steers PlaceOf, so it is masked out of the window style. A template whose style
  // is DS_CENTER alone therefore counts as having no style and gets the default one.
  return (t.style & ~DS_CENTER) != 0 ? t.style & ~DS_CENTER : kDefaultDialogStyle;
}

// The window rectangle: the client area of the template's size, centred over
// the owner (or the screen), or at the template's place from the owner's
// client origin.
Rect PlaceOf(const Window* parent, const DialogTemplate& t) {
  const DialogUnits u = DialogBaseUnits(t.fontPoints);
  const Rect client = Rect::FromSize(0, 0, u.X(t.cx), u.Y(t.cy));
  Rect r = Window::AdjustWindowRect(client, StyleOf(t), false);
  // AdjustWindowRect grows the client area outwards, which can leave a negative left and top.
  // Moving the corner back to 0,0 lets the offsets below be plain screen positions.
  r = r.Offset(-r.left, -r.top);
  // A template at 0,0 is centred even without DS_CENTER.
  if (!(t.style & DS_CENTER) && (t.x != 0 || t.y != 0)) {
    Point origin = parent != nullptr ? parent->ClientToScreen({0, 0}) : Point{0, 0};
    return r.Offset(origin.x + u.X(t.x), origin.y + u.Y(t.y));
  }
  Rect over = parent != nullptr ? const_cast<Window*>(parent)->TopLevel()->WindowRect()
                                : Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  int x = over.left + (over.Width() - r.Width()) / 2;
  int y = over.top + (over.Height() - r.Height()) / 2;
  // The upper bound is applied first and zero last, so a dialog wider than the screen keeps its
  // left edge visible: width 1100 on a screen of 1024 gives at most -76, which becomes 0.
  x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - r.Width()));
  y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - r.Height()));
  return r.Offset(x, y);
}

}  // namespace

// The base class is initialised first and still reads the argument; only then is it moved into
// template_. units_ reads template_, so template_ must stay declared before units_.
TemplateDialog::TemplateDialog(Window* parent, DialogTemplate dialogTemplate)
    : Dialog(parent, "", PlaceOf(parent, dialogTemplate), StyleOf(dialogTemplate)),
      template_(std::move(dialogTemplate)),
      units_(DialogBaseUnits(template_.fontPoints)) {}

Control* TemplateDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  switch (t.kind) {
    case ControlKind::Static: return new StaticControl(this, t, rect);
    case ControlKind::Button: return new ButtonControl(this, t, rect);
    case ControlKind::Edit: return new EditControl(this, t, rect);
    case ControlKind::ListBox: return new ListBoxControl(this, t, rect);
    case ControlKind::ComboBox: return new ComboBoxControl(this, t, rect);
    case ControlKind::ScrollBar: return new ScrollBarControl(this, t, rect);
  }
  return nullptr;
}

void TemplateDialog::SetupWindow() {
  // A second call must not make the controls again; the base set-up below still runs each time.
  if (!built_) {
    built_ = true;
    const raster::Font& font = DialogFont(template_.fontPoints);
    for (const ControlTemplate& t : template_.controls) {
      // The entry is changed in a copy, so Template() keeps returning what the caller passed.
      ControlTemplate shown = t;
      if (!t.hidden) shown.style |= WS_VISIBLE;
      Control* c = MakeControl(shown, units_.Of(t.x, t.y, t.cx, t.cy));
      if (c == nullptr) continue;
      c->SetControlFont(font);
      // The button type is a number in the low bits, not a flag, hence the mask: BS_AUTOCHECKBOX
      // (3) shares a bit with BS_DEFPUSHBUTTON (1). With several default buttons the last one
      // wins; with none defaultId_ stays IDOK.
      if (t.kind == ControlKind::Button && (t.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) defaultId_ = t.id;
    }
  }
  Dialog::SetupWindow();
}

// With a duplicate id the first match among the children wins; children that are not controls are
// passed over.
Control* TemplateDialog::Item(int id) const {
  for (Window* w : Children()) {
    if (auto* c = dynamic_cast<Control*>(w); c != nullptr && c->ControlId() == id) return c;
  }
  return nullptr;
}

bool TemplateDialog::SetDlgItemText(int id, std::string_view cp1252) {
  Control* c = Item(id);
  if (c == nullptr) return false;
  c->SetControlText(cp1252);
  return true;
}

std::string TemplateDialog::GetDlgItemText(int id, std::size_t most) const {
  Control* c = Item(id);
  if (c == nullptr) return {};
  std::string text = c->ControlText();
  if (text.size() > most) text.resize(most);
  return text;
}

void TemplateDialog::SetDlgItemInt(int id, long value, bool isSigned) {
  // An unsigned item shows the low 16 bits of a negative value, so -1 is written as 65535.
  if (!isSigned && value < 0) value = static_cast<long>(static_cast<std::uint16_t>(value));
  SetDlgItemText(id, std::to_string(value));
}

std::optional<long> TemplateDialog::GetDlgItemInt(int id, bool isSigned) const {
  if (Item(id) == nullptr) return std::nullopt;
  const std::string text = GetDlgItemText(id);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // At least one digit is required here, so an empty text, a lone "-" and "- 5" are refused, as is
  // "-5" when unsigned.
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  long value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i] - '0');
    // Testing after each digit also prevents overflow: the value is at most 65535 before the next
    // step, so it never exceeds 655359.
    if (value > 65535) return std::nullopt;
    ++i;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return std::nullopt;
  if (negative) value = -value;
  // The sign decides the final range: "-32768" passes, "32768" passes only as unsigned.
  if (isSigned && (value < -32768 || value > 32767)) return std::nullopt;
  return value;
}

void TemplateDialog::CheckDlgButton(int id, int state) {
  if (auto* b = ItemAs<ButtonControl>(id)) b->SetCheck(state);
}

int TemplateDialog::IsDlgButtonChecked(int id) const {
  auto* b = ItemAs<ButtonControl>(id);
  return b != nullptr ? b->Check() : 0;
}

void TemplateDialog::EnableItem(int id, bool enable) {
  if (Control* c = Item(id)) {
    c->Enable(enable);
    c->Invalidate();
  }
}

void TemplateDialog::ShowItem(int id, bool show) {
  if (Control* c = Item(id)) c->Show(show ? ShowCommand::ShowNA : ShowCommand::Hide);
}

void TemplateDialog::MoveItem(int id, const Rect& rect) {
  if (Control* c = Item(id)) c->Move(rect);
}

// The old button loses its mark while defaultId_ still names it. An id without a button is stored
// all the same, and Return will then send that id.
void TemplateDialog::SetDefaultId(int id) {
  if (auto* old = ItemAs<ButtonControl>(defaultId_)) old->SetDefault(false);
  defaultId_ = id;
  if (auto* b = ItemAs<ButtonControl>(id)) b->SetDefault(true);
}

Control* TemplateDialog::FocusItem() const { return dynamic_cast<Control*>(Window::FromId(focus_)); }

void TemplateDialog::SetFocusItem(int id) {
  Control* c = Item(id);
  if (c == nullptr) return;
  // focus_ is not written here; it changes in DefaultHandler when a control's focus message
  // arrives.
  c->TakeFocus();
  if (auto* e = dynamic_cast<EditControl*>(c)) e->SetSelection(0, -1);
}

void TemplateDialog::NextTabItem(bool backwards) {
  std::vector<Control*> stops;
  for (Window* w : Children()) {
    auto* c = dynamic_cast<Control*>(w);
    if (c != nullptr && (c->Style() & WS_TABSTOP) && (c->Style() & WS_VISIBLE) && c->IsEnabled()) stops.push_back(c);
  }
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), FocusItem());
  // If the focus is on none of the stops, Tab goes to the first one in either direction.
  std::size_t at = it == stops.end() ? 0 : static_cast<std::size_t>(it - stops.begin());
  // Adding the size before subtracting keeps the unsigned index from wrapping below zero: back
  // from 0 of 3 gives (0 + 3 - 1) % 3 = 2.
  if (it != stops.end()) at = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  SetFocusItem(stops[at]->ControlId());
}

void TemplateDialog::ChooseInitialFocus() {
  if (focus_ != 0) return;
  for (Window* w : Children()) {
    auto* c = dynamic_cast<Control*>(w);
    if (c != nullptr && (c->Style() & WS_TABSTOP) && (c->Style() & WS_VISIBLE) && c->IsEnabled()) {
      SetFocusItem(c->ControlId());
      return;
    }
  }
}

bool TemplateDialog::SetItemText(int id, std::string_view cp1252) { return SetDlgItemText(id, cp1252); }

// Unlike GetDlgItemText, this tells a missing control (nullopt) from an empty text.
std::optional<std::string> TemplateDialog::GetItemText(int id) const {
  if (Item(id) == nullptr) return std::nullopt;
  return GetDlgItemText(id);
}

void TemplateDialog::DialogKey(std::uint16_t key, bool shift) {
  switch (key) {
    case vk::Escape: {
      // A cancel button that is disabled refuses; a hidden one still answers.
      Control* cancel = Item(IDCANCEL);
      if (cancel != nullptr && !cancel->IsEnabled()) {
        MessageBeep(0);
        return;
      }
      // The command carries the control's window id, or 0 when the template has no cancel button,
      // so Escape works without one.
      Send(WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED), cancel != nullptr ? static_cast<LParam>(cancel->Id()) : 0);
      return;
    }
    case vk::Return: {
      int id = defaultId_;
      // A focused push button takes Return ahead of the default one: with the focus on Cancel,
      // Return sends IDCANCEL.
      if (auto* b = dynamic_cast<ButtonControl*>(FocusItem()); b != nullptr && b->IsPushButton()) id = b->ControlId();
      Control* c = Item(id);
      if (c != nullptr && !c->IsEnabled()) {
        MessageBeep(0);
        return;
      }
      Send(WM_COMMAND, CommandWParam(static_cast<std::uint16_t>(id), BN_CLICKED),
           c != nullptr ? static_cast<LParam>(c->Id()) : 0);
      return;
    }
    case vk::Tab: NextTabItem(shift); return;
    default: return;
  }
}

void TemplateDialog::EraseDialog(const Rect& rect) {
  const Rect client = ClientRect();
  // The bitmap spans the whole client area although only rect is filled, so both pixel buffers
  // share the same coordinates in the copy below.
  auto bitmap = raster::ColorBitmap::Create(client.Width(), client.Height(), raster::kWhite);
  if (!bitmap) return;
  auto shared = std::make_shared<raster::ColorBitmap>(std::move(*bitmap));
  raster::DeviceContext dc(shared);
  dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
  raster::Brush brush = raster::Brush::Solid(GetSysColor(COLOR_BTNFACE));
  LResult answer = Send(WM_CTLCOLOR, reinterpret_cast<WParam>(&dc), MakeLParam(0, CTLCOLOR_DLG));
  // A non-zero answer is read as the address of a raster::Brush, which must still be alive here;
  // it is copied at once.
  if (answer != 0) brush = *reinterpret_cast<const raster::Brush*>(answer);
  dc.FillRect(ToRaster(rect), brush);
  Surface& s = Backing();
  const Rect r = rect.Intersect(s.Bounds());
  PixelView view = s.View();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* source = shared->Row(y);
    std::uint32_t* target = view.pixels + static_cast<std::size_t>(y) * view.stride;
    for (int x = r.left; x < r.right; ++x) target[x] = PixelOf(source[x]);
  }
}

LResult TemplateDialog::DefaultHandler(Message& m) {
  if (m.id == ControlFocusMessage()) {
    auto* c = dynamic_cast<Control*>(Window::FromId(static_cast<WindowId>(m.wParam)));
    if (c == nullptr || c->Id() == focus_) return 0;
    // FocusItem reads focus_, so the old control has to be told before focus_ is overwritten.
    if (Control* old = FocusItem()) old->LoseFocus();
    focus_ = c->Id();
    return 0;
  }
  switch (m.id) {
    case WM_CREATE: {
      LResult r = Dialog::DefaultHandler(m);
      // This runs after the base class has handled the creation, so a focus already given by then
      // is kept.
      ChooseInitialFocus();
      return r;
    }
    case WM_KEYDOWN:
      if (m.wParam == vk::Escape || m.wParam == vk::Return || m.wParam == vk::Tab) {
        DialogKey(static_cast<std::uint16_t>(m.wParam), m.lParam & kKeyShiftDown);
        return 0;
      }
      // Keys that reach the dialog itself belong to its focused control.
      if (Control* c = FocusItem()) return c->Send(m.id, m.wParam, m.lParam);
      break;
    case WM_CHAR:
      // These characters belong to the keys already handled under WM_KEYDOWN; passed on, they
      // would reach the focused control as typed text.
      if (m.wParam == '\t' || m.wParam == '\r' || m.wParam == 27) return 0;
      if (Control* c = FocusItem()) return c->Send(m.id, m.wParam, m.lParam);
      break;
    case WM_ERASEBKGND:
      // lParam is the address of the rectangle to erase; without one nothing is painted and 0 says
      // so.
      if (m.lParam == 0) return 0;
      EraseDialog(*reinterpret_cast<const Rect*>(m.lParam));
      return 1;
    case DM_SETDEFID:
      SetDefaultId(static_cast<int>(m.wParam));
      return 1;
    case DM_GETDEFID:
      return MakeLParam(static_cast<std::uint16_t>(defaultId_), DC_HASDEFID);
    case WM_SETFOCUS:
      // The dialog passes the focus on to its control.
      if (Control* c = FocusItem(); c != nullptr && c->Widget() != nullptr) c->Widget()->setFocus(Qt::OtherFocusReason);
      return 0;
    case WM_CTLCOLOR:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
      // Zero means no answer: EraseDialog then keeps its button-face brush.
      return 0;
    default:
      break;
  }
  return Dialog::DefaultHandler(m);
}

}  // namespace kestrawn::platform
