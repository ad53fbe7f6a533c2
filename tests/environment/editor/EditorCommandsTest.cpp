// The editor's commands: undo groups, the clipboard, find and replace
// through the real dialogs worked from inside their modal runs, the
// replace-all stop keys, the chooser keys and the menu state.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "environment/EnvironmentResources.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/system/Clipboard.h"
#include "platform/window/Dialog.h"
#include "tests/environment/editor/EditorFixture.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using platform::testing::ClickItem;
using platform::testing::TypeInto;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// Runs [script] in every dialog that opens while it exists, and keeps the
// template names in the order the dialogs opened.
class DialogScript {
 public:
  explicit DialogScript(std::function<void(TemplateDialog&)> script) {
    old_ = SetDialogTestHook([this, script = std::move(script)](Dialog& d) {
      auto& t = static_cast<TemplateDialog&>(d);
      opened.push_back(t.Template().name);
      script(t);
      if (!d.Ended()) {
        ADD_FAILURE() << "the dialog was left open";
        d.EndDialog(IDCANCEL);
      }
    });
  }
  ~DialogScript() { SetDialogTestHook(old_); }
  std::vector<std::string> opened;

 private:
  std::function<void(Dialog&)> old_;
};

class EditorCommandsTest : public testing::EditorFixture {};

TEST_F(EditorCommandsTest, OneUndoTakesBackTheEditsSinceTheLastMoveAndASecondBringsThemBack) {
  TEditorWindow& e = Open("");
  EXPECT_FALSE(e.CommandEnabled(cmEditUndo));
  Type("ab");
  Key(vk::Left);
  Type("cd");
  EXPECT_EQ(Text(), "acdb\r\n");
  EXPECT_TRUE(e.CommandEnabled(cmEditUndo));
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "ab\r\n");
  EXPECT_EQ(Caret(), std::make_pair(0, 1));
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "acdb\r\n");
  EXPECT_EQ(Caret(), std::make_pair(0, 3));

  // Three deletions in a row are one group; undo puts the caret where the
  // first one happened.
  Fill("abcdef\r\nline\r\n");
  PutCaret(0, 1);
  Key(vk::Delete);
  Key(vk::Delete);
  Key(vk::Delete);
  EXPECT_EQ(Text(), "aef\r\nline\r\n");
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "abcdef\r\nline\r\n");
  EXPECT_EQ(Caret(), std::make_pair(0, 1));

  // Typing after deleting, without a move between, joins the deletion's
  // group; a deletion after typing starts its own.
  PutCaret(1, 4);
  Type("\b\b");
  Type("xyz");
  EXPECT_EQ(Text(), "abcdef\r\nlixyz\r\n");
  Type("\b");
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "abcdef\r\nlixyz\r\n");
  e.DoCommand(cmEditUndo);
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "abcdef\r\nlixyz\r\n");
  // Typing over a selection: undo brings the selection's text back.
  Key(vk::Home, false, true);
  Key(vk::End, true);
  Type("Z");
  EXPECT_EQ(Text(), "Z\r\nlixyz\r\n");
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "abcdef\r\nlixyz\r\n");
}

TEST_F(EditorCommandsTest, CutCopyAndPasteGoThroughTheClipboard) {
  TEditorWindow& e = Open("ab cd\r\nxy\r\n");
  EXPECT_FALSE(e.CommandEnabled(cmEditCopy));
  PutCaret(0, 1);
  for (int i = 0; i < 3; ++i) Key(vk::Right, true);
  EXPECT_TRUE(e.CommandEnabled(cmEditCut));
  e.DoCommand(cmEditCopy);
  EXPECT_EQ(GetClipboardText(), std::optional<std::string>("b c"));
  e.DoCommand(cmEditCut);
  EXPECT_EQ(Text(), "ad\r\nxy\r\n");
  EXPECT_TRUE(e.CommandEnabled(cmEditPaste));

  // Two lines: the caret ends after the last character pasted.
  ASSERT_TRUE(SetClipboardText("12\r\n345"));
  PutCaret(1, 1);
  e.DoCommand(cmEditPaste);
  EXPECT_EQ(Text(), "ad\r\nx12\r\n345y\r\n");
  EXPECT_EQ(Caret(), std::make_pair(2, 3));
  // Text that ends with its line break leaves the caret at the start of
  // the next line, inside the text.
  ASSERT_TRUE(SetClipboardText("top\r\n"));
  PutCaret(0, 0);
  e.DoCommand(cmEditPaste);
  EXPECT_EQ(Text(), "top\r\nad\r\nx12\r\n345y\r\n");
  EXPECT_EQ(Caret(), std::make_pair(1, 0));
  EXPECT_LE(e.CaretCol(), static_cast<int>(e.LineBuffer().size()));
  // Lone line feeds and returns become line breaks of the text.
  ASSERT_TRUE(SetClipboardText("p\nq\rr"));
  Key(vk::End, false, true);
  e.DoCommand(cmEditPaste);
  EXPECT_EQ(Text(), "top\r\nad\r\nx12\r\n345yp\r\nq\r\nr\r\n");
  EXPECT_EQ(e.LineCount(), 6);
  // A paste is undone as one edit.
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "top\r\nad\r\nx12\r\n345y\r\n");
}

TEST_F(EditorCommandsTest, FindMatchesCaseOnlyWhenAskedAndTellsWhenNothingIsFound) {
  TEditorWindow& e = Open("to sq\r\nFORWARD 10\r\nforward 20\r\n");
  {
    DialogScript script([](TemplateDialog& d) {
      TypeInto(d, 100, "forward");
      ClickItem(d, IDOK);
    });
    e.DoCommand(cmEditFind);
    EXPECT_EQ(script.opened, std::vector<std::string>{"32528"});
  }
  EXPECT_EQ(Selected(), "FORWARD");
  EXPECT_EQ(e.Selection().startRow, 1);
  e.FindRecord().matchCase = true;
  e.DoCommand(cmEditFindNext);
  EXPECT_EQ(Selected(), "forward");
  EXPECT_EQ(e.Selection().startRow, 2);
  // The next search finds nothing after it and says so with the text.
  std::string notice;
  {
    DialogScript script([&](TemplateDialog& d) {
      notice = d.GetDlgItemText(101);
      ClickItem(d, IDOK);
    });
    e.DoCommand(cmEditFindNext);
    EXPECT_EQ(script.opened, std::vector<std::string>{"OZNAM"});
  }
  EXPECT_NE(notice.find("'forward'"), std::string::npos) << notice;
}

TEST_F(EditorCommandsTest, ReplaceAllWithoutQuestionsReplacesEveryHitFromTheCaretOn) {
  TEditorWindow& e = Open("fd 1\r\nfd 2 fd 3\r\nFD 4\r\n");
  PutCaret(0, 2);
  DialogScript script([](TemplateDialog& d) {
    TypeInto(d, 100, "fd");
    TypeInto(d, 102, "forward");
    ClickItem(d, 103);
    ClickItem(d, IDOK);
  });
  e.DoCommand(cmEditReplace);
  // No notice at the end: the replace dialog was the only one.
  EXPECT_EQ(script.opened, std::vector<std::string>{"32529"});
  EXPECT_EQ(Text(), "fd 1\r\nforward 2 forward 3\r\nforward 4\r\n");
  e.DoCommand(cmEditUndo);
  EXPECT_EQ(Text(), "fd 1\r\nfd 2 fd 3\r\nFD 4\r\n");
}

TEST_F(EditorCommandsTest, EachReplacementIsAskedForAndCancelStops) {
  TEditorWindow& e = Open("a x a x a x a\r\n");
  std::vector<int> answers{IDYES, IDNO, IDYES, IDCANCEL};
  std::size_t asked = 0;
  DialogScript script([&](TemplateDialog& d) {
    if (d.Template().name == "32529") {
      TypeInto(d, 100, "a");
      TypeInto(d, 102, "B");
      ClickItem(d, 103);
      ClickItem(d, 104);
      ClickItem(d, IDOK);
      return;
    }
    ASSERT_LT(asked, answers.size());
    EXPECT_EQ(d.GetDlgItemText(101), ResourceText(kTextReplaceQuestion));
    ClickItem(d, answers[asked++]);
  });
  e.DoCommand(cmEditReplace);
  EXPECT_EQ(asked, 4u);
  EXPECT_EQ(Text(), "B x a x B x a\r\n");
}

// Ctrl+C held down between two rounds ends a replace-all; the key state is
// what the window system reported, read without dispatching anything.
TEST_F(EditorCommandsTest, CtrlCHeldDownStopsAReplaceAll) {
  TEditorWindow& e = Open("n n n n\r\n");
  e.FindRecord().findText = "n";
  e.FindRecord().replaceText = "m";
  e.FindRecord().replaceAll = true;
  DialogScript script([](TemplateDialog& d) { ClickItem(d, IDOK); });
  NoteKeyState(vk::Control, true);
  NoteKeyState('C', true);
  e.DoCommand(cmEditReplace);
  NoteKeyState('C', false);
  NoteKeyState(vk::Control, false);
  EXPECT_EQ(Text(), "m n n n\r\n");
  e.DoCommand(cmEditFindNext);
  EXPECT_EQ(Text(), "m m m m\r\n");
}

TEST_F(EditorCommandsTest, ChooserAnswersGoInAtTheWordBeforeTheCaretWithBlanks) {
  struct Asked {
    std::string word;
    bool byName;
  };
  std::vector<Asked> asked;
  EditorOptions o = Options();
  o.chooser = [&](TEditorWindow&, std::string_view word, bool byName) -> std::optional<std::string> {
    asked.push_back({std::string(word), byName});
    return std::string("100");
  };
  TEditorWindow& e = Open("forward\r\nfd\r\n", o);
  PutCaret(0, 3);
  e.DoCommand(cmEditChooser);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].word, "for");
  EXPECT_FALSE(asked[0].byName);
  EXPECT_EQ(e.LineBuffer(), "for 100 ward");
  EXPECT_EQ(e.CaretCol(), 8);
  EXPECT_TRUE(e.IsModified());
  // At the end of a line no blank follows; the right button asks by name.
  PutCaret(1, 2);
  e.Send(WM_RBUTTONDOWN, MK_RBUTTON, CellPoint(1, 2));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].word, "fd");
  EXPECT_TRUE(asked[1].byName);
  EXPECT_EQ(Text(), "for 100 ward\r\nfd 100\r\n");
  // An answer of nothing changes nothing.
  o.chooser = [](TEditorWindow&, std::string_view, bool) -> std::optional<std::string> { return std::nullopt; };
  TEditorWindow& quiet = Open("fd\r\n", o);
  PutCaret(0, 2);
  quiet.DoCommand(cmEditChooser);
  EXPECT_EQ(Text(), "fd\r\n");
  EXPECT_FALSE(quiet.IsModified());
}

}  // namespace
}  // namespace kestrawn::environment
