// The command history: earlier lines, oldest first, in a buffer of 10000
// bytes where each line is followed by a zero byte; the arrow keys walk it
// with a cursor.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrawn::environment {

class CommandHistory {
 public:
  static constexpr std::size_t kCapacity = 10000;

  // Stores the line unless it equals the newest entry. While the buffer has
  // no room for it, the oldest entries are dropped; a line that could never
  // fit empties the history and is not stored.
  void Add(std::string_view line);

  bool Empty() const { return buffer_.empty(); }
  // The index of the first free byte: the cursor's place before the newest
  // entry at the start of each line.
  std::size_t End() const { return buffer_.size(); }
  // The entry that starts at [index] (up to its zero byte).
  std::string EntryAt(std::size_t index) const;
  // The start of the entry before the one at [index] (the oldest stays the
  // oldest); and of the entry after it, End() past the newest.
  std::size_t Previous(std::size_t index) const;
  std::size_t Next(std::size_t index) const;
  std::size_t NewestStart() const;
  std::size_t BytesUsed() const { return buffer_.size(); }

 private:
  std::string buffer_;  // entries, each followed by '\0'
};

}  // namespace kestrawn::environment
