// The print dialog and the printer set-up dialog: the system's own dialogs
// over the printers the system knows, with the options of the program.
#pragma once

#include <string>
#include <vector>

#include "environment/dialogs/BaseDialog.h"
#include "environment/printing/PrintOptions.h"
#include "environment/printing/Printer.h"

namespace kestrawn::environment {

// Control numbers of the print dialog.
inline constexpr int kPrintPrinterName = 1088;
inline constexpr int kPrintToFile = 1040;
inline constexpr int kPrintCopies = 1154;
inline constexpr int kPrintCollate = 1041;
inline constexpr int kPrintSetupButton = 1024;
inline constexpr int kPrintMarginsButton = 205;
inline constexpr int kPrintTurtlesBox = 106;
// Control numbers of the set-up dialog.
inline constexpr int kSetupPrinterList = 1136;
inline constexpr int kSetupPortrait = 1056;
inline constexpr int kSetupLandscape = 1057;
inline constexpr int kSetupPaperList = 1137;

// The print dialog of the graphics window (caption text 108, with the
// turtles check box) or the command window (caption 125, without it). It
// works on copies: OK writes the options and the printer back.
class TPrintDialog : public TBaseDialog {
 public:
  struct Setup {
    std::uint16_t caption = 108;
    // The turtles check box is shown (the graphics window) ...
    bool turtlesBox = true;
    // ... and can be changed only while a turtle is visible.
    bool turtlesVisible = true;
    char decimalSeparator = '.';
    // The system's printers (none: printing goes to a file).
    std::vector<std::string> printers;
    // Their paper sizes, for the set-up.
    PaperSizeSource paperSizes = PrinterPaperSizes;
  };
  TPrintDialog(platform::Window* parent, TPrintOptions& options, PrinterChoice& printer, Setup setup);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  // A copy count of 1 to 999, or for a print to file the file's name from
  // the save dialog; a bad count beeps and gets the focus.
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  void ShowPrinter();
  void FileChoiceChanged();

  TPrintOptions& target_;
  PrinterChoice& targetPrinter_;
  TPrintOptions options_;
  PrinterChoice printer_;
  Setup setup_;
};

// The printer set-up: the printer, the orientation and the paper size.
// The paper sizes are the chosen printer's own, or the standard ones when
// it names none; choosing another printer keeps the paper where the new
// one has it too (else A4 where it has that, else its first size).
class TPrintSetupDialog : public TBaseDialog {
 public:
  TPrintSetupDialog(platform::Window* parent, PrinterChoice& printer, std::vector<std::string> printers,
                    PaperSizeSource paperSizes = PrinterPaperSizes);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  // The printer the list shows chosen ("" for the default printer, the
  // first) and that printer's paper sizes shown, [paper] chosen among them
  // where it can be ([paper] is a copy: it may be one of the sizes shown
  // before, which the new ones replace).
  std::string ListedPrinter() const;
  void ShowPaperSizes(PaperSize paper);

  PrinterChoice& printer_;
  std::vector<std::string> printers_;
  PaperSizeSource paperSizes_;
  std::vector<PaperSize> shownSizes_;
};

}  // namespace kestrawn::environment
