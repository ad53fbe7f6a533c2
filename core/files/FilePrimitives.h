// The file unit's primitives: paths, simple file operations, the chooser
// palette and window geometry (through the host), running another program,
// screen coordinates and the 16-bit bit operations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// The dispatcher of the file unit (codes 30 to 62, 64 to 68, 313, 314 and
// 319 to 323). The definition and loading codes go on to the dispatcher the
// workspace registered in FilesState::definitions.
Node FileDispatch(Interp& L, std::uint16_t code, std::uint8_t given);

// setbuttonssize with its list (the empty list rebuilds the palette at its
// default place) and what buttonssize answers: the chooser palette's place.
Node SetButtonsSize(Interp& L, Node geometry);
Node ButtonsSize(Interp& L);

// Registers FileDispatch for the file unit and sets the paths from
// [defaultDir] (a host path; the working directory when empty).
void InitFiles(Interp& L, std::string_view defaultDir);

// Builds every standard path from the default directory and its keyword text
// (texts 523 to 528) and sets the load path to the project path. Run at
// start-up and by every workspace reset.
void ResetPaths(Interp& L);

// Sets [path] from a Logo value: the value must be a valid name; an empty one
// changes nothing; the name is completed relative to the current path; an
// existing directory becomes the path, else error 38 with the value.
void SetPathValue(Interp& L, Node value, std::string& path);

// The task-file or demonstration path.
const std::string& GetProblemOrDemoPath(const Interp& L, bool problems);

// A value as print writes it, as text of at most 254 characters; a longer
// one is error 0x1402 with the value (and an empty answer).
std::string ValueToText(Interp& L, Node value);

}  // namespace kestrawn::core
