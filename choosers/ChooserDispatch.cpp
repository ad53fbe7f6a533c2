// The chooser dispatch: the table of chooser codes, the registered
// choosers, the text rules and result codes, the popup menu and the
// primitive chooser.
#include "choosers/ChooserDispatch.h"

#include <array>
#include <cstdlib>
#include <iterator>

#include "choosers/CommandChoosers.h"
#include "choosers/LogoText.h"
#include "choosers/UniversalChooser.h"
#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/extensions/Extensions.h"
#include "core/heap/Roots.h"
#include "core/reader/Reader.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Words.h"
#include "environment/MainWindow.h"
#include "graphics/turtles/TurtleGetters.h"
#include "platform/system/Menu.h"
#include "platform/window/MenuView.h"

namespace kestrawn::choosers {

namespace {

using RC = RouteCondition;
using TR = TextRule;

// The codes that have a chooser of their own, in code order.
constexpr ChooserRoute kChooserRoutes[] = {
    {57, RC::Always, TR::Bracketed},         // debug
    {82, RC::Always, TR::AsGiven},           // settc
    {140, RC::Always, TR::WaveFile},         // playwave
    {151, RC::MousePicking, TR::AsGiven},    // forward
    {152, RC::Always, TR::AsGiven},          // left
    {153, RC::Always, TR::AsGiven},          // right
    {155, RC::MousePicking, TR::AsGiven},    // back
    {165, RC::Always, TR::AsGiven},          // setheading
    {166, RC::Always, TR::AsGiven},          // setpencolor
    {167, RC::MousePicking, TR::AsGiven},    // setpos
    {169, RC::MousePicking, TR::AsGiven},    // setxy
    {173, RC::Always, TR::ImageValue},       // setshape
    {174, RC::Always, TR::AsGiven},          // setpenwidth
    {182, RC::Always, TR::AsGiven},          // maketurtle
    {184, RC::Always, TR::ImageValue},       // putimage
    {185, RC::MousePicking, TR::AsGiven},    // getimage
    {186, RC::Always, TR::LoadImage},        // loadimage
    {188, RC::Always, TR::AsGiven},          // setpattern
    {196, RC::OkEnabled, TR::AsGiven},       // window
    {197, RC::OkEnabled, TR::AsGiven},       // wrap
    {200, RC::Always, TR::AsGiven},          // setfillcolor
    {202, RC::Always, TR::AsGiven},          // setfillpattern
    {208, RC::Always, TR::AsGiven},          // setbackground
    {211, RC::Always, TR::AsGiven},          // ttext
    {212, RC::Always, TR::AsGiven},          // setttext
    {215, RC::Always, TR::SaveScreen},       // savescreen
    {216, RC::Always, TR::LoadScreen},       // loadscreen
    {229, RC::TurtleHasShape, TR::AsGiven},  // setphase
    {235, RC::Always, TR::ImageValue},       // setmousecursor
    {243, RC::Always, TR::AsGiven},          // setshapecolor
    {247, RC::MousePicking, TR::AsGiven},    // inside?
    {248, RC::MousePicking, TR::AsGiven},    // outside?
};

// Item and loadimage are needed only to spell their names into an answer; the other three are also
// entries of the popup menu.
constexpr std::uint16_t kCodeItem = 103;
constexpr std::uint16_t kCodeLoadimage = 186;
constexpr std::uint16_t kCodeSetshape = 173;
constexpr std::uint16_t kCodeWave = 140;
constexpr std::uint16_t kCodeLoadscreen = 216;
constexpr std::uint16_t kErrNothingToAsk = 0x1502;
constexpr char kEscape = 27;
constexpr char kReturn = 13;

bool ConditionHolds(ChooserContext& c, RouteCondition condition, const ChooserFlags& flags) {
  switch (condition) {
    case RC::Always: return true;
    case RC::MousePicking: return !flags.noMousePick;
    case RC::OkEnabled: return flags.okEnabled;
    case RC::TurtleHasShape: {
      std::uint8_t phase = 0;
      // The phase is an output the call requires; only whether a shape exists matters here.
      return graphics::CurrentShape(c.L, phase) != core::kNil;
    }
  }
  return false;
}

// The part of [name] that names a picture in a project ("#" and its
// digits), or empty.
std::string PictureNumberPrefix(const std::string& name, bool withDigits) {
  if (name.empty() || name[0] != '#') return {};
  std::size_t end = 1;
  // For "#12a.lgp" this gives "#12" when digits are wanted and "#" when they are not, in which
  // case "12a.lgp" stays whole as the file name.
  if (withDigits)
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  return name.substr(0, end);
}

// A window that owns the popup menu, so that the chosen item's command is
// posted to nobody that acts on it.
class PopupOwner : public platform::Window {
 public:
  PopupOwner() : Window(nullptr, {}, platform::WS_POPUP, platform::Rect{0, 0, 0, 0}) {}
};

}  // namespace

// The answer points into the constant table, so it stays valid for the whole run and may be kept.
const ChooserRoute* FindChooserRoute(std::uint16_t code) {
  for (const ChooserRoute& r : kChooserRoutes)
    if (r.code == code) return &r;
  return nullptr;
}

ChooserDispatch::ChooserDispatch(core::Interp& L, environment::TMainWindow* main) : context_{L, main} {}

void ChooserDispatch::Register(std::uint16_t code, ChooserRunner runner) {
  // RunRoute is only reached through a row, so a runner stored under a code without one could
  // never be called from there.
  if (FindChooserRoute(code) == nullptr) std::abort();  // no row: a fault of the caller's
  runners_[code] = std::move(runner);
}

bool ChooserDispatch::RunChooser(ChooserRequest& request) {
  const ChooserFlags& f = request.flags;
  // The extension libraries get a window id rather than a pointer: the asking window's, else the
  // main window's, else 0.
  const std::uint32_t owner = request.parent != nullptr ? request.parent->Id()
                              : context_.main != nullptr ? context_.main->Id()
                                                         : 0;
  std::optional<std::int16_t> handled =
      core::CallDllChoosers(context_.L, owner, request.code, request.text,
                            {f.allowCommandList, f.runAddsReturn, f.runEnabled, f.okEnabled, f.noMousePick});
  if (handled) {
    // A library's text is final: neither the row's text rule nor Finish is applied to it, so no
    // carriage return is added here. The library is told of runAddsReturn through the flags
    // instead.
    if (*handled != crCancel) return true;
    request.text.clear();
    return false;
  }
  return RunPrimitiveChooser(request);
}

// Answers -1 when this row cannot serve the request, which sends RunPrimitiveChooser on to the
// universal chooser. That value is separate from the chooser's own result codes.
std::int16_t ChooserDispatch::RunRoute(const ChooserRoute& route, ChooserRequest& request) {
  auto runner = runners_.find(route.code);
  if (runner == runners_.end()) return -1;
  // A turtle without a shape has no phase to choose, so that case ends as "nothing to ask"; the
  // other failed conditions still leave the universal chooser a chance.
  if (!ConditionHolds(context_, route.condition, request.flags))
    return route.condition == RC::TurtleHasShape ? crNothingToAsk : -1;
  // The image rules append whatever is in phases, so a value left over from before would end up in
  // the new answer.
  request.phases.clear();
  std::int16_t result = runner->second(context_, request);
  // Without this test a cancelled debug chooser would still get its brackets and answer "[]"
  // instead of nothing.
  if (result != crCancel && result != crNothingToAsk) ApplyTextRule(route.rule, request);
  return result;
}

bool ChooserDispatch::RunPrimitiveChooser(ChooserRequest& request) {
  // Done before any runner is called, so that each dialog opened below has the main window as
  // parent when the caller named none.
  if (request.parent == nullptr) request.parent = context_.main;
  std::int16_t result = -1;
  if (const ChooserRoute* route = FindChooserRoute(request.code)) result = RunRoute(*route, request);
  // The order matters: the row's own chooser, then the universal one for -1, and the command list
  // only if the result is then "nothing to ask" and the caller allows it. The last chooser to run
  // decides the result that Finish sees.
  if (result == -1) result = RunUniversalChooser(context_, request, crOk);
  if (result == crNothingToAsk && request.flags.allowCommandList) result = RunCommandChooser(*this, request);
  return Finish(result, request);
}

// Turns a result code into the caller's yes or no. "Nothing to ask" is a yes with empty text, so
// the caller goes on with the word as it stands; a cancel is a no with empty text.
bool ChooserDispatch::Finish(std::int16_t result, ChooserRequest& request) {
  switch (result) {
    case crOk:
      return true;
    case crRun:
      // The return is added after the text rule has run, so it follows the closing bracket or
      // quoted word and does not become part of it.
      if (request.flags.runAddsReturn) request.text += kReturn;
      return true;
    case crNothingToAsk:
      request.text.clear();
      return true;
    // Takes crCancel and also any code not listed above.
    default:
      request.text.clear();
      // A chooser that could only run, opened from the idle command line,
      // clears the line it was asked from when cancelled.
      if (!request.flags.okEnabled && !request.flags.noMousePick && context_.main != nullptr &&
          context_.main->RunState() == core::RunState::Idle)
        context_.main->QueueCode(kEscape);
      return false;
  }
}

void ChooserDispatch::ApplyTextRule(TextRule rule, ChooserRequest& request) {
  core::FilesState& paths = context_.L.files;
  const std::string& home = paths.defaultDir;
  std::string& text = request.text;
  // All file rules shorten alike and differ only in the directory and extension they pass; the
  // default directory is common to them.
  auto shorten = [&](const std::string& name, const std::string& dir, std::string_view ext) {
    return ShortenFileName(name, dir, ext, home);
  };
  switch (rule) {
    case TR::AsGiven:
      return;
    case TR::Bracketed:
      text = "[" + text + "]";
      return;
    case TR::WaveFile:
      text = QuotedWord(shorten(text, paths.wavePath, ".wav"));
      return;
    case TR::SaveScreen:
    case TR::LoadScreen: {
      // The marker is taken off before shortening, because the rest alone is the file's path. For
      // loading, "#2" followed by a path is split into "#2" and the path, the path is shortened
      // against the project directory, and the two are joined again. Only then is the whole
      // quoted, so marker and name form one word.
      std::string prefix = PictureNumberPrefix(text, rule == TR::LoadScreen);
      if (!prefix.empty())
        text = prefix + shorten(text.substr(prefix.size()), paths.projectPath, ".lgp");
      else
        text = shorten(text, paths.screenPath, ".bmp");
      text = QuotedWord(text);
      return;
    }
    case TR::LoadImage:
      text = QuotedWord(shorten(text, paths.imagePath, ".lgw"));
      // The phases stay outside the quoted word, since they are a separate input.
      if (!request.phases.empty()) text += " " + request.phases;
      return;
    case TR::ImageValue:
      // A leading colon marks a variable. It is cut off before escaping and put back afterwards,
      // so it keeps its meaning. For ":cat" with phases "2" the answer is item, 2, :cat; without
      // phases it is just :cat.
      if (!text.empty() && text[0] == ':') {
        std::string variable = ":" + EscapedName(std::string_view(text).substr(1));
        text = request.phases.empty()
                   ? variable
                   : core::NameOfCode(context_.L, kCodeItem, core::PrimitiveLanguage(context_.L)) + " " + request.phases + " " + variable;
      } else {
        // For a file the phases come last: loadimage, the quoted file, then the phases. The
        // primitive's name is fetched in the current primitive language, so it is not written as a
        // fixed string.
        std::string file = QuotedWord(shorten(text, paths.imagePath, ".lgw"));
        text = request.phases.empty()
                   ? file
                   : core::NameOfCode(context_.L, kCodeLoadimage, core::PrimitiveLanguage(context_.L)) + " " + file + " " + request.phases;
      }
      return;
  }
}

bool ChooserDispatch::RunChooserForWord(platform::Window* parent, std::string_view word, ChooserFlags flags,
                                        std::string& text) {
  ChooserRequest request;
  request.parent = parent;
  request.flags = flags;
  request.text = std::string(word);
  // An empty or unknown word leaves the code as the request was created with, and the request
  // still runs, so the later choosers decide what to offer.
  if (!word.empty()) {
    core::Node record = core::FindWordByName(context_.L, word);
    if (record != core::kNil) request.code = core::At<core::WordRecord>(context_.L, record)->code;
  }
  bool answer = RunChooser(request);
  // Also done after a cancel: RunChooser has emptied the request's text by then, so the caller's
  // old text never survives.
  text = std::move(request.text);
  return answer;
}

bool ChooserDispatch::ChooserPopupMenu(platform::Window* parent, std::string& text, bool withoutMouseItems) {
  core::Interp& L = context_.L;
  platform::Menu menu;
  // Only the choosers that are there are offered.
  bool mouseItems = false;
  auto item = [&](std::uint16_t code, std::string label) {
    if (!Registered(code)) return;
    // The separator is added just before the first mouse item that is really registered, so the
    // menu does not end in a stray line when there are none.
    if (code == 151 || code == 167 || code == 169 || code == 196) {
      if (!mouseItems) menu.AppendSeparator();
      mouseItems = true;
    }
    // The item's id is the primitive code itself, which is why the chosen id can serve directly as
    // the request's code below.
    menu.Append(0, code, std::move(label));
  };
  item(166, core::FetchText(L, 25));
  item(243, core::FetchText(L, 25) + " 16");
  item(165, core::FetchText(L, 30));
  item(174, core::FetchText(L, 28));
  item(188, core::FetchText(L, 27));
  item(202, core::FetchText(L, 29));
  item(kCodeSetshape, core::FetchText(L, 33));
  item(kCodeWave, core::FetchText(L, 41));
  item(kCodeLoadscreen, core::FetchText(L, 43));
  if (!withoutMouseItems) {
    item(151, core::MessageText(L, 82));
    item(169, core::MessageText(L, 81) + " X Y");
    item(167, core::MessageText(L, 81) + " [X Y]");
    item(196, core::FetchText(L, 188));
  }
  // Zero stands for no choice. It also remains when the owner window cannot be created, and both
  // cases end as a cancel.
  int chosen = 0;
  {
    // The block destroys the owner window before the chosen chooser opens its dialog.
    PopupOwner owner;
    if (owner.Create()) chosen = platform::TrackPopupMenu(menu, platform::GetCursorPos(), owner);
  }

  ChooserRequest request;
  request.parent = parent;
  request.code = static_cast<std::uint16_t>(chosen);
  request.flags = kInsertMode;
  // The flag must be in the request too, not only in the menu, because ConditionHolds and the
  // choosers read it from there.
  request.flags.noMousePick = withoutMouseItems;
  std::int16_t result = crCancel;
  const ChooserRoute* route = chosen != 0 ? FindChooserRoute(request.code) : nullptr;
  if (route != nullptr && Registered(request.code)) {
    if (request.code == kCodeSetshape) {
      // The shape item answers the file and its phases alone, without the
      // primitive names that the setshape chooser puts around them.
      result = runners_[request.code](context_, request);
      // With ":cat" and phases "2" the answer here is ":cat 2", where the row's rule would give
      // item, 2, :cat. An empty text is left alone, so that it is not turned into a quoted empty
      // name.
      if (result != crCancel && !request.text.empty()) {
        if (request.text[0] == ':')
          request.text = ":" + EscapedName(std::string_view(request.text).substr(1));
        else
          request.text = QuotedWord(ShortenFileName(request.text, L.files.imagePath, ".lgw", L.files.defaultDir));
        if (!request.phases.empty()) request.text += " " + request.phases;
      }
    } else {
      result = RunRoute(*route, request);
    }
  }
  // The menu has no fallback to the universal chooser, so -1 counts as a cancel here. Finish is
  // not called either, which means no carriage return is added and no escape is queued.
  if (result == crCancel || result == -1) {
    text.clear();
    return false;
  }
  text = std::move(request.text);
  return true;
}

core::Node ChooserDispatch::ChooserPrimitive(core::Node input) {
  core::Interp& L = context_.L;
  if (core::CheckNotPicture(L, input)) return L.emptyList;
  const std::string name = core::WordText(L, input);
  ChooserRequest request;
  request.parent = context_.main;
  request.text = name;
  // Only running is enabled: there is no command list to fall back on, and no carriage return is
  // added that would get into the parsed list.
  request.flags = ChooserFlags{false, false, true, false, false};
  bool asked = false;
  core::Node record = core::FindWordByName(L, name);
  if (record != core::kNil) {
    const std::uint16_t code = core::At<core::WordRecord>(L, record)->code;
    // A known word without a primitive code goes straight to the universal chooser, past the
    // extension libraries and the table of rows.
    if (code == 0) {
      std::int16_t result = RunUniversalChooser(context_, request, crNothingToAsk);
      if (result == crCancel) return L.emptyList;
      asked = result != crNothingToAsk;
    } else if (core::PrimitiveArgMask(code) != core::kNoChooser) {
      request.code = code;
      if (!RunChooser(request)) return L.emptyList;
      asked = true;
    }
  }
  // Reached for an unknown word, for a primitive whose argument mask is kNoChooser, and for a code
  // 0 word with nothing to ask. A cancel has already returned the empty list without setting this
  // error.
  if (!asked) {
    core::SetError(L, kErrNothingToAsk, input);
    return L.emptyList;
  }
  // The name is put in front of the chosen text before parsing: "left" with the answer "90"
  // becomes the list [left 90]. If an error is set after parsing, the list is dropped and the
  // empty one answered.
  core::Node list = core::ParseTextToList(L, name + " " + request.text);
  return L.errors.code == 0 ? list : L.emptyList;
}

}  // namespace kestrawn::choosers
