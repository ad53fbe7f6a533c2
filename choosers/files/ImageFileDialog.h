// The image-file dialog: a turtle shape or an image for setshape, putimage,
// loadimage and setmousecursor, chosen as a shape file (with a thumbnail of
// its first phase in the file list) or as a variable that holds a picture,
// and optionally some of its phases, chosen in the phase list.
//
// For setmousecursor the phases show as cursors, and the chosen pair can
// be tried: while the trial is on the dialog holds the mouse and shows the
// up cursor, the down cursor while the left button is held; a key, a right
// or middle press, or a press on the trial button ends it. Every other
// message goes on as usual, since the trial runs no loop of its own.
#pragma once

#include <string>

#include "choosers/files/FileChoosers.h"
#include "choosers/files/PhaseSet.h"

namespace kestrawn::choosers {

inline constexpr int kLoadImageCode = 186;

// Answers 107 or 1 with [name] the full path of the chosen shape file or
// ":" and the variable's name, and [phases] the chosen phases (empty: all);
// 2 with [name] empty when cancelled. [code] is the primitive's; loadimage
// (186) shows no variable list. With the option autopath on, a chosen
// file's directory becomes the image directory.
int OpenImageDialog(const FileChooserSetting& setting, std::string& name, int code,
                    const std::string& initialDirectory, bool cursorMode, PhaseSet& phases);

}  // namespace kestrawn::choosers
