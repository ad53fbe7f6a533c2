// The main window's commands: menu items, accelerators and buttons, each by
// its number. Commands reach the interpreter by putting keys and codes into
// the command window's queue, or by changing an option.
#include <utility>

#include "core/extensions/Extensions.h"
#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/SmallDialogs.h"
#include "graphics/canvas/TurtleBatch.h"
#include "platform/system/Beep.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Extended codes that commands queue to the command window.
constexpr std::uint8_t kScanF9 = 67;
constexpr std::uint8_t kScanF10 = 68;
constexpr std::uint8_t kScanAltF9 = 112;

}  // namespace

ChooserAnswer TMainWindow::RunChooser(ChooserKey key, std::string_view word, bool commandMode) {
  if (chooserEntry_) return chooserEntry_(key, word, commandMode);
  if (key == ChooserKey::LineWord) return {true, {}};
  MessageBeep(0);
  return {};
}

void TMainWindow::QueueKey(std::uint8_t code) {
  text_->Send(WM_CHAR, 0, 1);
  text_->Send(WM_CHAR, code, 1);
}

void TMainWindow::QueueCode(std::uint8_t code) { text_->Send(WM_CHAR, code, 1); }

void TMainWindow::PassKey(std::uint16_t virtualKey, bool shift, bool ctrl) {
  LParam l = 1;
  if (shift) l |= kKeyShiftDown;
  if (ctrl) l |= kKeyCtrlDown;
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
  if (auto* menu = reinterpret_cast<Menu*>(m.wParam); menu != nullptr && menu != &SystemMenu()) EnableCommands(*menu);
  return 0;
}

void TMainWindow::EnableCommands(Menu& menu) {
  auto set = [&](std::uint16_t command, bool on) { menu.Enable(command, on ? MenuState::Enabled : MenuState::Grayed); };
  set(cmStop, ProgramRunning());
  set(cmRunStartup, runState_ == core::RunState::Idle);
  set(cmChooserPalette, chooserPalette_ != nullptr);
  // Printing is not available.
  for (std::uint16_t command : {202, 203, 206}) set(command, false);
  menu.Enable(207, MenuState::Disabled);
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

void TMainWindow::DoCommand(std::uint16_t command) {
  // The menu items the extension libraries added are theirs to carry out.
  if (command >= KW_FIRST_MENU_COMMAND && command <= KW_LAST_MENU_COMMAND) {
    kw_message message{Id(), platform::WM_COMMAND, command, 0, 0};
    if (L_ != nullptr) core::OfferDllMessage(*L_, message);
    return;
  }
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
      if (ProgramRunning()) StopRequest();
      break;
    case cmHideTurtles:
    case cmShowTurtles:
    case cmHideAllTurtles:
    case cmShowAllTurtles:
      // Not inside a turtle batch: a move in progress shows its turtles at
      // its own end.
      if (L_ != nullptr && !graphics::BatchOpen(*L_)) {
        const bool all = command == cmHideAllTurtles || command == cmShowAllTurtles;
        if (command == cmHideTurtles || command == cmHideAllTurtles) {
          graphics::HideAll(*L_, all);
        } else {
          graphics::ShowAll(*L_, all);
        }
      }
      break;
    case cmEnteredLines:
      RunBufDialog(this, enteredLines_);
      break;
    case cmAbout:
      ShowAboutDialog(this);
      break;
    case cmRunStartup:
      if (runState_ == core::RunState::Idle) StartAfterLoad(true);
      break;
    case cmChooserMenu:
      QueueKey(kScanAltF9);
      break;
    case cmChooser:
      QueueKey(kScanF9);
      break;
    case cmChooserPalette:
      if (runState_ == core::RunState::Running && fkeysVariant_ != 1) QueueKey(kScanF10);
      else if (chooserPalette_) chooserPalette_();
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
    default:
      // The commands of the dialogs, the files, the printer, the button bar
      // and the choosers come with them; their items stay greyed.
      break;
  }
}

}  // namespace kestrawn::environment
