// The command window's event queue.
#include "environment/EventQueue.h"

namespace kestrawn::environment {

// A ring buffer holds the words: head_ marks the oldest, count_ how many are held, and an entry
// goes in whole or not at all.
bool EventQueue::Queue(std::initializer_list<std::uint16_t> words) {
  if (static_cast<int>(words.size()) > kCapacity - count_) return false;
  for (std::uint16_t w : words) {
    // With head_ 62 and count_ 3 the word lands at 65 % 64 = 1.
    words_[(head_ + count_) % kCapacity] = w;
    ++count_;
  }
  return true;
}

std::optional<std::uint16_t> EventQueue::Take() {
  if (count_ == 0) return std::nullopt;
  std::uint16_t w = words_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return w;
}

std::optional<std::uint16_t> EventQueue::Peek(int position) const {
  if (position < 0 || position >= count_) return std::nullopt;
  return words_[(head_ + position) % kCapacity];
}

}  // namespace kestrawn::environment
