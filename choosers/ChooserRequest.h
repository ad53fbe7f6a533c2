// What a chooser is asked and what it answers: the result codes, the
// request's flags, the text it hands back, and the signature every chooser
// has.
//
// A chooser asks for the inputs of one primitive and answers Logo text,
// never a value. Everything a chooser needs to know about its caller comes
// in the request it is given; nothing is kept between requests, so a
// chooser that opens another (the command chooser opening a primitive's
// own) cannot leave its flags behind for the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kestrawn::core {
struct Interp;
}
namespace kestrawn::platform {
class Window;
}
namespace kestrawn::environment {
class TMainWindow;
}

namespace kestrawn::choosers {

// Result codes of a chooser and of the dispatch. The run code is the run
// button's control id, the help code the help button's.
enum ChooserResult : std::int16_t {
  crOk = 1,             // insert the text as the chooser made it
  crCancel = 2,         // cancelled: the text is emptied
  crRun = 107,          // run: a carriage return follows when asked for
  crNothingToAsk = 132  // the primitive has no input that can be asked
};

// The control ids every chooser dialog shares.
inline constexpr int kRunButton = 107;
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;
inline constexpr int kHelpButton = 132;

struct ChooserFlags {
  // A word with nothing to ask opens the command chooser instead.
  bool allowCommandList = false;
  // A run answer gets a carriage return appended.
  bool runAddsReturn = false;
  bool runEnabled = false;  // the run button is enabled
  bool okEnabled = false;   // the OK (insert) button is enabled
  // The graphics window may not be used to pick points, distances or
  // rectangles (the caller is itself a dialog or an editor).
  bool noMousePick = false;
};

// The insert mode of the popup menu and the editor: no run button, OK on.
inline constexpr ChooserFlags kInsertMode{false, false, false, true, true};

struct ChooserRequest {
  // The owner of the chooser's dialog; the main window when null.
  platform::Window* parent = nullptr;
  // The primitive code asked for; 0 for a procedure (or a word that is
  // neither), whose name is then in [text].
  std::uint16_t code = 0;
  ChooserFlags flags;
  // On entry the word asked for (a primitive's or procedure's name), or
  // empty; on return the chooser's Logo text, or empty.
  std::string text;
  // Image choosers: the text of the phases chosen, empty when none were
  // (the dispatch turns it into the loadimage or item form).
  std::string phases;
};

// What a chooser reaches besides its request: the interpreter (the current
// turtle, the paths, the dictionary) and the main window (the default
// parent, the run state). [main] is null where no windows exist.
struct ChooserContext {
  core::Interp& L;
  environment::TMainWindow* main = nullptr;
};

// A chooser: asks, writes its Logo text into [request].text and answers a
// ChooserResult. It may also answer crNothingToAsk when it finds nothing it
// can show.
using ChooserRunner = std::function<std::int16_t(ChooserContext& context, ChooserRequest& request)>;

}  // namespace kestrawn::choosers
