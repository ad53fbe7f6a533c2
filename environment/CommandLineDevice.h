// The line editor's device in the environment: the command window's text
// services and the main window's entries (the choosers, help, closing).
#pragma once

#include "environment/LineEditor.h"

namespace kestrawn::environment {

class TMainWindow;

class CommandLineDevice : public LineEditorDevice {
 public:
  explicit CommandLineDevice(TMainWindow& main) : main_(main) {}

  std::optional<std::uint16_t> ReadKey() override;
  void Write(std::string_view text) override;
  void GotoXY(int column, int row) override;
  int WhereX() const override;
  int WhereY() const override;
  int Columns() const override;
  int Rows() const override;
  void Highlight(bool on) override;
  std::string ClipboardText() override;
  void SetClipboardText(std::string_view text) override;
  void Beep() override;
  ChooserAnswer RunChooser(ChooserKey key, std::string_view word, bool commandMode) override;
  // The help key ends in the question beep: there is no help viewer.
  void ShowHelpForWord(std::string_view word) override;
  void CloseMainWindow() override;
  void LineEntered(std::string_view line, bool log) override;

 private:
  TMainWindow& main_;
};

}  // namespace kestrawn::environment
