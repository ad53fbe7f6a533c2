// The language switch of the primitive names, both ways: codes, flags, the
// constant slots, the keywords, the conflict questions and the names chosen
// for a code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/heap/Allocator.h"
#include "core/heap/HeapCheck.h"
#include "core/text/Texts.h"
#include "core/values/Words.h"
#include "tests/dict/DictHost.h"

namespace kestrawn::core {
namespace {

// Switches an interpreter between the English primitive names and the local table and checks what
// each name then means. SetUp loads the English names, which the tests take as their starting
// point; most then call SetPrimitiveLanguage and read codes, flags, keywords and constant slots
// back from the dictionary. Where a switch would replace a user's procedure it asks the host,
// whose prepared answer lets it go on or stops it, and whose record of questions shows whether it
// asked. Helpers on the fixture plant procedures straight in the records, without running any Logo
// code.
class LanguageSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadEnglishNames(L)); }

  // Zero stands both for a name without a record and for a plain word without a code. Tests that
  // must tell the two apart call FindWordByName themselves.
  std::uint16_t CodeOf(std::string_view name) {
    Node r = FindWordByName(L, name);
    return r == kNil ? 0 : At<WordRecord>(L, r)->code;
  }
  // The name must already have a record, since the result of the lookup is used unchecked.
  std::uint8_t FlagsOf(std::string_view name) { return At<WordRecord>(L, FindWordByName(L, name))->flags; }

  // Gives the name a user procedure [[]] that was created since the
  // workspace was clean, or an older one.
  Node Define(std::string_view name, bool created) {
    Node rec = InternWord(L, name);
    Node text = Cons(L, L.emptyList, kNil);
    // The record pointer is taken after both allocations, so no collection can come between
    // fetching it and writing through it. The change bits are overwritten, not merged, which gives
    // each test a known start.
    auto* r = At<WordRecord>(L, rec);
    r->definition = text;
    r->change = created ? (kProcedureChanged | kProcedureCreated) : 0;
    return rec;
  }
  Node DefinitionOf(Node rec) { return At<WordRecord>(L, rec)->definition; }

  // Builds a fresh text word, so the match is made by spelling and not by being the dictionary's
  // own record.
  bool Is(std::string_view text, std::uint16_t code) {
    Node w = MakeTextWord(L, text);
    return IsWordOfCode(L, w, code);
  }

  test::AskingHost host;
  Interp L{host, test::CheckedConfig()};
};

TEST_F(LanguageSwitchTest, EnglishAloneAtStart) {
  EXPECT_EQ(PrimitiveLanguage(L), kEnglish);
  EXPECT_EQ(CodeOf("forward"), kCodeForward);
  EXPECT_EQ(CodeOf("FD"), kCodeForward);
  // Before the first local switch the name has no record at all; after a round trip it has one
  // with code 0.
  EXPECT_EQ(FindWordByName(L, "avan\xE7" "a"), kNil);
  EXPECT_EQ(ToKeyword(L), "to");
  EXPECT_EQ(EndKeyword(L), "end");
  EXPECT_EQ(WordText(L, L.dict.toplevelWord), "toplevel");
  EXPECT_EQ(CodeOf("true"), 0);  // constants are known by their slots
  EXPECT_TRUE(Is("TRUE", kCodeTrue));
  EXPECT_FALSE(Is("verdadeiro", kCodeTrue));
  EXPECT_EQ(NameOfCode(L, kCodeCodearea, kLocal), "codearea");
  EXPECT_EQ(NameOfCode(L, kCodeForward, kLocal), "forward");
  // An unknown code is answered with an empty name and with kNil, not with an error.
  EXPECT_EQ(NameOfCode(L, 9999, kEnglish), "");
  EXPECT_EQ(EntryOfCode(L, 9999, kEnglish), kNil);
  // The second name of codearea exists only in the local table, so English has nothing to give.
  EXPECT_EQ(EntryOfCode(L, kCodeCodearea, kCodeAreaOtherName), kNil);
  EXPECT_TRUE(host.questions.empty());
}

TEST_F(LanguageSwitchTest, LocalNamesAddToTheEnglishOnes) {
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  EXPECT_EQ(PrimitiveLanguage(L), kLocal);
  EXPECT_EQ(CodeOf("forward"), kCodeForward);
  EXPECT_EQ(CodeOf("avan\xE7" "a"), kCodeForward);
  EXPECT_EQ(CodeOf("AVAN\xC7" "A"), kCodeForward);
  EXPECT_EQ(CodeOf("pf"), kCodeForward);
  // Both bits are masked and both must be set: pf is a local name and also a second name for
  // forward.
  EXPECT_EQ(FlagsOf("pf") & (kFlagLocalName | kFlagSynonym), kFlagLocalName | kFlagSynonym);
  EXPECT_EQ(NameOfCode(L, kCodeForward, kLocal), "avan\xE7" "a");
  EXPECT_EQ(NameOfCode(L, kCodeForward, kEnglish), "forward");
  EXPECT_EQ(NameOfCode(L, kCodeInc, kLocal), "inc");  // no local name: the English one
  EXPECT_EQ(RecordName(L, EntryOfCode(L, kCodePrint, kLocal)), "escreve");
  // "se" names sentence in English and if in the local table.
  EXPECT_EQ(CodeOf("se"), kCodeIf);
  EXPECT_EQ(NameOfCode(L, kCodeIf, kLocal), "se");
  // A record carries one code, so once se means if, sentence has to be named by another word.
  EXPECT_EQ(NameOfCode(L, kCodeSentence, kLocal), "frase");
  EXPECT_EQ(ToKeyword(L), "para");  // the last local name of "to"
  EXPECT_EQ(EndKeyword(L), "fim");
  EXPECT_EQ(WordText(L, L.dict.toplevelWord), "n\xEDvelsuperior");
  EXPECT_TRUE(host.questions.empty());
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

TEST_F(LanguageSwitchTest, ConstantSlotsFollowTheLanguage) {
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  // A reference, so the checks after later switches read the slots as they are then.
  const auto& slots = L.dict.constantSlots;
  // The first index is the language. Within it 0 is false, 1 true, 2 toplevel, and 3 and 4 are the
  // two names of codearea.
  EXPECT_EQ(slots[kEnglish][0], "false");
  EXPECT_EQ(slots[kLocal][0], "falso");
  EXPECT_EQ(slots[kLocal][1], "verdadeiro");
  EXPECT_EQ(slots[kLocal][2], "n\xEDvelsuperior");
  // codearea has two local names: the last fills slot 270, the first 271.
  EXPECT_EQ(slots[kLocal][3], "\xE1reamouse");
  EXPECT_EQ(slots[kLocal][4], "\xE1rearato");

  // While the local language is current, the constants are recognised by their spelling in either
  // language.
  EXPECT_TRUE(Is("Falso", kCodeFalse));
  EXPECT_TRUE(Is("false", kCodeFalse));
  EXPECT_TRUE(Is("\xC1REARATO", kCodeCodearea));
  EXPECT_TRUE(Is("\xE1reamouse", kCodeCodearea));
  EXPECT_TRUE(Is("codearea", kCodeCodearea));
  EXPECT_FALSE(Is("falso", kCodeTrue));
  EXPECT_EQ(NameOfCode(L, kCodeCodearea, kEnglish), "\xE1reamouse");  // the current language's slot
  EXPECT_EQ(NameOfCode(L, kCodeTrue, kEnglish), "verdadeiro");
  // For constants EntryOfCode goes by the language asked for, whereas NameOfCode just above
  // answered the current one: English gives the record true here but the name verdadeiro there.
  EXPECT_EQ(RecordName(L, EntryOfCode(L, kCodeTrue, kLocal)), "verdadeiro");
  EXPECT_EQ(RecordName(L, EntryOfCode(L, kCodeTrue, kEnglish)), "true");
  EXPECT_EQ(RecordName(L, EntryOfCode(L, kCodeCodearea, kCodeAreaOtherName)), "\xE1rearato");

  // A second switch there and back leaves the slots as they were.
  ASSERT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  // With English current the local spellings no longer count as constants, although the English
  // ones did under the local language.
  EXPECT_FALSE(Is("falso", kCodeFalse));
  EXPECT_FALSE(Is("\xE1rearato", kCodeCodearea));
  EXPECT_TRUE(Is("false", kCodeFalse));
  EXPECT_EQ(NameOfCode(L, kCodeCodearea, kLocal), "codearea");
  EXPECT_EQ(EntryOfCode(L, kCodeCodearea, kCodeAreaOtherName), kNil);
  EXPECT_EQ(RecordName(L, EntryOfCode(L, kCodeTrue, kLocal)), "true");
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  // Loading the table a second time must fill the two codearea slots in the same order, not swap
  // or shift them.
  EXPECT_EQ(slots[kLocal][3], "\xE1reamouse");
  EXPECT_EQ(slots[kLocal][4], "\xE1rearato");
}

TEST_F(LanguageSwitchTest, BackToEnglishMakesLocalNamesPlainWords) {
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  ASSERT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  EXPECT_EQ(PrimitiveLanguage(L), kEnglish);
  EXPECT_EQ(CodeOf("avan\xE7" "a"), 0);
  // The record outlives the switch as an ordinary word, so its primitive flags have to be cleared
  // along with its code.
  EXPECT_EQ(FlagsOf("avan\xE7" "a") & (kFlagLocalName | kFlagSynonym), 0);
  EXPECT_EQ(CodeOf("forward"), kCodeForward);
  // The shared name goes back to its English meaning, where it is a synonym of sentence.
  EXPECT_EQ(CodeOf("se"), kCodeSentence);
  EXPECT_EQ(FlagsOf("se") & kFlagSynonym, kFlagSynonym);
  EXPECT_EQ(NameOfCode(L, kCodeForward, kLocal), "forward");
  EXPECT_EQ(ToKeyword(L), "to");
  EXPECT_EQ(EndKeyword(L), "end");
  EXPECT_EQ(WordText(L, L.dict.toplevelWord), "toplevel");
  // Now a procedure may take a local name without a question.
  Define("avan\xE7" "a", true);
  ASSERT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  EXPECT_TRUE(host.questions.empty());
}

TEST_F(LanguageSwitchTest, AskingTheSameLanguageLoadsNothing) {
  std::int64_t clock = L.heap.allocationClock;
  ASSERT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  // The clock moves with allocation, so an equal reading shows that the names were not loaded
  // again.
  EXPECT_EQ(L.heap.allocationClock, clock);
}

TEST_F(LanguageSwitchTest, RefusedLocalSwitchChangesNothing) {
  Node rec = Define("avan\xE7" "a", true);
  host.answer = false;
  EXPECT_FALSE(SetPrimitiveLanguage(L, kLocal));
  // Asserted, not just expected, because the next lines index the first question.
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].text, MessageText(L, 85));
  EXPECT_EQ(host.questions[0].caption, MessageText(L, 84));
  EXPECT_EQ(PrimitiveLanguage(L), kEnglish);
  EXPECT_NE(DefinitionOf(rec), kNil);
  EXPECT_EQ(CodeOf("avan\xE7" "a"), 0);
  // Not even a name free of conflict was interned, so the question comes before the first local
  // name is entered.
  EXPECT_EQ(FindWordByName(L, "esquerda"), kNil);
  EXPECT_EQ(ToKeyword(L), "to");
}

TEST_F(LanguageSwitchTest, AcceptedLocalSwitchReplacesTheProcedures) {
  struct Case {
    const char* what;
    bool created;
    std::uint8_t flags;
    bool showBuried;
    std::uint16_t change;
    bool modified;
  };
  // Replacing a visible old procedure starts from change 0 and ends with the changed bit and a
  // modified workspace. A new one starts with changed and created, and both go, since it leaves as
  // if it had not been there. Buried procedures count only while buried ones are shown, and secret
  // ones leave no mark.
  const Case cases[] = {
      {"new procedure leaves no trace", true, 0, false, 0, false},
      {"old procedure counts as changed", false, 0, false, kProcedureChanged, true},
      {"buried and hidden records nothing", false, kFlagBuriedProcedure, false, 0, false},
      {"buried but shown counts", false, kFlagBuriedProcedure, true, kProcedureChanged, true},
      {"secret records nothing", false, kFlagSecret, false, 0, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own host and interpreter, because an accepted switch changes the
    // dictionary and the question count for good.
    test::AskingHost h;
    Interp I(h, test::CheckedConfig());
    ASSERT_TRUE(LoadEnglishNames(I));
    Node rec = InternWord(I, "esquerda");
    Node text = Cons(I, I.emptyList, kNil);
    auto* r = At<WordRecord>(I, rec);
    r->definition = text;
    r->flags = c.flags;
    r->change = c.created ? (kProcedureChanged | kProcedureCreated) : 0;
    I.dict.showBuried = c.showBuried;
    // Cleared after the set-up, so that only the switch can set it again.
    I.dict.workspaceModified = false;
    h.answer = true;
    ASSERT_TRUE(SetPrimitiveLanguage(I, kLocal)) << c.what;
    EXPECT_EQ(h.questions.size(), 1u) << c.what;
    // Fetched again, since the switch allocates and a pointer taken before it should not be relied
    // on.
    r = At<WordRecord>(I, rec);
    EXPECT_EQ(Node{r->definition}, kNil) << c.what;
    EXPECT_EQ(r->code, kCodeLeft) << c.what;
    // The name is now a primitive, so the marks that hid the old procedure must not stay on it.
    EXPECT_EQ(r->flags & (kFlagBuriedProcedure | kFlagSecret), 0) << c.what;
    EXPECT_EQ(r->change, c.change) << c.what;
    EXPECT_EQ(I.dict.workspaceModified, c.modified) << c.what;
  }
}

// The round trip used to drop, without a word, the procedures a user had
// given to English primitive names (allowed by the option "primitives").
TEST_F(LanguageSwitchTest, RoundTripKeepsRedefinedEnglishPrimitives) {
  // The word forward has the same code in both tables, so neither switch changes its meaning and
  // the procedure can stay without a question.
  Node forward = Define("forward", false);
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  ASSERT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  EXPECT_TRUE(host.questions.empty());
  EXPECT_NE(DefinitionOf(forward), kNil);
  EXPECT_EQ(CodeOf("forward"), kCodeForward);
  EXPECT_EQ(At<WordRecord>(L, forward)->change, 0);
  EXPECT_FALSE(L.dict.workspaceModified);
}

// A procedure on a name whose meaning the switch back changes ("se": if in
// the local table, sentence in English) is replaced only after a yes.
TEST_F(LanguageSwitchTest, SwitchBackAsksBeforeReplacingAProcedure) {
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  // Under the local table this name carries the code of if; English gives it to sentence, which is
  // what makes the switch back a conflict.
  Node se = Define("se", false);
  host.answer = false;
  EXPECT_FALSE(SetPrimitiveLanguage(L, kEnglish));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0].text, FetchText(L, 3040));
  // Guards the comparison above, which would also hold if both texts were empty.
  EXPECT_FALSE(host.questions[0].text.empty());
  EXPECT_EQ(host.questions[0].caption, MessageText(L, 84));
  EXPECT_EQ(PrimitiveLanguage(L), kLocal);
  EXPECT_NE(DefinitionOf(se), kNil);
  EXPECT_EQ(CodeOf("se"), kCodeIf);
  EXPECT_EQ(CodeOf("avan\xE7" "a"), kCodeForward);
  // The keyword is still the local one, so the refusal came before anything was reloaded.
  EXPECT_EQ(ToKeyword(L), "para");

  host.answer = true;
  EXPECT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  // The second attempt asks once more; the earlier refusal is not remembered.
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(DefinitionOf(se), kNil);
  EXPECT_EQ(CodeOf("se"), kCodeSentence);
  // The procedure was defined as an old one with no change bits, so its loss is recorded as a
  // change.
  EXPECT_EQ(At<WordRecord>(L, se)->change, kProcedureChanged);
  EXPECT_TRUE(L.dict.workspaceModified);
}

TEST_F(LanguageSwitchTest, LocalProceduresSurviveTheSwitchBack) {
  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  // A redefined local primitive becomes a plain procedure again.
  Node rec = Define("esquerda", false);
  ASSERT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  // Unlike se, this name has no English meaning to take over, so it loses its code only and
  // nothing needs asking.
  EXPECT_TRUE(host.questions.empty());
  EXPECT_NE(DefinitionOf(rec), kNil);
  EXPECT_EQ(CodeOf("esquerda"), 0);
}

TEST_F(LanguageSwitchTest, PrimitiveNamesListsByMode) {
  // Collects the spellings of one listing. Mode 0 gives the English names, 1 the local ones, and 2
  // and 3 the synonyms of each; a node without a first element adds nothing.
  auto names = [&](std::uint8_t mode) {
    std::vector<std::string> out;
    for (Node n = PrimitiveNames(L, mode); n != kNil; n = At<ListNode>(L, n)->rest) {
      Node first = At<ListNode>(L, n)->first;
      if (first != kNil) out.push_back(WordText(L, first));
    }
    return out;
  };
  auto has = [](const std::vector<std::string>& v, std::string_view s) {
    for (const auto& x : v)
      if (x == s) return true;
    return false;
  };
  // Neighbours that compare equal fail too, so this also rules out a name listed twice. An empty
  // or single-name list passes.
  auto ascending = [](const std::vector<std::string>& v) {
    for (std::size_t i = 1; i < v.size(); ++i)
      if (CompareNames(v[i - 1], v[i]) >= 0) return false;
    return true;
  };

  std::vector<std::string> all = names(0);
  EXPECT_TRUE(ascending(all));
  EXPECT_TRUE(has(all, "forward"));
  EXPECT_TRUE(has(all, "fd"));
  EXPECT_TRUE(has(all, "messagebox"));
  EXPECT_FALSE(has(all, "+"));     // the operators are left out
  EXPECT_FALSE(has(all, "true"));  // so are the constants, which carry no code
  // With no local names loaded the answer is the empty list itself, not kNil.
  EXPECT_EQ(PrimitiveNames(L, 1), L.emptyList);

  std::vector<std::string> synonyms = names(2);
  EXPECT_TRUE(has(synonyms, "fd"));
  EXPECT_FALSE(has(synonyms, "forward"));

  ASSERT_TRUE(SetPrimitiveLanguage(L, kLocal));
  std::vector<std::string> local = names(1);
  EXPECT_TRUE(ascending(local));
  EXPECT_TRUE(has(local, "avan\xE7" "a"));
  EXPECT_TRUE(has(local, "se"));
  EXPECT_FALSE(has(local, "forward"));
  std::vector<std::string> localSynonyms = names(3);
  EXPECT_TRUE(has(localSynonyms, "pf"));
  EXPECT_FALSE(has(localSynonyms, "avan\xE7" "a"));
  // The name se is a synonym in English but the main local name of if, so it is listed in mode 1
  // and not here.
  EXPECT_FALSE(has(localSynonyms, "se"));
  EXPECT_FALSE(has(localSynonyms, "fd"));
}

TEST_F(LanguageSwitchTest, AddPrimitiveNameIgnoresUnknownCodesAndEmptyNames) {
  std::int64_t clock = L.heap.allocationClock;
  AddPrimitiveName(L, 9999, "nosuch", kEnglish);
  AddPrimitiveName(L, kCodeForward, "", kEnglish);
  // One call has an unknown code and the other an empty name; each must return before it
  // allocates.
  EXPECT_EQ(L.heap.allocationClock, clock);
  EXPECT_EQ(FindWordByName(L, "nosuch"), kNil);
}

TEST_F(LanguageSwitchTest, ExtensionsAreAskedAndRegisterTheirNames) {
  std::vector<int> registered;
  const PrimitiveRow row{400, 1, PrimitiveKind::Extra, kNoChooser, Unit::Extension, "beepx", "bipx"};
  // The hooks capture locals of this test by reference while L belongs to the fixture and outlives
  // them, so no switch may run once the body has ended.
  L.dict.extensions.registerNames = [&](Interp& I, std::uint8_t language) {
    registered.push_back(language);
    AddPrimitiveName(I, row, language == kEnglish ? "beepx" : "bipx", language);
  };
  // Reports a conflict for the local language alone, so the question is asked although no
  // procedure stands in the way.
  L.dict.extensions.namesConflict = [&](Interp&, std::uint8_t language) { return language == kLocal; };
  host.answer = false;
  EXPECT_FALSE(SetPrimitiveLanguage(L, kLocal));
  // The refusal must stop the switch before the extension enters its names.
  EXPECT_TRUE(registered.empty());
  host.answer = true;
  EXPECT_TRUE(SetPrimitiveLanguage(L, kLocal));
  EXPECT_EQ(CodeOf("bipx"), 400);
  EXPECT_EQ(NameOfCode(L, 400, kLocal), "bipx");
  EXPECT_EQ(FlagsOf("bipx") & kFlagExtraInputs, kFlagExtraInputs);
  EXPECT_TRUE(SetPrimitiveLanguage(L, kEnglish));
  EXPECT_EQ(CodeOf("bipx"), 0);
  EXPECT_EQ(CodeOf("beepx"), 400);
  // One entry for each accepted switch, in order. The refused attempt adds none, and the English
  // load in SetUp ran before the hook was set.
  EXPECT_EQ(registered, (std::vector<int>{kLocal, kEnglish}));
}

}  // namespace
}  // namespace kestrawn::core
