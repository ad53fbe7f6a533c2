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

std::string FromQt(const QString& s) { return resources::Utf8ToCp1252(s.toStdString()); }
QString ToQt(const std::string& cp1252) { return QString::fromStdString(resources::Cp1252ToUtf8(cp1252)); }

PaperSize PaperOf(const QPageSize& size, std::string name) {
  const QSize points = size.sizePoints();
  return {FromQt(size.key()), std::move(name), points.width(), points.height()};
}

QPrinterInfo PrinterNamed(const std::string& printer) {
  return printer.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(ToQt(printer));
}

// The size as Qt names it: the printer's own when it has the size (its
// key and margins are the ones its driver knows), else a size of the
// paper's dimensions.
QPageSize PageSizeOf(const PaperSize& paper, const QPrinterInfo& printer) {
  for (const QPageSize& own : printer.supportedPageSizes()) {
    if (FromQt(own.key()) == paper.key) return own;
  }
  return QPageSize(QSize(paper.widthPoints, paper.heightPoints), ToQt(paper.name));
}

// The paper and orientation chosen, without margins of the layout's own:
// the printout's margins are the options', measured from the paper's edge.
QPageLayout LayoutOf(const PrinterChoice& printer, const QPrinterInfo& info) {
  QPageLayout layout(PageSizeOf(printer.paper, info),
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

const std::vector<PaperSize>& StandardPaperSizes() {
  static const std::vector<PaperSize> sizes = {
      PaperOf(QPageSize(QPageSize::A4), "A4"), PaperOf(QPageSize(QPageSize::A3), "A3"),
      PaperOf(QPageSize(QPageSize::A5), "A5"), PaperOf(QPageSize(QPageSize::Letter), "Letter"),
      PaperOf(QPageSize(QPageSize::Legal), "Legal")};
  return sizes;
}

std::optional<std::size_t> FindPaperSize(const std::vector<PaperSize>& sizes, const PaperSize& size) {
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].key == size.key) return i;
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].widthPoints == size.widthPoints && sizes[i].heightPoints == size.heightPoints) return i;
  }
  return std::nullopt;
}

std::vector<PaperSize> PrinterPaperSizes(const std::string& printer) {
  std::vector<PaperSize> sizes;
  const QPrinterInfo info = PrinterNamed(printer);
  if (info.isNull()) return sizes;
  for (const QPageSize& size : info.supportedPageSizes()) {
    if (size.isValid()) sizes.push_back(PaperOf(size, FromQt(size.name())));
  }
  return sizes;
}

std::vector<std::string> SystemPrinters() {
  std::vector<std::string> names;
  const QString fallback = QPrinterInfo::defaultPrinterName();
  if (!fallback.isEmpty()) names.push_back(FromQt(fallback));
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    if (name != fallback) names.push_back(FromQt(name));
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
  const QString docName = ToQt(title);
  if (options.printToFile) {
    if (options.fileName.empty()) return false;
    // The PDF is written beside the file and renamed over it once whole, so
    // a failed print keeps what the file held.
    QSaveFile file(ToQt(options.fileName));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QPdfWriter pdf(&file);
    pdf.setTitle(docName);
    pdf.setCreator(QStringLiteral("Kestrawn"));
    if (!pdf.setPageLayout(LayoutOf(printer, QPrinterInfo())) || !PaintPage(pdf, pdf.resolution(), picture, options)) {
      file.cancelWriting();
      return false;
    }
    return file.commit();
  }
  const QPrinterInfo info = PrinterNamed(printer.printer);
  if (info.isNull()) return false;
  QPrinter device(info, QPrinter::HighResolution);
  device.setFullPage(true);
  device.setDocName(docName);
  device.setCopyCount(std::max(1, options.copies));
  device.setCollateCopies(options.collate);
  // A printer that cannot take the paper asked for prints on its own.
  const QPageLayout layout = LayoutOf(printer, info);
  if (!device.setPageLayout(layout)) {
    device.setPageOrientation(layout.orientation());
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  return PaintPage(device, device.resolution(), picture, options);
}

}  // namespace kestrawn::environment
