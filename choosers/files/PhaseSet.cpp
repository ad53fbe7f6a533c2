// The range text of a phase set.
#include "choosers/files/PhaseSet.h"

namespace kestrawn::choosers {

// Turns each unbroken run of phases into its first phase and length: 2, 3, 4 and 9 give [[2 3][9
// 1]]. Has is false past kMostPhases, which ends a run there.
std::string PhaseRangeText(const PhaseSet& set) {
  std::vector<std::string> runs;
  for (int p = 1; p <= PhaseSet::kMostPhases; ++p) {
    if (!set.Has(p)) continue;
    int length = 1;
    while (set.Has(p + length)) ++length;
    runs.push_back(std::to_string(p) + " " + std::to_string(length));
    p += length;
  }
  if (runs.size() == 1) return "[" + runs[0] + "]";
  std::string text = "[";
  for (const std::string& r : runs) text += "[" + r + "]";
  return text + "]";
}

}  // namespace kestrawn::choosers
