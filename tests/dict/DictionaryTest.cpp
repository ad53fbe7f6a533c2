// The word dictionary: tree shape, name order, lookups and the change bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/heap/HeapCheck.h"
#include "core/values/Words.h"
#include "tests/dict/DictHost.h"

namespace kestrawn::core {
namespace {

// Checks the dictionary of word records, a balanced tree that hangs from L.dict.root and is
// ordered by CompareNames. The fixture gives each test a fresh interpreter with heap checking on;
// tests intern names and then look at the result through lookups, walks or the raw tree links. The
// death tests build their own interpreter inside the statement that is expected to exit. The last
// test sets the change bits of a record by hand and checks how appearing, changing and
// disappearing contents move them.
class DictionaryTest : public ::testing::Test {
 protected:
  test::AskingHost host;
  // L is built from host, so host must stay declared first: members are constructed in this order
  // and destroyed in reverse.
  Interp L{host, test::CheckedConfig()};

  // Checks order, balance fields and height of the subtree; answers its
  // height, or -1 after a failure.
  int CheckSubtree(Node n, std::string_view* low, std::string_view* high, std::size_t& count) {
    if (n == kNil) return 0;
    const auto* r = At<WordRecord>(L, n);
    EXPECT_EQ(r->tag, Tag::Record);
    std::string_view name = RecordName(L, n);
    if (low != nullptr) {
      EXPECT_LT(CompareNames(*low, name), 0) << name;
    }
    if (high != nullptr) {
      EXPECT_GT(CompareNames(*high, name), 0) << name;
    }
    // The record's own name becomes the upper bound on the left and the lower bound on the right,
    // while the other bound is passed down. A name misplaced deep in the tree is thus caught
    // against its ancestors, not just its parent. Null means no bound on that side.
    int hl = CheckSubtree(r->left, low, &name, count);
    int hr = CheckSubtree(r->right, &name, high, count);
    ++count;
    // The balance field holds 0 for level, 1 for a higher right side and 2 for a higher left side.
    // Heights of 2 on the left and 1 on the right give 2.
    int expected = hl == hr ? 0 : (hr > hl ? 1 : 2);
    EXPECT_LE(std::abs(hl - hr), 1) << name;
    EXPECT_EQ(r->balance, expected) << name;
    return 1 + std::max(hl, hr);
  }

  // The exact count catches lost and duplicate records, which order and balance alone could miss.
  // For 1000 records the height bound is about 14.36, so 14 passes and 15 fails.
  void ExpectSoundTree(std::size_t records) {
    std::size_t count = 0;
    int height = CheckSubtree(L.dict.root, nullptr, nullptr, count);
    EXPECT_EQ(count, records);
    // An AVL tree of n nodes is at most 1.44 log2(n + 2) high.
    EXPECT_LE(height, 1.4405 * std::log2(static_cast<double>(records) + 2));
    EXPECT_EQ(VerifyHeap(L), std::nullopt);
  }

  // The new word is not rooted here, so a caller that allocates again while still needing it must
  // root it first.
  Node IntegerWord(std::int32_t v) {
    Node w = NewWord(L, kLongWord, 4);
    std::memcpy(At<WordNode>(L, w)->Data(), &v, 4);
    return w;
  }
};

// The numbers are not padded, so n10 sorts before n9 and a run of numbers is not a run of names.
std::string NameOf(int i) { return "n" + std::to_string(i); }

TEST_F(DictionaryTest, AscendingInsertsKeepTheTreeBalanced) {
  // Zero-padded, so that the order of insertion is the order of the names.
  const int n = 1000;
  for (int i = 0; i < n; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "w%04d", i);
    InternWord(L, name);
  }
  ExpectSoundTree(n);
}

TEST_F(DictionaryTest, DescendingAndRandomInsertsKeepTheTreeBalanced) {
  std::vector<int> order(1500);
  for (int i = 0; i < 1500; ++i) order[i] = 1499 - i;
  for (int i : order) InternWord(L, NameOf(i));
  ExpectSoundTree(1500);

  // The fixed seed makes the shuffled order repeat from run to run, so a failure can be
  // reproduced.
  std::mt19937 rng(12345);
  std::vector<int> more(1500);
  for (int i = 0; i < 1500; ++i) more[i] = 1500 + i;
  std::shuffle(more.begin(), more.end(), rng);
  for (int i : more) InternWord(L, NameOf(i));
  // Interning again changes nothing.
  for (int i = 0; i < 3000; i += 7) InternWord(L, NameOf(i));
  // The repeated pass interned 429 existing names; a second record for one of them would lift the
  // count above 3000.
  ExpectSoundTree(3000);
}

TEST_F(DictionaryTest, NamesCompareWithoutCaseAndPrefixesSortFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // The accented literals are split because a hex escape swallows the hex digits that follow it,
  // and the letter a is one.
  for (Case c : {Case{"forward", "FORWARD", 0}, Case{"Forward", "forward", 0}, Case{"for", "forward", -1},
                 Case{"forward", "for", 1}, Case{"", "a", -1}, Case{"a", "B", -1}, Case{"b", "A", 1},
                 Case{"\xE1rea", "\xC1REA", 0},      // accented small and capital letters are one letter
                 Case{"avan\xE7" "a", "AVAN\xC7" "A", 0}, Case{"z", "\xE1", -1}}) {
    int r = CompareNames(c.a, c.b);
    // Only the sign of the comparison is checked, folded to -1, 0 or 1, so its size is free to
    // vary.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
}

TEST_F(DictionaryTest, InterningKeepsTheFirstSpelling) {
  Node print = InternWord(L, "print");
  EXPECT_EQ(InternWord(L, "Print"), print);
  EXPECT_EQ(InternWord(L, "PRINT"), print);
  EXPECT_EQ(RecordName(L, print), "print");
  // Here the capital spelling comes first, which shows that the stored name is the first one given
  // and not a lower-case form.
  Node area = InternWord(L, "\xC1REA");
  EXPECT_EQ(InternWord(L, "\xE1rea"), area);
  EXPECT_EQ(RecordName(L, area), "\xC1REA");
}

TEST_F(DictionaryTest, LongNamesAreKeptWhole) {
  // The two names differ in their last character alone, so cutting them anywhere short of 300
  // would make them one record.
  std::string a(300, 'x');
  std::string b = a;
  b[299] = 'y';
  Node ra = InternWord(L, a);
  Node rb = InternWord(L, b);
  EXPECT_NE(ra, rb);
  EXPECT_EQ(RecordName(L, rb), b);
}

TEST_F(DictionaryTest, LookupsAllocateNothingAndCreateNothing) {
  ASSERT_TRUE(LoadEnglishNames(L));
  Node three = InternWord(L, "3");
  Node text = kNil, number = kNil, unknown = kNil;
  // The variables are rooted while still kNil, since each of the allocations below may collect and
  // the earlier words must survive it.
  Rooted r(L, text, number, unknown);
  text = MakeTextWord(L, "Forward");
  number = IntegerWord(3);
  unknown = MakeTextWord(L, "neverseen");

  // Read after the last allocation of the set-up; an equal clock further down shows that none of
  // the lookups allocated.
  std::int64_t clock = L.heap.allocationClock;
  std::size_t records = 0;
  ForEachWord(L, [&](Node) { ++records; });
  Node forward = FindWordByName(L, "FORWARD");
  EXPECT_NE(forward, kNil);
  EXPECT_EQ(LookupWord(L, text), forward);
  EXPECT_EQ(LookupWord(L, forward), forward);
  EXPECT_EQ(FindWordOfValue(L, number), three);
  EXPECT_EQ(LookupWord(L, unknown), kNil);
  EXPECT_EQ(LookupWord(L, L.emptyList), kNil);
  EXPECT_EQ(NameOfCode(L, kCodeForward, kEnglish), "forward");
  EXPECT_EQ(EntryOfCode(L, kCodeForward, kEnglish), forward);
  EXPECT_TRUE(IsWordOfCode(L, text, kCodeForward));
  EXPECT_EQ(L.heap.allocationClock, clock);

  std::size_t after = 0;
  ForEachWord(L, [&](Node) { ++after; });
  EXPECT_EQ(after, records);
  EXPECT_EQ(FindWordByName(L, "neverseen"), kNil);
}

TEST_F(DictionaryTest, InternValueFindsNumbersByTheirPrintedText) {
  Node number = IntegerWord(42);
  // InternValue may allocate the record while it still needs the number.
  Rooted r(L, number);
  Node made = InternValue(L, number);
  EXPECT_EQ(RecordName(L, made), "42");
  EXPECT_EQ(InternWord(L, "42"), made);
  EXPECT_EQ(InternValue(L, made), made);
}

TEST_F(DictionaryTest, InternValueRefusesPicturesAndListsAtTheCatchFrame) {
  struct Case {
    Node value;
    std::uint16_t code;
  };
  Node picture = kNil, list = kNil;
  Rooted r(L, picture, list);
  picture = NewWord(L, kPicture, 0);
  list = Cons(L, L.emptyWord, kNil);
  // The cases hold plain copies of the nodes; it is the rooted variables that keep the picture and
  // the list alive through the loop.
  for (Case c : {Case{picture, kErrNotAPicture}, Case{list, kErrNotAWord}, Case{L.emptyList, kErrNotAWord}}) {
    // Without this, the code and datum left by one case could satisfy the checks of the next.
    ClearErrorState(L);
    bool resumed = false;
    {
      // The frame makes the error arrive as a LogoResume that can be caught here. The inner block
      // closes it before the results are checked.
      CatchFrameGuard guard(L);
      try {
        InternValue(L, c.value);
      } catch (const LogoResume&) {
        resumed = true;
      }
    }
    EXPECT_TRUE(resumed);
    EXPECT_EQ(L.errors.code, c.code);
    EXPECT_EQ(L.errors.datum, c.value);
  }
}

// The statement runs in a child process, so its exit does not end the test run. The last argument
// is a pattern looked for in the child's error output.
TEST(DictionaryDeathTest, InternValueOfAPictureWithoutACatchFrameIsInternalError99) {
  EXPECT_EXIT(
      {
        test::AskingHost host;
        Interp L(host, test::CheckedConfig());
        InternValue(L, NewWord(L, kPicture, 0));
      },
      ::testing::ExitedWithCode(kInternalErrorExitCode), "99");
}

// "m" goes in first and is the root, so the search for "a" has to compare with it and meets the
// list that has replaced its name.
TEST(DictionaryDeathTest, ARecordWithoutATextNameIsInternalError697) {
  EXPECT_EXIT(
      {
        test::AskingHost host;
        Interp L(host, test::CheckedConfig());
        Node rec = InternWord(L, "m");
        InternWord(L, "a");
        At<WordRecord>(L, rec)->name = L.emptyList;
        FindWordByName(L, "a");
      },
      ::testing::ExitedWithCode(kInternalErrorExitCode), "697");
}

TEST_F(DictionaryTest, WalksVisitEveryRecordInOrderAndCanStop) {
  for (const char* n : {"delta", "Alpha", "charlie", "bravo", "echo"}) InternWord(L, n);
  std::vector<std::string> up, down, firstTwo;
  ForEachWord(L, [&](Node n) { up.emplace_back(RecordName(L, n)); });
  ForEachWordReverse(L, [&](Node n) { down.emplace_back(RecordName(L, n)); });
  // A callback that returns a bool stops the walk with false: after Alpha the size is 1 and it
  // goes on, after bravo it is 2 and it ends.
  ForEachWord(L, [&](Node n) {
    firstTwo.emplace_back(RecordName(L, n));
    return firstTwo.size() < 2;
  });
  EXPECT_EQ(up, (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta", "echo"}));
  EXPECT_EQ(down, (std::vector<std::string>{"echo", "delta", "charlie", "bravo", "Alpha"}));
  EXPECT_EQ(firstTwo, (std::vector<std::string>{"Alpha", "bravo"}));
}

TEST_F(DictionaryTest, RecordsAndTheirNamesSurviveCollections) {
  // Nothing is rooted here, so the dictionary itself must keep the records and their names alive.
  for (int i = 0; i < 200; ++i) InternWord(L, NameOf(i));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 2000; ++i) Cons(L, kNil, kNil);  // garbage that forces collections
  }
  for (int i = 0; i < 200; ++i) EXPECT_NE(FindWordByName(L, NameOf(i)), kNil) << i;
  ExpectSoundTree(200);
}

TEST_F(DictionaryTest, ChangeBitsFollowTheCreatedAndChangedRule) {
  struct Case {
    const char* what;
    Thing thing;
    std::uint16_t before;
    int op;  // 0 appeared, 1 changed, 2 disappeared
    std::uint16_t after;
    bool modified;
  };
  // Something created and removed since the clean state cancels out: the new procedure loses its
  // own two bits, the value bit stays, and the workspace is not marked. An old value that vanishes
  // leaves its changed bit and marks the workspace. While a binding is in progress the created bit
  // does not cancel; the bits stay and the workspace is marked.
  const Case cases[] = {
      {"value appears", Thing::Value, 0, 0, kValueChanged | kValueCreated, true},
      {"procedure appears", Thing::Procedure, 0, 0, kProcedureChanged | kProcedureCreated, true},
      {"plist appears", Thing::Plist, 0, 0, kPlistChanged | kPlistCreated, true},
      {"value changes", Thing::Value, 0, 1, kValueChanged, true},
      {"new value vanishes", Thing::Value, kValueChanged | kValueCreated, 2, 0, false},
      {"new procedure vanishes", Thing::Procedure, kProcedureChanged | kProcedureCreated | kValueChanged, 2,
       kValueChanged, false},
      {"new plist vanishes", Thing::Plist, kPlistChanged | kPlistCreated, 2, 0, false},
      {"old value vanishes", Thing::Value, 0, 2, kValueChanged, true},
      {"changed old procedure vanishes", Thing::Procedure, kProcedureChanged, 2, kProcedureChanged, true},
      {"new value vanishes while bound", Thing::Value, kValueChanged | kValueCreated | kBindingInProgress, 2,
       kValueChanged | kValueCreated | kBindingInProgress, true},
  };
  for (const Case& c : cases) {
    Node rec = InternWord(L, c.what);
    At<WordRecord>(L, rec)->change = c.before;
    L.dict.workspaceModified = false;
    // The cache starts as something other than kNil, so that clearing it can be seen.
    L.dict.codeAreaCache = L.emptyList;
    if (c.op == 0) NoteAppeared(L, rec, c.thing);
    if (c.op == 1) NoteChanged(L, rec, c.thing);
    if (c.op == 2) NoteDisappeared(L, rec, c.thing);
    EXPECT_EQ(At<WordRecord>(L, rec)->change, c.after) << c.what;
    EXPECT_EQ(L.dict.workspaceModified, c.modified) << c.what;
    // Compares two truths: the cache must be dropped for a property list and must be left alone
    // for a value or a procedure.
    EXPECT_EQ(L.dict.codeAreaCache == kNil, c.thing == Thing::Plist) << c.what;
  }
}

}  // namespace
}  // namespace kestrawn::core
