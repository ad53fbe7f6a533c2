// The command line and the name of the settings file.
#include "core/startup/CommandLine.h"

#include <unistd.h>

#include <climits>

#include "core/text/StringUtil.h"

namespace kestrawn::core {

namespace {

// Only A to Z change; bytes of other characters pass through as they are.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// The part after the last '.' of the last path component; empty for none.
std::string_view Extension(std::string_view name) {
  std::size_t slash = name.rfind('/');
  std::size_t dot = name.rfind('.');
  // A dot in a directory name does not count: "my.dir/readme" has no extension. "game." gives an
  // empty one too.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

std::string Directory(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string Join(std::string_view dir, std::string_view name) {
  std::string s(dir);
  // The root directory already ends in '/', so it gets no second one.
  if (s.empty() || s.back() != '/') s += '/';
  s += name;
  return s;
}

}  // namespace

std::string ExecutablePath(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return argv0;
  // readlink writes no terminating zero, so the length must come from n.
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string HostPath(std::string_view path) {
  std::string s(path);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

StartupOptions ParseCommandLine(std::string_view programPath, const std::vector<std::string>& args) {
  StartupOptions o;
  o.programPath = programPath;
  std::string_view base = programPath;
  if (auto slash = base.rfind('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
  // A dot in first place is kept as part of the name: "Logo.exe" becomes "logo", but ".logo"
  // stays.
  if (auto dot = base.rfind('.'); dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  o.programName = LowerAscii(base);
  o.programDir = Directory(programPath);
  // Relative names on a command line mean the current directory, as they do
  // for every program here; the settings file still defaults to the one
  // beside the program.
  char cwd[PATH_MAX];
  o.defaultDir = getcwd(cwd, sizeof cwd) ? std::string(cwd) : o.programDir;

  std::string settings;
  for (const std::string& arg : args) {
    if (arg.empty()) continue;
    // A lone "-" is no switch and goes on to be taken as a file name.
    if (arg.size() > 1 && arg[0] == '-') {
      switch (UpCaseChar(static_cast<std::uint8_t>(arg[1]))) {
        case 'N':
          o.stayInteractive = true;
          break;
        case 'M':
          o.singleInstance = false;
          break;
        case 'X':
          o.loadExtensions = false;
          break;
        case 'I': {
          std::string_view name = std::string_view(arg).substr(2);
          if (!name.empty() && name[0] == ':') name.remove_prefix(1);
          // The last settings name given wins, and an -I with nothing after it clears an earlier
          // one.
          settings = HostPath(name);
          break;
        }
        default:
          break;
      }
      continue;
    }
    if (LowerAscii(Extension(HostPath(arg))) == "ini") {
      settings = HostPath(arg);
      continue;
    }
    if (o.project.empty()) o.project = HostPath(arg);
  }
  // The interactive switch only matters for a project.
  if (o.project.empty()) o.stayInteractive = false;

  if (settings.empty()) {
    o.settingsFile = Join(o.programDir, o.programName + ".ini");
    return o;
  }
  if (settings[0] != '/') settings = Join(o.defaultDir, settings);
  // The directory is taken while a trailing '/' still marks a bare directory. For the program logo
  // started in /home/u, "conf/" becomes "/home/u/conf/", which gives the default directory
  // "/home/u/conf" and the file "/home/u/conf/logo.ini".
  o.defaultDir = Directory(settings);
  if (settings.back() == '/') settings += o.programName;
  // A name that ends in a dot keeps it and gets no ".ini"; this is tested apart because Extension
  // is empty for it as well.
  if (Extension(settings).empty() && settings.back() != '.') settings += ".ini";
  o.settingsFile = settings;
  return o;
}

}  // namespace kestrawn::core
