// The mouse pickers and the make-turtle dialog in the chooser dispatch.
#include "choosers/pickers/PickerChoosers.h"

#include "choosers/AngleChooser.h"
#include "choosers/ChooserDispatch.h"
#include "choosers/LogoText.h"
#include "choosers/files/ImageFileDialog.h"
#include "choosers/maketurtle/MakeTurtleDialog.h"
#include "choosers/maketurtle/NumericEdit.h"
#include "choosers/pickers/MousePickers.h"
#include "core/Interp.h"
#include "environment/MainWindow.h"

namespace kestrawn::choosers {

namespace {

// Turns each picker and the make-turtle dialog into a runner that the dispatch finds by command
// code. A runner unpacks the chooser request, calls the modal window and passes its answer on,
// while the edited text goes back through the request. The make-turtle dialog opens choosers of
// its own, so the installer also hands it two callbacks that wrap the angle chooser and the
// image-file dialog.
constexpr std::uint16_t kCodeSetshape = 173;

// The distance and point pickers share one signature, so one adapter serves both; the returned
// runner keeps the function pointer by value.
ChooserRunner Picker(int (*run)(core::Interp&, environment::TMainWindow&, std::uint16_t, std::string&, bool)) {
  return [run](ChooserContext& c, ChooserRequest& r) -> std::int16_t {
    if (c.main == nullptr) return crNothingToAsk;
    return static_cast<std::int16_t>(run(c.L, *c.main, r.code, r.text, r.flags.okEnabled));
  };
}

std::int16_t RectPicker(ChooserContext& c, ChooserRequest& r) {
  if (c.main == nullptr) return crNothingToAsk;
  return static_cast<std::int16_t>(RunRectPicker(c.L, *c.main, r.code, r.text));
}

std::int16_t MakeTurtle(ChooserContext& c, ChooserRequest& r) {
  // The request's own parent wins over the main window; with neither, the dialog gets a null
  // parent.
  platform::Window* parent = r.parent != nullptr ? r.parent : static_cast<platform::Window*>(c.main);
  return static_cast<std::int16_t>(MakeTurtleChooser(c.L, parent, r.text, r.flags.runEnabled, r.flags.okEnabled));
}

}  // namespace

void InstallPickerChoosers(ChooserDispatch& dispatch) {
  for (std::uint16_t code : {151, 155}) dispatch.Register(code, Picker(RunDistancePicker));
  for (std::uint16_t code : {167, 169}) dispatch.Register(code, Picker(RunPointPicker));
  for (std::uint16_t code : {185, 196, 197, 247, 248}) dispatch.Register(code, RectPicker);
  dispatch.Register(182, MakeTurtle);
  // The image callback keeps this pointer after the function returns, so the interpreter must
  // outlive the installed choosers.
  core::Interp* L = &dispatch.Context().L;
  MakeTurtleChoosers choosers;
  // The heading: the angle chooser can run but not insert, for the time it
  // is open.
  choosers.angle = [](platform::Window& parent, std::string& text) {
    ChooserRequest request;
    request.parent = &parent;
    request.flags.runEnabled = true;
    request.flags.okEnabled = false;
    const long double angle = RealFromText(text);
    const int answer = RunAngleChooser(request, angle);
    // Cancelling leaves the caller's heading text as it was.
    if (answer != crCancel) text = request.text;
    return answer;
  };
  // The shape: the image-file dialog with neither run nor insert; a file
  // comes back short, relative to the image directory.
  choosers.image = [L](platform::Window& parent, std::string& name, std::vector<int>& phases) {
    FileChooserSetting setting;
    setting.parent = &parent;
    setting.L = L;
    setting.runEnabled = false;
    setting.okEnabled = false;
    PhaseSet chosen;
    const int answer = OpenImageDialog(setting, name, kCodeSetshape, L->files.imagePath, false, chosen);
    if (answer == crCancel) return answer;
    // A name that starts with ':' is not treated as a path and stays as chosen.
    if (!name.empty() && name[0] != ':') name = ShortenFileName(name, L->files.imagePath, ".lgw", L->files.defaultDir);
    phases = chosen.Phases();
    return answer;
  };
  SetMakeTurtleChoosers(std::move(choosers));
}

}  // namespace kestrawn::choosers
