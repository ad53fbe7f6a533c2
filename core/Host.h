// What the interpreter needs of the program around it.
//
// The core holds no window, no terminal and no settings store of its own: it
// asks the host. The console program's host is a text device over standard
// input and output; the windowed environment's host is built on its windows.
// Every text crossing this interface is Windows-1252.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

enum class RunState : std::uint8_t { None = 0, Idle = 1, Running = 2, RunTime = 3 };

// Thrown to end the program: the outermost frame of the executable catches
// it, runs the exit procedures and returns the code from main. Only the top
// of the interpreter's stack may see it; it passes through every catch frame.
struct ProgramEnd {
  int code = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // The command window's text device. ReadLine answers nullopt at the end of
  // input, which ends the program like bye.
  virtual void WriteText(std::string_view text) = 0;
  virtual std::optional<std::string> ReadLine() = 0;

  // Colour attribute of the text device: background in the high nibble, text
  // colour in the low nibble (standard colour numbers).
  virtual std::uint8_t TextAttribute() { return 0xF0; }
  virtual void SetTextAttribute(std::uint8_t) {}

  // The close query of bye and the close command: answers when the close was
  // refused (a changed workspace, a note still playing); otherwise ends the
  // program by throwing ProgramEnd with the code.
  virtual void Close(int exitCode) { throw ProgramEnd{exitCode}; }

  virtual void Beep() {}
  virtual void SetRunState(RunState) {}
  virtual void ResetBusyCursor() {}

  // Polled by the evaluator: lets window events through and answers whether
  // the user asked to stop.
  virtual bool StopRequested() { return false; }

  // The stop/error dialog of a reported error.
  virtual void ShowErrorDialog(std::string_view title, std::string_view message,
                               std::string_view detail) {}

  // After every error report: the command window is shown when only the
  // graphics were, and keys typed ahead are dropped.
  virtual void ShowCommandWindow() {}
  virtual void ClearTypeAhead() {}

  // A yes/no question with a caption; true only for yes. A host that cannot
  // ask answers no, which leaves things as they are.
  virtual bool AskYesNo(std::string_view text, std::string_view caption) { return false; }

  // A box for a failure after which the program cannot go on. The core ends
  // the program itself once the box is closed.
  virtual void ShowFatalBox(std::string_view text, std::string_view caption) = 0;

  // A profile string of the user's settings ([intl] sDecimal and the like).
  virtual std::string ProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback) {
    return std::string(fallback);
  }

  // ---- Text input and output services ----

  // The line editor: shows [prompt] on the text device and reads one line
  // with echo. [command] enables the input chooser on Enter; [log] enters the
  // line into the entered-lines log. nullopt at the end of input.
  virtual std::optional<std::string> EditLine(std::string_view prompt, bool command, bool log) {
    WriteText(prompt);
    return ReadLine();
  }

  // The command window's key queue: whether an entry waits (letting window
  // events through first), the next queue word (waiting; nullopt when no key
  // can come any more), and emptying the queue. An extended key is the word
  // 0 followed by a word holding Shift (256) plus the key code.
  virtual bool KeyPressed() { return false; }
  virtual std::optional<std::uint16_t> ReadKey() { return std::nullopt; }
  virtual void ClearKeys() {}

  // The graphics window's mouse events: kind 0 press, 1 move while pressed,
  // 2 release, 3 a box value changed by the mouse; the point in canvas
  // pixels and in turtle coordinates (y up).
  struct MouseEvent {
    std::uint8_t kind = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    double turtleX = 0;
    double turtleY = 0;
  };
  virtual std::optional<MouseEvent> TakeMouseEvent() { return std::nullopt; }
  virtual bool MouseEventPending() { return false; }
  virtual void ClearMouseEvents() {}

  // Waits, letting window events through, until a key or a mouse event may
  // be waiting; false when neither can come any more.
  virtual bool WaitForKeyOrMouse() { return false; }

  // The command window's grid: clearing it, its size in characters, and the
  // cursor (1-based column and row).
  virtual void ClearText() {}
  virtual std::uint16_t TextColumns() { return 80; }
  virtual std::uint16_t TextRows() { return 25; }
  virtual void SetCursor(std::uint16_t column, std::uint16_t row) {}
  virtual std::uint16_t CursorColumn() { return 1; }
  virtual std::uint16_t CursorRow() { return 1; }

  // The clipboard's text (empty when it holds none) and replacing it.
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(std::string_view text) {}

  // On-screen text boxes that print-to writes into: whether [name] names a
  // turtle that is a box, and making the turtle of that name a text box
  // (false when there is no such turtle).
  virtual bool IsTextBox(std::string_view name) { return false; }
  virtual bool MakeTextBox(std::string_view name) { return false; }

  // The input box of readlistdialog and the message box of messagebox.
  // Colours are standard colour numbers, -1 for the default; a coordinate
  // of -32768 keeps the dialog's own, a height of 0 fits the edit line.
  struct InputBoxRequest {
    std::string message;
    std::string caption;
    std::string initialText;
    std::int16_t x = -32768, y = -32768, width = -32768, height = -32768;
    std::uint8_t frameKind = 0;
    std::int16_t dialogBack = -1, dialogText = -1, editBack = -1, editText = -1;
  };
  // The typed text after OK; nullopt when the box was closed otherwise
  // (the caller then keeps the initial text). The host keeps the box open
  // while the typed text does not read as a list (core/reader/Reader.h).
  virtual std::optional<std::string> InputBox(const InputBoxRequest& request) { return std::nullopt; }
  virtual void MessageBox(const InputBoxRequest& request) {}

  // Prints the command window: [how] 0 asks in the usual way, 1 and 2 are
  // printtext's true and false.
  virtual void PrintCommandWindow(std::uint8_t how) {}

  // ---- The windows that file primitives reach: the chooser palette, task
  // windows, the main window's placement, the mouse ----

  // Data of a registered clipboard format ("LOGOPROJECT"); nullopt when the
  // clipboard cannot be opened or holds no such data.
  virtual std::optional<std::string> ClipboardData(std::string_view format) { return std::nullopt; }

  // A window's place and size in screen pixels, with its caption.
  struct WindowGeometry {
    std::int16_t x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    bool captionGiven = false;  // set: apply `caption` (empty: no caption bar)
  };

  // The chooser palette's buttons as Logo values (setbuttons and buttons).
  // [index] 0 stands for every button: [descriptions] is then a list of
  // button descriptions (the empty list empties every button); 1 to 30 is
  // one button and its one description. ChooserButtons answers the list form
  // (kNil while the host has no palette: no buttons). Errors go through the
  // interpreter's error state.
  virtual void SetChooserButtons(Interp& L, std::uint8_t index, Node descriptions) {}
  virtual Node ChooserButtons(Interp& L, std::uint8_t index) { return kNil; }
  virtual void ShowChooserPalette(bool show) {}
  // setbuttonssize: the palette placed by the program, or rebuilt at its
  // default place; buttonssize reads the place, and whether it is shown.
  virtual void SetChooserPaletteGeometry(const WindowGeometry& geometry) {}
  virtual void RebuildChooserPalette() {}
  virtual WindowGeometry ChooserPaletteGeometry() { return {}; }
  virtual bool ChooserPaletteShown() { return false; }

  // Task windows: showing the file [name] (a complete file name), with a
  // geometry and frame kind 0..3 when [placed]; closing the window of a file,
  // or every task window for an empty name.
  struct TaskWindowRequest {
    std::string name;
    bool placed = false;
    WindowGeometry geometry;
    std::uint8_t kind = 0;
  };
  virtual void OpenTaskWindow(const TaskWindowRequest& request) {}
  virtual void CloseTaskWindow(std::string_view name) {}

  // The main window: maximised, or placed with a show command (the platform's
  // show codes 1 normal, 2 minimised, 3 maximised, 4 shown without
  // activation, 7 minimised without activation) and a caption when given.
  virtual void MaximizeMainWindow() {}
  virtual void PlaceMainWindow(const WindowGeometry& geometry, std::uint8_t showCommand) {}
  // The main window's place, caption and show command (0 when unknown).
  virtual WindowGeometry MainWindowGeometry() { return {}; }
  virtual std::uint8_t MainWindowShowCommand() { return 0; }

  // A system metric of the platform by its index (0 the screen width, 1 its
  // height, 4 the caption height, 15 the menu height, 32 and 33 the frame's
  // width and height); 0 when the host does not know it.
  virtual std::int32_t SystemMetric(std::uint16_t index) { return 0; }

  // The screen point of a point of the graphics window in turtle
  // coordinates (y up), or of the canvas's top-left corner when [corner];
  // nullopt while there is no graphics window.
  struct ScreenPoint {
    std::int32_t x = 0, y = 0;
  };
  virtual std::optional<ScreenPoint> GraphicsToScreen(bool corner, double x, double y) { return std::nullopt; }
  virtual void SetMousePosition(std::int32_t x, std::int32_t y) {}

  // The chooser primitive: the input chooser of the primitive or procedure
  // [name], answering its text as a list; kNil while the host has no
  // choosers. Errors go through the interpreter's error state.
  virtual Node ChooserPrimitive(Interp& L, Node name) { return kNil; }

  // The size of the character "X" in the system's fixed-pitch font, and the
  // height of the button bar (40 while it shows, 0 while hidden or absent);
  // a host without windows answers the console's own: one character, no bar.
  struct CharSize {
    std::int32_t width = 1, height = 1;
  };
  virtual CharSize FixedFontCharSize() { return {}; }
  virtual std::int32_t ButtonBarHeight() { return 0; }

  // The formats on the clipboard, in the order the platform lists them: a
  // registered format by its name, a standard one by its number (the name
  // empty). nullopt when the clipboard cannot be opened.
  struct ClipboardFormat {
    std::uint32_t number = 0;
    std::string name;
  };
  virtual std::optional<std::vector<ClipboardFormat>> ClipboardFormats() { return std::nullopt; }
};

}  // namespace kestrawn::core
