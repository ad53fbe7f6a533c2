// The handlers of the four window bases.
#include "platform/window/WindowBases.h"

#include "platform/window/LogoApplication.h"
#include "resources/MessageBlock.h"

namespace kestrawn::platform {

namespace {

// Setter and caller share this one function object; being a local static, it exists from the first
// call, however early that comes.
std::function<LResult(Window&)>& Realizer() {
  static std::function<LResult(Window&)> realizer;
  return realizer;
}

// The accelerator window takes the focus back from the tool window.
void FocusAcceleratorWindow() {
  // With no application or no accelerator window the focus stays where it is.
  if (TLogoApplication* app = Application()) {
    if (Window* w = app->AccelWindow()) w->SetFocus();
  }
}

}  // namespace

void SetPaletteRealizer(std::function<LResult(Window&)> realizer) { Realizer() = std::move(realizer); }

// Calling an empty std::function throws, so it is tested first.
LResult RealizePaletteFor(Window& w) { return Realizer() ? Realizer()(w) : 0; }

const MessageTable& TPaletteWindow::Table() {
  // Built once, at the first call, on top of the base's table.
  static const MessageTable table = MessageTable::Of<TPaletteWindow>(
      &MessageTarget::Table(), {{WM_QUERYNEWPALETTE, &TPaletteWindow::OnQueryNewPalette}});
  return table;
}

LResult TPaletteWindow::OnQueryNewPalette(Message&) { return RealizePaletteFor(*this); }

const MessageTable& TTopWindow::Table() {
  static const MessageTable table = MessageTable::Of<TTopWindow>(
      &TPaletteWindow::Table(), {{WM_SYSKEYDOWN, &TTopWindow::OnSysKeyDown},
                                 {WM_NCLBUTTONDBLCLK, &TTopWindow::OnNcLButtonDblClk}});
  return table;
}

LResult TTopWindow::OnSysKeyDown(Message& m) {
  // Alt itself never reaches DefaultHandler; another key pressed with Alt, such as F4, still does.
  if (m.wParam == vk::Menu) return 0;
  return DefaultHandler(m);
}

LResult TTopWindow::OnNcLButtonDblClk(Message& m) {
  // The hit-test code of the system-menu box.
  constexpr WParam kSysMenuBox = 3;
  if (m.wParam == kSysMenuBox) return Send(WM_SYSCOMMAND, SC_CLOSE);
  return DefaultHandler(m);
}

const MessageTable& TToolWindow::Table() {
  static const MessageTable table = MessageTable::Of<TToolWindow>(
      &TTopWindow::Table(), {{WM_INITMENU, &TToolWindow::OnInitMenu},
                             {WM_MENUSELECT, &TToolWindow::OnMenuSelect},
                             {WM_NCHITTEST, &TToolWindow::OnNcHitTest},
                             {WM_LBUTTONUP, &TToolWindow::OnLButtonUp},
                             {WM_NCPAINT, &TToolWindow::OnNcPaint},
                             {WM_NCACTIVATE, &TToolWindow::OnNcActivate}});
  return table;
}

LResult TToolWindow::OnInitMenu(Message& m) {
  // Only this window's own system menu loses Move; OnMenuSelect puts the item back once the menu
  // closes.
  if (reinterpret_cast<Menu*>(m.wParam) == &SystemMenu()) SystemMenu().Remove(SC_MOVE);
  return DefaultHandler(m);
}

LResult TToolWindow::OnMenuSelect(Message& m) {
  // 0xFFFF with a zero lParam reports a closed menu, not a highlighted item.
  if (LowWord(m.wParam) == 0xFFFF && m.lParam == 0) {
    Menu& sm = SystemMenu();
    // Any menu's closing gets here, so the test prevents a second Move item.
    if (sm.Find(SC_MOVE) == nullptr) {
      std::string text = resources::MessageBlock::Program().Text(454).value_or("&Move");
      if (!sm.InsertBefore(SC_CLOSE, 0, SC_MOVE, text)) sm.Append(0, SC_MOVE, text);
    }
    FocusAcceleratorWindow();
  }
  return DefaultHandler(m);
}

LResult TToolWindow::OnNcHitTest(Message& m) {
  // While this window is active, a mere hit test hands the focus away and skips the default
  // answer.
  if (Window::Active() == this) {
    FocusAcceleratorWindow();
    return HTNOWHERE;
  }
  return DefaultHandler(m);
}

LResult TToolWindow::OnLButtonUp(Message& m) {
  FocusAcceleratorWindow();
  return DefaultHandler(m);
}

LResult TToolWindow::OnNcPaint(Message& m) {
  // Posted, not sent, so the caption is redrawn from the queue after this handler has returned.
  Post(WM_NCACTIVATE, 1);
  return DefaultHandler(m);
}

LResult TToolWindow::OnNcActivate(Message& m) {
  // The default sees a copy with wParam 1, so a request to deactivate also draws an active
  // caption.
  Message active{m.id, 1, m.lParam};
  return DefaultHandler(active);
}

const MessageTable& TOwnerWindow::Table() {
  static const MessageTable table = MessageTable::Of<TOwnerWindow>(
      &TTopWindow::Table(),
      {{WM_NCACTIVATE, &TOwnerWindow::OnNcActivate}, {WM_DISABLEOWNED, &TOwnerWindow::OnDisableOwned}});
  return table;
}

LResult TOwnerWindow::OnNcActivate(Message& m) {
  if (m.wParam == 0) {
    Window* other = Window::FromId(static_cast<WindowId>(m.lParam));
    // A null window fails the cast and takes the default path, unless KeepCaptionsActive is set.
    if (KeepCaptionsActive != 0 || dynamic_cast<TToolWindow*>(other) != nullptr) return 1;
  }
  return DefaultHandler(m);
}

LResult TOwnerWindow::OnDisableOwned(Message& m) {
  auto* collection = reinterpret_cast<WindowCollection*>(m.lParam);
  const WindowId sender = static_cast<WindowId>(m.wParam);
  // Ids, not pointers: the handlers run below may destroy windows or change Children(), so each id
  // is looked up again.
  std::vector<WindowId> owned;
  for (Window* w : Children()) {
    if (!w->IsChild()) owned.push_back(w->Id());
  }
  for (WindowId id : owned) {
    Window* w = Window::FromId(id);
    if (w == nullptr || !w->IsCreated() || id == sender) continue;
    // A window already disabled is not collected, so the list names just those this request
    // disabled.
    if (w->IsVisible() && w->IsEnabled()) {
      if (collection != nullptr) collection->push_back(id);
      w->Enable(false);
    }
  }
  // Hidden and disabled pop-ups get the request too, as they may own visible ones. With A visible
  // and enabled, B hidden and C the sender, A alone is collected, A and B are sent the message,
  // and C is left out of both passes.
  for (WindowId id : owned) {
    if (id != sender) SendMessage(id, WM_DISABLEOWNED, m.wParam, m.lParam);
  }
  return 0;
}

}  // namespace kestrawn::platform
