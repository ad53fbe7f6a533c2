// The workspace primitives: variables, erasing, burial and its change bits,
// property lists, inc and dec, the listings, erall and bye.
#include <gtest/gtest.h>

#include "tests/workspace/WorkspaceSession.h"

namespace kestrawn::test {
namespace {

using core::At;
using core::kNil;
using core::WordRecord;

// The tests type Logo lines into a session of their own and check the error codes, the printed
// values and the bookkeeping in each word's record. A record holds separate change bits for the
// procedure, the variable and the property list: one says that the thing changed since the clean
// state, another that it was created since then. Erasing and burying depend on that pair, so many
// tests compare the bits before and after a command. A fresh session counts as clean.
class NamesTest : public ::testing::Test {
 protected:
  // A name without a record gives 0, the same as a record without changes, so callers can ask
  // about names that may not exist.
  std::uint16_t Change(std::string_view name) {
    core::Node r = s.Record(name);
    return r == kNil ? 0 : At<WordRecord>(s.L, r)->change;
  }
  std::uint8_t Flags(std::string_view name) {
    core::Node r = s.Record(name);
    return r == kNil ? 0 : At<WordRecord>(s.L, r)->flags;
  }
  void Clean() {
    // A clean state: what exists now counts as saved.
    core::ForEachWord(s.L, [&](core::Node r) { At<WordRecord>(s.L, r)->change = 0; });
    // The flag for the whole workspace is kept apart from the bits of the words, so both have to
    // be reset.
    s.L.dict.workspaceModified = false;
  }

  WorkspaceSession s;
};

TEST_F(NamesTest, MakeThingAndNameAgree) {
  EXPECT_EQ(s.Run("make \"x 3"), 0);
  // name takes the value first and the variable's name second, the reverse of make.
  EXPECT_EQ(s.Run("name [a b] \"y"), 0);
  EXPECT_EQ(s.Shown("thing \"x"), "3");
  EXPECT_EQ(s.Shown(":y"), "[a b]");
  EXPECT_EQ(s.Shown("name? \"x"), "true");
  EXPECT_EQ(s.Shown("name? \"zz"), "false");
  // A variable made since the clean state has both bits. The created bit later lets an erase
  // cancel the change altogether.
  EXPECT_EQ(Change("x"), core::kValueChanged | core::kValueCreated);
  EXPECT_TRUE(s.L.dict.workspaceModified);
}

TEST_F(NamesTest, NameInputsAreCheckedAsNames) {
  // Each row is a line to run and the code it must give. The line is printed with a failed check,
  // because otherwise nothing would tell the rows apart.
  struct Case {
    const char* line;
    std::uint16_t error;
  } cases[] = {
      {"make [a] 1", core::kErrPictureForWord},
      {"make \" 1", core::kErrEmptyWord},
      {"thing \"nothing", 3},
      {"print plist []", core::kErrPictureForWord},
      {"pprop \"a [p] 1", core::kErrPictureForWord},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Run(c.line), c.error) << c.line;
}

TEST_F(NamesTest, EraseTakesProceduresVariablesAndPropertyListsAndStopsAtTheFirstMissing) {
  s.Lines({"to foo", "end", "make \"x 1", "pprop \"y \"p 1", "to bar", "end"});
  // The prefix chooses what is erased: a plain word is a procedure, a colon a variable and a quote
  // a property list.
  EXPECT_EQ(s.Run("erase [foo :x \"y]"), 0);
  // The record itself stays after an erase; only the field for the erased thing becomes nil.
  EXPECT_EQ(core::Node{At<WordRecord>(s.L, s.Record("foo"))->definition}, kNil);
  EXPECT_EQ(s.ValueOf("x"), kNil);
  EXPECT_EQ(core::Node{At<WordRecord>(s.L, s.Record("y"))->plist}, kNil);
  // A missing one fails with its own error; the names before it are gone.
  EXPECT_EQ(s.Run("erase [bar :nothing]"), 3);
  EXPECT_EQ(core::Node{At<WordRecord>(s.L, s.Record("bar"))->definition}, kNil);
  // The code depends on the prefix: a missing procedure, variable and property list each have
  // their own. A primitive is refused with a code different from that of an unknown name.
  struct Case {
    const char* line;
    std::uint16_t error;
  } cases[] = {
      {"erase \"nothing", 0x022B},
      {"erase \"forward", 0x032B},
      {"erase \"\"nothing", 34},
      {"erase [[a]]", core::kErrPictureForWord},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Run(c.line), c.error) << c.line;
}

TEST_F(NamesTest, ErasingARunningProcedureIsRefused) {
  s.Lines({"to self", "erase \"self", "end"});
  EXPECT_EQ(s.Run("self"), 0x012B);
  // The refusal must leave the definition whole, since the procedure's body is still being run.
  EXPECT_NE(core::Node{At<WordRecord>(s.L, s.Record("self"))->definition}, kNil);
}

TEST_F(NamesTest, ErasingWhatWasCreatedSinceTheCleanStateLeavesNoTrace) {
  s.Lines({"to foo", "end"});
  EXPECT_FALSE(core::WorkspaceIsEmpty(s.L));
  EXPECT_EQ(s.Run("erase \"foo"), 0);
  EXPECT_EQ(Change("foo"), 0);
  EXPECT_TRUE(core::WorkspaceIsEmpty(s.L));
  // What existed at the clean state is recorded as changed instead.
  s.Lines({"to bar", "end"});
  // Clearing the created bit makes bar count as saved. Erasing it is then a real difference from
  // the saved state, while foo above was created and erased with no net change.
  Clean();
  EXPECT_EQ(s.Run("erase \"bar"), 0);
  EXPECT_EQ(Change("bar"), core::kProcedureChanged);
  EXPECT_TRUE(s.L.dict.workspaceModified);
}

TEST_F(NamesTest, BuryThenUnburyEndsChangedAndCreated) {
  s.Lines({"to foo", "end"});
  EXPECT_EQ(s.Run("bury \"foo"), 0);
  EXPECT_EQ(Flags("foo") & core::kFlagBuriedProcedure, core::kFlagBuriedProcedure);
  // Burying takes the created bit away and leaves the changed bit. That is why the workspace
  // counts as empty below although foo still exists.
  EXPECT_EQ(Change("foo"), core::kProcedureChanged);
  EXPECT_EQ(s.Shown("procs"), "[]");
  EXPECT_EQ(s.Shown("buried"), "[foo]");
  EXPECT_TRUE(core::WorkspaceIsEmpty(s.L));
  EXPECT_EQ(s.Run("unbury \"foo"), 0);
  EXPECT_EQ(Change("foo"), core::kProcedureChanged | core::kProcedureCreated);
  EXPECT_EQ(s.Shown("procs"), "[foo]");
}

TEST_F(NamesTest, BuryNeedsTheThingAndLeavesSecretProceduresAlone) {
  struct Case {
    const char* line;
    std::uint16_t error;
  } cases[] = {{"bury \"nothing", 4}, {"bury \":nothing", 3}, {"bury \"\"nothing", 34}};
  for (const Case& c : cases) EXPECT_EQ(s.Run(c.line), c.error) << c.line;
  s.Lines({"to hidden", "end", "setlogo [secret [hidden]]"});
  // The command succeeds without doing anything, so the missing flag is the one sign that the
  // procedure was skipped.
  EXPECT_EQ(s.Run("bury \"hidden"), 0);
  EXPECT_EQ(Flags("hidden") & core::kFlagBuriedProcedure, 0);
}

TEST_F(NamesTest, BuryallBuriesEverythingAndSetburyFalseShowsIt) {
  s.Lines({"to p", "end", "make \"v 1", "pprop \"q \"a 1", "buryall"});
  EXPECT_EQ(s.Shown("procs"), "[]");
  EXPECT_EQ(s.Shown("names"), "[]");
  EXPECT_EQ(s.Shown("props"), "[]");
  // The list mixes the three kinds and marks them by prefix, in the form that erase and bury
  // accept.
  EXPECT_EQ(s.Shown("buried"), "[p :v \"q]");
  EXPECT_EQ(s.Run("setbury \"false"), 0);
  EXPECT_EQ(s.Shown("procs"), "[p]");
  EXPECT_EQ(s.Shown("names"), "[:v]");
  EXPECT_EQ(s.Shown("props"), "[\"q]");
  // Bury while the buried are shown moves no change bit.
  std::uint16_t before = Change("p");
  EXPECT_EQ(s.Run("unbury \"p"), 0);
  EXPECT_EQ(Change("p"), before);
  // The toggle is recorded in a flag of its own, since no change bit shows it.
  EXPECT_TRUE(s.L.dict.buryToggledWhileShown);
  EXPECT_EQ(s.Run("setbury \"maybe"), 10);
}

TEST_F(NamesTest, TheProgramsBuriedVariablesChangeTheWorkspaceOnlyWhileShown) {
  Clean();
  core::Node value = core::MakeTextWord(s.L, "x");
  core::SetBuriedVariable(s.L, value, "intern.edit");
  EXPECT_EQ(Flags("intern.edit") & core::kFlagBuriedVariable, core::kFlagBuriedVariable);
  EXPECT_EQ(s.Shown("buried"), "[:intern.edit]");
  // The variable is listed among the buried names, yet neither its own bits nor the workspace's
  // flag show a change.
  EXPECT_EQ(Change("intern.edit"), 0);
  EXPECT_FALSE(s.L.dict.workspaceModified);
  // A nil value removes the variable.
  core::SetBuriedVariable(s.L, kNil, "intern.edit");
  EXPECT_EQ(s.Shown("buried"), "[]");
  EXPECT_FALSE(s.L.dict.workspaceModified);
  // While buried names are shown it appears and goes as any variable.
  EXPECT_EQ(s.Run("setbury \"false"), 0);
  core::SetBuriedVariable(s.L, core::MakeTextWord(s.L, "y"), "intern.edit");
  EXPECT_EQ(Change("intern.edit"), core::kValueChanged | core::kValueCreated);
  EXPECT_TRUE(s.L.dict.workspaceModified);
  core::SetBuriedVariable(s.L, kNil, "intern.edit");
  EXPECT_EQ(Change("intern.edit"), 0) << "created and gone again";
}

TEST_F(NamesTest, ListingsComeInAscendingOrder) {
  // Both names of each kind are created in descending order, so a listing in order of creation
  // would fail.
  s.Lines({"to zeta", "end", "to alpha", "end", "make \"m 1", "make \"b 2", "pprop \"k \"x 1", "pprop \"c \"x 1"});
  EXPECT_EQ(s.Shown("procs"), "[alpha zeta]");
  EXPECT_EQ(s.Shown("names"), "[:b :m]");
  EXPECT_EQ(s.Shown("props"), "[\"c \"k]");
}

TEST_F(NamesTest, PpropPutsThePairInFront) {
  s.Lines({"pprop \"a \"p 1", "pprop \"a \"q 2"});
  EXPECT_EQ(s.Shown("plist \"a"), "[q 2 p 1]");
  s.Lines({"pprop \"a \"p 3"});
  // The old pair is taken out and the new one put in front: [q 2 p 1] with p set to 3 becomes [p 3
  // q 2], not [q 2 p 3].
  EXPECT_EQ(s.Shown("plist \"a"), "[p 3 q 2]");
  EXPECT_EQ(s.Shown("gprop \"a \"q"), "2");
  // A missing property and a word without properties both give the empty list and no error.
  EXPECT_EQ(s.Shown("gprop \"a \"nothing"), "[]");
  EXPECT_EQ(s.Shown("gprop \"nobody \"q"), "[]");
  EXPECT_EQ(Change("a"), core::kPlistChanged | core::kPlistCreated);
}

TEST_F(NamesTest, RempropCopiesThePairsBeforeAndSharesTheRest) {
  s.Lines({"setplist \"a [p 1 q 2 r 3]"});
  core::Node before = At<WordRecord>(s.L, s.Record("a"))->plist;
  // Four steps skip p, 1, q and 2, which leaves the part that starts at r.
  core::Node tail = core::ListRest(s.L, core::ListRest(s.L, core::ListRest(s.L, core::ListRest(s.L, before))));
  // The tail is held during the run, so its node can't be given back and reused, which could make
  // the comparison below match by accident.
  core::Rooted r(s.L, tail);
  EXPECT_EQ(s.Run("remprop \"a \"q"), 0);
  EXPECT_EQ(s.Shown("plist \"a"), "[p 1 r 3]");
  core::Node after = At<WordRecord>(s.L, s.Record("a"))->plist;
  // This compares nodes, not contents: two steps past the copied pair p 1 lies the very tail of
  // the old list.
  EXPECT_EQ(core::ListRest(s.L, core::ListRest(s.L, after)), tail);
  // Removing the last pair of a list made since the clean state leaves no
  // trace.
  s.Lines({"remprop \"a \"p", "remprop \"a \"r"});
  EXPECT_EQ(core::Node{At<WordRecord>(s.L, s.Record("a"))->plist}, kNil);
  EXPECT_EQ(Change("a"), 0);
  EXPECT_EQ(s.Run("remprop \"nobody \"x"), 0);
}

TEST_F(NamesTest, SetplistChecksItsList) {
  EXPECT_EQ(s.Run("setplist \"a [p 1 q]"), 0x0107);
  // The datum is what remains where a pair was expected: after p 1 only [q] is left.
  EXPECT_EQ(s.Show(s.L.errors.datum), "[q]");
  EXPECT_EQ(s.Run("setplist \"a \"word"), core::kErrNotAList);
  EXPECT_EQ(s.Run("setplist \"a [[p] 1]"), core::kErrPictureForWord);
  EXPECT_EQ(s.Run("setplist \"a [p 1]"), 0);
  EXPECT_EQ(s.Run("setplist \"a []"), 0);
  // An empty property list is stored as nil, the same as having none.
  EXPECT_EQ(core::Node{At<WordRecord>(s.L, s.Record("a"))->plist}, kNil);
}

TEST_F(NamesTest, IncAndDecStepNumbers) {
  // The steps go 5, 6, 11, 10 and 9.5: without a second input the step is 1, and a step may be a
  // fraction.
  s.Lines({"make \"n 5", "inc \"n", "(inc \"n 5)", "dec \"n", "(dec \"n 0.5)"});
  EXPECT_EQ(s.Shown(":n"), "9.5");
  struct Case {
    const char* line;
    std::uint16_t error;
  } cases[] = {
      {"inc \"nothing", 3},
      {"(inc \"n 1 2)", 17},
      {"(inc)", 7},
      {"make \"w \"abc inc \"w", core::kErrNotANumber},
      {"(inc \"n \"x)", core::kErrNotANumber},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Run(c.line), c.error) << c.line;
  // Integers stay exact until they overflow.
  s.Lines({"make \"big 2147483647", "inc \"big"});
  EXPECT_EQ(s.Shown(":big"), "2147483648");
}

TEST_F(NamesTest, PredicatesOfProcedures) {
  s.Lines({"to foo", "end"});
  EXPECT_EQ(s.Shown("defined? \"foo"), "true");
  // A primitive isn't defined in this sense, so the two predicates give opposite answers for both
  // names.
  EXPECT_EQ(s.Shown("defined? \"forward"), "false");
  EXPECT_EQ(s.Shown("primitive? \"forward"), "true");
  EXPECT_EQ(s.Shown("primitive? \"foo"), "false");
}

TEST_F(NamesTest, PpsPrintsEveryVisiblePropertyList) {
  // The lists are made out of order and c is buried, so the output shows both the sorting and the
  // omission.
  s.Lines({"pprop \"b \"p 1", "pprop \"a \"q [x y]", "pprop \"c \"r 3", "bury \"\"c"});
  EXPECT_EQ(s.Lines({"pps"}), "a q is [x y]\nb p is 1\n");
}

TEST_F(NamesTest, ErallEmptiesTheWorkspace) {
  // The workspace gets one of each kind, a buried procedure and a changed option, because erall
  // has to undo all of them.
  s.Lines({"to foo", "end", "make \"x 1", "pprop \"y \"p 1", "bury \"foo", "setlogo [decimal ,]"});
  s.Output();
  EXPECT_EQ(s.Run("erall"), 0);
  EXPECT_TRUE(core::WorkspaceIsEmpty(s.L));
  EXPECT_EQ(core::Node{At<WordRecord>(s.L, s.Record("foo"))->definition}, kNil);
  // The burial goes along with the definition, so a later procedure of that name wouldn't start
  // out buried.
  EXPECT_EQ(Flags("foo") & core::kFlagBuriedProcedure, 0);
  EXPECT_EQ(s.ValueOf("x"), kNil);
  EXPECT_EQ(s.L.values.decimalSeparator, '.');
  // Erasing this much sets no modified flag: the empty workspace is a new clean state.
  EXPECT_FALSE(s.L.dict.workspaceModified);
  // The greeting is printed again.
  EXPECT_NE(s.Output(), "");
}

TEST_F(NamesTest, ErallInsideAskIsRefused) {
  s.L.workspace.hooks.insideAskOrEach = [](core::Interp&) { return true; };
  s.Lines({"make \"x 1"});
  EXPECT_EQ(s.Run("erall"), 0x0110);
  // The refusal comes before anything is erased.
  EXPECT_NE(s.ValueOf("x"), kNil);
}

TEST_F(NamesTest, ByeAsksTheHostToClose) {
  EXPECT_EQ(s.Run("bye"), 0);
  EXPECT_EQ(s.host.closes, 1);
  EXPECT_FALSE(s.L.workspace.skipSaveQuestion);
  // The input says whether the question about saving is wanted, so false sets the flag that skips
  // it.
  EXPECT_EQ(s.Run("(bye \"false)"), 0);
  EXPECT_TRUE(s.L.workspace.skipSaveQuestion);
  EXPECT_EQ(s.Run("(bye 3)"), 10);
}

}  // namespace
}  // namespace kestrawn::test
