// The chooser palette's buttons as one Logo list, for the readers and
// writers of whole workspaces (project files).
#pragma once

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Sets the buttons from [buttons] exactly as setbuttons with that one input
// does: a list of button descriptions for buttons 1, 2, ..., the rest
// emptied. Errors go through the interpreter's error state; without a
// palette nothing changes.
void SetChooserButtons(Interp& L, Node buttons);

// The buttons as the list that buttons answers with no input: the shared
// empty list when every button is empty or there is no palette.
Node GetChooserButtons(Interp& L);

}  // namespace kestrawn::core
