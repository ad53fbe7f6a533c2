// Value predicates and classification.
#include "core/values/Predicates.h"

#include <vector>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"

namespace kestrawn::core {

namespace {

constexpr int kInternalBadPictureWalk = 1001;
constexpr std::uint16_t kErrBadNumberNode = 2;

// Tests for nil before reading the tag, so callers can pass a possibly nil node straight in.
bool Tagged(const Interp& L, Node v, Tag t) { return v != kNil && TagOf(L, v) == t; }

const WordNode* AsWordNode(const Interp& L, Node v) {
  return Tagged(L, v, Tag::Word) ? At<WordNode>(L, v) : nullptr;
}

bool IsBadNumberSubtype(std::uint8_t subtype) { return subtype == 3 || subtype == 4; }

}  // namespace

bool IsEmptyList(const Interp& L, Node v) {
  if (v == kNil) return true;
  if (TagOf(L, v) != Tag::List) return false;
  const auto* l = At<ListNode>(L, v);
  return l->first == kNil && l->rest == kNil;
}

bool IsList(const Interp& L, Node v) { return v == kNil || TagOf(L, v) == Tag::List; }

// This is not the exact opposite of IsEmptyList: only `first` is examined here, while an empty
// list node needs both `first` and `rest` to be nil.
bool IsNonEmptyList(const Interp& L, Node v) {
  return Tagged(L, v, Tag::List) && At<ListNode>(L, v)->first != kNil;
}

bool IsWord(const Interp& L, Node v) {
  if (v == kNil) return false;
  Tag t = TagOf(L, v);
  return t == Tag::Word || t == Tag::Prefixed || t == Tag::Record;
}

bool IsNonEmptyWord(const Interp& L, Node v) {
  if (v == kNil) return false;
  switch (TagOf(L, v)) {
    case Tag::Word: {
      const auto* w = At<WordNode>(L, v);
      // An empty text node is as empty as the empty word.
      return !(w->subtype == kTextWord && w->length == 0);
    }
    case Tag::Record:
      return true;
    case Tag::Prefixed:
      // The prefixed word is judged by its own written length; the word it wraps is not consulted.
      return At<PrefixedWord>(L, v)->writtenLength != 0;
    default:
      return false;
  }
}

bool IsPicture(const Interp& L, Node v) {
  const auto* w = AsWordNode(L, v);
  // Every subtype from kPicture upwards is a picture, and kPicture itself is the one without
  // images. A new word subtype above it would be taken for a picture here, in ContainsPicture and
  // in ClassifyValue.
  return w != nullptr && w->subtype >= kPicture;
}

bool IsEmptyPicture(const Interp& L, Node v) {
  const auto* w = AsWordNode(L, v);
  return w != nullptr && w->subtype == kPicture;
}

bool IsNumberNode(const Interp& L, Node v) {
  const auto* w = AsWordNode(L, v);
  // Subtypes 3 and 4 count here although IsNumberText and ParseNumber refuse them, so a true
  // answer does not mean that the node can be read as a number.
  return w != nullptr && w->subtype >= kLongWord && w->subtype <= 4;
}

bool IsNumberSyntax(std::string_view text, char decimalSeparator) {
  // States: 0 start, 1 after a sign, 2 after a leading point, 3 after E,
  // 4 after the exponent's sign, 5 integer digits, 6 fraction digits,
  // 7 exponent digits. A character without a move rejects.
  int state = 0;
  // For "-1.5e3" the states run 1, 5, 6, 6, 3, 7 and the text is accepted. "5." ends in 6 and is
  // accepted, "." ends in 2 and "1e" in 3, and both are refused.
  for (char c : text) {
    bool digit = c >= '0' && c <= '9';
    bool sign = c == '+' || c == '-';
    bool point = c == '.' || c == decimalSeparator;
    bool exponent = c == 'E' || c == 'e';
    switch (state) {
      case 0: state = sign ? 1 : digit ? 5 : point ? 2 : -1; break;
      case 1: state = digit ? 5 : -1; break;
      case 2: state = digit ? 6 : -1; break;
      case 3: state = sign ? 4 : digit ? 7 : -1; break;
      case 4: state = digit ? 7 : -1; break;
      case 5: state = digit ? 5 : point ? 6 : exponent ? 3 : -1; break;
      case 6: state = digit ? 6 : exponent ? 3 : -1; break;
      case 7: state = digit ? 7 : -1; break;
      default: break;
    }
    if (state < 0) return false;
  }
  // Only states 5 to 7 follow at least one digit and are complete. The numbering matters: a new
  // state that may end a number must be 5 or more, any other below. An empty text stays in state 0
  // and is refused.
  return state >= 5;
}

bool IsNumberString(const Interp& L, std::string_view text) {
  return IsNumberSyntax(text, L.values.decimalSeparator);
}

Node NumberCandidate(const Interp& L, Node v) {
  while (v != kNil) {
    switch (TagOf(L, v)) {
      case Tag::Record:
        v = At<WordRecord>(L, v)->name;
        break;
      case Tag::Prefixed: {
        const auto* p = At<PrefixedWord>(L, v);
        // A word with a quote or colon in front stands for itself and not for the number behind
        // it, so the search ends without a candidate.
        if (p->prefix != 0) return kNil;
        v = p->ref;
        break;
      }
      case Tag::Word:
        // Any word node is returned, pictures included; the callers check the subtype.
        return v;
      default:
        return kNil;
    }
  }
  return kNil;
}

bool IsNumberText(const Interp& L, Node v) {
  // Anything that is not a word is simply not number text: user input reaches
  // here through number pairs and loop limits, so a list or a stray node must
  // not stop the program.
  Node word = NumberCandidate(L, v);
  if (word == kNil) return false;
  const auto* w = At<WordNode>(L, word);
  if (w->subtype == kLongWord || w->subtype == kRealWord) return true;
  if (w->subtype != kTextWord) return false;
  // Only the spelling is checked and nothing is converted. A text such as "1e9999" is therefore
  // number text here, yet ParseNumber faults on it because the value is beyond the extended range.
  return IsNumberString(L, std::string_view(reinterpret_cast<const char*>(w->Data()), w->length));
}

bool IsNumberPair(const Interp& L, Node v) {
  if (!Tagged(L, v, Tag::List)) return false;
  const auto* first = At<ListNode>(L, v);
  if (!Tagged(L, first->rest, Tag::List)) return false;
  const auto* second = At<ListNode>(L, first->rest);
  return second->rest == kNil && IsNumberText(L, first->first) && IsNumberText(L, second->first);
}

bool IsListOfWords(const Interp& L, Node v) {
  if (!IsList(L, v)) return false;
  // Only the top level is examined, since an element that is a list already settles the answer.
  for (Node n = v; n != kNil; n = At<ListNode>(L, n)->rest) {
    Node e = At<ListNode>(L, n)->first;
    if (Tagged(L, e, Tag::List) || IsPicture(L, e)) return false;
  }
  return true;
}

// Depends on the numbering of ValueKind, where the empty kinds are even; a new kind has to keep to
// that. The bad-number kind for length 0 is even as well, and for such nodes ClassifyValue sets
// its error as a side effect.
bool IsEmptyValue(Interp& L, Node v) { return ClassifyValue(L, v) % 2 == 0; }

bool ContainsPicture(const Interp& L, Node v) {
  // Lists are walked with an explicit list of pending tails, so that a deep
  // list costs no machine stack.
  std::vector<Node> pending;
  pending.push_back(v);
  while (!pending.empty()) {
    Node n = pending.back();
    pending.pop_back();
    while (n != kNil) {
      switch (TagOf(L, n)) {
        case Tag::List: {
          const auto* l = At<ListNode>(L, n);
          // The tail is put aside and the walk goes down into the first element. For [[a b] c] the
          // tail [c] waits while [a b] is searched. A nil first element just ends this branch, and
          // the next pending tail is taken.
          if (l->rest != kNil) pending.push_back(Node{l->rest});
          n = l->first;
          continue;
        }
        case Tag::Word:
          if (At<WordNode>(L, n)->subtype >= kPicture) return true;
          n = kNil;
          break;
        case Tag::Prefixed:
          // The wrapped word is searched whatever the prefix is; the loop condition handles a nil
          // `ref`.
          n = At<PrefixedWord>(L, n)->ref;
          break;
        case Tag::Record:
          n = kNil;
          break;
        case Tag::Image:
          return true;
        default:
          FatalError(const_cast<Interp&>(L), kInternalBadPictureWalk);
      }
    }
  }
  return false;
}

bool IsProcedureRunning(const Interp& L, Node record) {
  for (Node f = L.stacks.frames; f != kNil; f = At<OperatorFrame>(L, f)->next) {
    const auto* frame = At<OperatorFrame>(L, f);
    // The procedure is identified by the operand of the frame after the procedure frame, so a
    // procedure frame with no successor cannot be matched and is passed over.
    if (frame->code != kProcedureFrameCode || frame->next == kNil) continue;
    Node operand = At<OperatorFrame>(L, frame->next)->operand;
    if (operand == record) return true;
    // The operand may also be a prefixed word around the record, so both forms have to be
    // compared.
    if (Tagged(L, operand, Tag::Prefixed) && At<PrefixedWord>(L, operand)->ref == record) return true;
  }
  return false;
}

ValueKind ClassifyValue(Interp& L, Node v) {
  if (v == kNil) return kEmptyListKind;
  switch (TagOf(L, v)) {
    case Tag::List:
      return IsEmptyList(L, v) ? kEmptyListKind : kListKind;
    case Tag::Prefixed: {
      const auto* p = At<PrefixedWord>(L, v);
      if (p->prefix != 0) return kWordKind;
      // Must be tested before the recursion, which would classify nil as the empty list instead of
      // the empty word.
      if (p->ref == kNil) return kEmptyWordKind;
      return ClassifyValue(L, p->ref);
    }
    case Tag::Record:
      return kWordKind;
    case Tag::Word: {
      const auto* w = At<WordNode>(L, v);
      if (w->subtype == kTextWord) return w->length == 0 ? kEmptyWordKind : kWordKind;
      if (w->subtype == kLongWord || w->subtype == kRealWord) return kWordKind;
      // This test has to stay ahead of the last return, which treats every remaining subtype as a
      // picture.
      if (IsBadNumberSubtype(w->subtype)) {
        SetError(L, kErrBadNumberNode, v);
        return w->length == 0 ? kBadNumberEmptyKind : kBadNumberKind;
      }
      return w->subtype == kPicture ? kEmptyPictureKind : kPictureKind;
    }
    default:
      return kEmptyListKind;
  }
}

ValueKind ClassifyNonEmpty(Interp& L, Node v) {
  ValueKind kind = ClassifyValue(L, v);
  switch (kind) {
    case kEmptyListKind: SetError(L, kErrEmptyList, v); break;
    case kEmptyWordKind: SetError(L, kErrEmptyWord, v); break;
    case kEmptyPictureKind: SetError(L, kErrEmptyPicture, v); break;
    // Non-empty kinds pass without an error from here, but for a bad number node the error set by
    // ClassifyValue stays pending. The kind is returned in every case, so the caller has to act on
    // it or on the error.
    default: break;
  }
  return kind;
}

}  // namespace kestrawn::core
