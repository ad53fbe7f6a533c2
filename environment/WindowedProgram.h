// The windowed program: the application object, the main window, the host
// and the interpreter, run until the program ends.
#pragma once

#include "core/extensions/Extensions.h"

#include <functional>

#include "core/startup/CommandLine.h"
#include "core/startup/TopLevel.h"
#include "environment/MainWindow.h"

namespace kestrawn::environment {

class WindowHost;

struct WindowedParts {
  core::StartupHooks hooks;
  // The graphics window; the turtle world's TGraphWindow without it.
  TMainWindow::GraphicsFactory makeGraphics;
  // Runs once the interpreter exists, before its start-up.
  std::function<void(core::Interp&, TMainWindow&, WindowHost&)> ready;
};

// What the extension libraries may ask of the windows: the main window and
// the application, a pump, and the modal step of disabling the other
// windows around a window of their own.
core::ExtensionWindowServices ExtensionServicesOf(core::Interp& L, TMainWindow& main, void* application);

// Runs the environment and answers the exit code; the end of the program by
// the close box or a second instance leaves by platform::ProgramExit. A Qt
// application object must exist.
int RunWindowedLogo(const core::StartupOptions& options, WindowedParts parts);

}  // namespace kestrawn::environment
