// Argument checks.
#include "core/values/Checks.h"

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// Tests the shape of an input and turns a mismatch into an error code with its datum. Nearly all
// checks pass through Fail, whose constant true becomes the check's own answer, so a caller can
// test and return in one step.
constexpr std::uint16_t kErrTooFewInputs = 7;
constexpr std::uint16_t kErrTooManyInputs = 17;
constexpr std::uint16_t kErrBadName = 42;

bool Fail(Interp& L, std::uint16_t code, Node v) {
  SetError(L, code, v);
  return true;
}

// A list node (so not nil) of exactly `count` elements.
bool HasElements(const Interp& L, Node v, std::uint32_t count) {
  if (IsEmptyList(L, v) || TagOf(L, v) != Tag::List) return false;
  // Counting stops at the first element too many, so a long list costs no more than count + 1
  // steps.
  std::uint32_t n = 0;
  for (Node c = v; c != kNil; c = At<ListNode>(L, c)->rest)
    if (++n > count) return false;
  return n == count;
}

}  // namespace

bool CheckNonEmpty(Interp& L, Node v) {
  ValueKind kind = ClassifyNonEmpty(L, v);
  // The answer is read off the kind: even kinds and kBadNumberKind count as failed.
  return kind % 2 == 0 || kind == kBadNumberKind;
}

bool CheckList(Interp& L, Node v) { return IsList(L, v) ? false : Fail(L, kErrNotAList, v); }

bool CheckTwoElementList(Interp& L, Node v) {
  return HasElements(L, v, 2) ? false : Fail(L, kErrNotAPair, v);
}
bool CheckFourElementList(Interp& L, Node v) {
  return HasElements(L, v, 4) ? false : Fail(L, kErrNotAQuadruple, v);
}
bool CheckFiveElementList(Interp& L, Node v) {
  return HasElements(L, v, 5) ? false : Fail(L, kErrNotFiveOrSix, v);
}
bool CheckSixElementList(Interp& L, Node v) {
  return HasElements(L, v, 6) ? false : Fail(L, kErrNotFiveOrSix, v);
}

bool CheckWord(Interp& L, Node v) { return IsWord(L, v) ? false : Fail(L, kErrNotAWord, v); }

bool CheckNotPicture(Interp& L, Node v) {
  // The condition covers both tests: a list and a picture alike end in the same error.
  return IsWord(L, v) && !IsPicture(L, v) ? false : Fail(L, kErrPictureForWord, v);
}

bool CheckPicture(Interp& L, Node v) { return IsPicture(L, v) ? false : Fail(L, kErrNotAPicture, v); }

bool CheckName(Interp& L, Node v) {
  // Lists and pictures are sorted out first, so the emptiness test below sees only ordinary words.
  if (!IsWord(L, v) || IsPicture(L, v)) return Fail(L, kErrPictureForWord, v);
  if (!IsNonEmptyWord(L, v)) return Fail(L, kErrEmptyWord, v);
  return false;
}

bool CheckNameText(Interp& L, std::string_view text) {
  // An earlier error is kept, not overwritten. False then means only that this check added
  // nothing, so the caller must still look at the error state.
  if (L.errors.code != 0) return false;
  bool bad = text.empty() || IsNumberString(L, text) || text[0] == '"' || text[0] == ':';
  // Compared unsigned, so accented letters from 0x80 up are not taken for negative values; blanks
  // and control characters fail.
  for (char c : text)
    if (static_cast<std::uint8_t>(c) < '!') bad = true;
  if (!bad) return false;
  Node word = MakeTextWord(L, text);
  return Fail(L, kErrBadName, word);
}

bool CheckInputCount(Interp& L, int given, int minimum, int maximum) {
  // No single input is at fault, so the empty list stands in as datum.
  if (given < minimum) return Fail(L, kErrTooFewInputs, L.emptyList);
  if (given > maximum) return Fail(L, kErrTooManyInputs, L.emptyList);
  return false;
}

void Beep(Interp& L, unsigned kind) {
  (void)kind;  // the host has one warning sound
  if (L.values.beepEnabled != 0) L.host.Beep();
}

}  // namespace kestrawn::core
