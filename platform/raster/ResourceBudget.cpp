// The drawing-object budget and its tickets.
#include "platform/raster/ResourceBudget.h"

#include <algorithm>

namespace kestrawn::raster {

// Keeps the budget's counters in one block that the budget and its tickets share by shared_ptr, so
// a ticket can return its unit after the budget object is gone. Acquire raises inUse, and the
// ticket that holds the pointer lowers it once, when destroyed or assigned over. An empty ticket
// has no pointer and returns nothing.
struct ResourceBudget::Ticket::State {
  int capacity = 0;
  int inUse = 0;
  int failures = 0;
  bool queriesFail = false;
};

ResourceBudget::Ticket& ResourceBudget::Ticket::operator=(Ticket&& other) noexcept {
  if (this != &other) {
    // The unit held so far goes back first; the move then empties the other ticket, so one unit is
    // never returned twice.
    if (budget_) --budget_->inUse;
    budget_ = std::move(other.budget_);
  }
  return *this;
}

ResourceBudget::Ticket::~Ticket() {
  if (budget_) --budget_->inUse;
}

ResourceBudget::ResourceBudget(int capacity) : state_(std::make_shared<Ticket::State>()) {
  state_->capacity = std::max(1, capacity);
}

ResourceBudget::Ticket ResourceBudget::Acquire() {
  // A scheduled failure is used up even when the budget is full.
  if (state_->failures > 0) {
    --state_->failures;
    return Ticket();
  }
  if (state_->inUse >= state_->capacity) return Ticket();
  ++state_->inUse;
  return Ticket(state_);
}

bool ResourceBudget::MayAllocate() {
  if (state_->failures > 0) {
    --state_->failures;
    return false;
  }
  return true;
}

int ResourceBudget::Capacity() const { return state_->capacity; }
int ResourceBudget::InUse() const { return state_->inUse; }
// Tickets beyond a lowered capacity stay valid; the minimum of 1 keeps FreePercent from dividing
// by zero.
void ResourceBudget::SetCapacity(int capacity) { state_->capacity = std::max(1, capacity); }
void ResourceBudget::FailNextCreations(int count) { state_->failures = std::max(0, count); }
int ResourceBudget::ScheduledFailures() const { return state_->failures; }

std::optional<int> ResourceBudget::FreePercent() const {
  if (state_->queriesFail) return std::nullopt;
  // inUse can exceed a lowered capacity, which counts as 0 free. With 1 of 20000 in use the answer
  // is 99.
  const int free = std::max(0, state_->capacity - state_->inUse);
  return static_cast<int>(static_cast<long long>(free) * 100 / state_->capacity);
}

void ResourceBudget::SetQueriesFail(bool fail) { state_->queriesFail = fail; }

}  // namespace kestrawn::raster
