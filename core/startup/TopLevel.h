// The start-up of the interpreter and its top-level read-eval loop.
//
// The loop owns the program: each turn arms the catch frame, reports an
// error left by the previous turn, reads one line, reads a "to" definition to
// its end or runs the line. Window events are let through only inside the
// reads and the evaluator's polls. The loop ends by ProgramEnd: bye, the end
// of the console's input, or a run-time project that finished.
#pragma once

#include <functional>

#include "core/startup/CommandLine.h"

namespace kestrawn::core {

struct Interp;

// The parts of the start-up that lie above the core: the turtle world and
// the image engine. Each may be empty.
struct StartupHooks {
  std::function<void(Interp&)> buildWorld;
  // After an error is reported: the tell level goes back to the top.
  std::function<void(Interp&)> afterError;
  // Starts a project named on the command line in the run-time state and
  // queues its startup instruction; sets the error state when it fails.
  std::function<void(Interp&, const std::string& project)> startProject;
};

// Runs the start-up and then the loop; answers the exit code.
int RunLogo(Interp& L, const StartupOptions& options, const StartupHooks& hooks);

// Exit code of a start-up or a run-time project that failed.
inline constexpr int kFailedRunExitCode = 1;

}  // namespace kestrawn::core
