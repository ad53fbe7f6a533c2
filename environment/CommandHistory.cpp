// The command history.
#include "environment/CommandHistory.h"

#include <algorithm>

namespace kestrawn::environment {

// Keeps the history in one string, so an entry is known by the byte index where it starts.
// Previous and Next find neighbouring entries by looking for the zero bytes. Add drops whole
// entries from the front, which moves the later ones down, so an index taken before it may no
// longer start an entry.
std::size_t CommandHistory::NewestStart() const {
  if (buffer_.empty()) return 0;
  return Previous(buffer_.size());
}

std::string CommandHistory::EntryAt(std::size_t index) const {
  if (index >= buffer_.size()) return {};
  std::size_t end = buffer_.find('\0', index);
  return buffer_.substr(index, end - index);
}

std::size_t CommandHistory::Previous(std::size_t index) const {
  if (index == 0 || buffer_.empty()) return 0;
  index = std::min(index, buffer_.size());
  // The byte before [index] is the zero that ends the previous entry.
  std::size_t p = index - 1;
  while (p > 0 && buffer_[p - 1] != '\0') --p;
  return p;
}

std::size_t CommandHistory::Next(std::size_t index) const {
  if (index >= buffer_.size()) return buffer_.size();
  std::size_t end = buffer_.find('\0', index);
  return end == std::string::npos ? buffer_.size() : end + 1;
}

void CommandHistory::Add(std::string_view line) {
  if (!buffer_.empty() && EntryAt(NewestStart()) == line) return;
  // The zero byte counts too: a line of 9999 characters just fits, one of 10000 does not.
  const std::size_t needed = line.size() + 1;
  if (needed > kCapacity) {
    buffer_.clear();
    return;
  }
  while (!buffer_.empty() && buffer_.size() + needed > kCapacity) buffer_.erase(0, Next(0));
  buffer_.append(line);
  buffer_.push_back('\0');
}

}  // namespace kestrawn::environment
