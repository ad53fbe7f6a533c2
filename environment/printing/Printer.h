// The printer object: the printer and paper a print goes to, and the print
// itself through Qt's printing, on a system printer or into a PDF file.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "environment/printing/PrintOptions.h"

class QPainter;
class QRect;

namespace kestrawn::environment {

// The paper sizes the set-up offers, in its order.
enum class PaperSize : std::uint8_t { A4, A3, A5, Letter, Legal };
inline constexpr PaperSize kPaperSizes[] = {PaperSize::A4, PaperSize::A3, PaperSize::A5, PaperSize::Letter,
                                            PaperSize::Legal};
// The name the set-up shows for a paper size.
const char* PaperSizeName(PaperSize size);

// What the printer set-up chose. An empty printer name is the system's
// default printer.
struct PrinterChoice {
  std::string printer;  // Windows-1252
  bool landscape = false;
  PaperSize paper = PaperSize::A4;
};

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
