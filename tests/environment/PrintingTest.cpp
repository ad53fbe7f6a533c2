// Printing on Qt's offscreen platform: the margins dialog, the printout's
// place on the page, and printing the graphics and command windows into a
// PDF whose page holds the window's picture, from the menu's commands and
// from printgraphics and printtext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <cstdio>
#include <filesystem>

#include "environment/MainWindow.h"
#include "environment/printing/MarginsDialog.h"
#include "environment/printing/PrintDialogs.h"
#include "environment/printing/Printer.h"
#include "environment/printing/WindowPrinting.h"
#include "graphics/World.h"
#include "graphics/turtles/ScreenPrimitives.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/common/FileDialog.h"
#include "tests/environment/PdfPages.h"
#include "tests/environment/TaskPrintFixture.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using platform::testing::ClickItem;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// A4 in points, and one inch.
constexpr double kA4Width = 595.0;
constexpr double kA4Height = 842.0;
constexpr double kInch = 72.0;

// In the save dialog the print to file asks for: names [file] and confirms.
bool NameTheFile(TemplateDialog& d, const std::string& file) {
  if (dynamic_cast<FileDialog*>(&d) == nullptr) return false;
  d.SetItemText(kFileNameEdit, file);
  d.PressButton(IDOK);
  return true;
}

bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
    }
  }
  return true;
}

class PrintingTest : public testing::TaskPrintProgram {
 protected:
  void SetUp() override {
    TaskPrintProgram::SetUp();
    if (HasFatalFailure()) return;
    // No system printer: what is printed goes into a file.
    Printing().SetPrinterList({});
  }
  WindowPrinting& Printing() { return main->Printing(); }
  void PrintToFile(const std::string& name) {
    Printing().Options().printToFile = true;
    Printing().Options().fileName = Path(name);
  }
  // The one image of the PDF file [name], and where its page shows it.
  void ReadPrintout(const std::string& name, QImage& image, testing::PdfBox& place) {
    const testing::PdfContents pdf = testing::ReadPdf(Read(name));
    ASSERT_TRUE(pdf.valid) << name;
    ASSERT_EQ(pdf.images.size(), 1u);
    image = pdf.images[0];
    for (const std::string& s : pdf.instructions) {
      if (!place.found) place = testing::FirstImagePlace(s);
    }
    ASSERT_TRUE(place.found);
  }
  void ExpectPlace(const testing::PdfBox& place, double left, double top, double right, double bottom) {
    EXPECT_NEAR(place.left, left, 0.5);
    EXPECT_NEAR(place.right, kA4Width - right, 0.5);
    EXPECT_NEAR(place.top, kA4Height - top, 0.5);
    EXPECT_NEAR(place.bottom, bottom, 0.5);
  }
};

// ---- the margins dialog ----

TEST_F(PrintingTest, MarginsKeepTheirValueAcrossUnitsUnlessEdited) {
  TPrintOptions options;
  options.leftMargin = 250;
  options.rightMargin = 254;
  options.topMargin = 100;
  options.bottomMargin = 5;
  std::vector<std::vector<std::string>> seen;
  auto margins = [](TemplateDialog& d) {
    std::vector<std::string> m;
    for (int id = kMarginEditLeft; id < kMarginEditLeft + 4; ++id) m.push_back(*d.GetItemText(id));
    return m;
  };
  testing::DialogScript script([&](TemplateDialog& d) {
    seen.push_back(margins(d));
    ClickItem(d, kMarginInches);
    seen.push_back(margins(d));
    EXPECT_EQ(d.IsDlgButtonChecked(kMarginInches), 1);
    ClickItem(d, kMarginCentimetres);
    seen.push_back(margins(d));
    // An edited margin is read in the unit it was typed in.
    ClickItem(d, kMarginInches);
    d.SetItemText(kMarginEditLeft, "3");
    ClickItem(d, kMarginCentimetres);
    seen.push_back(margins(d));
    d.PressButton(IDOK);
  });
  EXPECT_EQ(ExecDialog(std::make_unique<TMarginsDialog>(main.get(), options, '.')), IDOK);
  using M = std::vector<std::string>;
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (M{"2.5", "2.54", "1", "0.05"}));
  EXPECT_EQ(seen[1], (M{"0.98", "1", "0.39", "0.01"}));
  EXPECT_EQ(seen[2], (M{"2.5", "2.54", "1", "0.05"}));
  EXPECT_EQ(seen[3], (M{"7.62", "2.54", "1", "0.05"}));
  EXPECT_EQ(options.leftMargin, 762);
  EXPECT_EQ(options.rightMargin, 254);
  EXPECT_EQ(options.topMargin, 100);
  EXPECT_EQ(options.bottomMargin, 5);
  EXPECT_EQ(options.marginUnit, MarginUnit::Centimetres);
}

TEST_F(PrintingTest, ABadMarginBeepsAndKeepsTheDialogOpen) {
  TPrintOptions options;
  const TPrintOptions before = options;
  testing::DialogScript script([&](TemplateDialog& d) {
    for (const char* bad : {"100.5", "-1", "2.x"}) {
      SCOPED_TRACE(bad);
      const int beepsBefore = beeps;
      d.SetItemText(kMarginEditLeft + 2, bad);
      d.PressButton(IDOK);
      PumpPendingMessages();
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(beeps, beepsBefore + 1);
      EXPECT_EQ(d.FocusItem(), d.Item(kMarginEditLeft + 2));
      // Nor does the unit change over it.
      ClickItem(d, kMarginInches);
      EXPECT_EQ(d.IsDlgButtonChecked(kMarginCentimetres), 1);
      EXPECT_EQ(d.IsDlgButtonChecked(kMarginInches), 0);
    }
    d.PressButton(IDCANCEL);
  });
  EXPECT_EQ(ExecDialog(std::make_unique<TMarginsDialog>(main.get(), options, ',')), IDCANCEL);
  EXPECT_EQ(options.topMargin, before.topMargin);

  // With a comma for the point, "2,5" centimetres is 250.
  testing::DialogScript comma([&](TemplateDialog& d) {
    EXPECT_EQ(*d.GetItemText(kMarginEditLeft), "2,54");
    d.SetItemText(kMarginEditLeft, "2,5");
    d.PressButton(IDOK);
  });
  EXPECT_EQ(ExecDialog(std::make_unique<TMarginsDialog>(main.get(), options, ',')), IDOK);
  EXPECT_EQ(options.leftMargin, 250);
}

// ---- the printout on its page ----

TEST_F(PrintingTest, ThePictureFillsThePageInsideTheMargins) {
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 255, 0));
  picture.setPixel(0, 1, qRgb(0, 0, 255));
  picture.setPixel(1, 1, qRgb(0, 0, 0));
  QImage page(850, 1100, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    PaintPrintout(painter, page.rect(), 100, 100, picture, TPrintOptions{});
  }
  // One inch in at 100 pixels an inch; each picture pixel is stretched to
  // a quarter of the area, whatever the two directions' scales.
  struct Spot {
    int x, y;
    QRgb color;
  };
  const Spot spots[] = {{100, 100, qRgb(255, 0, 0)}, {420, 545, qRgb(255, 0, 0)}, {430, 100, qRgb(0, 255, 0)},
                        {749, 100, qRgb(0, 255, 0)}, {100, 999, qRgb(0, 0, 255)}, {749, 999, qRgb(0, 0, 0)},
                        {430, 555, qRgb(0, 0, 0)},
                        {99, 100, qRgb(255, 255, 255)}, {750, 100, qRgb(255, 255, 255)},
                        {100, 99, qRgb(255, 255, 255)}, {100, 1000, qRgb(255, 255, 255)}};
  for (const Spot& s : spots) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    EXPECT_EQ(page.pixel(s.x, s.y) & 0xFFFFFF, s.color & 0xFFFFFF);
  }
}

// ---- printing the windows ----

TEST_F(PrintingTest, TheGraphicsCommandPrintsTheWindowIntoAPdf) {
  ASSERT_EQ(Run("st setpw 20 setpc [255 0 0] fd 100"), 0);
  main->SetRunState(core::RunState::Idle);
  bool turtlesEnabled = false;
  int saveDialogs = 0;
  testing::DialogScript script([&](TemplateDialog& d) {
    if (dynamic_cast<FileDialog*>(&d) != nullptr) {
      // Giving up the file's name keeps the print dialog open.
      if (++saveDialogs == 1) {
        d.PressButton(IDCANCEL);
      } else {
        NameTheFile(d, Path("graphics.pdf"));
      }
      return;
    }
    // Without a system printer the print goes to a file.
    EXPECT_EQ(d.IsDlgButtonChecked(kPrintToFile), 1);
    EXPECT_FALSE(d.Item(kPrintToFile)->IsEnabled());
    turtlesEnabled = d.Item(kPrintTurtlesBox)->IsEnabled();
    EXPECT_EQ(d.IsDlgButtonChecked(kPrintTurtlesBox), 1);
    d.PressButton(IDOK);
    PumpPendingMessages();
    EXPECT_FALSE(d.Ended());
    EXPECT_FALSE(std::filesystem::exists(Path("graphics.pdf")));
    d.PressButton(IDOK);
  });
  main->Send(WM_COMMAND, CommandWParam(cmPrintGraphics, kNotifyMenu), 0);
  EXPECT_EQ(script.opened, 3);
  EXPECT_EQ(Printing().Options().fileName, Path("graphics.pdf"));
  EXPECT_TRUE(turtlesEnabled);
  EXPECT_TRUE(Printing().Options().dialogOk);

  QImage image;
  testing::PdfBox place;
  ReadPrintout("graphics.pdf", image, place);
  // The page holds the window's picture with its turtle, pixel for pixel,
  // stretched over the page inside margins of one inch.
  const QImage picture = Printing().GraphicsPicture(std::nullopt, true);
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(SamePixels(image, picture));
  EXPECT_FALSE(SamePixels(image, Printing().GraphicsPicture(std::nullopt, false)));
  EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2 - 50) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(image.width() / 2 + 30, image.height() / 2 - 50) & 0xFFFFFF, 0xFFFFFFu);
  ExpectPlace(place, kInch, kInch, kInch, kInch);
}

TEST_F(PrintingTest, TheDialogsMarginsAndTurtlesBoxReachThePrintout) {
  ASSERT_EQ(Run("st setpc [255 0 0] fd 100"), 0);
  testing::DialogScript script([&](TemplateDialog& d) {
    if (d.Template().name == "OKRAJE") {
      d.SetItemText(kMarginEditLeft, "5.08");
      d.SetItemText(kMarginEditLeft + 2, "0");
      d.PressButton(IDOK);
      return;
    }
    if (NameTheFile(d, Path("margins.pdf"))) return;
    ClickItem(d, kPrintTurtlesBox);
    ClickItem(d, kPrintMarginsButton);
    d.PressButton(IDOK);
  });
  EXPECT_EQ(Printing().PrintGraphicsWindow(1, std::nullopt), core::PrintOutcome::Printed);
  EXPECT_EQ(script.opened, 3);
  EXPECT_EQ(Printing().Options().leftMargin, 508);
  EXPECT_FALSE(Printing().Options().printTurtles);
  QImage image;
  testing::PdfBox place;
  ReadPrintout("margins.pdf", image, place);
  EXPECT_TRUE(SamePixels(image, Printing().GraphicsPicture(std::nullopt, false)));
  ExpectPlace(place, 2 * kInch, 0, kInch, kInch);

  // Cancel prints nothing and keeps the options.
  testing::DialogScript cancel([&](TemplateDialog& d) {
    ClickItem(d, kPrintTurtlesBox);
    d.PressButton(IDCANCEL);
  });
  EXPECT_EQ(Printing().PrintGraphicsWindow(1, std::nullopt), core::PrintOutcome::Cancelled);
  EXPECT_FALSE(Printing().Options().printTurtles);
  EXPECT_EQ(Printing().Options().fileName, Path("margins.pdf"));
}

TEST_F(PrintingTest, PrintgraphicsPrintsTheCanvasOrAPartOfIt) {
  ASSERT_EQ(Run("st setpc [255 0 0] fd 100"), 0);
  PrintToFile("whole.pdf");
  ASSERT_EQ(Run("printgraphics \"false"), 0);
  QImage image;
  testing::PdfBox place;
  ReadPrintout("whole.pdf", image, place);
  EXPECT_TRUE(SamePixels(image, Printing().GraphicsPicture(std::nullopt, true)));

  // A part: a corner in turtle coordinates (the canvas's centre is 0 0)
  // and a size going right and down.
  PrintToFile("part.pdf");
  const int x = graphics::World(*L).canvas.Width() / 2 - 12;
  const int y = graphics::World(*L).canvas.Height() / 2 - 164;
  ASSERT_EQ(Run("(printgraphics [] [-12 164 30 40])"), 0);
  QImage part;
  testing::PdfBox partPlace;
  ReadPrintout("part.pdf", part, partPlace);
  EXPECT_EQ(part.size(), QSize(30, 40));
  EXPECT_TRUE(SamePixels(part, Printing().GraphicsPicture(core::PrintPart{x, y, x + 30, y + 40}, true)));
  EXPECT_TRUE(SamePixels(part, Printing().GraphicsPicture(std::nullopt, true).copy(x, y, 30, 40)));
  ExpectPlace(partPlace, kInch, kInch, kInch, kInch);
}

TEST_F(PrintingTest, WhatPrintingAnswersWithoutAPrinter) {
  struct Case {
    const char* line;
    bool printOption;
    bool toFile;
    std::uint16_t error;
    bool written;
  };
  const Case cases[] = {
      // No system printer and no file: nothing can be printed.
      {"printgraphics []", true, false, graphics::kErrNoPrinting, false},
      {"printgraphics \"false", true, false, graphics::kErrNoPrinting, false},
      {"printtext []", true, false, core::kErrPrintFailed, false},
      // The option "print" off: nothing happens, and that is no error.
      {"printgraphics []", false, true, 0, false},
      {"printtext \"false", false, true, 0, false},
      {"printgraphics []", true, true, 0, true},
      {"printtext \"false", true, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.printOption ? " print" : " no print") + (c.toFile ? " to a file" : ""));
    std::filesystem::remove(Path("case.pdf"));
    L->workspace.options.print = c.printOption;
    Printing().Options().printToFile = c.toFile;
    Printing().Options().fileName = Path("case.pdf");
    EXPECT_EQ(Run(c.line), c.error);
    EXPECT_EQ(std::filesystem::exists(Path("case.pdf")), c.written);
  }
  // A file that cannot be written is an error too, and leaves nothing.
  L->workspace.options.print = true;
  PrintToFile("no/such/directory/x.pdf");
  EXPECT_EQ(Run("printgraphics []"), graphics::kErrNoPrinting);
}

TEST_F(PrintingTest, TheTextCommandPrintsTheWholeCommandWindow) {
  main->TextWindow().WriteChars("print me");
  main->SetRunState(core::RunState::Idle);
  bool turtlesShown = true;
  testing::DialogScript script([&](TemplateDialog& d) {
    if (NameTheFile(d, Path("text.pdf"))) return;
    turtlesShown = d.Item(kPrintTurtlesBox)->IsVisible();
    d.PressButton(IDOK);
  });
  main->Send(WM_COMMAND, CommandWParam(cmPrintText, kNotifyMenu), 0);
  EXPECT_EQ(script.opened, 2);
  EXPECT_FALSE(turtlesShown);
  QImage image;
  testing::PdfBox place;
  ReadPrintout("text.pdf", image, place);
  const QImage grid = Printing().CommandWindowPicture();
  EXPECT_EQ(grid.size(), QSize(main->TextWindow().PrintExtent().right, main->TextWindow().PrintExtent().bottom));
  EXPECT_TRUE(SamePixels(image, grid));
  // The written text is in it: dark pixels in the first cells.
  bool ink = false;
  for (int y = 0; y < main->TextWindow().LineHeight(); ++y) {
    for (int x = 0; x < 8 * main->TextWindow().CharWidth(); ++x) ink = ink || qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_TRUE(ink);
}

TEST_F(PrintingTest, ThePrinterSetupKeepsItsChoiceOnlyOnOk) {
  Printing().SetPrinterList({"Office", "Hall"});
  // Printers that name no sizes of their own: the standard ones.
  Printing().SetPaperSizeSource([](const std::string&) { return std::vector<PaperSize>{}; });
  main->SetRunState(core::RunState::Idle);
  testing::DialogScript script([&](TemplateDialog& d) {
    auto* printers = d.ItemAs<ComboBoxControl>(kSetupPrinterList);
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->Count(), 2);
    printers->SetCurSel(1);
    ClickItem(d, kSetupLandscape);
    d.ItemAs<ComboBoxControl>(kSetupPaperList)->SetCurSel(3);
    d.PressButton(script.opened == 1 ? IDOK : IDCANCEL);
  });
  main->Send(WM_COMMAND, CommandWParam(cmPrinterSetup, kNotifyMenu), 0);
  EXPECT_EQ(Printing().Printer().printer, "Hall");
  EXPECT_TRUE(Printing().Printer().landscape);
  EXPECT_EQ(Printing().Printer().paper.name, "Letter");
  Printing().Printer() = PrinterChoice{};
  main->Send(WM_COMMAND, CommandWParam(cmPrinterSetup, kNotifyMenu), 0);
  EXPECT_EQ(script.opened, 2);
  EXPECT_EQ(Printing().Printer().printer, "");
  EXPECT_FALSE(Printing().Printer().landscape);
}

// ---- paper sizes ----

std::vector<std::string> PaperNames(TemplateDialog& d) {
  std::vector<std::string> names;
  auto* list = d.ItemAs<ComboBoxControl>(kSetupPaperList);
  for (int i = 0; list != nullptr && i < list->Count(); ++i) names.push_back(list->ItemText(i));
  return names;
}

std::string ChosenPaper(TemplateDialog& d) {
  auto* list = d.ItemAs<ComboBoxControl>(kSetupPaperList);
  return list != nullptr && list->CurSel() >= 0 ? list->ItemText(list->CurSel()) : "";
}

void ChoosePaper(TemplateDialog& d, const std::string& name) {
  auto* list = d.ItemAs<ComboBoxControl>(kSetupPaperList);
  for (int i = 0; i < list->Count(); ++i) {
    if (list->ItemText(i) == name) list->SetCurSel(i);
  }
  ASSERT_EQ(ChosenPaper(d), name);
}

void ChoosePrinter(TemplateDialog& d, int index) {
  d.ItemAs<ComboBoxControl>(kSetupPrinterList)->Pick(index);
  PumpPendingMessages();
}

TEST_F(PrintingTest, TheSetupOffersTheChosenPrintersOwnPaperSizes) {
  using Names = std::vector<std::string>;
  // The default printer (asked for as "") and the hall's printer, which
  // names Letter its own way and has no A4.
  const PaperSize a4 = StandardPaperSizes()[0], a5 = StandardPaperSizes()[2];
  const PaperSize letter{"na_letter", "US Letter", 612, 792};
  const PaperSize envelope{"EnvDL", "Envelope DL", 312, 624};
  const PaperSize tabloid{"Tabloid", "Tabloid", 792, 1224};
  std::vector<std::string> asked;
  Printing().SetPrinterList({"Office", "Hall", "Garage"});
  Printing().SetPaperSizeSource([&](const std::string& printer) {
    asked.push_back(printer);
    if (printer.empty()) return std::vector<PaperSize>{a5, StandardPaperSizes()[3], a4};
    if (printer == "Hall") return std::vector<PaperSize>{tabloid, letter, envelope};
    return std::vector<PaperSize>{};
  });
  main->SetRunState(core::RunState::Idle);
  std::vector<Names> shown;
  std::vector<std::string> chosen;
  auto note = [&](TemplateDialog& d) {
    shown.push_back(PaperNames(d));
    chosen.push_back(ChosenPaper(d));
  };
  testing::DialogScript script([&](TemplateDialog& d) {
    note(d);  // the default printer, the standard A4 chosen
    ChoosePaper(d, "Letter");
    ChoosePrinter(d, 1);
    note(d);  // the hall's Letter is the same paper
    ChoosePaper(d, "Envelope DL");
    ChoosePrinter(d, 0);
    note(d);  // no envelope here: A4
    ChoosePrinter(d, 1);
    note(d);  // no A4 here: the first size
    ChoosePrinter(d, 2);
    note(d);  // a printer that names none: the standard sizes
    ChoosePrinter(d, 1);
    ChoosePaper(d, "Envelope DL");
    d.PressButton(IDOK);
  });
  main->Send(WM_COMMAND, CommandWParam(cmPrinterSetup, kNotifyMenu), 0);
  ASSERT_EQ(script.opened, 1);
  const Names office{"A5", "Letter", "A4"}, hall{"Tabloid", "US Letter", "Envelope DL"};
  const Names standard{"A4", "A3", "A5", "Letter", "Legal"};
  EXPECT_EQ(shown, (std::vector<Names>{office, hall, office, hall, standard}));
  EXPECT_EQ(chosen, (std::vector<std::string>{"A4", "US Letter", "A4", "Tabloid", "A4"}));
  EXPECT_EQ(asked, (std::vector<std::string>{"", "Hall", "", "Hall", "Garage", "Hall"}));
  EXPECT_EQ(Printing().Printer().printer, "Hall");
  EXPECT_EQ(Printing().Printer().paper.key, "EnvDL");

  // The next set-up shows the hall's sizes with the envelope chosen.
  testing::DialogScript again([&](TemplateDialog& d) {
    note(d);
    d.PressButton(IDCANCEL);
  });
  main->Send(WM_COMMAND, CommandWParam(cmPrinterSetup, kNotifyMenu), 0);
  EXPECT_EQ(shown.back(), hall);
  EXPECT_EQ(chosen.back(), "Envelope DL");

  // The print dialog's set-up button asks the same printers.
  shown.clear();
  testing::DialogScript viaPrint([&](TemplateDialog& d) {
    if (d.Template().name == "PRINTSETUP") {
      note(d);
      d.PressButton(IDCANCEL);
      return;
    }
    ClickItem(d, kPrintSetupButton);
    d.PressButton(IDCANCEL);
  });
  EXPECT_EQ(Printing().PrintGraphicsWindow(1, std::nullopt), core::PrintOutcome::Cancelled);
  EXPECT_EQ(shown, std::vector<Names>{hall});
}

TEST_F(PrintingTest, WithoutAPrinterTheSetupOffersTheStandardSizes) {
  // No printer on the machine: nobody is asked, and the print to file
  // takes the size chosen.
  int asked = 0;
  Printing().SetPaperSizeSource([&](const std::string&) {
    ++asked;
    return std::vector<PaperSize>{{"Tabloid", "Tabloid", 792, 1224}};
  });
  main->SetRunState(core::RunState::Idle);
  std::vector<std::string> names;
  testing::DialogScript script([&](TemplateDialog& d) {
    if (NameTheFile(d, Path("a5.pdf"))) return;
    if (d.Template().name == "PRINTSETUP") {
      names = PaperNames(d);
      EXPECT_EQ(ChosenPaper(d), "A4");
      ChoosePaper(d, "A5");
      d.PressButton(IDOK);
      return;
    }
    // The print dialog's set-up button is greyed without a printer; the
    // menu's set-up is what remains.
    EXPECT_FALSE(d.Item(kPrintSetupButton)->IsEnabled());
    d.PressButton(IDOK);
  });
  main->Send(WM_COMMAND, CommandWParam(cmPrinterSetup, kNotifyMenu), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"A4", "A3", "A5", "Letter", "Legal"}));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Printing().Printer().paper.key, StandardPaperSizes()[2].key);
  ASSERT_EQ(Printing().PrintGraphicsWindow(1, std::nullopt), core::PrintOutcome::Printed);
  // The page is A5: 148 x 210 millimetres.
  const std::string pdf = Read("a5.pdf");
  const std::size_t box = pdf.find("/MediaBox [");
  ASSERT_NE(box, std::string::npos);
  double left = -1, top = -1, width = 0, height = 0;
  ASSERT_EQ(std::sscanf(pdf.c_str() + box + 11, "%lf %lf %lf %lf", &left, &top, &width, &height), 4);
  EXPECT_NEAR(width, 148 * kInch / 25.4, 1);
  EXPECT_NEAR(height, 210 * kInch / 25.4, 1);

  // A printer the system does not know names no sizes: the standard ones.
  EXPECT_TRUE(PrinterPaperSizes("No such printer 42").empty());
  Printing().SetPrinterList({"No such printer 42"});
  Printing().SetPaperSizeSource(PrinterPaperSizes);
  names.clear();
  testing::DialogScript unknown([&](TemplateDialog& d) {
    names = PaperNames(d);
    d.PressButton(IDCANCEL);
  });
  main->Send(WM_COMMAND, CommandWParam(cmPrinterSetup, kNotifyMenu), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"A4", "A3", "A5", "Letter", "Legal"}));
}

TEST_F(PrintingTest, TheCommandsDoNothingWhileAProgramRuns) {
  Write("task.txt", "Task\r\n");
  testing::DialogScript script([&](TemplateDialog& d) { d.PressButton(IDCANCEL); });
  main->SetRunState(core::RunState::Running);
  for (std::uint16_t command : {cmPrintGraphics, cmPrintText, cmPrinterSetup, cmTaskList}) {
    SCOPED_TRACE(command);
    main->Send(WM_COMMAND, CommandWParam(command, kNotifyMenu), 0);
    EXPECT_EQ(script.opened, 0);
  }
  main->SetRunState(core::RunState::Idle);
  for (std::uint16_t command : {cmPrintGraphics, cmPrintText, cmPrinterSetup, cmTaskList}) {
    SCOPED_TRACE(command);
    const int before = script.opened;
    main->Send(WM_COMMAND, CommandWParam(command, kNotifyMenu), 0);
    EXPECT_EQ(script.opened, before + 1);
  }
}

}  // namespace
}  // namespace kestrawn::environment
