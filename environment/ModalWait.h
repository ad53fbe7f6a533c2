// The modal wait of the wait primitive and the text device: it lets window
// messages through until its time is up or the wait is interrupted.
//
// Every wait has its own deadline on a monotonic clock, so a wait that a
// handler starts inside another one ends on its own time and leaves the
// outer wait's time alone.
#pragma once

#include <chrono>
#include <functional>

namespace kestrawn::environment {

class WaitServices {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~WaitServices() = default;
  virtual Clock::time_point Now() { return Clock::now(); }
  // Dispatches what is pending (the pump).
  virtual void Pump();
  // Sleeps until something is pending or the deadline has passed.
  virtual void SleepUntil(Clock::time_point deadline);
};

// Waits [milliseconds], pumping, until the time is up or [interrupted]
// answers true (a stop, the program closing). Answers true when the whole
// time passed.
bool ModalWait(int milliseconds, WaitServices& services, const std::function<bool()>& interrupted);

}  // namespace kestrawn::environment
