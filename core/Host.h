// What the interpreter needs of the program around it.
//
// The core holds no window, no terminal and no settings store of its own: it
// asks the host. The host's services are split by concern, one interface
// each under core/host/. A host has a text device and the session services
// below; every other service it either has or says, in its one accessor,
// that it has none (a null pointer). No service has a default: a host that
// forgets one does not compile. Where a service is missing, the primitive
// that needs it gives the answer its interface's header names.
//
// Every text crossing this interface is Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/host/BoxService.h"
#include "core/host/ChooserService.h"
#include "core/host/ClipboardService.h"
#include "core/host/EditorService.h"
#include "core/host/InputBoxService.h"
#include "core/host/InputDevice.h"
#include "core/host/MetricsService.h"
#include "core/host/PrintService.h"
#include "core/host/SoundService.h"
#include "core/host/TaskWindowService.h"
#include "core/host/TextDevice.h"
#include "core/host/WindowGeometry.h"
#include "core/host/WindowService.h"

namespace kestrawn::core {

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

  // The names under which the service types were first known.
  using MouseEvent = core::MouseEvent;
  using InputBoxRequest = core::InputBoxRequest;
  using WindowGeometry = core::WindowGeometry;
  using ScreenPoint = core::ScreenPoint;
  using CharSize = core::CharSize;
  using ClipboardFormat = core::ClipboardFormat;
  using TaskWindowRequest = core::TaskWindowRequest;
  using EditRequest = core::EditRequest;

  // ---- The session: every host has these ----

  virtual TextDevice& Text() = 0;

  // The close query of bye and the close command: answers when the close was
  // refused (a changed workspace, a note still playing); otherwise ends the
  // program by throwing ProgramEnd with the code.
  virtual void Close(int exitCode) = 0;

  // The system beep.
  virtual void Beep() = 0;
  // The run state around every line, and the busy cursor put back.
  virtual void SetRunState(RunState state) = 0;
  virtual void ResetBusyCursor() = 0;

  // Polled by the evaluator: lets window events through and answers whether
  // the user asked to stop.
  virtual bool StopRequested() = 0;

  // The wait of the wait primitive and of timed notes: [milliseconds] pass
  // while window events are let through. A stop request sets error 25 and
  // ends the wait early, as does an error that a handler set or the program
  // closing; the answer is then false.
  virtual bool WaitMilliseconds(std::uint32_t milliseconds) = 0;

  // A box for a failure after which the program cannot go on. The core ends
  // the program itself once the box is closed.
  virtual void ShowFatalBox(std::string_view text, std::string_view caption) = 0;

  // A profile string of the user's settings ([intl] sDecimal and the like).
  virtual std::string ProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback) = 0;

  // ---- Services a host may lack: null when it has none ----

  // Keys and mouse events.
  virtual InputDevice* Input() = 0;
  // Message boxes and questions.
  virtual BoxService* Boxes() = 0;
  // The input box and the message box of the program's dialogs.
  virtual InputBoxService* InputBoxes() = 0;
  // The main window: layouts, the bar, placement, screen points.
  virtual WindowService* Windows() = 0;
  virtual ClipboardService* Clipboard() = 0;
  virtual MetricsService* Metrics() = 0;
  // The chooser palette and the chooser primitive.
  virtual ChooserService* Choosers() = 0;
  virtual TaskWindowService* TaskWindows() = 0;
  virtual PrintService* Printer() = 0;
  // The text editor of edit and editfile.
  virtual EditorService* Editor() = 0;
  // The speaker, the MIDI synthesizer and wave files.
  virtual SoundService* Sound() = 0;
};

}  // namespace kestrawn::core
