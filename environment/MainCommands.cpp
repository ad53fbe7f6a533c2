// The main window's commands: menu items, accelerators and buttons, each by
// its number. Commands reach the interpreter by putting keys and codes into
// the command window's queue, or by changing an option.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/extensions/Extensions.h"
#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/SmallDialogs.h"
#include "environment/printing/WindowPrinting.h"
#include "environment/tasks/TaskWindow.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/World.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Extended codes that commands queue to the command window.
constexpr std::uint8_t kScanF9 = 67;
constexpr std::uint8_t kScanF10 = 68;
constexpr std::uint8_t kScanAltF9 = 112;

// When a command acts.
enum class When : std::uint8_t {
  Any,
  Idle,
  NotStartingUp,  // any state but the start-up's
  ProgramRuns,    // a line or a command-line project runs
  Never,          // nothing to do in the main window
};

struct CommandRule {
  std::uint16_t command;
  When when;
};

// Every command of the menus, the keys and the buttons. A command that is
// not listed acts at any time. Chooser palette (997) has rules of its own.
constexpr CommandRule kCommandRules[] = {
    {cmOpenPicture, When::Idle},      {cmNothing201, When::Never},       {cmPrintGraphics, When::Idle},
    {cmPrintText, When::Idle},        {cmDirectory, When::Idle},         {cmPrinterSetup, When::Idle},
    {cmPrintOptions, When::Never},    {cmNew, When::Idle},               {cmLoadProject, When::Idle},
    {cmLoadProjectShift, When::Idle}, {cmSaveProjectAs, When::Idle},     {cmSaveProject, When::Idle},
    {cmSaveProjectShift, When::Idle}, {cmProcedures, When::Never},       {cmScreenSizes, When::NotStartingUp},
    {cmNothing402, When::Never},      {cmStop, When::ProgramRuns},       {cmRunStartup, When::Idle},
    {cmHideAllTurtles, When::NotStartingUp}, {cmShowAllTurtles, When::NotStartingUp},
    {cmHelp, When::Never},            {cmTaskList, When::Idle},             {cmDemonstrations, When::Idle},
};

When CommandWhen(std::uint16_t command) {
  for (const CommandRule& r : kCommandRules) {
    if (r.command == command) return r.when;
  }
  return When::Any;
}

}  // namespace

bool TMainWindow::CommandAvailable(std::uint16_t command) const {
  switch (command) {
    case cmOpenPicture:
      return L_ != nullptr && static_cast<bool>(pictureChooser_);
    case cmDirectory:
      return L_ != nullptr && static_cast<bool>(directoryChooser_);
    case cmMakeTurtle:
      return L_ != nullptr && static_cast<bool>(makeTurtle_);
    case cmPrintOptions:
      return false;
    case cmCopyPicture:
    case cmPastePicture:
      return L_ != nullptr && graphics::FindWorld(*L_) != nullptr && ClipboardAvailable();
    case cmChooserPalette:
      return static_cast<bool>(chooserPalette_);
    case cmLoadProject:
    case cmLoadProjectShift:
    case cmSaveProjectAs:
    case cmSaveProject:
    case cmSaveProjectShift:
      return L_ != nullptr && static_cast<bool>(projectFileChooser_);
    case cmNew:
    case cmScreenSizes:
    case cmDemonstrations:
      return L_ != nullptr;
    default:
      return true;
  }
}

bool TMainWindow::CommandActs(std::uint16_t command) const {
  if (command == cmChooserPalette) {
    // While a line runs under the environment's function keys F10 is the
    // accelerators' and does nothing; otherwise it shows or hides the
    // chooser palette, once the palette is plugged in.
    if (runState_ == core::RunState::Running) return fkeysVariant_ != 1;
    return static_cast<bool>(chooserPalette_);
  }
  if (!CommandAvailable(command)) return false;
  switch (CommandWhen(command)) {
    case When::Any: return true;
    case When::Idle: return runState_ == core::RunState::Idle;
    case When::NotStartingUp: return runState_ != core::RunState::None;
    case When::ProgramRuns: return ProgramRunning();
    case When::Never: return false;
  }
  return false;
}

ChooserAnswer TMainWindow::RunChooser(ChooserKey key, std::string_view word, bool commandMode) {
  if (chooserEntry_) return chooserEntry_(key, word, commandMode);
  if (key == ChooserKey::LineWord) return {true, {}};
  MessageBeep(0);
  return {};
}

std::optional<std::string> TMainWindow::RunEditorChooser(Window& editor, std::string_view word, bool byName) {
  if (editorChooserEntry_) return editorChooserEntry_(editor, word, byName);
  MessageBeep(0);
  return std::nullopt;
}

void TMainWindow::QueueKey(std::uint8_t code) {
  text_->Send(WM_CHAR, 0, 1);
  text_->Send(WM_CHAR, code, 1);
}

void TMainWindow::QueueCode(std::uint8_t code) { text_->Send(WM_CHAR, code, 1); }

void TMainWindow::PassKey(std::uint16_t virtualKey, bool shift, bool ctrl) {
  // The platform's modifier bits: the command window's key codes have
  // names of the same spelling.
  LParam l = 1;
  if (shift) l |= platform::kKeyShiftDown;
  if (ctrl) l |= platform::kKeyCtrlDown;
  text_->Send(WM_KEYDOWN, virtualKey, l);
}

void TMainWindow::StopRequest() {
  if (runState_ == core::RunState::None) return;
  if (L_ != nullptr && L_->errors.code == 0) core::SetError(*L_, core::kErrStopped);
  stopRequested_ = true;
  WakeWaiters();  // a wait for a key or for time ends at a stop
}

bool TMainWindow::TakeStopRequest() { return std::exchange(stopRequested_, false); }

LResult TMainWindow::OnCommand(Message& m) {
  DoCommand(CommandId(m));
  return 0;
}

LResult TMainWindow::OnInitMenu(Message& m) {
  auto* menu = reinterpret_cast<Menu*>(m.wParam);
  if (menu == nullptr || menu == &SystemMenu()) return 0;
  EnableCommands(*menu);
  // A popup menu (the graphics window's) offers to paste a picture only
  // while the clipboard holds one.
  if (menu != GetMenu() && !IsClipboardFormatAvailable(CF_BITMAP)) menu->Enable(cmPastePicture, MenuState::Grayed);
  return 0;
}

void TMainWindow::EnableCommands(Menu& menu) {
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    const Menu::Item& item = menu.At(i);
    if (item.popup) {
      EnableCommands(*item.popup);
      continue;
    }
    const std::uint16_t command = item.command;
    // Next window follows the pop-ups at the switch to idle; the items the
    // extensions added are theirs.
    if (command == 0 || command == cmNextWindow) continue;
    if (command >= KW_FIRST_MENU_COMMAND && command <= KW_LAST_MENU_COMMAND) continue;
    menu.Enable(command, CommandActs(command) ? MenuState::Enabled : MenuState::Grayed);
  }
  menu.Enable(cmPrintOptions, MenuState::Disabled);
}

void TMainWindow::ClearTextCommand() {
  text_->ClearGrid();
  editor_.ResetLineAnchor();
  if (editor_.Reading()) {
    text_->SetFocus();
    QueueCode(kCodeRestartInput);
  }
}

void TMainWindow::NextWindow() {
  for (Window* w : Children()) {
    if (IsPopup(*w)) {
      w->Activate();
      return;
    }
  }
  Activate();
}

void TMainWindow::SwitchLanguage() {
  if (L_ == nullptr) return;
  core::SetPrimitiveLanguage(*L_, L_->dict.language == core::kLocal ? core::kEnglish : core::kLocal);
  CheckMenuItem(cmLanguage, L_->dict.language == core::kLocal);
}

void TMainWindow::ScreenSizesCommand() {
  constexpr std::uint16_t kErrBadGraphicsSize = 0x0705;
  const graphics::GraphicsSize current = graphics::GetGraphicsSize(*L_);
  const graphics::GraphicsSize standard = graphics::DefaultGraphicsSize(*L_);
  TScreenSizes sizes{current.width, current.height, text_->TextRowsForHeight(text_->WindowRect().Height()),
                     current.centred, current.scrollBars, L_->io.text.prompt};
  TScreenSizes defaults{standard.width, standard.height, 6, standard.centred, standard.scrollBars, "? "};
  const std::string oldPrompt = sizes.prompt;
  for (;;) {
    if (ExecDialog(std::make_unique<TScreenSizesDialog>(this, sizes, defaults)) != IDOK) return;
    L_->workspace.environmentModified = true;
    if (graphics::SetGraphicsSize(*L_, {sizes.graphicsWidth, sizes.graphicsHeight, sizes.centerGraphics,
                                        sizes.scrollGraphics}) != 0) {
      break;
    }
    L_->errors.name = "?";
    core::ReportErrorInBox(*L_, kErrBadGraphicsSize, core::TitleKind::Command);
  }
  SetTextWindowRows(sizes.textRows);
  if (sizes.prompt != oldPrompt) {
    L_->io.text.prompt = sizes.prompt.substr(0, TScreenSizes::kMaxPrompt);
    // The line being read starts again under the new prompt.
    QueueCode(kCodeClearLine);
    QueueCode('\r');
  }
}

void TMainWindow::MakeTurtleAtClick() {
  // The dialog's turtle is defined at once: not while a primitive running
  // under the message pump holds a turtle batch open.
  if (graphics::BatchOpen(*L_)) return;
  if (const std::optional<Point> p = graphics_->ClickedPoint()) makeTurtle_(p->x, p->y);
}

void TMainWindow::DoCommand(std::uint16_t command) {
  // The menu items the extension libraries added are theirs to carry out.
  if (command >= KW_FIRST_MENU_COMMAND && command <= KW_LAST_MENU_COMMAND) {
    kw_message message{Id(), platform::WM_COMMAND, command, 0, 0};
    if (L_ != nullptr) core::OfferDllMessage(*L_, message);
    return;
  }
  if (command != cmLibraryExit && !CommandActs(command)) return;
  auto toggle = [this](bool& option, std::uint16_t item) {
    option = !option;
    CheckMenuItem(item, option);
  };
  switch (command) {
    case cmSplitScreen:
      ShowSplitScreen();
      break;
    case cmGraphicScreen:
      ShowGraphicScreen();
      break;
    case cmTextScreen:
      ShowTextScreen();
      break;
    case cmClearGraphics:
      graphics_->ClearScreen();
      if (L_ != nullptr) L_->workspace.environmentModified = true;
      break;
    case cmClearText:
      ClearTextCommand();
      break;
    case cmClearAll:
      DoCommand(cmClearGraphics);
      ClearTextCommand();
      break;
    case cmLanguage:
      SwitchLanguage();
      break;
    case cmErrorOption:
      if (L_ != nullptr) toggle(L_->errors.inDialog, cmErrorOption);
      break;
    case cmHelpOption:
      // The help option stays off.
      if (L_ != nullptr) L_->workspace.options.help = false;
      CheckMenuItem(cmHelpOption, false);
      break;
    case cmHighlightOption:
      if (L_ != nullptr) toggle(L_->workspace.options.highlight, cmHighlightOption);
      break;
    case cmIndentOption:
      if (L_ != nullptr) toggle(L_->workspace.options.indent, cmIndentOption);
      break;
    case cmAutopathOption:
      if (L_ != nullptr) toggle(L_->workspace.options.autopath, cmAutopathOption);
      break;
    case cmSteppingOption:
      if (L_ != nullptr) toggle(L_->workspace.options.stepping, cmSteppingOption);
      break;
    case cmStop:
      StopRequest();
      break;
    case cmHideTurtles:
    case cmShowTurtles:
    case cmHideAllTurtles:
    case cmShowAllTurtles:
      // Not inside a turtle batch: a move in progress shows its turtles at
      // its own end. Nor while the ruler is measuring.
      if (L_ != nullptr && !graphics::BatchOpen(*L_) && !graphics_->RulerShown()) {
        const bool all = command == cmHideAllTurtles || command == cmShowAllTurtles;
        if (command == cmHideTurtles || command == cmHideAllTurtles) {
          graphics::HideAll(*L_, all);
        } else {
          graphics::ShowAll(*L_, all);
        }
        L_->workspace.environmentModified = true;
      }
      break;
    case cmMakeTurtle:
      MakeTurtleAtClick();
      break;
    case cmTurtlePen:
    case cmTurtleMove:
      // The graphics window's popup menu: the turtle under the right click.
      graphics_->PopupCommand(command);
      break;
    case cmEnteredLines:
      RunBufDialog(this, enteredLines_);
      break;
    case cmAbout: {
      std::vector<std::string> names;
      if (L_ != nullptr) {
        for (const core::LoadedExtension& e : core::LoadedExtensions(*L_)) names.push_back(e.fileName);
      }
      ShowAboutDialog(this, std::move(names));
      break;
    }
    case cmRunStartup:
      StartAfterLoad(true);
      break;
    case cmChooserMenu:
      QueueKey(kScanAltF9);
      break;
    case cmChooser:
      QueueKey(kScanF9);
      break;
    case cmChooserPalette:
      if (runState_ == core::RunState::Running) QueueKey(kScanF10);
      else if (chooserPalette_) chooserPalette_();
      break;
    case cmButtonBar:
      ShowButtonBar((bar_->Style() & WS_VISIBLE) == 0);
      if (L_ != nullptr) L_->workspace.environmentModified = true;
      break;
    case cmScreenSizes:
      ScreenSizesCommand();
      break;
    case cmOpenPicture:
      OpenPictureCommand();
      break;
    case cmCopyPicture:
      CopyPictureCommand();
      break;
    case cmPastePicture:
      PastePictureCommand();
      break;
    case cmDirectory:
      DirectoryCommand();
      break;
    case cmNew:
      NewCommand();
      break;
    case cmLoadProject:
    case cmLoadProjectShift:
      LoadProjectCommand();
      break;
    case cmSaveProject:
    case cmSaveProjectShift:
      SaveProjectCommand(false);
      break;
    case cmSaveProjectAs:
      SaveProjectCommand(true);
      break;
    case cmDemonstrations:
      DemonstrationsCommand();
      break;
    case cmExit:
      Post(WM_COMMAND, CommandWParam(cmLibraryExit, kNotifyMenu), 0);
      break;
    case cmLibraryExit:
      CloseWindow();
      break;
    case cmNextWindow:
      NextWindow();
      break;
    case cmCut:
      PassKey(vk::Delete, true, false);
      break;
    case cmCopy:
      PassKey(vk::Insert, false, true);
      break;
    case cmPaste:
      PassKey(vk::Insert, true, false);
      break;
    case cmPrintGraphics:
      Printing().PrintGraphicsCommand();
      break;
    case cmPrintText:
      Printing().PrintTextCommand();
      break;
    case cmPrinterSetup:
      Printing().PrinterSetupCommand();
      break;
    case cmCascadeTasks:
      Tasks().Cascade();
      break;
    case cmTaskList:
      Tasks().TaskListCommand();
      break;
    default:
      break;
  }
}

WindowPrinting& TMainWindow::Printing() {
  if (!printing_) printing_ = std::make_unique<WindowPrinting>(*this);
  return *printing_;
}

TaskWindows& TMainWindow::Tasks() {
  if (!tasks_) tasks_ = std::make_unique<TaskWindows>(*this);
  return *tasks_;
}

}  // namespace kestrawn::environment
