// The windows' part of a project's settings, and its icon.
#include "environment/ProjectWindows.h"

#include <algorithm>
#include <vector>

#include "core/Interp.h"
#include "core/host/TextDevice.h"
#include "core/project/Project.h"
#include "environment/MainWindow.h"
#include "graphics/World.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/bmp/ByteStream.h"
#include "graphics/images/Masks.h"

namespace kestrawn::environment {

namespace {

// A colour attribute of 0 in a project stands for black on white.
constexpr std::uint8_t kDefaultTextAttribute = 0xF0;
// More rows than any screen shows are cut to this.
constexpr int kMostTextRows = 99;

}  // namespace

// The hooks keep a bare pointer to the window and run later, when settings are gathered or
// applied. Each receives the interpreter as an argument, which hides the outer [L].
void InstallWindowProjectHooks(core::Interp& L, TMainWindow& main) {
  TMainWindow* window = &main;
  core::ProjectHooks& h = L.project.hooks;
  h.fillSettings = [window](core::Interp& L, core::ProjectSettings& s) {
    graphics::TurtleWorld& W = graphics::World(L);
    // The row count comes from a callback that may be unset; the settings then keep the value they
    // came with.
    if (W.textRows) s.commandRows = static_cast<std::uint16_t>(W.textRows(L));
    s.layout = static_cast<std::uint8_t>(window->Layout());
    s.buttonBarHidden = window->ButtonBarHeight() == 0 ? 1 : 0;
    s.textAttribute = L.host.Text().TextAttribute();
  };
  h.applySettings = [window](core::Interp& L, const core::ProjectSettings& s) {
    // A row count of 0 leaves the text window's height as it is; 150 would be cut to 99.
    if (s.commandRows > 0) window->SetTextWindowRows(std::min<int>(s.commandRows, kMostTextRows));
    window->ShowButtonBar(s.buttonBarHidden == 0);
    // A layout number that matches no case changes nothing on the screen, and the remaining
    // settings are still applied.
    switch (static_cast<ScreenLayout>(s.layout)) {
      case ScreenLayout::Text:
        window->ShowTextScreen();
        break;
      case ScreenLayout::Graphic:
        window->ShowGraphicScreen();
        break;
      case ScreenLayout::Split:
        window->ShowSplitScreen();
        break;
    }
    L.host.Text().SetTextAttribute(s.textAttribute != 0 ? s.textAttribute : kDefaultTextAttribute);
    return true;
  };
  h.applyIcon = [window](core::Interp& L, std::string_view bytes) {
    graphics::TurtleWorld& W = graphics::World(L);
    // The stream is given its own copy of the bytes, as the view owns none.
    graphics::MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    raster::IconHandle icon = graphics::BmpToIcon(W.guarded, W.palette, in, graphics::BmpOptionsOf(L));
    // A picture that yields no icon ends here with false, and the window keeps the icon it has.
    auto image = W.gdi.Get(icon);
    if (!image) return false;
    window->SetIcon(*image);
    // The handle was needed just to reach the image, so it is released once the window has been
    // given that image.
    W.gdi.Delete(icon);
    return true;
  };
}

}  // namespace kestrawn::environment
