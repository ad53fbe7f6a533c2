// The graphics window's record of mouse events for readkey and key?: two
// entries, merged so that a reader sees a press, the moves and the release
// in a useful order without being flooded by moves it cannot keep up with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kestrawn::environment {

// Kinds of a recorded event.
enum MouseEventKind : std::uint8_t { kMousePress = 0, kMouseMove = 1, kMouseRelease = 2, kMouseBoxChanged = 3 };

struct MouseRecord {
  std::uint8_t kind = 0;
  std::int16_t x = 0;  // canvas pixels
  std::int16_t y = 0;
  friend bool operator==(const MouseRecord&, const MouseRecord&) = default;
};

class MouseEventBuffer {
 public:
  // Adds an event: the first entry keeps what the reader must see first;
  // a second press, move or release replaces or follows it by the merge
  // rules (a move never pushes out a release, a release ends a press whose
  // moves were not read).
  void Record(std::uint8_t kind, int x, int y);
  // The first entry, the second moving into its place.
  std::optional<MouseRecord> Take();
  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  const MouseRecord& At(int i) const { return records_[i]; }

 private:
  std::array<MouseRecord, 2> records_{};
  int count_ = 0;
};

}  // namespace kestrawn::environment
