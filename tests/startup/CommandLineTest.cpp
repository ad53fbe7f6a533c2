// The command line and the name of the settings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

#include "core/startup/CommandLine.h"

namespace kestrawn::core {
namespace {

std::string Cwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : "";
}

TEST(CommandLine, SettingsFileProjectAndSwitches) {
  const std::string cwd = Cwd();
  struct Case {
    std::vector<std::string> args;
    std::string settings;
    std::string defaultDir;
    std::string project;
    bool stay;
    bool single;
  };
  const Case cases[] = {
      // No settings file named: the program's name beside the program.
      {{}, "/opt/k/kestrawn.ini", cwd, "", false, true},
      {{"-i:/x/my"}, "/x/my.ini", "/x", "", false, true},
      {{"-Imy"}, cwd + "/my.ini", cwd, "", false, true},
      {{"-I/setup/"}, "/setup/kestrawn.ini", "/setup", "", false, true},
      {{"-I\\x\\my.cfg"}, "/x/my.cfg", "/x", "", false, true},  // a typed backslash separates
      {{"-Imy."}, cwd + "/my.", cwd, "", false, true},            // a final dot is an extension
      {{"proj.INI"}, cwd + "/proj.INI", cwd, "", false, true},
      {{"proj"}, "/opt/k/kestrawn.ini", cwd, "proj", false, true},
      {{"first", "second"}, "/opt/k/kestrawn.ini", cwd, "first", false, true},
      {{"-n", "-M", "p"}, "/opt/k/kestrawn.ini", cwd, "p", true, false},
      {{"-N"}, "/opt/k/kestrawn.ini", cwd, "", false, true},  // -N only matters with a project
      {{"", "-Z", "-", "p"}, "/opt/k/kestrawn.ini", cwd, "-", false, true},  // "-" alone is a name
      {{"/abs/proj"}, "/opt/k/kestrawn.ini", cwd, "/abs/proj", false, true},  // '/' starts a path
  };
  for (const Case& c : cases) {
    StartupOptions o = ParseCommandLine("/opt/k/KestRawn.bin", c.args);
    std::string args;
    for (const auto& a : c.args) args += a + " ";
    EXPECT_EQ(o.programName, "kestrawn");
    EXPECT_EQ(o.programDir, "/opt/k");
    EXPECT_EQ(o.settingsFile, c.settings) << args;
    EXPECT_EQ(o.defaultDir, c.defaultDir) << args;
    EXPECT_EQ(o.project, c.project) << args;
    EXPECT_EQ(o.stayInteractive, c.stay) << args;
    EXPECT_EQ(o.singleInstance, c.single) << args;
  }
}

}  // namespace
}  // namespace kestrawn::core
