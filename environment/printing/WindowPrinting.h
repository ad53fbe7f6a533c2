// Printing the program's windows: the printer object with the print
// options the main window keeps, the print commands of its menu, and the
// printing service the interpreter's printtext and printgraphics use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "core/host/PrintService.h"
#include "environment/printing/PrintOptions.h"
#include "environment/printing/Printer.h"

namespace kestrawn::environment {

class TMainWindow;

class WindowPrinting : public core::PrintService {
 public:
  explicit WindowPrinting(TMainWindow& main);

  // The menu's commands: print the graphics window or the command window
  // after the print dialog, and the printer set-up. A print that fails is
  // reported in a notice box.
  void PrintGraphicsCommand();
  void PrintTextCommand();
  void PrinterSetupCommand();

  // core::PrintService
  core::PrintOutcome PrintCommandWindow(std::uint8_t how) override;
  core::PrintOutcome PrintGraphicsWindow(std::uint8_t how, const std::optional<core::PrintPart>& part) override;

  TPrintOptions& Options() { return options_; }
  PrinterChoice& Printer() { return printer_; }

  // What the printouts show: the canvas (or [part] of it, cut to the
  // canvas) with the visible turtles when [turtles], and every cell of the
  // command window.
  QImage GraphicsPicture(const std::optional<core::PrintPart>& part, bool turtles) const;
  QImage CommandWindowPicture() const;

  // The printers a dialog offers and their paper sizes; tests replace the
  // system's.
  void SetPrinterList(std::vector<std::string> printers) { printerList_ = std::move(printers); }
  void SetPaperSizeSource(PaperSizeSource source) { paperSizes_ = std::move(source); }

 private:
  enum class Window { Graphics, Text };
  core::PrintOutcome Print(Window which, std::uint8_t how, const std::optional<core::PrintPart>& part);
  bool AnyTurtleVisible() const;
  char DecimalSeparator() const;
  std::vector<std::string> Printers() const;
  void ReportFailure();

  TMainWindow& main_;
  TPrintOptions options_;
  PrinterChoice printer_;
  std::optional<std::vector<std::string>> printerList_;
  PaperSizeSource paperSizes_ = PrinterPaperSizes;
};

}  // namespace kestrawn::environment
