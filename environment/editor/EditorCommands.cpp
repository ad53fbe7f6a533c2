// The editor's commands: cut, copy and paste through the clipboard,
// single-level undo (which is also redo), find and replace, the chooser
// keys, the option toggles and the menu state.
//
// Undo keeps one copy of the whole text, taken when an undo group starts:
// typing and inserting start group 1 when no group runs, deleting starts
// group 2 whenever the running group is another, drops always take a copy,
// and a plain caret move ends the group. So one undo takes back everything
// since the last move or the last change of kind, and a second one brings
// it back.
#include <QCursor>

#include "environment/EnvironmentResources.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/MessageBoxes.h"
#include "environment/editor/EditorWindow.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"
#include "platform/window/Dialog.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// The wait cursor for the time of a search.
struct WaitCursor {
  WaitCursor() { PushCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { PopCursor(); }
};

// A text by number with its "%s" replaced by [argument].
std::string Formatted(std::uint16_t number, std::string_view argument) {
  std::string text = ResourceText(number);
  if (std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

}  // namespace

// ---- undo ----

bool TEditorWindow::SaveUndo() {
  if (!Commit() || !store_->SaveSnapshot(undo_)) {
    ReportEditorError(kErrEditorNoUndo);
    return false;
  }
  undoStart_ = undoEnd_ = CaretPos();
  return true;
}

void TEditorWindow::UndoCommand() {
  if (undo_.Empty() || !Commit()) return;
  const int before = CaretPos();
  if (!store_->SwapWithSnapshot(undo_)) {
    ReportEditorError(kErrEditorNoRoom);
    return;
  }
  // The current line's place belongs to the other text now.
  curLinePos_ = 1;
  caretRow_ = caretCol_ = 0;
  Load();
  hasSelection_ = false;
  SelectRange(undoStart_, undoEnd_);
  undoStart_ = undoEnd_ = before;
  undoGroup_ = 0;
  modified_ = true;
}

// ---- the clipboard ----

void TEditorWindow::CopyCommand(bool cut) {
  if (!hasSelection_ || !Commit()) return;
  const int from = PositionOfRow(sel_.startRow) + sel_.startCol;
  const int to = PositionOfRow(sel_.endRow) + sel_.endCol;
  if (!SetClipboardText(store_->CopyOut(from, to))) return;
  if (cut) DeleteAtCaret();
  desiredCol_ = caretCol_;
}

void TEditorWindow::PasteCommand() {
  if (!Commit()) return;
  const std::optional<std::string> text = GetClipboardText();
  if (!text) return;
  if (hasSelection_ && undoGroup_ == 0) {
    if (!SaveUndo()) return;
    undoGroup_ = 1;
  }
  if (!DeleteSelection()) return;
  if (undoGroup_ == 0 && !SaveUndo()) return;
  undoGroup_ = 1;
  const int pos = CaretPos();
  if (!store_->InsertText(pos, *text)) {
    ReportEditorError(kErrEditorNoRoom);
    return;
  }
  // The caret goes right after the last character pasted, on whichever
  // line that is.
  SetCaretPos(pos + static_cast<int>(NormalizeLineBreaks(*text).size()));
  modified_ = true;
  RepaintAll();
  ScrollToCaret();
  desiredCol_ = caretCol_;
}

bool TEditorWindow::InsertTextAtCaret(std::string_view text) {
  if (!DeleteSelection() || !Commit()) return false;
  const int pos = CaretPos();
  if (!store_->InsertText(pos, text)) {
    ReportEditorError(kErrEditorNoRoom);
    return false;
  }
  const std::string stored = NormalizeLineBreaks(text);
  SetCaretPos(pos + static_cast<int>(stored.size()));
  modified_ = true;
  if (stored.find('\r') != std::string::npos) RepaintAll();
  else RepaintRow();
  ScrollToCaret();
  desiredCol_ = caretCol_;
  return true;
}

// ---- find and replace ----

void TEditorWindow::FindCommand(bool replace) {
  if (ExecDialog(std::make_unique<TFindDialog>(this, replace, find_)) != IDOK) return;
  isReplace_ = replace;
  SearchAgain();
}

int TEditorWindow::Search(const std::string& text, bool matchCase, int start) {
  if (!Commit()) {
    NoSelection();
    return -1;
  }
  if (text.empty()) return -1;
  WaitCursor wait;
  if (start == -1) start = hasSelection_ ? PositionOfRow(sel_.endRow) + sel_.endCol : CaretPos();
  const std::string needle = matchCase ? text : AnsiLower(text);
  int pos = store_->LineStart(start);
  int column = start - pos;
  for (;;) {
    const std::string_view line = store_->LineAt(pos);
    const std::string hay = matchCase ? std::string(line) : AnsiLower(line);
    if (std::size_t at = hay.find(needle, static_cast<std::size_t>(column)); at != std::string::npos) {
      const int hit = pos + static_cast<int>(at);
      SelectRange(hit, hit + static_cast<int>(text.size()));
      return hit;
    }
    column = 0;
    if (!store_->NextLine(pos)) return -1;
  }
}

bool TEditorWindow::StopKeysHeld() {
  RefreshKeyState();
  return (IsKeyDown(vk::Control) || KeyNotedDown(vk::Control)) && IsKeyDown('C');
}

void TEditorWindow::SearchAgain() {
  const bool all = isReplace_ && find_.replaceAll;
  for (;;) {
    if (Search(find_.findText, find_.matchCase, -1) < 0) {
      if (!all) ShowNotice(this, Formatted(kTextNotFound, find_.findText), ResourceText(kTextNotFoundCaption));
      return;
    }
    if (isReplace_) {
      int answer = IDYES;
      if (find_.askEach) answer = AskYesNoCancel(this, ResourceText(kTextReplaceQuestion), ResourceText(kTextReplaceCaption));
      if (answer == IDCANCEL) return;
      if (answer == IDYES) {
        if (undoGroup_ == 0 && !SaveUndo()) return;
        undoGroup_ = 1;
        if (!InsertTextAtCaret(find_.replaceText)) return;
      }
    }
    // Ctrl+C, held down between two rounds, stops a replace-all.
    if (!all || StopKeysHeld()) return;
  }
}

// ---- the chooser keys ----

std::string TEditorWindow::WordBeforeCaret(int& wordEnd) {
  int col = std::min(caretCol_, static_cast<int>(lineBuffer_.size()));
  while (col > 0 && (lineBuffer_[static_cast<std::size_t>(col - 1)] == ' ' ||
                     lineBuffer_[static_cast<std::size_t>(col - 1)] == '\0')) {
    --col;
  }
  int start = col;
  while (start > 0 && !IsDelimiter(lineBuffer_[static_cast<std::size_t>(start - 1)])) --start;
  int end = start;
  while (end < caretCol_ && end < static_cast<int>(lineBuffer_.size()) &&
         !IsDelimiter(lineBuffer_[static_cast<std::size_t>(end)])) {
    ++end;
  }
  wordEnd = end;
  return lineBuffer_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void TEditorWindow::ChooserCommand(bool byName) {
  if (!Commit()) return;
  int wordEnd = 0;
  const std::string word = WordBeforeCaret(wordEnd);
  if (!options_.chooser) {
    MessageBeep(0);
    return;
  }
  const WindowId self = Id();
  const std::optional<std::string> answer = options_.chooser(*this, word, byName);
  if (MessageTarget::FromId(self) == nullptr || !alive_ || !answer || answer->empty()) return;
  std::string inserted = *answer;
  if (wordEnd > 0 && lineBuffer_[static_cast<std::size_t>(wordEnd - 1)] != ' ') inserted.insert(0, 1, ' ');
  if (wordEnd < static_cast<int>(lineBuffer_.size())) inserted += ' ';
  if (!LineHasRoom(static_cast<int>(inserted.size()))) {
    ReportEditorError(kErrEditorNoRoom);
    return;
  }
  if (undoGroup_ == 0 && !SaveUndo()) return;
  undoGroup_ = 1;
  NoSelection();
  lineBuffer_.insert(static_cast<std::size_t>(wordEnd), inserted);
  caretCol_ = wordEnd + static_cast<int>(inserted.size());
  if (!Commit()) return;
  modified_ = true;
  ScrollToCaret();
  RepaintRow();
  desiredCol_ = caretCol_;
}

// ---- the commands and the menu ----

bool TEditorWindow::DoCommand(std::uint16_t command) {
  switch (command) {
    case cmEditCut: CopyCommand(true); return true;
    case cmEditCopy: CopyCommand(false); return true;
    case cmEditPaste: PasteCommand(); return true;
    case cmEditDelete: DeleteAtCaret(); return true;
    case cmEditUndo: UndoCommand(); return true;
    case cmEditFind: FindCommand(false); return true;
    case cmEditReplace: FindCommand(true); return true;
    case cmEditFindNext: SearchAgain(); return true;
    case cmEditHighlight:
      highlight_ = !highlight_;
      RepaintAll();
      return true;
    case cmEditIndent:
      autoIndent_ = !autoIndent_;
      return true;
    case cmEditChooser: ChooserCommand(false); return true;
    case cmEditChooserMenu: ChooserCommand(true); return true;
    case cmEditClose: Post(WM_SYSCOMMAND, SC_CLOSE); return true;
    default:
      return false;
  }
}

bool TEditorWindow::CommandEnabled(std::uint16_t command) {
  switch (command) {
    case cmEditUndo: return CanUndo();
    case cmEditPaste: return IsClipboardFormatAvailable(CF_TEXT);
    case cmEditCut:
    case cmEditCopy: return hasSelection_;
    case cmEditDelete:
    case cmEditFind:
    case cmEditReplace:
    case cmEditFindNext:
    case cmEditHighlight:
    case cmEditIndent:
    case cmEditChooser:
    case cmEditChooserMenu:
    case cmEditClose: return true;
    default: return false;
  }
}

LResult TEditorWindow::OnCommand(Message& m) {
  if (DoCommand(CommandId(m))) return 0;
  // The main window's commands (the chooser palette, the entered lines,
  // stop and the rest) reach it from here too.
  TMainWindow* main = TMainWindow::Instance();
  if (main != nullptr && main != static_cast<Window*>(this)) return main->Send(WM_COMMAND, m.wParam, m.lParam);
  return Inherited(TOwnerWindow::Table(), m);
}

LResult TEditorWindow::OnInitMenu(Message& m) {
  if (Menu* menu = GetMenu()) {
    for (std::uint16_t c : {cmEditUndo, cmEditPaste, cmEditCut, cmEditCopy}) {
      menu->Enable(c, CommandEnabled(c) ? MenuState::Enabled : MenuState::Grayed);
    }
    menu->Check(cmEditHighlight, highlight_);
    menu->Check(cmEditIndent, autoIndent_);
  }
  return Inherited(TOwnerWindow::Table(), m);
}

LResult TEditorWindow::OnRButtonDown(Message&) {
  ChooserCommand(true);
  return 0;
}

}  // namespace kestrawn::environment
