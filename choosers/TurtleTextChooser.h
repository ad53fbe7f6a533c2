// The turtle-text chooser of ttext: the typed text, read as Logo words,
// previewed in the current turtle's font as print will write it, and
// handed back in brackets.
#pragma once

#include <cstdint>
#include <string>

#include "choosers/ChooserDialog.h"
#include "graphics/turtles/TurtleGetters.h"
#include "platform/dialog/Control.h"

namespace kestrawn::choosers {

class ChooserDispatch;

// Registers ttext.
void InstallTurtleTextChooser(ChooserDispatch& dispatch);

// Runs the chooser; the text it made, in brackets.
std::int16_t RunTurtleTextChooser(ChooserContext& context, ChooserRequest& request);

// The preview: the text on white in the turtle's font (the system font
// when the turtle has none).
class TTextPreview : public platform::StaticControl {
 public:
  TTextPreview(platform::Window* parent, const platform::ControlTemplate& t, platform::Rect rect,
               graphics::TurtleFont font);
  void SetPreviewText(std::string text);
  const std::string& PreviewText() const { return text_; }

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;

 private:
  std::string text_;
  graphics::TurtleFont font_;
};

class TTurtleTextChooser : public TChooserDialog {
 public:
  TTurtleTextChooser(platform::Window* parent, ChooserRequest& request, ChooserContext& context);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;
  TTextPreview* Preview() const;

  // What the edit takes; all of it is read.
  static constexpr int kEditLimit = 100;

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  platform::LResult OnCommand(platform::Message& m);

 private:
  // The edit's text as print writes its words, or nullopt when it does not
  // read; the reader's error is not left behind.
  std::optional<std::string> ReadText();
  ChooserContext& context_;
};

}  // namespace kestrawn::choosers
