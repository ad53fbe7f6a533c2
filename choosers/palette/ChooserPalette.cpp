// The chooser palette of the windowed program.
#include "choosers/palette/ChooserPalette.h"

#include "choosers/palette/ButtonEditDialog.h"
#include "choosers/palette/PaletteMetrics.h"
#include "core/heap/Roots.h"
#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/text/Texts.h"
#include "environment/MainWindow.h"
#include "platform/raster/FontLibrary.h"

namespace kestrawn::choosers {

namespace {

constexpr std::uint16_t kTextPaletteTitle = 465;

}  // namespace

ChooserPalette::ChooserPalette(core::Interp& L, environment::TMainWindow& main, raster::Font systemFont)
    : L_(L),
      main_(main),
      font_(std::move(systemFont)),
      model_(ChooserButtonMetrics(font_, core::FetchText(L, kTextPaletteTitle))) {
  // The dialog works on a record, and the model takes it over only after OK. The record's picture
  // is in no list of the interpreter, so it is rooted while the dialog runs.
  editor_ = [this](core::Interp& L, int index) {
    ButtonDef def = model_.DefOf(L, index);
    core::Rooted roots(L, def.pictures);
    TLogoChooserWindow* w = Window();
    if (!RunButtonEditDialog(L, w, def, index, font_)) return false;
    model_.Apply(L, index, def);
    // The window is looked up again, since the one the dialog was opened over may have been
    // replaced meanwhile.
    if (TLogoChooserWindow* still = Window()) still->ButtonsChanged();
    return true;
  };
  CreateChooserWindow();
}

ChooserPalette::~ChooserPalette() {
  if (TLogoChooserWindow* w = Window()) {
    w->Detach();
    delete w;
  }
}

// The window is kept by its id and looked up at each use, so callers must be ready for null.
TLogoChooserWindow* ChooserPalette::Window() const {
  return dynamic_cast<TLogoChooserWindow*>(platform::Window::FromId(window_));
}

// The model lives outside the window, so a new window shows the same buttons. The old one is
// detached from the model and hidden before it is destroyed.
void ChooserPalette::CreateChooserWindow() {
  if (TLogoChooserWindow* old = Window()) {
    old->Detach();
    old->Show(platform::ShowCommand::Hide);
    old->DeleteOnDestroy();
    old->Destroy();
  }
  // The hooks hold this palette's address, so the window must not outlive it; the destructor
  // deletes the window for that reason.
  ChooserWindowHooks hooks;
  hooks.rightClicksAllowed = [this] {
    return L_.workspace.options.rightClicks && main_.RunState() == core::RunState::Idle;
  };
  hooks.editButton = [this](int index) {
    bool ok = editor_ && editor_(L_, index);
    // Errors from an edit are cleared whatever its outcome, so none is left for the interpreter to
    // meet later.
    core::ClearErrorState(L_);
    return ok;
  };
  hooks.modified = [this] { L_.workspace.environmentModified = true; };
  auto* w = new TLogoChooserWindow(&main_, model_, font_, core::FetchText(L_, kTextPaletteTitle), std::move(hooks));
  window_ = w->Id();
  // Before the main window exists, the palette window is only constructed.
  if (main_.IsCreated()) w->Create();
}

void ChooserPalette::Toggle() {
  if (TLogoChooserWindow* w = Window()) w->ShowMode(2);
}

void ChooserPalette::Raise() {
  // A hidden palette stays hidden; only one already shown is raised.
  if (TLogoChooserWindow* w = Window(); w != nullptr && w->Shown()) w->ShowMode(3);
}

void ChooserPalette::Rebuild() {
  if (main_.Closing()) return;
  // Visibility is read before the old window goes, as the new one must be shown again explicitly.
  const bool shown = ChooserPaletteShown();
  CreateChooserWindow();
  if (shown) ShowChooserPalette(true);
}

// Unlike Rebuild, this empties the buttons and does not show the new window again.
void ChooserPalette::Reset() {
  model_.Clear();
  CreateChooserWindow();
}

void ChooserPalette::SetChooserButtons(core::Interp& L, std::uint8_t index, core::Node descriptions) {
  model_.SetButtons(L, index, descriptions);
}

core::Node ChooserPalette::ChooserButtons(core::Interp& L, std::uint8_t index) { return model_.Buttons(L, index); }

void ChooserPalette::ShowChooserPalette(bool show) {
  if (TLogoChooserWindow* w = Window()) w->ShowMode(show ? 1 : 0);
}

void ChooserPalette::SetChooserPaletteGeometry(const core::WindowGeometry& geometry) {
  if (TLogoChooserWindow* w = Window()) w->SetGeometry(geometry);
}

core::WindowGeometry ChooserPalette::ChooserPaletteGeometry() {
  TLogoChooserWindow* w = Window();
  return w ? w->Geometry() : core::WindowGeometry{};
}

bool ChooserPalette::ChooserPaletteShown() {
  TLogoChooserWindow* w = Window();
  return w != nullptr && w->Shown();
}

std::unique_ptr<ChooserPalette> InstallChooserPalette(core::Interp& L, environment::TMainWindow& main) {
  raster::Font font = main.Fonts() ? main.Fonts()->Stock(raster::StockFont::System) : raster::Font();
  auto palette = std::make_unique<ChooserPalette>(L, main, std::move(font));
  ChooserPalette* p = palette.get();
  // These callbacks keep a bare pointer, so the caller must hold the returned palette for as long
  // as any of them can run.
  main.SetChooserPaletteCommand([p] { p->Toggle(); });
  main.SetChooserPaletteRaise([p] { p->Raise(); });
  L.workspace.hooks.recreateChooserWindow = [p](core::Interp&) { p->Reset(); };
  return palette;
}

}  // namespace kestrawn::choosers
