// The print dialog and the printer set-up dialog.
#include "environment/printing/PrintDialogs.h"

#include "environment/printing/MarginsDialog.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/dialog/common/FileDialog.h"
#include "platform/system/Beep.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Runs two dialogs that edit working values and pass them on when accepted. The print dialog opens
// the set-up and margins dialogs on copies and merges a copy back after OK; its own CanClose
// checks the input, asks for a file name if needed and writes the results to its targets. The
// set-up dialog lists printers and reloads the paper sizes whenever the printer changes. Its
// choices are stored in CanClose alone, so cancelling either level keeps the earlier values.
constexpr int kHelpButton = 132;
constexpr int kPrinterLabel = 1093;
constexpr int kCopiesLabel = 1092;
constexpr int kSetupPrinterGroup = 1074;
constexpr int kSetupOrientationGroup = 1072;
constexpr int kSetupPaperGroup = 1073;
constexpr int kSetupPaperLabel = 1089;
constexpr int kMostCopies = 999;
constexpr std::uint32_t kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr std::uint32_t kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr std::uint32_t kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr std::uint16_t kPdfFilesText = 110;

// Leaves the text empty; the SetupWindow methods fill in the captions when the dialog opens.
ControlTemplate C(int id, ControlKind kind, std::uint32_t style, int x, int y, int cx, int cy) {
  return {id, kind, style, x, y, cx, cy, {}, false};
}

const DialogTemplate& PrintTemplate() {
  static const DialogTemplate t = [] {
    const auto S = ControlKind::Static;
    const auto B = ControlKind::Button;
    const auto E = ControlKind::Edit;
    DialogTemplate d = CentredDialog("PRINTGR", 225, 103);
    d.controls = {C(kPrinterLabel, S, SS_LEFT, 6, 8, 40, 10),
                  C(kPrintPrinterName, S, SS_LEFT | SS_NOPREFIX, 48, 8, 116, 10),
                  C(kPrintToFile, B, kCheck, 6, 26, 150, 10),
                  C(kCopiesLabel, S, SS_LEFT, 6, 46, 40, 10),
                  C(kPrintCopies, E, kEdit, 48, 44, 24, 12),
                  C(kPrintCollate, B, kCheck, 80, 46, 84, 10),
                  C(kPrintTurtlesBox, B, kCheck, 6, 66, 150, 10),
                  C(IDOK, B, BS_DEFPUSHBUTTON | WS_TABSTOP, 170, 6, 50, 14),
                  C(IDCANCEL, B, kPush, 170, 24, 50, 14),
                  C(kPrintSetupButton, B, kPush, 170, 42, 50, 14),
                  C(kPrintMarginsButton, B, kPush, 170, 60, 50, 14),
                  C(kHelpButton, B, kPush, 170, 84, 50, 14)};
    return d;
  }();
  return t;
}

const DialogTemplate& SetupTemplate() {
  static const DialogTemplate t = [] {
    const auto S = ControlKind::Static;
    const auto B = ControlKind::Button;
    const auto K = ControlKind::ComboBox;
    DialogTemplate d = CentredDialog("PRINTSETUP", 300, 122);
    // Only the first orientation button has WS_GROUP, so the two automatic radio buttons exclude
    // each other; the next WS_GROUP, on the paper list, closes their group.
    d.controls = {C(kSetupPrinterGroup, B, BS_GROUPBOX, 6, 4, 226, 34),
                  C(kSetupPrinterList, K, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12, 18, 214, 80),
                  C(kSetupOrientationGroup, B, BS_GROUPBOX, 6, 44, 100, 44),
                  C(kSetupPortrait, B, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 12, 56, 88, 10),
                  C(kSetupLandscape, B, BS_AUTORADIOBUTTON, 12, 70, 88, 10),
                  C(kSetupPaperGroup, B, BS_GROUPBOX, 112, 44, 120, 44),
                  C(kSetupPaperLabel, S, SS_LEFT, 118, 60, 30, 10),
                  C(kSetupPaperList, K, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 150, 58, 76, 80),
                  C(IDOK, B, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 242, 6, 50, 14),
                  C(IDCANCEL, B, kPush, 242, 24, 50, 14),
                  C(kHelpButton, B, kPush, 242, 60, 50, 14)};
    return d;
  }();
  return t;
}

}  // namespace

// ---- the print dialog ----

TPrintDialog::TPrintDialog(Window* parent, TPrintOptions& options, PrinterChoice& printer, Setup setup)
    : TBaseDialog(parent, PrintTemplate()),
      target_(options),
      targetPrinter_(printer),
      options_(options),
      printer_(printer),
      setup_(std::move(setup)) {}

// Commands are looked up here first; the base table is named as the one to fall back on.
const MessageTable& TPrintDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TPrintDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TPrintDialog::OnCommand}});
  return table;
}

void TPrintDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(setup_.caption));
  SetDlgItemText(kPrinterLabel, DialogText(109));
  SetDlgItemText(kCopiesLabel, DialogText(112));
  SetDlgItemText(kPrintToFile, DialogText(113));
  SetDlgItemText(kPrintCollate, DialogText(114));
  SetDlgItemText(kPrintSetupButton, DialogText(115));
  SetDlgItemText(kPrintMarginsButton, DialogText(116));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(kHelpButton, DialogText(5));
  // There is no help to show.
  EnableItem(kHelpButton, false);
  // The box has three states: hidden when the set-up asks for none, shown but disabled when
  // turtlesVisible is false, and otherwise open to the user.
  if (setup_.turtlesBox) {
    SetDlgItemText(kPrintTurtlesBox, DialogText(117));
    CheckDlgButton(kPrintTurtlesBox, options_.printTurtles ? 1 : 0);
    EnableItem(kPrintTurtlesBox, setup_.turtlesVisible);
  } else {
    ShowItem(kPrintTurtlesBox, false);
  }
  // Without a system printer a print can only go to a file.
  if (setup_.printers.empty()) options_.printToFile = true;
  // With no printers the file box is disabled but still checked below, so FileChoiceChanged and
  // CanClose both read it as printing to a file.
  EnableItem(kPrintSetupButton, !setup_.printers.empty());
  EnableItem(kPrintToFile, !setup_.printers.empty());
  CheckDlgButton(kPrintToFile, options_.printToFile ? 1 : 0);
  SetDlgItemInt(kPrintCopies, options_.copies);
  CheckDlgButton(kPrintCollate, options_.collate ? 1 : 0);
  ShowPrinter();
  // Must follow the CheckDlgButton for the file box, whose state it reads to enable or disable the
  // copy controls.
  FileChoiceChanged();
}

void TPrintDialog::ShowPrinter() {
  if (setup_.printers.empty()) {
    SetDlgItemText(kPrintPrinterName, DialogText(129));
  } else {
    // An empty name stands for the default printer, which is the first in the list, so that name
    // is shown.
    SetDlgItemText(kPrintPrinterName, printer_.printer.empty() ? setup_.printers.front() : printer_.printer);
  }
}

void TPrintDialog::FileChoiceChanged() {
  // Reads the control and not options_.printToFile, which takes the user's choice only in
  // CanClose.
  const bool toFile = IsDlgButtonChecked(kPrintToFile) != 0;
  // A file holds one copy.
  EnableItem(kPrintCopies, !toFile);
  EnableItem(kCopiesLabel, !toFile);
  EnableItem(kPrintCollate, !toFile);
}

LResult TPrintDialog::OnCommand(Message& m) {
  if (CommandNotify(m) == BN_CLICKED) {
    switch (CommandId(m)) {
      case kPrintToFile:
        FileChoiceChanged();
        return 0;
      case kPrintSetupButton: {
        // The set-up dialog writes to this copy, and printer_ takes it over only after IDOK.
        PrinterChoice copy = printer_;
        if (ExecDialog(std::make_unique<TPrintSetupDialog>(this, copy, setup_.printers, setup_.paperSizes)) == IDOK)
          printer_ = copy;
        // Runs after Cancel as well, where it simply shows the unchanged name again.
        ShowPrinter();
        return 0;
      }
      case kPrintMarginsButton: {
        // The copy starts from the working options, so margins accepted earlier in this dialog are
        // shown when it is opened again.
        TPrintOptions copy = options_;
        if (ExecDialog(std::make_unique<TMarginsDialog>(this, copy, setup_.decimalSeparator)) == IDOK) {
          // Only the margins and their unit come back; the other options remain as this dialog
          // holds them.
          options_.leftMargin = copy.leftMargin;
          options_.rightMargin = copy.rightMargin;
          options_.topMargin = copy.topMargin;
          options_.bottomMargin = copy.bottomMargin;
          options_.marginUnit = copy.marginUnit;
        }
        Activate();
        return 0;
      }
      default:
        break;
    }
  }
  return Inherited(TBaseDialog::Table(), m);
}

// The checks run from the base dialog to the copies to the file name, and each can refuse the
// close. The targets are written only after all have passed.
bool TPrintDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  const bool toFile = IsDlgButtonChecked(kPrintToFile) != 0;
  const std::optional<long> copies = GetDlgItemInt(kPrintCopies, false);
  // The count matters only for a printer: an empty field, 0 or 1000 is refused, 1 and 999 pass.
  // When printing to a file the disabled field may hold anything.
  if (!toFile && (!copies || *copies < 1 || *copies > kMostCopies)) {
    MessageBeep(0);
    SetFocusItem(kPrintCopies);
    return false;
  }
  if (toFile) {
    // The file is named in the common save dialog; giving it up leaves the
    // print dialog open.
    OpenFileName request;
    request.owner = this;
    request.filters = {{DialogText(kPdfFilesText), "*.pdf"}};
    // Offers the name chosen before as the starting point.
    request.file = options_.fileName;
    request.title = DialogText(118);
    request.defaultExtension = "pdf";
    // The save dialog itself asks before an existing file is replaced and insists on an existing
    // folder.
    request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    // Returns before any option is changed, so the user can still switch back to the printer.
    if (!GetSaveFileName(request)) return false;
    options_.fileName = request.file;
  }
  options_.printToFile = toFile;
  // Reached with a value whenever toFile is false, because the test above has refused an empty
  // result. For a file the earlier number of copies is kept.
  if (!toFile) options_.copies = static_cast<int>(*copies);
  options_.collate = IsDlgButtonChecked(kPrintCollate) != 0;
  // A hidden or disabled box leaves printTurtles as the caller set it.
  if (setup_.turtlesBox && setup_.turtlesVisible) options_.printTurtles = IsDlgButtonChecked(kPrintTurtlesBox) != 0;
  options_.dialogOk = true;
  // The only place where the caller's options are written, followed by the printer, so both change
  // together or not at all.
  target_ = options_;
  targetPrinter_ = printer_;
  return true;
}

// ---- the printer set-up ----

TPrintSetupDialog::TPrintSetupDialog(Window* parent, PrinterChoice& printer, std::vector<std::string> printers,
                                     PaperSizeSource paperSizes)
    : TBaseDialog(parent, SetupTemplate()),
      printer_(printer),
      printers_(std::move(printers)),
      paperSizes_(std::move(paperSizes)) {}

const MessageTable& TPrintSetupDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TPrintSetupDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TPrintSetupDialog::OnCommand}});
  return table;
}

// Fills the printer list and selects an entry before asking for paper sizes, since ShowPaperSizes
// depends on that selection.
void TPrintSetupDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(126));
  SetDlgItemText(kSetupPrinterGroup, DialogText(127));
  SetDlgItemText(kSetupOrientationGroup, DialogText(131));
  SetDlgItemText(kSetupPortrait, DialogText(132));
  SetDlgItemText(kSetupLandscape, DialogText(133));
  SetDlgItemText(kSetupPaperGroup, DialogText(134));
  SetDlgItemText(kSetupPaperLabel, DialogText(135));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(kHelpButton, DialogText(5));
  EnableItem(kHelpButton, false);
  if (auto* list = ItemAs<ComboBoxControl>(kSetupPrinterList)) {
    // Entry 0 stays chosen when the stored name is empty or no longer in the list, which means the
    // default printer.
    int chosen = 0;
    for (std::size_t i = 0; i < printers_.size(); ++i) {
      list->AddString(printers_[i]);
      if (printers_[i] == printer_.printer) chosen = static_cast<int>(i);
    }
    // Puts a text in the otherwise empty list, which is then disabled; printers_ itself stays
    // empty, and the other methods test that.
    if (printers_.empty()) list->AddString(DialogText(129));
    list->SetCurSel(chosen);
    EnableItem(kSetupPrinterList, !printers_.empty());
  }
  CheckDlgButton(printer_.landscape ? kSetupLandscape : kSetupPortrait, 1);
  // Must come after SetCurSel, because the sizes are those of the printer that ListedPrinter reads
  // from the list.
  ShowPaperSizes(printer_.paper);
}

// Turns the selection into the name to store. With printers P and Q, index 1 gives "Q", while
// index 0 or no selection gives an empty name.
std::string TPrintSetupDialog::ListedPrinter() const {
  auto* list = ItemAs<ComboBoxControl>(kSetupPrinterList);
  if (list == nullptr || printers_.empty()) return "";
  const int i = list->CurSel();
  // The first printer is the system's default: choosing it follows the
  // default wherever it moves.
  return i > 0 && i < static_cast<int>(printers_.size()) ? printers_[static_cast<std::size_t>(i)] : "";
}

// Rebuilds the list and shownSizes_ together, in the same order, so that a list index is also an
// index into shownSizes_.
void TPrintSetupDialog::ShowPaperSizes(PaperSize paper) {
  auto* list = ItemAs<ComboBoxControl>(kSetupPaperList);
  if (list == nullptr) return;
  // Without a printer, or from one that names none, the standard sizes.
  shownSizes_.clear();
  // The source is a callable that may be unset, so it is tested before the call; the standard
  // sizes then fill the gap.
  if (!printers_.empty() && paperSizes_) shownSizes_ = paperSizes_(ListedPrinter());
  if (shownSizes_.empty()) shownSizes_ = StandardPaperSizes();
  list->ResetContent();
  for (const PaperSize& size : shownSizes_) list->AddString(size.name);
  const auto chosen = FindPaperSize(shownSizes_, paper);
  const auto a4 = FindPaperSize(shownSizes_, StandardPaperSizes().front());
  // Takes the wanted size if this printer has it, otherwise the first standard size, otherwise
  // entry 0, so a size is selected even when neither is offered.
  list->SetCurSel(static_cast<int>(chosen.value_or(a4.value_or(0))));
}

LResult TPrintSetupDialog::OnCommand(Message& m) {
  if (CommandId(m) == kSetupPrinterList && CommandNotify(m) == CBN_SELCHANGE) {
    auto* papers = ItemAs<ComboBoxControl>(kSetupPaperList);
    // The selected paper has to be read before ShowPaperSizes clears shownSizes_; it is passed on
    // so that the choice survives a change of printer where the new one offers it.
    const int i = papers != nullptr ? papers->CurSel() : -1;
    // With no valid selection the paper falls back to the one stored in printer_.
    ShowPaperSizes(i >= 0 && i < static_cast<int>(shownSizes_.size()) ? shownSizes_[static_cast<std::size_t>(i)]
                                                                       : printer_.paper);
    return 0;
  }
  return Inherited(TBaseDialog::Table(), m);
}

bool TPrintSetupDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  // With no printers the stored name is left alone, as ListedPrinter would return an empty one and
  // erase it.
  if (!printers_.empty()) printer_.printer = ListedPrinter();
  printer_.landscape = IsDlgButtonChecked(kSetupLandscape) != 0;
  if (auto* list = ItemAs<ComboBoxControl>(kSetupPaperList)) {
    const int i = list->CurSel();
    // An index outside shownSizes_, such as -1 for no selection, keeps the earlier paper.
    if (i >= 0 && i < static_cast<int>(shownSizes_.size())) printer_.paper = shownSizes_[static_cast<std::size_t>(i)];
  }
  return true;
}

}  // namespace kestrawn::environment
