// The text of one editor window: every line ended by CR LF, in one block.
//
// The text lies in the block from offset 1 on; offset 0 always holds a zero
// byte, and the byte at End() is the zero byte that ends the text, so a walk
// in either direction stops at a zero byte without a bounds test. A position
// is an offset into the block; a line starts at 1 or right after a CR LF.
// The block grows in steps of 512 bytes and never beyond kMaxCapacity, which
// keeps every position a 16-bit number. Once EnsureFinalLineBreak has run,
// every operation keeps the text ending in CR LF, so the last line is the one
// whose CR LF ends at End(). An empty text (End() 1) counts as one empty line.
//
// Invariants: End() < Capacity(); the byte at End() and every byte after it
// is zero; the text holds no zero byte and no CR or LF outside a CR LF pair
// (InsertText turns a lone CR or LF into a pair and drops zero bytes, so text
// from the clipboard or a file cannot break the line walk). Operations that
// need more room answer false when the block cannot grow, and then the text
// is as it was. The store knows nothing of windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::environment {

// The whole-text copy that the editor's single-level undo keeps.
struct TTextSnapshot {
  std::vector<char> block;
  int end = 0;
  bool Empty() const { return block.empty(); }
  void Clear() { block = {}; end = 0; }
};

class TTextStore {
 public:
  static constexpr int kBlockStep = 512;
  static constexpr int kMaxCapacity = 65024;

  // A store of one empty line in a block of 512 bytes. [limit] (a multiple
  // of 512, at most kMaxCapacity) is the largest block it may grow to; a
  // smaller one lets a test reach the end of the room with a little text.
  explicit TTextStore(int limit = kMaxCapacity);

  int End() const { return end_; }
  int Capacity() const { return static_cast<int>(block_.size()); }
  int Limit() const { return limit_; }
  // The byte at [pos] (0 outside the block).
  char At(int pos) const { return pos >= 0 && pos < Capacity() ? block_[static_cast<std::size_t>(pos)] : '\0'; }
  // The text: End() - 1 bytes from position 1.
  std::string_view Text() const { return {block_.data() + 1, static_cast<std::size_t>(end_ - 1)}; }

  // Makes the block hold at least [size] bytes: size rounded up to a
  // multiple of 512; false (and nothing changed) beyond the limit or when
  // memory runs out. 0 succeeds at once.
  bool Grow(int size);
  // Whether [extra] more bytes of text would fit without growing past the
  // limit.
  bool HasRoomFor(int extra) const { return end_ + extra < limit_; }

  // ---- lines (pos is a line's start; text holds no CR or LF) ----

  // The characters from [pos] up to the next CR or zero byte.
  int LineLengthAt(int pos) const;
  // The line at [pos], read in place; valid until the next change.
  std::string_view LineAt(int pos) const;
  // Replaces the line at [pos] by [text]; at End() the text is appended as
  // a new line. The line count stays as it was.
  bool ReplaceLine(int pos, std::string_view text);
  // Inserts [text] and a CR LF at [pos]; inside a line this splits it.
  bool InsertLine(int pos, std::string_view text);
  // Removes the line at [pos] with its CR LF; at a line's CR it removes only
  // the line break, which joins the line with the next. False at End().
  bool DeleteLine(int pos);
  // Steps [pos] to the next line's start; false (pos unchanged) when no line
  // follows.
  bool NextLine(int& pos) const;
  // Steps [pos] to the previous line's start; false on the first line.
  bool PrevLine(int& pos) const;
  // The start of the line that holds [pos] (a CR belongs to its line).
  int LineStart(int pos) const;
  // The 0-based index of the line that holds [pos].
  int LineIndexOf(int pos) const;
  // The start of line [index]; End() or the last place the walk reached
  // when there is no such line.
  int LinePos(int index) const;
  // True at or beyond End(), or when no line follows the line at [pos].
  bool IsLastLine(int pos) const;
  // The length of line [index], through a one-line cache.
  int LineLengthOf(int index);
  // The number of lines (at least 1) and the longest line's length (at
  // least 1); counted again after a character operation.
  int LineCount();
  int MaxLineLength();

  // ---- characters (positions 1..End()) ----

  // The bytes from..to-1.
  std::string CopyOut(int from, int to) const;
  // Inserts [text], which may hold line breaks of any kind, at [pos].
  bool InsertText(int pos, std::string_view text);
  // Removes the bytes from..to-1.
  void DeleteRange(int from, int to);
  // Exchanges the adjacent blocks first..middle and middle+1..last (both
  // inclusive) in place.
  void SwapBlocks(int first, int middle, int last);
  // Appends CR LF unless the text already ends in one.
  bool EnsureFinalLineBreak();

  // ---- the undo copy ----

  // Replaces [snapshot] by a copy of the whole block; false (and the
  // snapshot empty) when memory runs out.
  bool SaveSnapshot(TTextSnapshot& snapshot) const;
  // Exchanges the text with the snapshot's; doing it twice restores the
  // first state. False for an empty snapshot.
  bool SwapWithSnapshot(TTextSnapshot& snapshot);

 private:
  void Changed() { cachedLine_ = -1; }
  void Recount();
  // Moves the bytes from [from] to End() (and the terminator) to [to].
  void MoveTail(int from, int to);

  std::vector<char> block_;
  int limit_;
  int end_ = 1;
  int lineTotal_ = 1;
  int longestLine_ = 0;
  bool countsStale_ = false;
  int cachedLine_ = -1;
  int cachedLength_ = 0;
};

// What InsertText stores for [text]: every lone CR or LF becomes CR LF and
// zero bytes are dropped.
std::string NormalizeLineBreaks(std::string_view text);

}  // namespace kestrawn::environment
