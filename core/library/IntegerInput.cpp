// Integer inputs of the word, list, maths and date primitives.
#include "core/library/IntegerInput.h"

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/values/Numbers.h"

namespace kestrawn::core {

std::int32_t IntegerInput(Interp& L, Node v, std::int32_t low, std::int32_t high) {
  if (L.errors.code != 0) return 0;
  NumberRecord r;
  if (!ParseNumber(L, v, r)) {
    SetError(L, kErrNotANumber, v);
    return 0;
  }
  return IntegerInRange(L, v, low, high);
}

}  // namespace kestrawn::core
