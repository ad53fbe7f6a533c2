// The single entry to every input chooser: which chooser answers a
// primitive code, the registration of choosers, the result codes applied to
// the text, the popup menu of choosers, and the primitive chooser.
//
// How a chooser registers itself. A chooser is a ChooserRunner
// (choosers/ChooserRequest.h): it reads its request (the code, the flags,
// the word asked for), runs its dialog, writes its Logo text into the
// request and answers a result code. Its module offers one install
// function, for example
//
//     void InstallFileChoosers(ChooserDispatch& dispatch);
//
// which calls dispatch.Register(code, runner) for each code it answers,
// and InstallStandardChoosers (choosers/StandardChoosers.cpp) calls that
// function. The codes a chooser may be registered for, the condition under
// which it is used and the rule that turns its text into Logo text are the
// rows of kChooserRoutes (ChooserDispatch.cpp), the one table of them. A
// code whose chooser is not registered, or whose row's condition fails,
// is asked through the universal chooser.
//
// File choosers answer the chosen file's full host path in the request's
// text (image choosers add the chosen phases' text in its [phases]); the
// dispatch shortens the name and quotes it with the row's rule, so that
// every file word is built and escaped in one place. The other choosers
// answer their finished Logo text, and a name they splice into it goes
// through QuotedWord or EscapedName (choosers/LogoText.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "choosers/ChooserRequest.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::choosers {

// When a row's chooser is used; otherwise the universal chooser asks.
enum class RouteCondition : std::uint8_t {
  Always,
  MousePicking,   // the request allows picking in the graphics window
  OkEnabled,      // the request's OK button is enabled
  TurtleHasShape  // the current turtle has a shape (else nothing to ask)
};

// How a row's chooser's text becomes the answer.
enum class TextRule : std::uint8_t {
  AsGiven,
  Bracketed,   // debug: the typed text in brackets
  WaveFile,    // a quoted wave file name, short in the wave directory
  SaveScreen,  // a bitmap, or "#" and a project for a picture kept in one
  LoadScreen,  // a bitmap, or "#n" and a project
  LoadImage,   // a quoted shape file and the chosen phases
  ImageValue   // a variable, a file, or item or loadimage of chosen phases
};

struct ChooserRoute {
  std::uint16_t code;
  RouteCondition condition;
  TextRule rule;
};

// The row of [code], or null for a code that only the universal chooser
// asks for.
const ChooserRoute* FindChooserRoute(std::uint16_t code);

class ChooserDispatch {
 public:
  ChooserDispatch(core::Interp& L, environment::TMainWindow* main);

  // [runner] answers [code] from now on (a second registration replaces
  // the first). A code without a row is a fault of the caller's.
  void Register(std::uint16_t code, ChooserRunner runner);
  bool Registered(std::uint16_t code) const { return runners_.count(code) != 0; }

  // The chooser of a request: the extension libraries first, then the
  // built-in chooser. False when the user cancelled; the text is then
  // empty.
  bool RunChooser(ChooserRequest& request);
  // The same without the extension libraries.
  bool RunPrimitiveChooser(ChooserRequest& request);

  // The chooser for a word typed in the command line or an editor: its
  // primitive code (0 when it is none) and the word go to RunChooser.
  bool RunChooserForWord(platform::Window* parent, std::string_view word, ChooserFlags flags, std::string& text);

  // The popup menu of choosers at the mouse pointer, in insert mode; the
  // chosen chooser's text, or empty and false when nothing was chosen or
  // it was cancelled. [withoutMouseItems] leaves the pickers out.
  bool ChooserPopupMenu(platform::Window* parent, std::string& text, bool withoutMouseItems);

  // The primitive chooser: the instruction [name] and its chosen inputs as
  // a list; the empty list when cancelled; error 0x1502 when nothing can be
  // asked.
  core::Node ChooserPrimitive(core::Node name);

  ChooserContext& Context() { return context_; }

 private:
  std::int16_t RunRoute(const ChooserRoute& route, ChooserRequest& request);
  void ApplyTextRule(TextRule rule, ChooserRequest& request);
  bool Finish(std::int16_t result, ChooserRequest& request);

  ChooserContext context_;
  std::map<std::uint16_t, ChooserRunner> runners_;
};

// The built-in choosers of this library, and those of every module that
// registers more, entered into [dispatch].
void InstallStandardChoosers(ChooserDispatch& dispatch);

}  // namespace kestrawn::choosers
