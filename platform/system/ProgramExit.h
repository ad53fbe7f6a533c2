// The end of the program as an exception-like signal that unwinds from
// whatever nested pump or handler is running to the program's main.
#pragma once

#include <functional>

namespace kestrawn::platform {

// Thrown by the pump when it takes a quit message, and by EndProgram. It
// derives from nothing, so no catch of the interpreter's error types and no
// catch (std::exception&) takes it by mistake. Code that must clean up on
// the way out uses destructors, not catch (...).
struct ProgramExit {
  int code = 0;
};

// Ends the program with the exit code through the normal exit path.
[[noreturn]] void EndProgram(int code);

// Runs the program's body; when it ends by ProgramExit (or returns, with
// code 0), runs the exit procedures and answers the exit code. Exceptions
// of other types pass through after the exit procedures ran.
int RunProgram(const std::function<void()>& body, const std::function<void()>& exitProcedures);

}  // namespace kestrawn::platform
