// The question, notice, find and error dialogs.
#include "environment/dialogs/MessageBoxes.h"

#include "environment/MainWindow.h"
#include "environment/dialogs/DialogTemplates.h"
#include "platform/window/LogoApplication.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Used for the edits' limit, for cutting the shown text and for reading it back, so the three
// agree.
constexpr int kFindEditLength = 80;

// The result can still be null when there is no main window, so callers test it before asking for
// its id.
Window* OwnerOr(Window* owner) { return owner != nullptr ? owner : TMainWindow::Instance(); }

// Looks the window up by its id instead of keeping a pointer, since the owner may have been
// destroyed while the dialog ran.
void ActivateAfter(WindowId owner) {
  if (Window* w = Window::FromId(owner)) w->Activate();
}

// Runs a question dialog that reports through two ways: the answer variable for yes and no, and
// the dialog's result for the rest.
int AskWith(const char* templateName, Window* owner, std::string_view message, std::string_view caption) {
  owner = OwnerOr(owner);
  const WindowId ownerId = owner != nullptr ? owner->Id() : 0;
  int answer = 0;
  int result = ExecDialog(
      std::make_unique<TYesNoDialog>(owner, templateName, std::string(message), std::string(caption), answer));
  ActivateAfter(ownerId);
  // Yes and no end the dialog through the close command, so its result does not tell them apart.
  // After a click on yes, answer is 6 and is returned whatever the result; 0 means neither was
  // clicked, and the result counts.
  return answer != 0 ? answer : result;
}

}  // namespace

int AskYesNo(Window* owner, std::string_view message, std::string_view caption) {
  return AskWith("ANONIE", owner, message, caption);
}

int AskYesNoCancel(Window* owner, std::string_view message, std::string_view caption) {
  return AskWith("ANONIEZRUS", owner, message, caption);
}

int ShowNotice(Window* owner, std::string_view message, std::string_view caption) {
  owner = OwnerOr(owner);
  const WindowId ownerId = owner != nullptr ? owner->Id() : 0;
  int result = ExecDialog(std::make_unique<TNoticeDialog>(owner, std::string(message), std::string(caption)));
  ActivateAfter(ownerId);
  return result;
}

// Unlike the question and notice boxes, this one does not put the main window in place of a null
// owner. When no window is found under the owner's id afterwards, the application's accelerator
// window is activated, if there is one.
int ShowErrorDialog(Window* owner, std::string_view title, std::string_view message, std::string_view detail) {
  const WindowId ownerId = owner != nullptr ? owner->Id() : 0;
  int result = ExecDialog(
      std::make_unique<TErrorDialog>(owner, std::string(title), std::string(message), std::string(detail)));
  if (Window* w = Window::FromId(ownerId)) {
    w->Activate();
  } else if (TLogoApplication* app = Application(); app != nullptr && app->AccelWindow() != nullptr) {
    app->AccelWindow()->Activate();
  }
  return result;
}

// ---- questions ----

TYesNoDialog::TYesNoDialog(Window* parent, const char* templateName, std::string message, std::string caption,
                           int& answer)
    : TBaseDialog(parent, DialogTemplateNamed(templateName)),
      message_(std::move(message)),
      caption_(std::move(caption)),
      answer_(answer) {}

// The table is built once, at the first call, and is chained to the base dialog's table.
const MessageTable& TYesNoDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TYesNoDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TYesNoDialog::OnCommand}});
  return table;
}

// One set-up serves both question templates, so the text for cancel is set whichever template was
// named.
void TYesNoDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetDlgItemText(IDYES, DialogText(6));
  SetDlgItemText(IDNO, DialogText(7));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetText(caption_);
  SetDlgItemText(101, message_);
}

// Only clicks on yes and no are taken here. Cancel goes on to the base class and leaves the answer
// at 0.
LResult TYesNoDialog::OnCommand(Message& m) {
  const int id = CommandId(m);
  if ((id == IDYES || id == IDNO) && CommandNotify(m) == BN_CLICKED) {
    // Must be stored before the close command is sent, because that command ends the dialog.
    answer_ = id;
    // The close system command ends the dialog through the usual close.
    Send(WM_SYSCOMMAND, SC_CLOSE);
    return 0;
  }
  return Inherited(TBaseDialog::Table(), m);
}

// ---- the notice ----

TNoticeDialog::TNoticeDialog(Window* parent, std::string message, std::string caption)
    : TBaseDialog(parent, DialogTemplateNamed("OZNAM")), message_(std::move(message)), caption_(std::move(caption)) {}

void TNoticeDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetDlgItemText(IDOK, DialogText(1));
  SetText(caption_);
  SetDlgItemText(101, message_);
}

// ---- the stop and error boxes ----

namespace {

// The title decides first: without one the stop box is used even if there is a detail. With a
// title, an empty detail gives ERROR1 and any other gives ERROR.
const DialogTemplate& ErrorTemplate(const std::string& title, const std::string& detail) {
  if (title.empty()) return DialogTemplateNamed("STOP");
  return DialogTemplateNamed(detail.empty() ? "ERROR1" : "ERROR");
}

}  // namespace

// The base class is initialised before the members, so the template is chosen while title and
// detail still hold their text; the moves come after.
TErrorDialog::TErrorDialog(Window* parent, std::string title, std::string message, std::string detail)
    : TBaseDialog(parent, ErrorTemplate(title, detail)),
      title_(std::move(title)),
      message_(std::move(message)),
      detail_(std::move(detail)) {}

// The same set-up serves all three templates. Items 132 and 104 get their texts but are disabled.
void TErrorDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  EnableItem(132, false);
  EnableItem(104, false);
  TrimSystemMenu(*this);
  SetText(title_.empty() ? DialogText(90) : title_);
  // The button that bears the text used for OK elsewhere has the number IDCANCEL here.
  SetDlgItemText(IDCANCEL, DialogText(1));
  SetDlgItemText(132, DialogText(5));
  SetDlgItemText(104, DialogText(3003));
  SetDlgItemText(101, message_);
  SetDlgItemText(102, detail_);
}

// ---- find and replace ----

LResult TDeleteEdit::DefaultHandler(Message& m) {
  // The delete command is handled in the control itself; everything else goes to the ordinary edit
  // handling.
  if (m.id == WM_COMMAND && CommandId(m) == 24323) {
    auto [start, end] = Selection();
    if (start == end) {
      // A key message is sent so that the control's own Delete key handling does the work, with a
      // repeat count of 1.
      Send(WM_KEYDOWN, vk::Delete, 1);
    } else {
      Clear();
    }
    return 0;
  }
  return EditControl::DefaultHandler(m);
}

// The record is held by reference and must outlive the dialog.
TFindDialog::TFindDialog(Window* parent, bool replace, FindData& data)
    : TBaseDialog(parent, DialogTemplateNamed(replace ? "32529" : "32528")), replace_(replace), data_(data) {}

// Replaces every edit of the template by one that understands the delete command; other controls
// are made by the base class.
Control* TFindDialog::MakeControl(const ControlTemplate& t, const Rect& rect) {
  if (t.kind == ControlKind::Edit) return new TDeleteEdit(this, t, rect);
  return TBaseDialog::MakeControl(t, rect);
}

void TFindDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  if (replace_) {
    SetText(DialogText(147));
    SetDlgItemText(205, DialogText(148));
    SetDlgItemText(206, DialogText(149));
    SetDlgItemText(103, DialogText(150));
    SetDlgItemText(104, DialogText(151));
  } else {
    SetText(DialogText(144));
    SetDlgItemText(205, DialogText(145));
  }
  SetDlgItemText(101, DialogText(146));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  // The record's values.
  for (int id : {100, 102}) {
    // The lookup gives null for an edit that the template lacks, so the same loop serves find and
    // replace.
    if (auto* e = ItemAs<EditControl>(id)) e->SetLimit(kFindEditLength);
  }
  // A longer text is cut to its first 80 characters, and after OK the record holds the cut text.
  SetDlgItemText(100, data_.findText.substr(0, kFindEditLength));
  CheckDlgButton(101, data_.matchCase ? 1 : 0);
  if (replace_) {
    SetDlgItemText(102, data_.replaceText.substr(0, kFindEditLength));
    CheckDlgButton(103, data_.replaceAll ? 1 : 0);
    CheckDlgButton(104, data_.askEach ? 1 : 0);
  }
}

// The base class is asked first, so a refused close leaves the record unchanged. In the find
// dialog the three replace fields are not touched.
bool TFindDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  data_.findText = GetDlgItemText(100, kFindEditLength);
  data_.matchCase = IsDlgButtonChecked(101) != 0;
  if (replace_) {
    data_.replaceText = GetDlgItemText(102, kFindEditLength);
    data_.replaceAll = IsDlgButtonChecked(103) != 0;
    data_.askEach = IsDlgButtonChecked(104) != 0;
  }
  return true;
}

}  // namespace kestrawn::environment
