// A watchdog for tests of the waits: a wait that nothing ends would hold
// the test until ctest kills it, so after a generous time the watchdog
// notes that it had to act and posts a message of its own, which ends even
// a wait that looks only at the queue. A test asserts that it never fired.
#pragma once

#include <QTimer>

#include "platform/system/MessageQueue.h"
#include "platform/system/MessageTarget.h"

namespace kestrawn::platform::testing {

class WaitWatchdog : public MessageTarget {
 public:
  explicit WaitWatchdog(int milliseconds = 10000) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      fired_ = true;
      PostMessage(Id(), WM_NULL);
    });
    timer_.start(milliseconds);
  }
  bool Fired() const { return fired_; }
  LResult DefaultHandler(Message&) override { return 0; }

 private:
  QTimer timer_;
  bool fired_ = false;
};

}  // namespace kestrawn::platform::testing
