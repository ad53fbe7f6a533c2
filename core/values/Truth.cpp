// The truth words true and false.
#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/values/Checks.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {
constexpr std::uint16_t kErrNotTruth = 10;
}  // namespace

bool TestTruth(Interp& L, Node v) {
  // A word read from a list is a prefixed word without prefix around its
  // text; it means what its text says.
  Node w = v;
  while (w != kNil && TagOf(L, w) == Tag::Prefixed && At<PrefixedWord>(L, w)->prefix == 0)
    w = At<PrefixedWord>(L, w)->ref;
  int truth = TruthOfWord(L, w);
  if (truth >= 0) return truth == 1;
  SetError(L, kErrNotTruth, v);
  return false;
}

Node TruthWord(Interp& L, bool b) {
  Node entry = TruthRecord(L, b);
  // Before the primitive names are entered there is no entry yet; the
  // English word serves in its place.
  if (entry == kNil) return MakeTextWord(L, b ? "true" : "false");
  return entry;
}

}  // namespace kestrawn::core
