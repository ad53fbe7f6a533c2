// The two dialogs of the turtle unit: the stepping dialog that forward,
// back, left and right show first while stepping is on, and the input box
// of readlistturtle at the current turtle.
#pragma once

#include <optional>
#include <string>

#include "environment/dialogs/BaseDialog.h"
#include "graphics/turtles/TurtleEngine.h"
#include "platform/raster/Font.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::environment {

class TMainWindow;

// Where the stepping dialog stands between its openings: placed once below
// the main window's menu at its right edge, then where the user left it.
struct StepDialogPlace {
  bool open = false;
  bool placed = false;
  int x = 0, y = 0;
};
StepDialogPlace& StepDialogState();

class TStepDialog : public TBaseDialog {
 public:
  TStepDialog(core::Interp& L, TMainWindow& main, std::string text);
  ~TStepDialog() override;
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  platform::LResult OnCommand(platform::Message& m);

 private:
  core::Interp& L_;
  TMainWindow& main_;
  std::string text_;
};

// The stepping dialog for one step: the primitive's name and its input as
// written. Stop sets error 25; stepping off clears the option.
void RunStepDialog(core::Interp& L, TMainWindow& main, const core::NumberRecord& input, std::uint16_t code);

class TTurtleInputDialog : public TBaseDialog {
 public:
  // [text] holds the initial text and receives the confirmed one.
  TTurtleInputDialog(core::Interp& L, TMainWindow& main, const graphics::TurtleInputRequest& request,
                     platform::Point centre, std::string& text);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

  static constexpr int kEditLimit = 254;

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  platform::LResult OnCtlColor(platform::Message& m);

 private:
  core::Interp& L_;
  graphics::TurtleInputRequest request_;
  platform::Point centre_;
  std::string& text_;
  raster::Brush backBrush_;
  raster::Font font_;
};

// The box of readlistturtle over the graphics window.
std::optional<std::string> RunTurtleInput(core::Interp& L, TMainWindow& main,
                                          const graphics::TurtleInputRequest& request);

// Hands both dialogs to the turtle unit of [L].
void InstallTurtleDialogs(core::Interp& L, TMainWindow& main);

// Whether a typed line reads as a list: the error state is cleared, the
// line is read, and an error it set is cleared again.
bool TextReadsAsList(core::Interp& L, const std::string& text);

}  // namespace kestrawn::environment
