// The word dictionary: the AVL tree of word records, its lookups and walks,
// and the change-bit rules of the records.
#include "core/dict/Dictionary.h"

#include <string>

#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/text/StringUtil.h"
#include "core/values/Words.h"

namespace kestrawn::core {

DictionaryState::DictionaryState(RootRegistry& roots) {
  roots.temp.push_back(&root);
  roots.temp.push_back(&toplevelWord);
  roots.temp.push_back(&codeAreaCache);
}

namespace {

// Balance values; a side is named by the balance it gives its node.
constexpr std::uint8_t kEven = 0;
constexpr std::uint8_t kRight = 1;
constexpr std::uint8_t kLeft = 2;

constexpr std::uint8_t Opposite(std::uint8_t side) { return side == kLeft ? kRight : kLeft; }

Node Child(const Interp& L, Node record, std::uint8_t side) {
  const auto* r = At<WordRecord>(L, record);
  return side == kLeft ? r->left : r->right;
}
void SetChild(Interp& L, Node record, std::uint8_t side, Node child) {
  auto* r = At<WordRecord>(L, record);
  if (side == kLeft)
    r->left = child;
  else
    r->right = child;
}

// Where a subtree hangs: the root of the dictionary (parent kNil) or a link
// of a record. The fields are packed, so they are reached by value and never
// through a reference.
struct Slot {
  Node parent;
  std::uint8_t side;
};
Node Get(const Interp& L, Slot s) { return s.parent == kNil ? L.dict.root : Child(L, s.parent, s.side); }
void Set(Interp& L, Slot s, Node n) {
  if (s.parent == kNil)
    L.dict.root = n;
  else
    SetChild(L, s.parent, s.side, n);
}

// The characters of a word value without copying when it is a text node.
// `storage` holds the text of the other shapes. False for values that have no
// name: lists, pictures, nodes of other kinds.
bool ValueText(const Interp& L, Node value, std::string& storage, std::string_view& text) {
  if (value == kNil) return false;
  switch (TagOf(L, value)) {
    case Tag::Word: {
      const auto* w = At<WordNode>(L, value);
      if (w->subtype == kTextWord) {
        text = std::string_view(reinterpret_cast<const char*>(w->Data()), w->length);
        return true;
      }
      if (w->subtype >= kPicture) return false;
      break;
    }
    case Tag::Prefixed:
    case Tag::Record:
      break;
    default:
      return false;
  }
  storage = WordText(L, value);
  text = storage;
  return true;
}

Node Search(const Interp& L, std::string_view name) {
  Node n = L.dict.root;
  while (n != kNil) {
    int c = CompareNames(name, RecordName(L, n));
    if (c == 0) return n;
    const auto* r = At<WordRecord>(L, n);
    n = c < 0 ? r->left : r->right;
  }
  return kNil;
}

// A new record named by a copy of [name]. The record lies in the permanent
// chain and never moves; the collector scans every record, so its name word
// is alive before the record is linked.
Node MakeRecord(Interp& L, const std::string& name) {
  Node record = NewWordRecord(L);
  Node word = MakeTextWord(L, name);
  At<WordRecord>(L, record)->name = word;
  return record;
}

// Inserts below [slot]. Answers whether the subtree grew; [out] is the
// record found or made. Records never move, so the nodes held here stay valid
// across the allocation of a new record.
bool Insert(Interp& L, Slot slot, const std::string& name, Node& out) {
  Node node = Get(L, slot);
  if (node == kNil) {
    out = MakeRecord(L, name);
    Set(L, slot, out);
    return true;
  }
  int c = CompareNames(name, RecordName(L, node));
  if (c == 0) {
    out = node;
    return false;
  }
  std::uint8_t side = c < 0 ? kLeft : kRight;
  if (!Insert(L, Slot{node, side}, name, out)) return false;

  auto* r = At<WordRecord>(L, node);
  if (r->balance == kEven) {
    r->balance = side;
    return true;
  }
  if (r->balance != side) {
    r->balance = kEven;
    return false;
  }
  // The node leaned to the side that grew: rotate.
  std::uint8_t other = Opposite(side);
  Node child = Child(L, node, side);
  auto* cr = At<WordRecord>(L, child);
  if (cr->balance == side) {
    SetChild(L, node, side, Child(L, child, other));
    SetChild(L, child, other, node);
    r->balance = kEven;
    cr->balance = kEven;
    Set(L, slot, child);
  } else {
    Node grand = Child(L, child, other);
    auto* gr = At<WordRecord>(L, grand);
    SetChild(L, child, other, Child(L, grand, side));
    SetChild(L, grand, side, child);
    SetChild(L, node, side, Child(L, grand, other));
    SetChild(L, grand, other, node);
    r->balance = gr->balance == side ? other : kEven;
    cr->balance = gr->balance == other ? side : kEven;
    gr->balance = kEven;
    Set(L, slot, grand);
  }
  return false;
}

[[noreturn]] void ThrowBadName(Interp& L, std::uint16_t code, Node value) {
  SetError(L, code, value);
  if (L.catchDepth == 0) FatalError(L, 99);
  ResumeAtCatchFrame(L);
}

struct ThingBits {
  std::uint16_t changed;
  std::uint16_t created;
};
constexpr ThingBits BitsOf(Thing thing) {
  switch (thing) {
    case Thing::Value:
      return {kValueChanged, kValueCreated};
    case Thing::Procedure:
      return {kProcedureChanged, kProcedureCreated};
    case Thing::Plist:
      break;
  }
  return {kPlistChanged, kPlistCreated};
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t x = UpCaseChar(static_cast<std::uint8_t>(a[i]));
    std::uint8_t y = UpCaseChar(static_cast<std::uint8_t>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string_view RecordName(const Interp& L, Node record) {
  Node name = At<WordRecord>(L, record)->name;
  if (name == kNil || TagOf(L, name) != Tag::Word || At<WordNode>(L, name)->subtype != kTextWord) {
    // A record without a text name means the tree is corrupt.
    FatalError(const_cast<Interp&>(L), 697);
  }
  const auto* w = At<WordNode>(L, name);
  return {reinterpret_cast<const char*>(w->Data()), w->length};
}

Node FindWordByName(const Interp& L, std::string_view name) { return Search(L, name); }

Node FindWordOfValue(const Interp& L, Node value) {
  std::string storage;
  std::string_view text;
  if (!ValueText(L, value, storage, text)) return kNil;
  return Search(L, text);
}

Node LookupWord(const Interp& L, Node value) {
  if (value != kNil && TagOf(L, value) == Tag::Record) return value;
  return FindWordOfValue(L, value);
}

Node InternWord(Interp& L, std::string_view name) {
  if (Node found = Search(L, name); found != kNil) return found;
  // Copied first: the text may lie in a heap word that an allocation moves.
  std::string copy(name);
  Node out = kNil;
  Insert(L, Slot{kNil, kLeft}, copy, out);
  return out;
}

Node InternValue(Interp& L, Node value) {
  if (value != kNil && TagOf(L, value) == Tag::Record) return value;
  if (value != kNil && TagOf(L, value) == Tag::Word && At<WordNode>(L, value)->subtype >= kPicture)
    ThrowBadName(L, kErrNotAPicture, value);
  std::string storage;
  std::string_view text;
  if (!ValueText(L, value, storage, text)) ThrowBadName(L, kErrNotAWord, value);
  return InternWord(L, text);
}

void WorkspaceChangedHook(Interp&) {}

void NoteAppeared(Interp& L, Node record, Thing thing) {
  ThingBits b = BitsOf(thing);
  At<WordRecord>(L, record)->change |= b.changed | b.created;
  L.dict.workspaceModified = true;
  if (thing == Thing::Plist) L.dict.codeAreaCache = kNil;
}

void NoteChanged(Interp& L, Node record, Thing thing) {
  At<WordRecord>(L, record)->change |= BitsOf(thing).changed;
  L.dict.workspaceModified = true;
  if (thing == Thing::Plist) L.dict.codeAreaCache = kNil;
}

void NoteDisappeared(Interp& L, Node record, Thing thing) {
  ThingBits b = BitsOf(thing);
  auto* r = At<WordRecord>(L, record);
  std::uint16_t both = b.changed | b.created;
  bool binding = thing == Thing::Value && (r->change & kBindingInProgress) != 0;
  if ((r->change & both) == both && !binding) {
    r->change &= static_cast<std::uint16_t>(~both);
    if (thing == Thing::Plist) L.dict.codeAreaCache = kNil;
    return;
  }
  NoteChanged(L, record, thing);
}

}  // namespace kestrawn::core
