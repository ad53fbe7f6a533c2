// The base dialog, the disabling of the other windows and the system menus.
#include "environment/dialogs/BaseDialog.h"

#include "environment/EnvironmentResources.h"
#include "environment/MainWindow.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::environment {

using namespace platform;

// Supplies what the program's dialogs share: texts by number, system menus, grey colouring and the
// disabling of the other windows. A dialog's constructor keeps the list of windows it has just
// disabled, and its destructor enables those again. The message tables are chained, so a derived
// dialog that names this one as its base falls back to the handlers here.
std::string DialogText(std::uint16_t number) { return ResourceText(number); }

void SetItemTexts(TemplateDialog& d, std::initializer_list<std::pair<int, std::uint16_t>> texts) {
  for (auto [id, text] : texts) d.SetDlgItemText(id, DialogText(text));
}

WindowCollection DisableOtherWindows(WindowId except) {
  WindowCollection windows;
  TMainWindow* main = TMainWindow::Instance();
  if (main == nullptr || !main->IsCreated()) return windows;
  // A window that is already disabled stays off the list. When a second dialog opens over a first,
  // it does not list the main window again, so closing the second leaves it disabled for the
  // first.
  if (main->IsEnabled() && main->Id() != except) {
    main->Enable(false);
    windows.push_back(main->Id());
  }
  // The list is a local reached through this pointer, so the send has to finish before the
  // function returns.
  main->Send(WM_DISABLEOWNED, except, reinterpret_cast<LParam>(&windows));
  return windows;
}

void ReenableWindows(WindowCollection& windows) {
  for (WindowId id : windows) {
    // A window destroyed in the meantime is no longer found by its id and is skipped.
    if (Window* w = Window::FromId(id)) w->Enable(true);
  }
  windows.clear();
}

void LocalizeSystemMenu(Window& w) {
  Menu& menu = w.SystemMenu();
  menu.Clear();
  menu.Append(0, SC_RESTORE, DialogText(453));
  menu.Append(0, SC_MOVE, DialogText(454));
  menu.Append(0, SC_SIZE, DialogText(455));
  menu.Append(0, SC_MINIMIZE, DialogText(456));
  menu.Append(0, SC_MAXIMIZE, DialogText(457));
  menu.AppendSeparator();
  menu.Append(0, SC_CLOSE, DialogText(458));
  menu.AppendSeparator();
  menu.Append(0, SC_TASKLIST, DialogText(459));
}

void TrimSystemMenu(Window& w) {
  Menu& menu = w.SystemMenu();
  menu.Clear();
  menu.Append(0, SC_MOVE, DialogText(454));
  menu.Append(0, SC_CLOSE, DialogText(460));
}

TBaseDialog::TBaseDialog(Window* parent, DialogTemplate dialogTemplate)
    : TemplateDialog(parent, std::move(dialogTemplate)),
      disabled_(DisableOtherWindows(parent != nullptr ? parent->Id() : 0)) {}

TBaseDialog::~TBaseDialog() { ReenableWindows(disabled_); }

const MessageTable& TBaseDialog::Table() {
  static const MessageTable table = MessageTable::Of<TBaseDialog>(
      &MessageTarget::Table(),
      {{WM_CTLCOLOR, &TBaseDialog::OnCtlColor}, {WM_QUERYNEWPALETTE, &TBaseDialog::OnQueryNewPalette}});
  return table;
}

LResult TBaseDialog::OnCtlColor(Message& m) {
  const std::uint16_t kind = HighWord(static_cast<std::uintptr_t>(m.lParam));
  if (kind != CTLCOLOR_BTN && kind != CTLCOLOR_DLG && kind != CTLCOLOR_STATIC) {
    return Inherited(MessageTarget::Table(), m);
  }
  auto* dc = reinterpret_cast<raster::DeviceContext*>(m.wParam);
  dc->SetBkColor(kDialogGrey);
  dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  // The painter gets the address of a member, so the brush has to live as long as the dialog is
  // painted.
  return reinterpret_cast<LResult>(&greyBrush_);
}

LResult TBaseDialog::OnQueryNewPalette(Message&) { return RealizePaletteFor(*this); }

}  // namespace kestrawn::environment
