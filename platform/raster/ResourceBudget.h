// The counted budget of drawing objects, with failure on demand for tests.
#pragma once

#include <memory>
#include <optional>

namespace kestrawn::raster {

// The platform had a fixed heap for drawing objects; creation failed when it
// was full, and the program asked how much of it was free before large work.
// The budget stands for it: every live bitmap, mask, brush, pen, font,
// region, palette, cursor, icon and device context made through GdiObjects
// holds one unit. Creation fails when the budget is used up or when a
// failure has been scheduled (FailNextCreations), which is how tests provoke
// the rare paths. The budget is shared by the units it has handed out, so a
// unit may outlive the object that made it.
class ResourceBudget {
 public:
  static constexpr int kDefaultCapacity = 20000;

  // One unit of the budget, given back when the ticket is destroyed.
  class Ticket {
   public:
    Ticket() = default;
    Ticket(Ticket&& other) noexcept : budget_(std::move(other.budget_)) {}
    Ticket& operator=(Ticket&& other) noexcept;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket();
    explicit operator bool() const { return budget_ != nullptr; }

   private:
    friend class ResourceBudget;
    struct State;
    explicit Ticket(std::shared_ptr<State> budget) : budget_(std::move(budget)) {}
    std::shared_ptr<State> budget_;
  };

  explicit ResourceBudget(int capacity = kDefaultCapacity);

  // A unit, or an empty ticket when the budget is full or a failure was due.
  Ticket Acquire();
  // Whether an operation that allocates without keeping a unit (filling a
  // bitmap's rows) may go ahead; it uses up a scheduled failure like Acquire.
  bool MayAllocate();

  int Capacity() const;
  int InUse() const;
  void SetCapacity(int capacity);

  // The next [count] creations fail whatever the budget holds.
  void FailNextCreations(int count);
  int ScheduledFailures() const;

  // The share of the budget that is free, in percent rounded down, or
  // nothing while queries are set to fail.
  std::optional<int> FreePercent() const;
  void SetQueriesFail(bool fail);

 private:
  std::shared_ptr<Ticket::State> state_;
};

}  // namespace kestrawn::raster
