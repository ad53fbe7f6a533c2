// Task windows: a text file shown in a window of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/host/WindowGeometry.h"

namespace kestrawn::core {

// Showing the file [name] (a complete file name), with a geometry and frame
// kind 0..3 when [placed].
struct TaskWindowRequest {
  std::string name;
  bool placed = false;
  WindowGeometry geometry;
  std::uint8_t kind = 0;
};

// Without task windows (Host::TaskWindows() null) loadproblem checks its
// file and shows nothing, and closeproblem has nothing to close.
class TaskWindowService {
 public:
  virtual ~TaskWindowService() = default;

  virtual void OpenTaskWindow(const TaskWindowRequest& request) = 0;
  // Closes the window of a file, or every task window for an empty name.
  virtual void CloseTaskWindow(std::string_view name) = 0;
};

}  // namespace kestrawn::core
