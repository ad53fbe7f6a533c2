// The print options that the print commands share and keep between prints,
// the margins as the margins dialog shows and reads them, and where a
// printout's picture lies on the page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrawn::environment {

enum class MarginUnit : std::uint8_t { Centimetres = 0, Inches = 1 };

// One program-wide copy; a dialog works on a copy and gives it back on OK.
// Margins are in tenths of a millimetre.
struct TPrintOptions {
  int leftMargin = 254;
  int rightMargin = 254;
  int topMargin = 254;
  int bottomMargin = 254;
  MarginUnit marginUnit = MarginUnit::Centimetres;
  bool printToFile = false;
  int copies = 1;
  bool collate = true;
  bool printTurtles = true;
  // Where "print to file" writes its PDF.
  std::string fileName;
  // Set when the last print dialog ended with OK.
  bool dialogOk = false;
};

// The start values: inches where the locale measures in inches
// ([iMeasure] "1"), else centimetres.
TPrintOptions DefaultPrintOptions(std::string_view iMeasure);

// A margin as the dialog shows it in [unit]: hundredths of the unit with
// the decimal point before the last two digits, trailing zeros and a
// trailing point dropped, and [separator] for the point: 254 is "2.54"
// centimetres or "1" inch.
std::string FormatMargin(int tenthsOfMm, MarginUnit unit, char separator);
// A margin typed in [unit]: a real number from 0 to 100 (the first
// [separator] taken as the point), blanks around it allowed; nothing for
// any other text.
std::optional<int> ParseMargin(std::string_view text, MarginUnit unit, char separator);

// The part of a page of [pageWidth] x [pageHeight] device pixels at
// [dpiX] x [dpiY] that lies inside the margins: at least 10 pixels each
// way, moved in by the left and top margins as far as the page allows.
struct PrintArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PrintArea&, const PrintArea&) = default;
};
PrintArea PrintableArea(int pageWidth, int pageHeight, int dpiX, int dpiY, const TPrintOptions& options);

}  // namespace kestrawn::environment
