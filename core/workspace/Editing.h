// edit and editfile: what the editor is opened on, and what becomes of the
// text the user leaves in it.
#pragma once

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// After a top-level run that edit ended: opens the editor on the printouts
// of the procedures that edit named (a name without a procedure shows an
// empty definition to fill in) and, when the user changed the text, loads
// it back as a file is loaded, so that its definitions replace the old
// ones. An error stays set for the top level to report. Does nothing unless
// edit asked for it, or when the host has no editor.
void EditRequestedProcedures(Interp& L);

// editfile: the editor on the text of the file [name] (completed as load
// completes it; a file that does not exist yet starts empty), written back
// when the user changed it. A file that cannot be read or written is error
// 0x041A with the name.
void EditFile(Interp& L, Node name);

}  // namespace kestrawn::core
