// The program's message boxes: the stop/error dialog and yes/no questions.
#pragma once

#include <string_view>

namespace kestrawn::core {

// Without boxes (Host::Boxes() null) an error that asks for its dialog is
// written on the text device like any other report, and every question is
// answered no, which leaves things as they are.
//
// New kinds of message box belong here, each one pure, so that every host
// that has boxes says what it does with it.
class BoxService {
 public:
  virtual ~BoxService() = default;

  // The stop/error dialog of a reported error.
  virtual void ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) = 0;

  // A yes/no question with a caption; true only for yes.
  virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;
};

}  // namespace kestrawn::core
