// The universal chooser: one or two labelled edits for a primitive without
// a chooser of its own or a user procedure, whose typed texts become Logo
// literals of the right form (choosers/LogoText.h, NormaliseInputText).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "choosers/ChooserDialog.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::choosers {

// The label of an input kind, from texts 900 to 916; nullopt for a kind
// without one (its text begins with "@"), which cannot be asked.
std::optional<std::string> InputKindLabel(std::uint8_t kind);

// Asks for the inputs of the request's primitive code, or of the procedure
// named by its text when the code is 0. Answers crNothingToAsk (with the
// text emptied) when no input can be asked, [procedureAnswer] for a
// procedure that cannot be asked (optional inputs, or more than two), and
// otherwise the dialog's result.
std::int16_t RunUniversalChooser(ChooserContext& context, ChooserRequest& request, std::int16_t procedureAnswer);

class TUniversalChooser : public TChooserDialog {
 public:
  struct Input {
    std::uint8_t kind = 0;
    std::optional<std::string> label;
  };
  // [name] is the record's name, [inputCount] its input count (254 for a
  // variable count).
  TUniversalChooser(platform::Window* parent, ChooserRequest& request, std::string name, std::uint8_t inputCount,
                    Input first, Input second);

  void SetupWindow() override;
  bool CanClose() override;

  // The most characters each edit takes; all of them are read.
  static constexpr int kEditLimit = 128;

 private:
  std::string name_;
  std::uint8_t inputCount_;
  Input first_, second_;
};

}  // namespace kestrawn::choosers
