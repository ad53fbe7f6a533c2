// The modal wait.
#include "environment/ModalWait.h"

#include <algorithm>

#include "platform/system/MessageQueue.h"

namespace kestrawn::environment {

void WaitServices::Pump() { platform::PumpPendingMessages(); }

void WaitServices::SleepUntil(Clock::time_point deadline) { platform::WaitForEvents(deadline); }

bool ModalWait(int milliseconds, WaitServices& services, const std::function<bool()>& interrupted) {
  // A negative wait counts as 0, so the loop still pumps once and tests for an interruption before
  // it answers true.
  const auto deadline = services.Now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  for (;;) {
    services.Pump();
    // Tested before the clock, so a stop the pump has just delivered wins even when time is up.
    if (interrupted && interrupted()) return false;
    if (services.Now() >= deadline) return true;
    services.SleepUntil(deadline);
  }
}

}  // namespace kestrawn::environment
