// The line editor: reads one command line in the command window, with the
// editing keys, a selection, the clipboard, the history, the input chooser
// for a word and the control codes that the main window queues.
//
// The editor works on a device (the command window's text services and the
// main window's entries), so it runs the same over a fake device in tests.
// Screen cells are 1-based (column, row) of the command window's grid; an
// index into the line is 0-based here, the caret standing before the
// character of its index.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "environment/CommandHistory.h"

namespace kestrawn::environment {

// What the chooser entry answers: whether the key may go on, and the Logo
// text to insert (ending with CR when it is to run at once).
struct ChooserAnswer {
  bool proceed = false;
  std::string text;
};

// Which key asks for a chooser: F9 (the word at the caret), Enter in
// command mode (the line's only word), Alt+F9 (a primitive chosen by name).
enum class ChooserKey { WordAtCaret, LineWord, ByName };

class LineEditorDevice {
 public:
  virtual ~LineEditorDevice() = default;

  // The next word of the event queue, waiting for it; 13 when an error was
  // set meanwhile; nullopt when no key can come any more.
  virtual std::optional<std::uint16_t> ReadKey() = 0;
  // Output at the cursor, with the text device's wrapping and scrolling.
  virtual void Write(std::string_view text) = 0;
  virtual void GotoXY(int column, int row) = 0;
  virtual int WhereX() const = 0;
  virtual int WhereY() const = 0;
  virtual int Columns() const = 0;
  virtual int Rows() const = 0;
  virtual void Highlight(bool on) = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(std::string_view text) = 0;
  virtual void Beep() = 0;

  // The main window's entries.
  virtual ChooserAnswer RunChooser(ChooserKey key, std::string_view word, bool commandMode) = 0;
  virtual void ShowHelpForWord(std::string_view word) = 0;
  virtual void CloseMainWindow() = 0;
  // A non-empty line was entered (not a delivered startup instruction):
  // the environment counts as changed, and with [log] the line goes to the
  // entered-lines log.
  virtual void LineEntered(std::string_view line, bool log) = 0;
};

// The control codes that the main window puts into the queue.
enum ControlCode : std::uint8_t {
  kCodeStartOver = 26,
  kCodeClearLine = 27,
  kCodeRestartInput = 28,
  kCodeEmptyLine = 29,
  kCodeStartupInstruction = 31,
};

class LineEditor {
 public:
  // The longest line: further characters are ignored.
  static constexpr std::size_t kMaxLineLength = 9997;
  // Pasted text beyond this is dropped.
  static constexpr std::size_t kMaxPaste = 9999;
  // The longest startup instruction.
  static constexpr std::size_t kMaxStartupInstruction = 255;

  explicit LineEditor(LineEditorDevice& device) : device_(device) {}

  // Prints [prompt] and reads one line; nullopt when no key can come.
  // [command] offers the chooser on Enter for a line of one word; [log]
  // enters the line in the entered-lines log.
  std::optional<std::string> Read(std::string_view prompt, bool command, bool log);

  // The device's cursor becomes the start of the line being edited (after
  // the command window was cleared).
  void ResetLineAnchor();
  void ClearTypeAhead() { typeAhead_.clear(); typeAheadPos_ = 0; }
  bool TypeAheadPending() const { return typeAheadPos_ < typeAhead_.size(); }

  // The instruction that code 31 delivers. Once delivered (or stored as
  // delivered, as a project's start does), each further code 31 hands it
  // over again as a line of its own, without echo and without the history.
  void SetStartupInstruction(std::string_view text, bool delivered);
  const std::string& StartupInstruction() const { return startup_; }
  bool StartupDelivered() const { return startupDelivered_; }

  const CommandHistory& History() const { return history_; }
  // Whether a line is being read.
  bool Reading() const { return reading_; }

  // The longest line the grid can show with its start on the grid's first
  // row, and the buffer can hold.
  std::size_t MaxLength() const;

 private:
  struct Input {
    bool extended = false;
    std::uint16_t code = 0;  // character (low byte) or extended code
    bool shift = false;
    int row = 0, column = 0;  // mouse entries
  };
  enum class Outcome { Continue, Enter, ReturnEmpty, ReturnAsIs };

  std::optional<Input> NextInput();
  void Begin();
  Outcome Character(std::uint8_t c);
  Outcome Extended(const Input& in);
  Outcome Mouse(const Input& in);
  Outcome EnterKey();
  Outcome StartupCode();
  std::string Finish();

  // Cells and rows of line indexes.
  int CellColumn(std::size_t index) const;
  int CellRow(std::size_t index) const;
  void PlaceCaret();
  // Writes the line from [from] on, blanks the cells up to [oldLength], and
  // moves the start up when the writing scrolled the grid.
  void RedrawFrom(std::size_t from, std::size_t oldLength);
  void Replace(std::size_t start, std::size_t end, std::string_view with);
  void ReplaceLine(std::string_view with);
  void DeleteSelectionOr(std::size_t start, std::size_t end);
  void EndSelection();
  void MoveCaret(std::size_t to, bool extend);
  void SelectRange(std::size_t anchor, std::size_t caret);
  void ErasePrompt();
  void Paste();
  void InsertChooserText(std::size_t at, std::string text, bool& enter);
  Outcome ChooserAt(ChooserKey key);
  std::pair<std::size_t, std::size_t> WordBeforeCaret() const;
  std::pair<std::size_t, std::size_t> WordAround(std::size_t index) const;
  bool OnLineRows(int row) const;
  std::size_t IndexOfCell(int row, int column) const;

  LineEditorDevice& device_;
  CommandHistory history_;
  std::string typeAhead_;
  std::size_t typeAheadPos_ = 0;
  std::string startup_;
  bool startupDelivered_ = false;

  // The line being read.
  std::string prompt_;
  bool command_ = false;
  bool log_ = false;
  std::string text_;
  std::size_t caret_ = 0;
  bool selecting_ = false;
  std::size_t selStart_ = 0, selEnd_ = 0, anchor_ = 0;
  std::size_t wordStart_ = 0, wordEnd_ = 0;  // the word a double click selected
  int lineColumn_ = 1, lineRow_ = 1;
  int promptColumn_ = 1, promptRow_ = 1;
  std::size_t historyCursor_ = 0;
  bool reading_ = false;
};

// The delimiters that end words for the word moves and the choosers.
bool IsWordDelimiter(char c);

}  // namespace kestrawn::environment
