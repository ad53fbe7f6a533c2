// The primitive names in the dictionary and the language switch.
#include "core/dict/PrimitiveNames.h"

#include <utility>
#include <vector>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveTable.h"
#include "core/heap/Allocator.h"
#include "core/text/Texts.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// The question when switching to the local names would replace procedures
// (message and caption), and its counterpart for the switch back.
constexpr std::uint16_t kLocalConflictText = 85;     // a MessageText number
constexpr std::uint16_t kConflictCaption = 84;       // a MessageText number
constexpr std::uint16_t kEnglishConflictText = 3040;  // a FetchText number

bool IsConstant(std::uint16_t code) { return code >= kFirstConstantCode && code <= kLastConstantCode; }

std::string& Slot(Interp& L, std::uint8_t language, std::uint16_t code) {
  return L.dict.constantSlots[language][code - kFirstConstantCode];
}
const std::string& Slot(const Interp& L, std::uint8_t language, std::uint16_t code) {
  return L.dict.constantSlots[language][code - kFirstConstantCode];
}

// The codes that records with a procedure carried before a switch took the
// codes away. Records never move, so keeping them in a vector is safe.
using PriorCodes = std::vector<std::pair<Node, std::uint16_t>>;

// Enters one name. [prior] answers the record's code before the switch, or
// nullptr when the record's present code is that code.
void EnterName(Interp& L, const PrimitiveRow& row, std::string_view name, std::uint8_t language,
               const PriorCodes* prior) {
  if (name.empty()) return;
  if (row.code == kCodeTo) L.dict.toKeyword = std::string(name);
  if (row.code == kCodeEnd) L.dict.endKeyword = std::string(name);
  Node record = InternWord(L, name);

  if (row.kind == PrimitiveKind::Constant) {
    if (row.code == kCodeCodearea && language == kLocal && !Slot(L, kLocal, kCodeCodearea).empty())
      L.dict.constantSlots[kLocal][kCodeAreaSecondSlot - kFirstConstantCode] = Slot(L, kLocal, kCodeCodearea);
    Slot(L, language, row.code) = std::string(name);
    if (row.code == kCodeToplevel) L.dict.toplevelWord = At<WordRecord>(L, record)->name;
    return;
  }

  auto* r = At<WordRecord>(L, record);
  std::uint16_t before = r->code;
  if (prior != nullptr) {
    before = 0;
    for (const auto& [rec, code] : *prior)
      if (rec == record) before = code;
  }
  // A main name clears a synonym mark left by the other table, so that the
  // flags always describe the record's present code.
  if (row.code == L.dict.lastCode) {
    r->flags |= kFlagSynonym;
  } else {
    L.dict.lastCode = row.code;
    r->flags &= static_cast<std::uint8_t>(~kFlagSynonym);
  }
  if (language == kLocal) r->flags |= kFlagLocalName;
  r->code = row.code;
  r->inputs = row.inputs;
  if (row.kind == PrimitiveKind::Extra)
    r->flags |= kFlagExtraInputs;
  else
    r->flags &= static_cast<std::uint8_t>(~kFlagExtraInputs);

  // A user procedure of the name gives way to the primitive, unless the name
  // had this very code already (the user redefined this primitive).
  if (r->definition != kNil && before != row.code) {
    bool hidden = ((r->flags & kFlagBuriedProcedure) != 0 && !L.dict.showBuried) || (r->flags & kFlagSecret) != 0;
    r->definition = kNil;
    r->flags &= static_cast<std::uint8_t>(~(kFlagBuriedProcedure | kFlagSecret));
    if (!hidden) NoteDisappeared(L, record, Thing::Procedure);
  }
}

void ParseNames(Interp& L, std::uint8_t language, const PriorCodes* prior) {
  L.dict.lastCode = 0;
  for (const PrimitiveRow& row : PrimitiveRows())
    ForEachName(row.Names(language), [&](std::string_view name) { EnterName(L, row, name, language, prior); });
  WorkspaceChangedHook(L);
}

// Whether entering [language]'s names would replace a user procedure: a name
// of a non-constant whose record has a procedure and a different code now.
bool NamesConflict(const Interp& L, std::uint8_t language) {
  bool conflict = false;
  for (const PrimitiveRow& row : PrimitiveRows()) {
    if (row.kind == PrimitiveKind::Constant) continue;
    ForEachName(row.Names(language), [&](std::string_view name) {
      Node record = FindWordByName(L, name);
      if (record == kNil) return;
      const auto* r = At<WordRecord>(L, record);
      if (r->definition != kNil && r->code != row.code) conflict = true;
    });
  }
  return conflict;
}

bool ExtensionsConflict(Interp& L, std::uint8_t language) {
  return L.dict.extensions.namesConflict && L.dict.extensions.namesConflict(L, language);
}

void RegisterExtensionNames(Interp& L, std::uint8_t language) {
  if (L.dict.extensions.registerNames) L.dict.extensions.registerNames(L, language);
}

// The record that best names a non-constant code: one of the wanted language
// beats one of the other, a main name beats a synonym; the first of equals in
// ascending order is kept.
Node BestRecordOfCode(const Interp& L, std::uint16_t code, std::uint8_t language) {
  bool wantLocal = (language & 1) != 0;
  Node best = kNil;
  int bestScore = -1;
  ForEachWord(L, [&](Node n) {
    const auto* r = At<WordRecord>(L, n);
    if (r->code != code) return true;
    int score = (((r->flags & kFlagLocalName) != 0) == wantLocal ? 2 : 0) + ((r->flags & kFlagSynonym) == 0 ? 1 : 0);
    if (score > bestScore) {
      best = n;
      bestScore = score;
    }
    return bestScore < 3;
  });
  return best;
}

bool SameName(std::string_view a, const std::string& slot) {
  return !slot.empty() && CompareNames(a, slot) == 0;
}

}  // namespace

void AddPrimitiveName(Interp& L, std::uint16_t code, std::string_view name, std::uint8_t language) {
  const PrimitiveRow* row = RowOfCode(code);
  if (row == nullptr) return;
  EnterName(L, *row, name, language & 1, nullptr);
}

void AddPrimitiveName(Interp& L, const PrimitiveRow& row, std::string_view name, std::uint8_t language) {
  EnterName(L, row, name, language & 1, nullptr);
}

bool LoadEnglishNames(Interp& L) {
  if (NamesConflict(L, kEnglish) || ExtensionsConflict(L, kEnglish)) {
    BoxService* boxes = L.host.Boxes();
    if (!boxes || !boxes->AskYesNo(FetchText(L, kEnglishConflictText), MessageText(L, kConflictCaption))) return false;
  }
  L.dict.toplevelWord = kNil;
  PriorCodes prior;
  ForEachWord(L, [&](Node n) {
    auto* r = At<WordRecord>(L, n);
    if (r->code == 0) return;
    if (r->definition != kNil) prior.emplace_back(n, r->code);
    r->code = 0;
    r->flags &= static_cast<std::uint8_t>(~(kFlagLocalName | kFlagSynonym));
  });
  ParseNames(L, kEnglish, &prior);
  RegisterExtensionNames(L, kEnglish);
  return true;
}

bool LoadLocalNames(Interp& L) {
  if (NamesConflict(L, kLocal) || ExtensionsConflict(L, kLocal)) {
    BoxService* boxes = L.host.Boxes();
    if (!boxes || !boxes->AskYesNo(MessageText(L, kLocalConflictText), MessageText(L, kConflictCaption))) return false;
  }
  ParseNames(L, kLocal, nullptr);
  RegisterExtensionNames(L, kLocal);
  return true;
}

bool SetPrimitiveLanguage(Interp& L, std::uint8_t language) {
  std::uint8_t wanted = language != 0 ? kLocal : kEnglish;
  if (wanted == kLocal && L.dict.language == kEnglish && !LoadLocalNames(L)) return false;
  if (wanted == kEnglish && L.dict.language == kLocal && !LoadEnglishNames(L)) return false;
  L.dict.language = wanted;
  return true;
}

std::string NameOfCode(const Interp& L, std::uint16_t code, std::uint8_t language) {
  if (IsConstant(code)) {
    const std::string& current = Slot(L, L.dict.language, code);
    return current.empty() ? Slot(L, kEnglish, code) : current;
  }
  Node record = BestRecordOfCode(L, code, language);
  return record == kNil ? std::string() : std::string(RecordName(L, record));
}

Node EntryOfCode(const Interp& L, std::uint16_t code, std::uint8_t language) {
  if (!IsConstant(code)) return BestRecordOfCode(L, code, language);
  if (language == kCodeAreaOtherName && code == kCodeCodearea) {
    const std::string& other = L.dict.constantSlots[kLocal][kCodeAreaSecondSlot - kFirstConstantCode];
    return L.dict.language == kLocal && !other.empty() ? FindWordByName(L, other) : kNil;
  }
  std::uint8_t lang = language & 1;
  if (lang > L.dict.language || Slot(L, lang, code).empty()) lang = kEnglish;
  Node record = FindWordByName(L, Slot(L, lang, code));
  if (record == kNil && lang == kLocal) record = FindWordByName(L, Slot(L, kEnglish, code));
  return record;
}

bool IsWordOfCode(const Interp& L, Node value, std::uint16_t code) {
  if (value == kNil) return false;
  Tag tag = TagOf(L, value);
  if (tag != Tag::Word && tag != Tag::Record) return false;
  if (!IsConstant(code)) {
    Node record = LookupWord(L, value);
    return record != kNil && At<WordRecord>(L, record)->code == code;
  }
  if (tag == Tag::Word && At<WordNode>(L, value)->subtype >= kPicture) return false;
  std::string text = WordText(L, value);
  bool local = L.dict.language == kLocal;
  if (local && SameName(text, Slot(L, kLocal, code))) return true;
  if (SameName(text, Slot(L, kEnglish, code))) return true;
  return local && code == kCodeCodearea &&
         SameName(text, L.dict.constantSlots[kLocal][kCodeAreaSecondSlot - kFirstConstantCode]);
}

Node PrimitiveNames(Interp& L, std::uint8_t mode) {
  Node list = kNil;
  Rooted guard(L, list);
  ForEachWordReverse(L, [&](Node n) {
    const auto* r = At<WordRecord>(L, n);
    // The operators and the evaluator's own codes (274 to 296) are left out.
    bool primitive = (r->code >= 3 && r->code <= 273) || r->code >= 297;
    if (!primitive) return;
    if ((mode & 1) != 0 && (r->flags & kFlagLocalName) == 0) return;
    if ((mode & 2) != 0 && (r->flags & kFlagSynonym) == 0) return;
    list = Cons(L, At<WordRecord>(L, n)->name, list);
  });
  return list == kNil ? L.emptyList : list;
}

const std::string& ToKeyword(const Interp& L) { return L.dict.toKeyword; }
const std::string& EndKeyword(const Interp& L) { return L.dict.endKeyword; }
std::uint8_t PrimitiveLanguage(const Interp& L) { return L.dict.language; }

}  // namespace kestrawn::core
