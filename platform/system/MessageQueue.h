// The thread's message queue and the one pump over it: sent and posted
// messages, the quit message, timers, paint requests, and the blocking wait.
//
// Qt's own event processing only turns input into queued messages and fires
// timers; every handler runs from the pump, outside QCoreApplication's event
// dispatch, so exceptions (the interpreter's resumes and ProgramExit) unwind
// through nested pumps to whoever called them. Code that Qt itself calls and
// that must run a handler (a menu about to show) goes through
// GuardEventDispatch, which stores the exception; the pump rethrows it once
// processEvents has returned.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/system/MessageTarget.h"
#include "platform/system/Messages.h"
#include "platform/system/ProgramExit.h"

namespace kestrawn::platform {

using Clock = std::chrono::steady_clock;

class TimerHost;

class MessageQueue {
 public:
  // The queue of the program's one thread.
  static MessageQueue& Instance();

  // Runs the target's handler at once and answers its result; 0 when the
  // target is gone. Re-entrant: a handler may send and pump again.
  LResult Send(WindowId target, MessageId id, WParam w = 0, LParam l = 0);
  // Appends the message to the queue, in order; false when the target is gone.
  bool Post(WindowId target, MessageId id, WParam w = 0, LParam l = 0);
  // The next pump ends the program with the code (ProgramExit).
  void PostQuit(int code);

  // Input from the window system. A key message may carry the character it
  // translates to: unless an accelerator takes the key, that character
  // message is handled right after it (ahead of everything else queued). An
  // auto-repeated key adds to the repeat count of the same key still
  // waiting at the end of the queue; a mouse move replaces a move still
  // waiting at the end of the queue.
  struct Translation {
    MessageId id = 0;  // WM_CHAR or WM_SYSCHAR; 0 for none
    std::uint8_t character = 0;
  };
  void PostKey(WindowId target, const Message& key, Translation translation, bool autoRepeat);
  void PostMouseMove(WindowId target, const Message& move);

  // Dispatches every pending message, paints the windows that asked for it,
  // and returns; never blocks. Throws ProgramExit when it takes the quit
  // message, and rethrows what a handler run inside Qt's dispatch stored.
  void Pump();
  // Sleeps until a message is pending, a waiter is woken or the deadline
  // passes, without using the processor meanwhile; true unless the deadline
  // passed. Dispatches nothing of ours (call Pump after it).
  bool WaitForEvents(std::optional<Clock::time_point> deadline = std::nullopt);
  bool HasPending() const;
  // Ends the current (or the next) WaitForEvents: what a wait loop tests
  // besides the queue may have changed (a box or a dialog ended, a popup
  // menu closed, a stop was asked for). Everything that can end a wait and
  // queues nothing calls it; it is safe to call from inside Qt's dispatch.
  void WakeWaiters();

  // Timers: WM_TIMER with the timer's id in the first parameter, at most
  // one waiting per timer. Setting an existing timer restarts it.
  bool SetTimer(WindowId target, std::uint32_t timerId, int milliseconds);
  void KillTimer(WindowId target, std::uint32_t timerId);
  void KillTimers(WindowId target);

  // Paint requests: when nothing else is queued, the pump sends WM_PAINT to
  // each window that asked, in the order asked, each at most once per pump.
  void RequestPaint(WindowId target);
  void CancelPaint(WindowId target);

  // Keyboard messages are offered to the filter (the accelerators) before
  // they are dispatched, except while a modal dialog runs; true takes them.
  using KeyFilter = std::function<bool(WindowId target, const Message&)>;
  void SetKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }
  void EnterModal() { ++modalDepth_; }
  void LeaveModal() { --modalDepth_; }
  int ModalDepth() const { return modalDepth_; }

  // Deletes the target at the next pump at which none of its handlers runs.
  void DeleteLater(std::unique_ptr<MessageTarget> target);

  // Runs code that Qt called (an event handler, a signal) that may run
  // message handlers: exceptions are kept for the pump to rethrow. What the
  // handlers changed may end a wait, so the waiters are woken.
  template <class F>
  void GuardEventDispatch(F&& f) noexcept {
    try {
      f();
    } catch (const ProgramExit& e) {
      if (!quitCode_) quitCode_ = e.code;
    } catch (...) {
      if (!stored_) stored_ = std::current_exception();
    }
    WakeWaiters();
  }
  // Throws the quit or the stored exception, if any.
  void RethrowPending();

  // Drops everything queued, every timer, the quit and the stored exception.
  void Reset();

 private:
  friend class TimerHost;
  struct Queued {
    WindowId target = 0;
    Message message;
    Translation translation;
    bool repeatable = false;
  };

  MessageQueue();
  ~MessageQueue();
  void Deliver(Queued q);
  void DeleteDoomed();
  void TimerFired(int qtTimerId);
  TimerHost& Timers();

  std::deque<Queued> queue_;
  std::vector<WindowId> paintRequests_;
  std::optional<int> quitCode_;
  std::exception_ptr stored_;
  bool woken_ = false;
  KeyFilter keyFilter_;
  int modalDepth_ = 0;
  std::vector<std::unique_ptr<MessageTarget>> doomed_;
  std::unique_ptr<TimerHost> timerHost_;
  std::map<std::pair<WindowId, std::uint32_t>, int> timers_;  // -> Qt timer id
  std::map<int, std::pair<WindowId, std::uint32_t>> timersByQtId_;
};

// The calls the program makes, over the thread's queue.
LResult SendMessage(WindowId target, MessageId id, WParam w = 0, LParam l = 0);
bool PostMessage(WindowId target, MessageId id, WParam w = 0, LParam l = 0);
void PostQuitMessage(int code);
void PumpPendingMessages();
bool WaitForEvents(std::optional<Clock::time_point> deadline = std::nullopt);
void WakeWaiters();

}  // namespace kestrawn::platform
