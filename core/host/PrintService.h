// Printing the program's windows.
#pragma once

#include <cstdint>
#include <optional>

namespace kestrawn::core {

// What became of a print: printed, given up by the user in the print
// dialog, or not printed (no printer to print on, or the printer or the
// file refused the job).
enum class PrintOutcome : std::uint8_t { Printed, Cancelled, Failed };

// A part of the canvas in its pixels, right and bottom exclusive.
struct PrintPart {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Without a printer (Host::Printer() null), while the option "print"
// allows printing, printtext and printgraphics answer error 49, as they do
// for a print that failed: a print that did nothing must not look done.
// [how] is the primitives' mode: 0 the default printer
// without a dialog, 1 the print dialog first, 2 the printer chosen last
// without a dialog; the options kept from the last dialog apply to all.
class PrintService {
 public:
  virtual ~PrintService() = default;

  virtual PrintOutcome PrintCommandWindow(std::uint8_t how) = 0;
  // The graphics window, or only [part] of the canvas.
  virtual PrintOutcome PrintGraphicsWindow(std::uint8_t how, const std::optional<PrintPart>& part) = 0;
};

}  // namespace kestrawn::core
