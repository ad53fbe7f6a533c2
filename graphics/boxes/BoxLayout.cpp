// A box's text: printing, measuring, the scroll offset and the colour codes.
#include "graphics/boxes/BoxLayout.h"

#include <algorithm>
#include <utility>

#include "core/Interp.h"
#include "core/io/OutputSink.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/io/Printer.h"
#include "core/reader/Reader.h"
#include "core/reader/ReaderState.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/turtles/TurtleRecord.h"

namespace kestrawn::graphics {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Makes the sink the memory buffer for one printing and gives the old sink
// back however the printing ends.
class MemorySink {
 public:
  MemorySink(core::Interp& L, std::uint8_t mode, std::uint16_t foldWidth) : L_(L), saved_(std::move(L.out)) {
    // A moved-from sink cannot be counted on to be empty, so a fresh one is assigned before the
    // settings go in; printToFile alone carries over.
    L.out = core::OutputSink();
    L.out.mode = mode;
    L.out.foldWidth = foldWidth;
    L.out.printToFile = saved_.printToFile;
  }
  ~MemorySink() { L_.out = std::move(saved_); }
  MemorySink(const MemorySink&) = delete;
  MemorySink& operator=(const MemorySink&) = delete;

 private:
  core::Interp& L_;
  core::OutputSink saved_;
};

}  // namespace

std::size_t ColourCodeAt(std::string_view text, std::size_t pos, int& colour) {
  if (pos >= text.size() || text[pos] != '[') return 0;
  std::size_t i = pos + 1;
  int value = 0;
  while (i < text.size() && IsDigit(text[i])) {
    value = value * 10 + (text[i] - '0');
    // Stopping at 16 rejects "[16]" and also keeps a long row of digits from overflowing the int.
    // Leading zeros pass, so "[007]" is colour 7.
    if (value >= 16) return 0;
    ++i;
  }
  // An empty "[]" or an unclosed code is ordinary text, and colour is left as it was. For "[12] x"
  // the answer is 5, the blank included.
  if (i == pos + 1 || i >= text.size() || text[i] != ']') return 0;
  ++i;
  if (i < text.size() && text[i] == ' ') ++i;
  colour = value;
  return i - pos;
}

std::vector<ColouredRun> ColouredRuns(std::string_view line, int margin, int columns) {
  // The working copy pairs each character with its colour.
  std::string chars;
  std::vector<int> colours;
  int colour = 0;
  for (std::size_t i = 0; i < line.size();) {
    int c = 0;
    if (std::size_t n = ColourCodeAt(line, i, c); n != 0) {
      colour = c;
      i += n;
      continue;
    }
    chars += line[i];
    colours.push_back(colour);
    ++i;
  }
  // Margin and columns count the characters left once the codes are out. "ab[4] cd" becomes
  // "abcd"; margin 1 and 2 columns keep "bc", giving "b" at column 0 in colour 0 and "c" at column
  // 1 in colour 4.
  const std::size_t from = std::min<std::size_t>(std::max(margin, 0), chars.size());
  const std::size_t to = std::min<std::size_t>(chars.size(), from + std::max(columns, 0));
  std::vector<ColouredRun> runs;
  for (std::size_t i = from; i < to;) {
    if (chars[i] == ' ') {
      ++i;
      continue;
    }
    ColouredRun run{static_cast<int>(i - from), colours[i], {}};
    std::size_t j = i;
    while (j < to && colours[j] == run.colour) ++j;
    // A run starts at a nonblank, so trimming its end leaves at least one character. Blanks
    // between words of the same colour stay inside the run.
    run.text = chars.substr(i, j - i);
    run.text.erase(run.text.find_last_not_of(' ') + 1);
    runs.push_back(std::move(run));
    i = j;
  }
  return runs;
}

BoxTextSize MeasureBoxText(std::string& text, bool colourCodes, bool endsWithLineEnd) {
  BoxTextSize size;
  int longest = 0, column = 0, lines = 1;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // CR alone ends a line and LF counts for nothing, so CR LF is one break. Two lines that both
    // end in CR LF count as 3 here, and endsWithLineEnd takes the last, empty one off again.
    if (c == '\r') {
      longest = std::max(longest, column);
      column = 0;
      ++lines;
      ++i;
      continue;
    }
    if (c == '\n') {
      ++i;
      continue;
    }
    int colour = 0;
    if (colourCodes) {
      if (std::size_t n = ColourCodeAt(text, i, colour); n != 0) {
        i += n;
        continue;
      }
    }
    // The cast keeps bytes from 128 up, negative where char is signed, from being taken for
    // control characters.
    if (static_cast<unsigned char>(c) < 32) text[i] = ' ';
    ++column;
    ++i;
  }
  longest = std::max(longest, column);
  size.columns = std::max(longest, 3);
  size.rows = endsWithLineEnd ? lines - 1 : lines;
  return size;
}

int FirstShownLine(int offset, int totalLines, int rows) {
  // With 10 lines and 3 rows, offset 9 is drawn back to 7, -1 gives 7 and -2 gives 6. Fewer lines
  // than rows can give a negative number here, which the last step turns into 0.
  if (offset > 0 && totalLines - offset < rows) offset = totalLines - rows;
  else if (offset < 0) offset = totalLines + offset - rows + 1;
  return std::max(offset, 0);
}

BoxLayout LayoutBoxText(core::Interp& L, core::Node value, const TurtleRecord& box, bool colourCodes) {
  BoxLayout layout;
  layout.mode = box.boxByte & kBoxModeMask;
  // boxOffset counts lines from 1 and FirstShownLine from 0, so 3 becomes 2; zero and negative
  // offsets pass unchanged.
  int offset = box.boxOffset > 0 ? box.boxOffset - 1 : box.boxOffset;
  if (layout.mode == kBoxSlider) offset = 0;

  std::uint8_t sink = core::kSinkMemory | core::kSinkFoldPlain;
  std::uint16_t fold = 0;
  bool asList = false;
  switch (layout.mode) {
    case kBoxShowFolded:
      sink |= core::kSinkEscapes;
      fold = box.boxCols != 0 ? box.boxCols : 50;
      asList = true;
      break;
    case kBoxShow: asList = true; break;
    case kBoxOutput:
    case kBoxOutputColour: sink = core::kSinkMemory | core::kSinkLinePerItem; break;
    default: break;
  }
  {
    core::Rooted root(L, value);
    MemorySink memory(L, sink, fold);
    core::PrintTop(L, value, asList);
    // The text must be taken inside this block, because the end of memory's life puts the old sink
    // back over the one printed to.
    layout.text = std::move(L.out.memory);
  }
  const bool output = layout.mode == kBoxOutput || layout.mode == kBoxOutputColour;
  const bool endsWithLineEnd = output && layout.text.size() >= 2 &&
                               layout.text.compare(layout.text.size() - 2, 2, "\r\n") == 0;
  const BoxTextSize size =
      MeasureBoxText(layout.text, colourCodes && layout.mode == kBoxOutputColour, endsWithLineEnd);
  layout.totalLines = size.rows;
  layout.columns = std::min(box.boxCols != 0 ? int(box.boxCols) : size.columns, kBoxMaxColumns);
  layout.rows = std::min(box.boxRows != 0 ? int(box.boxRows) : size.rows, kBoxMaxRows);
  layout.offset = FirstShownLine(offset, layout.totalLines, layout.rows);
  return layout;
}

bool ReadBoxText(core::Interp& L, std::string_view text, int mode, core::Node& value) {
  // Only one final break is removed: "a" followed by two breaks keeps one of them, and an output
  // box then reads two lines, the second empty.
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  // The reading's errors are not the program's: the state is put back.
  const std::uint16_t savedCode = L.errors.code;
  core::Node savedDatum = L.errors.datum;
  // The parser may overwrite L.errors.datum, so the saved node is rooted here until it goes back.
  core::Rooted roots(L, savedDatum);
  L.errors.code = 0;
  value = core::kNil;
  bool ok = true;
  if (mode == kBoxOutput || mode == kBoxOutputColour) {
    std::uint32_t lines = 0;
    std::size_t from = 0;
    for (;;) {
      const std::size_t end = std::min(text.find('\r', from), text.size());
      core::SetTokenizerMode(L, core::kDataWordsKeepBlanks);
      core::PushValue(L, core::ParsePCharToList(L, std::string(text.substr(from, end - from))));
      // The push is counted before the error test, so MakeListFromStack is asked for exactly the
      // values pushed, a failed line's included.
      ++lines;
      if (L.errors.code != 0 || end >= text.size()) break;
      from = end + 1;
      if (from < text.size() && text[from] == '\n') ++from;
      if (from >= text.size()) {
        // A final line break opens one more, empty line.
        core::PushValue(L, core::EmptyListNode(L));
        ++lines;
        break;
      }
    }
    core::SetTokenizerMode(L, core::kLogoText);
    value = core::MakeListFromStack(L, lines);
  } else {
    std::string flat(text);
    for (char& c : flat) {
      if (c == '\r') c = ' ';
      else if (c == '\n') c = 1;
    }
    core::SetTokenizerMode(L, mode == kBoxShowFolded ? core::kLogoText
                              : mode == kBoxShow     ? core::kDataWords
                                                     : core::kWholeLine);
    core::Node list = core::ParsePCharToList(L, flat);
    core::SetTokenizerMode(L, core::kLogoText);
    if (L.errors.code == 0) {
      if (core::IsEmptyList(L, list)) value = core::EmptyWord(L);
      else if (core::ListRest(L, list) == core::kNil) value = core::ListFirst(L, list);
      else value = list;
    }
  }
  // The outcome must be read before the caller's code goes back over it; the error state is put
  // back on success as well.
  ok = L.errors.code == 0;
  if (!ok) value = core::kNil;
  L.errors.code = savedCode;
  L.errors.datum = savedDatum;
  return ok;
}

}  // namespace kestrawn::graphics
