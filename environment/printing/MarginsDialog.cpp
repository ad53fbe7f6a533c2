// The margins dialog.
#include "environment/printing/MarginsDialog.h"

#include "platform/dialog/ControlMessages.h"
#include "platform/system/Beep.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Lets the user edit four margins in centimetres or inches and hands them to the caller's options
// only when the dialog is accepted. values_ holds the margins as numbers and shown_ the text last
// written for each, so ReadMargins can tell edited fields from untouched ones. SwitchUnit reads
// the fields in the old unit, then ShowMargins writes them in the new one. CanClose does the final
// reading and stores the result.
constexpr int kHelpButton = 132;
constexpr int kUnitGroup = 106;
// The labels run 201 to 204 beside edit fields 101 to 104, so one index addresses both.
constexpr int kFirstLabel = 201;
constexpr int kMarginChars = 6;

}  // namespace

const DialogTemplate& MarginsTemplate() {
  // Built on the first call and shared afterwards, so the returned reference stays valid.
  static const DialogTemplate t = [] {
    const std::uint32_t push = BS_PUSHBUTTON | WS_TABSTOP;
    const std::uint32_t edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // Not the automatic style: a click does not move the mark by itself, so the code sets both
    // buttons.
    const std::uint32_t radio = BS_RADIOBUTTON | WS_TABSTOP;
    DialogTemplate d = CentredDialog("OKRAJE", 147, 118);
    // Index 2, the top margin, gives label 203 at y 44 and edit field 103 at y 42.
    for (int i = 0; i < 4; ++i) {
      d.controls.push_back({kFirstLabel + i, ControlKind::Static, SS_LEFT, 11, 12 + 16 * i, 40, 10, {}, false});
      d.controls.push_back({kMarginEditLeft + i, ControlKind::Edit, edit, 52, 10 + 16 * i, 29, 12, {}, false});
    }
    d.controls.push_back({kUnitGroup, ControlKind::Button, BS_GROUPBOX, 17, 78, 96, 30, {}, false});
    // WS_GROUP starts the group holding both unit buttons; the one on the OK button ends it.
    d.controls.push_back({kMarginCentimetres, ControlKind::Button, radio | WS_GROUP, 21, 91, 48, 10, {}, false});
    d.controls.push_back({kMarginInches, ControlKind::Button, radio, 72, 91, 38, 10, {}, false});
    d.controls.push_back({IDOK, ControlKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 89, 7, 50, 15, {}, false});
    d.controls.push_back({IDCANCEL, ControlKind::Button, push, 89, 26, 50, 15, {}, false});
    d.controls.push_back({kHelpButton, ControlKind::Button, push, 89, 55, 50, 15, {}, false});
    return d;
  }();
  return t;
}

// The order left, right, top, bottom must match the edit field numbers and the order in which
// CanClose stores the values.
TMarginsDialog::TMarginsDialog(Window* parent, TPrintOptions& options, char decimalSeparator)
    : TBaseDialog(parent, MarginsTemplate()),
      options_(options),
      separator_(decimalSeparator),
      unit_(options.marginUnit),
      values_{options.leftMargin, options.rightMargin, options.topMargin, options.bottomMargin} {}

const MessageTable& TMarginsDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TMarginsDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TMarginsDialog::OnCommand}});
  return table;
}

void TMarginsDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(100));
  for (int i = 0; i < 4; ++i) SetDlgItemText(kFirstLabel + i, DialogText(static_cast<std::uint16_t>(101 + i)));
  SetDlgItemText(kUnitGroup, DialogText(105));
  SetDlgItemText(kMarginCentimetres, DialogText(106));
  SetDlgItemText(kMarginInches, DialogText(107));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(kHelpButton, DialogText(5));
  // There is no help to show.
  EnableItem(kHelpButton, false);
  for (int i = 0; i < 4; ++i) {
    if (auto* e = ItemAs<EditControl>(kMarginEditLeft + i)) e->SetLimit(kMarginChars);
  }
  // Comes last because it fills the fields and records in shown_ the texts that ReadMargins
  // compares with.
  ShowMargins();
}

void TMarginsDialog::ShowMargins() {
  for (int i = 0; i < 4; ++i) {
    // Must be kept in step with the field, or an untouched margin would be parsed from its rounded
    // text.
    shown_[i] = FormatMargin(values_[i], unit_, separator_);
    SetDlgItemText(kMarginEditLeft + i, shown_[i]);
  }
  CheckDlgButton(kMarginCentimetres, unit_ == MarginUnit::Centimetres ? 1 : 0);
  CheckDlgButton(kMarginInches, unit_ == MarginUnit::Inches ? 1 : 0);
}

bool TMarginsDialog::ReadMargins(std::array<int, 4>& values) {
  for (int i = 0; i < 4; ++i) {
    const std::string text = GetDlgItemText(kMarginEditLeft + i);
    // An unedited field skips parsing and takes its number from values_, so digits lost in
    // formatting are not lost from the margin.
    if (text == shown_[i]) {
      values[i] = values_[i];
      continue;
    }
    const std::optional<int> m = ParseMargin(text, unit_, separator_);
    if (!m) {
      SetFocusItem(kMarginEditLeft + i);
      return false;
    }
    values[i] = *m;
  }
  return true;
}

void TMarginsDialog::SwitchUnit(MarginUnit unit) {
  if (unit == unit_) {
    ShowMargins();
    return;
  }
  // Reads into a local array, so a bad third field leaves values_ unchanged although two fields
  // were already read.
  std::array<int, 4> values{};
  if (!ReadMargins(values)) {
    // The radio buttons stay as they were.
    CheckDlgButton(kMarginCentimetres, unit_ == MarginUnit::Centimetres ? 1 : 0);
    CheckDlgButton(kMarginInches, unit_ == MarginUnit::Inches ? 1 : 0);
    MessageBeep(0);
    return;
  }
  values_ = values;
  // Changes only after ReadMargins, which parses the fields in unit_; set earlier, a field typed
  // as centimetres would be read as inches.
  unit_ = unit;
  ShowMargins();
}

LResult TMarginsDialog::OnCommand(Message& m) {
  if (CommandNotify(m) == BN_CLICKED) {
    switch (CommandId(m)) {
      case kMarginCentimetres:
        SwitchUnit(MarginUnit::Centimetres);
        return 0;
      case kMarginInches:
        SwitchUnit(MarginUnit::Inches);
        return 0;
      default:
        break;
    }
  }
  // OK, Cancel and every other command go on to the base dialog.
  return Inherited(TBaseDialog::Table(), m);
}

bool TMarginsDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  std::array<int, 4> values{};
  // All four margins must be read before the first is stored, so a refused close leaves the
  // caller's options untouched.
  if (!ReadMargins(values)) {
    MessageBeep(0);
    return false;
  }
  options_.leftMargin = values[0];
  options_.rightMargin = values[1];
  options_.topMargin = values[2];
  options_.bottomMargin = values[3];
  options_.marginUnit = unit_;
  return true;
}

}  // namespace kestrawn::environment
