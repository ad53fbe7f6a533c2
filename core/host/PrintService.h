// Printing the program's windows.
#pragma once

#include <cstdint>

namespace kestrawn::core {

// Without a printer (Host::Printer() null) printtext prints nothing.
class PrintService {
 public:
  virtual ~PrintService() = default;

  // Prints the command window: [how] 0 asks in the usual way, 1 and 2 are
  // printtext's true and false.
  virtual void PrintCommandWindow(std::uint8_t how) = 0;
};

}  // namespace kestrawn::core
