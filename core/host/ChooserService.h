// The chooser palette's buttons and place, and the input chooser of a primitive.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"
#include "core/host/WindowGeometry.h"

namespace kestrawn::core {

struct Interp;

// The palette's half of the service, which a host may hand to another
// object than the one that runs the input choosers.
class ChooserPaletteService {
 public:
  virtual ~ChooserPaletteService() = default;

  // The palette's buttons as Logo values (setbuttons and buttons). [index]
  // 0 stands for every button: [descriptions] is then a list of button
  // descriptions (the empty list empties every button); 1 to 30 is one
  // button and its one description. Errors go through the interpreter's
  // error state.
  virtual void SetChooserButtons(Interp& L, std::uint8_t index, Node descriptions) = 0;
  virtual Node ChooserButtons(Interp& L, std::uint8_t index) = 0;
  virtual void ShowChooserPalette(bool show) = 0;
  // setbuttonssize: the palette placed by the program, or rebuilt at its
  // default place; buttonssize reads the place, and whether it is shown.
  virtual void SetChooserPaletteGeometry(const WindowGeometry& geometry) = 0;
  virtual void RebuildChooserPalette() = 0;
  virtual WindowGeometry ChooserPaletteGeometry() = 0;
  virtual bool ChooserPaletteShown() = 0;
};

// Without choosers (Host::Choosers() null) there is no palette: setting
// buttons, showing, hiding and placing it change nothing, buttons answers
// the empty list, buttonssize an empty hidden place, and the chooser
// primitive cannot be carried out.
class ChooserService : public ChooserPaletteService {
 public:
  // The input chooser of the primitive or procedure [name], answering its
  // text as a list. Errors go through the interpreter's error state.
  virtual Node ChooserPrimitive(Interp& L, Node name) = 0;
};

}  // namespace kestrawn::core
