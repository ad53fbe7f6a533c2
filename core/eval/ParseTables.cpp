// The error words of the syntax and precedence tables.
#include "core/eval/ParseTables.h"

namespace kestrawn::core::eval {

std::uint16_t SyntaxErrorWord(std::uint8_t action) {
  switch (action) {
    case 4: return 7;
    case 5: return 8;
    case 6: return 12;
    case 7: return 13;
    default: return 0x0805;
  }
}

std::uint16_t PrecedenceErrorWord(std::uint8_t action) {
  switch (action) {
    case 3: return 4;
    case 4: return 12;
    case 5: return 22;
    default: return 0x0805;
  }
}

}  // namespace kestrawn::core::eval
