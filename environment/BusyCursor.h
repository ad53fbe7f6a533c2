// The busy cursor: a count of nested requests for the wait cursor, which
// remembers up to ten cursors that it replaced.
#pragma once

#include <functional>

namespace kestrawn::environment {

class BusyCursor {
 public:
  static constexpr int kRemembered = 10;

  // [show] puts the wait cursor up over the one in force; [restore] puts
  // back the one it replaced.
  BusyCursor(std::function<void()> show, std::function<void()> restore)
      : show_(std::move(show)), restore_(std::move(restore)) {}

  // Unless forced, nothing happens while a procedure runs: the busy cursor
  // belongs to the top level.
  void Push(bool force, bool procedureRunning);
  // A pop with nothing pushed does nothing.
  void Pop(bool force, bool procedureRunning);
  // Back to no request, with the cursors put back.
  void Reset();
  int Count() const { return count_; }

 private:
  std::function<void()> show_;
  std::function<void()> restore_;
  int count_ = 0;
};

}  // namespace kestrawn::environment
