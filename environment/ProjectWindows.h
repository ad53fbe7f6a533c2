// What the windows read and write of a project file: the command window's
// rows and colours, the screen layout and the main window's icon.
#pragma once

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::environment {

class TMainWindow;

// Fills the project hooks of the windows; [main] must outlive [L]'s use of
// them.
void InstallWindowProjectHooks(core::Interp& L, TMainWindow& main);

}  // namespace kestrawn::environment
