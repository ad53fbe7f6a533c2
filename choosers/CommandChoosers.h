// The debug chooser (the free text of debug) and the command chooser (a
// list of the primitives of the option "picker", each opening its own
// chooser, answering the whole instruction).
#pragma once

#include <cstdint>

#include "choosers/ChooserDialog.h"

namespace kestrawn::choosers {

class ChooserDispatch;

// The debug chooser's dialog; the dispatch puts its text in brackets.
std::int16_t RunDebugChooser(ChooserContext& context, ChooserRequest& request);

// The command chooser: answers the chosen primitive's name and the inputs
// its own chooser gave (107 when running is enabled, else 1), or the name
// alone for OK, or 2.
std::int16_t RunCommandChooser(ChooserDispatch& dispatch, ChooserRequest& request);

class TDebugChooser : public TChooserDialog {
 public:
  TDebugChooser(platform::Window* parent, ChooserRequest& request);
  void SetupWindow() override;
  bool CanClose() override;
  // What the edit takes: all of it is read, and with the brackets it is a
  // whole answer.
  static constexpr int kEditLimit = 253;
};

class TCommandChooser : public TChooserDialog {
 public:
  TCommandChooser(platform::Window* parent, ChooserRequest& request, ChooserDispatch& dispatch);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;
  // Opens the chosen primitive's own chooser; ends when it was not
  // cancelled.
  void Finish(int code) override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  ChooserDispatch& dispatch_;
};

}  // namespace kestrawn::choosers
