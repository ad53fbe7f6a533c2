// The directories the interpreter keeps for its kinds of files.
#pragma once

#include <string>

namespace kestrawn::core {

// Kept in the interpreter as `Interp::files`. Every path is in the host's
// form ('/' separates, no trailing '/' except for the root) and in
// Windows-1252, like all text inside the interpreter; names become UTF-8 only
// when they are handed to the operating system (core/files/FileNames.h).
struct FilesState {
  // The directory the standard paths are built from (the program's, or the
  // settings file's); a leading "%" in a name or a path stands for it.
  std::string defaultDir;
  std::string projectPath;  // projects and Logo sources: load, loadlibrary, dir
  std::string demoPath;     // demonstration projects
  std::string problemPath;  // task files
  std::string imagePath;    // shapes and pictures
  std::string wavePath;     // wave files
  std::string screenDir;    // bitmaps, as set
  // Bitmaps as used: screenDir when that directory exists, else projectPath.
  std::string screenPath;
  // The directory of the last loaded file; projectPath after a reset.
  std::string loadPath;
};

}  // namespace kestrawn::core
