// The program's dialog font: one face at the sizes the templates name, and
// the base units that turn dialog units into pixels over it.
#pragma once

#include "platform/dialog/DialogTemplate.h"
#include "platform/raster/Font.h"

namespace kestrawn::raster {
class FontLibrary;
}

namespace kestrawn::platform {

// The dialog face at [points] (a proportional sans-serif face, the same on
// every machine). Needs the GUI application object.
const raster::Font& DialogFont(int points);
// Base units of the dialog font: the average width of the letters and the
// character cell's height.
DialogUnits DialogBaseUnits(int points);
// The font library the dialogs draw with.
const raster::FontLibrary& DialogFontLibrary();

}  // namespace kestrawn::platform
