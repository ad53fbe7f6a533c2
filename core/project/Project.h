// Project files: loading a whole workspace from a ".lgp" file and writing
// one that loads back the same.
//
// The core reads and writes the records of names (procedures, variables,
// property lists), the texts and the settings block. The records of the
// turtle world and the windows (the screen picture, the turtles, the shared
// pictures, the icon and the chooser palette) go through ProjectHooks, which
// the layers above fill in; a record whose hook is missing is skipped when
// read and not written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/heap/NodeLayout.h"
#include "core/project/ProjectFormat.h"

namespace kestrawn::core {

struct Interp;

// A record's bytes, as the reader hands them to a hook and the writer takes
// them back.
struct ProjectBytes {
  std::string_view data;
};

struct ProjectHooks {
  // The settings of the windows and the turtle world: the graphics size,
  // centring and scroll bars, rows, layout, background, text colours and
  // button bar. apply answers false when the program refuses them.
  std::function<void(Interp&, ProjectSettings&)> fillSettings;
  std::function<bool(Interp&, const ProjectSettings&)> applySettings;
};

// Loads the project [name] (its extension added when it has none) with the
// record types of [mask] (0: the file's own). [flags] are ProjectLoadFlag
// bits. [fd], when not -1, is an open descriptor to read instead of the
// file (the clipboard's copy). A file that cannot be read, or whose
// structure is bad, is error 1050 with the name; the workspace keeps what
// was there before the first bad record, and the current project name
// changes only after a load that succeeded.
void LoadProject(Interp& L, const std::string& name, std::uint8_t flags, std::uint16_t mask, int fd = -1);

// Writes the workspace as the project [name]: the settings, the texts, the
// procedures, variables and property lists (buried ones marked so) and what
// the hooks write. The old file stays as it was when writing fails; the
// error is the file error with the name.
void SaveProject(Interp& L, const std::string& name);

// Makes loadlibrary and the saves of ".lgp" names use the project reader and
// writer.
void InstallProjectFiles(Interp& L);

}  // namespace kestrawn::core
