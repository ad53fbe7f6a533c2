// setlogo and logo: every key set and read back, the keys with effects of
// their own, and the errors.
#include <gtest/gtest.h>

#include <string>

#include "tests/workspace/WorkspaceSession.h"

namespace kestrawn::test {
namespace {

using core::At;
using core::WordRecord;

// Most tests set options with setlogo and read them back with logo, then look at the interpreter's
// own fields where an option is stored in another form or changes something else. Some keys only
// check their input, some can only be read, and some reach the display through hooks that a test
// can replace. The session is new for each test, so options start at their initial values.
class OptionsTest : public ::testing::Test {
 protected:
  std::string Logo(std::string_view key) {
    // The output still waiting is dropped first, so the text returned belongs to this question
    // alone.
    s.Output();
    EXPECT_EQ(s.Run("show logo \"" + std::string(key)), 0) << key;
    std::string out = s.Output();
    // show ends its line with a newline; exactly one is taken off, so callers can compare the bare
    // value.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  WorkspaceSession s;
};

// Each key with its value at start and a value that setlogo stores and logo
// answers back.
TEST_F(OptionsTest, EveryKeyIsSetAndReadBack) {
  struct Case {
    const char* key;
    const char* initial;
    const char* set;
    const char* read;
  } cases[] = {
      {"error", "0", "1", "1"},
      {"autopath", "0", "1", "1"},
      {"highlight", "1", "0", "0"},
      {"indent", "1", "0", "0"},
      {"hideproblems", "1", "0", "0"},
      {"codedsave", "0", "1", "1"},
      {"rightclicks", "0", "1", "1"},
      {"fkeys", "1", "7", "7"},
      {"primitives", "1", "0", "0"},
      {"print", "1", "0", "0"},
      {"stepping", "0", "1", "1"},
      {"decimal", ".", ",", ","},
      {"case", "0", "1", "1"},
      {"Save16", "0", "1", "1"},
      {"maxbmpcolorbits", "24", "8", "8"},
      {"maximagecolorbits", "4", "24", "24"},
      {"compressbmp", "0", "1", "1"},
      {"keeppalette", "0", "1", "1"},
      {"sound", "1", "0", "0"},
      {"beep", "1", "0", "0"},
      {"format", "0", "1", "1"},
      {"showturtle", "0", "1", "1"},
      {"polygon", "0", "1", "1"},
      {"correctbmp", "0", "1", "1"},
      // Checked, but these stay off.
      {"help", "0", "1", "0"},
      {"save", "0", "1", "0"},
  };
  for (const Case& c : cases) {
    // A new session for each row, because keys can affect one another: save16 also moves both
    // colour limits, which would spoil the initial values of later rows.
    WorkspaceSession fresh;
    std::string line = std::string("setlogo [") + c.key + " " + c.set + "]";
    EXPECT_EQ(fresh.Run(std::string("show logo \"") + c.key), 0) << c.key;
    EXPECT_EQ(fresh.Output(), std::string(c.initial) + "\n") << c.key;
    EXPECT_EQ(fresh.Run(line), 0) << line;
    // The output of setlogo itself is dropped, so the next check reads just the answer.
    fresh.Output();
    EXPECT_EQ(fresh.Run(std::string("show logo \"") + c.key), 0) << c.key;
    EXPECT_EQ(fresh.Output(), std::string(c.read) + "\n") << c.key;
  }
}

TEST_F(OptionsTest, KeysMatchInAnyCaseAndPairsApplyInOrder) {
  EXPECT_EQ(s.Run("setlogo [ERROR 1 Sound 0]"), 0);
  EXPECT_EQ(Logo("error"), "1");
  EXPECT_EQ(Logo("SOUND"), "0");
  EXPECT_TRUE(s.L.errors.inDialog);
  EXPECT_FALSE(s.L.workspace.options.sound);
  // The pairs before a failing one stay applied.
  EXPECT_EQ(s.Run("setlogo [sound 1 foo 1 beep 0]"), 0x0B02);
  EXPECT_EQ(s.Show(s.L.errors.datum), "foo");
  EXPECT_EQ(Logo("sound"), "1");
  EXPECT_EQ(Logo("beep"), "1");
}

TEST_F(OptionsTest, Save16SetsBothColourLimits) {
  EXPECT_EQ(s.Run("setlogo [save16 1]"), 0);
  EXPECT_EQ(Logo("maxbmpcolorbits"), "4");
  EXPECT_EQ(Logo("maximagecolorbits"), "4");
  EXPECT_EQ(Logo("Save16"), "1");
  EXPECT_EQ(s.Run("setlogo [Save16 0]"), 0);
  // Switching the option off doesn't bring the old limit back: maxbmpcolorbits goes from 24 to 4
  // and then to 8.
  EXPECT_EQ(Logo("maxbmpcolorbits"), "8");
  EXPECT_EQ(Logo("Save16"), "0");
}

TEST_F(OptionsTest, ANegativeColourLimitKeepsItsSignApart) {
  EXPECT_EQ(s.Run("setlogo [maxbmpcolorbits -8]"), 0);
  // The size is stored without its sign, which goes into a bit field: 1 for maxbmpcolorbits and 2
  // for maximagecolorbits.
  EXPECT_EQ(Logo("maxbmpcolorbits"), "8");
  EXPECT_EQ(s.L.workspace.options.colorBitsSigns, 1);
  EXPECT_EQ(s.Run("setlogo [maximagecolorbits -1 maxbmpcolorbits 24]"), 0);
  // The second line sets bit 2 for the -1 and clears bit 1 for the positive 24, so the field goes
  // from 1 to 2.
  EXPECT_EQ(s.L.workspace.options.colorBitsSigns, 2);
  EXPECT_EQ(s.Run("setlogo [maxbmpcolorbits 16]"), 0x0B02);
  // Here the datum is the refused value, whereas an unknown key is reported by the key itself.
  EXPECT_EQ(s.Show(s.L.errors.datum), "16");
}

TEST_F(OptionsTest, TheDecimalSeparator) {
  EXPECT_EQ(s.Run("setlogo [decimal ,]"), 0);
  EXPECT_EQ(s.L.values.decimalSeparator, ',');
  EXPECT_TRUE(s.L.workspace.options.decimalFromUser);
  // Two characters give a different code from a single one that is refused. The characters +, e
  // and 7 can all be part of a number, so as separators they would make it ambiguous.
  struct Case {
    const char* value;
    std::uint16_t error;
  } cases[] = {
      {",,", 0x1402}, {"+", 0x0B02}, {"e", 0x0B02}, {"7", 0x0B02}, {"~", 0x0B02}, {"[a b]", 0x0802},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.Run(std::string("setlogo [decimal ") + c.value + "]"), c.error) << c.value;
  // The empty list takes the locale's separator again.
  s.host.decimal = ";";
  EXPECT_EQ(s.Run("setlogo [decimal []]"), 0);
  EXPECT_EQ(s.L.values.decimalSeparator, '.');
  s.host.decimal = "|";
  EXPECT_EQ(s.Run("setlogo [decimal []]"), 0);
  EXPECT_EQ(s.L.values.decimalSeparator, '|');
  // The separator now comes from the host, so the mark of a user's choice, set by the first line
  // of the test, has to go.
  EXPECT_FALSE(s.L.workspace.options.decimalFromUser);
}

TEST_F(OptionsTest, MalformedPairsAndKeys) {
  // A key without a value, a wrong type and a number out of range each have their own code. For
  // fkeys 13 is the first number too high, since 12 is accepted. The key state can be read but not
  // set, and setting it gives the same code as an unknown key.
  struct Case {
    const char* line;
    std::uint16_t error;
  } cases[] = {
      {"setlogo [error]", 0x0C02},
      {"setlogo \"error", core::kErrNotAList},
      {"setlogo [[error] 1]", core::kErrPictureForWord},
      {"setlogo [error 2]", 6},
      {"setlogo [error \"yes]", core::kErrNotANumber},
      {"setlogo [fkeys 13]", 6},
      {"setlogo [state 1]", 0x0B02},
      {"show logo \"nothing", 0x0B02},
      {"setlogo []", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Run(c.line), c.error) << c.line;
}

// Regression: rightclicks and fkeys used to store fixed values whatever was
// given.
TEST_F(OptionsTest, RightclicksAndFkeysStoreTheValueGiven) {
  EXPECT_EQ(s.Run("setlogo [rightclicks 1 fkeys 12]"), 0);
  EXPECT_TRUE(s.L.workspace.options.rightClicks);
  EXPECT_EQ(s.L.workspace.options.fkeys, 12);
  // A second pair of values shows that the stored ones follow the input in both directions.
  EXPECT_EQ(s.Run("setlogo [rightclicks 0 fkeys 3]"), 0);
  EXPECT_FALSE(s.L.workspace.options.rightClicks);
  EXPECT_EQ(s.L.workspace.options.fkeys, 3);
}

TEST_F(OptionsTest, SecretHidesProceduresFromListingsAndPrintoutsButTheyStillRun) {
  s.Lines({"to p", "output 1", "end", "to q", "end", "to r", "end", "setlogo [secret [p q]]"});
  s.Output();
  EXPECT_EQ(s.Run("show procs"), 0);
  EXPECT_EQ(s.Output(), "[r]\n");
  // po fails on a secret procedure, while text answers with an empty list and no error.
  EXPECT_EQ(s.Run("po \"p"), 0x010B);
  EXPECT_EQ(s.Run("show text \"p"), 0);
  EXPECT_EQ(s.Output(), "[]\n");
  EXPECT_EQ(s.Run("show p"), 0);
  EXPECT_EQ(s.Output(), "1\n");
  // A secret procedure can't be defined over.
  EXPECT_EQ(s.Run("define \"p [[] [output 2]]"), 11);
  EXPECT_EQ(s.Run("setlogo [secret [r nothing]]"), 4);
  // All names are looked up before one is marked: nothing is missing, so r, which stands before
  // it, must not have become secret.
  EXPECT_EQ((At<WordRecord>(s.L, s.Record("r"))->flags & core::kFlagSecret), 0);
  EXPECT_EQ(s.Run("show logo \"secret"), 0);
  EXPECT_EQ(s.Output(), "[]\n");
}

TEST_F(OptionsTest, CaseMakesComparisonsCaseSensitive) {
  EXPECT_EQ(s.Run("setlogo [case 1]"), 0);
  // The option and the field have opposite senses: case 1 stores 0 as caseInsensitive.
  EXPECT_EQ(s.L.values.caseInsensitive, 0);
  EXPECT_EQ(Logo("case"), "1");
  EXPECT_EQ(s.Run("setlogo [case 0]"), 0);
  EXPECT_EQ(s.L.values.caseInsensitive, 1);
}

TEST_F(OptionsTest, PrimitivesZeroAllowsRedefiningPrimitives) {
  // The same code as for defining over a secret procedure. The option lifts it for primitives.
  EXPECT_EQ(s.Run("define \"forward [[] [print 1]]"), 11);
  EXPECT_EQ(s.Run("setlogo [primitives 0]"), 0);
  // The number of inputs must stay that of the primitive.
  EXPECT_EQ(s.Run("define \"forward [[] [print 1]]"), 13);
  EXPECT_EQ(s.Run("define \"forward [[n] [print :n]]"), 0);
}

TEST_F(OptionsTest, VersionSwitchesThePrimitiveNames) {
  EXPECT_EQ(s.Run("setlogo [version 1]"), 0);
  EXPECT_EQ(Logo("version"), "1");
  EXPECT_NE(s.Record("faz"), core::kNil);
  // The other name leads to the same primitive code as make, so only the names change with the
  // version.
  EXPECT_EQ(At<WordRecord>(s.L, s.Record("faz"))->code, core::kCodeMake);
  EXPECT_EQ(s.Run("setlogo [version 0]"), 0);
  EXPECT_EQ(Logo("version"), "0");
}

TEST_F(OptionsTest, ThePickerListReadsBackInItsOrderWithoutRepeats) {
  // Only the first 25 characters are compared, up to the blank after right, because the list goes
  // on.
  EXPECT_EQ(Logo("picker").substr(0, 25), "[forward back left right ");
  EXPECT_EQ(s.Run("setlogo [picker [forward forward back]]"), 0);
  EXPECT_EQ(Logo("picker"), "[forward back]");
  EXPECT_EQ(s.Run("setlogo [picker [forward putimage]]"), 0x0C02);
  EXPECT_EQ(Logo("picker").substr(0, 9), "[forward ");
  // [forward back] has 14 characters, so more than 40 shows that the failed line left a long list,
  // neither the earlier short one nor the part before the bad name.
  EXPECT_GT(Logo("picker").size(), 40u);
}

TEST_F(OptionsTest, TheDisplayKeysAskTheHooks) {
  // Without hooks the two keys answer with fixed values, 24 and 0, so a session without a display
  // can still be asked.
  EXPECT_EQ(Logo("colorbits"), "24");
  EXPECT_EQ(Logo("palette"), "0");
  s.L.workspace.hooks.colorBits = [](core::Interp&) -> std::uint8_t { return 8; };
  s.L.workspace.hooks.usesPalette = [](core::Interp&) { return true; };
  EXPECT_EQ(Logo("colorbits"), "8");
  EXPECT_EQ(Logo("palette"), "1");
  EXPECT_EQ(Logo("state"), "7");
}

TEST_F(OptionsTest, MenuItemsFollowTheirOptions) {
  std::vector<std::pair<std::uint16_t, bool>> marks;
  s.L.workspace.hooks.checkMenuItem = [&](core::Interp&, std::uint16_t item, bool on) {
    marks.emplace_back(item, on);
  };
  EXPECT_EQ(s.Run("setlogo [error 1 help 1 highlight 0 indent 1 autopath 1 stepping 1]"), 0);
  // The calls come in the order of the pairs. help is given 1 but marked false, since that option
  // stays off, and indent is marked although 1 is already its value, so a mark doesn't wait for a
  // change.
  std::vector<std::pair<std::uint16_t, bool>> want = {{407, true}, {408, false}, {409, false},
                                                     {410, true},  {411, true},  {412, true}};
  EXPECT_EQ(marks, want);
}

}  // namespace
}  // namespace kestrawn::test
