// The line editor of the command window.
#include "environment/LineEditor.h"

#include <algorithm>

#include "environment/CommandKeys.h"
#include "environment/EventQueue.h"

namespace kestrawn::environment {

// Commas, periods and colons are not in the list, so they count as parts of a word. Every word
// command of the editor asks here: word moves, word deletion, double clicks, help and the
// choosers.
bool IsWordDelimiter(char c) {
  switch (c) {
    case '\0': case ' ': case '"': case '(': case ')': case '*': case '+': case '-':
    case '/': case ';': case '<': case '=': case '>': case '[': case ']': case '~':
      return true;
    default:
      return false;
  }
}

namespace {

constexpr std::uint8_t kCtrlK = 11;
constexpr std::uint8_t kCtrlT = 20;
constexpr std::uint8_t kCtrlV = 22;
constexpr std::uint8_t kNoBreakSpace = 160;

}  // namespace

// On a grid of 80 by 25 with the line starting in column 3, the limit is 2000 - 3 = 1997
// characters. They end in the last cell but one and leave the last cell for the caret.
std::size_t LineEditor::MaxLength() const {
  // The line and the caret after it must fit between the line's first cell,
  // moved up to the grid's first row, and the grid's last cell.
  long long cells = static_cast<long long>(device_.Columns()) * device_.Rows() - lineColumn_;
  return static_cast<std::size_t>(std::clamp<long long>(cells, 0, kMaxLineLength));
}

// The flag picks what StartupCode does with the text: not yet delivered, it is shown and entered
// like a typed line; delivered, it is handed back without being shown.
void LineEditor::SetStartupInstruction(std::string_view text, bool delivered) {
  startup_ = std::string(text.substr(0, kMaxStartupInstruction));
  startupDelivered_ = delivered;
}

// Takes the cursor's cell as the start of both prompt and line, so ErasePrompt then finds no
// prompt cells to blank. The text itself is kept.
void LineEditor::ResetLineAnchor() {
  lineColumn_ = promptColumn_ = device_.WhereX();
  lineRow_ = promptRow_ = device_.WhereY();
  caret_ = 0;
  selecting_ = false;
}

// Columns and rows count from 1, while text indexes count from 0. With 80 columns and the line
// starting in column 3, index 77 is in column 80 and index 78 is in column 1 of the next row.
int LineEditor::CellColumn(std::size_t index) const {
  const int columns = std::max(device_.Columns(), 1);
  return static_cast<int>((static_cast<std::size_t>(lineColumn_ - 1) + index) % static_cast<std::size_t>(columns)) +
         1;
}

int LineEditor::CellRow(std::size_t index) const {
  const int columns = std::max(device_.Columns(), 1);
  return lineRow_ + static_cast<int>((static_cast<std::size_t>(lineColumn_ - 1) + index) /
                                     static_cast<std::size_t>(columns));
}

void LineEditor::PlaceCaret() { device_.GotoXY(CellColumn(caret_), CellRow(caret_)); }

bool LineEditor::OnLineRows(int row) const { return row >= lineRow_ && row <= CellRow(text_.size()); }

// The inverse of CellRow and CellColumn, limited to the text: a cell on the prompt gives a
// negative offset and so index 0, and a cell past the end gives the text's length.
std::size_t LineEditor::IndexOfCell(int row, int column) const {
  long long offset = static_cast<long long>(row - lineRow_) * device_.Columns() + (column - lineColumn_);
  return static_cast<std::size_t>(std::clamp<long long>(offset, 0, static_cast<long long>(text_.size())));
}

void LineEditor::Begin() {
  promptColumn_ = device_.WhereX();
  promptRow_ = device_.WhereY();
  const int columns = std::max(device_.Columns(), 1);
  // The row the cursor would reach if the grid had no bottom. A prompt of 4 characters at column
  // 79 of row 25, in 80 columns, gives 25 + 82 / 80 = 26; if the device then reports row 25, the
  // grid scrolled by one and the prompt now starts in row 24.
  const int expectedRow = promptRow_ + (promptColumn_ - 1 + static_cast<int>(prompt_.size())) / columns;
  device_.Write(prompt_);
  lineColumn_ = device_.WhereX();
  lineRow_ = device_.WhereY();
  promptRow_ -= expectedRow - lineRow_;  // the prompt scrolled the grid
  text_.clear();
  caret_ = 0;
  selecting_ = false;
  anchor_ = 0;
  // One past the newest entry, so the first Up fetches the newest one.
  historyCursor_ = history_.End();
}

// Writes the line again from an index to its end, once text_, caret_ and the selection have their
// new values. The old length tells how many leftover cells to blank after a shorter text.
void LineEditor::RedrawFrom(std::size_t from, std::size_t oldLength) {
  const std::size_t n = text_.size();
  from = std::min(from, n);
  device_.GotoXY(CellColumn(from), CellRow(from));
  auto write = [&](std::size_t a, std::size_t b) {
    if (a < b) device_.Write(std::string_view(text_).substr(a, b - a));
  };
  // Up to three pieces: plain, highlighted, plain. When the redraw starts inside the selection,
  // the first piece is empty and the highlight starts at once.
  if (selecting_ && selEnd_ > from) {
    const std::size_t s = std::max(selStart_, from);
    write(from, s);
    device_.Highlight(true);
    write(s, selEnd_);
    device_.Highlight(false);
    write(selEnd_, n);
  } else {
    write(from, n);
  }
  if (oldLength > n) device_.Write(std::string(oldLength - n, ' '));
  // Writing past the grid's last row scrolled the grid by the rows it went
  // below it, and the line's start went up with the text.
  const int below = CellRow(std::max(n, oldLength)) - device_.Rows();
  // With 25 rows of 80 columns and a line starting at row 25, column 3, a text of 78 characters
  // puts the cell after it in row 26. That gives 1, and the line's start moves to row 24.
  if (below > 0) {
    lineRow_ -= below;
    promptRow_ -= below;
  }
  // Comes last, because the writes left the cursor behind the text and lineRow_ may just have
  // changed.
  PlaceCaret();
}

// The editing commands change the text through here. The range is in terms of the old text, and
// the caret ends up behind the new piece.
void LineEditor::Replace(std::size_t start, std::size_t end, std::string_view with) {
  const std::size_t oldLength = text_.size();
  std::size_t from = start;
  // The selection ends with the edit, so the redraw must reach back to its start, or the highlight
  // would stay on the screen before the edited range.
  if (selecting_) from = std::min(from, selStart_);
  text_.replace(start, end - start, with);
  caret_ = start + with.size();
  anchor_ = caret_;
  selecting_ = false;
  RedrawFrom(from, oldLength);
}

void LineEditor::ReplaceLine(std::string_view with) { Replace(0, text_.size(), with.substr(0, MaxLength())); }

// A selection takes precedence over the given range, and an empty range without a selection
// changes nothing. Backspace at the start of the line relies on this.
void LineEditor::DeleteSelectionOr(std::size_t start, std::size_t end) {
  if (selecting_) {
    Replace(selStart_, selEnd_, {});
  } else if (start < end) {
    Replace(start, end, {});
  }
}

void LineEditor::EndSelection() {
  if (!selecting_) return;
  // Cleared before the redraw, which would otherwise write the same range highlighted again.
  // selStart_ keeps its value and tells where to begin.
  selecting_ = false;
  RedrawFrom(selStart_, text_.size());
}

// The anchor is the fixed end and the caret the moving one, so the anchor may lie to the right of
// the caret; selStart_ and selEnd_ hold the two in order.
void LineEditor::SelectRange(std::size_t anchor, std::size_t caret) {
  const std::size_t n = text_.size();
  // The redraw must cover the old highlight as well as the new one. Going from 2..5 to 5..8
  // redraws from 2; with no selection before or after, it stays at the text's end and only the
  // caret moves.
  std::size_t from = selecting_ ? selStart_ : n;
  anchor_ = std::min(anchor, n);
  caret_ = std::min(caret, n);
  selStart_ = std::min(anchor_, caret_);
  selEnd_ = std::max(anchor_, caret_);
  selecting_ = selStart_ < selEnd_;
  if (selecting_) from = std::min(from, selStart_);
  if (from < n) {
    RedrawFrom(from, n);
  } else {
    PlaceCaret();
  }
}

void LineEditor::MoveCaret(std::size_t to, bool extend) {
  to = std::min(to, text_.size());
  if (extend) {
    // The first extending move fixes the anchor where the caret stood; later ones keep it.
    if (!selecting_) anchor_ = caret_;
    SelectRange(anchor_, to);
    return;
  }
  EndSelection();
  caret_ = anchor_ = to;
  PlaceCaret();
}

// Blanks the prompt and the text after it, then leaves the cursor where the prompt began.
void LineEditor::ErasePrompt() {
  const int columns = std::max(device_.Columns(), 1);
  long long start = static_cast<long long>(std::max(promptRow_, 1) - 1) * columns + (promptColumn_ - 1);
  // The prompt's first rows have scrolled off the top, so blanking starts at the grid's first
  // cell.
  if (promptRow_ < 1) start = 0;
  long long end = static_cast<long long>(lineRow_ - 1) * columns + (lineColumn_ - 1) +
                  static_cast<long long>(text_.size());
  const int row = static_cast<int>(start / columns) + 1;
  const int column = static_cast<int>(start % columns) + 1;
  device_.GotoXY(column, row);
  if (end > start) device_.Write(std::string(static_cast<std::size_t>(end - start), ' '));
  device_.GotoXY(column, row);
}

// Skips spaces to the left of the caret, then takes the whole word there, including any part to
// the right of the caret. In "print foo", caret 6 gives "print" (0 to 5) and caret 7 gives "foo"
// (6 to 9).
std::pair<std::size_t, std::size_t> LineEditor::WordBeforeCaret() const {
  std::size_t i = caret_;
  while (i > 0 && text_[i - 1] == ' ') --i;
  std::size_t start = i;
  while (start > 0 && !IsWordDelimiter(text_[start - 1])) --start;
  std::size_t end = start;
  while (end < text_.size() && !IsWordDelimiter(text_[end])) ++end;
  return {start, end};
}

std::pair<std::size_t, std::size_t> LineEditor::WordAround(std::size_t index) const {
  std::size_t start = index, end = index;
  while (start > 0 && !IsWordDelimiter(text_[start - 1])) --start;
  while (end < text_.size() && !IsWordDelimiter(text_[end])) ++end;
  // This happens only when no word touches the index. On the space right after "abc", the leftward
  // search has already found "abc".
  if (start == end && index < text_.size()) end = index + 1;  // a delimiter of its own
  return {start, end};
}

std::optional<LineEditor::Input> LineEditor::NextInput() {
  // Type-ahead first: its CR characters end lines as Enter does, and the
  // other control characters are left out.
  while (typeAheadPos_ < typeAhead_.size()) {
    // The character is taken out before the buffer may be cleared, since clearing comes as soon as
    // the last one is read.
    auto c = static_cast<std::uint8_t>(typeAhead_[typeAheadPos_++]);
    if (typeAheadPos_ == typeAhead_.size()) ClearTypeAhead();
    if (c == '\r' || c >= 32) return Input{false, c};
  }
  std::optional<std::uint16_t> w = device_.ReadKey();
  if (!w) return std::nullopt;
  Input in;
  // A low byte of zero announces an extended key, whose code is in the next key word. Mouse codes
  // are followed by two more, the row and then the column, which must be read here or they would
  // be taken for typed keys.
  if ((*w & 0xFF) != 0) {
    in.code = *w & 0xFF;
    in.shift = (*w & kShiftBit) != 0;
    // Ctrl+V arrives as a plain character but is turned into the paste key, so both go through
    // Extended.
    if (in.code == kCtrlV) {
      in.extended = true;
      in.code = kKeyPaste;
    }
    return in;
  }
  std::optional<std::uint16_t> e = device_.ReadKey();
  if (!e) return std::nullopt;
  in.extended = true;
  in.code = *e & 0xFF;
  in.shift = (*e & kShiftBit) != 0;
  if (IsMouseCode(in.code)) {
    std::optional<std::uint16_t> row = device_.ReadKey();
    std::optional<std::uint16_t> column = row ? device_.ReadKey() : std::nullopt;
    if (!column) return std::nullopt;
    in.row = *row;
    in.column = *column;
  }
  return in;
}

// Runs one line from prompt to result. An empty string is a valid line; nullopt means the device
// had no more input.
std::optional<std::string> LineEditor::Read(std::string_view prompt, bool command, bool log) {
  prompt_ = std::string(prompt);
  command_ = command;
  log_ = log;
  // Resets reading_ on every way out of the loop, exceptions included.
  struct ReadingScope {
    bool& flag;
    explicit ReadingScope(bool& f) : flag(f) { flag = true; }
    ~ReadingScope() { flag = false; }
  } reading(reading_);
  Begin();
  for (;;) {
    std::optional<Input> in = NextInput();
    if (!in) return std::nullopt;
    Outcome outcome;
    if (!in->extended) {
      outcome = Character(static_cast<std::uint8_t>(in->code));
    } else if (IsMouseCode(in->code)) {
      outcome = Mouse(*in);
    } else {
      outcome = Extended(*in);
    }
    switch (outcome) {
      case Outcome::Continue:
        break;
      case Outcome::Enter:
        return Finish();
      case Outcome::ReturnEmpty:
        text_.clear();
        return std::string();
      // Skips Finish: no line end is written, and neither the device's LineEntered nor the history
      // sees the line.
      case Outcome::ReturnAsIs: {
        std::string line;
        line.swap(text_);
        return line;
      }
    }
  }
}

std::string LineEditor::Finish() {
  EndSelection();
  // With the caret left in an upper row of a wrapped line, the line end would put the following
  // output over the rest of the text.
  caret_ = text_.size();
  PlaceCaret();
  device_.Write("\r\n");
  std::string line;
  line.swap(text_);
  if (!line.empty()) {
    device_.LineEntered(line, log_);
    history_.Add(line);
  }
  caret_ = 0;
  return line;
}

LineEditor::Outcome LineEditor::Character(std::uint8_t c) {
  const std::size_t n = text_.size();
  switch (c) {
    case '\b':
      DeleteSelectionOr(caret_ > 0 ? caret_ - 1 : 0, caret_);
      return Outcome::Continue;
    case kCtrlK:
      // Only the text from the caret on is deleted; a selection is merely dropped.
      EndSelection();
      Replace(caret_, n, {});
      return Outcome::Continue;
    case '\r':
      return EnterKey();
    // Deletes the rest of the word and the spaces after it: in "foo  bar" with the caret at 0,
    // "bar" is left. On a delimiter other than a space nothing goes, unless there is a selection.
    case kCtrlT: {
      std::size_t end = caret_;
      while (end < n && !IsWordDelimiter(text_[end])) ++end;
      while (end < n && text_[end] == ' ') ++end;
      DeleteSelectionOr(caret_, end);
      return Outcome::Continue;
    }
    // The old text stays on the screen, and a new prompt starts below it with an empty line.
    case kCodeStartOver:
      EndSelection();
      caret_ = n;
      PlaceCaret();
      device_.Write("\r\n");
      Begin();
      return Outcome::Continue;
    case kCodeClearLine:
      ReplaceLine({});
      return Outcome::Continue;
    case kCodeRestartInput:
      // Blanks the text first, as Begin only writes the prompt and would leave old characters
      // behind it.
      ReplaceLine({});
      device_.GotoXY(promptColumn_, std::max(promptRow_, 1));
      Begin();
      return Outcome::Continue;
    case kCodeEmptyLine:
      return Outcome::ReturnEmpty;
    case kCodeStartupInstruction:
      return StartupCode();
    default:
      break;
  }
  if (c < 32 || c == 255) return Outcome::Continue;
  // Selected characters will be replaced, so a full line still accepts a character while something
  // is selected.
  const std::size_t selected = selecting_ ? selEnd_ - selStart_ : 0;
  if (n - selected >= MaxLength()) return Outcome::Continue;  // the line is full
  // IsWordDelimiter knows only the ordinary space; kept as it is, this character would join two
  // words into one.
  const char ch = c == kNoBreakSpace ? ' ' : static_cast<char>(c);
  if (selecting_) {
    Replace(selStart_, selEnd_, std::string_view(&ch, 1));
  } else {
    Replace(caret_, caret_, std::string_view(&ch, 1));
  }
  return Outcome::Continue;
}

// In command mode, a line of one word with nothing but spaces around it goes to the chooser first:
// "  fd " does, "fd 10" and an empty line do not. The chooser can cancel the Enter, let the line
// through unchanged, or add text after the word.
LineEditor::Outcome LineEditor::EnterKey() {
  if (!command_) return Outcome::Enter;
  std::size_t start = 0;
  while (start < text_.size() && text_[start] == ' ') ++start;
  std::size_t end = start;
  while (end < text_.size() && !IsWordDelimiter(text_[end])) ++end;
  bool single = end > start;
  for (std::size_t i = end; single && i < text_.size(); ++i) single = text_[i] == ' ';
  if (!single) return Outcome::Enter;
  ChooserAnswer answer = device_.RunChooser(ChooserKey::LineWord, std::string_view(text_).substr(start, end - start), true);
  if (!answer.proceed) return Outcome::Continue;
  if (answer.text.empty()) return Outcome::Enter;
  bool enter = false;
  InsertChooserText(end, answer.text, enter);
  return enter ? Outcome::Enter : Outcome::Continue;
}

// Without an instruction the answer is an empty line. One not yet delivered goes through Finish
// like a typed line, and so into the history; afterwards it is returned directly and in full,
// without the cut to MaxLength.
LineEditor::Outcome LineEditor::StartupCode() {
  if (startup_.empty()) {
    ErasePrompt();
    return Outcome::ReturnEmpty;
  }
  if (startupDelivered_) {
    ErasePrompt();
    text_ = startup_;
    return Outcome::ReturnAsIs;
  }
  startupDelivered_ = true;
  ReplaceLine(startup_);
  return Outcome::Enter;
}

// The clipboard's text becomes type-ahead, so Character handles it piece by piece like typing,
// with the same length limit and Enter handling. A paste is ignored while an earlier one is still
// being read.
void LineEditor::Paste() {
  if (TypeAheadPending()) return;
  std::string clip = device_.ClipboardText();
  if (clip.size() > kMaxPaste) clip.resize(kMaxPaste);
  std::string out;
  bool first = true;
  std::size_t i = 0;
  // Empty lines are dropped with their ends. Pasted at the start of a line, "?fd 10", an empty
  // line and ">rt 90" become "fd 10", CR, "rt 90"; the last part has no end and stays on the line
  // for editing.
  while (i < clip.size()) {
    std::size_t j = i;
    while (j < clip.size() && clip[j] != '\r' && clip[j] != '\n') ++j;
    std::string line = clip.substr(i, j - i);
    const bool ended = j < clip.size();
    if (ended) j += (clip[j] == '\r' && j + 1 < clip.size() && clip[j + 1] == '\n') ? 2 : 1;
    // The prompts of copied command lines go; on the first line only when
    // the paste begins a line.
    if (!line.empty() && (line[0] == '>' || line[0] == '?') && (!first || caret_ == 0)) line.erase(0, 1);
    first = false;
    if (!line.empty()) {
      out += line;
      if (ended) out += '\r';
    }
    i = j;
  }
  typeAhead_ = std::move(out);
  typeAheadPos_ = 0;
}

// Puts the chooser's text at an index, set off by spaces. A CR at its end asks for Enter instead
// of a trailing space: after "fd", the answer "100" with CR gives "fd 100" and sets enter.
void LineEditor::InsertChooserText(std::size_t at, std::string text, bool& enter) {
  enter = false;
  if (!text.empty() && text.back() == '\r') {
    text.pop_back();
    enter = true;
  } else {
    text.push_back(' ');
  }
  for (char& c : text)
    if (static_cast<std::uint8_t>(c) < 32) c = ' ';
  std::string insertion;
  if (at > 0 && text_[at - 1] != ' ') insertion += ' ';
  insertion += text;
  if (at < text_.size() && text_[at] != ' ' && (insertion.empty() || insertion.back() != ' ')) insertion += ' ';
  // What the line cannot hold is left out.
  const std::size_t room = MaxLength() > text_.size() ? MaxLength() - text_.size() : 0;
  if (insertion.size() > room) insertion.resize(room);
  EndSelection();
  Replace(at, at, insertion);
  // Replace left the caret behind the insertion; it goes on to the end of the whole line.
  caret_ = anchor_ = text_.size();
  PlaceCaret();
}

LineEditor::Outcome LineEditor::ChooserAt(ChooserKey key) {
  auto [start, end] = WordBeforeCaret();
  // By name, the chooser starts with no word, but its text still goes in after the word before the
  // caret.
  std::string word = key == ChooserKey::ByName ? std::string() : text_.substr(start, end - start);
  ChooserAnswer answer = device_.RunChooser(key, word, command_);
  if (!answer.proceed || answer.text.empty()) return Outcome::Continue;
  bool enter = false;
  InsertChooserText(end, answer.text, enter);
  return enter ? Outcome::Enter : Outcome::Continue;
}

LineEditor::Outcome LineEditor::Extended(const Input& in) {
  const std::size_t n = text_.size();
  const int columns = std::max(device_.Columns(), 1);
  switch (in.code) {
    case kKeyHome:
      MoveCaret(0, in.shift);
      break;
    case kKeyEnd:
      MoveCaret(n, in.shift);
      break;
    case kKeyLeft:
      MoveCaret(caret_ > 0 ? caret_ - 1 : 0, in.shift);
      break;
    case kKeyRight:
      MoveCaret(caret_ + 1, in.shift);
      break;
    case kKeyCtrlLeft: {
      std::size_t i = caret_;
      while (i > 0 && IsWordDelimiter(text_[i - 1])) --i;
      while (i > 0 && !IsWordDelimiter(text_[i - 1])) --i;
      MoveCaret(i, in.shift);
      break;
    }
    case kKeyCtrlRight: {
      std::size_t i = caret_;
      while (i < n && !IsWordDelimiter(text_[i])) ++i;
      while (i < n && IsWordDelimiter(text_[i])) ++i;
      MoveCaret(i, in.shift);
      break;
    }
    case kKeyUp:
      if (CellRow(caret_) > lineRow_) {
        // The first row starts behind the prompt, so a caret in the second row can have an index
        // below the column count. The cell above it then belongs to the prompt, and the caret goes
        // to the line's start.
        MoveCaret(caret_ >= static_cast<std::size_t>(columns) ? caret_ - columns : 0, in.shift);
      } else if (!in.shift && !history_.Empty()) {
        historyCursor_ = history_.Previous(historyCursor_);
        // The text being typed is not saved: stepping back down past the newest entry gives an
        // empty line.
        ReplaceLine(history_.EntryAt(historyCursor_));
      }
      break;
    case kKeyDown:
      if (CellRow(caret_) < CellRow(n)) {
        // May point past the end when the last row is shorter; MoveCaret limits it to the text.
        MoveCaret(caret_ + columns, in.shift);
      } else if (!in.shift && historyCursor_ < history_.End()) {
        historyCursor_ = history_.Next(historyCursor_);
        ReplaceLine(historyCursor_ < history_.End() ? history_.EntryAt(historyCursor_) : std::string());
      }
      break;
    case kKeyDelete:
      if (!in.shift) DeleteSelectionOr(caret_, std::min(caret_ + 1, n));
      break;
    case kKeyPaste:
      Paste();
      break;
    case kKeyCut:
      if (selecting_) {
        device_.SetClipboardText(std::string_view(text_).substr(selStart_, selEnd_ - selStart_));
        // The range is empty on purpose, as the selection is what gets deleted. It must be copied
        // first, because Replace ends it.
        DeleteSelectionOr(caret_, caret_);
      }
      break;
    case kKeyCopy:
      if (selecting_) device_.SetClipboardText(std::string_view(text_).substr(selStart_, selEnd_ - selStart_));
      break;
    case kKeyF9:
      if (!in.shift) return ChooserAt(ChooserKey::WordAtCaret);
      break;
    case kKeyAltF9:
      if (!in.shift) return ChooserAt(ChooserKey::ByName);
      break;
    case kKeyCtrlF1: {
      std::size_t start = caret_, end = caret_;
      while (start > 0 && !IsWordDelimiter(text_[start - 1])) --start;
      while (end < n && !IsWordDelimiter(text_[end])) ++end;
      // Unlike WordAround, a delimiter on its own does not count as a word here.
      if (start == end) {
        device_.Beep();
      } else {
        device_.ShowHelpForWord(std::string_view(text_).substr(start, end - start));
      }
      break;
    }
    case kKeyCloseWindow:
      // The read is not ended here; the loop goes on asking the device for input.
      device_.CloseMainWindow();
      break;
    default:
      break;
  }
  return Outcome::Continue;
}

LineEditor::Outcome LineEditor::Mouse(const Input& in) {
  if (!OnLineRows(in.row)) return Outcome::Continue;
  const std::size_t index = IndexOfCell(in.row, in.column);
  switch (in.code) {
    case 129:  // press; with Shift (and every drag) the selection extends
      if (in.shift) {
        if (!selecting_) anchor_ = caret_;
        SelectRange(anchor_, index);
      } else {
        EndSelection();
        caret_ = anchor_ = index;
        PlaceCaret();
      }
      break;
    case 133:  // Ctrl+press: the whole line
      SelectRange(0, text_.size());
      break;
    case 132: {  // double click: the word under it
      auto [start, end] = WordAround(index);
      // Kept for the drag that may follow, which extends from this word.
      wordStart_ = start;
      wordEnd_ = end;
      SelectRange(start, end);
      break;
    }
    case 134: {  // the drag after a double click, word by word
      auto [start, end] = WordAround(index);
      if (start < wordStart_) {
        // Anchoring at the word's far end keeps the word itself selected. From a word at 5..8,
        // dragging to one at 0..3 selects 0..8, and dragging to one at 10..12 selects 5..12.
        SelectRange(wordEnd_, start);
      } else {
        SelectRange(wordStart_, std::max(end, wordEnd_));
      }
      break;
    }
    default:
      break;
  }
  return Outcome::Continue;
}

}  // namespace kestrawn::environment
