// The settings that decide how values read, print and compare.
#pragma once

#include <cstdint>

namespace kestrawn::core {

// Kept in the interpreter as `Interp::values`. The start-up, the options and
// setformat change them; everything that reads, prints or compares a value
// consults them.
struct ValueSettings {
  // The character that stands for the decimal point in numbers the user types
  // and in numbers printed; "." unless the locale or the option "decimal"
  // names another. "." is accepted on input whatever it is.
  char decimalSeparator = '.';
  // Decimals of a real printed with the precision setting (setformat, 0 to 20).
  std::uint8_t numberPrecision = 2;
  // 1: word comparisons fold both characters to capitals first (the option
  // "case" stores 1 minus its value).
  std::uint8_t caseInsensitive = 1;
  // 0 silences the program's warning beeps (the option "beep").
  std::uint8_t beepEnabled = 1;
};

}  // namespace kestrawn::core
