// List building and copying.
#include "core/values/Lists.h"

#include <exception>

#include "core/heap/Allocator.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// A chain of `count` fresh list nodes with nil firsts in front of `tail`.
// The firsts are filled afterwards: a fresh node may point at any older one.
Node FreshNodes(Interp& L, std::uint32_t count, Node tail) {
  // `tail` lives on in `head`, so one root keeps both it and the new nodes reachable while Cons
  // runs.
  Node head = tail;
  Rooted roots(L, head);
  for (std::uint32_t i = 0; i < count; ++i) head = Cons(L, kNil, head);
  return head;
}

// Copies the first `count` elements of `from` into the firsts of `to`, and
// their layout bytes when asked.
void FillFirsts(Interp& L, Node to, Node from, std::uint32_t count, bool layouts) {
  // Nothing is allocated in this loop, so the raw node pointers stay valid. Both chains must have
  // at least `count` nodes.
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* dst = At<ListNode>(L, to);
    const auto* src = At<ListNode>(L, from);
    dst->first = src->first;
    if (layouts) dst->layout = src->layout;
    to = dst->rest;
    from = src->rest;
  }
}

bool IsListNode(const Interp& L, Node v) { return v != kNil && TagOf(L, v) == Tag::List; }

}  // namespace

Node OrEmptyList(const Interp& L, Node v) { return v == kNil ? L.emptyList : v; }

// The fields are read by value: a packed field cannot bind to a reference.
Node ListFirst(const Interp& L, Node list) {
  if (!IsListNode(L, list)) return kNil;
  Node first = At<ListNode>(L, list)->first;
  return first;
}

Node ListRest(const Interp& L, Node list) {
  if (!IsListNode(L, list)) return kNil;
  Node rest = At<ListNode>(L, list)->rest;
  return rest;
}

std::uint32_t ListLength(const Interp& L, Node list) {
  // The empty list is itself a node, and the loop below would count it as one element.
  if (IsEmptyList(L, list) || !IsListNode(L, list)) return 0;
  std::uint32_t n = 0;
  for (Node c = list; c != kNil; c = At<ListNode>(L, c)->rest) ++n;
  return n;
}

Node MakeListFromStack(Interp& L, std::uint32_t n) {
  Node list = kNil;
  Rooted roots(L, list);
  // The last input is on top, so adding each value in front restores the order: pushed 1, 2, 3
  // come off as 3, 2, 1 and give [1 2 3].
  for (std::uint32_t i = 0; i < n; ++i) {
    Node v = PopValue(L);
    list = Cons(L, v, list);
  }
  return OrEmptyList(L, list);
}

Node SentenceFromStack(Interp& L, std::uint32_t n) {
  Node sentence = kNil;
  Node v = kNil;
  Rooted roots(L, sentence, v);
  for (std::uint32_t i = 0; i < n; ++i) {
    v = PopValue(L);
    if (IsWord(L, v)) {
      sentence = Cons(L, v, sentence);
    } else if (IsListNode(L, v) && !IsEmptyList(L, v)) {
      // The first non-empty list popped, if nothing follows it, becomes the tail without a copy;
      // later ones are copied in front. For [1 2] 3 [4], [4] is shared, 3 is put before it, and [1
      // 2] is copied. Empty lists and nil add nothing.
      sentence = sentence == kNil ? v : AppendLists(L, v, sentence);
    }
  }
  return OrEmptyList(L, sentence);
}

void DropValues(Interp& L, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) PopValue(L);
}

Node AppendLists(Interp& L, Node l1, Node l2) {
  if (!IsListNode(L, l1)) return kNil;
  if (IsEmptyList(L, l1)) return l2;
  // l1 is read again after the new nodes are made, so it needs a root; l2 is carried by the new
  // chain as its tail.
  Rooted roots(L, l1);
  std::uint32_t n = ListLength(L, l1);
  Node result = FreshNodes(L, n, l2);
  FillFirsts(L, result, l1, n, false);
  return result;
}

Node CopyButLast(Interp& L, Node l) {
  std::uint32_t n = ListLength(L, l);
  if (n <= 1) return kNil;
  return CopyFirstN(L, l, n - 1);
}

Node CopyFirstN(Interp& L, Node l, std::uint32_t n) {
  // Clamping to the real length keeps FillFirsts from running off the end of `l`.
  n = std::min(n, ListLength(L, l));
  if (n == 0) return kNil;
  Rooted roots(L, l);
  Node result = FreshNodes(L, n, kNil);
  FillFirsts(L, result, l, n, false);
  return result;
}

Node CopyList(Interp& L, Node l) {
  std::uint32_t n = ListLength(L, l);
  if (n == 0) return IsListNode(L, l) ? L.emptyList : kNil;
  Rooted roots(L, l);
  Node result = FreshNodes(L, n, kNil);
  // Unlike the other copies, this one carries the layout bytes over.
  FillFirsts(L, result, l, n, true);
  return result;
}

Node ReverseList(Interp& L, Node l) {
  if (ListLength(L, l) <= 1) return l;
  Node reversed = kNil;
  Node rest = l;
  Rooted roots(L, reversed, rest);
  // `rest` is rooted and followed only after Cons, so the walk goes on from the right node even if
  // a collection moved it. [1 2 3] grows as [1], [2 1], [3 2 1].
  while (rest != kNil) {
    Node first = At<ListNode>(L, rest)->first;
    reversed = Cons(L, first, reversed);
    rest = At<ListNode>(L, rest)->rest;
  }
  return reversed;
}

std::uint32_t CountOf(const Interp& L, Node v) {
  if (IsList(L, v)) return ListLength(L, v);
  // A picture's subtype is kPicture plus its number of images. It must be caught before
  // WordLength, which is for words of characters.
  if (IsPicture(L, v)) return At<WordNode>(L, v)->subtype - kPicture;
  return WordLength(L, v);
}

// The count of exceptions in flight is kept so that the destructor can tell a normal exit from
// unwinding, even when the builder is created while another exception is already under way.
ListBuilder::ListBuilder(Interp& L) : L_(L), uncaught_(std::uncaught_exceptions()) {}

ListBuilder::~ListBuilder() {
  if (std::uncaught_exceptions() == uncaught_) DropValues(L_, Count());
}

void ListBuilder::Add(Node element, std::uint8_t layout) {
  // Each stack cell has one entry in layouts_, so Count() is also the number of cells this builder
  // owns.
  PushValue(L_, element);
  layouts_.push_back(layout);
}

Node ListBuilder::Finish() {
  Node list = kNil;
  Rooted roots(L_, list);
  // Elements come off last first and are put in front, which gives the order of the Add calls.
  // Cell and layout byte leave together, so the destructor then finds nothing to drop.
  while (!layouts_.empty()) {
    std::uint8_t layout = layouts_.back();
    // The cell leaves the stack only once the node that holds its value is
    // made.
    list = Cons(L_, PeekValue(L_, 0), list, layout);
    PopValue(L_);
    layouts_.pop_back();
  }
  return list;
}

Node ListBuilder::FinishOrEmpty() { return OrEmptyList(L_, Finish()); }

}  // namespace kestrawn::core
