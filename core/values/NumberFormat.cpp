// The printed form of numbers.
#include "core/values/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/Interp.h"

namespace kestrawn::core {

namespace {

// Reals carry about 19 decimal digits; the formatter shows at most 18, so
// that a value read from its printed form prints the same again and the
// noise of the last binary digits never shows.
constexpr int kSignificantDigits = 18;
constexpr int kFullDecimals = 18;
constexpr int kMostDecimals = 20;
// Digits of the scientific form for values too small for 18 decimals.
constexpr int kSmallSignificantDigits = 15;

std::string Scientific(long double x, int significant) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, significant - 1);
  return std::string(buf, res.ptr);
}

std::string Fixed(long double x, int decimals) {
  // Below 1e18 in magnitude with at most 20 decimals: 40 characters at most.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  return std::string(buf, res.ptr);
}

// The decimal exponent of a text of the form d.ddde[+-]x.
int ExponentOf(const std::string& sci) {
  std::size_t e = sci.find('e');
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
  return exponent;
}

// A mantissa without its final zeros and point; the exponent without plus
// sign and leading zeros: "1.50000e+030" becomes "1.5e30".
std::string TidyExponentForm(const std::string& sci) {
  std::size_t e = sci.find('e');
  std::string mantissa = sci.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  std::string exponent = sci.substr(e + 1);
  bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  std::size_t firstDigit = exponent.find_first_not_of('0');
  exponent = firstDigit == std::string::npos ? "0" : exponent.substr(firstDigit);
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

void DropTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
}

// The fixed-point text of `x` with `decimals` decimals, rounded to 18
// significant digits when those are coarser than the decimals.
std::string FixedText(long double x, int decimals, const std::string& sci) {
  int lastDigitPower = ExponentOf(sci) - (kSignificantDigits - 1);
  if (lastDigitPower < -decimals) return Fixed(x, decimals);
  // Rounding at 18 significant digits is coarser: the rounded value is the
  // digit string of `sci`, exactly representable at `decimals` places.
  std::string digits;
  for (char c : sci.substr(0, sci.find('e')))
    if (c >= '0' && c <= '9') digits += c;
  // Here the exponent is below 18 (larger values take the exponent form), so
  // the 18 digits cover the whole integer part.
  int exponent = ExponentOf(sci);
  std::string text = sci[0] == '-' ? "-" : "";
  std::string fraction;
  if (exponent >= 0) {
    text += digits.substr(0, exponent + 1);
    fraction = digits.substr(exponent + 1);
  } else {
    text += "0";
    fraction = std::string(-exponent - 1, '0') + digits;
  }
  fraction.resize(decimals, '0');
  if (decimals > 0) text += "." + fraction;
  return text;
}

std::string FormatReal(long double x, bool usePrecision, int precision, char separator) {
  // Reals are kept finite, but a value that came in from a file or an
  // extension may not be: it gets a text that never reads as a number.
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  int decimals = usePrecision ? std::clamp(precision, 0, kMostDecimals) : kFullDecimals;
  std::string sci = Scientific(x, kSignificantDigits);
  std::string text;
  if (x != 0 && ExponentOf(sci) >= kSignificantDigits) {
    text = TidyExponentForm(sci);
  } else {
    text = FixedText(x, decimals, sci);
    DropTrailingZeros(text);
    if (!usePrecision && x != 0 && (text == "0" || text == "-0"))
      text = TidyExponentForm(Scientific(x, kSmallSignificantDigits));
  }
  if (text == "-0") text = "0";
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

}  // namespace

std::string FormatNumber(const Interp& L, const NumberRecord& r, bool usePrecision) {
  if (r.IsInteger()) return std::to_string(r.IntegerValue());
  return FormatReal(r.RealValue(), usePrecision, L.values.numberPrecision, L.values.decimalSeparator);
}

std::string FormatNumber(const Interp& L, Node word, bool usePrecision) {
  if (word == kNil || TagOf(L, word) != Tag::Word) return {};
  const auto* w = At<WordNode>(L, word);
  NumberRecord r;
  if (w->subtype == kLongWord) {
    std::int32_t n;
    std::memcpy(&n, w->Data(), 4);
    r.SetInteger(n);
  } else if (w->subtype == kRealWord) {
    r.SetReal(LoadReal(w->Data()));
  } else {
    return {};
  }
  return FormatNumber(L, r, usePrecision);
}

}  // namespace kestrawn::core
