// The primitive attribute table and the dispatch from code to unit.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Fatal.h"
#include "core/text/StringUtil.h"
#include "tests/dict/DictHost.h"

namespace kestrawn::core {
namespace {

// The dispatcher of every code as the design lists it by ranges.
struct Range {
  // Both ends are inclusive, so a single code is written with first equal to last, as in {63, 63}.
  std::uint16_t first;
  std::uint16_t last;
  Unit unit;
};
// Grouped by unit and not sorted by code. Taken together the ranges run without a gap or overlap
// from 0 to 327. A code that moves to another unit has to be taken out of its old range as well,
// or it is counted twice below.
constexpr Range kDesignRanges[] = {
    {3, 29, Unit::Workspace},    {30, 62, Unit::Files},       {64, 68, Unit::Files},
    {313, 314, Unit::Files},     {319, 323, Unit::Files},     {63, 63, Unit::Video},
    {315, 316, Unit::Video},     {69, 89, Unit::TextIO},      {91, 91, Unit::TextIO},
    {297, 297, Unit::TextIO},    {90, 90, Unit::Turtles},     {151, 254, Unit::Turtles},
    {325, 327, Unit::Turtles},   {92, 150, Unit::Data},       {274, 285, Unit::Data},
    {304, 308, Unit::Data},      {318, 318, Unit::Data},      {302, 303, Unit::Extension},
    {0, 2, Unit::Internal},      {255, 273, Unit::Internal},  {286, 296, Unit::Internal},
    {298, 301, Unit::Internal},  {309, 312, Unit::Internal},  {317, 317, Unit::Internal},
    {324, 324, Unit::Internal},
};

// Counts through ForEachName, so a name is whatever that splitter hands out, and the totals below
// depend on the same splitting that the dictionary checks use.
std::size_t CountNames(std::string_view names) {
  std::size_t n = 0;
  ForEachName(names, [&](std::string_view) { ++n; });
  return n;
}

TEST(PrimitiveTableTest, HoldsTheRowsAndNamesOfBothLanguages) {
  std::size_t english = 0, local = 0;
  for (const PrimitiveRow& row : PrimitiveRows()) {
    english += CountNames(row.english);
    local += CountNames(row.local);
  }
  // Exact totals, so adding or removing a row or a single synonym changes one of these three
  // numbers. There are fewer rows than codes below the extension range, because some codes have a
  // unit but no row.
  EXPECT_EQ(PrimitiveRows().size(), 310u);
  EXPECT_EQ(english, 381u);
  EXPECT_EQ(local, 530u);
}

TEST(PrimitiveTableTest, EveryCodeLiesInItsDispatchersRange) {
  int covered[kFirstExtensionCode] = {};
  for (const Range& r : kDesignRanges)
    for (int c = r.first; c <= r.last; ++c) {
      // The range bounds index the array unchecked, so each last must stay below
      // kFirstExtensionCode.
      ++covered[c];
      EXPECT_EQ(UnitOfCode(static_cast<std::uint16_t>(c)), r.unit) << c;
    }
  // The design's ranges give every code but 118 and 119 (the + and - that
  // stand where an operand is expected) exactly one unit.
  for (int c = 0; c < kFirstExtensionCode; ++c) {
    if (c == 118 || c == 119) continue;
    // A count of 0 means a gap between the ranges and 2 means an overlap. The unit check above
    // would not notice a gap, since it visits just the codes that are listed.
    EXPECT_EQ(covered[c], 1) << c;
  }
  // These two codes have no row, as RowsAnswerByCode shows, so their unit has to come from the
  // code itself and not from a table entry.
  EXPECT_EQ(UnitOfCode(118), Unit::Data);
  EXPECT_EQ(UnitOfCode(119), Unit::Data);
  // The unit is held in two places, in the row and in the answer of UnitOfCode; here the two must
  // agree.
  for (const PrimitiveRow& row : PrimitiveRows()) EXPECT_EQ(UnitOfCode(row.code), row.unit) << row.code;
  // The extension range is open at its upper end: its first code and one far beyond it give the
  // same unit.
  EXPECT_EQ(UnitOfCode(kFirstExtensionCode), Unit::Extension);
  EXPECT_EQ(UnitOfCode(5000), Unit::Extension);
}

TEST(PrimitiveTableTest, RowsAnswerByCode) {
  struct Case {
    std::uint16_t code;
    std::uint8_t inputs;
    PrimitiveKind kind;
    std::uint8_t mask;
  };
  // Each case gives code, inputs, kind and argument mask. The six cover the three kinds, a
  // variable number of inputs and a constant with no input.
  for (Case c : {Case{kCodeMake, 2, PrimitiveKind::Ordinary, 0x12}, Case{kCodeSave, kVariableInputs, PrimitiveKind::Extra, 0xFF},
                 Case{kCodePrint, 1, PrimitiveKind::Extra, 0x20}, Case{kCodeCodearea, 0, PrimitiveKind::Constant, 0xFF},
                 Case{kCodeLet, 2, PrimitiveKind::Extra, 0x12}, Case{kCodeGetbox, 1, PrimitiveKind::Extra, 0xC0}}) {
    const PrimitiveRow* row = RowOfCode(c.code);
    // Has to stop the test here, since the next lines read through the pointer.
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_EQ(row->code, c.code);
    EXPECT_EQ(row->inputs, c.inputs) << c.code;
    EXPECT_EQ(row->kind, c.kind) << c.code;
    EXPECT_EQ(PrimitiveArgMask(c.code), c.mask) << c.code;
  }
  // Having a unit does not imply having a row: 302 and 303 belong to Extension and 118 to Data,
  // yet a lookup gives null. The mask lookup must cope with such a code by answering 0.
  for (std::uint16_t none : {0, 1, 2, 118, 119, 286, 296, 302, 303, 328, 400}) {
    EXPECT_EQ(RowOfCode(none), nullptr) << none;
    EXPECT_EQ(PrimitiveArgMask(none), 0) << none;
  }
}

TEST(PrimitiveTableTest, NamesAreUniqueWithinEachLanguage) {
  for (std::uint8_t language : {kEnglish, kLocal}) {
    // A fresh set for each language, because the same name may stand in both tables, as "se" does.
    std::set<std::string> seen;
    for (const PrimitiveRow& row : PrimitiveRows())
      ForEachName(row.Names(language), [&](std::string_view name) {
        // Compared in upper case, so two names that differ only in case count as a duplicate. The
        // insert reports false in its second member when the name was already there.
        EXPECT_TRUE(seen.insert(UpCaseText(name)).second) << name;
        EXPECT_EQ(name.find_first_of(" \t\r\n"), std::string_view::npos);
      });
  }
}

TEST(PrimitiveTableTest, LocalNamesAreWindows1252) {
  // A UTF-8 sequence would show as a lead byte 0xC3 followed by 0x80-0xBF.
  for (const PrimitiveRow& row : PrimitiveRows())
    for (std::size_t i = 0; i + 1 < row.local.size(); ++i)
      EXPECT_FALSE(static_cast<std::uint8_t>(row.local[i]) == 0xC3 &&
                   (static_cast<std::uint8_t>(row.local[i + 1]) & 0xC0) == 0x80)
          << row.local;
  // The literal is split after \xE7 because a hex escape takes in every hex digit that follows,
  // and the next letter, a, is one. In "\xE1lbum" the l is no hex digit, so no split is needed.
  EXPECT_EQ(RowOfCode(kCodeForward)->local, "avan\xE7" "a av parafrente pf");
  EXPECT_EQ(RowOfCode(kCodeClipboard)->local, "\xE1lbum");
}

TEST(PrimitiveTableTest, GreetingAndLanguageLetter) {
  EXPECT_EQ(LanguageLetter(), 'p');
  // The @ and $ are expected as they stand: GreetingText hands out the text with both still in it.
  EXPECT_EQ(GreetingText(), "Kestrawn      Vers\xE3o @      $\r\nBom trabalho!\r\n");
}

class SynonymTest : public ::testing::Test {
 protected:
  // Must be declared before L, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  test::AskingHost host;
  Interp L{host, test::CheckedConfig()};

  // In each row the first name of the language that carries the code is the
  // main name; every later one is a synonym.
  void ExpectSynonymsInOrder(std::uint8_t language) {
    for (const PrimitiveRow& row : PrimitiveRows()) {
      // Constants are left out of the record checks here and in the loop over the English names
      // below.
      if (row.kind == PrimitiveKind::Constant) continue;
      bool first = true;
      ForEachName(row.Names(language), [&](std::string_view name) {
        Node rec = FindWordByName(L, name);
        // Inside a lambda a failed ASSERT leaves just the lambda, so the walk goes on with the
        // next name. As first is then still true, that name is expected to be the main one, and
        // further failures may follow from the first.
        ASSERT_NE(rec, kNil) << name;
        const auto* r = At<WordRecord>(L, rec);
        EXPECT_EQ(r->code, row.code) << name;
        EXPECT_EQ(r->inputs, row.inputs) << name;
        // For forward's local names "avan\xE7a av parafrente pf", the first must lack the flag and
        // the other three must carry it.
        EXPECT_EQ((r->flags & kFlagSynonym) != 0, !first) << name;
        EXPECT_EQ((r->flags & kFlagLocalName) != 0, language == kLocal) << name;
        EXPECT_EQ((r->flags & kFlagExtraInputs) != 0, row.kind == PrimitiveKind::Extra) << name;
        first = false;
      });
    }
  }
};

TEST_F(SynonymTest, EnglishAndLocalNamesFollowTheirTableOrder) {
  // English goes in first and the local names on top of it, so the checks after the switch see
  // both languages in one dictionary.
  ASSERT_TRUE(LoadEnglishNames(L));
  ExpectSynonymsInOrder(kEnglish);
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  // "se" is a synonym of sentence in English and the main name of if in the
  // local table; the later table wins.
  ExpectSynonymsInOrder(kLocal);
  // Switching the language must not remove the English names: each still leads to its own code
  // while the local language is on. The exception is "se", which the local table has taken over.
  for (const PrimitiveRow& row : PrimitiveRows())
    ForEachName(row.english, [&](std::string_view name) {
      if (name == "se" || row.kind == PrimitiveKind::Constant) return;
      EXPECT_EQ(At<WordRecord>(L, FindWordByName(L, name))->code, row.code) << name;
    });
  ASSERT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  // Checks all English names again, "se" included, so switching back must return that name to
  // sentence with its synonym flag set.
  ExpectSynonymsInOrder(kEnglish);
}

// Two stand-alone dispatchers with different results; the test below compares their addresses and
// does not call them.
Node Answer(Interp& L, std::uint16_t code, std::uint8_t given) { return L.emptyWord; }
Node Other(Interp& L, std::uint16_t code, std::uint8_t given) { return L.emptyList; }

TEST_F(SynonymTest, UnitsRegisterTheirDispatchersAtRunTime) {
  EXPECT_EQ(DispatcherOf(L, kCodeForward), nullptr);
  EXPECT_EQ(DispatcherOf(L, kCodePrint), nullptr);
  RegisterDispatcher(L, Unit::Turtles, &Answer);
  RegisterDispatcher(L, Unit::Extension, &Other);
  // Registration is by unit, not by code: one call for Turtles serves both forward and getbox,
  // while print, whose unit is TextIO, still has none.
  EXPECT_EQ(DispatcherOf(L, kCodeForward), &Answer);
  EXPECT_EQ(DispatcherOf(L, kCodeGetbox), &Answer);
  EXPECT_EQ(DispatcherOf(L, kCodePrint), nullptr);
  // A code inside the table's range and one far above it share the Extension dispatcher.
  EXPECT_EQ(DispatcherOf(L, 302), &Other);
  EXPECT_EQ(DispatcherOf(L, 900), &Other);
  // Registering null takes the dispatcher away again.
  RegisterDispatcher(L, Unit::Turtles, nullptr);
  EXPECT_EQ(DispatcherOf(L, kCodeForward), nullptr);
}

TEST(DispatchDeathTest, DispatchingAnEvaluatorCodeIsInternalError25) {
  // The statement runs in a child process, which is why it builds its own host and interpreter.
  // The child must end with the internal error's exit code and print 25 to stderr. Were the
  // dispatcher null, the call would be skipped, the block would end normally and the test would
  // fail.
  EXPECT_EXIT(
      {
        test::AskingHost host;
        Interp L(host, test::CheckedConfig());
        Dispatcher d = DispatcherOf(L, kCodeRepeat);
        if (d != nullptr) d(L, kCodeRepeat, 2);
      },
      ::testing::ExitedWithCode(kInternalErrorExitCode), "25");
}

}  // namespace
}  // namespace kestrawn::core
