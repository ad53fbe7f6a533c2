// The workspace unit's part of the interpreter state: the options of setlogo
// and logo, the burial and listing modes, the loader's names, and the hooks
// through which a workspace reset and the options reach the subsystems that
// lie above the core.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/heap/NodeLayout.h"
#include "core/heap/Roots.h"

namespace kestrawn::core {

struct Interp;

// Every option of setlogo and logo that the core stores itself. The options
// "error", "version", "case", "decimal", "beep" and "format" live where their
// readers look (ErrorState::inDialog, the dictionary's language,
// ValueSettings, Interp::formatOption); everything else is here, stored now
// and read by the subsystem named beside it once that subsystem exists.
struct LogoOptions {
  bool help = false;           // always 0: the value is only checked
  bool autopath = false;       // image-file dialog and load-picture command
  bool highlight = true;       // editor colouring
  bool indent = true;          // editor auto-indentation
  bool hideProblems = true;    // task windows hidden while a program runs
  bool codedSave = false;      // kept and answered, read by nothing else
  // Graphics window and chooser palette; the start-up switches it off
  // before anything reads it.
  bool rightClicks = false;
  std::uint8_t fkeys = 1;      // the running accelerator variant, 0 to 12
  bool allowRedefinition = false;  // "primitives" stores 1 minus its value
  bool print = true;           // printing primitives and commands allowed
  bool stepping = false;       // turtle motions stop in the stepping dialog
  bool decimalFromUser = false;  // the separator came from "decimal"
  std::uint8_t maxBmpColorBits = 24;
  std::uint8_t maxImageColorBits = 4;
  // Bit 0: the bitmap limit was given negative; bit 1: the image limit.
  std::uint8_t colorBitsSigns = 0;
  bool compressBmp = false;
  bool keepPalette = false;
  bool save = false;           // always 0: the value is only checked
  bool sound = true;           // BEL beeps, the music primitives sound
  bool showTurtle = false;
  bool polygon = false;
  bool correctBmp = false;
  // The primitive codes of the command chooser, in the order set, at most
  // 30; empty means the default list.
  std::vector<std::uint16_t> pickerCodes;
};

// What a workspace reset and the options need of the subsystems above the
// core. Each member may be empty: the step then does nothing. The windowed
// environment and the turtle world fill them in when they start.
struct WorkspaceHooks {
  // Whether an ask or each runs (the tell level is not the top one).
  std::function<bool(Interp&)> insideAskOrEach;
  // A command-line project runs in the run-time state without the switch to
  // stay interactive: asks the main window to close, and answers true, so
  // that the reset stops there.
  std::function<bool(Interp&)> closeRunTimeProject;
  // The project's name, title and texts are emptied.
  std::function<void(Interp&)> clearProject;
  // The chooser palette's window is made anew.
  std::function<void(Interp&)> recreateChooserWindow;
  // The full reset's window layout: the button bar shown, six text rows in
  // the split layout.
  std::function<void(Interp&)> resetLayout;
  std::function<void(Interp&)> resetMusic;
  std::function<void(Interp&)> resetPalette;
  // The default turtle shape reloaded, the turtles and the graphics reset.
  std::function<void(Interp&)> resetTurtles;
  // The tell level back to 1 and the active turtle list rebuilt.
  std::function<void(Interp&)> resetTellLevel;
  std::function<void(Interp&)> resetImageEngine;
  // The line editor's anchor.
  std::function<void(Interp&)> resetLineAnchor;
  // Whether a project was named on the command line (the accelerator
  // variant of a reset is 12 then, else 1).
  std::function<bool(Interp&)> commandLineProjectNamed;
  // A menu item's check mark follows an option (items 406 to 412).
  std::function<void(Interp&, std::uint16_t item, bool checked)> checkMenuItem;
  // The error-box option changed.
  std::function<void(Interp&, bool on)> errorBoxChanged;
  // The running accelerator variant changed (option "fkeys").
  std::function<void(Interp&, std::uint8_t variant)> acceleratorVariantChanged;
  // The display: its colour bits (planes times bits per pixel) and whether
  // it uses a palette. Without a display the answers are 24 and false.
  std::function<std::uint8_t(Interp&)> colorBits;
  std::function<bool(Interp&)> usesPalette;
  // loadlibrary: the project reader loads [file] merging and burying, with
  // the record types of [mask]; the error state tells the outcome. For the
  // clipboard's project [fd] is the open descriptor of the temporary file
  // that holds it (to be read through the descriptor), else -1.
  std::function<void(Interp&, const std::string& file, int fd, std::uint16_t mask)> loadProject;
  // The main window's caption after a load of a real file.
  std::function<void(Interp&)> updateMainCaption;
  // save, append and savelibrary of a project (".lgp") name: the project
  // writer. Without it such a name is refused with the file error.
  std::function<void(Interp&, const std::string& file, bool append)> saveProject;
};

struct WorkspaceState {
  // Registers the node-holding members below as collector roots; the
  // registry keeps their addresses, so the state must not move.
  explicit WorkspaceState(RootRegistry& roots);
  WorkspaceState(const WorkspaceState&) = delete;
  WorkspaceState& operator=(const WorkspaceState&) = delete;

  LogoOptions options;
  WorkspaceHooks hooks;

  // 1 while bury runs, 0 while unbury runs.
  std::uint8_t buryMode = 0;
  // Set by bye with the input false: the close skips its question about
  // unsaved changes.
  bool skipSaveQuestion = false;
  // 24 at start, 8 after a workspace reset; read by the option "state".
  std::uint8_t lastStartPhase = 24;
  // The run state is none: set while the settings file runs, at start-up
  // and in a workspace reset.
  bool startingUp = false;
  // Something outside the names changed (a load, the language, the windows):
  // the close asks before the environment is thrown away.
  bool environmentModified = false;

  // 0 normal, 1 a skeleton for a name without a procedure, 2 titles only,
  // 3 no end line.
  std::uint8_t printoutMode = 0;

  // The loader. The definitions of a load from the top level and of a "to"
  // typed at the command line are announced.
  bool announceDefinitions = false;
  // The last loaded file, and its companion shape file (the implicit file
  // of the shape and picture readers). The directory of the last loaded
  // file is FilesState::loadPath.
  std::string lastLoadedName;
  std::string currentFileName;
  // The settings file run at start-up, run again by each workspace reset.
  std::string settingsFile;

  // The names given to edit, for the environment that opens the editor on
  // them when the run ends (a root).
  Node editNames = kNil;
};

}  // namespace kestrawn::core
