// The text-colour chooser of settc: a foreground and a background list of
// the standard colours, one edit with the combined attribute (background *
// 16 + foreground) and a sample of text in the chosen colours.
#pragma once

#include <cstdint>
#include <optional>

#include "choosers/AttributeChoosers.h"

namespace kestrawn::choosers {

// Registers settc, started from the command window's text attribute.
void InstallTextColorChooser(ChooserDispatch& dispatch);

// The sample of the attribute, or the window colour without one.
class TTextSample : public platform::StaticControl {
 public:
  using StaticControl::StaticControl;
  void SetAttribute(std::optional<unsigned> attribute);
  std::optional<unsigned> Attribute() const { return attribute_; }

 protected:
  void Draw(raster::DeviceContext& dc, const raster::Brush& background) override;

 private:
  std::optional<unsigned> attribute_;
};

class TTextColorChooser : public TPaletteColorChooser {
 public:
  TTextColorChooser(platform::Window* parent, ChooserRequest& request, std::uint8_t attribute);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;
  TTextSample* Sample() const;

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  platform::LResult OnCommand(platform::Message& m);
  void EditChanged(int editId) override;

 private:
  // The two pair edits into the combined one; false when either holds no
  // number.
  bool Combine();
  void Split();
  bool syncing_ = false;
};

}  // namespace kestrawn::choosers
