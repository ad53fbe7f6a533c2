// define, text, the "to" reader and the printouts.
#include <gtest/gtest.h>

#include <string>

#include "core/heap/Allocator.h"
#include "tests/workspace/WorkspaceSession.h"

namespace kestrawn::test {
namespace {

using core::At;
using core::kNil;
using core::WordRecord;

// Runs Logo source lines through a session and checks how procedures are defined, read back as
// text, printed and edited. Run hands back an error code, with 0 for success, while Lines hands
// back the text the session wrote. Where neither shows enough, a test reads the word's record or
// the session state directly. GoogleTest builds the fixture anew for each test, so definitions
// carry over between the steps of one test but not into the next.
class DefinitionsTest : public ::testing::Test {
 protected:
  const WordRecord* Rec(std::string_view name) { return At<WordRecord>(s.L, s.Record(name)); }

  // What a printout writes into the memory sink, where it is Logo source.
  template <class F>
  std::string ToMemory(F&& print) {
    // Only the mode is saved and put back. The memory text is emptied before and after, so
    // whatever it held earlier is lost.
    std::uint8_t mode = s.L.out.mode;
    s.L.out.memory.clear();
    s.L.out.mode = core::kSinkMemory;
    print();
    std::string text = s.L.out.memory;
    s.L.out.mode = mode;
    s.L.out.memory.clear();
    return text;
  }

  WorkspaceSession s;
};

TEST_F(DefinitionsTest, DefineAndTextRoundTrip) {
  // A last input written as a list marks the collecting form, and its number becomes the input
  // count: [a [2]] gives 2, and [a []] gives 0. Plain names are simply counted, so [a b] also
  // gives 2 but leaves the flag clear.
  struct Case {
    const char* text;
    std::uint8_t inputs;
    bool collecting;
  } cases[] = {
      {"[[a b][print :a][print :b]]", 2, false},
      {"[[][print 1]]", 0, false},
      {"[[a [2]][print :a]]", 2, true},
      {"[[a []][print :a]]", 0, true},
      {"[[x]]", 1, false},
  };
  // Every case redefines the same word, so stale state would show: [[x]] follows two collecting
  // forms and must clear the flag as well as set the count to 1.
  for (const Case& c : cases) {
    EXPECT_EQ(s.Run(std::string("define \"f ") + c.text), 0) << c.text;
    EXPECT_EQ(Rec("f")->inputs, c.inputs) << c.text;
    EXPECT_EQ((Rec("f")->flags & core::kFlagExtraInputs) != 0, c.collecting) << c.text;
    EXPECT_EQ(s.Shown("text \"f"), c.text);
  }
  EXPECT_EQ(s.Shown("text \"nothing"), "[]");
  EXPECT_EQ(s.Shown("text \"forward"), "[]");
}

TEST_F(DefinitionsTest, DefineRefusesBadTextsAndChangesNothing) {
  // A valid definition is set up first, because several refused lines below target this same word.
  // Its text is compared after the loop to show that a failed define leaves the old one whole.
  s.Lines({"define \"keep [[] [output 1]]"});
  struct Case {
    const char* line;
    std::uint16_t error;
  } cases[] = {
      {"define \"3 [[] [print 1]]", 42},
      {"define \"a\\ b [[] [print 1]]", 42},
      {"define [x] [[] [print 1]]", core::kErrNotAWord},
      {"define \"keep \"word", core::kErrNotAList},
      {"define \"keep []", core::kErrEmptyList},
      {"define \"keep [a]", core::kErrBadForOrLet},
      {"define \"keep [[] print]", core::kErrBadForOrLet},
      {"define \"keep [[a [1 2]]]", core::kErrBadForOrLet},
      {"define \"keep [[[1] b]]", core::kErrPictureForWord},
      {"define \"keep [[a [300]]]", 6},
      {"define \"forward [[n] [print :n]]", 11},
      {"define \"to [[] []]", 11},
      {"define \"end [[] []]", 11},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Run(c.line), c.error) << c.line;
  EXPECT_EQ(s.Shown("text \"keep"), "[[][output 1]]");
}

TEST_F(DefinitionsTest, DefiningOverARunningProcedureKeepsTheOldText) {
  // The procedure replaces itself while it is running. The define must fail, so the text read
  // afterwards is still the one that contains the define line.
  s.Lines({"to self", "define \"self [[] [print 2]]", "end"});
  EXPECT_EQ(s.Run("self"), 0x081D);
  EXPECT_EQ(s.Shown("text \"self"), "[[][define \"self [[][print 2]]]]");
}

TEST_F(DefinitionsTest, ChangeBitsOfDefinitions) {
  s.Lines({"to p", "end"});
  EXPECT_EQ(Rec("p")->change, core::kProcedureChanged | core::kProcedureCreated);
  // The bits left by the first definition are cleared, so that what is read after the redefinition
  // comes from it alone: changed, but not created.
  At<WordRecord>(s.L, s.Record("p"))->change = 0;
  s.L.dict.workspaceModified = false;
  EXPECT_EQ(s.Run("define \"p [[] [print 1]]"), 0);
  EXPECT_EQ(Rec("p")->change, core::kProcedureChanged);
  EXPECT_TRUE(s.L.dict.workspaceModified);
}

TEST_F(DefinitionsTest, ToAtTheCommandLineReadsTheBodyAndAnnouncesIt) {
  // The comment on the title line and the blank body line both vanish from the stored text, and
  // the input names lose their colons there.
  EXPECT_EQ(s.Lines({"to foo :a :b ; a comment", "print :a", "", "print :b", "end", "foo 1 2"}),
            "foo defined\n1\n2\n");
  EXPECT_EQ(s.Shown("text \"foo"), "[[a b][print :a][print :b]]");
  // Typing to foo again while foo is defined fails, and is reported at once.
  EXPECT_EQ(s.Lines({"to foo"}), "Error: foo is already defined\n");
  EXPECT_EQ(s.Shown("text \"foo"), "[[a b][print :a][print :b]]");
}

TEST_F(DefinitionsTest, TheTitleLineIsChecked) {
  std::string many = "to many";
  for (int i = 0; i < 256; ++i) many += " :p" + std::to_string(i);
  struct Case {
    std::string line;
    std::uint16_t error;
  } cases[] = {
      {"to", 7},
      {"to \"foo", 42},
      {"to 3", 42},
      {"to [x]", core::kErrPictureForWord},
      {"to forward", 11},
      {"to end", 11},
      {"to f :a [1 2]", core::kErrBadForOrLet},
      {"to f [a] :b", core::kErrPictureForWord},
      {many, 23},
  };
  for (const Case& c : cases) {
    // Error code, queued input and earlier output are dropped before each case, so the output
    // check below sees only what this title line caused.
    s.L.errors.code = 0;
    s.host.input.clear();
    s.Output();
    // The error is reported at once.
    EXPECT_EQ(s.Run(c.line), 0) << c.line;
    EXPECT_NE(s.Output(), "") << c.line;
  }
}

TEST_F(DefinitionsTest, ThePrimitivesOptionLetsToRedefineWithTheSameInputs) {
  s.Lines({"setlogo [primitives 0]"});
  s.host.input = {"end"};
  EXPECT_EQ(s.Run("to forward :a :b"), 0);
  // Both attempts return 0, so the code cannot tell them apart. The record does: with two inputs
  // the definition stays nil, with one it is filled in.
  EXPECT_EQ(core::Node{Rec("forward")->definition}, kNil);
  s.host.input = {"print :n", "end"};
  EXPECT_EQ(s.Run("to forward :n"), 0);
  EXPECT_NE(core::Node{Rec("forward")->definition}, kNil);
}

TEST_F(DefinitionsTest, TheCollectingFormPrintsItsListInTheTitle) {
  s.Lines({"define \"c [[a [2]] [print :a]]"});
  EXPECT_EQ(s.Lines({"po \"c"}), "to c :a [2]\n print :a\nend\n\n");
  EXPECT_EQ(s.Lines({"pots"}), "to c :a [2]\n");
}

TEST_F(DefinitionsTest, PoPrintsProceduresVariablesPropertyListsAndOtherElements) {
  s.Lines({"to sq :n", "output :n * :n", "end", "make \"x [1 2]", "pprop \"pl \"colour \"red"});
  // The prefix picks what is printed: a bare name the procedure, a colon the variable, a quote the
  // property list. A list element matches none of these and is printed as it stands.
  EXPECT_EQ(s.Lines({"po [sq :x \"pl [7 8]]"}),
            "to sq :n\n output :n * :n\nend\n\n:x is [1 2]\npl colour is red\n[7 8]\n");
  EXPECT_EQ(s.Run("po \"nothing"), 4);
  EXPECT_EQ(s.Run("po \":nothing"), 3);
  EXPECT_EQ(s.Run("po \"\"nothing"), 34);
  EXPECT_EQ(s.Run("po \"forward"), 0x010B);
}

TEST_F(DefinitionsTest, PrintoutsToMemoryAreInstructions) {
  s.Lines({"make \"v [a \"b :c]", "make \"w \"a\\ b", "make \"n 3", "pprop \"pl \"colour \"red", "pprop \"pl \"size 4"});
  auto print = [&](std::string_view name) {
    return ToMemory([&] { core::PrintVariable(s.L, s.Record(name)); });
  };
  EXPECT_EQ(print("v"), "make \"v [a \"b :c]\r\n");
  EXPECT_EQ(print("n"), "make \"n 3\r\n");
  s.L.out.mode = core::kSinkMemory | core::kSinkEscapes;
  std::string escaped = ToMemory([&] {
    // ToMemory sets the mode to the memory sink alone just before calling this, so the escapes
    // flag has to be added inside the callback to take effect.
    s.L.out.mode |= core::kSinkEscapes;
    core::PrintVariable(s.L, s.Record("w"));
  });
  EXPECT_EQ(escaped, "make \"w \"a\\ b\r\n");
  std::string plist = ToMemory([&] {
    core::PrintPlist(s.L, At<WordRecord>(s.L, s.Record("pl"))->name, At<WordRecord>(s.L, s.Record("pl"))->plist);
  });
  // The size property was added last but is written first.
  EXPECT_EQ(plist, "pprop \"pl \"size 4\r\npprop \"pl \"colour \"red\r\n");
}

TEST_F(DefinitionsTest, AVariableHoldingAPictureWritesNothingToMemory) {
  core::Node picture = core::NewWord(s.L, core::kPicture, 0);
  // Keeps the picture rooted while the name word is being allocated.
  core::Rooted r(s.L, picture);
  core::SetVariable(s.L, picture, core::MakeTextWord(s.L, "pic"));
  EXPECT_EQ(ToMemory([&] { core::PrintVariable(s.L, s.Record("pic")); }), "");
  // On the console it is shown.
  EXPECT_NE(s.Lines({"po \":pic"}), "");
}

TEST_F(DefinitionsTest, PotsListsTheVisibleTitles) {
  s.Lines({"to b :x", "end", "to a", "end", "to hidden", "end", "bury \"hidden"});
  // The title of b was defined first but is listed second, and the buried procedure is left out.
  EXPECT_EQ(s.Lines({"pots"}), "to a\nto b :x\n");
}

TEST_F(DefinitionsTest, ToAndEndInsideARunAreRefused) {
  EXPECT_EQ(s.Run("run [to]"), 0x0510);
  EXPECT_EQ(s.Run("run [end]"), core::kErrStrayEnd);
}

TEST_F(DefinitionsTest, EditKeepsTheNamesForTheEditor) {
  EXPECT_EQ(s.Run("edit [a b]"), 0);
  EXPECT_EQ(s.Show(s.L.workspace.editNames), "[a b]");
  EXPECT_EQ(s.Run("(edit \"c 300)"), 6);
  EXPECT_EQ(s.Run("(edit \"c 3)"), 0);
  // A single name is kept as a word, not wrapped in a list.
  EXPECT_EQ(s.Show(s.L.workspace.editNames), "c");
}

TEST_F(DefinitionsTest, EditShowsThePrintoutsAndLoadsBackAChangedText) {
  s.Lines({"to sq :n", "fd :n", "end"});
  // Unchanged: nothing is loaded back.
  EXPECT_EQ(s.Run("edit [sq newp]"), 0);
  // An assertion that stops the test, because the next lines index the first request.
  ASSERT_EQ(s.host.editRequests.size(), 1u);
  EXPECT_EQ(s.host.editRequests[0].title, "sq newp");
  // The undefined name gets an empty procedure to fill in.
  EXPECT_EQ(s.host.editRequests[0].text, "to sq :n\r\n fd :n\r\nend\r\n\r\nto newp\r\nend\r\n\r\n");
  // The changed text replaces the old definition and makes the new one.
  s.host.edited = "to sq :n\r\nrt :n\r\nend\r\nto newp\r\nsq 5\r\nend\r\n";
  EXPECT_EQ(s.Run("edit \"sq"), 0);
  // The two announcements come from the edit above, whose output was still waiting to be read.
  EXPECT_EQ(s.Lines({"show text \"sq", "show text \"newp"}),
            "sq defined\nnewp defined\n[[n][rt :n]]\n[[][sq 5]]\n");
  // A procedure that runs edit goes on, and no editor opens.
  s.Lines({"to doedit", "edit \"sq", "print \"after", "end"});
  EXPECT_EQ(s.Lines({"doedit"}), "after\n");
  // The two requests are those of the top-level edits.
  EXPECT_EQ(s.host.editRequests.size(), 2u);
  // A primitive's name is refused as po refuses it, and no editor opens.
  EXPECT_EQ(s.Run("edit \"forward"), 0x010B);
  EXPECT_EQ(s.host.editRequests.size(), 2u);
  // An error in the text taken back is left for the top level to report.
  s.host.edited = "to broken\r\nend\r\nend\r\n";
  EXPECT_EQ(s.Run("edit \"broken"), core::kErrStrayEnd);
}

TEST_F(DefinitionsTest, StripColonsCopiesTheList) {
  core::Node params = core::ParseTextToList(s.L, ":a b :c");
  core::Rooted r(s.L, params);
  core::Node stripped = core::StripColons(s.L, params);
  EXPECT_EQ(s.Show(stripped), "[a b c]");
  // The colons are still there, so the stripping built new cells and did not alter its argument.
  EXPECT_EQ(s.Show(params), "[:a b :c]");
}

}  // namespace
}  // namespace kestrawn::test
