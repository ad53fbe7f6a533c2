// Logo equality of values.
#include "core/values/Equality.h"

#include <cstring>

#include "core/Interp.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// Compares two values by what they hold, after first trying node identity as a shortcut.
// ValuesEqual sends words to WordsEqual, which sends pictures here, and walks lists itself with
// pairs waiting on the value stack. Pictures of equal subtype have equal length, so one memcmp
// covers both.
bool SamePictures(const Interp& L, Node a, Node b) {
  if (!IsPicture(L, b)) return false;
  const auto* x = At<WordNode>(L, a);
  const auto* y = At<WordNode>(L, b);
  if (x->subtype != y->subtype) return false;
  std::size_t bytes = static_cast<std::size_t>(x->subtype - kPicture) * sizeof(Node);
  return std::memcmp(x->Data(), y->Data(), bytes) == 0;
}

bool IsListNode(const Interp& L, Node v) { return v != kNil && TagOf(L, v) == Tag::List; }

}  // namespace

bool WordsEqual(Interp& L, Node a, Node b) {
  if (a == b) return true;
  if (IsPicture(L, a)) return SamePictures(L, a, b);
  // A picture has no characters, yet it is not the empty word.
  if (!IsWord(L, b) || IsPicture(L, b)) return false;
  NumberRecord x, y;
  // Once `a` is a number, `b` must be one too, and the values decide: 3 equals 3.0. Characters are
  // compared only when `a` is no number.
  if (ParseNumber(L, a, x)) return ParseNumber(L, b, y) && NumbersEqual(x, y);
  return CompareWords(L, b, a) == 0;
}

bool ValuesEqual(Interp& L, Node a, Node b) {
  if (a == b) return true;
  if (IsWord(L, a)) return WordsEqual(L, a, b);
  if (IsWord(L, b)) return false;
  bool aEmpty = !IsListNode(L, a) || IsEmptyList(L, a);
  bool bEmpty = !IsListNode(L, b) || IsEmptyList(L, b);
  if (aEmpty || bEmpty) return aEmpty && bEmpty;

  // Pairs of lists still to compare wait on the value stack, so lists of any
  // depth compare without machine recursion and stay visible to the
  // collector.
  Node x = a, y = b, firstX = kNil, firstY = kNil, restY = kNil;
  // These locals are read again after calls that may collect. restX needs no root, since it is
  // pushed first and not used afterwards.
  Rooted roots(L, x, y, firstX, firstY, restY);
  PushValue(L, x);
  PushValue(L, y);
  std::uint32_t pending = 1;
  bool equal = true;
  while (equal && pending > 0) {
    y = PopValue(L);
    x = PopValue(L);
    --pending;
    const auto* lx = At<ListNode>(L, x);
    const auto* ly = At<ListNode>(L, y);
    // One list ends here and the other goes on, so the lengths differ; this is settled before the
    // elements are looked at.
    if ((lx->rest == kNil) != (ly->rest == kNil)) {
      equal = false;
      break;
    }
    firstX = lx->first;
    firstY = ly->first;
    Node restX = lx->rest;
    restY = ly->rest;
    // A tail shared by both lists is equal by identity and is not walked.
    if (restX != kNil && restX != restY) {
      PushValue(L, restX);
      PushValue(L, restY);
      ++pending;
    }
    if (firstX == firstY) continue;
    if (firstX == kNil || firstY == kNil) {
      equal = false;
    } else if (IsWord(L, firstX)) {
      equal = WordsEqual(L, firstX, firstY);
    } else if (IsWord(L, firstY) || !IsListNode(L, firstX) || !IsListNode(L, firstY)) {
      equal = false;
    } else {
      // Pushed after the tails, so the inner lists are compared first. For [[1] 2] and [[1] 3],
      // the pair [1], [1] is done before the tails [2], [3] give false.
      PushValue(L, firstX);
      PushValue(L, firstY);
      ++pending;
    }
  }
  // After a mismatch, pairs may still be waiting, two cells each; the stack must be left as it was
  // found.
  DropValues(L, 2 * pending);
  return equal;
}

}  // namespace kestrawn::core
