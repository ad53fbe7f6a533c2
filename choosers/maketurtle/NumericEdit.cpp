// Edits that filter on the text a keystroke would make, and real numbers
// as the make-turtle dialog shows them.
#include "choosers/maketurtle/NumericEdit.h"

#include <cmath>
#include <cstdio>

#include "core/text/StringUtil.h"
#include "platform/system/Beep.h"

namespace kestrawn::choosers {

TWouldBeEdit::TWouldBeEdit(platform::Window* parent, const platform::ControlTemplate& t, platform::Rect rect,
                           std::function<bool(const std::string&)> accept)
    : EditControl(parent, t, rect), accept_(std::move(accept)) {}

void TWouldBeEdit::TypeChar(std::uint8_t ch) {
  // Control codes such as backspace lie below ' ' and go to the base edit untested, as does
  // everything typed into a read-only edit.
  if (ch >= ' ' && !ReadOnly()) {
    auto [start, end] = Selection();
    std::string wouldBe = ControlText();
    // With no selection start equals end, so the character is inserted: '.' typed in "12" after
    // the 1 tests "1.2".
    wouldBe.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), 1, static_cast<char>(ch));
    if (accept_ && !accept_(wouldBe)) {
      platform::MessageBeep(0);
      return;
    }
  }
  EditControl::TypeChar(ch);
}

// Runs on each typed character, so a lone "-" must pass or a negative number could not be begun.
bool RealTextValidator(std::string_view text) {
  if (text.empty() || text == "-") return true;
  long double value = 0;
  int fault = 0;
  return core::TextToReal(text, value, fault);
}

namespace {

constexpr int kNumericEditLimit = 8;

bool NumericCharacters(const std::string& text) {
  for (char c : text)
    if (c != '-' && c != '.' && (c < '0' || c > '9')) return false;
  return RealTextValidator(text);
}

}  // namespace

TNumericEdit::TNumericEdit(platform::Window* parent, const platform::ControlTemplate& t, platform::Rect rect)
    : TWouldBeEdit(parent, t, rect, NumericCharacters) {
  // Sign and point count towards the limit: "-1234.56" just fits.
  SetLimit(kNumericEditLimit);
}

std::string RealText(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2Lf", value);
  std::string text = buffer;
  // A small negative such as -0.001 rounds to "-0.00", which would otherwise end up as "-0".
  if (text == "-0.00") text = "0.00";
  // Exactly two decimals were printed, so at most two zeros go and those before the point stay:
  // "100.00" becomes "100.0", "100.", then "100".
  if (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

long double RealFromText(std::string_view text) {
  if (text.empty() || text == "-") return 0;
  long double value = 0;
  int fault = 0;
  if (!core::TextToReal(text, value, fault)) return 0;
  return value;
}

}  // namespace kestrawn::choosers
