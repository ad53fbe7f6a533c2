// The templates of the file, font, image-file, directory and phase
// choosers, by their resource names: the common dialogs' controls under
// their standard ids, the choosers' own buttons and previews beside them.
#pragma once

#include <string_view>

#include "platform/dialog/DialogTemplate.h"

namespace kestrawn::choosers {

// "FILEOPENG", "SAVEG31", "CHWAVE", "CHFONT", "CHFONTW", "FILEOPENI",
// "SETPATH31" or "ChSetPhase"; an unknown name is the caller's fault and
// ends the program.
const platform::DialogTemplate& FileChooserTemplate(std::string_view name);

}  // namespace kestrawn::choosers
