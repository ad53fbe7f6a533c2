// The input and message boxes.
//
// The rectangle and the automatic height are computed with the program's
// own frame metrics (the ones every window of this platform is sized by),
// so a box of the automatic height shows exactly its edit line.
#include "environment/dialogs/InputBoxDialog.h"

#include <algorithm>

#include "environment/MainWindow.h"
#include "environment/dialogs/DialogTemplates.h"
#include "platform/raster/StandardColors.h"
#include "platform/system/Beep.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// A place or size with this value in the request keeps what the template gave. It is distinct from
// a height of 0, which asks for the automatic height.
constexpr std::int16_t kKeep = -32768;

// Works on a copy of the named template, because the style is replaced per request. The template's
// own style bits do not survive: the new style starts from popup and centred, and the frame kind
// adds the rest. An empty caption never gets a caption bar, only a border or a dialog frame.
DialogTemplate StyledTemplate(const core::InputBoxRequest& r, bool withEdit) {
  DialogTemplate t = DialogTemplateNamed(withEdit ? "INPUT" : "BOX");
  const bool caption = !r.caption.empty();
  std::uint32_t style = WS_POPUP | DS_CENTER;
  switch (r.frameKind) {
    case 2: break;  // neither caption nor frame
    case 1: style |= caption ? (WS_CAPTION | WS_SYSMENU) : WS_BORDER; break;
    default: style |= caption ? (WS_CAPTION | WS_SYSMENU | WS_DLGFRAME) : WS_DLGFRAME; break;
  }
  t.style = style;
  return t;
}

// Negative numbers mean that no colour was requested; 0 and above index the standard colours.
raster::ColorRef Colour(std::int16_t standard, raster::ColorRef fallback) {
  return standard < 0 ? fallback : raster::StandardColor(standard);
}

}  // namespace

// The base class is built first, so the template is styled from the parameter and not from
// request_. The request is copied, but the buffer is only pointed to and must outlive the dialog.
// The brushes are made from the colours resolved just before them, so the colour members must stay
// declared ahead of the brushes.
TInputBoxDialog::TInputBoxDialog(Window* parent, const core::InputBoxRequest& request, std::string* buffer,
                                 std::function<bool(const std::string&)> readsAsList)
    : TBaseDialog(parent, StyledTemplate(request, buffer != nullptr)),
      request_(request),
      buffer_(buffer),
      readsAsList_(std::move(readsAsList)),
      noCaption_(request.caption.empty()),
      dialogBack_(Colour(request.dialogBack, kDialogGrey)),
      dialogText_(Colour(request.dialogText, GetSysColor(COLOR_WINDOWTEXT))),
      editBack_(Colour(request.editBack, GetSysColor(COLOR_WINDOW))),
      editText_(Colour(request.editText, GetSysColor(COLOR_WINDOWTEXT))),
      dialogBrush_(raster::Brush::Solid(dialogBack_)),
      editBrush_(raster::Brush::Solid(editBack_)) {}

const MessageTable& TInputBoxDialog::Table() {
  static const MessageTable table = MessageTable::Of<TInputBoxDialog>(
      &TBaseDialog::Table(),
      {{WM_CTLCOLOR, &TInputBoxDialog::OnCtlColor}, {WM_SYSCOMMAND, &TInputBoxDialog::OnSysCommand}});
  return table;
}

// The layout comes last because it measures the controls that the base set-up has created. Item
// 101 is the edit and 102 the message; the edit is touched only when there is a buffer.
void TInputBoxDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(request_.caption);
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(102, request_.message);
  if (buffer_ != nullptr) {
    SetDlgItemText(101, *buffer_);
    if (auto* e = ItemAs<EditControl>(101)) e->SetLimit(kEditLimit);
  }
  Layout();
}

// Sizes the window first, then places the items from the bottom up: button, edit, message. The
// variable limit is the lowest edge still free for the next item. In the automatic height only the
// edit stays in view.
void TInputBoxDialog::Layout() {
  const Rect templateRect = WindowRect();
  const bool automatic = request_.height == 0;
  Control* edit = buffer_ != nullptr ? Item(101) : nullptr;
  const int editHeight = edit != nullptr ? edit->WindowRect().Height() : 0;
  Rect r = templateRect;
  const int x = request_.x == kKeep ? templateRect.left : request_.x;
  const int y = request_.y == kKeep ? templateRect.top : request_.y;
  const int w = request_.width == kKeep ? templateRect.Width() : request_.width;
  int h = request_.height == kKeep ? templateRect.Height() : request_.height;
  if (automatic) {
    // The client area is made one pixel lower than the edit, and max keeps it from going negative
    // when there is no edit. With an edit 20 high the client height is 19; the edit later spans -1
    // to 20, so its outermost pixel on each side falls outside the client area.
    const Rect outer = AdjustWindowRect(Rect{0, 0, w, std::max(0, editHeight - 1)}, Style(), false);
    h = outer.Height();
  }
  r = Rect::FromSize(x, y, w, h);
  Move(r);

  // Read only after the move, since the client area follows from the new window size.
  const Rect client = ClientRect();
  const int cw = client.Width(), ch = client.Height();
  int limit = ch - 8;
  if (Control* button = Item(IDOK)) {
    const int bh = button->WindowRect().Height(), bw = button->WindowRect().Width();
    // In the automatic height, or when the client area is lower than three buttons, the button is
    // pushed far to the right instead of being hidden. A button 24 high needs a client height of
    // at least 72 to stay in place.
    if (automatic || ch < 3 * bh) {
      button->Move(Rect::FromSize(32767, button->WindowRect().top, bw, bh));
      limit = ch - 8;
    } else {
      // A quarter of the button's height stays free below it: with a client height of 120 and a
      // button 24 high the top is at 90, and limit becomes 82.
      const int by = ch - bh * 5 / 4;
      button->Move(Rect::FromSize((cw - bw) / 2, by, bw, bh));
      limit = by - 8;
    }
  }
  if (edit != nullptr) {
    if (automatic) {
      edit->Move(Rect{-1, -1, cw + 1, editHeight});
    } else {
      // Continuing with limit 82 and an edit 20 high, the edit starts at 62 and limit becomes 58.
      // In a cramped box the top stops at 0.
      const int top = std::max(0, limit - editHeight);
      edit->Move(Rect{8, top, cw - 8, top + editHeight});
      limit = top - 4;
    }
  }
  if (Control* message = Item(102)) {
    const auto& m = message->ControlFont().Metrics();
    // At least 1, so the division below cannot be by zero.
    const int line = std::max(1, m.height + m.externalLeading);
    // Only whole lines count, so no line is shown cut. With limit 58 and lines of 16 there is room
    // for 3, and the message ends at 56.
    const int lines = (limit - 8) / line;
    if (automatic || lines < 1) {
      message->Show(ShowCommand::Hide);
    } else {
      message->Move(Rect{8, 8, cw - 8, 8 + lines * line});
    }
  }
}

// The high word of lParam tells the kind of control and wParam carries its device context. The
// answer is the address of a member brush, so the brushes must live as long as the dialog paints.
// Kinds not handled here go to the base class.
LResult TInputBoxDialog::OnCtlColor(Message& m) {
  const std::uint16_t kind = HighWord(static_cast<std::uintptr_t>(m.lParam));
  auto* dc = reinterpret_cast<raster::DeviceContext*>(m.wParam);
  if (kind == CTLCOLOR_EDIT) {
    dc->SetBkColor(editBack_);
    dc->SetTextColor(editText_);
    return reinterpret_cast<LResult>(&editBrush_);
  }
  if (kind == CTLCOLOR_BTN || kind == CTLCOLOR_DLG || kind == CTLCOLOR_STATIC) {
    dc->SetBkColor(dialogBack_);
    dc->SetTextColor(dialogText_);
    return reinterpret_cast<LResult>(&dialogBrush_);
  }
  return Inherited(TBaseDialog::Table(), m);
}

// The low four bits of a system command are masked off before comparing. WS_CAPTION consists of
// two bits, one of them shared with WS_DLGFRAME, so the whole value is compared; a plain test for
// non-zero would take a framed box for a captioned one.
LResult TInputBoxDialog::OnSysCommand(Message& m) {
  // Without a caption bar there is no system menu for the keyboard to open.
  if ((LowWord(m.wParam) & 0xFFF0) == SC_KEYMENU && (Style() & WS_CAPTION) != WS_CAPTION) return 0;
  return Inherited(TBaseDialog::Table(), m);
}

// The typed text is stored before any check, so the buffer also holds a text that is then refused.
// RunInputBox therefore uses it only when the result is IDOK. Without a readsAsList function any
// text is accepted.
bool TInputBoxDialog::CanClose() {
  if (buffer_ != nullptr) *buffer_ = GetDlgItemText(101, kInputLimit);
  if (!TBaseDialog::CanClose()) return false;
  if (buffer_ != nullptr && readsAsList_ && !readsAsList_(*buffer_)) {
    MessageBeep(0);
    SetFocusItem(101);
    return false;
  }
  return true;
}

// The buffer is a local that the dialog writes through a pointer; this works because ExecDialog
// comes back only with the dialog's result.
std::optional<std::string> RunInputBox(const core::InputBoxRequest& request,
                                       std::function<bool(const std::string&)> readsAsList) {
  std::string buffer = request.initialText;
  int result = ExecDialog(
      std::make_unique<TInputBoxDialog>(TMainWindow::Instance(), request, &buffer, std::move(readsAsList)));
  if (result != IDOK) return std::nullopt;
  return buffer;
}

// The null buffer selects the template without an edit, and the result is not used.
void RunMessageBox(const core::InputBoxRequest& request) {
  ExecDialog(std::make_unique<TInputBoxDialog>(TMainWindow::Instance(), request, nullptr));
}

}  // namespace kestrawn::environment
