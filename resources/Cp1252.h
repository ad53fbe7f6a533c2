// Windows-1252, the single-byte character set of all text inside Kestrawn.
// Text becomes Unicode only at the platform boundary, through these functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrawn::resources {

// The Unicode code point of a Windows-1252 byte. The five bytes that the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls
// of the same number, so every byte survives a round trip.
char32_t Cp1252ToUnicode(std::uint8_t byte);

// The Windows-1252 byte of a code point, when the code page has one.
std::optional<std::uint8_t> UnicodeToCp1252(char32_t cp);

// Whole-text conversions to and from UTF-8. A code point that Windows-1252
// lacks becomes `replacement`.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

}  // namespace kestrawn::resources
