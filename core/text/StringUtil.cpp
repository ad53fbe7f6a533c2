// Text and number helpers.
#include "core/text/StringUtil.h"

#include <array>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace kestrawn::core {

namespace {

// Converts texts to numbers and back and maps letter case, byte by byte. The case functions look
// each byte up in two 256-entry tables that are built once, on first use. The parsers walk the
// text with one index, so a fault is reported as that index plus one, and they write `result` only
// on success. Conversions of reals go through the shared "C" locale, which keeps the decimal sign
// a point.
struct CaseTables {
  std::array<std::uint8_t, 256> upper{};
  std::array<std::uint8_t, 256> lower{};
  CaseTables() {
    // Each byte starts as its own mapping, so digits, signs and letters without a partner pass
    // through unchanged; the pairs below overwrite only real letters.
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<std::uint8_t>(i);
    auto pair = [&](int small, int capital) {
      upper[small] = static_cast<std::uint8_t>(capital);
      lower[capital] = static_cast<std::uint8_t>(small);
    };
    // Small and capital lie 32 apart here: 'a' is 97 and 'A' is 65. The Latin-1 row keeps the same
    // distance, 0xE9 to 0xC9, while the pairs after it do not and are listed singly.
    for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
    // Latin-1 letters: 0xE0..0xFE against 0xC0..0xDE, but for the division
    // and multiplication signs.
    for (int c = 0xE0; c <= 0xFE; ++c)
      if (c != 0xF7) pair(c, c - 32);
    pair(0x9A, 0x8A);  // š Š
    pair(0x9C, 0x8C);  // œ Œ
    pair(0x9E, 0x8E);  // ž Ž
    pair(0xFF, 0x9F);  // ÿ Ÿ
  }
};

const CaseTables& Tables() {
  static const CaseTables tables;
  return tables;
}

std::string_view DropTrailingBlanks(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

locale_t CLocale() {
  // Made on the first call and kept for the life of the process, so callers must not free it.
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

std::string HexOfWord(std::uint16_t value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", value);
  return buf;
}

std::string HexOfLong(std::uint32_t value) {
  // The high half comes first and each half is padded to four digits: 0x1F gives "0000" and then
  // "001F".
  return HexOfWord(static_cast<std::uint16_t>(value >> 16)) + HexOfWord(static_cast<std::uint16_t>(value));
}

bool TextToInt(std::string_view text, std::int16_t& result, int& faultPosition) {
  text = DropTrailingBlanks(text);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // After '$' the value is a 16-bit pattern, so $FFFF is accepted and stored as -1; decimal digits
  // must fit the signed range.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  long value = 0;
  std::size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    char c = text[i];
    int d;
    if (IsDigit(c)) d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    value = value * (hex ? 16 : 10) + d;
    // Stopping here keeps `value` small however long the text is, and leaves i on the digit that
    // went too far. 32768 is let through because the sign is applied only later: "-32768" is
    // valid, while "32769" fails at position 5.
    if (value > (hex ? 0xFFFF : 32768)) break;
  }
  if (i < text.size() || digits == 0) {
    faultPosition = static_cast<int>(i) + 1;
    return false;
  }
  if (negative) value = -value;
  // Only a positive decimal 32768 reaches this; the fault is put on its last digit.
  if (!hex && value > 32767) {
    faultPosition = static_cast<int>(text.size());
    return false;
  }
  result = static_cast<std::int16_t>(value);
  faultPosition = 0;
  return true;
}

bool TextToReal(std::string_view text, long double& result, int& faultPosition) {
  text = DropTrailingBlanks(text);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits on both sides of the point count together, so "5." and ".5" pass but "." alone fails.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    std::size_t expDigits = 0;
    while (e < text.size() && IsDigit(text[e])) ++e, ++expDigits;
    // An exponent mark needs at least one digit: "1e" fails at position 3, one past its end.
    if (expDigits == 0) {
      faultPosition = static_cast<int>(e) + 1;
      return false;
    }
    i = e;
  }
  if (digits == 0 || i < text.size()) {
    faultPosition = static_cast<int>(i) + 1;
    return false;
  }
  // The syntax is already checked, so strtold_l sees only the plain decimal form and never its own
  // extras such as "inf" or hexadecimal. The copy supplies the terminating zero that a view lacks.
  std::string copy(text.substr(start, i - start));
  result = strtold_l(copy.c_str(), nullptr, CLocale());
  faultPosition = 0;
  return true;
}

std::string IntToText(long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*ld", width, value);
  return buf;
}

std::string RealToText(long double value, int width, int decimals) {
  // uselocale changes the calling thread only; the old locale must be put back before returning.
  locale_t old = uselocale(CLocale());
  char buf[128];
  if (decimals >= 0) std::snprintf(buf, sizeof buf, "%*.*Lf", width, decimals, value);
  else std::snprintf(buf, sizeof buf, "%*.*LE", width, 15, value);
  uselocale(old);
  return buf;
}

std::string TrimText(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<std::uint8_t>(text[b]) <= 32) ++b;
  while (e > b && static_cast<std::uint8_t>(text[e - 1]) <= 32) --e;
  return std::string(text.substr(b, e - b));
}

std::uint8_t UpCaseChar(std::uint8_t c) { return Tables().upper[c]; }
std::uint8_t LowCaseChar(std::uint8_t c) { return Tables().lower[c]; }

std::string UpCaseText(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(UpCaseChar(static_cast<std::uint8_t>(c)));
  return s;
}

std::string LowCaseText(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(LowCaseChar(static_cast<std::uint8_t>(c)));
  return s;
}

}  // namespace kestrawn::core
