// The command line and the name of the settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::core {

// What the start-up learns from the executable's path and its arguments.
struct StartupOptions {
  std::string programPath;
  std::string programName;  // file name without directory and extension, lower case
  std::string programDir;   // without the trailing '/'
  std::string defaultDir;   // for files: the current directory, or the settings file's
  std::string settingsFile;
  std::string project;      // a project file to run; empty for none
  bool stayInteractive = false;  // -N: the environment stays after the project
  bool singleInstance = true;    // cleared by -M
  bool loadExtensions = true;    // cleared by -X: no extension library is loaded
};

// The full path of the running executable (argv[0] when the system cannot
// tell).
std::string ExecutablePath(const char* argv0);

// A path in the host's form: every typed backslash becomes '/'.
std::string HostPath(std::string_view path);

// Reads the arguments (without the program name). An argument that begins
// with '-' and is longer than one character is a switch, told by its second
// letter in any case: N stays interactive, M allows a second instance, I
// names the settings file (-I:file and -Ifile alike), X loads no extension
// libraries. Another argument whose
// extension is "ini" in any case names the settings file; the first of the
// rest is the project. The settings file is made absolute in the current
// directory, gets the program's name when only a directory was given and
// ".ini" when it has no extension; its directory becomes the default one.
// Without one, it is the program's name with ".ini" beside the program.
StartupOptions ParseCommandLine(std::string_view programPath, const std::vector<std::string>& args);

}  // namespace kestrawn::core
