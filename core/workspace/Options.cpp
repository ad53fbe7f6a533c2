// The options of setlogo and logo.
#include "core/workspace/Options.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/text/StringUtil.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrUnknownKey = 0x0B02;
constexpr std::uint16_t kErrKeyWithoutValue = 0x0C02;
constexpr std::uint16_t kErrNotOneCharacter = 0x1402;
// SetPickerList stops its walk once it has this many different codes, so elements after that point
// are neither stored nor checked.
constexpr std::size_t kMaxPickerCodes = 30;

// FindKey turns a word into one of these through kKeys, and Apply and GetLogoOption switch on it.
// A new key needs a row in the table and a case in both switches.
enum class Key : std::uint8_t {
  Error, Version, Help, Autopath, Highlight, Indent, Picker, HideProblems, CodedSave, RightClicks, FKeys,
  Primitives, Secret, Print, Stepping, Decimal, Case, Save16, MaxBmpColorBits, MaxImageColorBits, CompressBmp,
  KeepPalette, Save, Sound, Beep, Format, ShowTurtle, Polygon, CorrectBmp,
  // Answered by logo only.
  ColorBits, Palette, State,
};

struct KeyRow {
  Key key;
  std::string_view english;
  std::uint16_t localText;  // 0: the key has no local name
  // When false, FindKey passes over the row for setlogo, which then reports the key as unknown,
  // while logo still finds it.
  bool settable;
};

// The one table of the keys.
constexpr KeyRow kKeys[] = {
    {Key::Error, "error", 502, true},
    {Key::Version, "version", 503, true},
    {Key::Help, "help", 505, true},
    {Key::Autopath, "autopath", 508, true},
    {Key::Highlight, "highlight", 506, true},
    {Key::Indent, "indent", 507, true},
    {Key::Picker, "picker", 504, true},
    {Key::HideProblems, "hideproblems", 509, true},
    {Key::CodedSave, "codedsave", 510, true},
    {Key::RightClicks, "rightclicks", 511, true},
    {Key::FKeys, "fkeys", 517, true},
    {Key::Primitives, "primitives", 0, true},
    {Key::Secret, "secret", 512, true},
    {Key::Print, "print", 513, true},
    {Key::Stepping, "stepping", 515, true},
    {Key::Decimal, "decimal", 514, true},
    {Key::Case, "case", 196, true},
    {Key::Save16, "save16", 516, true},
    {Key::MaxBmpColorBits, "maxbmpcolorbits", 190, true},
    {Key::MaxImageColorBits, "maximagecolorbits", 3011, true},
    {Key::CompressBmp, "compressbmp", 191, true},
    {Key::KeepPalette, "keeppalette", 192, true},
    {Key::Save, "save", 193, true},
    {Key::Sound, "sound", 194, true},
    {Key::Beep, "beep", 195, true},
    {Key::Format, "format", 3008, true},
    {Key::ShowTurtle, "showturtle", 3009, true},
    {Key::Polygon, "polygon", 3010, true},
    {Key::CorrectBmp, "correctbmp", 0, true},
    {Key::ColorBits, "colorbits", 3012, false},
    {Key::Palette, "palette", 3013, false},
    {Key::State, "state", 0, false},
};

// Menu items whose check marks follow options.
enum MenuItem : std::uint16_t {
  kMenuLanguage = 406,
  kMenuError = 407,
  kMenuHelp = 408,
  kMenuHighlight = 409,
  kMenuIndent = 410,
  kMenuAutopath = 411,
  kMenuStepping = 412,
};

// The characters that mean something in Logo source and so can't be the
// decimal separator.
bool ForbiddenSeparator(char c) {
  // With a digit as separator a number could not be read unambiguously: if it were 5, the text 152
  // might be one number or two parts.
  if (c >= '0' && c <= '9') return true;
  switch (c) {
    case 0: case ' ': case '"': case '(': case ')': case '*': case '+': case '-': case '/':
    case ';': case '<': case '=': case '>': case 'E': case '[': case ']': case 'e': case '~':
      return true;
    default:
      return false;
  }
}

// The row of a key word, or nullptr (the error then set).
const KeyRow* FindKey(Interp& L, Node key, bool settable) {
  // CheckName returns true when the word is no valid name and has then set the error itself, so a
  // nullptr from here always comes with an error.
  if (CheckName(L, key)) return nullptr;
  std::string lowered = LowCaseText(WordText(L, key));
  for (const KeyRow& row : kKeys) {
    if (settable && !row.settable) continue;
    // Both sides are put in upper case, so "Sound", "SOUND" and "sound" find the same row. The
    // first match in table order wins, and within a row the English name is tried before the local
    // one.
    if (UpCaseText(lowered) == UpCaseText(row.english)) return &row;
    if (row.localText != 0 && UpCaseText(lowered) == UpCaseText(FetchText(L, row.localText))) return &row;
  }
  SetError(L, kErrUnknownKey, key);
  return nullptr;
}

// The hook may be empty, in which case the option still changes and no check mark follows it.
void CheckMenu(Interp& L, std::uint16_t item, bool on) {
  if (L.workspace.hooks.checkMenuItem) L.workspace.hooks.checkMenuItem(L, item, on);
}

// An integer from [low] to [high]: a value that is no number is error
// 0x1002, one outside the range the range error.
std::int32_t RangeValue(Interp& L, Node value, std::int32_t low, std::int32_t high) {
  NumberRecord r;
  // The record r is not used further; the call is there for its error on a value that is no
  // number. The 0 returned then is also a valid value, so callers must look at L.errors.code and
  // not at the result.
  if (!NumberInput(L, value, r)) return 0;
  return IntegerInRange(L, value, low, high);
}

// A 0/1 value; false with the error set otherwise.
bool Flag(Interp& L, Node value, bool& out) {
  // The output is written only after the error test. Callers can therefore pass an option field
  // directly: a bad value leaves the old setting in place.
  std::int32_t v = RangeValue(L, value, 0, 1);
  if (L.errors.code != 0) return false;
  out = v != 0;
  return true;
}

// A colour-bit limit: 1, 4, 8 or 24, optionally negative.
bool ColorBitsValue(Interp& L, Node value, std::uint8_t& bits, bool& negative) {
  std::int32_t v = IntegerInRange(L, value, 0, 0);
  if (L.errors.code != 0) return false;
  // A value below the range saturates to the lowest integer, whose negation
  // does not fit in 32 bits.
  std::int64_t a = v < 0 ? -static_cast<std::int64_t>(v) : v;
  // The size is tested without its sign: -8 gives a = 8, so bits is 8 and negative is true, while
  // 16 or 0 is refused with the value as datum. The outputs are written only after this test.
  if (a != 1 && a != 4 && a != 8 && a != 24) {
    SetError(L, kErrUnknownKey, value);
    return false;
  }
  bits = static_cast<std::uint8_t>(a);
  negative = v < 0;
  return true;
}

// The picker list: the codes of primitives that have an input chooser, in
// the order given, each once, at most 30. Any failure leaves the default
// list in force.
void SetPickerList(Interp& L, Node value) {
  std::vector<std::uint16_t>& codes = L.workspace.options.pickerCodes;
  // Cleared before any check, because PickerCodes takes an empty vector to mean the default list.
  // Each early return below thus falls back to the default, and an empty list is the plain way to
  // ask for it.
  codes.clear();
  if (CheckList(L, value) || IsEmptyList(L, value)) return;
  // Gathered apart from the option, so that a bad element halfway never leaves a partial list in
  // force.
  std::vector<std::uint16_t> chosen;
  for (Node n = value; n != kNil && chosen.size() < kMaxPickerCodes; n = At<ListNode>(L, n)->rest) {
    Node element = At<ListNode>(L, n)->first;
    if (CheckName(L, element)) return;
    Node record = LookupWord(L, element);
    std::uint16_t code = record == kNil ? 0 : At<WordRecord>(L, record)->code;
    // A word without a record and a word whose record has no primitive code both end up as 0 and
    // are refused here, like a primitive without a chooser. The error carries the whole list, not
    // the element.
    if (code == 0 || PrimitiveArgMask(code) == kNoChooser) {
      SetError(L, kErrKeyWithoutValue, value);
      return;
    }
    bool known = false;
    // A code given twice keeps its first place: codes 151, 155, 151 are stored as 151, 155. Two
    // names of the same primitive count as one, since codes are compared and not words.
    for (std::uint16_t c : chosen) known = known || c == code;
    if (!known) chosen.push_back(code);
  }
  codes = std::move(chosen);
}

// The command chooser's default primitives.
constexpr std::uint16_t kDefaultPickerCodes[] = {151, 155, 152, 153, 216, 166, 188, 174, 173, 208,
                                                 165, 200, 202, 182, 82,  186, 184, 140, 212, 235};

Node GetPickerList(Interp& L) {
  std::vector<std::uint16_t> codes = PickerCodes(L);
  Node list = kNil;
  // While NameWord and Cons allocate, this variable is the only hold on the cells built so far, so
  // it has to be a root.
  Rooted r(L, list);
  // Cons adds at the front, so the codes are walked from the last to the first to come out in
  // their stored order: for 151, 155 the word of 155 is added first and that of 151 goes before
  // it.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    Node record = EntryOfCode(L, *it, PrimitiveLanguage(L));
    // A code without an entry in the current primitive language is left out, so the answer can be
    // shorter than the stored list.
    if (record == kNil) continue;
    list = Cons(L, ws::NameWord(L, record), list);
  }
  return OrEmptyList(L, list);
}

// The option "secret": every named procedure must exist; each becomes
// secret, which hides it from the listings and printouts (and from text)
// but does not stop it from running.
void SetSecret(Interp& L, Node value) {
  if (CheckList(L, value)) return;
  // This pass only checks. The flags are set in a second pass, so one missing procedure leaves all
  // the named ones as they were.
  for (Node n = value; n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) {
    Node element = At<ListNode>(L, n)->first;
    if (CheckName(L, element)) return;
    Node record = LookupWord(L, element);
    if (record == kNil || At<WordRecord>(L, record)->definition == kNil) {
      SetError(L, 4, element);
      return;
    }
  }
  for (Node n = value; n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) {
    Node record = LookupWord(L, At<ListNode>(L, n)->first);
    auto* r = At<WordRecord>(L, record);
    // Skips procedures that are secret already, which also makes a name given twice count once.
    // The flag is only ever set here: an empty list or a shorter one does not make a procedure
    // public again.
    if ((r->flags & kFlagSecret) != 0) continue;
    // Asked before the flag is set, since the point is whether the procedure was visible until
    // now; one that was not has nothing to disappear from.
    if (ws::IsVisible(L, record, kFlagBuriedProcedure)) {
      NoteDisappeared(L, record, Thing::Procedure);
      L.dict.workspaceModified = true;
    }
    // The record is looked up again, so that the write does not rest on the pointer taken before
    // NoteDisappeared ran.
    At<WordRecord>(L, record)->flags |= kFlagSecret;
  }
  WorkspaceChangedHook(L);
}

void SetDecimal(Interp& L, Node value) {
  // The empty list gives the choice back to the locale, and ReadDecimalSeparator also clears
  // decimalFromUser.
  if (IsEmptyList(L, value)) {
    ReadDecimalSeparator(L);
    return;
  }
  if (CheckName(L, value)) return;
  std::string text = WordText(L, value);
  // The length is tested first, which makes text[0] below the whole word. A word of two characters
  // and a single forbidden one give different errors: ".." fails here, "e" at the next test, and
  // "," passes both.
  if (text.size() != 1) {
    SetError(L, kErrNotOneCharacter, value);
    return;
  }
  if (ForbiddenSeparator(text[0])) {
    SetError(L, kErrUnknownKey, value);
    return;
  }
  L.values.decimalSeparator = text[0];
  L.workspace.options.decimalFromUser = true;
}

// Runs for one pair that FindKey has accepted as settable. It returns nothing: a bad value leaves
// its error in L.errors, where the loop of SetLogoOptions finds it. Hooks and menu marks come
// after the check of the value, so a refused value does not reach them.
void Apply(Interp& L, Key key, Node value) {
  LogoOptions& o = L.workspace.options;
  WorkspaceHooks& h = L.workspace.hooks;
  bool b = false;
  switch (key) {
    case Key::Error:
      if (!Flag(L, value, b)) return;
      L.errors.inDialog = b;
      if (h.errorBoxChanged) h.errorBoxChanged(L, b);
      CheckMenu(L, kMenuError, b);
      return;
    case Key::Version:
      if (!Flag(L, value, b)) return;
      SetPrimitiveLanguage(L, b ? kLocal : kEnglish);
      // The mark follows the language read back after the call, so it shows what is really in
      // force and not just what was asked for.
      CheckMenu(L, kMenuLanguage, PrimitiveLanguage(L) == kLocal);
      return;
    case Key::Help:
      // There is no help system: the value is checked and the option stays off.
      if (!Flag(L, value, b)) return;
      o.help = false;
      CheckMenu(L, kMenuHelp, false);
      return;
    case Key::Autopath:
      if (!Flag(L, value, o.autopath)) return;
      CheckMenu(L, kMenuAutopath, o.autopath);
      return;
    case Key::Highlight:
      if (!Flag(L, value, o.highlight)) return;
      CheckMenu(L, kMenuHighlight, o.highlight);
      return;
    case Key::Indent:
      if (!Flag(L, value, o.indent)) return;
      CheckMenu(L, kMenuIndent, o.indent);
      return;
    case Key::Picker:
      SetPickerList(L, value);
      return;
    case Key::HideProblems:
      Flag(L, value, o.hideProblems);
      return;
    case Key::CodedSave:
      Flag(L, value, o.codedSave);
      return;
    case Key::RightClicks:
      // The value given is stored (the option used to be forced off).
      Flag(L, value, o.rightClicks);
      return;
    case Key::FKeys: {
      // The range keeps the value within the 8 bits it is narrowed to, and the error test must
      // come first because a failed read also yields a number.
      std::int32_t v = RangeValue(L, value, 0, 12);
      if (L.errors.code != 0) return;
      o.fkeys = static_cast<std::uint8_t>(v);
      if (h.acceleratorVariantChanged) h.acceleratorVariantChanged(L, o.fkeys);
      return;
    }
    case Key::Primitives:
      if (!Flag(L, value, b)) return;
      // Stored the other way round: 1 forbids redefinition of primitives and 0 allows it.
      // GetLogoOption turns it back, so logo answers what setlogo was given.
      o.allowRedefinition = !b;
      return;
    case Key::Secret:
      SetSecret(L, value);
      return;
    case Key::Print:
      Flag(L, value, o.print);
      return;
    case Key::Stepping:
      if (!Flag(L, value, o.stepping)) return;
      CheckMenu(L, kMenuStepping, o.stepping);
      return;
    case Key::Decimal:
      SetDecimal(L, value);
      return;
    case Key::Case:
      if (!Flag(L, value, b)) return;
      // Also inverted: 1 makes case count and stores 0 in caseInsensitive. GetLogoOption answers 1
      // minus the stored value.
      L.values.caseInsensitive = b ? 0 : 1;
      return;
    case Key::Save16:
      if (!Flag(L, value, b)) return;
      // A shorthand for both limits: 1 sets them to 4, 0 to 8. The sign bits stay as they are.
      // Since logo compares the limits themselves, it answers 1 only while both are 4, whichever
      // key set them.
      o.maxBmpColorBits = o.maxImageColorBits = b ? 4 : 8;
      return;
    case Key::MaxBmpColorBits:
    case Key::MaxImageColorBits: {
      std::uint8_t bits = 0;
      bool negative = false;
      if (!ColorBitsValue(L, value, bits, negative)) return;
      // Both limits share colorBitsSigns, bit 1 for maxbmpcolorbits and bit 2 for
      // maximagecolorbits. Setting maxbmpcolorbits to -8 stores 8 and sets bit 1; setting it to 8
      // later clears bit 1 and leaves bit 2 alone. What logo answers is the size without the sign.
      std::uint8_t signBit = key == Key::MaxBmpColorBits ? 1 : 2;
      (key == Key::MaxBmpColorBits ? o.maxBmpColorBits : o.maxImageColorBits) = bits;
      if (negative) o.colorBitsSigns |= signBit;
      else o.colorBitsSigns &= static_cast<std::uint8_t>(~signBit);
      return;
    }
    case Key::CompressBmp:
      Flag(L, value, o.compressBmp);
      return;
    case Key::KeepPalette:
      Flag(L, value, o.keepPalette);
      return;
    case Key::Save:
      if (!Flag(L, value, b)) return;
      o.save = false;
      return;
    case Key::Sound:
      Flag(L, value, o.sound);
      return;
    case Key::Beep:
      if (!Flag(L, value, b)) return;
      L.values.beepEnabled = b ? 1 : 0;
      return;
    case Key::Format:
      Flag(L, value, L.formatOption);
      return;
    case Key::ShowTurtle:
      Flag(L, value, o.showTurtle);
      return;
    case Key::Polygon:
      Flag(L, value, o.polygon);
      return;
    case Key::CorrectBmp:
      Flag(L, value, o.correctBmp);
      return;
    // FindKey refuses these for setlogo, so the cases only make the switch complete.
    case Key::ColorBits:
    case Key::Palette:
    case Key::State:
      return;
  }
}

}  // namespace

std::vector<std::uint16_t> PickerCodes(const Interp& L) {
  const std::vector<std::uint16_t>& codes = L.workspace.options.pickerCodes;
  // Returns a copy, so the caller may keep it while the option changes.
  if (!codes.empty()) return codes;
  return {std::begin(kDefaultPickerCodes), std::end(kDefaultPickerCodes)};
}

void SetLogoOptions(Interp& L, Node pairs) {
  if (CheckList(L, pairs) || IsEmptyList(L, pairs)) return;
  Node n = pairs;
  Node value = kNil;
  // Applying a pair can allocate, so both the place in the list and the current value are kept as
  // roots.
  Rooted r(L, n, value);
  while (n != kNil && L.errors.code == 0) {
    Node key = At<ListNode>(L, n)->first;
    const KeyRow* row = FindKey(L, key, true);
    if (row == nullptr) return;
    // The key is looked up before its value is missed, so a lone unknown word is reported as
    // unknown. In [sound 1 beep] the sound is set first, and then beep is refused for want of a
    // value.
    if (At<ListNode>(L, n)->rest == kNil) {
      SetError(L, kErrKeyWithoutValue, key);
      return;
    }
    n = At<ListNode>(L, n)->rest;
    // The value is one element of the list, so the keys that take a list, such as picker and
    // secret, need it nested inside the pairs.
    value = At<ListNode>(L, n)->first;
    Apply(L, row->key, value);
    n = At<ListNode>(L, n)->rest;
  }
  WorkspaceChangedHook(L);
}

// Keys with a numeric value only set v and share the conversion at the end; picker, secret and
// decimal return their own node.
Node GetLogoOption(Interp& L, Node key) {
  const KeyRow* row = FindKey(L, key, false);
  if (row == nullptr) return kNil;
  const LogoOptions& o = L.workspace.options;
  const WorkspaceHooks& h = L.workspace.hooks;
  std::int32_t v = 0;
  switch (row->key) {
    case Key::Error: v = L.errors.inDialog; break;
    case Key::Version: v = PrimitiveLanguage(L); break;
    case Key::Help: v = o.help; break;
    case Key::Autopath: v = o.autopath; break;
    case Key::Highlight: v = o.highlight; break;
    case Key::Indent: v = o.indent; break;
    case Key::Picker: return GetPickerList(L);
    case Key::HideProblems: v = o.hideProblems; break;
    case Key::CodedSave: v = o.codedSave; break;
    case Key::RightClicks: v = o.rightClicks; break;
    case Key::FKeys: v = o.fkeys; break;
    case Key::Primitives: v = o.allowRedefinition ? 0 : 1; break;
    case Key::Secret:
      // Secret procedures are not to be found by asking for them.
      return EmptyListNode(L);
    case Key::Print: v = o.print; break;
    case Key::Stepping: v = o.stepping; break;
    case Key::Decimal: return MakeTextWord(L, std::string(1, L.values.decimalSeparator));
    case Key::Case: v = 1 - L.values.caseInsensitive; break;
    // There is no stored flag for this key; the answer is worked out from the two limits.
    case Key::Save16: v = o.maxBmpColorBits == 4 && o.maxImageColorBits == 4; break;
    case Key::MaxBmpColorBits: v = o.maxBmpColorBits; break;
    case Key::MaxImageColorBits: v = o.maxImageColorBits; break;
    case Key::CompressBmp: v = o.compressBmp; break;
    case Key::KeepPalette: v = o.keepPalette; break;
    case Key::Save: v = o.save; break;
    case Key::Sound: v = o.sound; break;
    case Key::Beep: v = L.values.beepEnabled; break;
    case Key::Format: v = L.formatOption; break;
    case Key::ShowTurtle: v = o.showTurtle; break;
    case Key::Polygon: v = o.polygon; break;
    case Key::CorrectBmp: v = o.correctBmp; break;
    // Without the hook the answer is 24, and for the palette key below it is 0.
    case Key::ColorBits: v = h.colorBits ? h.colorBits(L) : 24; break;
    case Key::Palette: v = h.usesPalette && h.usesPalette(L) ? 1 : 0; break;
    // Outside start-up the answer is 7. During it, which includes the run of the settings file,
    // the last phase is added: a phase of 24 answers 31.
    case Key::State: v = L.workspace.startingUp ? 7 + L.workspace.lastStartPhase : 7; break;
  }
  return LongintWord(L, v);
}

void ReadDecimalSeparator(Interp& L) {
  std::string s = L.host.ProfileString("intl", "sDecimal", ".");
  // Only the first character of the locale's text counts: "," is taken as it is, while an empty
  // text or "-" gives the point.
  L.values.decimalSeparator = s.empty() || ForbiddenSeparator(s[0]) ? '.' : s[0];
  L.workspace.options.decimalFromUser = false;
}

}  // namespace kestrawn::core
