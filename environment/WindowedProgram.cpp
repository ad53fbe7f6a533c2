// The windowed program.
#include "environment/WindowedProgram.h"

#include <algorithm>

#include "core/Interp.h"
#include "core/extensions/Extensions.h"
#include "core/project/Project.h"
#include "graphics/images/BitmapFiles.h"
#include "environment/EnvironmentResources.h"
#include "environment/GraphicsWindow.h"
#include "environment/ProjectWindows.h"
#include "environment/dialogs/BaseDialog.h"
#include "graphics/turtles/TurtleSet.h"
#include "environment/WindowHost.h"
#include "environment/sound/SystemSound.h"
#include "environment/video/VideoUnit.h"
#include "core/errors/Fatal.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/GdiObjects.h"
#include "platform/window/LogoApplication.h"
#include "platform/window/MessageBox.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// The application object's name, after which the single-instance lock is
// named.
constexpr char kApplicationName[] = "NABRE";

}  // namespace

core::ExtensionWindowServices ExtensionServicesOf(core::Interp& L, TMainWindow& main, void* application) {
  core::ExtensionWindowServices lent;
  lent.mainWindow = [&main]() -> void* { return &main; };
  lent.mainWindowHandle = [&main] { return static_cast<std::uint32_t>(main.Id()); };
  lent.application = [application] { return application; };
  lent.pumpMessages = [] { PumpPendingMessages(); };
  lent.disableOtherWindows = [](std::uint32_t keep) -> void* {
    return new WindowCollection(DisableOtherWindows(static_cast<WindowId>(keep)));
  };
  lent.reenableWindows = [](void* collection) {
    std::unique_ptr<WindowCollection> windows(static_cast<WindowCollection*>(collection));
    if (windows) ReenableWindows(*windows);
  };
  lent.activeTurtles = [&L] { return &graphics::TurtleSetOf(L).activeList; };
  return lent;
}

int RunWindowedLogo(const core::StartupOptions& options, WindowedParts parts) {
  LoadAcceleratorTables();
  raster::FontLibrary fonts;
  const bool project = !options.project.empty();
  auto makeMain = [&](TLogoApplication&, const std::string& title, std::unique_ptr<Menu> menu)
      -> std::unique_ptr<Window> {
    TMainWindow::Parts mainParts;
    mainParts.fonts = &fonts;
    mainParts.makeGraphics = parts.makeGraphics ? parts.makeGraphics : TMainWindow::GraphicsFactory(MakeGraphWindow);
    mainParts.commandLineProject = project;
    auto main = std::make_unique<TMainWindow>(title, std::move(menu), std::move(mainParts));
    if (!main->Create()) return nullptr;
    return main;
  };
  std::unique_ptr<TLogoApplication> app =
      TLogoApplication::Init(kApplicationName, ResourceText(kTextProgramTitle), options.singleInstance, makeMain);
  if (!app) {
    ShowMessageBox(nullptr, {ResourceText(kTextOutOfMemory), ResourceText(kTextProgramTitle), MessageBoxKind::Warning,
                             MessageBoxButtons::Ok});
    return 0;
  }
  auto& main = static_cast<TMainWindow&>(*app->MainWindow());
  WindowHost host(main);
  sound::SystemSound sound;
  host.SetSound(&sound);
  core::Interp L(host, core::HeapConfig::FromEnvironment());
  if (project) {
    // A project named on the command line reads the function keys itself
    // and has the graphics to itself.
    L.workspace.options.fkeys = 12;
    main.ShowGraphicScreen();
  }
  L.workspace.hooks.commandLineProjectNamed = [project](core::Interp&) { return project; };
  // The turtles draw on the graphics window; the world goes before the
  // interpreter and the windows do.
  raster::GdiObjects gdi;
  std::unique_ptr<WindowedTurtleWorld> world = InstallWindowedTurtleWorld(L, main, gdi, parts.hooks);
  if (!world) core::OutOfMemory(L);
  host.Attach(L);
  InstallWindowProjectHooks(L, main);
  core::SetExtensionWindowServices(L, ExtensionServicesOf(L, main, app.get()));
  if (project) {
    // The head gives the project's graphics size before its load applies
    // the rest of its settings.
    // The file's numbers are clamped to what a canvas can be.
    if (auto head = core::ReadProjectHeader(L, options.project); head && head->graphicsWidth && head->graphicsHeight) {
      graphics::GraphicsSize size = graphics::GetGraphicsSize(L);
      size.width = std::clamp<int>(head->graphicsWidth, graphics::kMinGraphicsSide, graphics::kMaxGraphicsSide);
      size.height = std::clamp<int>(head->graphicsHeight, graphics::kMinGraphicsSide, graphics::kMaxGraphicsSide);
      graphics::SetGraphicsSize(L, size);
    }
  }
  if (!parts.hooks.startProject) {
    // With -N a project without a startup procedure leaves the environment
    // to the user.
    parts.hooks.startProject = [&main, &options](core::Interp& L, const std::string& name) {
      main.PushBusyCursor(true);
      std::string startup = core::LoadRunTimeProject(L, name, !options.stayInteractive);
      main.PopBusyCursor(true);
      if (L.errors.code != 0) return;
      L.workspace.lastLoadedName = L.project.currentName;
      main.UpdateMainCaption();
      main.StartAfterLoad(true);
    };
  }
  std::unique_ptr<video::MciInterpreter> mci = video::MakeProgramMci(L, &main);
  video::VideoUnit video(L, &main, *mci);
  if (parts.ready) parts.ready(L, main, host);
  return core::RunLogo(L, options, parts.hooks);
}

}  // namespace kestrawn::environment
