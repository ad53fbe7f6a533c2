// The printer object: the printer and paper a print goes to, and the print
// itself through Qt's printing, on a system printer or into a PDF file.
#pragma once

#include <QImage>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "environment/printing/PrintOptions.h"

class QPainter;
class QRect;

namespace kestrawn::environment {

// A paper size as the printing system knows it.
struct PaperSize {
  std::string key;   // the printing system's own name of the size ("A4", "Letter")
  std::string name;  // what the set-up shows (Windows-1252)
  int widthPoints = 0;  // upright, in points (1/72 inch)
  int heightPoints = 0;
};

// The sizes offered where no printer names its own (a print to a file, a
// machine without printers): A4, A3, A5, Letter and Legal, A4 first.
const std::vector<PaperSize>& StandardPaperSizes();
// Where [size] stands among [sizes]: the size of the same key, else the
// first of the same width and height (printers name the same paper in
// their own ways); nothing when no size fits.
std::optional<std::size_t> FindPaperSize(const std::vector<PaperSize>& sizes, const PaperSize& size);

// What the printer set-up chose. An empty printer name is the system's
// default printer.
struct PrinterChoice {
  std::string printer;  // Windows-1252
  bool landscape = false;
  PaperSize paper = StandardPaperSizes().front();
};

// The paper sizes of a printer, named as in PrinterChoice, in the order it
// gives them; none when it names none or is not there.
using PaperSizeSource = std::function<std::vector<PaperSize>(const std::string& printer)>;
// The system printer's own sizes (Qt's printer information).
std::vector<PaperSize> PrinterPaperSizes(const std::string& printer);

// The names of the system's printers (Windows-1252), the default first.
std::vector<std::string> SystemPrinters();

// Draws [picture] stretched over the part of [page] (device pixels at
// [dpiX] x [dpiY]) that lies inside the margins of [options], pixel for
// pixel without smoothing.
void PaintPrintout(QPainter& painter, const QRect& page, int dpiX, int dpiY, const QImage& picture,
                   const TPrintOptions& options);

// Prints one page showing [picture]: with [options].printToFile into the
// PDF file [options].fileName, written whole or not at all; otherwise on
// the chosen printer (the default one when [printer] names none), with the
// copies asked for. False when there is no printer to print on or the
// printer or the file refused the job.
bool PrintPicture(const QImage& picture, const std::string& title, const TPrintOptions& options,
                  const PrinterChoice& printer);

}  // namespace kestrawn::environment
