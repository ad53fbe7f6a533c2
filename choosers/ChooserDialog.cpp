// The buttons, closing and help of the input chooser dialogs.
#include "choosers/ChooserDialog.h"

#include "platform/dialog/ControlMessages.h"
#include "platform/system/Beep.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {
constexpr int kQuestionBeep = 0x20;
}

void ShowHelpTopic(std::uint16_t) { MessageBeep(kQuestionBeep); }

TChooserDialog::TChooserDialog(Window* parent, DialogTemplate dialogTemplate, ChooserRequest& request,
                               std::uint16_t helpTopic)
    : TBaseDialog(parent, std::move(dialogTemplate)), request_(request), helpTopic_(helpTopic) {}

const MessageTable& TChooserDialog::Table() {
  // Built once, on the first call, and chained to the base dialog's table, so messages without a
  // row here are still handled by the base.
  static const MessageTable table =
      MessageTable::Of<TChooserDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TChooserDialog::OnCommand}});
  return table;
}

void TChooserDialog::SetupButtons() {
  SetDlgItemText(kRunButton, environment::DialogText(3));
  SetDlgItemText(kHelpButton, environment::DialogText(5));
  SetDlgItemText(kOkButton, environment::DialogText(4));
  SetDlgItemText(kCancelButton, environment::DialogText(2));
  EnableItem(kRunButton, request_.flags.runEnabled);
  EnableItem(kOkButton, request_.flags.okEnabled);
  // Run is disabled in this case, so Enter needs an enabled button to land on.
  if (!request_.flags.runEnabled) SetDefaultId(kOkButton);
  environment::TrimSystemMenu(*this);
}

Control* TChooserDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  // SetValidator and EditAccepts find edits by this type; an edit of another class would be passed
  // over by both.
  if (t.kind == ControlKind::Edit) return new TFilteredEdit(this, t, rect);
  return TBaseDialog::MakeControl(t, rect);
}

void TChooserDialog::SetValidator(int editId, EditValidator validator) {
  if (auto* e = ItemAs<TFilteredEdit>(editId)) e->SetValidator(std::move(validator));
}

bool TChooserDialog::EditAccepts(int editId) const {
  auto* e = ItemAs<TFilteredEdit>(editId);
  // A missing edit counts as accepted, so a dialog whose template lacks the control can still
  // close.
  return e == nullptr || e->Accepts(e->ControlText());
}

void TChooserDialog::Finish(int code) {
  if (CanClose()) EndDialog(code);
}

LResult TChooserDialog::OnCommand(Message& m) {
  // Other notifications carrying the same ids, and clicks on OK and cancel, fall through to the
  // base table below.
  if (CommandNotify(m) == BN_CLICKED) {
    switch (CommandId(m)) {
      case kRunButton:
        Finish(kRunButton);
        return 0;
      case kHelpButton:
        ShowHelpTopic(helpTopic_);
        return 0;
      default:
        break;
    }
  }
  return Inherited(TBaseDialog::Table(), m);
}

std::int16_t ExecChooser(std::unique_ptr<TChooserDialog> dialog) {
  int result = ExecDialog(std::move(dialog));
  // Negative results become crCancel because the dispatch reads -1 as "no chooser answered" and
  // would open the universal chooser after this dialog.
  return result < 0 ? crCancel : static_cast<std::int16_t>(result);
}

}  // namespace kestrawn::choosers
