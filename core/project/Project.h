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
#include <vector>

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
  // button bar. The graphics fields are the turtle world's, the others the
  // windows'; apply answers false when the program refuses them.
  std::function<void(Interp&, ProjectSettings&)> fillGraphicsSettings;
  std::function<bool(Interp&, const ProjectSettings&)> applyGraphicsSettings;
  std::function<void(Interp&, ProjectSettings&)> fillSettings;
  std::function<bool(Interp&, const ProjectSettings&)> applySettings;

  // The screen picture record: one bitmap file image. read answers false
  // when it gives no picture; write answers false when there is none.
  std::function<bool(Interp&, std::string_view bmp)> readScreenPicture;
  std::function<bool(Interp&, std::string& bmp)> writeScreenPicture;

  // The icon record's bytes (an image and mask bitmap file, perhaps a second
  // pair) become the main window's icon; false when no icon can be made.
  std::function<bool(Interp&, std::string_view icon)> applyIcon;

  // One shared-picture record's data as a picture (nil when it is broken),
  // and a picture as such data (false when it cannot be written).
  std::function<Node(Interp&, std::string_view data)> readSharedPicture;
  std::function<bool(Interp&, Node picture, std::string& data)> writeSharedPicture;

  // The turtles: a turtle made by the reader is put into the set (false,
  // with an error, when it cannot be); an object block is given to the
  // turtle of its name (at most its first 29 bytes); after a load the
  // turtles are drawn again. forEachTurtle visits the set in drawing order.
  std::function<bool(Interp&, Node turtle)> installTurtle;
  std::function<void(Interp&, std::string_view name, std::string_view object)> installObject;
  std::function<void(Interp&)> turtlesLoaded;
  std::function<void(Interp&, const std::function<void(Node)>&)> forEachTurtle;

  // The chooser palette: its show flag, the buttons as the list the buttons
  // primitive answers, and the window geometry (nil when absent). save
  // answers false when there is no palette; its nodes are the caller's to
  // keep reachable.
  std::function<void(Interp&, bool show, Node buttons, Node geometry)> applyPalette;
  std::function<bool(Interp&, bool& show, Node& buttons, Node& geometry)> savePalette;
  // Shows the palette after a load whose palette record asked for it.
  std::function<void(Interp&)> showPalette;
};

// What the demonstration browser shows of a project without loading it:
// the icon record's bytes (empty when the project has none) and the
// description of its texts record.
struct ProjectPreview {
  std::string icon;
  std::string description;
};

// The head of project [name] (its extension added when it has none): the
// settings block, or nothing when the file is not a project. The name is
// remembered as the last one handed to a reader; no error is left.
std::optional<ProjectSettings> ReadProjectHeader(Interp& L, const std::string& name);

// The preview of project [name] (".lgp" appended); nothing is reported.
ProjectPreview ReadProjectPreview(Interp& L, const std::string& name);

// A picture stored in a project. [name] is a project name, or "#n" followed
// by one for the n-th picture of the appendix after the end record.
// Answers the bitmap file image; with [sizeOnly] and a project without a
// screen picture, the head's settings instead. Nothing when neither.
struct ProjectPicture {
  std::string bmp;
  std::optional<ProjectSettings> settings;
};
std::optional<ProjectPicture> ReadProjectPicture(Interp& L, const std::string& name, bool sizeOnly);

// Stores the bitmap file image [bmp] in the existing project named as
// ReadProjectPicture names it: as its screen picture, or as the n-th
// picture of its appendix (replacing it, or added when n is one more than
// the pictures there). The file is rewritten whole and replaced only when
// written; false, with the file as it was, for a file that is not a whole
// project or an n beyond the end.
bool StoreProjectPicture(Interp& L, const std::string& name, std::string_view bmp);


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

// The startup procedure's name: the local name first when the local
// primitive names are active, then "startup"; empty when neither names a
// procedure, with the name looked for in [lookedFor].
std::string FindStartupProcedure(Interp& L, std::string* lookedFor = nullptr);

// Loads the project named on the command line with its settings, makes its
// directory the load path, and answers its startup procedure's name. A
// load that fails leaves its error; a project without a startup procedure
// leaves error 4 with the name looked for when [requireStartup] (the program
// would have nothing to run), and answers empty otherwise.
std::string LoadRunTimeProject(Interp& L, const std::string& name, bool requireStartup);

// Makes loadlibrary and the saves of ".lgp" names use the project reader and
// writer.
void InstallProjectFiles(Interp& L);

}  // namespace kestrawn::core
