// The mouse pickers and the make-turtle dialog entered into the chooser
// dispatch, and the choosers the make-turtle dialog opens.
#pragma once

namespace kestrawn::choosers {

class ChooserDispatch;

// Registers the distance pickers (forward, back), the point pickers
// (setpos, setxy), the rectangle pickers (getimage, window, wrap, inside?,
// outside?) and the maketurtle chooser; gives the make-turtle and
// button-edit dialogs the angle chooser and the image-file dialog.
void InstallPickerChoosers(ChooserDispatch& dispatch);

}  // namespace kestrawn::choosers
