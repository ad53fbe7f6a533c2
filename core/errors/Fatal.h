// Internal failures after which the program cannot go on.
#pragma once

namespace kestrawn::core {

struct Interp;

// Shows the internal-error box with the number and ends the program with
// exit code 99.
[[noreturn]] void FatalError(Interp& L, int number);
// Shows the out-of-memory box and ends the program with exit code 99.
[[noreturn]] void OutOfMemory(Interp& L);

inline constexpr int kInternalErrorExitCode = 99;

}  // namespace kestrawn::core
