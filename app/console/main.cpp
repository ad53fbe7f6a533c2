// kestrawn-console: the interpreter over standard input and output, with a
// canvas but no window.
#include <QGuiApplication>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/console/ConsoleHost.h"
#include "choosers/palette/ButtonPalette.h"
#include "choosers/palette/PaletteMetrics.h"
#include "choosers/palette/WindowlessChoosers.h"
#include "core/Interp.h"
#include "core/errors/Fatal.h"
#include "core/project/Project.h"
#include "core/startup/TopLevel.h"
#include "core/text/Texts.h"
#include "environment/sound/SystemSound.h"
#include "environment/video/VideoUnit.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/GdiObjects.h"

int main(int argc, char** argv) {
  using namespace kestrawn;
  // Text is rasterised by Qt even without a window; the console never shows
  // one, so it needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication qt(qtArgc, argv);

  std::vector<std::string> args(argv + 1, argv + argc);
  core::StartupOptions options = core::ParseCommandLine(core::ExecutablePath(argv[0]), args);
  app::ConsoleHost host(STDIN_FILENO, stdout);
  sound::SystemSound sound;
  host.SetSound(&sound);
  core::Interp L(host, core::HeapConfig::FromEnvironment());
  host.Attach(L);
  app::ConsoleHost::CatchInterrupts();
  raster::GdiObjects gdi;
  core::StartupHooks hooks;
  graphics::TurtleWorldConfig config;
  config.gdi = &gdi;
  auto world = graphics::InstallTurtleWorld(L, config, hooks);
  if (!world) core::OutOfMemory(L);
  // The palette's buttons are sized as in the windowed program, so that a
  // project's buttons read and written here keep their places.
  raster::FontLibrary fonts;
  choosers::ButtonPalette palette(
      choosers::ChooserButtonMetrics(fonts.Stock(raster::StockFont::System), core::FetchText(L, 465)));
  choosers::WindowlessChoosers choosers(palette);
  host.SetChoosers(&choosers);
  L.workspace.hooks.recreateChooserWindow = [&palette](core::Interp&) { palette.Clear(); };
  // A project named on the command line runs its startup procedure as the
  // first line.
  // With -N a project without one leaves the session to the user.
  hooks.startProject = [&host, &options](core::Interp& L, const std::string& name) {
    std::string startup = core::LoadRunTimeProject(L, name, !options.stayInteractive);
    if (L.errors.code == 0 && !startup.empty()) host.QueueLine(startup);
  };
  // The media command strings run without windows: nothing is notified.
  std::unique_ptr<video::MciInterpreter> mci = video::MakeProgramMci(L, nullptr);
  video::VideoUnit video(L, nullptr, *mci);
  return core::RunLogo(L, options, hooks);
}
