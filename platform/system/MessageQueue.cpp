// The message queue, the pump, timers and the blocking wait.
#include "platform/system/MessageQueue.h"

#include <QAbstractEventDispatcher>
#include <QBasicTimer>
#include <QCoreApplication>
#include <QObject>
#include <QTimerEvent>
#include <algorithm>
#include <set>

namespace kestrawn::platform {

// Receives Qt's timer events; the pump's waits use timers of their own on
// it only to wake the event dispatcher, and those ids are not in the map.
class TimerHost : public QObject {
 public:
  explicit TimerHost(MessageQueue& queue) : queue_(queue) {}

 protected:
  void timerEvent(QTimerEvent* event) override { queue_.TimerFired(event->timerId()); }

 private:
  MessageQueue& queue_;
};

namespace {

// Character messages are left out, so the key filter is never offered WM_CHAR or WM_SYSCHAR.
bool IsKeyMessage(MessageId id) {
  return id == WM_KEYDOWN || id == WM_KEYUP || id == WM_SYSKEYDOWN || id == WM_SYSKEYUP;
}

}  // namespace

void EndProgram(int code) { throw ProgramExit{code}; }

// The exit procedures run on each way out of the body: a normal return (code 0), ProgramExit (its
// code) or another exception, which goes on to the caller afterwards.
int RunProgram(const std::function<void()>& body, const std::function<void()>& exitProcedures) {
  int code = 0;
  try {
    body();
  } catch (const ProgramExit& e) {
    code = e.code;
  } catch (...) {
    if (exitProcedures) exitProcedures();
    throw;
  }
  if (exitProcedures) exitProcedures();
  return code;
}

MessageQueue& MessageQueue::Instance() {
  static MessageQueue queue;
  return queue;
}

// Constructor and destructor are defined here because the unique_ptr member needs TimerHost as a
// complete type, and the header only declares it.
MessageQueue::MessageQueue() = default;
MessageQueue::~MessageQueue() = default;

// The host is made on first use, so a queue that never waits or sets a timer creates no QObject.
TimerHost& MessageQueue::Timers() {
  if (!timerHost_) timerHost_ = std::make_unique<TimerHost>(*this);
  return *timerHost_;
}

// Goes straight to the target, past the queue, the key filter and AcceptQueued.
LResult MessageQueue::Send(WindowId target, MessageId id, WParam w, LParam l) {
  MessageTarget* t = MessageTarget::FromId(target);
  if (t == nullptr) return 0;
  Message m{id, w, l};
  return t->Dispatch(m);
}

bool MessageQueue::Post(WindowId target, MessageId id, WParam w, LParam l) {
  if (MessageTarget::FromId(target) == nullptr) return false;
  queue_.push_back(Queued{target, Message{id, w, l}, {}, false});
  // Ends a processEvents call that is sleeping in WaitForEvents, which then finds the message
  // through HasPending.
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
  return true;
}

void MessageQueue::PostQuit(int code) {
  // The first quit code stands until a pump takes it; later ones are ignored.
  if (!quitCode_) quitCode_ = code;
  WakeWaiters();
}

void MessageQueue::WakeWaiters() {
  // The flag remembers a wake that comes while nobody waits; waking the dispatcher alone would be
  // lost then.
  woken_ = true;
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

// Only an entry made by PostKey is repeatable, so a key message sent through Post is never merged
// into. A count of 1 becomes 3 after two repeats; at 0xFFFF a new entry starts, as one more would
// carry into the bits above the count.
void MessageQueue::PostKey(WindowId target, const Message& key, Translation translation, bool autoRepeat) {
  if (autoRepeat && !queue_.empty()) {
    Queued& last = queue_.back();
    if (last.repeatable && last.target == target && last.message.id == key.id &&
        last.message.wParam == key.wParam && RepeatCount(last.message) < 0xFFFF) {
      last.message.lParam += 1;  // the repeat count lies in the low 16 bits
      return;
    }
  }
  queue_.push_back(Queued{target, key, translation, true});
}

void MessageQueue::PostMouseMove(WindowId target, const Message& move) {
  if (!queue_.empty()) {
    Queued& last = queue_.back();
    // Only the last entry is replaced, so a move, a click and another move stay three messages in
    // that order.
    if (last.target == target && last.message.id == WM_MOUSEMOVE) {
      last.message = move;
      return;
    }
  }
  queue_.push_back(Queued{target, move, {}, false});
}

void MessageQueue::RethrowPending() {
  if (quitCode_) {
    int code = *quitCode_;
    quitCode_.reset();
    // The program ends at once: what was still queued is dropped, as no
    // pump after the quit is meant to dispatch it.
    queue_.clear();
    paintRequests_.clear();
    throw ProgramExit{code};
  }
  if (stored_) {
    std::exception_ptr e = stored_;
    // Cleared before the throw, or the next pump would throw the same exception again.
    stored_ = nullptr;
    std::rethrow_exception(e);
  }
}

// Takes its own copy, since the handler may post or pump and so change the queue while the message
// is in use.
void MessageQueue::Deliver(Queued q) {
  MessageTarget* target = MessageTarget::FromId(q.target);
  if (target == nullptr) return;
  if (IsKeyMessage(q.message.id) && modalDepth_ == 0 && keyFilter_ && keyFilter_(q.target, q.message)) {
    return;  // an accelerator took the key, and with it its character
  }
  if (q.translation.id != 0) {
    // The character comes next, before anything the key handler posts, as
    // translation would have queued it before the key was dispatched.
    Message ch{q.translation.id, q.translation.character, q.message.lParam};
    queue_.push_front(Queued{q.target, ch, {}, false});
  }
  // Asked only after the character was queued; that message faces the same question on its own
  // turn.
  if (!target->AcceptQueued(q.message)) return;
  target->Dispatch(q.message);
}

// A target with a handler still on the stack is passed over and tried again later. The victim
// leaves the list before it is destroyed, so a destructor that dooms another target finds the list
// in order.
void MessageQueue::DeleteDoomed() {
  for (auto it = doomed_.begin(); it != doomed_.end();) {
    if ((*it)->DispatchDepth() == 0) {
      std::unique_ptr<MessageTarget> victim = std::move(*it);
      it = doomed_.erase(it);
      victim.reset();
      it = doomed_.begin();  // a destructor may have doomed or freed others
    } else {
      ++it;
    }
  }
}

void MessageQueue::Pump() {
  RethrowPending();
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Without Qt's own event loop nothing else deletes the objects that Qt
    // gave up with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RethrowPending();
  }
  // Local to this pump: a window that asks again while it paints waits for the next pump, so
  // constant repainting cannot keep this loop going.
  std::set<WindowId> painted;
  for (;;) {
    RethrowPending();
    DeleteDoomed();
    // Queued messages go before any paint, and the queue is looked at again after each paint.
    if (!queue_.empty()) {
      Queued q = queue_.front();
      queue_.pop_front();
      Deliver(q);
      continue;
    }
    auto paint = std::find_if(paintRequests_.begin(), paintRequests_.end(),
                              [&](WindowId id) { return !painted.count(id); });
    if (paint == paintRequests_.end()) break;
    WindowId id = *paint;
    // The request is erased before WM_PAINT is sent, so one made during the painting counts as
    // new.
    paintRequests_.erase(paint);
    painted.insert(id);
    Send(id, WM_PAINT);
  }
}

bool MessageQueue::HasPending() const {
  return !queue_.empty() || !paintRequests_.empty() || quitCode_.has_value() || stored_ != nullptr;
}

bool MessageQueue::WaitForEvents(std::optional<Clock::time_point> deadline) {
  // A wake that came while nobody waited ends this wait at once: the
  // caller's condition may already hold, and it tests it after the wait.
  if (std::exchange(woken_, false) || HasPending()) return true;
  // Without an application there is nothing to sleep in, so this answers false at once, even with
  // no deadline.
  if (QCoreApplication::instance() == nullptr) return false;
  QBasicTimer wake;
  for (;;) {
    if (deadline) {
      // Rounded up, so that 0.3 ms left waits 1 ms instead of counting as passed.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return false;
      // The cap of 1 << 30 ms, about 12 days, keeps the value within an int; a later deadline just
      // takes another turn of the loop.
      wake.start(static_cast<int>(std::min<long long>(left, 1 << 30)), Qt::PreciseTimer, &Timers());
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Qt may return after an event that queued nothing of ours, in which case the wait goes on
    // with the time that is left.
    if (std::exchange(woken_, false) || HasPending()) return true;
  }
}

bool MessageQueue::SetTimer(WindowId target, std::uint32_t timerId, int milliseconds) {
  if (MessageTarget::FromId(target) == nullptr || QCoreApplication::instance() == nullptr) return false;
  // Also drops a WM_TIMER of the old setting that is still queued, so a restarted timer does not
  // fire early.
  KillTimer(target, timerId);
  // At least 1 ms, because a Qt timer of 0 fires on every pass of the event loop.
  int qtId = Timers().startTimer(std::max(milliseconds, 1), Qt::CoarseTimer);
  if (qtId == 0) return false;
  timers_[{target, timerId}] = qtId;
  timersByQtId_[qtId] = {target, timerId};
  return true;
}

// The two maps mirror each other and must change together. The queue is swept even when no such
// timer is set.
void MessageQueue::KillTimer(WindowId target, std::uint32_t timerId) {
  auto it = timers_.find({target, timerId});
  if (it != timers_.end()) {
    Timers().killTimer(it->second);
    timersByQtId_.erase(it->second);
    timers_.erase(it);
  }
  std::erase_if(queue_, [&](const Queued& q) {
    return q.target == target && q.message.id == WM_TIMER && q.message.wParam == timerId;
  });
}

void MessageQueue::KillTimers(WindowId target) {
  // The ids are collected first because KillTimer erases from the map being walked.
  std::vector<std::uint32_t> ids;
  for (const auto& [key, qtId] : timers_) {
    if (key.first == target) ids.push_back(key.second);
  }
  for (auto id : ids) KillTimer(target, id);
}

void MessageQueue::TimerFired(int qtTimerId) {
  auto it = timersByQtId_.find(qtTimerId);
  if (it == timersByQtId_.end()) return;  // a wait's wake-up
  // Copied out of the map, since KillTimer below erases the entry.
  auto [target, timerId] = it->second;
  if (MessageTarget::FromId(target) == nullptr) {
    KillTimer(target, timerId);
    return;
  }
  // A slow handler thus finds one waiting WM_TIMER, not one for each interval missed.
  bool waiting = std::any_of(queue_.begin(), queue_.end(), [&](const Queued& q) {
    return q.target == target && q.message.id == WM_TIMER && q.message.wParam == timerId;
  });
  if (!waiting) queue_.push_back(Queued{target, Message{WM_TIMER, timerId, 0}, {}, false});
}

void MessageQueue::RequestPaint(WindowId target) {
  // A repeated request keeps its first place in the order.
  if (std::find(paintRequests_.begin(), paintRequests_.end(), target) == paintRequests_.end()) {
    paintRequests_.push_back(target);
    if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
  }
}

void MessageQueue::CancelPaint(WindowId target) { std::erase(paintRequests_, target); }

void MessageQueue::DeleteLater(std::unique_ptr<MessageTarget> target) {
  if (target) doomed_.push_back(std::move(target));
}

// The key filter stays set. Doomed targets are freed without regard to DispatchDepth, unlike in
// DeleteDoomed, so none of their handlers may be running.
void MessageQueue::Reset() {
  queue_.clear();
  paintRequests_.clear();
  quitCode_.reset();
  stored_ = nullptr;
  woken_ = false;
  modalDepth_ = 0;
  for (const auto& [key, qtId] : timers_) Timers().killTimer(qtId);
  timers_.clear();
  timersByQtId_.clear();
  doomed_.clear();
}

LResult SendMessage(WindowId target, MessageId id, WParam w, LParam l) {
  return MessageQueue::Instance().Send(target, id, w, l);
}
bool PostMessage(WindowId target, MessageId id, WParam w, LParam l) {
  return MessageQueue::Instance().Post(target, id, w, l);
}
void PostQuitMessage(int code) { MessageQueue::Instance().PostQuit(code); }
void PumpPendingMessages() { MessageQueue::Instance().Pump(); }
bool WaitForEvents(std::optional<Clock::time_point> deadline) {
  return MessageQueue::Instance().WaitForEvents(deadline);
}
void WakeWaiters() { MessageQueue::Instance().WakeWaiters(); }

}  // namespace kestrawn::platform
