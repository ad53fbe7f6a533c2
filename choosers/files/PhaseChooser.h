// The phase chooser: every phase of the current turtle's shape as a
// thumbnail with its number in one scrolling row; it answers the chosen
// phase number for setphase.
#pragma once

#include <string>

#include "choosers/files/FileChoosers.h"
#include "core/heap/NodeLayout.h"
#include "environment/dialogs/BaseDialog.h"

namespace kestrawn::choosers {

// Shows the phases of [shape] (a picture) with [currentPhase] (1-based)
// selected; answers 107 or 1 with [text] the chosen phase in decimal, or 2
// with [text] empty. The shape stays a root of the collector while the
// dialog is open.
int RunPhaseChooser(const FileChooserSetting& setting, std::string& text, core::Node shape, int currentPhase);

class TPhaseChooser : public environment::TBaseDialog {
 public:
  // [shape] is the caller's rooted variable, read at every drawing.
  TPhaseChooser(const FileChooserSetting& setting, std::string& text, const core::Node& shape, int currentPhase);

  void SetupWindow() override;
  bool CanClose() override;
  platform::LResult DefaultHandler(platform::Message& m) override;

 private:
  void Finish(int result);
  void DrawPhase(const platform::DrawItem& item);

  FileChooserSetting setting_;
  std::string& text_;
  const core::Node& shape_;
  int currentPhase_;
};

}  // namespace kestrawn::choosers
