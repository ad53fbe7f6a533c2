// The line editor's device in the environment.
#include "environment/CommandLineDevice.h"

#include "core/Interp.h"
#include "core/extensions/Extensions.h"
#include "environment/MainWindow.h"
#include "platform/system/Beep.h"
#include "platform/system/Clipboard.h"

namespace kestrawn::environment {

namespace {

// The message-box kind of the question beep.
constexpr int kQuestionBeep = 0x20;

}  // namespace

// Messages are handled while this waits, so window and interpreter state may have changed when it
// returns. An empty result means the window is gone.
std::optional<std::uint16_t> CommandLineDevice::ReadKey() { return main_.TextWindow().ReadKey(); }

void CommandLineDevice::Write(std::string_view text) { main_.TextWindow().WriteChars(text); }

void CommandLineDevice::GotoXY(int column, int row) { main_.TextWindow().GotoXY(column, row); }

int CommandLineDevice::WhereX() const { return main_.TextWindow().WhereX(); }

int CommandLineDevice::WhereY() const { return main_.TextWindow().WhereY(); }

// The size of the whole grid, not of the part that is scrolled into view.
int CommandLineDevice::Columns() const { return main_.TextWindow().Grid().Columns(); }

int CommandLineDevice::Rows() const { return main_.TextWindow().Grid().Rows(); }

void CommandLineDevice::Highlight(bool on) {
  if (on) {
    main_.TextWindow().HighlightOn();
  } else {
    main_.TextWindow().HighlightOff();
  }
}

// A clipboard without text reads as an empty string, so the editor needs no separate case.
std::string CommandLineDevice::ClipboardText() { return platform::GetClipboardText().value_or(""); }

void CommandLineDevice::SetClipboardText(std::string_view text) { platform::SetClipboardText(text); }

void CommandLineDevice::Beep() { platform::MessageBeep(0); }

ChooserAnswer CommandLineDevice::RunChooser(ChooserKey key, std::string_view word, bool commandMode) {
  return main_.RunChooser(key, word, commandMode);
}

void CommandLineDevice::ShowHelpForWord(std::string_view) { platform::MessageBeep(kQuestionBeep); }

// Posted rather than called, so the editor's current step finishes before the main window handles
// the close.
void CommandLineDevice::CloseMainWindow() { main_.Post(platform::WM_CLOSE); }

void CommandLineDevice::LineEntered(std::string_view line, bool log) {
  // Without an interpreter only the log part below runs. With one, the workspace is marked
  // modified and the line is passed on whatever [log] says.
  if (core::Interp* L = main_.Interpreter()) {
    L->workspace.environmentModified = true;
    core::CallDllHistLine(*L, line);
  }
  if (log) main_.EnteredLines().Append(line);
}

}  // namespace kestrawn::environment
