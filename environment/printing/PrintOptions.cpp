// The print options, margins in the dialog's units, and the printable area.
#include "environment/printing/PrintOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kestrawn::environment {

namespace {

// Hundredths of the unit per tenth of a millimetre, as a fraction.
struct UnitRatio {
  int multiplier;
  int divisor;
};
// 254 tenths of a millimetre make one inch, so inches scale by 100/254. A tenth of a millimetre is
// already a hundredth of a centimetre, hence 1/1.
UnitRatio RatioOf(MarginUnit unit) { return unit == MarginUnit::Inches ? UnitRatio{100, 254} : UnitRatio{1, 1}; }

// Tenths of a millimetre to device pixels at [dpi] (254 tenths an inch).
int ToDevice(int tenthsOfMm, int dpi) {
  // Adding 127, half the divisor, rounds to the nearest pixel: 254 at 600 dpi gives 152527 / 254 =
  // 600. The product is taken in 64 bits so it cannot overflow, and a negative margin counts by
  // its size.
  return static_cast<int>((static_cast<long long>(std::abs(tenthsOfMm)) * dpi + 127) / 254);
}

}  // namespace

TPrintOptions DefaultPrintOptions(std::string_view iMeasure) {
  TPrintOptions o;
  o.marginUnit = iMeasure == "1" ? MarginUnit::Inches : MarginUnit::Centimetres;
  return o;
}

std::string FormatMargin(int tenthsOfMm, MarginUnit unit, char separator) {
  const UnitRatio r = RatioOf(unit);
  const long long n = static_cast<long long>(std::abs(tenthsOfMm)) * r.multiplier / r.divisor;
  std::string digits = std::to_string(n);
  // Padding to three digits leaves one before the point: 5 becomes "005", then "0.05".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.size() - 2, 1, '.');
  while (digits.back() == '0') digits.pop_back();
  // The loop stops at the point at the latest, so 1000 in centimetres goes from "10.00" to "10."
  // to "10" and keeps its own zero.
  if (digits.back() == '.') digits.pop_back();
  std::replace(digits.begin(), digits.end(), '.', separator);
  return digits;
}

std::optional<int> ParseMargin(std::string_view text, MarginUnit unit, char separator) {
  std::string t(text);
  if (const std::size_t at = t.find(separator); at != std::string::npos) t[at] = '.';
  const std::size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = t.find_last_not_of(' ');
  const char* begin = t.data() + first;
  const char* end = t.data() + last + 1;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
  // Text left over after the number is refused, as in "2 cm". The negated range test also turns
  // away NaN, which from_chars can read.
  if (error != std::errc() || stop != end || !(value >= 0 && value <= 100)) return std::nullopt;
  const UnitRatio r = RatioOf(unit);
  return static_cast<int>(static_cast<long long>(r.divisor) * std::llround(value * 100) / r.multiplier);
}

PrintArea PrintableArea(int pageWidth, int pageHeight, int dpiX, int dpiY, const TPrintOptions& o) {
  const int left = ToDevice(o.leftMargin, dpiX);
  const int right = ToDevice(o.rightMargin, dpiX);
  const int top = ToDevice(o.topMargin, dpiY);
  const int bottom = ToDevice(o.bottomMargin, dpiY);
  PrintArea a;
  // The 10 pixel minimum wins over the margins: a 100 pixel page with margins of 95 and 60 gets
  // width 10, and x becomes min(90, 95) = 90, so the area stays on the page.
  a.width = std::max(pageWidth - left - right, 10);
  a.height = std::max(pageHeight - top - bottom, 10);
  a.x = std::min(pageWidth - a.width, left);
  a.y = std::min(pageHeight - a.height, top);
  return a;
}

}  // namespace kestrawn::environment
