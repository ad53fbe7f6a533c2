// The answering buttons and the grey of the file, font and image-file
// choosers.
#include "choosers/files/FileChooserParts.h"

namespace kestrawn::choosers {

using namespace platform;
using environment::DialogText;

namespace {

// Gives several dialogs the same answer buttons and colours. SetUpAnswerButtons labels and enables
// them; CommonHookMessage then looks at the dialog's messages, turns a click on 107 or 113 into
// the dialog's own OK and leaves the answer in the caller's ChooserHookState.
constexpr int kRunButton = 107;
constexpr int kInsertButton = 113;
constexpr int kHelpButton = 132;

}  // namespace

void SetUpAnswerButtons(bool runEnabled, bool okEnabled, TemplateDialog& d) {
  if (runEnabled || okEnabled) {
    d.SetDlgItemText(kRunButton, DialogText(3));
    d.EnableItem(kRunButton, runEnabled);
    d.SetDlgItemText(kInsertButton, DialogText(4));
    d.EnableItem(kInsertButton, okEnabled);
    if (!runEnabled) d.SetDefaultId(kInsertButton);
  } else {
    d.SetDlgItemText(kRunButton, DialogText(1));
    d.EnableItem(kRunButton, true);
    d.EnableItem(kInsertButton, false);
    d.ShowItem(kInsertButton, false);
  }
  d.SetDlgItemText(IDCANCEL, DialogText(2));
  d.SetDlgItemText(kHelpButton, DialogText(5));
  d.EnableItem(kHelpButton, false);
}

std::optional<LResult> GreyControlColour(ChooserHookState& state, Message& m) {
  if (m.id != WM_CTLCOLOR) return std::nullopt;
  const std::uint16_t kind = HighWord(static_cast<std::uintptr_t>(m.lParam));
  if (kind != CTLCOLOR_BTN && kind != CTLCOLOR_DLG && kind != CTLCOLOR_STATIC) return std::nullopt;
  auto* dc = reinterpret_cast<raster::DeviceContext*>(m.wParam);
  dc->SetBkColor(environment::kDialogGrey);
  dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  // The answer is the address of the state's brush, so the state must live as long as the dialog
  // paints.
  return reinterpret_cast<LResult>(&state.grey);
}

std::optional<LResult> CommonHookMessage(ChooserHookState& state, TemplateDialog& d, Message& m) {
  if (auto grey = GreyControlColour(state, m)) return grey;
  if (m.id != WM_COMMAND) return std::nullopt;
  const int id = CommandId(m);
  if ((id == kRunButton || id == kInsertButton) && CommandNotify(m) == BN_CLICKED) {
    Control* ok = d.Item(IDOK);
    d.Send(WM_COMMAND, CommandWParam(IDOK, BN_CLICKED), ok != nullptr ? static_cast<LParam>(ok->Id()) : 0);
    // Recorded after the send because the OK command may pass through this hook itself and set 107
    // below; written first, the insert button's 1 would be lost.
    state.result = id == kRunButton ? 107 : 1;
    return 1;
  }
  // Only noted, not answered, so the dialog's own OK handling still runs.
  if (id == IDOK) state.result = 107;
  return std::nullopt;
}

void TrimSystemMenuOf(Window& w) { environment::TrimSystemMenu(w); }

}  // namespace kestrawn::choosers
