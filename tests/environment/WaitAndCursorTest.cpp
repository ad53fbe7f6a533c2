// The modal wait on its own deadline and the busy cursor's count.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "environment/BusyCursor.h"
#include "environment/ModalWait.h"

namespace kestrawn::environment {
namespace {

using namespace std::chrono_literals;

// A clock that moves only when a wait sleeps, by at most [step].
class FakeWait : public WaitServices {
 public:
  Clock::time_point Now() override { return now; }
  void Pump() override {
    ++pumps;
    if (onPump) onPump();
  }
  void SleepUntil(Clock::time_point deadline) override { now = std::min(deadline, now + step); }

  Clock::time_point now{};
  std::chrono::milliseconds step = 7ms;
  int pumps = 0;
  std::function<void()> onPump;
};

TEST(ModalWaitTest, WaitsItsWholeTimeLettingMessagesThrough) {
  FakeWait w;
  EXPECT_TRUE(ModalWait(100, w, {}));
  EXPECT_EQ(w.now, FakeWait::Clock::time_point{} + 100ms);
  EXPECT_GE(w.pumps, 100 / 7);
}

TEST(ModalWaitTest, AnInterruptionEndsTheWaitEarly) {
  FakeWait w;
  bool stop = false;
  w.onPump = [&] { stop = w.now >= FakeWait::Clock::time_point{} + 30ms; };
  EXPECT_FALSE(ModalWait(1000, w, [&] { return stop; }));
  EXPECT_LT(w.now, FakeWait::Clock::time_point{} + 40ms);
}

// Regression: nested waits shared one timer and one flag, so a wait started
// by a handler ended the outer one (or never ended). Each wait now keeps its
// own deadline.
TEST(ModalWaitTest, NestedWaitsEachKeepTheirOwnDeadline) {
  FakeWait w;
  const auto start = w.now;
  FakeWait::Clock::time_point innerEnd{};
  bool nested = false;
  w.onPump = [&] {
    if (nested || w.now < start + 20ms) return;
    nested = true;
    const auto innerStart = w.now;
    EXPECT_TRUE(ModalWait(30, w, {}));
    innerEnd = w.now;
    EXPECT_EQ(innerEnd, innerStart + 30ms);
  };
  EXPECT_TRUE(ModalWait(100, w, {}));
  EXPECT_TRUE(nested);
  EXPECT_EQ(w.now, start + 100ms);
  EXPECT_LT(innerEnd, w.now);
}

TEST(ModalWaitTest, AZeroWaitPumpsOnce) {
  FakeWait w;
  EXPECT_TRUE(ModalWait(0, w, {}));
  EXPECT_EQ(w.pumps, 1);
}

struct CursorCount {
  int shown = 0;
  int restored = 0;
  BusyCursor cursor{[this] { ++shown; }, [this] { ++restored; }};
};

TEST(BusyCursorTest, PushesAndPopsNest) {
  CursorCount c;
  c.cursor.Push(false, false);
  c.cursor.Push(false, false);
  c.cursor.Pop(false, false);
  EXPECT_EQ(c.cursor.Count(), 1);
  EXPECT_EQ(c.shown, 2);
  EXPECT_EQ(c.restored, 1);
}

TEST(BusyCursorTest, WhileAProcedureRunsOnlyAForcedRequestCounts) {
  CursorCount c;
  c.cursor.Push(false, true);
  EXPECT_EQ(c.cursor.Count(), 0);
  c.cursor.Push(true, true);
  EXPECT_EQ(c.cursor.Count(), 1);
  c.cursor.Pop(false, true);
  EXPECT_EQ(c.cursor.Count(), 1);
  c.cursor.Pop(true, true);
  EXPECT_EQ(c.cursor.Count(), 0);
}

// Regression: a pop with nothing pushed restored the cursor of slot -1.
TEST(BusyCursorTest, PopBusyCursorAtZeroDoesNothing) {
  CursorCount c;
  c.cursor.Pop(false, false);
  c.cursor.Pop(true, false);
  EXPECT_EQ(c.cursor.Count(), 0);
  EXPECT_EQ(c.restored, 0);
  c.cursor.Push(false, false);
  EXPECT_EQ(c.cursor.Count(), 1);
}

TEST(BusyCursorTest, OnlyTenCursorsAreRememberedAndResetRestoresThem) {
  CursorCount c;
  for (int i = 0; i < 12; ++i) c.cursor.Push(false, false);
  EXPECT_EQ(c.shown, 10);
  c.cursor.Pop(false, false);  // the twelfth remembered nothing
  EXPECT_EQ(c.restored, 0);
  c.cursor.Reset();
  EXPECT_EQ(c.cursor.Count(), 0);
  EXPECT_EQ(c.restored, 10);
}

}  // namespace
}  // namespace kestrawn::environment
