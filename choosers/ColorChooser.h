// The colour chooser of setpencolor, setfillcolor and setbackground: the
// 16 standard colours as swatches, an edit with an index or an [r g b]
// list, three bars for red, green and blue, and a large swatch of the
// colour; it answers the edit's text.
//
// The edit and the bars follow each other: a typed colour moves the bars
// (while the chooser moves them they do not write the edit back), and a
// moved bar writes the index of a standard colour, or the list of any
// other, into the edit. The list of swatches follows the edit's text, not
// its colour: [255 0 0] selects no swatch although it is colour 12.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "choosers/ScrollBarControl.h"
#include "choosers/ValueListChooser.h"
#include "platform/raster/Brush.h"

namespace kestrawn::choosers {

class ChooserDispatch;

// The texts the colour edit takes while typing: empty, an integer below 16
// (no leading zero), or a beginning of "[r g b]" with each of r, g and b
// one to three digits of at most 255 and one blank between them.
bool ColorTypingText(std::string_view text);
// What it may hold when the chooser closes: the same, not empty, and a
// list complete up to its "]".
bool ColorClosingText(std::string_view text);

// Registers setpencolor, setfillcolor and setbackground, started from the
// current colour when running is enabled, else from standard colour 0 (15
// for the background).
void InstallColorChooser(ChooserDispatch& dispatch);

class TColorChooser;

// A colour bar: 0 to 255, every change reported to the chooser.
class TColorScrollBar : public TScrollBarControl {
 public:
  TColorScrollBar(TColorChooser& owner, const platform::ControlTemplate& t, platform::Rect rect);
  void SetupWindow() override;
  void SetPosition(int position) override;

 private:
  TColorChooser& owner_;
};

class TColorChooser : public TValueListChooser {
 public:
  // [colour]: 0x01000000 + a standard colour index, or an RGB value.
  TColorChooser(platform::Window* parent, ChooserRequest& request, std::uint32_t colour);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

  // The colour shown (red in the low byte).
  raster::ColorRef Colour() const { return colour_; }
  TColorScrollBar* Bar(int i) const;  // 0 red, 1 green, 2 blue
  // A bar moved.
  void BarsChanged();

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  void DrawListItem(const platform::DrawItem& item) override;
  void EditChanged(int editId) override;
  platform::LResult OnScroll(platform::Message& m);
  platform::LResult OnCtlColor(platform::Message& m);

 private:
  void RedrawSwatch();
  std::uint8_t initialIndex_;
  raster::ColorRef colour_ = 0;
  // Whether a bar's change writes the edit: off while the chooser moves the
  // bars itself, and until the edit first set them.
  bool barsFollow_ = false;
  std::array<raster::Brush, 3> barBrushes_;
};

}  // namespace kestrawn::choosers
