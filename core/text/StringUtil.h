// Conversions between texts and numbers, hexadecimal formatting, trimming and
// the character case mapping used for every case-insensitive comparison.
#pragma once

#include <locale.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrawn::core {

// The "C" locale, for conversions that must not follow the process locale
// (Qt sets it from the environment).
locale_t CLocale();

// Exactly 4 (8) upper-case hexadecimal digits.
std::string HexOfWord(std::uint16_t value);
std::string HexOfLong(std::uint32_t value);

// A 16-bit integer: leading blanks, an optional sign, then decimal digits or
// '$' and hexadecimal digits; trailing blanks are dropped. On a fault the
// answer is false and `faultPosition` is the 1-based place of the offending
// character.
bool TextToInt(std::string_view text, std::int16_t& result, int& faultPosition);
// An extended real in the same manner: sign, digits, an optional fraction and
// an optional exponent E or e. Conversion never depends on the process locale.
bool TextToReal(std::string_view text, long double& result, int& faultPosition);

// Right-aligned in `width`. RealToText writes `decimals` digits after the
// point, or the exponent form when decimals is negative.
std::string IntToText(long value, int width);
std::string RealToText(long double value, int width, int decimals);

// Without the leading and trailing characters of code 32 or less.
std::string TrimText(std::string_view text);

// Case mapping of Windows-1252 text: every small letter to its capital and
// back (accented letters keep their accents; the code page has both forms).
// ß has no single-byte capital and stays as it is.
std::uint8_t UpCaseChar(std::uint8_t c);
std::uint8_t LowCaseChar(std::uint8_t c);
std::string UpCaseText(std::string_view text);
std::string LowCaseText(std::string_view text);

}  // namespace kestrawn::core
