// Printing a picture through Qt, on a system printer or into a PDF file.
#include "environment/printing/Printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include "resources/Cp1252.h"

namespace kestrawn::environment {

namespace {

QPageSize::PageSizeId PageSizeOf(PaperSize size) {
  switch (size) {
    case PaperSize::A3: return QPageSize::A3;
    case PaperSize::A5: return QPageSize::A5;
    case PaperSize::Letter: return QPageSize::Letter;
    case PaperSize::Legal: return QPageSize::Legal;
    case PaperSize::A4: break;
  }
  return QPageSize::A4;
}

// The paper and orientation chosen, without margins of the layout's own:
// the printout's margins are the options', measured from the paper's edge.
QPageLayout LayoutOf(const PrinterChoice& printer) {
  QPageLayout layout(QPageSize(PageSizeOf(printer.paper)),
                     printer.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  layout.setMode(QPageLayout::FullPageMode);
  return layout;
}

// One page, the paper's whole rectangle being the page.
bool PaintPage(QPagedPaintDevice& device, int resolution, const QImage& picture, const TPrintOptions& options) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRect page = device.pageLayout().fullRectPixels(resolution);
  PaintPrintout(painter, QRect(0, 0, page.width(), page.height()), resolution, resolution, picture, options);
  return painter.end();
}

}  // namespace

const char* PaperSizeName(PaperSize size) {
  switch (size) {
    case PaperSize::A3: return "A3";
    case PaperSize::A5: return "A5";
    case PaperSize::Letter: return "Letter";
    case PaperSize::Legal: return "Legal";
    case PaperSize::A4: break;
  }
  return "A4";
}

std::vector<std::string> SystemPrinters() {
  std::vector<std::string> names;
  const QString fallback = QPrinterInfo::defaultPrinterName();
  if (!fallback.isEmpty()) names.push_back(resources::Utf8ToCp1252(fallback.toStdString()));
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    if (name != fallback) names.push_back(resources::Utf8ToCp1252(name.toStdString()));
  }
  return names;
}

void PaintPrintout(QPainter& painter, const QRect& page, int dpiX, int dpiY, const QImage& picture,
                   const TPrintOptions& options) {
  const PrintArea a = PrintableArea(page.width(), page.height(), dpiX, dpiY, options);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The pixels reach the page as they are: no lossy compression in a PDF.
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  painter.drawImage(QRect(page.x() + a.x, page.y() + a.y, a.width, a.height), picture);
}

bool PrintPicture(const QImage& picture, const std::string& title, const TPrintOptions& options,
                  const PrinterChoice& printer) {
  const QString docName = QString::fromStdString(resources::Cp1252ToUtf8(title));
  if (options.printToFile) {
    if (options.fileName.empty()) return false;
    // The PDF is written beside the file and renamed over it once whole, so
    // a failed print keeps what the file held.
    QSaveFile file(QString::fromStdString(resources::Cp1252ToUtf8(options.fileName)));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QPdfWriter pdf(&file);
    pdf.setTitle(docName);
    pdf.setCreator(QStringLiteral("Kestrawn"));
    if (!pdf.setPageLayout(LayoutOf(printer)) || !PaintPage(pdf, pdf.resolution(), picture, options)) {
      file.cancelWriting();
      return false;
    }
    return file.commit();
  }
  const QPrinterInfo info = printer.printer.empty()
                                ? QPrinterInfo::defaultPrinter()
                                : QPrinterInfo::printerInfo(QString::fromStdString(resources::Cp1252ToUtf8(printer.printer)));
  if (info.isNull()) return false;
  QPrinter device(info, QPrinter::HighResolution);
  device.setFullPage(true);
  device.setDocName(docName);
  device.setCopyCount(std::max(1, options.copies));
  device.setCollateCopies(options.collate);
  // A printer that cannot take the paper asked for prints on its own.
  const QPageLayout layout = LayoutOf(printer);
  if (!device.setPageLayout(layout)) {
    device.setPageOrientation(layout.orientation());
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  return PaintPage(device, device.resolution(), picture, options);
}

}  // namespace kestrawn::environment
