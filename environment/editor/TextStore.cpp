// The text store of the editor windows.
#include "environment/editor/TextStore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kestrawn::environment {

// Keeps one editor window's text as CR LF lines in a single zero-filled block, addressed by
// offsets from 1 to end_. Each edit works out the new end, asks Grow for room, shifts the rest of
// the text with MoveTail and only then copies bytes into the gap, so a refused Grow leaves the
// text alone. Line edits adjust lineTotal_ and longestLine_ themselves, while character edits set
// countsStale_ and leave the counting to Recount. Every edit ends in Changed, which drops the
// cached line length.
std::string NormalizeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    if (c == '\r') {
      out += "\r\n";
      // Skips the LF of a pair already written, so "a\r\nb" stays four bytes while "a\n\rb"
      // becomes two breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Rounds the limit down to whole steps and then clamps it: 1000 becomes 512, and 300 rounds to 0
// and is raised to 512.
TTextStore::TTextStore(int limit)
    : block_(kBlockStep, '\0'), limit_(std::clamp(limit / kBlockStep * kBlockStep, kBlockStep, kMaxCapacity)) {}

bool TTextStore::Grow(int size) {
  if (size <= 0) return true;
  // Rounds up in 64 bits so that a size near the top of int cannot overflow: 513 gives 1024, 512
  // stays 512.
  const std::int64_t rounded = (static_cast<std::int64_t>(size) + kBlockStep - 1) / kBlockStep * kBlockStep;
  if (rounded > limit_) return false;
  if (rounded <= Capacity()) return true;
  try {
    block_.resize(static_cast<std::size_t>(rounded), '\0');
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Makes no check for room, so a caller moving the tail up must have grown the block first.
void TTextStore::MoveTail(int from, int to) {
  if (from == to) return;
  const int oldEnd = end_;
  // The extra byte carries the terminator along. With end_ 10, moving 5 to 3 copies six bytes to
  // 3..8, sets end_ to 8 and clears 9 and 10.
  std::memmove(block_.data() + to, block_.data() + from, static_cast<std::size_t>(oldEnd - from + 1));
  end_ = oldEnd + (to - from);
  // What the tail left behind beyond the new end goes back to zero bytes.
  if (end_ < oldEnd) std::fill(block_.begin() + end_ + 1, block_.begin() + oldEnd + 1, '\0');
}

// ---- lines ----

int TTextStore::LineLengthAt(int pos) const {
  if (pos < 1 || pos >= end_) return 0;
  const char* start = block_.data() + pos;
  const char* p = start;
  while (*p != '\r' && *p != '\0') ++p;
  return static_cast<int>(p - start);
}

std::string_view TTextStore::LineAt(int pos) const {
  if (pos < 1 || pos >= end_) return {};
  return {block_.data() + pos, static_cast<std::size_t>(LineLengthAt(pos))};
}

// The text must not be a view into this store, because Grow may reallocate the block and MoveTail
// shifts it before the copy.
bool TTextStore::ReplaceLine(int pos, std::string_view text) {
  const int length = static_cast<int>(text.size());
  const bool append = pos >= end_;
  if (append) pos = end_;
  const int oldLength = append ? 0 : LineLengthAt(pos);
  // An appended line brings its CR LF; a replaced one keeps the one it has
  // (a last line without one gets one).
  const bool hadBreak = !append && block_[static_cast<std::size_t>(pos + oldLength)] == '\r';
  // Replacing "abc" by "hello" at 1 with end_ 6 gives an old span of 5 and a new one of 7, so the
  // tail moves from 6 to 8.
  const int oldSpan = oldLength + (hadBreak ? 2 : 0);
  const int newSpan = length + 2;
  const int newEnd = end_ + newSpan - oldSpan;
  // The terminator needs a byte too: an end of 511 fits in 512 bytes, an end of 512 asks for 513
  // and gets 1024.
  if (newEnd >= Capacity() && !Grow(newEnd + 1)) return false;
  MoveTail(pos + oldSpan, pos + newSpan);
  std::memcpy(block_.data() + pos, text.data(), text.size());
  block_[static_cast<std::size_t>(pos + length)] = '\r';
  block_[static_cast<std::size_t>(pos + length + 1)] = '\n';
  longestLine_ = std::max(longestLine_, length);
  Changed();
  return true;
}

bool TTextStore::InsertLine(int pos, std::string_view text) {
  const int length = static_cast<int>(text.size());
  pos = std::clamp(pos, 1, end_);
  if (end_ + length + 2 >= Capacity() && !Grow(end_ + length + 3)) return false;
  // Inserting "X" at 4 in "abcdef" leaves the lines "abcX" and "def", one line more, just as an
  // insertion at a line's start does.
  MoveTail(pos, pos + length + 2);
  std::memcpy(block_.data() + pos, text.data(), text.size());
  block_[static_cast<std::size_t>(pos + length)] = '\r';
  block_[static_cast<std::size_t>(pos + length + 1)] = '\n';
  ++lineTotal_;
  longestLine_ = std::max(longestLine_, length);
  Changed();
  return true;
}

bool TTextStore::DeleteLine(int pos) {
  if (pos < 1 || pos >= end_) return false;
  int stop = pos;
  while (block_[static_cast<std::size_t>(stop)] != '\r' && stop < end_) ++stop;
  if (stop < end_) stop = std::min(stop + 2, end_);
  MoveTail(stop, pos);
  // Stays at 1 because an empty text still counts as one line.
  if (lineTotal_ > 1) --lineTotal_;
  Changed();
  return true;
}

bool TTextStore::NextLine(int& pos) const {
  if (pos < 1) return false;
  int p = pos;
  while (p < end_ && block_[static_cast<std::size_t>(p)] != '\r' && block_[static_cast<std::size_t>(p)] != '\0') ++p;
  if (p >= end_ || block_[static_cast<std::size_t>(p)] != '\r') return false;
  // A CR LF that ends at end_ has no line after it. In "ab\r\ncd\r\n" with end_ 9, position 1
  // steps to 5, but 5 finds its CR at 7 and fails.
  if (p + 2 >= end_) return false;
  pos = p + 2;
  return true;
}

bool TTextStore::PrevLine(int& pos) const {
  if (pos < 1) return false;
  const int start = LineStart(pos);
  if (start <= 1) return false;
  // Two bytes before a line's start lies the CR of the line above, which LineStart counts as part
  // of that line.
  pos = LineStart(start - 2);
  return true;
}

int TTextStore::LineStart(int pos) const {
  int p = std::clamp(pos, 1, end_);
  while (p > 1 && block_[static_cast<std::size_t>(p - 1)] != '\n') --p;
  return p;
}

int TTextStore::LineIndexOf(int pos) const {
  const int stop = std::clamp(pos, 1, end_);
  // Counting LF bytes is enough because they occur only in CR LF pairs; the LF just before a
  // line's start is included.
  return static_cast<int>(std::count(block_.begin() + 1, block_.begin() + stop, '\n'));
}

int TTextStore::LinePos(int index) const {
  int p = 1;
  for (int i = 0; i < index; ++i) {
    const void* cr = std::memchr(block_.data() + p, '\r', static_cast<std::size_t>(end_ - p));
    if (cr == nullptr) return end_;
    p = static_cast<int>(static_cast<const char*>(cr) - block_.data()) + 2;
    if (p >= end_) return end_;
  }
  return p;
}

bool TTextStore::IsLastLine(int pos) const {
  if (pos >= end_) return true;
  int p = pos;
  return !NextLine(p);
}

int TTextStore::LineLengthOf(int index) {
  // The index alone is the key, so every change to the text must call Changed or an old length
  // would be returned.
  if (cachedLine_ != index) {
    cachedLength_ = LineLengthAt(LinePos(index));
    cachedLine_ = index;
  }
  return cachedLength_;
}

void TTextStore::Recount() {
  int count = 0, longest = 0;
  int p = 1;
  while (p < end_) {
    ++count;
    const int length = LineLengthAt(p);
    longest = std::max(longest, length);
    p += length;
    // A last line without CR LF is counted before the loop stops here; an empty text never enters
    // the loop and yields 0, which LineCount raises to 1.
    if (p < end_ && block_[static_cast<std::size_t>(p)] == '\r') p += 2;
    else break;
  }
  lineTotal_ = count;
  longestLine_ = longest;
  countsStale_ = false;
}

int TTextStore::LineCount() {
  if (countsStale_) Recount();
  return std::max(lineTotal_, 1);
}

int TTextStore::MaxLineLength() {
  if (countsStale_) Recount();
  return std::max(longestLine_, 1);
}

// ---- characters ----

std::string TTextStore::CopyOut(int from, int to) const {
  from = std::clamp(from, 1, end_);
  // Clamping against the adjusted start makes a reversed range come out empty.
  to = std::clamp(to, from, end_);
  return {block_.data() + from, static_cast<std::size_t>(to - from)};
}

bool TTextStore::InsertText(int pos, std::string_view text) {
  // The length must be taken after this step, since "a\nb" grows from three bytes to four.
  const std::string stored = NormalizeLineBreaks(text);
  const int length = static_cast<int>(stored.size());
  if (length == 0) return true;
  pos = std::clamp(pos, 1, end_);
  if (end_ + length >= Capacity() && !Grow(end_ + length + 1)) return false;
  MoveTail(pos, pos + length);
  std::memcpy(block_.data() + pos, stored.data(), stored.size());
  countsStale_ = true;
  Changed();
  return true;
}

void TTextStore::DeleteRange(int from, int to) {
  from = std::clamp(from, 1, end_);
  to = std::clamp(to, from, end_);
  if (from == to) return;
  MoveTail(to, from);
  countsStale_ = true;
  Changed();
}

void TTextStore::SwapBlocks(int first, int middle, int last) {
  first = std::max(first, 1);
  // Leaves the terminator at end_ out of the exchange.
  last = std::min(last, end_ - 1);
  if (first > middle || middle >= last) return;
  auto at = [this](int p) { return block_.begin() + p; };
  // Reversing each block and then the whole swaps them without a buffer: AB|CDE becomes BAEDC,
  // then CDEAB.
  std::reverse(at(first), at(middle + 1));
  std::reverse(at(middle + 1), at(last + 1));
  std::reverse(at(first), at(last + 1));
  countsStale_ = true;
  Changed();
}

bool TTextStore::EnsureFinalLineBreak() {
  // The length test comes first, as an empty text has no byte at end_ - 2.
  if (end_ - 1 >= 2 && block_[static_cast<std::size_t>(end_ - 2)] == '\r' &&
      block_[static_cast<std::size_t>(end_ - 1)] == '\n') {
    return true;
  }
  return InsertText(end_, "\r\n");
}

// ---- the undo copy ----

bool TTextStore::SaveSnapshot(TTextSnapshot& snapshot) const {
  snapshot.Clear();
  try {
    snapshot.block = block_;
  } catch (const std::bad_alloc&) {
    snapshot.Clear();
    return false;
  }
  snapshot.end = end_;
  return true;
}

bool TTextStore::SwapWithSnapshot(TTextSnapshot& snapshot) {
  if (snapshot.Empty()) return false;
  std::swap(block_, snapshot.block);
  std::swap(end_, snapshot.end);
  // The snapshot carries no line counts, so they must be taken again from the text swapped in.
  countsStale_ = true;
  Changed();
  return true;
}

}  // namespace kestrawn::environment
