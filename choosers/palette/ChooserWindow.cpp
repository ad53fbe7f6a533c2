// The chooser palette's window and its buttons.
//
// The window only shows the button model: every change goes to the model
// first, which calls ButtonChanged and ButtonsChanged back, so the window
// and the model never disagree about a button's face, place or visibility.
#include "choosers/palette/ChooserWindow.h"

#include <QCursor>
#include <algorithm>

#include "environment/MainWindow.h"
#include "environment/dialogs/BaseDialog.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/RasterOp.h"
#include "platform/system/SystemMetrics.h"
#include "platform/window/LogoApplication.h"

namespace kestrawn::choosers {

using platform::LResult;
using platform::Message;
using platform::Rect;
using platform::Window;

namespace {

// WS_VISIBLE is left out, so the window starts hidden, in step with shown_ starting false;
// ShowMode is the way it appears.
constexpr std::uint32_t kWindowStyle = platform::WS_POPUP | platform::WS_BORDER | platform::WS_CLIPCHILDREN |
                                       platform::WS_CLIPSIBLINGS | platform::WS_CAPTION | platform::WS_SYSMENU;

int Metric(int index) { return platform::GetSystemMetrics(index); }

platform::ControlTemplate ButtonTemplate(int index) {
  platform::ControlTemplate t;
  // Buttons count from 1, so button 1 gets id 101 and button 30 gets id 130. OnCommand and
  // OnDrawItem turn the id back into the index with the reverse sum, so the three must change
  // together.
  t.id = kFirstButtonId + index - 1;
  t.kind = platform::ControlKind::Button;
  t.style = platform::BS_PUSHBUTTON | platform::WS_CLIPSIBLINGS | platform::WS_VISIBLE;
  return t;
}

// One column at the right edge of the screen, below where the main
// window's menu bar usually lies.
Rect DefaultPlace(ButtonSize size) {
  const int width = size.width;
  const int height = size.height * kButtonsPerColumn + Metric(platform::SM_CYCAPTION) + 27;
  // One frame width stays free at the right: with a screen of 1024, a button 80 wide and a frame
  // of 4, x is 940.
  const int x = Metric(platform::SM_CXSCREEN) - width - Metric(platform::SM_CXFRAME);
  const int y = 40 + Metric(platform::SM_CYCAPTION) + Metric(platform::SM_CYFRAME) + Metric(platform::SM_CYMENU);
  return Rect::FromSize(x, y, width, height);
}

// The window the application names for accelerators comes first, and the main window is the
// fallback. The result can still be null, so callers test it.
Window* AcceleratorWindow() {
  if (platform::TLogoApplication* app = platform::Application())
    if (Window* w = app->AccelWindow()) return w;
  return environment::TMainWindow::Instance();
}

void FocusAcceleratorWindow() {
  if (Window* w = AcceleratorWindow()) w->SetFocus();
}

}  // namespace

void TypeIntoAcceleratorWindow(const std::string& text) {
  Window* target = AcceleratorWindow();
  if (target == nullptr) return;
  // The id is kept because handling the text may destroy the target. The focus then goes through a
  // fresh lookup by id, never through the old pointer.
  const platform::WindowId id = target->Id();
  target->Send(platform::WM_TYPETEXT, 0, reinterpret_cast<platform::LParam>(text.c_str()));
  if (Window* still = Window::FromId(id)) still->SetFocus();
}

// ---- the buttons ----

const platform::MessageTable& TFocusButton::Table() {
  static const platform::MessageTable table = platform::MessageTable::Of<TFocusButton>(
      &platform::MessageTarget::Table(), {{platform::WM_LBUTTONDOWN, &TFocusButton::OnLButtonDown},
                                              {platform::WM_LBUTTONUP, &TFocusButton::OnLButtonUp}});
  return table;
}

// Remembers that the press began on this button, so that a release whose press was elsewhere
// leaves the focus alone.
LResult TFocusButton::OnLButtonDown(Message& m) {
  clickStarted_ = true;
  return DefaultHandler(m);
}

LResult TFocusButton::OnLButtonUp(Message& m) {
  // Copied to a local because this object itself may be gone when DefaultHandler returns; no
  // member may be read until the lookup below has found the window again.
  const platform::WindowId self = Id();
  LResult r = DefaultHandler(m);
  // The click may have replaced the window this button lives in.
  if (Window::FromId(self) == nullptr) return r;
  if (clickStarted_) {
    clickStarted_ = false;
    FocusAcceleratorWindow();
  }
  return r;
}

TChooserButton::TChooserButton(TLogoChooserWindow& owner, int index, Rect rect)
    : TFocusButton(&owner, ButtonTemplate(index), rect), owner_(owner), index_(index) {}

const platform::MessageTable& TChooserButton::Table() {
  // Chained to the table of TFocusButton, so the left button keeps its focus handling and only the
  // right button is added here.
  static const platform::MessageTable table = platform::MessageTable::Of<TChooserButton>(
      &TFocusButton::Table(), {{platform::WM_RBUTTONDOWN, &TChooserButton::OnRButtonDown}});
  return table;
}

// Exchanges only the button type bits and keeps the rest of the style, such as visibility and
// clipping.
void TChooserButton::SetOwnerDrawn(bool on) {
  const std::uint32_t kind = on ? platform::BS_OWNERDRAW : platform::BS_PUSHBUTTON;
  SetStyle((Style() & ~platform::BS_TYPEMASK) | kind);
}

// The position in the message is relative to this button; ButtonRightPress converts it before the
// window uses it for a drag.
LResult TChooserButton::OnRButtonDown(Message& m) {
  owner_.ButtonRightPress(index_, m);
  return 0;
}

// ---- the window ----

TLogoChooserWindow::TLogoChooserWindow(Window* parent, ButtonPalette& palette, raster::Font font,
                                       std::string title, ChooserWindowHooks hooks)
    : TToolWindow(parent, std::move(title), kWindowStyle, DefaultPlace(palette.Size())),
      palette_(palette),
      font_(std::move(font)),
      hooks_(std::move(hooks)) {
  // The baseline for OnMove, which compares later positions with it to tell whether the user moved
  // the window.
  storedPlace_ = WindowRect();
  for (int k = 1; k <= kButtonCount; ++k) {
    const PaletteButton& b = palette_.Button(k);
    // The buttons start at their default places with no label; SetupWindow later gives each its
    // real face, place and visibility from the model.
    auto* button = new TChooserButton(*this, k, Rect::FromSize(b.defaultX, b.defaultY, palette.Size().width,
                                                               palette.Size().height));
    button->SetControlFont(font_);
  }
  // Registered last, once the buttons are built, so that a call back from the model finds them.
  palette_.SetView(this);
}

TLogoChooserWindow::~TLogoChooserWindow() { Detach(); }

// The flag makes a second call do nothing. An owner can therefore detach the window early, and the
// destructor's own call no longer touches the model, which may have another view by then.
void TLogoChooserWindow::Detach() {
  if (detached_) return;
  detached_ = true;
  palette_.DropView(this);
}

const platform::MessageTable& TLogoChooserWindow::Table() {
  static const platform::MessageTable table = platform::MessageTable::Of<TLogoChooserWindow>(
      &TToolWindow::Table(), {{platform::WM_COMMAND, &TLogoChooserWindow::OnCommand},
                              {platform::WM_SYSCOMMAND, &TLogoChooserWindow::OnSysCommand},
                              {platform::WM_GETMINMAXINFO, &TLogoChooserWindow::OnGetMinMaxInfo},
                              {platform::WM_DRAWITEM, &TLogoChooserWindow::OnDrawItem},
                              {platform::WM_MOVE, &TLogoChooserWindow::OnMove},
                              {platform::WM_RBUTTONDOWN, &TLogoChooserWindow::OnRButtonDown},
                              {platform::WM_RBUTTONUP, &TLogoChooserWindow::OnRButtonUp},
                              {platform::WM_MOUSEMOVE, &TLogoChooserWindow::OnMouseMove},
                              {platform::WM_QUERYNEWPALETTE, &TLogoChooserWindow::OnQueryNewPalette}});
  return table;
}

platform::WindowClass TLogoChooserWindow::GetWindowClass() const {
  platform::WindowClass c;
  c.name = "LogoChooserWindow";
  c.background = platform::GetSysColor(platform::COLOR_BTNSHADOW);
  return c;
}

void TLogoChooserWindow::SetupWindow() {
  TToolWindow::SetupWindow();
  if (HasCaptionBar()) environment::TrimSystemMenu(*this);
  // The model may already hold buttons from an earlier window, so each one is brought up to date
  // here instead of waiting for its next change.
  for (int k = 1; k <= kButtonCount; ++k) ButtonChanged(k);
}

// Searches the children and skips those that are not chooser buttons; null when no child has the
// index, which callers must expect.
TChooserButton* TLogoChooserWindow::ButtonWindow(int index) const {
  for (Window* w : Children())
    if (auto* b = dynamic_cast<TChooserButton*>(w); b != nullptr && b->Index() == index) return b;
  return nullptr;
}

void TLogoChooserWindow::ShowMode(int mode) {
  // Mode 2 inverts the present state; otherwise the low bit decides, so 0 hides while 1 and 3
  // show. Mode 3 alone gets past the next test when nothing changes, so that a palette already
  // shown is raised again.
  const bool show = mode == 2 ? !shown_ : (mode & 1) != 0;
  if (show == shown_ && mode != 3) return;
  shown_ = show;
  if (!show) {
    Show(platform::ShowCommand::Hide);
    return;
  }
  // The keyboard stays with the command line: the palette is raised without
  // being activated, for the desktop would activate it after the command
  // line once it has appeared.
  Show(platform::ShowCommand::ShowNoActivate);
  Raise();
  if (Window* w = AcceleratorWindow()) w->Activate();
}

// Both the flag and the stored place are set before Move, because OnMove reads them to tell this
// move from one made by the user.
void TLogoChooserWindow::MoveProgrammatically(const Rect& rect) {
  programMove_ = true;
  storedPlace_ = rect;
  Move(rect);
}

void TLogoChooserWindow::SetGeometry(const core::WindowGeometry& g) {
  // From here on FitWidth returns at once, so a size chosen by the program is not undone when
  // buttons come and go.
  geometrySetByProgram_ = true;
  // Without captionGiven the title bar stays as it is. With it, a caption text brings the bar and
  // its system menu, and an empty caption takes the bar away.
  if (g.captionGiven) {
    captionGiven_ = true;
    std::uint32_t style = Style();
    if (!g.caption.empty()) {
      SetStyle(style | platform::WS_CAPTION | platform::WS_SYSMENU);
      SetText(g.caption);
      environment::TrimSystemMenu(*this);
    } else {
      // WS_CAPTION includes the border bit, so clearing it would also take the thin border;
      // WS_BORDER is put back for that reason.
      SetStyle((style & ~(platform::WS_CAPTION | platform::WS_SYSMENU)) | platform::WS_BORDER);
    }
    // A changed style alone does not lay the frame out again. A visible window is then hidden and
    // shown without activation, while shown_ keeps its value because the palette still counts as
    // shown.
    FrameChanged();
    if (shown_) {
      Show(platform::ShowCommand::Hide);
      Show(platform::ShowCommand::ShowNoActivate);
    }
  }
  int width = g.width, height = g.height;
  // The height given is the button area's.
  if (HasCaptionBar()) height += Metric(platform::SM_CYCAPTION) - 1;
  const int screenWidth = Metric(platform::SM_CXSCREEN), screenHeight = Metric(platform::SM_CYSCREEN);
  int x = g.x, y = g.y;
  // Only a window wholly beyond an edge is brought back. On a screen 1024 wide, a window of width
  // 100 at x 1500 goes to 924 and one at -150 goes to 0, but one at -50 stays partly visible.
  if (x > screenWidth) x = screenWidth - width;
  if (x + width < 0) x = 0;
  if (y > screenHeight) y = screenHeight - height;
  if (y + height < 0) y = 0;
  MoveProgrammatically(Rect::FromSize(x, y, width, height));
}

core::WindowGeometry TLogoChooserWindow::Geometry() const {
  const Rect r = WindowRect();
  core::WindowGeometry g;
  g.x = static_cast<std::int16_t>(r.left);
  g.y = static_cast<std::int16_t>(r.top);
  g.width = static_cast<std::int16_t>(r.Width());
  int height = r.Height();
  if (HasCaptionBar()) {
    height -= Metric(platform::SM_CYCAPTION) - 1;
    g.caption = Text();
  }
  g.height = static_cast<std::int16_t>(height);
  // True with an empty caption is the pair that SetGeometry reads as "no title bar". With a bar
  // the flag is false, so passing the answer back leaves the bar and its text alone.
  g.captionGiven = !HasCaptionBar();
  return g;
}

void TLogoChooserWindow::ButtonChanged(int index) {
  TChooserButton* w = ButtonWindow(index);
  if (w == nullptr) return;
  const PaletteButton& b = palette_.Button(index);
  // A picture takes precedence over the label: the button becomes owner-drawn and its text is
  // emptied, and OnDrawItem then paints it. Without a picture it returns to a plain push button
  // with its label.
  w->SetOwnerDrawn(static_cast<bool>(b.up));
  w->SetControlText(b.up ? std::string() : b.label);
  if (b.hidden) {
    w->Show(platform::ShowCommand::Hide);
  } else {
    // Moved before it is shown, so a button coming back from hiding does not flash at its old
    // place. A hidden button is not moved until then.
    w->Move(Rect::FromSize(b.x, b.y, b.w, b.h));
    if (!w->IsVisible()) w->Show(platform::ShowCommand::ShowNoActivate);
  }
  // A new picture may change neither style, text nor place, so the repaint is asked for
  // explicitly.
  w->Invalidate();
}

void TLogoChooserWindow::ButtonsChanged() { FitWidth(); }

void TLogoChooserWindow::FitWidth() {
  if (geometrySetByProgram_) return;
  // Columns lie 2 pixels apart with no gap after the last: three columns of 80 need 3 * 82 - 2 =
  // 244.
  const int width = palette_.ColumnsNeeded() * (palette_.Size().width + 2) - 2;
  const Rect r = WindowRect();
  if (width == r.Width()) return;
  if (width > r.Width()) {
    // The place before widening is kept, because widening may push the window left and the
    // narrowing branch below returns to it.
    savedX_ = r.left;
    savedY_ = r.top;
    int x = r.left;
    const int screenWidth = Metric(platform::SM_CXSCREEN);
    // On a screen of 1024 with a frame of 4, a window at 940 that grows to 162 would end at 1102,
    // so it moves to 858.
    if (x + width > screenWidth) x = screenWidth - width - Metric(platform::SM_CXFRAME);
    MoveProgrammatically(Rect::FromSize(x, r.top, width, r.Height()));
  } else {
    MoveProgrammatically(Rect::FromSize(savedX_, savedY_, width, r.Height()));
  }
}

void TLogoChooserWindow::ButtonClicked(int index) {
  const PaletteButton& b = palette_.Button(index);
  if (b.label.empty() && b.instruction.empty() && !b.up) return;
  // A copy, so that the "#" and the CR can be cut without touching the model. "#fd 10" with a CR
  // is typed as "fd 10" and waits for the user; an empty instruction on a button labelled "home"
  // types "home" with a CR.
  std::string text = b.instruction;
  if (!text.empty() && text[0] == '#') {
    // Put on the command line without running: no "#", no CR.
    text = text.substr(1);
    if (!text.empty() && text.back() == '\r') text.pop_back();
  } else if (text.empty() && !b.label.empty()) {
    text = b.label + '\r';
  }
  // A picture without label or instruction, or a lone "#", leaves no text and only returns the
  // focus. This stays the last step, since the typed text may lead to this window being replaced.
  if (!text.empty()) TypeIntoAcceleratorWindow(text);
  else FocusAcceleratorWindow();
}

void TLogoChooserWindow::ButtonRightPress(int index, Message& m) {
  if (!hooks_.rightClicksAllowed || !hooks_.rightClicksAllowed()) {
    FocusAcceleratorWindow();
    return;
  }
  TChooserButton* w = ButtonWindow(index);
  if ((m.wParam & platform::MK_SHIFT) != 0 && w != nullptr) {
    // Set before OnRButtonDown is called, which takes 0 to mean that no button is being dragged.
    dragIndex_ = index;
    // The press in the window's own coordinates.
    const platform::Point p = ScreenToClient(w->ClientToScreen({platform::PointX(m.lParam), platform::PointY(m.lParam)}));
    Message passed{m.id, m.wParam, platform::PointLParam(p.x, p.y)};
    OnRButtonDown(passed);
    return;
  }
  if (hooks_.editButton) hooks_.editButton(index);
}

LResult TLogoChooserWindow::OnRButtonDown(Message& m) {
  if (dragIndex_ == 0) return DefaultHandler(m);
  TChooserButton* w = ButtonWindow(dragIndex_);
  if (w == nullptr) return 0;
  platform::SetCursor(QCursor(Qt::CrossCursor));
  // The capture brings moves and the release to this window even while the pointer is over a
  // button or outside the palette.
  SetCapture();
  w->BringToTop();
  const PaletteButton& b = palette_.Button(dragIndex_);
  // Where inside the button it was gripped: a press at (25, 48) on a button at (10, 40) gives (15,
  // 8), so the button does not jump to the pointer.
  dragOffsetX_ = platform::PointX(m.lParam) - b.x;
  dragOffsetY_ = platform::PointY(m.lParam) - b.y;
  return 0;
}

LResult TLogoChooserWindow::OnMouseMove(Message& m) {
  if (dragIndex_ == 0) return DefaultHandler(m);
  const Rect client = ClientRect();
  // The pointer is held within the client area, not the button. With a client width of 100 and an
  // offset of 15, a pointer at 130 gives x = 85, and one at -20 gives -15.
  const int x = std::clamp(platform::PointX(m.lParam), 0, client.Width()) - dragOffsetX_;
  const int y = std::clamp(platform::PointY(m.lParam), 0, client.Height()) - dragOffsetY_;
  // The child window is not moved here: the model takes the new place and ButtonChanged moves the
  // button.
  palette_.MoveButton(dragIndex_, x, y);
  Update();
  if (hooks_.modified) hooks_.modified();
  return 0;
}

LResult TLogoChooserWindow::OnRButtonUp(Message& m) {
  if (dragIndex_ == 0) return DefaultHandler(m);
  ReleaseCapture();
  platform::SetCursor(QCursor(Qt::ArrowCursor));
  dragIndex_ = 0;
  FocusAcceleratorWindow();
  return 0;
}

LResult TLogoChooserWindow::OnCommand(Message& m) {
  const int id = platform::CommandId(m);
  // Only clicks from ids 101 to 130 are buttons of the palette; other notifications and commands
  // go on to the default handling.
  if (platform::CommandNotify(m) == platform::BN_CLICKED && id >= kFirstButtonId && id < kFirstButtonId + kButtonCount) {
    ButtonClicked(id - kFirstButtonId + 1);
    return 0;
  }
  return DefaultHandler(m);
}

LResult TLogoChooserWindow::OnSysCommand(Message& m) {
  // Closing only hides the palette; the main window owns it to the end.
  if ((m.wParam & 0xFFF0) == platform::SC_CLOSE) {
    ShowMode(0);
    return 0;
  }
  return DefaultHandler(m);
}

// The palette can be dragged as small as the user likes.
LResult TLogoChooserWindow::OnGetMinMaxInfo(Message& m) {
  reinterpret_cast<platform::MinMaxInfo*>(m.lParam)->minTrackSize = {0, 0};
  return 0;
}

LResult TLogoChooserWindow::OnDrawItem(Message& m) {
  const int id = static_cast<int>(m.wParam);
  auto* item = reinterpret_cast<platform::DrawItem*>(m.lParam);
  if (item == nullptr || item->dc == nullptr || id < kFirstButtonId || id >= kFirstButtonId + kButtonCount) return 0;
  const PaletteButton& b = palette_.Button(id - kFirstButtonId + 1);
  // A pressed button uses the down picture. When the picture for the state is missing, nothing is
  // drawn and the answer is 0.
  const auto& bitmap = (item->itemState & platform::ODS_SELECTED) ? b.down : b.up;
  if (!bitmap) return 0;
  // The device context wants a bitmap it could write to, but here it is only the source of the
  // copy, so the model's picture stays unchanged. The copy is not scaled to the button.
  raster::DeviceContext source(std::const_pointer_cast<raster::ColorBitmap>(bitmap));
  item->dc->BitBlt(item->item.left, item->item.top, bitmap->Width(), bitmap->Height(), source, 0, 0, raster::kSrcCopy);
  return 1;
}

LResult TLogoChooserWindow::OnMove(Message& m) {
  const Rect r = WindowRect();
  // The flag excuses the one move announced by MoveProgrammatically and is cleared below in either
  // case. Any other move counts as the user's when the corner differs from the stored place, or
  // when that place has a negative coordinate.
  if (!programMove_ && (r.left != storedPlace_.left || r.top != storedPlace_.top || storedPlace_.left < 0 ||
                        storedPlace_.top < 0))
    movedByUser_ = true;
  programMove_ = false;
  return DefaultHandler(m);
}

LResult TLogoChooserWindow::OnQueryNewPalette(Message&) { return 0; }

}  // namespace kestrawn::choosers
