// The graphics window's two-entry record of mouse events and its merge rules.
#include "environment/MouseEvents.h"

namespace kestrawn::environment {

void MouseEventBuffer::Record(std::uint8_t kind, int x, int y) {
  const MouseRecord e{kind, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  MouseRecord& first = records_[0];
  MouseRecord& second = records_[1];
  auto pushAfterSecond = [&] {
    first = second;
    second = e;
  };
  auto onlyEntry = [&] {
    first = e;
    count_ = 1;
  };
  if (count_ == 0) {
    onlyEntry();
    return;
  }
  const int t1 = first.kind;
  if (count_ == 1) {
    // A waiting release swallows moves and is replaced by a newer release; a press or box change
    // goes behind it.
    if (t1 == kMouseRelease) {
      if (kind == kMouseMove) return;
      if (kind == kMouseRelease) {
        first = e;
        return;
      }
    } else if (kind == kMousePress) {
      first = e;
      return;
    }
    second = e;
    count_ = 2;
    return;
  }
  const int t2 = second.kind;
  switch (kind) {
    case kMousePress:
      // Press, release plus a press leaves release, press; press, move plus a press leaves the new
      // press alone.
      if (t2 == kMouseRelease) pushAfterSecond();
      else if (t1 != kMouseRelease) onlyEntry();
      else second = e;
      return;
    case kMouseMove:
      if (t1 == kMouseRelease || t2 == kMouseRelease) return;
      if (t1 != kMousePress) pushAfterSecond();
      else second = e;
      return;
    case kMouseRelease:
      // Press, move plus a release leaves press, release. The sum 5 means a box change then a
      // release (3 + 2), since a leading release is already caught.
      if (t1 == kMousePress || (t1 == kMouseMove && t2 == kMouseRelease)) second = e;
      else if (t1 == kMouseRelease || t1 + t2 == 5) onlyEntry();
      else pushAfterSecond();
      return;
    default:
      // A box change that meets release, press is dropped, keeping both.
      if (t1 == kMouseMove || t1 == kMouseBoxChanged) pushAfterSecond();
      else if (t2 == kMouseRelease) onlyEntry();
      else if (t1 == kMouseRelease && t2 == kMousePress) return;
      else second = e;
      return;
  }
}

std::optional<MouseRecord> MouseEventBuffer::Take() {
  if (count_ == 0) return std::nullopt;
  const MouseRecord r = records_[0];
  // With one entry this copies a stale record, but the count drops to 0 and the next Record
  // overwrites it.
  records_[0] = records_[1];
  --count_;
  return r;
}

}  // namespace kestrawn::environment
