// The button-edit dialog: one chooser-palette button's label, instruction,
// face (text, picture or hidden), place and size, and for a picture button
// its up and down pictures (loaded from a shape file, chosen in the shape
// editor or given a 3D frame).
#pragma once

#include <string>
#include <vector>

#include "choosers/palette/ButtonDef.h"
#include "environment/dialogs/SmallDialogs.h"
#include "platform/raster/Font.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::choosers {

class TButtonEditDialog : public environment::TEditLineDialog {
 public:
  // Edits [def] of button [index]; the record is rewritten only by OK.
  // [systemFont] measures a text button's label against its width.
  TButtonEditDialog(core::Interp& L, platform::Window* parent, ButtonDef& def, int index, raster::Font systemFont);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

  enum : int {
    kLabel = 101,
    kInstruction = 104,
    kX = 106,
    kY = 108,
    kWidth = 110,
    kHeight = 112,
    kTextFace = 113,
    kPictureFace = 114,
    kLoadPicture = 115,
    kHidden = 116,
    kEditPicture = 118,
    kFrame = 119,
    kUpPreview = 121,
    kDownPreview = 122,
    kShowAll = 131,
    kSeparator = 900,
  };

  bool Folded() const { return folded_; }

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnPaint(platform::Message& m);
  platform::LResult OnDrawPreviews(platform::Message& m);

 private:
  void TextMode();
  void PictureMode();
  void HiddenMode();
  void Unfold();
  void LoadPicture();
  void EditPicture();
  // Loads the faces from the shape text [shape] (":" and a variable's name,
  // or a shape file's name) and its chosen [phases] (empty: all) and shows
  // them; a shape that cannot be read beeps and changes nothing.
  void TakePicture(const std::string& shape, const std::vector<int>& phases);
  void MakeFrame();
  void UpdatePreviews();
  // Whether a label fits: at most 30 characters and, when the width edit
  // holds a number, narrower than that width less 8 pixels.
  bool LabelFits(const std::string& label) const;
  bool Refuse(int id);

  core::Interp& L_;
  ButtonDef& def_;
  raster::Font font_;
  std::string label_;
  bool pictureMode_;
  bool hiddenMode_;
  std::int16_t oldX_, oldY_, oldW_, oldH_;
  platform::Rect fullRect_;
  bool folded_ = false;
};

// Runs the dialog over [def]; true when it ended with OK.
bool RunButtonEditDialog(core::Interp& L, platform::Window* parent, ButtonDef& def, int index,
                         const raster::Font& systemFont);

}  // namespace kestrawn::choosers
