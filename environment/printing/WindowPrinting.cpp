// Printing the program's windows.
#include "environment/printing/WindowPrinting.h"

#include <memory>

#include "core/Interp.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/BaseDialog.h"
#include "environment/dialogs/MessageBoxes.h"
#include "environment/printing/PrintDialogs.h"
#include "graphics/World.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/DeviceContext.h"
#include "platform/system/Profile.h"

namespace kestrawn::environment {

namespace {

// Turns a window into an image and sends it to the printer or a PDF. The menu commands and the
// interpreter's service calls meet in Print, which may first run the dialog, then renders the
// picture and hands it to PrintPicture. The options and the printer choice stay in the object
// between prints, so what one dialog accepts also applies to later prints without a dialog. Menu
// commands report a failure in a notice box, while service calls just return the outcome.
constexpr std::uint16_t kGraphicsCaption = 108;
constexpr std::uint16_t kTextCaption = 125;
constexpr std::uint16_t kGraphicsTitle = 493;
constexpr std::uint16_t kTextTitle = 494;
constexpr std::uint16_t kPrintFailedText = 3095;
constexpr std::uint16_t kPrintFailedCaption = 544;

// The profile is created on the first call and shared by the later ones, here for the measure and
// the decimal sign.
const platform::Profile& UserProfile() {
  static const platform::Profile profile = platform::Profile::User();
  return profile;
}

}  // namespace

WindowPrinting::WindowPrinting(TMainWindow& main)
    : main_(main), options_(DefaultPrintOptions(UserProfile().GetString("intl", "iMeasure", "0"))) {}

char WindowPrinting::DecimalSeparator() const {
  const std::string s = UserProfile().GetString("intl", "sDecimal", ".");
  // An empty setting falls back to the point, and of a longer one just the first character counts.
  return s.empty() ? '.' : s[0];
}

// The test is on the optional, not on the list in it, so an empty list that was set still replaces
// the system's printers.
std::vector<std::string> WindowPrinting::Printers() const { return printerList_ ? *printerList_ : SystemPrinters(); }

bool WindowPrinting::AnyTurtleVisible() const {
  core::Interp* L = main_.Interpreter();
  // Without an interpreter or a world there are no turtles to look at, so the answer is no before
  // the list is walked.
  if (L == nullptr || graphics::FindWorld(*L) == nullptr) return false;
  for (core::Node t = L->turtleList; t != core::kNil; t = graphics::TurtleAt(*L, t)->next) {
    const graphics::TurtleRecord* rec = graphics::TurtleAt(*L, t);
    if (rec->visible && rec->phase != 0) return true;
  }
  return false;
}

// A null image means there is nothing to draw or no bitmap could be made; Print turns it into
// Failed.
QImage WindowPrinting::GraphicsPicture(const std::optional<core::PrintPart>& part, bool turtles) const {
  core::Interp* L = main_.Interpreter();
  if (L == nullptr || graphics::FindWorld(*L) == nullptr) return {};
  const graphics::Canvas& canvas = graphics::World(*L).canvas;
  // The extent is the whole canvas; a part is cut to it.
  platform::Rect extent{0, 0, canvas.Width(), canvas.Height()};
  // On an 800 x 600 canvas a part of 700, 500, 900, 700 is cut to 700, 500, 800, 600, a picture of
  // 100 x 100.
  if (part) extent = extent.Intersect(platform::Rect{part->left, part->top, part->right, part->bottom});
  if (extent.IsEmpty()) return {};
  std::optional<raster::ColorBitmap> made = raster::ColorBitmap::Create(extent.Width(), extent.Height(), raster::kWhite);
  if (!made) return {};
  auto bitmap = std::make_shared<raster::ColorBitmap>(std::move(*made));
  raster::DeviceContext dc(bitmap);
  // The extent's right and bottom lie one past the last pixel, while the rectangle passed here
  // names the last pixel itself, hence the - 1.
  graphics::ComposePicture(*L, graphics::PixelRect{extent.left, extent.top, extent.right - 1, extent.bottom - 1},
                           turtles, dc);
  return bitmap->ToQImage();
}

QImage WindowPrinting::CommandWindowPicture() const {
  platform::Surface surface;
  main_.TextWindow().PaintWholeGrid(surface);
  return surface.Image();
}

core::PrintOutcome WindowPrinting::Print(Window which, std::uint8_t how, const std::optional<core::PrintPart>& part) {
  const bool graphicsWindow = which == Window::Graphics;
  const std::vector<std::string> printers = Printers();
  if (how == 1) {
    TPrintDialog::Setup setup;
    setup.caption = graphicsWindow ? kGraphicsCaption : kTextCaption;
    setup.turtlesBox = graphicsWindow;
    setup.turtlesVisible = AnyTurtleVisible();
    setup.decimalSeparator = DecimalSeparator();
    setup.printers = printers;
    setup.paperSizes = paperSizes_;
    options_.dialogOk = false;
    // The dialog holds references to options_ and printer_ and writes them back on OK, so the code
    // below already sees the new choices.
    if (platform::ExecDialog(std::make_unique<TPrintDialog>(&main_, options_, printer_, std::move(setup))) !=
        platform::IDOK) {
      // Cancelled is kept apart from Failed so that the menu commands show no notice when the user
      // backs out.
      return core::PrintOutcome::Cancelled;
    }
  }
  // Mode 0 prints on the system's default printer whatever was chosen.
  const PrinterChoice printer = how == 0 ? PrinterChoice{} : printer_;
  // The part applies to the graphics window alone. Mode 0 replaces just the printer choice:
  // margins, copies and print to file still come from options_, so a kept print to file also sends
  // a mode 0 print to the file.
  const QImage picture = graphicsWindow ? GraphicsPicture(part, options_.printTurtles) : CommandWindowPicture();
  if (picture.isNull()) return core::PrintOutcome::Failed;
  const std::string title = DialogText(graphicsWindow ? kGraphicsTitle : kTextTitle);
  return PrintPicture(picture, title, options_, printer) ? core::PrintOutcome::Printed : core::PrintOutcome::Failed;
}

void WindowPrinting::ReportFailure() { ShowNotice(&main_, DialogText(kPrintFailedText), DialogText(kPrintFailedCaption)); }

void WindowPrinting::PrintGraphicsCommand() {
  if (Print(Window::Graphics, 1, std::nullopt) == core::PrintOutcome::Failed) ReportFailure();
}

void WindowPrinting::PrintTextCommand() {
  if (Print(Window::Text, 1, std::nullopt) == core::PrintOutcome::Failed) ReportFailure();
}

void WindowPrinting::PrinterSetupCommand() {
  // The dialog changes this copy, and printer_ takes it over on OK alone.
  PrinterChoice copy = printer_;
  if (platform::ExecDialog(std::make_unique<TPrintSetupDialog>(&main_, copy, Printers(), paperSizes_)) ==
      platform::IDOK) {
    printer_ = copy;
  }
}

// The mode is passed on as given: 1 shows the dialog, 0 takes the default printer, and other
// values print with the kept choice.
core::PrintOutcome WindowPrinting::PrintCommandWindow(std::uint8_t how) { return Print(Window::Text, how, std::nullopt); }

core::PrintOutcome WindowPrinting::PrintGraphicsWindow(std::uint8_t how, const std::optional<core::PrintPart>& part) {
  return Print(Window::Graphics, how, part);
}

}  // namespace kestrawn::environment
