// The error state: what failed, with what value, and where.
//
// Failures travel as state: an operation sets `code` and `datum` and returns,
// and its callers test `code` after each step. Only the non-local resumes
// (out of node memory, floating-point faults, the deep throws of the name and
// picture code) leave by throwing LogoResume to the innermost armed catch
// frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct LastError {
  std::uint16_t code = 0;
  Node datum = kNil;
  Node procedure = kNil;  // the running procedure's name; EmptyListNode at top level
  std::string name;
  std::uint16_t line = 0;
};

enum class ReportMode : std::uint8_t { Default = 0, Box = 1, Nothing = 2, BoxOverWindow = 3 };

struct ErrorState {
  // Low byte: error number; high byte: the qualifier that picks the detail line.
  std::uint16_t code = 0;
  Node datum = kNil;
  std::string name;  // the procedure or primitive a message names (#p)
  LastError last;
  std::uint16_t primitive = 0;  // help topic: the primitive that failed
  Node thrown = kNil;           // the message list of a user error (100)
  ReportMode reportMode = ReportMode::Default;
  // Set by the option "error": errors are shown in a dialog.
  bool inDialog = false;
  // The message groups by error number (index 0 is error 1): the text numbers
  // of each group, its terminating '@' text included.
  std::vector<std::vector<std::uint16_t>> groups;
};

// The one exception type of the interpreter: a resume at the innermost armed
// catch frame. The error to report is already in ErrorState when it is thrown.
struct LogoResume {};

}  // namespace kestrawn::core
