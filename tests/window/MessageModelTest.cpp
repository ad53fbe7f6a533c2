// Message tables, send and post, nested pumps, the quit, exceptions kept
// across Qt's dispatch, the blocking wait and timers.
#include <gtest/gtest.h>
#include <time.h>

#include <QGuiApplication>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QtTestApp.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/MessageTarget.h"

namespace kestrawn::platform {
namespace {

using testing::QueueTest;

// Drives the message tables and the message queue through small targets that write the handlers
// they run into one shared journal, which the tests compare with the expected order. Dispatch and
// SendMessage run a handler at once, a posted message waits for PumpPendingMessages, and
// WaitForEvents blocks between pumps until something happens or its deadline passes. The queue is
// a single instance for the whole program, so MessageQueueTest resets it around its tests and
// clears the journal before them. The table tests use no fixture and clear the journal themselves
// where they read it.
[[maybe_unused]] const bool qtApp = testing::UseQtApp<QGuiApplication>;

// The journal shows a message as its distance from WM_USER, so kC appears there as 3.
constexpr MessageId kA = WM_USER + 1, kB = WM_USER + 2, kC = WM_USER + 3, kD = WM_USER + 4;

std::vector<std::string> journal;

class BaseTarget : public MessageTarget {
 public:
  static const MessageTable& Table() {
    // Built on the first call, which fetches the parent's table first, so the order in which
    // static objects are initialised does not matter.
    static const MessageTable table =
        MessageTable::Of<BaseTarget>(&MessageTarget::Table(), {{kA, &BaseTarget::OnA}, {kB, &BaseTarget::OnB}});
    return table;
  }
  const MessageTable& Messages() const override { return Table(); }
  LResult DefaultHandler(Message& m) override {
    journal.push_back("default " + std::to_string(m.id - WM_USER));
    // No handler of these classes returns -7, so this result shows that the default handler ran.
    return -7;
  }

 protected:
  LResult OnA(Message&) {
    journal.push_back("base A");
    return 1;
  }
  LResult OnB(Message&) {
    journal.push_back("base B");
    return 2;
  }
};

class DerivedTarget : public BaseTarget {
 public:
  static const MessageTable& Table() {
    static const MessageTable table = MessageTable::Of<DerivedTarget>(
        &BaseTarget::Table(), {{kB, &DerivedTarget::OnB2}, {kC, &DerivedTarget::OnC}});
    return table;
  }
  // Dispatch works on a base reference to the target, so this override is what brings in the
  // derived entries. Without it kB would give the base's 2 and not 12.
  const MessageTable& Messages() const override { return Table(); }

 private:
  LResult OnB2(Message& m) {
    journal.push_back("derived B");
    // The search starts at the base's table and so passes over this handler: OnB returns 2 and the
    // sum is 12, which shows that both ran.
    return 10 + Inherited(BaseTarget::Table(), m);
  }
  LResult OnC(Message& m) {
    journal.push_back("derived C");
    return Inherited(BaseTarget::Table(), m);  // the base has no C: the default
  }
};

TEST(MessageTableTest, TypesInheritTheNumbersTheyDoNotList) {
  struct Case {
    bool derived;
    MessageId id;
    LResult result;
    std::vector<std::string> journal;
  };
  // For the derived target kA stands only in the base's table, kB in both, kC only in its own and
  // kD in neither. The base target must not see the derived entries, so its kB gives 2 and its kC
  // falls to the default.
  const Case cases[] = {
      {true, kA, 1, {"base A"}},
      {true, kB, 12, {"derived B", "base B"}},
      {true, kC, -7, {"derived C", "default 3"}},
      {true, kD, -7, {"default 4"}},
      {false, kB, 2, {"base B"}},
      {false, kC, -7, {"default 3"}},
  };
  BaseTarget base;
  DerivedTarget derived;
  for (const auto& c : cases) {
    // The journal is shared by the targets, so without this a case would also see the entries of
    // the cases before it.
    journal.clear();
    Message m{c.id, 0, 0};
    LResult r = c.derived ? derived.Dispatch(m) : base.Dispatch(m);
    EXPECT_EQ(r, c.result) << "message " << c.id - WM_USER << (c.derived ? " derived" : " base");
    EXPECT_EQ(journal, c.journal) << "message " << c.id - WM_USER << (c.derived ? " derived" : " base");
  }
}

TEST(MessageTableTest, IdsOfTargetsThatAreGoneFindNothing) {
  WindowId id;
  {
    BaseTarget t;
    id = t.Id();
    EXPECT_EQ(MessageTarget::FromId(id), &t);
  }
  // The target took its id out of the lookup when it was destroyed. A send to such an id answers 0
  // and a post answers false, so a caller may keep an id longer than its target lives.
  EXPECT_EQ(MessageTarget::FromId(id), nullptr);
  EXPECT_EQ(SendMessage(id, kA), 0);
  EXPECT_FALSE(PostMessage(id, kA));
}

// A target whose handlers run the code a test gives them.
class ScriptTarget : public MessageTarget {
 public:
  std::function<void(const Message&)> onMessage;
  LResult DefaultHandler(Message& m) override {
    // Written before the script runs, so whatever the script causes stands after this entry in the
    // journal.
    journal.push_back(std::to_string(m.id - WM_USER));
    if (onMessage) onMessage(m);
    return 0;
  }
};

class MessageQueueTest : public QueueTest {
 protected:
  void SetUp() override {
    // This override replaces the base's set-up, so the queue is reset only because it is called
    // here.
    QueueTest::SetUp();
    journal.clear();
  }
};

TEST_F(MessageQueueTest, SendRunsAtOncePostWaitsForThePumpInOrder) {
  ScriptTarget t;
  t.onMessage = [&](const Message& m) {
    if (m.id == WM_USER + 1) {
      PostMessage(t.Id(), WM_USER + 4);
      SendMessage(t.Id(), WM_USER + 5);
    }
  };
  PostMessage(t.Id(), WM_USER + 1);
  PostMessage(t.Id(), WM_USER + 2);
  SendMessage(t.Id(), WM_USER + 3);
  // Message 3 was sent and has run already, while 1 and 2 still wait although they were posted
  // earlier.
  EXPECT_EQ(journal, (std::vector<std::string>{"3"}));
  PumpPendingMessages();
  // The handler of 1 posts 4 behind the waiting 2, then sends 5, which runs at once inside it.
  // That gives 1, 5, 2, 4 after the earlier 3.
  EXPECT_EQ(journal, (std::vector<std::string>{"3", "1", "5", "2", "4"}));
  EXPECT_FALSE(MessageQueue::Instance().HasPending());
}

TEST_F(MessageQueueTest, MessagesToATargetThatWentAreDropped) {
  ScriptTarget kept;
  auto gone = std::make_unique<ScriptTarget>();
  PostMessage(gone->Id(), WM_USER + 1);
  PostMessage(kept.Id(), WM_USER + 2);
  // The target goes while its message is still queued. The pump must skip that message and go on
  // to the one behind it.
  gone.reset();
  PumpPendingMessages();
  EXPECT_EQ(journal, (std::vector<std::string>{"2"}));
}

TEST_F(MessageQueueTest, NestedPumpsDispatchWhatIsPendingInsideTheHandler) {
  ScriptTarget t;
  // Counts the handlers of message 1 now running; a 2 in the journal would mean that 1 had been
  // dispatched again inside itself.
  int depth = 0;
  t.onMessage = [&](const Message& m) {
    if (m.id == WM_USER + 1) {
      ++depth;
      PostMessage(t.Id(), WM_USER + 9);  // posted inside: the nested pump takes it too
      PumpPendingMessages();
      journal.push_back("end 1 at depth " + std::to_string(depth));
      --depth;
    }
    if (m.id == WM_USER + 2) {
      // Re-entrant send into the same target while its other handler runs.
      SendMessage(t.Id(), WM_USER + 3);
    }
  };
  PostMessage(t.Id(), WM_USER + 1);
  PostMessage(t.Id(), WM_USER + 2);
  PumpPendingMessages();
  // The outer pump takes 1, whose handler posts 9 behind the waiting 2. The nested pump then takes
  // 2, which sends 3, and after it 9, so the outer pump finds nothing left when the handler
  // returns.
  EXPECT_EQ(journal, (std::vector<std::string>{"1", "2", "3", "9", "end 1 at depth 1"}));
}

// Leaves a mark in the journal when the stack unwinds through it.
struct Unwound {
  std::string name;
  ~Unwound() { journal.push_back("unwound " + name); }
};

// Message 1 pumps 2, which pumps 3, which posts the quit. The quit leaves the pumps by unwinding
// the stack, so the guards go from the inside out, 2 before 1, and the lines after the nested
// pumps do not run. RunProgram then runs the exit procedures and returns 7.
TEST_F(MessageQueueTest, AQuitPostedThreePumpsDeepEndsTheProgramAfterTheExitProcedures) {
  ScriptTarget t;
  t.onMessage = [&](const Message& m) {
    if (m.id == WM_USER + 1) {
      Unwound guard{"1"};
      PostMessage(t.Id(), WM_USER + 2);
      PumpPendingMessages();
      journal.push_back("not reached after 1");
    } else if (m.id == WM_USER + 2) {
      Unwound guard{"2"};
      PostMessage(t.Id(), WM_USER + 3);
      PumpPendingMessages();
      journal.push_back("not reached after 2");
    } else if (m.id == WM_USER + 3) {
      PostQuitMessage(7);
      PostMessage(t.Id(), WM_USER + 4);  // never dispatched: the quit comes first
    }
  };
  int code = RunProgram(
      [&] {
        PostMessage(t.Id(), WM_USER + 1);
        for (;;) {
          PumpPendingMessages();
          // The loop has no end of its own; the short wait keeps it from spinning, and only the
          // quit takes it out.
          WaitForEvents(Clock::now() + std::chrono::milliseconds(10));
        }
      },
      [] { journal.push_back("exit procedures"); });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"1", "2", "3", "unwound 2", "unwound 1", "exit procedures"}));
  EXPECT_FALSE(MessageQueue::Instance().HasPending());
}

TEST_F(MessageQueueTest, AnExceptionOfAHandlerThatQtCalledReachesThePumpsCaller) {
  ScriptTarget t;
  t.onMessage = [](const Message&) { throw std::runtime_error("resume"); };
  bool laterCallbackRan = false;
  QTimer::singleShot(0, [&] {
    // The guard keeps the exception from passing through Qt's frames. It is held until control is
    // back in the wait or the pump, which throws it to the test.
    MessageQueue::Instance().GuardEventDispatch([&] { SendMessage(t.Id(), WM_USER + 1); });
  });
  QTimer::singleShot(0, [&] { laterCallbackRan = true; });
  EXPECT_THROW(
      {
        for (int i = 0; i < 100; ++i) {
          // At most 100 rounds of 20 ms, about two seconds, so a lost exception fails the test and
          // does not hang it.
          WaitForEvents(Clock::now() + std::chrono::milliseconds(20));
          PumpPendingMessages();
        }
      },
      std::runtime_error);
  // Qt's own dispatch was not unwound: the next callback of the same batch ran.
  EXPECT_TRUE(laterCallbackRan);
  EXPECT_FALSE(MessageQueue::Instance().HasPending());
}

TEST_F(MessageQueueTest, WaitForEventsReturnsAtItsDeadlineWhenNothingArrives) {
  auto deadline = Clock::now() + std::chrono::milliseconds(120);
  EXPECT_FALSE(WaitForEvents(deadline));
  EXPECT_GE(Clock::now(), deadline);
}

TEST_F(MessageQueueTest, WaitForEventsWakesForAMessage) {
  ScriptTarget t;
  QTimer::singleShot(30, [&] { PostMessage(t.Id(), WM_USER + 1); });
  auto deadline = Clock::now() + std::chrono::seconds(60);
  // True means that something arrived, long before the generous deadline. The wait does not
  // dispatch the message; the pump below does.
  EXPECT_TRUE(WaitForEvents(deadline));
  EXPECT_LT(Clock::now(), deadline);
  PumpPendingMessages();
  EXPECT_EQ(journal, (std::vector<std::string>{"1"}));
}

// What ends a wait without a message of its own still ends it: a waiter
// woken from inside Qt's dispatch (a box answered, a dialog ended, a stop),
// the quit posted there, and a handler run there through the guard.
TEST_F(MessageQueueTest, WaitForEventsWakesForWhatQueuesNoMessage) {
  ScriptTarget t;
  const std::vector<std::pair<const char*, std::function<void()>>> wakes = {
      {"woken", [] { WakeWaiters(); }},
      {"quit", [] { PostQuitMessage(3); }},
      {"guarded handler", [&] { MessageQueue::Instance().GuardEventDispatch([&] { SendMessage(t.Id(), WM_USER + 1); }); }},
  };
  for (const auto& [what, wake] : wakes) {
    QTimer::singleShot(20, wake);
    auto deadline = Clock::now() + std::chrono::seconds(30);
    EXPECT_TRUE(WaitForEvents(deadline)) << what;
    EXPECT_LT(Clock::now(), deadline) << what;
    // Clears what the case left behind, such as the posted quit, which would otherwise reach the
    // next case.
    MessageQueue::Instance().Reset();
  }
  // Of the three wakes only the guarded handler sends a message, hence the single entry.
  EXPECT_EQ(journal, (std::vector<std::string>{"1"}));
}

double ThreadCpuSeconds() {
  timespec ts{};
  // Counts the processor time of this thread alone, so sleep and the work of other threads do not
  // enter.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

TEST_F(MessageQueueTest, WaitingUsesNoProcessorTime) {
  // A waiting loop that spun would use about as much processor time as the
  // wait lasts; a sleeping one uses next to none.
  const double before = ThreadCpuSeconds();
  auto deadline = Clock::now() + std::chrono::milliseconds(400);
  while (Clock::now() < deadline) {
    WaitForEvents(deadline);
    PumpPendingMessages();
  }
  const double used = ThreadCpuSeconds() - before;
  // A loop that spun would use close to 0.4 s; the limit is a fifth of that, which leaves room for
  // slow machines.
  EXPECT_LT(used, 0.08) << "processor seconds used while waiting 0.4 s";
}

TEST_F(MessageQueueTest, TimersSendOneMessageAtATimeUntilKilled) {
  ScriptTarget t;
  int ticks = 0;
  t.onMessage = [&](const Message& m) {
    EXPECT_EQ(m.id, WM_TIMER);
    EXPECT_EQ(m.wParam, 3u);
    // The timer is killed from inside the handling of its own third message, which the queue must
    // allow.
    if (++ticks == 3) MessageQueue::Instance().KillTimer(t.Id(), 3);
  };
  ASSERT_TRUE(MessageQueue::Instance().SetTimer(t.Id(), 3, 10));
  auto deadline = Clock::now() + std::chrono::seconds(30);
  while (ticks < 3 && Clock::now() < deadline) {
    WaitForEvents(deadline);
    PumpPendingMessages();
  }
  EXPECT_EQ(ticks, 3);
  // Killed: nothing more arrives.
  WaitForEvents(Clock::now() + std::chrono::milliseconds(60));
  PumpPendingMessages();
  // The 60 ms just waited cover about six periods of 10 ms, enough for a timer still alive to show
  // itself.
  EXPECT_EQ(ticks, 3);
}

TEST_F(MessageQueueTest, ATimerDoesNotPileUpWhileNobodyPumps) {
  ScriptTarget t;
  // The 5 ms timer also gives the blocking processEvents calls below something to return for.
  ASSERT_TRUE(MessageQueue::Instance().SetTimer(t.Id(), 1, 5));
  // Let Qt fire the timer several times without dispatching our messages.
  auto until = Clock::now() + std::chrono::milliseconds(80);
  while (Clock::now() < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  journal.clear();
  MessageQueue::Instance().KillTimer(t.Id(), 2);  // another id: changes nothing
  PumpPendingMessages();
  // Some sixteen periods fit into the 80 ms, yet one message waits: a timer whose message is still
  // queued adds no second one.
  EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
}  // namespace kestrawn::platform
