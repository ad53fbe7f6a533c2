// The main window: the frame of the environment. It holds the graphics
// window and the command window in one of three layouts, routes the
// keyboard to the command window, carries the menus, the accelerator tables
// and the run indicator, handles the menu commands, and decides whether the
// program may close.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"
#include "environment/BusyCursor.h"
#include "environment/ButtonBar.h"
#include "environment/CommandLineDevice.h"
#include "environment/CommandWindow.h"
#include "environment/GraphicsView.h"
#include "environment/LineEditor.h"
#include "environment/ScreenLayout.h"
#include "environment/dialogs/DemoBrowser.h"
#include "environment/dialogs/LineLog.h"
#include "platform/system/Accelerators.h"
#include "platform/system/Menu.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::raster {
class FontLibrary;
}
namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::environment {

class WindowPrinting;
class TaskWindows;

// Command numbers of the menus, the accelerators and the buttons.
enum Command : std::uint16_t {
  cmOpenPicture = 200,
  cmNothing201 = 201,
  cmPrintGraphics = 202,
  cmPrintText = 203,
  cmDirectory = 204,
  cmPrinterSetup = 206,
  cmPrintOptions = 207,
  cmNew = 210,
  cmLoadProject = 211,
  cmSaveProjectAs = 212,
  cmSaveProject = 213,
  cmCopyPicture = 214,
  cmPastePicture = 215,
  cmLoadProjectShift = 2110,
  cmSaveProjectShift = 2120,
  cmSplitScreen = 301,
  cmGraphicScreen = 302,
  cmTextScreen = 303,
  cmProcedures = 304,
  cmCascadeTasks = 305,
  cmButtonBar = 306,
  cmMakeTurtle = 350,
  cmTurtlePen = 351,
  cmTurtleMove = 352,
  cmScreenSizes = 401,
  cmNothing402 = 402,
  cmClearGraphics = 403,
  cmClearText = 404,
  cmClearAll = 405,
  cmLanguage = 406,
  cmErrorOption = 407,
  cmHelpOption = 408,
  cmHighlightOption = 409,
  cmIndentOption = 410,
  cmAutopathOption = 411,
  cmEnteredLines = 309,
  cmSteppingOption = 412,
  cmStop = 500,
  cmHideTurtles = 501,
  cmShowTurtles = 502,
  cmRunStartup = 503,
  cmChooserMenu = 504,
  cmHideAllTurtles = 505,
  cmShowAllTurtles = 506,
  cmHelp = 600,
  cmAbout = 650,
  cmExit = 800,
  cmNextWindow = 920,
  cmTaskList = 995,
  cmChooser = 996,
  cmChooserPalette = 997,
  cmDemonstrations = 998,
  cmCut = 24320,
  cmCopy = 24321,
  cmPaste = 24322,
  cmLibraryExit = 24340,
};


// Timers of the main window.
inline constexpr std::uint32_t kRunIndicatorTimer = 3;
inline constexpr int kRunIndicatorDelay = 500;

// The largest width and height the user can drag the main window to.
inline constexpr int kLargestTrackSize = 32767;

class TMainWindow : public platform::TOwnerWindow {
 public:
  using GraphicsFactory =
      std::function<std::unique_ptr<GraphicsView>(platform::Window& parent, std::string title, platform::Rect rect)>;

  struct Parts {
    // The fonts the command window draws with; they must outlive the window.
    const raster::FontLibrary* fonts = nullptr;
    // The graphics window; a plain GraphicsView without it.
    GraphicsFactory makeGraphics;
    // A project was named on the command line.
    bool commandLineProject = false;
    // Shown normally at this rectangle instead of maximised.
    std::optional<platform::Rect> placement;
  };

  TMainWindow(std::string title, std::unique_ptr<platform::Menu> menu, Parts parts);
  ~TMainWindow() override;

  // The one main window, or nullptr.
  static TMainWindow* Instance();

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;
  void SetupWindow() override;
  // Refused during the start-up and while a note plays; then every child
  // window and the question about a changed workspace must agree.
  bool CanClose() override;

  GraphicsView& Graphics() { return *graphics_; }
  const raster::FontLibrary* Fonts() const { return parts_.fonts; }
  TLogoTextWindow& TextWindow() { return *text_; }
  LineEditor& Editor() { return editor_; }
  // The command lines entered, for the entered-lines dialog.
  LineLog& EnteredLines() { return enteredLines_; }

  // The interpreter, once it exists: the commands, the run state and the
  // close reach its state through it.
  void AttachInterpreter(core::Interp* L);
  core::Interp* Interpreter() const { return L_; }

  // --- layouts ---
  ScreenLayout Layout() const { return layout_; }
  void ApplyScreenLayout();
  void ShowTextScreen();
  void ShowGraphicScreen();
  void ShowSplitScreen();
  // The graphic layout becomes the split layout.
  void EnsureTextVisible();
  void SetTextWindowRows(int rows);
  // After the user resized the command window in the split layout.
  void RefitSplitGraphics();
  // The room the layouts leave for the button bar: its height while it is
  // shown, else 0.
  int ButtonBarHeight() const { return buttonBarHeight_; }
  TButtonBar& ButtonBar() { return *bar_; }
  // Shows or hides the bar (never shown while a command-line project runs)
  // and lays the window out again.
  void ShowButtonBar(bool show);
  // A bar button is enabled only while its command has what it needs.
  void EnableBarButton(std::uint16_t command, bool enable);
  bool centerGraphics = true;
  bool scrollGraphics = false;

  // --- the run state, menus and accelerators ---
  core::RunState RunState() const { return runState_; }
  void SetRunState(core::RunState state);
  // Option fkeys: the running table is "LogoRun" for variant 1, else
  // "LogoRun0".
  void SetRunAccelerators(std::uint8_t variant);
  std::uint8_t FKeysVariant() const { return fkeysVariant_; }
  const platform::AcceleratorTable* CurrentAccelerators() const { return currentTable_; }
  platform::Menu* MainMenu() const { return mainMenu_.get(); }
  platform::Menu& NoMenu() { return *noMenu_; }
  // The next run indicator leaves the popups in sight.
  void KeepPopupsVisible() { popupsKeptVisible_ = true; }
  // For a window that must stay in sight for the rest of the run (a box
  // editor): the run indicator does not come, and a tick of it already on
  // its way hides nothing.
  void HoldRunIndicator();
  void CheckMenuItem(std::uint16_t command, bool checked);
  // Waits [milliseconds] letting messages through; ends early on an error
  // (a stop) or when the program closes. True when the time passed.
  bool ModalWait(int milliseconds);
  void PushBusyCursor(bool force);
  void PopBusyCursor(bool force);
  void ResetBusyCursor() { busy_.Reset(); }
  // After a load: the startup procedure runs as the next line when asked
  // for and defined; otherwise the prompt comes back.
  void StartAfterLoad(bool runStartup);

  // --- commands ---
  // Whether the command acts when it arrives now: the run state allows it
  // and what it needs exists. Menu items of commands that do not act are
  // greyed, and the command is refused.
  bool CommandActs(std::uint16_t command) const;
  // Whether what the command needs exists, whatever the state.
  bool CommandAvailable(std::uint16_t command) const;

  // --- project files ---
  // Asks the user for a project file to open ([save] false) or to save as;
  // [name] holds the suggestion and receives the path. False for cancel.
  using ProjectFileChooser = std::function<bool(bool save, std::string& name)>;
  // Without one the load and save commands are greyed; the interpreter's
  // arrival installs ProjectFileDialog unless one was set.
  void SetProjectFileChooser(ProjectFileChooser chooser) { projectFileChooser_ = std::move(chooser); }
  // The save command: to the current project, or after asking for a name
  // when there is none or [askName]; true when the project was written.
  bool SaveProjectCommand(bool askName);
  // The open-picture dialog ([name] receives the chosen picture or
  // project) and the directory dialog ([name] holds a path in the directory
  // shown first and receives the chosen directory), both starting in
  // [directory]; false for cancel. Without one its command is greyed.
  using FileChooser = std::function<bool(std::string& name, const std::string& directory)>;
  void SetPictureFileChooser(FileChooser chooser) { pictureChooser_ = std::move(chooser); }
  void SetDirectoryChooser(FileChooser chooser) { directoryChooser_ = std::move(chooser); }
  // The popup menu's make-turtle command: the make-turtle dialog at a
  // canvas point of the graphics window (over the turtle there, or for a
  // new turtle placed there). Without one its item is greyed.
  using MakeTurtleCommand = std::function<void(int x, int y)>;
  void SetMakeTurtleCommand(MakeTurtleCommand command) { makeTurtle_ = std::move(command); }
  // How the demonstration browser reads a project's icon and description.
  void SetDemoPreviewReader(DemoPreviewReader reader) { demoPreview_ = std::move(reader); }

  // --- the choosers' entry, for the line editor's F9, Alt+F9 and Enter ---
  using ChooserEntry = std::function<ChooserAnswer(ChooserKey key, std::string_view word, bool commandMode)>;
  // Until the choosers plug in, F9 and Alt+F9 beep and Enter goes on.
  void SetChooserEntry(ChooserEntry entry) { chooserEntry_ = std::move(entry); }
  ChooserAnswer RunChooser(ChooserKey key, std::string_view word, bool commandMode);
  // The palette command (F10 while idle) shows or hides the chooser
  // palette; its item stays greyed until the palette plugs in.
  void SetChooserPaletteCommand(std::function<void()> toggle) { chooserPalette_ = std::move(toggle); }
  // Brings a shown chooser palette back to the top after the window's
  // set-up and the split and text layouts.
  void SetChooserPaletteRaise(std::function<void()> raise) { raiseChooserPalette_ = std::move(raise); }
  // The editor's chooser keys: the chooser of [word] over [editor], or with
  // [byName] the popup menu of choosers; the text to insert, or nullopt
  // when it was cancelled or no choosers are plugged in (then it beeps).
  using EditorChooserEntry =
      std::function<std::optional<std::string>(platform::Window& editor, std::string_view word, bool byName)>;
  void SetEditorChooserEntry(EditorChooserEntry entry) { editorChooserEntry_ = std::move(entry); }
  std::optional<std::string> RunEditorChooser(platform::Window& editor, std::string_view word, bool byName);

  // --- the command window's queue, from commands ---
  // A key as two character messages: 0, then its code.
  void QueueKey(std::uint8_t code);
  // A control code as one character message.
  void QueueCode(std::uint8_t code);
  // The stop request: error 25 while a program runs.
  void StopRequest();
  // Whether a stop was asked since the last call.
  bool TakeStopRequest();

  // --- the printer object and the task windows, made at first use ---
  WindowPrinting& Printing();
  TaskWindows& Tasks();

  // --- closing ---
  // Whether a changed workspace may be thrown away: true without changes,
  // when the user says no, or when yes saved it; false for cancel.
  bool AskSave(bool skipQuestion);
  // Yes runs the save command.
  // Whether a note plays: the close is refused meanwhile.
  void SetNotePlaying(std::function<bool()> playing) { notePlaying_ = std::move(playing); }
  bool Closing() const { return closing_; }

  // --- media notifications (MM_MCINOTIFY) ---
  // The video unit's handler of a notification's status.
  void SetMciNotifyHandler(std::function<void(std::uint16_t status)> handler) { mciNotify_ = std::move(handler); }

  // --- placement and caption (logosize and setlogosize) ---
  core::Host::WindowGeometry MainWindowPlacement(std::uint8_t& showCommand) const;
  void SetMainWindowPlacement(const core::Host::WindowGeometry& geometry, std::uint8_t showCommand);
  void MaximizeMainWindow();
  void UpdateMainCaption();
  // The client area's own background where no child covers it: a colour,
  // or none for the class's.
  void SetMainBackground(std::optional<raster::ColorRef> colour);
  const std::optional<raster::ColorRef>& MainBackground() const { return backgroundBrush_; }

 protected:
  // The run indicator's timer; tests drive time through these.
  virtual bool StartTimer(std::uint32_t id, int milliseconds);
  virtual void StopTimer(std::uint32_t id);
  // The run indicator, 500 ms into a run.
  void RunIndicator();

  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnTimer(platform::Message& m);
  platform::LResult OnInitMenu(platform::Message& m);
  platform::LResult OnKey(platform::Message& m);
  platform::LResult OnFocus(platform::Message& m);
  platform::LResult OnNcActivate(platform::Message& m);
  platform::LResult OnSize(platform::Message& m);
  platform::LResult OnGetMinMaxInfo(platform::Message& m);
  platform::LResult OnTypeText(platform::Message& m);
  platform::LResult OnDestroy(platform::Message& m);
  platform::LResult OnMciNotify(platform::Message& m);
  platform::LResult OnEraseBackground(platform::Message& m);

 private:
  void EnterIdle();
  void EnterRunTime();
  void SetOptionChecks(bool all);
  void HidePopups();
  void ShowHiddenPopups();
  bool IsPopup(const platform::Window& w) const;
  bool AnyPopupShown() const;
  void UpdateAcceleratorTarget();
  void DoCommand(std::uint16_t command);
  void EnableCommands(platform::Menu& menu);
  void ScreenSizesCommand();
  void OpenPictureCommand();
  // The picture [name] into the canvas, as open picture and paste do; a
  // failure is error 538 with [shown], reported in a box.
  void LoadPictureCommand(const std::string& name, const std::string& shown);
  void CopyPictureCommand();
  void PastePictureCommand();
  void DirectoryCommand();
  void MakeTurtleAtClick();
  void NewCommand();
  void LoadProjectCommand();
  void DemonstrationsCommand();
  void StartDemonstration(const std::string& path);
  bool ProjectInDemoPath() const;
  void ClearTextCommand();
  void NextWindow();
  void SwitchLanguage();
  void PassKey(std::uint16_t virtualKey, bool shift, bool ctrl);
  bool ProgramRunning() const;
  [[noreturn]] void MenuFailure();

  Parts parts_;
  core::Interp* L_ = nullptr;
  std::unique_ptr<platform::Menu> mainMenu_;
  std::unique_ptr<platform::Menu> noMenu_;
  const platform::AcceleratorTable* currentTable_ = nullptr;
  const platform::AcceleratorTable* idleTable_ = nullptr;
  const platform::AcceleratorTable* runningTable_ = nullptr;
  ScreenLayout layout_ = ScreenLayout::Split;
  // The command window's height in the split layout, kept while the text
  // layout covers the client area with it.
  std::optional<int> splitTextHeight_;
  GraphicsView* graphics_ = nullptr;
  TLogoTextWindow* text_ = nullptr;
  CommandLineDevice device_;
  LineEditor editor_;
  LineLog enteredLines_;
  core::RunState runState_ = core::RunState::None;
  bool menuNotLoaded_ = true;
  std::uint8_t fkeysVariant_ = 1;
  TButtonBar* bar_ = nullptr;
  int buttonBarHeight_ = 0;
  bool popupsKeptVisible_ = false;
  std::vector<platform::WindowId> hiddenPopups_;
  bool stopRequested_ = false;
  bool closing_ = false;
  bool setupCursor_ = false;
  BusyCursor busy_;
  ProjectFileChooser projectFileChooser_;
  DemoPreviewReader demoPreview_;
  FileChooser pictureChooser_;
  FileChooser directoryChooser_;
  MakeTurtleCommand makeTurtle_;
  std::function<bool()> notePlaying_;
  ChooserEntry chooserEntry_;
  std::function<void()> chooserPalette_;
  std::function<void()> raiseChooserPalette_;
  EditorChooserEntry editorChooserEntry_;
  std::function<void(std::uint16_t)> mciNotify_;
  std::optional<raster::ColorRef> backgroundBrush_;
  std::unique_ptr<WindowPrinting> printing_;
  std::unique_ptr<TaskWindows> tasks_;
};

// The project file chooser of the windowed program: the common open and
// save dialogs over the project files, starting in the project directory.
TMainWindow::ProjectFileChooser ProjectFileDialog(TMainWindow& owner, core::Interp& L);

}  // namespace kestrawn::environment
