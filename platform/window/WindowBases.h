// The four message-table bases that the program's windows share. They add
// handlers only; each concrete window type names one of them as its base.
#pragma once

#include <functional>
#include <string>

#include "platform/window/Window.h"

namespace kestrawn::platform {

// Set by the stepping dialog while it is up: owner windows keep their
// captions active.
inline std::uint8_t KeepCaptionsActive = 0;

// How a window realises the program's palette (WM_QUERYNEWPALETTE); the
// main window installs its RealizeProgramPalette. The answer says whether
// colours changed; without a realiser the answer is 0 (a true-colour
// display has nothing to realise).
void SetPaletteRealizer(std::function<LResult(Window&)> realizer);
// What the installed realiser answers for [w] (0 without one): dialogs,
// which have no window base, realise the palette through it too.
LResult RealizePaletteFor(Window& w);

// Every window of the program.
class TPaletteWindow : public Window {
 public:
  using Window::Window;
  static const MessageTable& Table();
  const MessageTable& Messages() const override { return Table(); }

 protected:
  LResult OnQueryNewPalette(Message& m);
};

// Top-level windows.
class TTopWindow : public TPaletteWindow {
 public:
  using TPaletteWindow::TPaletteWindow;
  static const MessageTable& Table();
  const MessageTable& Messages() const override { return Table(); }

 protected:
  // Alt alone is swallowed, so that pressing and releasing it leaves the
  // focus where it is.
  LResult OnSysKeyDown(Message& m);
  // A double click on the system-menu box closes the window. (This
  // platform draws no system-menu box, so only a sent message gets here.)
  LResult OnNcLButtonDblClk(Message& m);
};

// The chooser palette's window: it never keeps the focus, and its caption
// always looks active.
class TToolWindow : public TTopWindow {
 public:
  using TTopWindow::TTopWindow;
  static const MessageTable& Table();
  const MessageTable& Messages() const override { return Table(); }

 protected:
  Qt::WindowType TopLevelKind() const override { return Qt::Tool; }
  LResult OnInitMenu(Message& m);
  LResult OnMenuSelect(Message& m);
  LResult OnNcHitTest(Message& m);
  LResult OnLButtonUp(Message& m);
  LResult OnNcPaint(Message& m);
  LResult OnNcActivate(Message& m);
};

// The main window, the task windows and the editor windows: windows that
// own pop-ups.
class TOwnerWindow : public TTopWindow {
 public:
  using TTopWindow::TTopWindow;
  static const MessageTable& Table();
  const MessageTable& Messages() const override { return Table(); }

 protected:
  LResult OnNcActivate(Message& m);
  // WM_USER+102: disables every visible, enabled pop-up this window owns
  // (except the sender), collecting their ids, and sends the request on to
  // every owned pop-up.
  LResult OnDisableOwned(Message& m);
};

}  // namespace kestrawn::platform
