// kestrawn: the windowed Logo environment.
#include <QApplication>
#include <string>
#include <vector>

#include "choosers/palette/ChooserPalette.h"
#include "core/startup/CommandLine.h"
#include "environment/WindowedProgram.h"
#include "platform/system/ProgramExit.h"
#include "platform/window/Window.h"

int main(int argc, char** argv) {
  using namespace kestrawn;
  // Qt takes its own arguments (-platform and the like) out of argv.
  QApplication qt(argc, argv);
  platform::InstallDesktopBeep();
  std::vector<std::string> args(argv + 1, argv + argc);
  core::StartupOptions options = core::ParseCommandLine(core::ExecutablePath(argv[0]), args);
  // The chooser palette outlives the windows it is shown in.
  std::unique_ptr<choosers::ChooserPalette> palette;
  environment::WindowedParts parts;
  parts.ready = [&palette](core::Interp& L, environment::TMainWindow& main, environment::WindowHost& host) {
    palette = choosers::InstallChooserPalette(L, main, host);
  };
  return platform::RunProgram(
      [&] { platform::EndProgram(environment::RunWindowedLogo(options, std::move(parts))); }, {});
}
