// The margins dialog: the four margins shown and read in centimetres or
// inches with the locale's decimal separator.
#pragma once

#include <array>
#include <string>

#include "environment/dialogs/BaseDialog.h"
#include "environment/printing/PrintOptions.h"

namespace kestrawn::environment {

// Control numbers of the dialog.
inline constexpr int kMarginEditLeft = 101;  // 102 right, 103 top, 104 bottom
inline constexpr int kMarginCentimetres = 107;
inline constexpr int kMarginInches = 108;

class TMarginsDialog : public TBaseDialog {
 public:
  // Works on [options]: OK stores the four margins and the unit there.
  TMarginsDialog(platform::Window* parent, TPrintOptions& options, char decimalSeparator);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  // Reads the four margins; a bad one beeps, gets the focus and its text
  // selected, and keeps the dialog open.
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  // Reads every margin into [values]; a margin whose text is still what
  // the dialog showed keeps its exact value, so that switching the unit
  // back and forth never moves a margin the user did not edit. False at the
  // first bad one, which is selected.
  bool ReadMargins(std::array<int, 4>& values);
  void ShowMargins();
  void SwitchUnit(MarginUnit unit);

  TPrintOptions& options_;
  char separator_;
  MarginUnit unit_;
  std::array<int, 4> values_{};
  std::array<std::string, 4> shown_;
};

// The dialog's template ("OKRAJE").
const platform::DialogTemplate& MarginsTemplate();

}  // namespace kestrawn::environment
