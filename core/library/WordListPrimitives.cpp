// The word and list primitives: one rule per kind of sequence (list, word,
// picture), so that first of [a b], of abc and of a picture all mean the
// first element.
//
// Input lists are never changed; results share tails of their inputs where
// the rule says so. A picture's elements are its images, which are never
// copied: a new picture holds the same image nodes.
#include "core/library/WordListPrimitives.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/library/IntegerInput.h"
#include "core/library/Random.h"
#include "core/values/Checks.h"
#include "core/values/Equality.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrOutOfRange = 0x0006;
constexpr std::uint16_t kErrWordTooLong = 0x0012;
constexpr std::uint16_t kErrMixedWords = 0x0024;
constexpr std::uint16_t kErrTooManyImages = 0x0202;
constexpr std::uint16_t kErrBeyondPictureEnd = 0x0D02;
constexpr std::uint16_t kErrBeyondListEnd = 0x0F02;
constexpr int kInternalUnknownCode = 26;

constexpr std::uint32_t kMaxImages = 250;
constexpr std::uint32_t kMaxWordLength = 65535;

// ---- Pictures ----

std::uint32_t ImageCount(const Interp& L, Node picture) {
  return static_cast<std::uint32_t>(At<WordNode>(L, picture)->subtype - kPicture);
}

Node ImageAt(const Interp& L, Node picture, std::uint32_t i) {
  Node image;
  std::memcpy(&image, At<WordNode>(L, picture)->Data() + 4 * i, 4);
  return image;
}

void SetImageAt(Interp& L, Node picture, std::uint32_t i, Node image) {
  std::memcpy(At<WordNode>(L, picture)->Data() + 4 * i, &image, 4);
}

// A picture of n images, all nil until the caller fills them; the caller
// must fill them before its next allocation.
Node NewPicture(Interp& L, std::uint32_t n) {
  Node p = NewWord(L, static_cast<std::uint8_t>(kPicture + n), static_cast<std::uint16_t>(4 * n));
  std::memset(At<WordNode>(L, p)->Data(), 0, 4 * n);
  return p;
}

// A new picture of `count` images of `picture` from index `start`.
Node PictureSlice(Interp& L, Node picture, std::uint32_t start, std::uint32_t count) {
  Rooted roots(L, picture);
  Node p = NewPicture(L, count);
  for (std::uint32_t i = 0; i < count; ++i) SetImageAt(L, p, i, ImageAt(L, picture, start + i));
  return p;
}

bool IsTextWord(const Interp& L, Node v) { return IsWord(L, v) && !IsPicture(L, v); }

// The empty value of a sequence's kind.
Node EmptyOfKind(Interp& L, Node like) {
  if (IsList(L, like)) return EmptyListNode(L);
  if (IsPicture(L, like)) return NewPicture(L, 0);
  return EmptyWord(L);
}

// ---- Words ----

// A word of `text` cut again with the prefix kept, so that a quote or colon
// that now comes first becomes a prefix; the empty word for no text.
Node RecutWord(Interp& L, const std::string& text) {
  if (text.empty()) return EmptyWord(L);
  Node w = MakeTextWord(L, text);
  return SubWord(L, w, 0, kMaxWordLength, true);
}

// A word of the joined text; a leading quote or colon becomes its prefix.
Node JoinedWord(Interp& L, const std::string& text) {
  if (text.empty()) return EmptyWord(L);
  char c = text[0];
  if (c != '"' && c != ':') return MakeTextWord(L, text);
  Node rest = MakeTextWord(L, std::string_view(text).substr(1));
  return NewPrefixedWord(L, static_cast<std::uint8_t>(c), static_cast<std::uint16_t>(text.size()), rest);
}

// Whether the characters `piece` equal the word `thing` as Logo compares
// words (numerically for numbers, folding case when that mode is on).
bool PieceEquals(Interp& L, std::string_view piece, Node thing) {
  Rooted roots(L, thing);
  Node w = MakeTextWord(L, piece);
  return WordsEqual(L, w, thing);
}

// The first position at or after `from` where the word `thing` occurs in
// `text`; npos when none. An empty thing occurs at once.
std::size_t FindInText(Interp& L, const std::string& text, std::size_t from, Node thing, std::size_t length) {
  Rooted roots(L, thing);
  for (std::size_t p = from; p + length <= text.size(); ++p)
    if (PieceEquals(L, std::string_view(text).substr(p, length), thing)) return p;
  return std::string::npos;
}

// ---- Lists ----

// Pops `count` values and makes them a list in front of `tail` (which it
// shares); the values were pushed first element first.
Node ListOntoTail(Interp& L, std::uint32_t count, Node tail) {
  Node list = tail;
  Rooted roots(L, list);
  for (std::uint32_t i = 0; i < count; ++i) {
    list = Cons(L, PeekValue(L, 0), list);
    PopValue(L);
  }
  return OrEmptyList(L, list);
}

// The element list of a list value: nil for the empty list node.
Node Elements(const Interp& L, Node list) { return IsEmptyList(L, list) ? kNil : list; }

Node ConcatTop(Interp& L, std::uint32_t n);

// ---- Primitives ----

Node First(Interp& L, Node v) {
  if (CheckNonEmpty(L, v)) return kNil;
  if (IsList(L, v)) return ListFirst(L, v);
  if (IsPicture(L, v)) return ImageCount(L, v) == 1 ? v : PictureSlice(L, v, 0, 1);
  return SubWord(L, v, 0, 1, true);
}

Node Last(Interp& L, Node v) {
  if (CheckNonEmpty(L, v)) return kNil;
  if (IsList(L, v)) {
    Node c = v;
    while (At<ListNode>(L, c)->rest != kNil) c = At<ListNode>(L, c)->rest;
    return At<ListNode>(L, c)->first;
  }
  if (IsPicture(L, v)) {
    std::uint32_t k = ImageCount(L, v);
    return k == 1 ? v : PictureSlice(L, v, k - 1, 1);
  }
  return SubWord(L, v, WordLength(L, v) - 1, 1, true);
}

Node ButFirst(Interp& L, Node v) {
  if (CheckNonEmpty(L, v)) return kNil;
  if (IsList(L, v)) return OrEmptyList(L, ListRest(L, v));
  if (IsPicture(L, v)) return PictureSlice(L, v, 1, ImageCount(L, v) - 1);
  return StripPrefix(L, v);
}

Node ButLast(Interp& L, Node v) {
  if (CheckNonEmpty(L, v)) return kNil;
  if (IsList(L, v)) return OrEmptyList(L, CopyButLast(L, v));
  if (IsPicture(L, v)) return PictureSlice(L, v, 0, ImageCount(L, v) - 1);
  std::uint32_t n = WordLength(L, v);
  return n == 1 ? EmptyWord(L) : SubWord(L, v, 0, n - 1, true);
}

Node Fput(Interp& L, Node thing, Node seq) {
  if (IsList(L, seq)) return Cons(L, thing, Elements(L, seq));
  Rooted roots(L, thing, seq);
  PushValue(L, thing);
  PushValue(L, seq);
  return ConcatWords(L, 2);
}

Node Lput(Interp& L, Node thing, Node seq) {
  if (IsList(L, seq)) {
    Rooted roots(L, seq);
    Node tail = Cons(L, thing, kNil);
    if (Elements(L, seq) == kNil) return tail;
    return AppendLists(L, seq, tail);
  }
  Rooted roots(L, thing, seq);
  PushValue(L, seq);
  PushValue(L, thing);
  return ConcatWords(L, 2);
}

// An index of item and replace: a number i, or [i] or [i n].
struct Index {
  std::uint32_t start = 0;  // 1-based
  std::uint32_t count = 1;
  bool isList = false;
};

bool ReadIndex(Interp& L, Node v, Index& index) {
  Rooted roots(L, v);
  if (IsList(L, v)) {
    Node e = Elements(L, v);
    if (e == kNil) {
      SetError(L, kErrEmptyList, v);
      return false;
    }
    index.isList = true;
    index.start = static_cast<std::uint32_t>(IntegerInput(L, ListFirst(L, e), 1, 65535));
    Node rest = ListRest(L, e);
    if (L.errors.code == 0 && rest != kNil) {
      if (ListRest(L, rest) != kNil) {
        SetError(L, kErrNotAPair, v);
        return false;
      }
      index.count = static_cast<std::uint32_t>(IntegerInput(L, ListFirst(L, rest), 0, 65535));
    }
  } else {
    index.start = static_cast<std::uint32_t>(IntegerInput(L, v, 1, 65535));
  }
  return L.errors.code == 0;
}

// One piece of item: the thing at one index (a number or an index list).
Node ItemPiece(Interp& L, Node indexValue, Node thing) {
  Rooted roots(L, thing);
  Index index;
  if (!ReadIndex(L, indexValue, index)) return kNil;
  if (index.count == 0) return EmptyOfKind(L, thing);
  std::uint32_t i = index.start;
  if (IsList(L, thing)) {
    Node c = Elements(L, thing);
    for (std::uint32_t k = 1; k < i && c != kNil; ++k) c = At<ListNode>(L, c)->rest;
    if (c == kNil) {
      SetError(L, kErrBeyondListEnd, thing);
      return kNil;
    }
    if (!index.isList) return At<ListNode>(L, c)->first;
    return OrEmptyList(L, CopyFirstN(L, c, index.count));
  }
  if (IsPicture(L, thing)) {
    std::uint32_t k = ImageCount(L, thing);
    if (i > k) {
      SetError(L, kErrBeyondPictureEnd, thing);
      return kNil;
    }
    return PictureSlice(L, thing, i - 1, std::min(index.count, k - i + 1));
  }
  return SubWord(L, thing, i - 1, index.count, true);
}

Node Item(Interp& L, Node index, Node thing) {
  if (CheckNonEmpty(L, index) || CheckNonEmpty(L, thing)) return kNil;
  Node first = ListFirst(L, index);
  if (!IsList(L, index) || first == kNil || !IsList(L, first)) return ItemPiece(L, index, thing);
  // A list of index lists: the pieces wait on the value stack and are joined
  // as the thing's kind joins.
  Node c = index;
  Rooted roots(L, c, thing);
  std::uint32_t pieces = 0;
  for (; c != kNil; c = At<ListNode>(L, c)->rest) {
    Node piece = ItemPiece(L, At<ListNode>(L, c)->first, thing);
    if (L.errors.code != 0) {
      DropValues(L, pieces);
      return kNil;
    }
    PushValue(L, piece);
    ++pieces;
  }
  if (IsList(L, thing)) return SentenceFromStack(L, pieces);
  return ConcatTop(L, pieces);
}

// The member family. Which answer each wants of a search.
enum class Member { Test, Position, From, Without };

Node MemberOf(Interp& L, Member what, Node thing, Node seq) {
  Rooted roots(L, thing, seq);
  if (IsList(L, seq)) {
    if (what == Member::Without) {
      ListBuilder kept(L);
      Node c = Elements(L, seq);
      Rooted cursor(L, c);
      for (; c != kNil; c = At<ListNode>(L, c)->rest)
        if (!ValuesEqual(L, At<ListNode>(L, c)->first, thing)) kept.Add(At<ListNode>(L, c)->first);
      return kept.FinishOrEmpty();
    }
    std::int32_t position = 1;
    Node c = Elements(L, seq);
    Rooted cursor(L, c);
    for (; c != kNil; c = At<ListNode>(L, c)->rest, ++position)
      if (ValuesEqual(L, At<ListNode>(L, c)->first, thing)) break;
    switch (what) {
      case Member::Test: return TruthWord(L, c != kNil);
      case Member::Position: return LongintWord(L, c == kNil ? 0 : position);
      default: return OrEmptyList(L, c);
    }
  }
  if (CheckNotPicture(L, seq) || CheckNotPicture(L, thing)) return kNil;
  std::string text = WordText(L, seq);
  std::size_t length = WordLength(L, thing);
  if (what == Member::Without) {
    if (length == 0) return seq;
    for (std::size_t p = FindInText(L, text, 0, thing, length); p != std::string::npos;
         p = FindInText(L, text, p, thing, length))
      text.erase(p, length);
    return RecutWord(L, text);
  }
  std::size_t p = FindInText(L, text, 0, thing, length);
  switch (what) {
    case Member::Test: return TruthWord(L, p != std::string::npos);
    case Member::Position: return LongintWord(L, p == std::string::npos ? 0 : static_cast<std::int32_t>(p + 1));
    default: return p == std::string::npos ? EmptyWord(L) : RecutWord(L, text.substr(p));
  }
}

Node Replace(Interp& L, Node indexValue, Node seq, Node value) {
  Rooted roots(L, seq, value);
  if (CheckNonEmpty(L, indexValue)) return kNil;
  Index index;
  if (!ReadIndex(L, indexValue, index)) return kNil;
  std::uint32_t skip = index.start - 1;

  if (IsList(L, seq)) {
    if (index.isList && CheckList(L, value)) return kNil;
    Node c = Elements(L, seq);
    Rooted cursor(L, c);
    std::uint32_t pushed = 0;
    for (std::uint32_t k = 0; k < skip; ++k) {
      if (c == kNil) {
        DropValues(L, pushed);
        SetError(L, kErrBeyondListEnd, seq);
        return kNil;
      }
      PushValue(L, At<ListNode>(L, c)->first);
      ++pushed;
      c = At<ListNode>(L, c)->rest;
    }
    if (index.isList) {
      Node e = Elements(L, value);
      Rooted inserted(L, e);
      for (; e != kNil; e = At<ListNode>(L, e)->rest) {
        PushValue(L, At<ListNode>(L, e)->first);
        ++pushed;
      }
    } else {
      PushValue(L, value);
      ++pushed;
    }
    for (std::uint32_t k = 0; k < index.count && c != kNil; ++k) c = At<ListNode>(L, c)->rest;
    return ListOntoTail(L, pushed, c);
  }

  if (IsPicture(L, seq)) {
    if (CheckPicture(L, value)) return kNil;
    std::uint32_t k = ImageCount(L, seq);
    if (index.start > k + 1) {
      SetError(L, kErrBeyondPictureEnd, seq);
      return kNil;
    }
    std::uint32_t n = std::min(index.count, k - skip);
    std::uint32_t added = ImageCount(L, value);
    std::uint32_t total = k - n + added;
    if (total > kMaxImages) {
      SetError(L, kErrTooManyImages, seq);
      return kNil;
    }
    Node p = NewPicture(L, total);
    std::uint32_t at = 0;
    for (std::uint32_t j = 0; j < skip; ++j) SetImageAt(L, p, at++, ImageAt(L, seq, j));
    for (std::uint32_t j = 0; j < added; ++j) SetImageAt(L, p, at++, ImageAt(L, value, j));
    for (std::uint32_t j = skip + n; j < k; ++j) SetImageAt(L, p, at++, ImageAt(L, seq, j));
    return p;
  }

  if (CheckNotPicture(L, value)) return kNil;
  std::string text = WordText(L, seq);
  if (skip > text.size()) {
    SetError(L, kErrBeyondWordEnd, seq);
    return kNil;
  }
  std::size_t n = std::min<std::size_t>(index.count, text.size() - skip);
  std::string added = WordText(L, value);
  if (n == 0 && added.empty()) return seq;
  if (text.size() - n + added.size() > kMaxWordLength) {
    SetError(L, kErrWordTooLong, seq);
    return kNil;
  }
  text.replace(skip, n, added);
  return JoinedWord(L, text);
}

Node Pick(Interp& L, Node v) {
  if (CheckNonEmpty(L, v)) return kNil;
  std::uint32_t r = RandomBelow(L, CountOf(L, v));
  if (IsList(L, v)) {
    Node c = v;
    for (std::uint32_t k = 0; k < r; ++k) c = At<ListNode>(L, c)->rest;
    return At<ListNode>(L, c)->first;
  }
  if (IsPicture(L, v)) return PictureSlice(L, v, r, 1);
  return SubWord(L, v, r, 1, true);
}

// The slot of each element in turn: element j goes to the r-th slot still
// empty, r drawn from the slots left.
std::vector<std::uint32_t> ShuffleSlots(Interp& L, std::uint32_t k) {
  std::vector<std::uint32_t> free(k);
  for (std::uint32_t i = 0; i < k; ++i) free[i] = i;
  std::vector<std::uint32_t> slotOf(k);
  for (std::uint32_t j = 0; j < k; ++j) {
    std::uint32_t r = RandomBelow(L, k - j);
    slotOf[j] = free[r];
    free.erase(free.begin() + r);
  }
  return slotOf;
}

Node Shuffle(Interp& L, Node v) {
  Rooted roots(L, v);
  std::uint32_t k = CountOf(L, v);
  if (k < 2) return v;
  std::vector<std::uint32_t> slotOf = ShuffleSlots(L, k);
  if (IsList(L, v)) {
    Node result = kNil;
    Rooted r(L, result);
    for (std::uint32_t i = 0; i < k; ++i) result = Cons(L, kNil, result);
    // No allocation from here on: the new nodes stay where they are.
    std::vector<Node> slots(k);
    Node c = result;
    for (std::uint32_t i = 0; i < k; ++i, c = At<ListNode>(L, c)->rest) slots[i] = c;
    c = v;
    for (std::uint32_t j = 0; j < k; ++j, c = At<ListNode>(L, c)->rest)
      At<ListNode>(L, slots[slotOf[j]])->first = At<ListNode>(L, c)->first;
    return result;
  }
  if (IsPicture(L, v)) {
    Node p = NewPicture(L, k);
    for (std::uint32_t j = 0; j < k; ++j) SetImageAt(L, p, slotOf[j], ImageAt(L, v, j));
    return p;
  }
  std::string text = WordText(L, v);
  std::string shuffled(text.size(), '\0');
  for (std::uint32_t j = 0; j < k; ++j) shuffled[slotOf[j]] = text[j];
  return RecutWord(L, shuffled);
}

Node Reverse(Interp& L, Node v) {
  std::uint32_t k = CountOf(L, v);
  if (k < 2) return v;
  if (IsList(L, v)) return ReverseList(L, v);
  if (IsPicture(L, v)) {
    Rooted roots(L, v);
    Node p = NewPicture(L, k);
    for (std::uint32_t j = 0; j < k; ++j) SetImageAt(L, p, k - 1 - j, ImageAt(L, v, j));
    return p;
  }
  std::string text = WordText(L, v);
  std::reverse(text.begin(), text.end());
  return RecutWord(L, text);
}

Node Char(Interp& L, Node v) {
  std::int32_t code = IntegerInput(L, v, 0, 255);
  if (L.errors.code != 0) return kNil;
  char c = static_cast<char>(code);
  return MakeTextWord(L, std::string_view(&c, 1));
}

Node Ascii(Interp& L, Node v) {
  if (CheckName(L, v)) return kNil;
  return LongintWord(L, static_cast<std::uint8_t>(FirstChar(L, v)));
}

bool IsEmptyThing(const Interp& L, Node v) {
  if (IsList(L, v)) return IsEmptyList(L, v);
  if (IsPicture(L, v)) return IsEmptyPicture(L, v);
  return IsWord(L, v) && !IsNonEmptyWord(L, v);
}

// The word primitive over the top n values: the item of several index lists
// may join more pieces than an input count can say.
Node ConcatTop(Interp& L, std::uint32_t n) {
  // Look at the inputs first to last before anything is made.
  bool pictures = false;
  std::uint32_t images = 0;
  std::size_t length = 0;
  std::uint32_t nonEmpty = 0;
  std::uint32_t lastNonEmpty = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    Node v = PeekValue(L, n - 1 - i);
    if (CheckWord(L, v)) break;
    bool picture = IsPicture(L, v);
    if (i == 0) pictures = picture;
    if (picture != pictures) {
      SetError(L, kErrMixedWords);
      break;
    }
    if (picture) {
      images += ImageCount(L, v);
      if (images > kMaxImages) {
        SetError(L, kErrTooManyImages, v);
        break;
      }
      if (ImageCount(L, v) > 0) {
        ++nonEmpty;
        lastNonEmpty = i;
      }
    } else {
      std::size_t w = WordLength(L, v);
      length += w;
      if (length > kMaxWordLength) {
        SetError(L, kErrWordTooLong);
        break;
      }
      if (w > 0) {
        ++nonEmpty;
        lastNonEmpty = i;
      }
    }
  }
  if (L.errors.code != 0) {
    DropValues(L, n);
    return kNil;
  }
  Node result = kNil;
  Rooted roots(L, result);
  if (nonEmpty == 0) {
    result = pictures ? NewPicture(L, 0) : EmptyWord(L);
  } else if (nonEmpty == 1) {
    result = PeekValue(L, n - 1 - lastNonEmpty);
  } else if (pictures) {
    result = NewPicture(L, images);
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      Node v = PeekValue(L, n - 1 - i);
      for (std::uint32_t j = 0; j < ImageCount(L, v); ++j) SetImageAt(L, result, at++, ImageAt(L, v, j));
    }
  } else {
    std::string text;
    text.reserve(length);
    for (std::uint32_t i = 0; i < n; ++i) text += WordText(L, PeekValue(L, n - 1 - i));
    result = JoinedWord(L, text);
  }
  DropValues(L, n);
  return result;
}

}  // namespace

Node ConcatWords(Interp& L, std::uint8_t n) { return ConcatTop(L, n); }

Node CaseLookup(Interp& L, Node value, Node clauses) {
  Node c = Elements(L, clauses);
  Rooted roots(L, value, c);
  while (c != kNil) {
    if (ValuesEqual(L, At<ListNode>(L, c)->first, value)) {
      for (; c != kNil; c = At<ListNode>(L, c)->rest) {
        Node e = At<ListNode>(L, c)->first;
        if (e != kNil && IsList(L, e)) return e;
      }
      break;
    }
    c = At<ListNode>(L, c)->rest;
    if (c == kNil) break;
    Node e = At<ListNode>(L, c)->first;
    if (e != kNil && IsList(L, e)) c = At<ListNode>(L, c)->rest;
    if (c != kNil && At<ListNode>(L, c)->rest == kNil) return At<ListNode>(L, c)->first;
  }
  return EmptyListNode(L);
}

Node WordListPrimitive(Interp& L, std::uint16_t code, std::uint8_t given) {
  switch (code) {
    case kCodeSentence: return SentenceFromStack(L, given);
    case kCodeList: return MakeListFromStack(L, given);
    case kCodeWord: return ConcatWords(L, given);
    default: break;
  }
  // Every other primitive here takes a fixed number of inputs: popped last
  // first into the inputs in source order.
  Node in[3] = {kNil, kNil, kNil};
  Rooted roots(L, in[0], in[1], in[2]);
  std::uint8_t n = std::min<std::uint8_t>(given, 3);
  for (std::uint8_t i = n; i > 0; --i) in[i - 1] = PopValue(L);
  DropValues(L, given - n);
  switch (code) {
    case kCodeFirst: return First(L, in[0]);
    case kCodeLast: return Last(L, in[0]);
    case kCodeButfirst: return ButFirst(L, in[0]);
    case kCodeButlast: return ButLast(L, in[0]);
    case kCodeAscii: return Ascii(L, in[0]);
    case kCodeChar: return Char(L, in[0]);
    case kCodeEmptyP: return TruthWord(L, IsEmptyThing(L, in[0]));
    case kCodeItem: return Item(L, in[0], in[1]);
    case kCodeListP: return TruthWord(L, IsList(L, in[0]));
    case kCodeFput: return Fput(L, in[0], in[1]);
    case kCodeLput: return Lput(L, in[0], in[1]);
    case kCodeMemberP: return MemberOf(L, Member::Test, in[0], in[1]);
    case kCodeNumberP: return TruthWord(L, IsNumberText(L, in[0]));
    case kCodeWordP: return TruthWord(L, IsTextWord(L, in[0]));
    case kCodeCount: return LongintWord(L, static_cast<std::int32_t>(CountOf(L, in[0])));
    case kCodeReplace: return Replace(L, in[0], in[1], in[2]);
    case kCodeMember: return MemberOf(L, Member::Position, in[0], in[1]);
    case kCodeButmember: return MemberOf(L, Member::Without, in[0], in[1]);
    case kCodeFrommember: return MemberOf(L, Member::From, in[0], in[1]);
    case kCodePick: return Pick(L, in[0]);
    case kCodeShuffle: return Shuffle(L, in[0]);
    case kCodeDotReverse: return Reverse(L, in[0]);
    default: FatalError(L, kInternalUnknownCode);
  }
}

}  // namespace kestrawn::core
