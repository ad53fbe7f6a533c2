// The file, font, image-file and phase choosers entered into the chooser
// dispatch.
#pragma once

namespace kestrawn::choosers {

class ChooserDispatch;

// Registers playwave (140), setshape (173), putimage (184), loadimage
// (186), setttext (212), savescreen (215), loadscreen (216), setphase (229)
// and setmousecursor (235).
void InstallFileChoosers(ChooserDispatch& dispatch);

}  // namespace kestrawn::choosers
