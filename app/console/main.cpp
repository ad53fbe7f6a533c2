// kestrawn-console: the interpreter over standard input and output.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "app/console/ConsoleHost.h"
#include "core/Interp.h"
#include "core/startup/TopLevel.h"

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
  std::vector<std::string> args(argv + 1, argv + argc);
  core::StartupOptions options = core::ParseCommandLine(ExecutablePath(argv[0]), args);
  app::ConsoleHost host(stdin, stdout);
  core::Interp L(host, core::HeapConfig::FromEnvironment());
  return core::RunLogo(L, options, {});
}
