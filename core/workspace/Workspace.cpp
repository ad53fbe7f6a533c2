// The workspace primitives: variables, procedures and property lists by
// name, burial, the listings and bye.
#include "core/workspace/Workspace.h"

#include <string>

#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/io/Printer.h"
#include "core/io/TextIo.h"
#include "core/text/Texts.h"
#include "core/values/Equality.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Options.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace detail {

// Splits an optional prefix from a name and reports it in kind: 0 for a bare name, 1 for a colon,
// 2 for a quote. For :size the result is the record of size with kind 1. When CheckName fails,
// kind is left as the caller had it, so test the result for nil before using it.
Node NamedRecord(Interp& L, Node word, int& kind) {
  if (CheckName(L, word)) return kNil;
  std::string text = WordText(L, word);
  kind = 0;
  if (text[0] == ':') kind = 1;
  else if (text[0] == '"') kind = 2;
  if (kind != 0) {
    text.erase(0, 1);
    // A lone colon or quote names nothing.
    if (text.empty()) {
      SetError(L, kErrEmptyWord, word);
      return kNil;
    }
  }
  return InternWord(L, text);
}

void PrintOtherElement(Interp& L, Node element) {
  L.out.separator = Separator::None;
  PrintValue(L, element);
  NewLine(L);
}

// Nil is not a list node here, whereas IsEmptyList accepts it as an empty list. FirstOf and RestOf
// make no test of their own, so a caller needs this one first.
bool IsListNode(const Interp& L, Node v) { return v != kNil && TagOf(L, v) == Tag::List; }
Node FirstOf(const Interp& L, Node list) { return At<ListNode>(L, list)->first; }
Node RestOf(const Interp& L, Node list) { return At<ListNode>(L, list)->rest; }
bool ErrorPending(const Interp& L) { return L.errors.code != 0; }

}  // namespace detail

namespace ws {

// Looks at the burial bit of one kind of thing only. Secrecy is a separate bit that showBuried
// doesn't lift, which is why IsListedProcedure tests it as well.
bool IsVisible(const Interp& L, Node record, std::uint8_t buriedFlag) {
  return L.dict.showBuried || (At<WordRecord>(L, record)->flags & buriedFlag) == 0;
}

bool IsListedProcedure(const Interp& L, Node record) {
  const auto* r = At<WordRecord>(L, record);
  return r->definition != kNil && (r->flags & kFlagSecret) == 0 && IsVisible(L, record, kFlagBuriedProcedure);
}

Node NameWord(const Interp& L, Node record) { return At<WordRecord>(L, record)->name; }

Node PrefixedName(Interp& L, Node record, char prefix) {
  Node name = NameWord(L, record);
  std::uint32_t length = WordLength(L, name) + 1;
  // The length field has 16 bits. A name of 4 letters gives 5, but one of 65535 would give 65536,
  // which the cast would turn into 0, so the length stops at 0xFFFF.
  return NewPrefixedWord(L, static_cast<std::uint8_t>(prefix),
                         static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length), name);
}

void RefreshBoxes(Interp& L, Node record) {
  if ((At<WordRecord>(L, record)->flags & kFlagBoxBound) != 0 && L.eval.turtleWorld != nullptr)
    L.eval.turtleWorld->RefreshBoxesOf(L, record);
}

Node LookupName(Interp& L, Node name) {
  // Nil has two meanings: the input was no valid name and an error is set, or the name is simply
  // unknown. Callers tell them apart by L.errors.code.
  if (CheckName(L, name)) return kNil;
  return LookupWord(L, name);
}

}  // namespace ws

void SetVariable(Interp& L, Node value, Node name) {
  if (CheckName(L, name)) return;
  // The value is rooted because interning the name may allocate, and at that moment nothing else
  // need be holding the value.
  Rooted r(L, value);
  Node record = InternValue(L, name);
  // Whether the variable appears or changes is judged by the old value, so this has to come before
  // the store.
  if (At<WordRecord>(L, record)->value == kNil) NoteAppeared(L, record, Thing::Value);
  else NoteChanged(L, record, Thing::Value);
  At<WordRecord>(L, record)->value = value;
  ws::RefreshBoxes(L, record);
}

void SetBuriedVariable(Interp& L, Node value, std::string_view name) {
  Rooted r(L, value);
  Node record = InternWord(L, name);
  auto* w = At<WordRecord>(L, record);
  const bool had = w->value != kNil;
  // Nil as the value removes the variable. Removing one that doesn't exist changes neither flags
  // nor change bits.
  if (!had && value == kNil) return;
  // This is taken from the old value and the old flag, before both are overwritten. With
  // showBuried off, a new value for an already buried variable leaves no trace in the change bits,
  // while burying a visible one by this route is noted as a change.
  const bool seen = L.dict.showBuried || (had && (w->flags & kFlagBuriedVariable) == 0);
  w->value = value;
  if (value == kNil) w->flags &= static_cast<std::uint8_t>(~kFlagBuriedVariable);
  else w->flags |= kFlagBuriedVariable;
  if (seen) {
    if (!had) NoteAppeared(L, record, Thing::Value);
    else if (value == kNil) NoteDisappeared(L, record, Thing::Value);
    else NoteChanged(L, record, Thing::Value);
  }
  ws::RefreshBoxes(L, record);
}

namespace {

using ws::IsVisible;

// ---- erase ----

void EraseProcedure(Interp& L, Node record) {
  auto* r = At<WordRecord>(L, record);
  if (r->definition == kNil) {
    // The error tells a primitive, which has a code, from a name that has no procedure at all.
    SetError(L, r->code != 0 ? 0x032B : 0x022B, ws::NameWord(L, record));
    return;
  }
  // A running procedure is refused before anything is altered, so its definition stays in place
  // for the call in progress.
  if (IsProcedureRunning(L, record)) {
    SetError(L, 0x012B, ws::NameWord(L, record));
    return;
  }
  // Both states are read now because the flags are cleared below, before the change is noted.
  bool hidden = (r->flags & kFlagBuriedProcedure) != 0 && !L.dict.showBuried;
  bool secret = (r->flags & kFlagSecret) != 0;
  r->definition = kNil;
  NoteMeaningsChanged(L);
  r->flags &= static_cast<std::uint8_t>(~(kFlagBuriedProcedure | kFlagSecret));
  if (!hidden && !secret) NoteDisappeared(L, record, Thing::Procedure);
}

void EraseVariable(Interp& L, Node record) {
  auto* r = At<WordRecord>(L, record);
  if (r->value == kNil) {
    SetError(L, 3, ws::NameWord(L, record));
    return;
  }
  bool hidden = (r->flags & kFlagBuriedVariable) != 0 && !L.dict.showBuried;
  r->value = kNil;
  r->flags &= static_cast<std::uint8_t>(~kFlagBuriedVariable);
  if (hidden) return;
  NoteDisappeared(L, record, Thing::Value);
  ws::RefreshBoxes(L, record);
}

void ErasePlist(Interp& L, Node record) {
  auto* r = At<WordRecord>(L, record);
  if (r->plist == kNil) {
    SetError(L, 34, ws::NameWord(L, record));
    return;
  }
  bool hidden = (r->flags & kFlagBuriedPlist) != 0 && !L.dict.showBuried;
  r->plist = kNil;
  r->flags &= static_cast<std::uint8_t>(~kFlagBuriedPlist);
  // The cache is dropped wherever this code replaces a property list, so that it can't outlive the
  // list it was taken from.
  L.dict.codeAreaCache = kNil;
  if (!hidden) NoteDisappeared(L, record, Thing::Plist);
}

// ---- bury and unbury ----

struct BuryBits {
  // The first field is a bit of the record's flags, the other two are bits of its change mask.
  // Keeping the three together lets SetBuried and NoteVisibility serve procedures, variables and
  // property lists alike.
  std::uint8_t flag;
  std::uint16_t changed;
  std::uint16_t created;
};
constexpr BuryBits kProcedureBits{kFlagBuriedProcedure, kProcedureChanged, kProcedureCreated};
constexpr BuryBits kVariableBits{kFlagBuriedVariable, kValueChanged, kValueCreated};
constexpr BuryBits kPlistBits{kFlagBuriedPlist, kPlistChanged, kPlistCreated};

// The change bits of a thing that becomes visible ([appear]) or hidden.
void NoteVisibility(Interp& L, Node record, const BuryBits& b, bool appear) {
  auto* r = At<WordRecord>(L, record);
  std::uint16_t both = b.changed | b.created;
  if (appear) {
    // Starting from no bits, burying a thing sets changed alone, unburying it then sets both, and
    // burying it again takes created away and leaves changed.
    r->change |= both;
    L.dict.workspaceModified = true;
  } else if ((r->change & both) == both) {
    // Changed has to stay: both bits can come from an earlier unbury of a thing that existed all
    // along, so they don't prove that it is new.
    r->change &= static_cast<std::uint16_t>(~b.created);
  } else {
    r->change |= b.changed;
    L.dict.workspaceModified = true;
  }
}

void SetBuried(Interp& L, Node record, const BuryBits& b) {
  // The direction comes from the shared buryMode and not from a parameter, since the callbacks
  // given to ForEachNamed receive only the record. Whoever calls this must set the mode first.
  bool bury = L.workspace.buryMode == 1;
  auto* r = At<WordRecord>(L, record);
  if (b.flag == kFlagBuriedProcedure && (r->flags & kFlagSecret) != 0) return;
  // A thing already in the wanted state is left alone, so repeating a bury doesn't mark the
  // workspace as modified.
  if (((r->flags & b.flag) != 0) == bury) return;
  if (bury) r->flags |= b.flag;
  else r->flags &= static_cast<std::uint8_t>(~b.flag);
  // While buried things are shown, the flag alters nothing that the listings show, so the change
  // bits stay as they are and only the toggle is remembered.
  if (L.dict.showBuried) {
    L.dict.buryToggledWhileShown = true;
    return;
  }
  NoteVisibility(L, record, b, !bury);
}

void BuryProcedure(Interp& L, Node record) {
  // Burying by name needs something to bury, and its absence is an error. BuryAll tests for
  // existence itself and calls SetBuried directly, so it raises none.
  if (At<WordRecord>(L, record)->definition == kNil) {
    SetError(L, 4, ws::NameWord(L, record));
    return;
  }
  SetBuried(L, record, kProcedureBits);
}

void BuryVariable(Interp& L, Node record) {
  if (At<WordRecord>(L, record)->value == kNil) {
    SetError(L, 3, ws::NameWord(L, record));
    return;
  }
  SetBuried(L, record, kVariableBits);
}

void BuryPlist(Interp& L, Node record) {
  if (At<WordRecord>(L, record)->plist == kNil) {
    SetError(L, 34, ws::NameWord(L, record));
    return;
  }
  SetBuried(L, record, kPlistBits);
}

void BuryNames(Interp& L, std::uint8_t given, bool bury) {
  Node n = MakeListFromStack(L, given);
  Rooted r(L, n);
  L.workspace.buryMode = bury ? 1 : 0;
  // The first error ends the walk. The names before it keep their new state; nothing is rolled
  // back.
  for (; n != kNil && L.errors.code == 0; n = At<ListNode>(L, n)->rest) {
    ForEachNamed(
        L, At<ListNode>(L, n)->first, [&](Node rec) { BuryProcedure(L, rec); },
        [&](Node rec) { BuryVariable(L, rec); }, [&](Node rec) { BuryPlist(L, rec); }, false);
  }
}

void BuryAll(Interp& L) {
  L.workspace.buryMode = 1;
  ForEachWord(L, [&](Node record) {
    const auto* r = At<WordRecord>(L, record);
    if (r->definition != kNil) SetBuried(L, record, kProcedureBits);
    if (r->value != kNil) SetBuried(L, record, kVariableBits);
    if (r->plist != kNil) SetBuried(L, record, kPlistBits);
  });
}

void SetBury(Interp& L, Node value) {
  bool t = TestTruth(L, value);
  if (L.errors.code != 0) return;
  // The input says whether burial hides things, so true turns showing off. When that is already
  // the state, the walk below is skipped and no change bits move.
  bool show = !t;
  if (show == L.dict.showBuried) return;
  ForEachWord(L, [&](Node record) {
    const auto* r = At<WordRecord>(L, record);
    std::uint8_t flags = r->flags;
    // Only things that are buried and really exist change their visibility here. Secret procedures
    // are left out because they stay hidden in both states. Turning showing on gives a buried
    // variable with a value both of its bits, as if it had just appeared.
    if ((flags & kFlagBuriedProcedure) != 0 && (flags & kFlagSecret) == 0 && r->definition != kNil)
      NoteVisibility(L, record, kProcedureBits, show);
    r = At<WordRecord>(L, record);
    if ((flags & kFlagBuriedVariable) != 0 && r->value != kNil) NoteVisibility(L, record, kVariableBits, show);
    r = At<WordRecord>(L, record);
    if ((flags & kFlagBuriedPlist) != 0 && r->plist != kNil) NoteVisibility(L, record, kPlistBits, show);
  });
  L.dict.showBuried = show;
}

// ---- listings ----

enum class Listing : std::uint8_t { Procedures, Variables, Plists, Buried };

// Walks down and prepends, so the list comes out in ascending order.
Node ListNames(Interp& L, Listing what) {
  Node list = kNil;
  Node item = kNil;
  // Both are roots because making a prefixed word or a list cell may allocate while the list is
  // still growing.
  Rooted r(L, list, item);
  auto add = [&](Node record, char prefix) {
    item = prefix == 0 ? ws::NameWord(L, record) : ws::PrefixedName(L, record, prefix);
    list = Cons(L, item, list);
  };
  // Three separate walks keep the kinds apart. With a procedure p, a variable v and a property
  // list q buried, the walks prepend "q, then :v, then p, and the result is [p :v "q]. This
  // listing ignores showBuried.
  if (what == Listing::Buried) {
    // The procedures come first, so they are prepended last.
    ForEachWordReverse(L, [&](Node record) {
      const auto* w = At<WordRecord>(L, record);
      if ((w->flags & kFlagBuriedPlist) != 0 && w->plist != kNil) add(record, '"');
    });
    ForEachWordReverse(L, [&](Node record) {
      const auto* w = At<WordRecord>(L, record);
      if ((w->flags & kFlagBuriedVariable) != 0 && w->value != kNil) add(record, ':');
    });
    ForEachWordReverse(L, [&](Node record) {
      const auto* w = At<WordRecord>(L, record);
      if ((w->flags & kFlagBuriedProcedure) != 0 && (w->flags & kFlagSecret) == 0 && w->definition != kNil)
        add(record, 0);
    });
  } else {
    ForEachWordReverse(L, [&](Node record) {
      const auto* w = At<WordRecord>(L, record);
      switch (what) {
        case Listing::Procedures:
          if (ws::IsListedProcedure(L, record)) add(record, 0);
          break;
        case Listing::Variables:
          if (w->value != kNil && IsVisible(L, record, kFlagBuriedVariable)) add(record, ':');
          break;
        default:
          if (w->plist != kNil && IsVisible(L, record, kFlagBuriedPlist)) add(record, '"');
          break;
      }
    });
  }
  // A listing that finds nothing must still give a Logo value, so nil becomes the empty list.
  return OrEmptyList(L, list);
}

// ---- property lists ----

// Whether a property list holds nothing (nil or the shared empty list).
bool NoPairs(const Interp& L, Node list) { return IsEmptyList(L, list); }

void NotePlistStored(Interp& L, Node record) {
  const auto* r = At<WordRecord>(L, record);
  // Must run before the store, as it looks at the old list. A list that was there and has been
  // emptied leaves nil with the changed bit set; filling it again is a change and not an
  // appearance. One that was created and removed had both bits cleared by RemProp, so it appears
  // anew.
  if (r->plist == kNil && (r->change & kPlistChanged) == 0) NoteAppeared(L, record, Thing::Plist);
  else NoteChanged(L, record, Thing::Plist);
}

void PutProp(Interp& L, Node name, Node property, Node value) {
  if (CheckName(L, name) || CheckName(L, property)) return;
  Rooted r(L, property, value);
  Node record = InternValue(L, name);
  // An existing pair is taken out and the new one goes in front, so the order can change: setting
  // b to 3 in [a 1 b 2] gives [b 3 a 1]. The value is prepended before the property because the
  // list is built from its end.
  Node rest = RemoveProp(L, record, property);
  r.Add(rest);
  rest = Cons(L, value, rest);
  Node list = Cons(L, property, rest);
  NotePlistStored(L, record);
  At<WordRecord>(L, record)->plist = list;
  L.dict.codeAreaCache = kNil;
}

void RemProp(Interp& L, Node name, Node property) {
  Node record = ws::LookupName(L, name);
  // An unknown name or a name without properties is no error. Only a bad name is, and LookupName
  // has already reported it.
  if (record == kNil || At<WordRecord>(L, record)->plist == kNil) return;
  Node list = RemoveProp(L, record, property);
  auto* r = At<WordRecord>(L, record);
  constexpr std::uint16_t kBoth = kPlistChanged | kPlistCreated;
  // The last pair is gone, so nil is stored, the form that the other methods test for when they
  // ask whether there is a property list.
  if (NoPairs(L, list)) {
    list = kNil;
    // Created and removed again cancel out, so both bits go. Otherwise the loss is a change to be
    // recorded.
    if ((r->change & kBoth) == kBoth) {
      r->change &= static_cast<std::uint16_t>(~kBoth);
    } else {
      r->change |= kPlistChanged;
      L.dict.workspaceModified = true;
    }
  } else {
    r->change |= kPlistChanged;
    L.dict.workspaceModified = true;
  }
  r->plist = list;
  L.dict.codeAreaCache = kNil;
}

void SetPlist(Interp& L, Node name, Node list) {
  if (CheckName(L, name) || CheckList(L, list)) return;
  Rooted r(L, list);
  // The whole list is checked before the record is touched, so a bad input leaves the old
  // properties in place. In [a 1 b] the walk accepts a with 1, finds nothing after b and reports
  // the rest of the list from b on.
  if (!IsEmptyList(L, list)) {
    // Every property is a name, and every property has its value.
    for (Node n = list; n != kNil; n = At<ListNode>(L, n)->rest) {
      if (CheckName(L, At<ListNode>(L, n)->first)) return;
      Node value = At<ListNode>(L, n)->rest;
      if (value == kNil) {
        SetError(L, 0x0107, n);
        return;
      }
      // Moves to the value, and the loop's own step then goes on to the next property.
      n = value;
    }
  }
  Node record = InternValue(L, name);
  NotePlistStored(L, record);
  // The list is stored itself and not copied, so a variable may share its cells. This is why
  // RemoveProp never changes the cells it was given.
  At<WordRecord>(L, record)->plist = IsEmptyList(L, list) ? kNil : list;
  L.dict.codeAreaCache = kNil;
}

void PrintAllPlists(Interp& L) {
  ForEachWord(L, [&](Node record) {
    const auto* r = At<WordRecord>(L, record);
    if (r->plist != kNil && IsVisible(L, record, kFlagBuriedPlist)) PrintPlist(L, ws::NameWord(L, record), r->plist);
  });
}

// ---- inc and dec ----

void Step(Interp& L, std::uint8_t given, bool add) {
  // On a wrong count the inputs are still on the stack and have to be dropped, or later pops would
  // take them for their own.
  if (CheckInputCount(L, given, 1, 2)) {
    DropValues(L, given);
    return;
  }
  // Inputs are popped last first, so the optional step comes off before the name.
  Node step = given == 2 ? PopValue(L) : kNil;
  Node name = PopValue(L);
  Rooted r(L, step, name);
  Node record = ws::LookupName(L, name);
  if (L.errors.code != 0) return;
  // The name is looked up and not interned, so inc and dec never bring a variable into being.
  if (record == kNil || At<WordRecord>(L, record)->value == kNil) {
    SetError(L, 3, name);
    return;
  }
  // Without a second input the step is 1: a variable holding 5 becomes 6 with inc and 4 with dec.
  // A value or step that is no number returns before anything is stored.
  NumberRecord a, b = NumberRecord::Integer(1);
  if (!NumberInput(L, At<WordRecord>(L, record)->value, a)) return;
  if (step != kNil && !NumberInput(L, step, b)) return;
  if (add) AddNumbers(L, a, b);
  else SubtractNumbers(L, a, b);
  Node result = NumberWord(L, a);
  NoteChanged(L, record, Thing::Value);
  At<WordRecord>(L, record)->value = result;
  ws::RefreshBoxes(L, record);
}

// ---- bye ----

void Bye(Interp& L, std::uint8_t given) {
  if (CheckInputCount(L, given, 0, 1)) {
    DropValues(L, given);
    return;
  }
  if (given == 1) {
    Node v = PopValue(L);
    bool t = TestTruth(L, v);
    if (L.errors.code != 0) return;
    // Only a false input sets this; a true one leaves the flag as it was.
    if (!t) L.workspace.skipSaveQuestion = true;
  }
  // Waiting output has to go out before the host is told to close.
  FlushOutput(L);
  L.host.Close(0);
}

Node Truth(Interp& L, bool b) { return TruthWord(L, b); }

Node Dispatch(Interp& L, std::uint16_t code, std::uint8_t given) {
  switch (code) {
    case kCodeMake: {
      Node value = PopValue(L);
      Node name = PopValue(L);
      SetVariable(L, value, name);
      return kNil;
    }
    case kCodeSetlogo:
      SetLogoOptions(L, PopValue(L));
      return kNil;
    case kCodeErase: {
      Node n = MakeListFromStack(L, given);
      Rooted r(L, n);
      // The inputs are handled in order until one fails, and those before it stay erased.
      for (; n != kNil && L.errors.code == 0; n = At<ListNode>(L, n)->rest)
        ForEachNamed(
            L, At<ListNode>(L, n)->first, [&](Node rec) { EraseProcedure(L, rec); },
            [&](Node rec) { EraseVariable(L, rec); }, [&](Node rec) { ErasePlist(L, rec); }, false);
      return kNil;
    }
    case kCodeErall:
      ResetWorkspace(L, true);
      return kNil;
    case kCodeGprop: {
      Node property = PopValue(L);
      Node name = PopValue(L);
      // The property has already left the value stack, so it needs a root of its own while the
      // name is looked up.
      Rooted r(L, property);
      Node record = ws::LookupName(L, name);
      // After an error there is no result. An unknown name just has no properties, which gives the
      // same empty list that GetProp returns for a missing property.
      if (record == kNil) return L.errors.code != 0 ? kNil : EmptyListNode(L);
      return GetProp(L, At<WordRecord>(L, record)->plist, property);
    }
    case kCodeName: {
      // Takes the same two inputs as make in the opposite order, so the pops are swapped.
      Node name = PopValue(L);
      Node value = PopValue(L);
      SetVariable(L, value, name);
      return kNil;
    }
    case kCodeNameP: {
      Node record = ws::LookupName(L, PopValue(L));
      if (L.errors.code != 0) return kNil;
      return Truth(L, record != kNil && At<WordRecord>(L, record)->value != kNil);
    }
    case kCodePlist: {
      Node record = ws::LookupName(L, PopValue(L));
      if (L.errors.code != 0) return kNil;
      if (record == kNil || At<WordRecord>(L, record)->plist == kNil) return EmptyListNode(L);
      // This hands out the stored list itself, so code that edits property lists must build new
      // cells and not write into the old ones.
      return At<WordRecord>(L, record)->plist;
    }
    case kCodePprop: {
      Node value = PopValue(L);
      Node property = PopValue(L);
      Node name = PopValue(L);
      PutProp(L, name, property, value);
      return kNil;
    }
    case kCodeRemprop: {
      Node property = PopValue(L);
      Node name = PopValue(L);
      Rooted r(L, property);
      RemProp(L, name, property);
      return kNil;
    }
    case kCodeDefinedP: {
      Node record = ws::LookupName(L, PopValue(L));
      if (L.errors.code != 0) return kNil;
      return Truth(L, record != kNil && At<WordRecord>(L, record)->definition != kNil);
    }
    case kCodePps:
      PrintAllPlists(L);
      return kNil;
    case kCodePrimitiveP: {
      Node record = ws::LookupName(L, PopValue(L));
      if (L.errors.code != 0) return kNil;
      return Truth(L, record != kNil && At<WordRecord>(L, record)->code != 0);
    }
    case kCodeInc:
    case kCodeDec:
      Step(L, given, code == kCodeInc);
      return kNil;
    case kCodeBury:
    case kCodeUnbury:
      BuryNames(L, given, code == kCodeBury);
      return kNil;
    case kCodeThing: {
      // The name is kept so that the error can show the word the user gave.
      Node name = PopValue(L);
      Node record = ws::LookupName(L, name);
      if (L.errors.code != 0) return kNil;
      if (record == kNil || At<WordRecord>(L, record)->value == kNil) {
        SetError(L, 3, name);
        return kNil;
      }
      return At<WordRecord>(L, record)->value;
    }
    case kCodeBye:
      Bye(L, given);
      return kNil;
    case kCodeProcs:
      return ListNames(L, Listing::Procedures);
    case kCodeNames:
      return ListNames(L, Listing::Variables);
    case kCodeProps:
      return ListNames(L, Listing::Plists);
    case kCodeBuryall:
      BuryAll(L);
      return kNil;
    case kCodeBuried:
      return ListNames(L, Listing::Buried);
    case kCodeSetbury:
      SetBury(L, PopValue(L));
      return kNil;
    case kCodeSetplist: {
      Node list = PopValue(L);
      Node name = PopValue(L);
      SetPlist(L, name, list);
      return kNil;
    }
    case kCodeLogo:
      return GetLogoOption(L, PopValue(L));
    default:
      PrintText(L, FetchText(L, kTextUnknownCode));
      FlushOutput(L);
      // This branch returns no value, so it relies on FatalError not coming back.
      FatalError(L, code);
  }
}

}  // namespace

Node GetProp(Interp& L, Node list, Node property) {
  Node n = list;
  Rooted r(L, n, property);
  // Equality may use the value stack, so the cursor is a root.
  while (n != kNil && !IsEmptyList(L, n) && At<ListNode>(L, n)->rest != kNil) {
    // Goes forward in steps of two, so a value equal to the property is never mistaken for it. In
    // [a b b 2] the property b gives 2. If a property repeats, the first pair wins.
    if (ValuesEqual(L, At<ListNode>(L, n)->first, property)) return At<ListNode>(L, At<ListNode>(L, n)->rest)->first;
    n = At<ListNode>(L, At<ListNode>(L, n)->rest)->rest;
  }
  // A missing property and one whose value is the empty list look the same to the caller.
  return EmptyListNode(L);
}

Node RemoveProp(Interp& L, Node record, Node property) {
  // Returns the list without the first pair of this property and leaves storing it, with the
  // change bits and the cache, to the caller.
  Node list = At<WordRecord>(L, record)->plist;
  Node n = list;
  Rooted r(L, list, n, property);
  // Find the pair first: the list comes back unchanged when there is none.
  std::uint32_t before = 0;
  bool found = false;
  while (n != kNil && !IsEmptyList(L, n)) {
    if (ValuesEqual(L, At<ListNode>(L, n)->first, property)) {
      found = true;
      break;
    }
    Node rest = At<ListNode>(L, n)->rest;
    if (rest == kNil) break;
    n = At<ListNode>(L, rest)->rest;
    // Counts list elements and not pairs, as CopyFirstN expects.
    before += 2;
  }
  if (!found) return list;
  Node after = At<ListNode>(L, n)->rest;
  // The first step went from the property to its value; this one passes the value.
  after = ListRest(L, after);
  // When the first pair goes, the rest of the old list serves as it is and nothing is copied.
  if (before == 0) return after;
  r.Add(after);
  // Removing b from [a 1 b 2 c 3] finds before at 2, copies [a 1] and joins it to the old cells [c
  // 3]. The old list stays whole for anyone who still holds it.
  Node head = CopyFirstN(L, list, before);
  // The copy is the newest node of all, so pointing its end at the shared
  // older tail keeps the heap's older-to-newer rule.
  Node last = head;
  while (At<ListNode>(L, last)->rest != kNil) last = At<ListNode>(L, last)->rest;
  At<ListNode>(L, last)->rest = after;
  return head;
}

Node WorkspaceDispatch(Interp& L, std::uint16_t code, std::uint8_t given) {
  Node result = Dispatch(L, code, given);
  // The first primitive to fail is the one recorded; a code that is already there is not
  // overwritten by an outer call.
  if (L.errors.code != 0 && L.errors.primitive == 0) L.errors.primitive = code;
  return result;
}

void RegisterWorkspace(Interp& L) {
  RegisterDispatcher(L, Unit::Workspace, &WorkspaceDispatch);
  // The separator is read here at registration and again by ResetWorkspace.
  ReadDecimalSeparator(L);
}

void PutProperty(Interp& L, Node name, Node property, Node value) { PutProp(L, name, property, value); }

}  // namespace kestrawn::core
