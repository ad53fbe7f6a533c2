// List building, copying and Logo equality in both case modes.
#include <gtest/gtest.h>
#include <pthread.h>

#include "core/values/Equality.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "tests/values/ValueBuilder.h"

namespace kestrawn::core::test {
namespace {

// Runs the list functions and ValuesEqual on values built from bracket notation, then compares
// either the shown text or the node itself, since sharing shows only in node identity. Inputs
// travel over the interpreter's value stack: PushElements loads them, the stack functions consume
// them, and comparing L.stacks.values with a saved base shows that nothing is left behind. Locals
// that must outlive further allocation are registered with Rooted. The comparisons that depend on
// case set L.values.caseInsensitive first. CheckDeepAndLongLists serves two tests that differ in
// heap setup and machine stack.
class ListsTest : public ValuesTest {
 protected:
  // Pushes the elements of a list as inputs, first element first.
  std::uint32_t PushElements(const char* text) {
    Node list = Build(text);
    Node c = list;
    // The value stack is a chain of nodes in the same heap, so pushing can allocate. Both the head
    // and the cursor stay rooted while the loop runs.
    Rooted roots(L, list, c);
    std::uint32_t n = 0;
    // Stops at nil, which ends a list, and at the empty list, so "[]" pushes nothing and returns
    // 0. "[1 [2] c]" returns 3, because [2] goes on the stack as one value.
    for (; c != kNil && !IsEmptyList(L, c); c = At<ListNode>(L, c)->rest, ++n)
      PushValue(L, At<ListNode>(L, c)->first);
    return n;
  }
};

TEST_F(ListsTest, ListAndSentenceFromTheStack) {
  struct Case {
    const char* inputs;
    const char* list;
    const char* sentence;
  };
  // A sentence takes off one level of brackets per input: [[y]] contributes its element [y], and
  // [] contributes nothing. So "[[a b] c []]" is three inputs but shows as [a b c].
  const Case cases[] = {
      {"[1 [2] c]", "[1 [2] c]", "[1 2 c]"},
      {"[[a b] c []]", "[[a b] c []]", "[a b c]"},
      {"[[a] [b c] [d]]", "[[a][b c][d]]", "[a b c d]"},
      {"[[]]", "[[]]", "[]"},
      {"[]", "[]", "[]"},
      {"[x [[y]]]", "[x [[y]]]", "[x [y]]"},
  };
  for (const auto& c : cases) {
    Node base = L.stacks.values;
    std::uint32_t n = PushElements(c.inputs);
    EXPECT_EQ(Show(MakeListFromStack(L, n)), c.list) << c.inputs;
    EXPECT_EQ(L.stacks.values, base);
    // The inputs go on again because MakeListFromStack has consumed the first set.
    n = PushElements(c.inputs);
    Node sentence = SentenceFromStack(L, n);
    EXPECT_EQ(Show(sentence), c.sentence) << c.inputs;
    EXPECT_EQ(L.stacks.values, base);
    // An empty sentence must be the shared L.emptyList node, not just something that shows as
    // "[]". The row "[[]]" gets here with n = 1, so n alone does not decide it. The std::string
    // makes this a comparison of text instead of pointers.
    if (n == 0 || std::string(c.sentence) == "[]") {
      EXPECT_EQ(sentence, L.emptyList) << c.inputs;
    }
  }
}

TEST_F(ListsTest, SentenceSharesTheLastListInput) {
  Node last = Build("[c d]");
  Rooted roots(L, last);
  PushValue(L, Build("[a b]"));
  PushValue(L, last);
  Node s = SentenceFromStack(L, 2);
  EXPECT_EQ(Show(s), "[a b c d]");
  // Two steps past a and b must arrive at the node `last` itself. A copy of [c d] would show the
  // same text and still fail here.
  EXPECT_EQ(ListRest(L, ListRest(L, s)), last);
}

TEST_F(ListsTest, Copies) {
  struct Case {
    const char* list;
    // Used by CopyFirstN alone; the other columns do not depend on it.
    std::uint32_t n;
    const char* butLast;   // nullptr: nil
    const char* firstN;    // nullptr: nil
    const char* reversed;
    std::uint32_t count;
  };
  // A count beyond the length yields the whole list (5 of three elements), while a count of 0
  // yields nil. Dropping the last element of [x] also yields nil, not the empty list.
  const Case cases[] = {
      {"[a b c]", 2, "[a b]", "[a b]", "[c b a]", 3},
      {"[a b c]", 5, "[a b]", "[a b c]", "[c b a]", 3},
      {"[a b c]", 0, "[a b]", nullptr, "[c b a]", 3},
      {"[x]", 1, nullptr, "[x]", "[x]", 1},
      {"[[a b] [] c]", 2, "[[a b][]]", "[[a b][]]", "[c [][a b]]", 3},
  };
  for (const auto& c : cases) {
    Node l = Build(c.list);
    Rooted roots(L, l);
    Node butLast = CopyButLast(L, l);
    if (c.butLast == nullptr) {
      EXPECT_EQ(butLast, kNil) << c.list;
    } else {
      EXPECT_EQ(Show(butLast), c.butLast) << c.list;
    }
    Node firstN = CopyFirstN(L, l, c.n);
    if (c.firstN == nullptr) {
      EXPECT_EQ(firstN, kNil) << c.list;
    } else {
      EXPECT_EQ(Show(firstN), c.firstN) << c.list;
    }
    EXPECT_EQ(Show(ReverseList(L, l)), c.reversed) << c.list;
    std::string shown = Show(l);
    EXPECT_EQ(Show(CopyList(L, l)), shown) << c.list;
    EXPECT_EQ(CountOf(L, l), c.count) << c.list;
    EXPECT_EQ(Show(l), shown) << "the input is never changed";
  }
  Node one = Build("[x]");
  // A one-element list is its own reverse, so the same node comes back instead of a copy.
  EXPECT_EQ(ReverseList(L, one), one);
  EXPECT_EQ(CopyButLast(L, kNil), kNil);
  EXPECT_EQ(CopyFirstN(L, Build("abc"), 2), kNil);
  EXPECT_EQ(CountOf(L, L.emptyList), 0u);
  EXPECT_EQ(CountOf(L, kNil), 0u);
  // For a number node the count is that of its printed characters: 3.25 has four.
  EXPECT_EQ(CountOf(L, Build("%3.25")), 4u);
}

TEST_F(ListsTest, AppendSharesTheSecondList) {
  Node tail = Build("[c d]");
  Rooted roots(L, tail);
  Node head = Build("[a b]");
  roots.Add(head);
  Node joined = AppendLists(L, head, tail);
  EXPECT_EQ(Show(joined), "[a b c d]");
  EXPECT_EQ(ListRest(L, ListRest(L, joined)), tail);
  // Nil and a word as first input give nil, but the empty list gives the second list itself.
  // Callers can therefore tell a wrong first input from an empty one.
  EXPECT_EQ(AppendLists(L, kNil, tail), kNil);
  Node word = Build("word");
  EXPECT_EQ(AppendLists(L, word, tail), kNil);
  EXPECT_EQ(AppendLists(L, L.emptyList, tail), tail);
}

TEST_F(ListsTest, CopyListKeepsTheLayoutBytes) {
  ListBuilder b(L);
  b.Add(Build("a"), 0);
  b.Add(Build("b"), 3);
  Node l = b.Finish();
  Rooted roots(L, l);
  Node copy = CopyList(L, l);
  EXPECT_NE(copy, l);
  // Looks at the second cell because its layout of 3 differs from the 0 of the first; a copy that
  // reset the byte would be noticed.
  EXPECT_EQ(At<ListNode>(L, At<ListNode>(L, copy)->rest)->layout, 3);
}

TEST_F(ListsTest, ListBuilderLeavesTheStackAsItFoundIt) {
  Node base = L.stacks.values;
  {
    ListBuilder outer(L);
    outer.Add(Build("a"));
    {
      // Opens while the outer builder already holds an element. The outer count of 2 further down
      // shows that b and c went to the inner list alone.
      ListBuilder inner(L);
      inner.Add(Build("b"));
      inner.Add(Build("c"), 2);
      outer.Add(inner.FinishOrEmpty(), 1);
    }
    EXPECT_EQ(outer.Count(), 2u);
    Node l = outer.Finish();
    EXPECT_EQ(Show(l), "[a [b c]]");
    EXPECT_EQ(At<ListNode>(L, At<ListNode>(L, l)->rest)->layout, 1);
    // Finish empties the builder. Finishing it again gives nil, or the shared empty list through
    // FinishOrEmpty.
    EXPECT_EQ(outer.Count(), 0u);
    EXPECT_EQ(outer.Finish(), kNil);
    EXPECT_EQ(outer.FinishOrEmpty(), L.emptyList);
  }
  EXPECT_EQ(L.stacks.values, base);
  {
    // Goes out of scope without Finish, so its destructor has to give back both elements before
    // the stack is compared.
    ListBuilder dropped(L);
    dropped.Add(Build("x"));
    dropped.Add(Build("y"));
  }
  EXPECT_EQ(L.stacks.values, base);
}

struct EqualCase {
  const char* a;
  const char* b;
  bool insensitive;  // equal with the case mode 1
  bool sensitive;    // equal with the case mode 0
};

TEST_F(ListsTest, ValuesEqualInBothCaseModes) {
  // Numbers compare by value in both modes, whatever their spelling or node kind: 007 equals 7 and
  // %10 equals 1e1. A prefix counts, so :x differs from x, and an empty word is not an empty list.
  const EqualCase cases[] = {
      {"[1 [2 3]]", "[1 [2 3]]", true, true},
      {"[1 2]", "[1 2 3]", false, false},
      {"[1 2 3]", "[1 2]", false, false},
      {"3", "3.0", true, true},
      {"%3", "3.0", true, true},
      {"%3", "%3.0", true, true},
      {"3", "3.5", false, false},
      {"1e2", "100", true, true},
      {"007", "7", true, true},
      {"ABC", "abc", true, false},
      {"[ABC [d]]", "[abc [D]]", true, false},
      {"[a b]", "abc", false, false},
      {"abc", "[abc]", false, false},
      {"[]", "[]", true, true},
      {"[[]]", "[[]]", true, true},
      {"[[]]", "[]", false, false},
      {"[[]]", "[[a]]", false, false},
      {"[a [b [c]]]", "[a [b [c d]]]", false, false},
      {"[a [b] c]", "[a [b] d]", false, false},
      {"[a [b] c]", "[a b c]", false, false},
      {"[1 2]", "[1.0 2e0]", true, true},
      {"~w", "~e", true, true},
      {"~w", "[]", false, false},
      {"[~w]", "[~e]", true, true},
      {":x", ":X", true, false},
      {":x", "x", false, false},
      {"%10", "10", true, true},
      {"10", "1e1", true, true},
      {"abc", "abcd", false, false},
  };
  for (const auto& c : cases) {
    // Putting both values into one list means that rooting the pair keeps both alive.
    Node pair = Build(std::string("[") + c.a + " " + c.b + "]");
    Rooted roots(L, pair);
    Node a = At<ListNode>(L, pair)->first;
    Node b = At<ListNode>(L, At<ListNode>(L, pair)->rest)->first;
    Node base = L.stacks.values;
    L.values.caseInsensitive = 1;
    EXPECT_EQ(ValuesEqual(L, a, b), c.insensitive) << c.a << " = " << c.b;
    // Only the pair is rooted, so a and b are fetched from it again before the next comparison.
    a = At<ListNode>(L, pair)->first;
    b = At<ListNode>(L, At<ListNode>(L, pair)->rest)->first;
    EXPECT_EQ(ValuesEqual(L, b, a), c.insensitive) << c.b << " = " << c.a;
    L.values.caseInsensitive = 0;
    a = At<ListNode>(L, pair)->first;
    b = At<ListNode>(L, At<ListNode>(L, pair)->rest)->first;
    EXPECT_EQ(ValuesEqual(L, a, b), c.sensitive) << c.a << " = " << c.b << " (case mode 0)";
    // Must hold for unequal rows too, where the walk can end before the lists do.
    EXPECT_EQ(L.stacks.values, base);
  }
  EXPECT_TRUE(ValuesEqual(L, L.emptyList, kNil));
  EXPECT_TRUE(ValuesEqual(L, kNil, L.emptyList));
}

TEST_F(ListsTest, PicturesAreEqualWhenTheyHoldTheSameImages) {
  Node image = NewImage(L, 0, 0);
  Rooted roots(L, image);
  // Makes a picture of n slots, each holding the same image in 4 bytes: picture(2) has subtype
  // kPicture + 2 and 8 bytes of data. The image is captured by reference and stays rooted across
  // NewWord.
  auto picture = [&](int n) {
    Node p = NewWord(L, static_cast<std::uint8_t>(kPicture + n), static_cast<std::uint16_t>(4 * n));
    for (int i = 0; i < n; ++i) std::memcpy(At<WordNode>(L, p)->Data() + 4 * i, &image, 4);
    return p;
  };
  Node one = picture(1);
  Rooted more(L, one);
  Node same = picture(1);
  more.Add(same);
  Node two = picture(2);
  more.Add(two);
  Node empty = picture(0);
  more.Add(empty);
  EXPECT_TRUE(ValuesEqual(L, one, same));
  EXPECT_FALSE(ValuesEqual(L, one, two));
  Node x = Build("x");
  EXPECT_FALSE(ValuesEqual(L, one, x));
  // An empty picture has no characters, but it is no empty word.
  EXPECT_FALSE(ValuesEqual(L, L.emptyWord, empty));
  EXPECT_FALSE(ValuesEqual(L, empty, L.emptyWord));
}

// Deep and long lists of `size` levels or elements compare on the value
// stack, not on the machine stack.
void CheckDeepAndLongLists(Interp& L, int size) {
  // Wraps the leaf in `size` lists, so size 3 gives [[[x]]]. The one difference between two such
  // values lies at the very bottom.
  auto deep = [&](const char* leaf) {
    Node l = MakeTextWord(L, leaf);
    Rooted roots(L, l);
    for (int i = 0; i < size; ++i) l = Cons(L, l, kNil);
    return l;
  };
  Node a = deep("x");
  Rooted roots(L, a);
  Node b = deep("X");
  roots.Add(b);
  Node c = deep("y");
  roots.Add(c);
  Node base = L.stacks.values;
  L.values.caseInsensitive = 1;
  EXPECT_TRUE(ValuesEqual(L, a, b));
  EXPECT_FALSE(ValuesEqual(L, a, c));
  L.values.caseInsensitive = 0;
  EXPECT_FALSE(ValuesEqual(L, a, b));
  EXPECT_EQ(L.stacks.values, base);

  Node longA = kNil, longB = kNil;
  // Registered while still nil, so that the lists stay rooted as the loop allocates.
  roots.Add(longA);
  roots.Add(longB);
  for (int i = 0; i < size; ++i) {
    Node w = LongintWord(L, i);
    longA = Cons(L, w, longA);
    // Same values as longA but as reals, so equality has to hold across number kinds in each
    // element.
    Node r = RealWord(L, i);
    longB = Cons(L, r, longB);
  }
  EXPECT_TRUE(ValuesEqual(L, longA, longB));
  Node differs = LongintWord(L, -1);
  // Replaces the first element and shares the rest, which makes the lists differ at once with a
  // long tail still unread.
  longB = Cons(L, differs, At<ListNode>(L, longB)->rest);
  EXPECT_FALSE(ValuesEqual(L, longA, longB));
  EXPECT_EQ(L.stacks.values, base);
}

// Under the interpreter's usual heap (torture mode when asked for), so that
// every node the walk holds must be rooted.
TEST_F(ListsTest, DeepListsKeepTheirRoots) { CheckDeepAndLongLists(L, 300); }

// Runs `body` on a thread with a machine stack of `bytes`.
void OnSmallStack(std::size_t bytes, void (*body)()) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* f) -> void* {
                  // A plain function pointer passes through the void* argument, so `body` can be a
                  // lambda only if it captures nothing.
                  reinterpret_cast<void (*)()>(f)();
                  return nullptr;
                },
                reinterpret_cast<void*>(body)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Deep enough to overflow a small machine stack with a recursive walk; the
// heap is neither tortured nor checked, which would make the test quadratic.
TEST(DeepLists, CompareWithoutRecursion) {
  // 524288 bytes for 40000 levels is about 13 bytes a level, too little for a call frame each.
  OnSmallStack(512 * 1024, [] {
    kestrawn::test::TextHost host;
    Interp L(host, HeapConfig{});
    CheckDeepAndLongLists(L, 40000);
  });
}

}  // namespace
}  // namespace kestrawn::core::test
