// kestrawn: the windowed Logo environment.
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "choosers/ChooserHost.h"
#include "choosers/files/FileChoosers.h"
#include "choosers/maketurtle/MakeTurtleDialog.h"
#include "choosers/palette/ChooserPalette.h"
#include "choosers/pickers/PickerChoosers.h"
#include "core/startup/CommandLine.h"
#include "environment/WindowHost.h"
#include "environment/WindowedProgram.h"
#include "platform/system/ProgramExit.h"
#include "platform/window/Window.h"

int main(int argc, char** argv) {
  using namespace kestrawn;
  // Qt takes its own arguments (-platform and the like) out of argv.
  QApplication qt(argc, argv);
  platform::InstallDesktopBeep();
  std::vector<std::string> args(argv + 1, argv + argc);
  core::StartupOptions options = core::ParseCommandLine(core::ExecutablePath(argv[0]), args);
  // The choosers live above the environment; they join the program once
  // the interpreter and the main window exist, and outlive both.
  std::unique_ptr<choosers::ChooserHost> inputChoosers;
  std::unique_ptr<choosers::ChooserPalette> palette;
  environment::WindowedParts parts;
  parts.ready = [&](core::Interp& L, environment::TMainWindow& main, environment::WindowHost& host) {
    inputChoosers = std::make_unique<choosers::ChooserHost>(L, main);
    host.SetChoosers(inputChoosers.get());
    // The main window's open-picture and directory commands.
    main.SetPictureFileChooser([&L, &main](std::string& name, const std::string& directory) {
      return choosers::ChooseFileToLoad({&main, &L}, name, directory) == choosers::kChooserInsert;
    });
    main.SetDirectoryChooser([&L, &main](std::string& path, const std::string&) {
      return choosers::ChooseDirectory({&main, &L}, path) == choosers::kChooserInsert;
    });
    // The graphics window's popup command that edits or makes a turtle.
    choosers::InstallMakeTurtleCommand(L, main);
    choosers::InstallPickerChoosers(inputChoosers->Dispatch());
    palette = choosers::InstallChooserPalette(L, main);
    inputChoosers->SetPalette(palette.get());
  };
  return platform::RunProgram(
      [&] { platform::EndProgram(environment::RunWindowedLogo(options, std::move(parts))); }, {});
}
