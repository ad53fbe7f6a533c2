// What every input chooser dialog shares: its four buttons and their texts,
// which of them are enabled by the request, closing with a result code, and
// help.
//
// Buttons: 107 run, 1 OK (insert), 2 cancel, 132 help. Run is enabled by the
// request's runEnabled and OK by its okEnabled; without running, OK is the
// default button. Finish(code) asks CanClose, which writes the answer into
// the request's text, and ends the dialog with the code; OK finishes with 1
// and cancel ends with 2 without CanClose.
#pragma once

#include <cstdint>
#include <string>

#include "choosers/ChooserRequest.h"
#include "choosers/FilteredEdit.h"
#include "environment/dialogs/BaseDialog.h"

namespace kestrawn::choosers {

// The question beep that stands for help (there is no help viewer).
void ShowHelpTopic(std::uint16_t topic);

class TChooserDialog : public environment::TBaseDialog {
 public:
  TChooserDialog(platform::Window* parent, platform::DialogTemplate dialogTemplate, ChooserRequest& request,
                 std::uint16_t helpTopic);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }

  ChooserRequest& Request() const { return request_; }
  std::uint16_t HelpTopic() const { return helpTopic_; }

  // Ends the dialog with [code] when CanClose agrees.
  virtual void Finish(int code);

 protected:
  // The button texts, their enabling and the default button; the system
  // menu reduced.
  void SetupButtons();
  // Run finishes with 107 and help shows the topic; everything else goes on
  // to the base dialog.
  platform::LResult OnCommand(platform::Message& m);

  std::string& ResultText() const { return request_.text; }

  // Every edit of a chooser is a filtered edit (accepting everything until
  // it is given a validator).
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  void SetValidator(int editId, EditValidator validator);
  // Whether the edit's text passes its validator (pasted text is not
  // filtered while it is typed).
  bool EditAccepts(int editId) const;

 private:
  ChooserRequest& request_;
  std::uint16_t helpTopic_;
};

// Runs a chooser dialog modally and answers its result code.
std::int16_t ExecChooser(std::unique_ptr<TChooserDialog> dialog);

}  // namespace kestrawn::choosers
