// kestrawn: the windowed Logo environment.
#include <unistd.h>

#include <QApplication>
#include <climits>
#include <string>
#include <vector>

#include "core/startup/CommandLine.h"
#include "environment/WindowedProgram.h"
#include "platform/system/ProgramExit.h"
#include "platform/window/Window.h"

namespace {

std::string ExecutablePath(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return argv0;
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrawn;
  // Qt takes its own arguments (-platform and the like) out of argv.
  QApplication qt(argc, argv);
  platform::InstallDesktopBeep();
  std::vector<std::string> args(argv + 1, argv + argc);
  core::StartupOptions options = core::ParseCommandLine(ExecutablePath(argv[0]), args);
  return platform::RunProgram(
      [&] { platform::EndProgram(environment::RunWindowedLogo(options, {})); }, {});
}
