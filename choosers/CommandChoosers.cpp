// The debug and command choosers.
#include "choosers/CommandChoosers.h"

#include "choosers/ChooserDispatch.h"
#include "choosers/ChooserTemplates.h"
#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/text/Texts.h"
#include "core/workspace/Options.h"
#include "platform/dialog/ControlMessages.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

// Runs two dialogs: one takes a free line of text, the other lists primitives by name and can open
// the chosen primitive's own chooser. Both clear the result text on setup and fill it in CanClose
// once the base class agrees. In the command chooser, Finish builds on that: it lets CanClose
// store the name, asks the dispatch for the inputs in a separate request, and ends the dialog with
// name and inputs joined.
constexpr int kDebugEdit = 104;
constexpr int kCommandList = 106;
constexpr std::uint16_t kDebugHelpTopic = 719;
constexpr std::uint16_t kCommandHelpTopic = 57;

}  // namespace

std::int16_t RunDebugChooser(ChooserContext&, ChooserRequest& request) {
  return ExecChooser(std::make_unique<TDebugChooser>(request.parent, request));
}

TDebugChooser::TDebugChooser(Window* parent, ChooserRequest& request)
    : TChooserDialog(parent, ChooserTemplate("CHDebug"), request, kDebugHelpTopic) {}

void TDebugChooser::SetupWindow() {
  TChooserDialog::SetupWindow();
  SetText(environment::DialogText(32));
  // The text is both question and answer of the request, so the word asked for is dropped before
  // an answer is made.
  ResultText().clear();
  if (auto* e = ItemAs<EditControl>(kDebugEdit)) e->SetLimit(kEditLimit);
  SetDlgItemText(kDebugEdit, "");
  SetupButtons();
}

// Empty text keeps the dialog open. The result is written last, so a close the base class refuses
// leaves it untouched.
bool TDebugChooser::CanClose() {
  std::string text = GetDlgItemText(kDebugEdit, kEditLimit);
  if (text.empty() || !TChooserDialog::CanClose()) return false;
  ResultText() = std::move(text);
  return true;
}

std::int16_t RunCommandChooser(ChooserDispatch& dispatch, ChooserRequest& request) {
  return ExecChooser(std::make_unique<TCommandChooser>(request.parent, request, dispatch));
}

TCommandChooser::TCommandChooser(Window* parent, ChooserRequest& request, ChooserDispatch& dispatch)
    : TChooserDialog(parent, ChooserTemplate("CHcommand"), request, kCommandHelpTopic), dispatch_(dispatch) {}

const MessageTable& TCommandChooser::Table() {
  static const MessageTable table =
      MessageTable::Of<TCommandChooser>(&TChooserDialog::Table(), {{WM_COMMAND, &TCommandChooser::OnCommand}});
  return table;
}

// The list sorts itself, so an item's position says nothing about its code; Finish and the help
// button find the primitive again through its name. Codes without a name in this language are left
// out.
void TCommandChooser::SetupWindow() {
  TChooserDialog::SetupWindow();
  core::Interp& L = dispatch_.Context().L;
  SetText(environment::DialogText(31));
  ResultText().clear();
  // The names are those of the current language, made afresh each time.
  if (auto* list = ItemAs<ListBoxControl>(kCommandList)) {
    for (std::uint16_t code : core::PickerCodes(L)) {
      std::string name = core::NameOfCode(L, code, core::PrimitiveLanguage(L));
      if (!name.empty()) list->AddString(name);
    }
    if (list->Count() > 0) list->SetCurSel(0);
  }
  SetupButtons();
  // This chooser can always open the primitive's chooser, which its run
  // button does: without running, that button chooses and inserts. It
  // stays the default button.
  EnableItem(kRunButton, true);
  SetDefaultId(kRunButton);
  if (!Request().flags.runEnabled) SetDlgItemText(kRunButton, core::MessageText(L, 83));
}

// Besides checking, this stores the selected name as the result, which Finish relies on.
bool TCommandChooser::CanClose() {
  auto* list = ItemAs<ListBoxControl>(kCommandList);
  if (list == nullptr || list->CurSel() < 0) return false;
  std::string name = list->ItemText(list->CurSel());
  if (name.empty() || !TChooserDialog::CanClose()) return false;
  ResultText() = std::move(name);
  return true;
}

// The button id is ignored, so a double click and the run button lead to the same steps.
void TCommandChooser::Finish(int) {
  if (!CanClose()) return;
  core::Interp& L = dispatch_.Context().L;
  const std::string name = ResultText();
  core::Node record = core::FindWordByName(L, name);
  if (record == core::kNil) return;
  ChooserRequest inputs;
  inputs.parent = this;
  inputs.code = core::At<core::WordRecord>(L, record)->code;
  inputs.text = name;
  const bool running = Request().flags.runEnabled;
  // The inner chooser offers run or OK, whichever fits the outer request. It may not open another
  // command list, adds no carriage return of its own, and may not pick with the mouse because its
  // parent is a dialog.
  inputs.flags = ChooserFlags{false, false, running, !running, true};
  // On a false answer this dialog stays open, so another primitive can be chosen.
  if (!dispatch_.RunChooser(inputs)) return;
  // For setpencolor with the answer 12 the result is "setpencolor 12".
  ResultText() = name + " " + inputs.text;
  EndDialog(running ? crRun : crOk);
}

// Help shows the topic of the selected primitive, not this chooser's own. The click counts as
// handled even with nothing selected, so it does not go on to the base class.
LResult TCommandChooser::OnCommand(Message& m) {
  if (CommandId(m) == kCommandList && CommandNotify(m) == LBN_DBLCLK) {
    Finish(kRunButton);
    return 0;
  }
  if (CommandId(m) == kHelpButton && CommandNotify(m) == BN_CLICKED) {
    auto* list = ItemAs<ListBoxControl>(kCommandList);
    if (list != nullptr && list->CurSel() >= 0) {
      core::Node record = core::FindWordByName(dispatch_.Context().L, list->ItemText(list->CurSel()));
      if (record != core::kNil && core::At<core::WordRecord>(dispatch_.Context().L, record)->code != 0)
        ShowHelpTopic(core::At<core::WordRecord>(dispatch_.Context().L, record)->code);
    }
    return 0;
  }
  return Inherited(TChooserDialog::Table(), m);
}

}  // namespace kestrawn::choosers
