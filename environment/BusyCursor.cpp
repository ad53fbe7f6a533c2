// The busy cursor.
#include "environment/BusyCursor.h"

namespace kestrawn::environment {

// Counts nested requests but shows and restores only for the first ten: after twelve pushes, two
// pops merely count down before ten restore. Pop therefore tests the count before lowering it.
void BusyCursor::Push(bool force, bool procedureRunning) {
  if (!force && procedureRunning) return;
  ++count_;
  if (count_ <= kRemembered && show_) show_();
}

void BusyCursor::Pop(bool force, bool procedureRunning) {
  if (!force && procedureRunning) return;
  if (count_ == 0) return;
  if (count_ <= kRemembered && restore_) restore_();
  --count_;
}

void BusyCursor::Reset() {
  while (count_ > 0) {
    if (count_ <= kRemembered && restore_) restore_();
    --count_;
  }
}

}  // namespace kestrawn::environment
