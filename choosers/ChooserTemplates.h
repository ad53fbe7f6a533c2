// The templates of the input choosers, by their resource names: sizes and
// places in dialog units, control numbers and styles, no texts.
//
// Choosers of other modules may keep their templates with themselves; the
// ones here are those of the dispatch's own choosers, the attribute
// choosers, the make-turtle dialog and the chooser palette's button-edit
// dialog.
#pragma once

#include <string_view>

#include "platform/dialog/DialogTemplate.h"

namespace kestrawn::choosers {

// The template of that name ("CH_Universal", "CHDebug", ...); an unknown
// name is a fault of the caller's and ends the program.
const platform::DialogTemplate& ChooserTemplate(std::string_view name);

}  // namespace kestrawn::choosers
