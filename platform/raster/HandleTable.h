// A table of objects under 16-bit ids that are refused once their object is gone.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "platform/raster/ResourceBudget.h"

namespace kestrawn::raster {

// Ids run from 1 to 65535. A table hands out every id once before it hands
// out any id a second time, and then reuses freed ids oldest first: an id
// comes back only after every other free id of its table has been handed
// out since it was freed, that is after tens of thousands of creations. Until
// then a stale id (one whose object was deleted) is refused by Find and
// Erase, so a node that kept a deleted bitmap's id gets nothing rather than
// somebody else's bitmap. The table owns one budget unit per object. Objects
// are shared: a device context that still has a deleted bitmap selected
// keeps drawing into it safely.
template <class T>
class HandleTable {
 public:
  static constexpr std::uint32_t kMaxId = 0xFFFF;

  // The id of the stored object, or 0 when every id is in use.
  std::uint16_t Insert(std::shared_ptr<T> object, ResourceBudget::Ticket ticket) {
    std::uint16_t id = 0;
    if (nextFresh_ <= kMaxId) {
      id = static_cast<std::uint16_t>(nextFresh_++);
    } else if (!freed_.empty()) {
      id = freed_.front();
      freed_.pop_front();
    } else {
      return 0;
    }
    live_.emplace(id, Entry{std::move(object), std::move(ticket)});
    return id;
  }

  std::shared_ptr<T> Find(std::uint16_t id) const {
    auto it = live_.find(id);
    return it == live_.end() ? nullptr : it->second.object;
  }

  // False for 0 or a stale id.
  bool Erase(std::uint16_t id) {
    auto it = live_.find(id);
    if (it == live_.end()) return false;
    live_.erase(it);
    freed_.push_back(id);
    return true;
  }

  std::size_t Size() const { return live_.size(); }

 private:
  struct Entry {
    std::shared_ptr<T> object;
    ResourceBudget::Ticket ticket;
  };
  std::unordered_map<std::uint16_t, Entry> live_;
  std::deque<std::uint16_t> freed_;
  std::uint32_t nextFresh_ = 1;
};

}  // namespace kestrawn::raster
