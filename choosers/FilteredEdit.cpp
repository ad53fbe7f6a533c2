// The filtered edit and the validators of the value choosers.
#include "choosers/FilteredEdit.h"

#include <charconv>
#include <optional>

#include "platform/system/Beep.h"

namespace kestrawn::choosers {

// Judges a typed printable character by the text it would produce, and supplies the validators
// that do the judging. The character replaces the selection in a copy of the text, and only when
// Accepts passes that copy does the base edit get to insert it. Until then the edit's own text is
// untouched, so a refusal has nothing to undo.
void TFilteredEdit::TypeChar(std::uint8_t ch) {
  if (ch < 32) {
    EditControl::TypeChar(ch);
    return;
  }
  if (ch != 255) {
    auto [start, end] = Selection();
    std::string text = ControlText();
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), 1, static_cast<char>(ch));
    if (Accepts(text)) {
      EditControl::TypeChar(ch);
      return;
    }
  }
  platform::MessageBeep(0);
}

namespace {

// The text as a decimal integer, sign allowed, or nothing.
std::optional<long long> ReadInteger(std::string_view text) {
  long long v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [p, ec] = std::from_chars(first, last, v);
  // from_chars stops at the first character it cannot use, so p must reach last: 12a is refused
  // although 12 was read. A number too large for long long is refused through ec.
  if (ec != std::errc() || p != last || first == last) return std::nullopt;
  return v;
}

}  // namespace

EditValidator IntegerUpTo(unsigned high) {
  return [high](std::string_view text) {
    if (text.empty()) return true;
    if (text.size() >= 2 && text[0] == '0') return false;
    std::optional<long long> v = ReadInteger(text);
    return v && *v >= 0 && static_cast<unsigned long long>(*v) <= high;
  };
}

EditValidator AnyInteger() {
  return [](std::string_view text) {
    if (text.empty()) return true;
    if (text.size() >= 2 && text[0] == '0') return false;
    return ReadInteger(text).has_value();
  };
}

}  // namespace kestrawn::choosers
