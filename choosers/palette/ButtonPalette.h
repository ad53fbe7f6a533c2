// The chooser palette's 30 buttons as a model: their faces, instructions,
// places and sizes, the list form that setbuttons reads and buttons
// answers, and the records the button-edit dialog works on.
//
// The model owns the faces of picture buttons as bitmaps of its own (copies
// of an image's pixels, never an image's handle), so that the collector and
// the palette never share a bitmap, and the faces need no handle table that
// could go before the palette. A window that shows the palette watches the model through
// PaletteView; a program without windows keeps the model alone, so that
// setbuttons, buttons and project files work the same there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "choosers/palette/ButtonDef.h"
#include "core/heap/NodeLayout.h"
#include "platform/raster/ColorBitmap.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::choosers {

// The size every button has by default, computed once from the system font
// (ChooserButtonMetrics).
struct ButtonSize {
  int width = 0;
  int height = 0;
};

struct PaletteButton {
  // A picture button's faces; none for a text button. down may be the same
  // bitmap as up.
  std::shared_ptr<const raster::ColorBitmap> up;
  std::shared_ptr<const raster::ColorBitmap> down;
  std::int16_t defaultX = 0;
  std::int16_t defaultY = 0;
  bool hidden = false;
  std::string label;
  // Empty, or the instruction with its closing CR.
  std::string instruction;
  // The button's place and size in the window.
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t w = 0;
  std::int16_t h = 0;
};

class PaletteView {
 public:
  virtual ~PaletteView() = default;
  // Button [index] (1..30) changed its face, text, place, size or
  // visibility.
  virtual void ButtonChanged(int index) = 0;
  // A change of several buttons has ended: the window fits its width to
  // the columns the buttons need.
  virtual void ButtonsChanged() = 0;
};

class ButtonPalette {
 public:
  explicit ButtonPalette(ButtonSize size);
  ButtonPalette(const ButtonPalette&) = delete;
  ButtonPalette& operator=(const ButtonPalette&) = delete;

  void SetView(PaletteView* view) { view_ = view; }
  // Forgets [view] when it is the one watching.
  void DropView(PaletteView* view) {
    if (view_ == view) view_ = nullptr;
  }
  ButtonSize Size() const { return size_; }

  // Buttons 1..30.
  const PaletteButton& Button(int index) const { return buttons_[index - 1]; }
  // No label, instruction or picture, at its default place and size, and
  // not hidden.
  bool IsDefault(int index) const;
  // 2 when a button of the second column is not a default button, else 1.
  int ColumnsNeeded() const;

  // setbuttons: [index] 0 reads [descriptions] as the list of every
  // button's description (buttons after the last one are emptied); 1..30
  // reads it as that button's one description. An error stops at the
  // description at fault; the buttons before it keep their new state.
  void SetButtons(core::Interp& L, int index, core::Node descriptions);
  // buttons: [index] 0 answers the list of buttons 1 to the last that is
  // not a default button (nil when there is none); 1..30 that button's
  // list form (nil for a default button).
  core::Node Buttons(core::Interp& L, int index);

  // The record of a button, for the button-edit dialog: a picture button's
  // pictures are a new picture of copies of its bitmaps (the caller roots
  // it).
  ButtonDef DefOf(core::Interp& L, int index) const;
  // Gives button [index] the record; false, with the error set, for a
  // picture without images.
  bool Apply(core::Interp& L, int index, const ButtonDef& def);
  // A button dragged to a new place; its size stays.
  void MoveButton(int index, int x, int y);
  // Every button empty at its default place.
  void Clear();

 private:
  // An empty button at its default place and size.
  ButtonDef EmptyDef() const;
  core::Node ListForm(core::Interp& L, int index);
  bool ReadDescription(core::Interp& L, int index, core::Node description, core::Node whole);

  ButtonSize size_;
  std::array<PaletteButton, kButtonCount> buttons_;
  PaletteView* view_ = nullptr;
};

// The texts of a description printed as print prints them, with the fold
// width at [limit] + 2; longer than [limit] characters is error 5122 with
// [value] as datum (answer false).
bool PrintWithin(core::Interp& L, core::Node value, std::size_t limit, std::string& out);

// The picture in the variable [name]: error 3 (the name as datum) when it
// has no value, 1794 when the value is no picture, 6146 when the picture
// has no images; nil after an error.
core::Node VariablePicture(core::Interp& L, std::string_view name);

// A two-image button picture of [picture] (one image is taken twice, of
// more the first two); an image with a mask is flattened onto light grey,
// so both faces are opaque. nil, with the error set, when a bitmap cannot
// be made.
core::Node LoadButtonPicture(core::Interp& L, core::Node picture);

}  // namespace kestrawn::choosers
