// The entered-lines, edit-line and About dialogs.
#include "environment/dialogs/SmallDialogs.h"

#include "core/io/TextIo.h"
#include "environment/dialogs/DialogTemplates.h"
#include "platform/system/Beep.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

constexpr int kLogEdit = 100;
constexpr int kCopyButton = 101;
constexpr int kDeleteButton = 102;
constexpr int kCopyToLineButton = 103;
constexpr std::uint16_t kPasteCommand = 24322;

}  // namespace

TBufDialog::TBufDialog(Window* parent, LineLog& log) : TBaseDialog(parent, DialogTemplateNamed("BufDialog")), log_(log) {}

const MessageTable& TBufDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TBufDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TBufDialog::OnCommand}});
  return table;
}

void TBufDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  SetText(DialogText(199));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(kCopyButton, DialogText(3000));
  SetDlgItemText(kCopyToLineButton, DialogText(3001));
  SetDlgItemText(kDeleteButton, DialogText(198));
  TrimSystemMenu(*this);
  if (auto* edit = ItemAs<EditControl>(kLogEdit)) {
    edit->SetLimit(static_cast<int>(LineLog::kCapacity));
    edit->SetControlText(log_.Text());
    SetFocusItem(kLogEdit);
    edit->SetSelection(0, 0);
  }
}

bool TBufDialog::CopySelection() {
  auto* edit = ItemAs<EditControl>(kLogEdit);
  if (edit == nullptr) return false;
  auto [start, end] = edit->Selection();
  if (start == end) edit->SetSelection(0, -1);
  std::tie(start, end) = edit->Selection();
  if (start == end) {
    MessageBeep(0);
    return false;
  }
  edit->Copy();
  return true;
}

LResult TBufDialog::OnCommand(Message& m) {
  if (CommandNotify(m) != BN_CLICKED) return Inherited(TBaseDialog::Table(), m);
  switch (CommandId(m)) {
    case kCopyButton:
      if (CopySelection()) Ok();
      return 0;
    case kCopyToLineButton:
      if (CopySelection()) {
        if (Parent() != nullptr) Parent()->Send(WM_COMMAND, CommandWParam(kPasteCommand, kNotifyMenu));
        Ok();
      }
      return 0;
    case kDeleteButton:
      if (auto* edit = ItemAs<EditControl>(kLogEdit)) {
        auto [start, end] = edit->Selection();
        if (start == end) edit->SetSelection(0, -1);
        // The control is writable for the moment of the deletion.
        edit->SetReadOnly(false);
        edit->Clear();
        edit->SetReadOnly(true);
      }
      return 0;
    default:
      return Inherited(TBaseDialog::Table(), m);
  }
}

bool TBufDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  auto* edit = ItemAs<EditControl>(kLogEdit);
  if (edit != nullptr && edit->Modified()) log_.Replace(edit->ControlText());
  return true;
}

void RunBufDialog(Window* parent, LineLog& log) { ExecDialog(std::make_unique<TBufDialog>(parent, log)); }

// ---- the edit-line dialog ----

TEditLineDialog::TEditLineDialog(Window* parent, DialogTemplate dialogTemplate, std::string caption,
                                 std::string prompt, std::string& buffer, int maxLength)
    : TBaseDialog(parent, std::move(dialogTemplate)),
      caption_(std::move(caption)),
      prompt_(std::move(prompt)),
      buffer_(buffer),
      maxLength_(maxLength) {}

void TEditLineDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(caption_);
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(102, prompt_);
  SetDlgItemText(101, buffer_);
  if (auto* e = ItemAs<EditControl>(101)) e->SetLimit(maxLength_);
}

bool TEditLineDialog::CanClose() {
  buffer_ = GetDlgItemText(101, static_cast<std::size_t>(maxLength_));
  return TBaseDialog::CanClose();
}

// ---- About ----

TAboutDialog::TAboutDialog(Window* parent) : TBaseDialog(parent, DialogTemplateNamed("998")) {}

void TAboutDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(93));
  ShowItem(101, false);
  ShowItem(100, true);
  SetDlgItemText(IDCANCEL, DialogText(1));
  SetDlgItemText(102, DialogText(487) + core::kVersionText);
  SetDlgItemText(103, DialogText(488) + DialogText(489) + DialogText(490));
}

void ShowAboutDialog(Window* parent) { ExecDialog(std::make_unique<TAboutDialog>(parent)); }

}  // namespace kestrawn::environment
