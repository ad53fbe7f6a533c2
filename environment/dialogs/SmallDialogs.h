// Small dialogs of the environment: the entered-lines dialog over the
// log, the screen sizes, the one-line text dialog that the button editor
// builds on, and About.
#pragma once

#include <string>
#include <vector>

#include "environment/dialogs/BaseDialog.h"
#include "environment/dialogs/LineLog.h"
#include "platform/raster/ColorBitmap.h"

namespace kestrawn::environment {

// The log in a read-only edit: lines copied to the clipboard (and to the
// command line), deleted, or kept. OK writes a changed text back into the
// log.
class TBufDialog : public TBaseDialog {
 public:
  TBufDialog(platform::Window* parent, LineLog& log);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  bool CopySelection();
  LineLog& log_;
};

void RunBufDialog(platform::Window* parent, LineLog& log);

// A prompt, an edit line and OK and Cancel. OK copies at most [maxLength]
// characters of the edit into the caller's text.
class TEditLineDialog : public TBaseDialog {
 public:
  TEditLineDialog(platform::Window* parent, platform::DialogTemplate dialogTemplate, std::string caption,
                  std::string prompt, std::string& buffer, int maxLength);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::string caption_, prompt_;
  std::string& buffer_;
  int maxLength_;
};

// What the screen-sizes dialog edits: the graphics canvas, its two window
// options, the rows of the command window and the prompt.
struct TScreenSizes {
  int graphicsWidth = 0;
  int graphicsHeight = 0;
  int textRows = 6;
  bool centerGraphics = true;
  bool scrollGraphics = false;
  std::string prompt;  // at most kMaxPrompt characters
  static constexpr std::size_t kMaxPrompt = 16;
  static constexpr int kMinSide = 8;
  static constexpr int kMaxSide = 2048;
};

// OK refuses with a beep a size outside 8..2048 or a field that is not a
// number; the record is written as the fields are read, so the caller uses
// it only after OK. The default-values button shows [defaults].
class TScreenSizesDialog : public TBaseDialog {
 public:
  TScreenSizesDialog(platform::Window* parent, TScreenSizes& sizes, TScreenSizes defaults);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  void Show(const TScreenSizes& s);
  TScreenSizes& sizes_;
  TScreenSizes defaults_;
};

class TAboutDialog : public TBaseDialog {
 public:
  TAboutDialog(platform::Window* parent, std::vector<std::string> extensions);
  void SetupWindow() override;
  // The Logo picture in the place of the grey rectangle 121.
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  static constexpr int kPictureItem = 121;

 private:
  std::vector<std::string> extensions_;
  raster::ColorBitmap logo_;
};

// [extensions] are the file names of the loaded extension libraries, which
// the text lists so that the user sees what runs inside the program.
void ShowAboutDialog(platform::Window* parent, std::vector<std::string> extensions = {});

}  // namespace kestrawn::environment
