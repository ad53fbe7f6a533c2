// Building a large fixture without the collector's test modes.
#pragma once

#include <cstdint>

#include "core/Interp.h"

namespace kestrawn::test {

// While it lives, allocation neither collects at every step (torture mode)
// nor checks the heap after each collection, and no region falls due: a test
// of something else can build a list of a million nodes in a moment in
// every build.
class QuietHeap {
 public:
  explicit QuietHeap(core::Interp& L)
      : L_(L), torture_(L.heap.torture), check_(L.heap.check), period_(L.heap.schedulePeriod) {
    L.heap.torture = false;
    L.heap.check = false;
    L.heap.schedulePeriod = UINT32_MAX;
  }
  ~QuietHeap() {
    L_.heap.torture = torture_;
    L_.heap.check = check_;
    L_.heap.schedulePeriod = period_;
  }
  QuietHeap(const QuietHeap&) = delete;
  QuietHeap& operator=(const QuietHeap&) = delete;

 private:
  core::Interp& L_;
  bool torture_;
  bool check_;
  std::uint32_t period_;
};

}  // namespace kestrawn::test
