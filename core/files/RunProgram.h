// Starting another program, as runprogram does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::core {

// The words of a command text: blanks separate them, and a part between
// double quotes belongs to one word whatever it holds (the quotes are
// dropped). No other character is special: nothing is expanded, no shell
// sees the text.
std::vector<std::string> SplitCommandLine(std::string_view command);

// Starts the program named by the first word with the other words as its
// arguments (Windows-1252 text, handed over as UTF-8), detached from the
// interpreter: in a session of its own, with its input from /dev/null, and
// never waited for. A first word without a '/' is looked up in PATH; a
// backslash in it counts as '/'.
//
// The answer follows the convention of the platform's program starter:
// above 31 when the program started (its process number, or 32 when that is
// not above 31), else a reason: 0 no memory or no words, 2 the file was not
// found, 3 a directory of its path was not found, 5 access was refused, 11
// the file is not a program. A command holding the character 0 is never
// started (2).
std::uint32_t StartProgram(std::string_view command);

}  // namespace kestrawn::core
