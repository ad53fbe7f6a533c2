// The video window.
//
// The window closes its device when it is destroyed (not only when its
// object is deleted, which comes later), so that closevideo and the close
// box both leave no device open behind a window that is gone.
#include "environment/video/VideoWindow.h"

#include "environment/MainWindow.h"
#include "environment/dialogs/BaseDialog.h"
#include "platform/system/Beep.h"

namespace kestrawn::video {

using namespace platform;

TLogoMCIWindow::TLogoMCIWindow(Window* parent, std::string title, std::uint32_t style, Rect rect, std::string alias,
                               MciSender& mci, std::function<void(TLogoMCIWindow&)> gone)
    : TPaletteWindow(parent, std::move(title), style, rect),
      alias_(std::move(alias)),
      mci_(mci),
      gone_(std::move(gone)) {}

// Covers a window deleted without WM_DESTROY; after one, Gone has nothing left to do.
TLogoMCIWindow::~TLogoMCIWindow() { Gone(); }

const MessageTable& TLogoMCIWindow::Table() {
  static const MessageTable table =
      MessageTable::Of<TLogoMCIWindow>(&TPaletteWindow::Table(), {{WM_SIZE, &TLogoMCIWindow::OnSize},
                                                                  {WM_ERASEBKGND, &TLogoMCIWindow::OnEraseBackground},
                                                                  {WM_NCACTIVATE, &TLogoMCIWindow::OnNcActivate},
                                                                  {WM_QUERYNEWPALETTE, &TLogoMCIWindow::OnQueryNewPalette},
                                                                  {WM_PALETTECHANGED, &TLogoMCIWindow::OnPaletteChanged},
                                                                  {WM_COMMAND, &TLogoMCIWindow::OnCommand},
                                                                  {WM_DESTROY, &TLogoMCIWindow::OnDestroy}});
  return table;
}

WindowClass TLogoMCIWindow::GetWindowClass() const {
  WindowClass c;
  c.name = "LogoMCIWindow";
  // The pictures cover the client area; nothing is erased under them.
  c.background = std::nullopt;
  return c;
}

void TLogoMCIWindow::SetupWindow() {
  TPaletteWindow::SetupWindow();
  if (Style() & WS_SYSMENU) environment::TrimSystemMenu(*this);
  // Draws the caption of a child as active from the start, through OnNcActivate.
  if (IsChild()) Send(WM_NCACTIVATE, 1);
  BringToTop();
}

// For commands that come from window messages: no primitive is running that could take an error,
// so a failure only beeps.
void TLogoMCIWindow::SendOrBeep(const std::string& command) {
  if (mci_.Send(command, false).error != 0) MessageBeep(0);
}

void TLogoMCIWindow::Paint(PaintContext&) { SendOrBeep("update " + alias_ + " paint hdc 0"); }

LResult TLogoMCIWindow::OnSize(Message& m) {
  const Rect client = ClientRect();
  // Keeps the picture filling the client area. For the alias clip, a client area of 400 x 300
  // sends "put clip destination at 0 0 400 300".
  SendOrBeep("put " + alias_ + " destination at 0 0 " + std::to_string(client.Width()) + " " +
             std::to_string(client.Height()));
  return Inherited(TPaletteWindow::Table(), m);
}

// Nonzero tells the sender that the background is dealt with.
LResult TLogoMCIWindow::OnEraseBackground(Message&) { return 1; }

LResult TLogoMCIWindow::OnNcActivate(Message& m) {
  // A child window always draws its caption as active.
  if (IsChild()) m.wParam = 1;
  return Inherited(TPaletteWindow::Table(), m);
}

LResult TLogoMCIWindow::OnQueryNewPalette(Message&) {
  // The result is ignored, so a device that refuses the command makes no sound.
  mci_.Send("realize " + alias_ + " normal", false);
  return 1;
}

LResult TLogoMCIWindow::OnPaletteChanged(Message& m) {
  // The message also reaches the window that caused it. Answering its own change would realize the
  // palette again and could go on without end.
  if (static_cast<WindowId>(m.wParam) != Id()) mci_.Send("realize " + alias_ + " background", false);
  return 1;
}

LResult TLogoMCIWindow::OnCommand(Message& m) {
  if (CommandId(m) == environment::cmNextWindow) {
    // Passed to the main window, so the command for the next window works from here too.
    if (environment::TMainWindow* main = environment::TMainWindow::Instance()) main->Send(WM_COMMAND, environment::cmNextWindow);
    return 0;
  }
  return Inherited(TPaletteWindow::Table(), m);
}

LResult TLogoMCIWindow::OnDestroy(Message& m) {
  // Closes the device before the base class handles the destruction.
  Gone();
  return Inherited(TPaletteWindow::Table(), m);
}

// Closes the device and reports the window gone, once, whether WM_DESTROY or the destructor gets
// here first. The callback serves as the flag. It is cleared before anything is sent, so a nested
// call returns at once, and cleared explicitly because a moved-from std::function has an
// unspecified state.
void TLogoMCIWindow::Gone() {
  if (!gone_) return;
  std::function<void(TLogoMCIWindow&)> gone = std::move(gone_);
  gone_ = nullptr;
  mci_.Send("close " + alias_, false);
  gone(*this);
}

}  // namespace kestrawn::video
