// The plain-text editor window over a text store: fixed-pitch text, one
// caret, one selection, colouring of primitive names, auto-indent,
// single-level undo, the clipboard, dragging of the selection, find and
// replace, and the chooser keys' insertion.
//
// The line buffer discipline: the line that holds the caret (the current
// line) is copied out of the store into the line buffer and edited there.
// Every operation that leaves the line, reads the whole text or changes the
// store first writes the buffer back (Commit); after a change in the store
// the current line is read again (Load). Painting takes the current line
// from the buffer and every other line from the store. The buffer has no
// length limit of its own: only the store's room limits a line, and a commit
// that finds no room reports error 46 and stops the operation with the text
// unchanged.
//
// Rows are 0-based line indexes, columns 0-based character indexes in a
// line, positions offsets in the store (1 is the first character).
//
// The mouse works by messages alone: a press starts a selection or a drag,
// moves extend it, the release ends it, and while the button is down a timer
// scrolls the text when the pointer lies outside the text.
//
// Entry points for the owner: the constructor with EditorOptions, ClearText,
// AppendText, EnsureFinalLineBreak and ResetCaret to fill it, WholeText to
// read it back, IsModified, and DoCommand (or WM_COMMAND) with the edit
// commands (cmEditCut .. cmEditFindNext, cmEditHighlight, cmEditIndent,
// cmEditChooser, cmEditChooserMenu).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "environment/dialogs/MessageBoxes.h"
#include "environment/editor/EditorText.h"
#include "environment/editor/TextStore.h"
#include "platform/raster/Font.h"
#include "platform/system/Accelerators.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::raster {
class FontLibrary;
}

namespace kestrawn::environment {

class TEditorWindow;

// The editor window that has the focus, or else the one that had it last
// and is still open; nullptr when there is none.
TEditorWindow* ActiveEditor();

// The editor's commands (WM_COMMAND), the standard edit command numbers and
// the option and chooser commands it shares with the main window.
enum EditorCommand : std::uint16_t {
  cmEditCut = 24320,
  cmEditCopy = 24321,
  cmEditPaste = 24322,
  cmEditDelete = 24323,
  cmEditUndo = 24325,
  cmEditFind = 24326,
  cmEditReplace = 24327,
  cmEditFindNext = 24328,
  cmEditClose = 24340,
  cmEditHighlight = 409,
  cmEditIndent = 410,
  cmEditChooser = 996,
  cmEditChooserMenu = 504,
};

// Editor errors, reported through ReportEditorError.
inline constexpr int kErrEditorNoRoom = 46;
inline constexpr int kErrEditorNoUndo = 47;

// The texts of the find notices and the replace question.
inline constexpr std::uint16_t kTextNotFound = 442;
inline constexpr std::uint16_t kTextNotFoundCaption = 443;
inline constexpr std::uint16_t kTextReplaceQuestion = 444;
inline constexpr std::uint16_t kTextReplaceCaption = 445;

// What the chooser keys ask of the program around the editor: 996 (the
// chooser for the word before the caret) with byName false, 504 (the
// chooser picked by name, also the right button) with byName true. The
// answer is the Logo text to insert, or nullopt (or empty) for nothing.
using EditorChooser = std::function<std::optional<std::string>(TEditorWindow& editor, std::string_view word,
                                                               bool byName)>;

// How the editor is made. Unset hooks: no colouring, errors only beep, the
// chooser keys beep.
struct EditorOptions {
  const raster::FontLibrary* fonts = nullptr;
  bool autoIndent = true;
  bool highlight = true;
  PrimitiveTest isPrimitive;
  // Shows the error of that number (46, 47) in a box over the editor.
  std::function<void(TEditorWindow& editor, int errorNumber)> reportError;
  EditorChooser chooser;
  // The largest text block (see TTextStore).
  int storeLimit = TTextStore::kMaxCapacity;
};

class TEditorWindow : public platform::TOwnerWindow {
 public:
  // An overlapped window with both scroll bars at [rect] (screen
  // coordinates); the caret starts [skipLines] lines down.
  TEditorWindow(platform::Window* parent, std::string title, platform::Rect rect, int skipLines,
                EditorOptions options);
  ~TEditorWindow() override;

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;
  void SetupWindow() override;
  void Paint(platform::PaintContext& pc) override;

  // Sets CancelTracking and shows the error (46, 47) over the window.
  virtual void ReportEditorError(int errorNumber);
  // What a derived editor does with its text when it is to take effect;
  // the plain editor's owner reads the text back itself.
  virtual void ApplyText() {}
  // The accelerators that make keys this editor's commands while it has
  // the focus: the main window's current table, whose commands the editor
  // does not know go on to the main window.
  virtual const platform::AcceleratorTable* KeyTable() const;

  // ---- the text, for the owner ----
  // An empty text of one line; false (error 46 reported) without memory.
  bool ClearText();
  // Inserts [text] at the current line's position and moves past it, so
  // that successive calls append in order.
  bool AppendText(std::string_view text);
  bool EnsureFinalLineBreak();
  // The caret to the start, then SkipLines lines down.
  void ResetCaret();
  int LineCount();
  // The 0-based text offset of the row's first character.
  int LineStartPos(int row);
  int LineLengthOf(int row);
  // The text between 0-based offsets [from, to).
  std::string CopyRange(int from, int to);
  // The whole text with the current line written back.
  std::string WholeText();
  bool IsModified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  // Selects store positions from..to (the caret at [to]).
  void SelectRange(int from, int to);
  // Replaces the selection (if any) by [text] at the caret and moves the
  // caret past it.
  bool InsertTextAtCaret(std::string_view text);

  // ---- commands ----
  // Runs an editor command; false for a number the editor does not know.
  bool DoCommand(std::uint16_t command);
  // Whether the command can act now (the menu state).
  bool CommandEnabled(std::uint16_t command);
  bool CanUndo() const { return !undo_.Empty(); }

  // ---- state, for the owner and the tests ----
  TTextStore& Store() { return *store_; }
  const std::string& LineBuffer() const { return lineBuffer_; }
  int CaretRow() const { return caretRow_; }
  int CaretCol() const { return caretCol_; }
  int DesiredCol() const { return desiredCol_; }
  // The caret's store position.
  int CaretPos() const { return curLinePos_ + caretCol_; }
  int TopRow() const { return topRow_; }
  int ScrollX() const { return scrollX_; }
  int MaxScrollX() const { return maxScrollX_; }
  int MaxScrollY() const { return maxScrollY_; }
  int ClientCols() const { return clientCols_; }
  int ClientRows() const { return clientRows_; }
  int CharWidth() const { return charWidth_; }
  int LineHeight() const { return lineHeight_; }
  int MarginX() const { return marginX_; }
  int MarginY() const { return marginY_; }
  bool HasSelection() const { return hasSelection_; }
  const EditorSelection& Selection() const { return sel_; }
  bool AutoIndent() const { return autoIndent_; }
  bool Highlight() const { return highlight_; }
  bool Dragging() const { return dragging_; }
  FindData& FindRecord() { return find_; }
  // The point (client coordinates) of a row and column's top-left corner.
  platform::Point PointOf(int row, int column) const;

 protected:
  // The popup box editor: no scroll bars, its own style.
  TEditorWindow(platform::Window* parent, std::string title, std::uint32_t style, platform::Rect rect,
                int skipLines, EditorOptions options, bool scrollBars);

  // ---- the line buffer ----
  bool Commit();
  void Load();
  // The store position of a row, walked from the nearer of the start and
  // the current line.
  int PositionOfRow(int row);
  // Makes [row] the current line (committing first); false when the commit
  // failed.
  bool GoToRow(int row);
  // The current line after a change of the store: from the caret's position.
  void SetCaretPos(int pos);
  std::string_view RowText(int row, int pos);

  // ---- painting and scrolling ----
  void MeasureFont();
  void ComputeLimits();
  void UpdateScrollBars();
  // Recomputes the limits and updates the bars when they changed.
  void RefreshLimits();
  void ScrollTo(int column, int row);
  void ScrollToCaret();
  void PaintLines(int screenRow, int pos, int count);
  void PaintRows(platform::Surface& surface, const platform::Rect& clip, int screenRow, int pos, int count);
  void RepaintFromCaret(int n);
  void RepaintRow() { RepaintFromCaret(1); }
  void RepaintAll();
  void RepaintRows(int firstRow, int lastRow);
  void OpenRowBelow(int n);
  void CloseRowBelow(int n);
  // The caret: the inversion of a 2-pixel bar, drawn over what painting
  // drew. It is hidden before anything moves or repaints pixels under it.
  std::optional<platform::Rect> CaretRect() const;
  void HideCaret();
  void ShowCaret();
  void PlaceCaret();

  // ---- editing (keys and mouse) ----
  void UpdateSelection(bool extend);
  void NoSelection();
  void MoveEnded(bool extend);
  bool CaretBefore(int rowA, int colA, int rowB, int colB) const {
    return rowA < rowB || (rowA == rowB && colA < colB);
  }
  void KeyLeft(bool ctrl);
  void KeyRight(bool ctrl);
  void WordLeft();
  void WordRight();
  void KeyUpDown(int step);
  void KeyPage(int direction);
  void DeleteAtCaret();
  bool DeleteSelection();
  void SplitLine();
  void Backspace();
  void Unindent();
  void Tab();
  void TypeChar(char c);
  // Whether the current line may grow by [extra] characters.
  bool LineHasRoom(int extra) const;
  struct Cell {
    int row = 0;
    int col = 0;
  };
  Cell CellAt(platform::Point p) const;
  bool PointInSelection(platform::Point p) const;
  bool CellInSelection(Cell c) const;
  void ClickAt(platform::Point p, bool shift, bool ctrl);
  void WordClickAt(platform::Point p, bool shift, bool ctrl);
  void DragTo(platform::Point p, bool ctrl);
  void DropSelection();
  void ToggleDropMark();
  bool AutoScroll(platform::Point p);
  // One step of the mouse while the button is down.
  void TrackTo(platform::Point p, bool ctrl, bool scrolled);
  void EndTracking();

  // ---- commands ----
  bool SaveUndo();
  void LowerUndoStart();
  void UndoCommand();
  void CopyCommand(bool cut);
  void PasteCommand();
  void FindCommand(bool replace);
  int Search(const std::string& text, bool matchCase, int start);
  void SearchAgain();
  // Whether Ctrl and C are held down now (read from the key-state table).
  bool StopKeysHeld();
  void ChooserCommand(bool byName);
  std::string WordBeforeCaret(int& wordEnd);

  // ---- messages ----
  platform::LResult OnSetFocus(platform::Message& m);
  platform::LResult OnKillFocus(platform::Message& m);
  platform::LResult OnSize(platform::Message& m);
  platform::LResult OnGetMinMaxInfo(platform::Message& m);
  platform::LResult OnVScroll(platform::Message& m);
  platform::LResult OnHScroll(platform::Message& m);
  platform::LResult OnSetCursor(platform::Message& m);
  platform::LResult OnKeyDown(platform::Message& m);
  platform::LResult OnChar(platform::Message& m);
  platform::LResult OnLButtonDown(platform::Message& m);
  platform::LResult OnMouseMove(platform::Message& m);
  platform::LResult OnLButtonUp(platform::Message& m);
  platform::LResult OnLButtonDblClk(platform::Message& m);
  platform::LResult OnRButtonDown(platform::Message& m);
  platform::LResult OnTimer(platform::Message& m);
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnInitMenu(platform::Message& m);
  platform::LResult OnTypeText(platform::Message& m);
  platform::LResult OnDestroy(platform::Message& m);

  EditorOptions options_;
  bool hasScrollBars_ = true;
  // The popup puts its box mode here; Enter reacts to it.
  std::uint8_t mode_ = 0;
  bool autoIndent_ = true;
  bool highlight_ = true;
  // The smallest size the window can be dragged to when it has no scroll
  // bars.
  int minTrackWidth_ = 0, minTrackHeight_ = 0;
  raster::Font font_;
  int charWidth_ = 8;
  int lineHeight_ = 15;
  int clientCols_ = 0, clientRows_ = 0;
  int scrollX_ = 0, topRow_ = 0;
  int maxScrollX_ = 0, maxScrollY_ = 0;
  int curLinePos_ = 1;
  int caretCol_ = 0;
  int desiredCol_ = 0;
  int caretRow_ = 0;
  std::unique_ptr<TTextStore> store_;
  bool alive_ = true;
  platform::Rect textRect_;
  std::string lineBuffer_;
  bool modified_ = false;
  EditorSelection sel_;
  bool hasSelection_ = false;
  int savedRow_ = 0, savedCol_ = 0;
  bool dragCopy_ = false, dragging_ = false;
  int dropCol_ = 0, dropRow_ = 0;
  bool dropShown_ = false;
  std::uint8_t undoGroup_ = 0;
  int undoStart_ = 0, undoEnd_ = 0;
  TTextSnapshot undo_;
  FindData find_;
  bool isReplace_ = false;
  bool wordMode_ = false, cancelTracking_ = false;
  int skipLines_ = 0;
  int marginX_ = 3, marginY_ = 3;
  bool focused_ = false;
  std::optional<platform::Rect> caretShown_;
  // The mouse: a press with the button still down.
  bool tracking_ = false;
  bool trackingCtrl_ = false;
  platform::Point lastPointer_;
};

}  // namespace kestrawn::environment
