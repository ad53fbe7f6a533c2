// kestrawn: the windowed Logo environment.
#include <QApplication>
#include <string>
#include <vector>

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
  return platform::RunProgram(
      [&] { platform::EndProgram(environment::RunWindowedLogo(options, {})); }, {});
}
