// The line-style, palette-colour, fill-pattern and pen-width choosers: a
// list of drawn samples beside a number edit, answering the number (the
// pen width with a live preview of the width).
#pragma once

#include <array>
#include <cstdint>

#include "choosers/ValueListChooser.h"

namespace kestrawn::choosers {

class ChooserDispatch;

// The pen widths the pen-width chooser lists.
inline constexpr std::array<int, 7> kPenWidths = {1, 2, 3, 5, 7, 10, 15};

// Registers the four choosers (setpattern, setshapecolor, setfillpattern,
// setpenwidth), started from the current turtle's values when running is
// enabled and from their defaults otherwise.
void InstallAttributeChoosers(ChooserDispatch& dispatch);

class TLineStyleChooser : public TValueListChooser {
 public:
  TLineStyleChooser(platform::Window* parent, ChooserRequest& request, int style);
  void SetupWindow() override;

 protected:
  void DrawListItem(const platform::DrawItem& item) override;

 private:
  int initial_;
};

class TPaletteColorChooser : public TValueListChooser {
 public:
  TPaletteColorChooser(platform::Window* parent, ChooserRequest& request, int index);
  void SetupWindow() override;

 protected:
  // For the text-colour chooser, which shares the swatches.
  TPaletteColorChooser(platform::Window* parent, const char* templateName, ChooserRequest& request,
                       std::uint16_t helpTopic, int initial);
  void DrawListItem(const platform::DrawItem& item) override;
  int initial_;
};

class TFillPatternChooser : public TValueListChooser {
 public:
  TFillPatternChooser(platform::Window* parent, ChooserRequest& request, int pattern);
  void SetupWindow() override;

 protected:
  void DrawListItem(const platform::DrawItem& item) override;

 private:
  int initial_;
};

// The preview of a pen width: a vertical line of that width in a frame.
class TWidthPreview : public platform::StaticControl {
 public:
  using StaticControl::StaticControl;
  void SetWidth(int width);
  int Width() const { return width_; }

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;

 private:
  int width_ = 0;
};

class TPenWidthChooser : public TValueListChooser {
 public:
  TPenWidthChooser(platform::Window* parent, ChooserRequest& request, int width);
  void SetupWindow() override;
  TWidthPreview* Preview() const;

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  void DrawListItem(const platform::DrawItem& item) override;
  void EditChanged(int editId) override;

 private:
  int initial_;
};

}  // namespace kestrawn::choosers
