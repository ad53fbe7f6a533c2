// Error state, message templates and the error reporter.
#include "core/errors/Errors.h"

#include <cstdio>
#include <cstdlib>

#include "core/Interp.h"
#include "core/errors/Fatal.h"
#include "core/extensions/Extensions.h"
#include "core/heap/Allocator.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/text/StringUtil.h"
#include "core/text/Texts.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// Limits handed to L.out.limit for one printed value: 33 for a value inside a message, 90 for the
// list of a user error. A limit of 0 means no limit, and a limit found at 1 after printing means
// the value was cut.
constexpr std::uint16_t kLimitInMessage = 33;
constexpr std::uint16_t kLimitThrown = 90;
constexpr std::uint8_t kErrorAllElements = 48;  // prints its datum whole

// The low byte picks the message group and the high byte the detail line: 0x0215 is error 21 with
// qualifier 2.
std::uint8_t Number(std::uint16_t code) { return static_cast<std::uint8_t>(code & 0xFF); }

// Reads the error groups from texts 601 on: each group runs to a text that
// begins with '@'.
void IndexErrorGroups(Interp& L) {
  auto& groups = L.errors.groups;
  groups.clear();
  std::int16_t count = 0;
  int fault;
  std::string countText = FetchText(L, kTextErrorCount);
  // A count text that is missing, unreadable or negative leaves the table empty, which
  // ErrorMessageText has to allow for.
  if (!TextToInt(countText, count, fault) || count < 0) count = 0;
  std::vector<std::uint16_t> group;
  for (int i = 0; i < count; ++i) {
    auto number = static_cast<std::uint16_t>(kTextFirstError + i);
    group.push_back(number);
    std::string t = FetchText(L, number);
    // The '@' text is already in the group at this point, so each group closed here has at least
    // one entry. Texts 601, 602 and 603 with '@' in 603 become the group {601, 602, 603}.
    if (!t.empty() && t[0] == '@') {
      groups.push_back(std::move(group));
      group.clear();
    }
  }
  // Texts after the last '@' still form a group, one without a terminator.
  if (!group.empty()) groups.push_back(std::move(group));
}

void PrintPrintForm(Interp& L, Node v) {
  if (v != kNil && TagOf(L, v) == Tag::List) PrintListContents(L, v);
  else PrintValue(L, v);
}

// Counts from 0. Answers kNil for a value that is not a list, for a list that is too short, and
// for the empty list, which is a node whose first and rest are both kNil.
Node NthElement(Interp& L, Node list, int n) {
  if (list == kNil || TagOf(L, list) != Tag::List) return kNil;
  for (Node c = list; c != kNil; c = At<ListNode>(L, c)->rest, --n) {
    auto* l = At<ListNode>(L, c);
    if (l->first == kNil && l->rest == kNil) return kNil;
    if (n == 0) return l->first;
  }
  return kNil;
}

}  // namespace

bool SetError(Interp& L, std::uint16_t code, Node datum) {
  // The first error wins: later ones are dropped until the code is cleared, so a follow-on failure
  // cannot hide its cause.
  if (L.errors.code != 0) return false;
  L.errors.code = code;
  L.errors.datum = datum == kNil ? L.emptyList : datum;
  return true;
}

bool SetError(Interp& L, std::uint16_t code) { return SetError(L, code, L.emptyList); }

void InitErrorState(Interp& L) {
  ErrorState& e = L.errors;
  e.last.code = 0;
  e.last.datum = e.last.procedure = e.datum = L.emptyList;
  e.code = 0;
  e.thrown = kNil;
  e.primitive = 0;
  // The fields are registered by address, so the nodes they hold stay reachable, and L.errors must
  // not move afterwards.
  L.roots.temp.push_back(&e.last.datum);
  L.roots.temp.push_back(&e.last.procedure);
  L.roots.temp.push_back(&e.datum);
  L.roots.temp.push_back(&e.thrown);
  IndexErrorGroups(L);
}

ErrorText ErrorMessageText(const Interp& L, std::uint16_t code) {
  // An extension library may supply its own text for the code; the built-in groups are asked only
  // when it does not.
  if (ErrorText own; CallDllErrorRec(L, code, own)) return own;
  const auto& groups = L.errors.groups;
  std::size_t n = Number(code);
  std::size_t qualifier = code >> 8;
  auto empty = [&](std::size_t g) {
    return g == 0 || g > groups.size() || FetchText(L, groups[g - 1][0]).starts_with('@');
  };
  // Error 0, a number past the table and a group holding nothing but its '@' text all fall back to
  // error 1, without a qualifier.
  if (empty(n)) {
    n = 1;
    qualifier = 0;
  }
  ErrorText text;
  if (groups.empty()) return text;
  const auto& group = groups[n - 1];
  text.message = FetchText(L, group[0]);
  // Entry 0 is the message, so qualifier 0 picks entry 1, qualifier 1 entry 2, and so on. A
  // qualifier past the group gives no detail, nor does one that lands on a bare '@'.
  if (qualifier + 1 < group.size()) {
    std::string detail = FetchText(L, group[qualifier + 1]);
    if (detail != "@") text.detail = detail;
  }
  return text;
}

std::string ErrorTitleText(const Interp& L, TitleKind kind) {
  if (std::string own; CallDllErrorTitle(L, static_cast<std::uint8_t>(kind), own)) return own;
  return FetchText(L, static_cast<std::uint16_t>(kTextErrorTitles + static_cast<int>(kind)));
}

void ExpandErrorTemplate(Interp& L, std::string_view t) {
  ErrorState& e = L.errors;
  std::uint16_t limit = Number(e.code) == kErrorAllElements ? 0 : kLimitInMessage;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '#') {
      PutOutputChar(L, t[i]);
      continue;
    }
    char p = i + 1 < t.size() ? t[++i] : '\0';
    L.out.limit = limit;
    L.out.separator = Separator::None;
    switch (p) {
      case 'H':
        PrintValue(L, e.datum);
        break;
      case 'h':
        PrintPrintForm(L, e.datum);
        break;
      case 'a':
      case 'b':
      case 'c':
        PrintPrintForm(L, NthElement(L, e.datum, p - 'a'));
        break;
      case 'L':
        PrintText(L, std::to_string(e.last.line));
        break;
      case 'N':
        // Prints the whole code, qualifier included: 0x0215 comes out as 533.
        PrintText(L, std::to_string(e.code));
        break;
      case 'P':
        PrintPrintForm(L, e.last.procedure);
        break;
      case 'p':
        PrintText(L, e.name);
        break;
      default:
        PrintText(L, "???");
        break;
    }
    // A value cut by the limit says so, and the rest of the template is
    // still written.
    if (L.out.limit == 1) {
      // The limit has to be lifted first, or the " ..." itself would fall under it.
      L.out.limit = 0;
      PrintText(L, " ...");
    }
    L.out.limit = 0;
  }
  L.out.limit = 0;
}

void ClearErrorState(Interp& L) {
  ErrorState& e = L.errors;
  e.code = 0;
  e.last.code = 0;
  e.last.procedure = e.datum = e.last.datum = L.emptyList;
  e.thrown = kNil;
}

// Clears the error state at the end, so whatever else needs the code or datum, such as title and
// detail, must be expanded before this call. A stop prints nothing unless [always] is set.
void FinishErrorMessage(Interp& L, bool always) {
  ErrorState& e = L.errors;
  if (Number(e.code) == kErrUserError) {
    L.out.limit = kLimitThrown;
    PrintTop(L, e.thrown, false);
  } else if (always || Number(e.code) != kErrStopped) {
    ExpandErrorTemplate(L, ErrorMessageText(L, e.code).message);
  }
  ClearErrorState(L);
}

namespace {

std::string Expanded(Interp& L, std::string_view templ) {
  BeginStringOutput(L);
  ExpandErrorTemplate(L, templ);
  return EndStringOutput(L);
}

// The colour of error text: readable against the command window's
// background and apart from its ordinary text colour.
std::uint8_t ErrorColour(std::uint8_t attribute) {
  // The high four bits are the background, the low four the text. For example, 0x07 gives 1, 0x01
  // gives 12, 0xC1 gives 0 and 0x1F gives 14.
  std::uint8_t background = attribute >> 4;
  std::uint8_t text = attribute & 0x0F;
  if (background == 1) return text == 15 ? 14 : 15;
  if (text != 1) return 1;
  return background == 12 ? 0 : 12;
}

// What every report ends with, whoever showed the message.
void ReportTail(Interp& L) {
  L.errors.primitive = 0;
  if (WindowService* windows = L.host.Windows()) windows->ShowCommandWindow();
  if (L.loadOpen) L.loadAtEnd = true;
  L.errors.reportMode = ReportMode::Default;
  if (InputDevice* input = L.host.Input()) input->ClearTypeAhead();
}

void Report(Interp& L, ReportMode mode, std::uint16_t code, TitleKind kind, std::uint16_t topic) {
  ErrorState& e = L.errors;
  e.reportMode = mode;
  if (CallDllSayError(L, static_cast<std::uint8_t>(mode), code, static_cast<std::uint8_t>(kind), topic)) {
    ReportTail(L);
    return;
  }
  // A [code] of 0 reports the error already pending; with none pending, the report ends below
  // without the tail.
  if (code != 0) e.code = code;
  if (e.code == 0) {
    e.primitive = 0;
    e.reportMode = ReportMode::Default;
    return;
  }
  // A primitive recorded earlier beats [topic]. A stop discards both, and whatever is still 0
  // becomes the code plus 530, so code 21 gives 551. A user error ends with no topic, which is why
  // its test comes last.
  if (e.primitive == 0) e.primitive = topic;
  if (Number(e.code) == kErrStopped) e.primitive = 0;
  if (e.primitive == 0) e.primitive = static_cast<std::uint16_t>(e.code + 530);
  bool stop = Number(e.code) == kErrStopped;
  if (Number(e.code) == kErrUserError) e.primitive = 0;
  if (kind == TitleKind::Automatic) {
    // Compares node identity: top level is marked by the shared empty list, not by kNil.
    bool inProcedure = e.last.procedure != L.emptyList;
    kind = inProcedure ? (stop ? TitleKind::StopInProcedure : TitleKind::ErrorInProcedure)
                       : (stop ? TitleKind::StopAtTopLevel : TitleKind::ErrorAtTopLevel);
  }
  ErrorText text;
  if (Number(e.code) != kErrUserError) text = ErrorMessageText(L, e.code);

  // A host without boxes writes a report that asks for its dialog on the
  // text device like any other.
  BoxService* boxes = L.host.Boxes();
  // ReportMode::Nothing takes this branch even without boxes, so that the state is cleared and
  // nothing is shown.
  if ((e.reportMode != ReportMode::Default || e.inDialog) && (boxes || e.reportMode == ReportMode::Nothing)) {
    std::string title = Expanded(L, ErrorTitleText(L, kind));
    while (!title.empty() && (title.back() == ' ' || title.back() == ':')) title.pop_back();
    std::string detail = (stop || text.detail.empty()) ? std::string() : Expanded(L, text.detail);
    BeginStringOutput(L);
    FinishErrorMessage(L, false);
    std::string message = EndStringOutput(L);
    // FinishErrorMessage wrote nothing for a stop, so the title moves into the message.
    if (stop) {
      message = title;
      title.clear();
    }
    if (e.reportMode != ReportMode::Nothing) boxes->ShowErrorDialog(title, message, detail);
  } else {
    std::uint8_t attribute = L.host.Text().TextAttribute();
    L.host.Text().SetTextAttribute(static_cast<std::uint8_t>((attribute & 0xF0) | ErrorColour(attribute)));
    // The message goes to the command window, not to a print-to file.
    ConsoleTarget* file = L.out.printToFile;
    std::uint8_t sinkMode = L.out.mode;
    L.out.printToFile = nullptr;
    L.out.mode = kSinkConsole;
    FlushOutput(L);
    ExpandErrorTemplate(L, ErrorTitleText(L, kind));
    FinishErrorMessage(L, false);
    NewLine(L);
    // Flushed while the console sink and the error colour are still in force; restoring them first
    // could send pending text elsewhere or in the wrong colour.
    FlushOutput(L);
    L.out.printToFile = file;
    L.out.mode = sinkMode;
    L.host.Text().SetTextAttribute(attribute);
  }
  ReportTail(L);
}

}  // namespace

void ReportError(Interp& L, std::uint16_t code, TitleKind kind, std::uint16_t topic) {
  Report(L, ReportMode::Default, code, kind, topic);
}

void ReportErrorInBox(Interp& L, std::uint16_t code, TitleKind kind, std::uint16_t topic) {
  Report(L, ReportMode::Box, code, kind, topic);
}

// Runs the normal report without showing it, which clears the pending error and still performs the
// report's tail.
void DiscardError(Interp& L) { Report(L, ReportMode::Nothing, 0, TitleKind::Automatic, 0); }

void ReportErrorWithMode(Interp& L, ReportMode mode, std::uint16_t code, TitleKind kind, std::uint16_t topic) {
  Report(L, mode, code, kind, topic);
}

Node ErrorList(Interp& L) {
  ErrorState& e = L.errors;
  if (e.last.code == kErrUserError) {
    // The list is handed over once; the state lets go of it here.
    Node thrown = e.thrown;
    e.thrown = kNil;
    return thrown;
  }
  std::string templ = ErrorMessageText(L, e.last.code).message;
  // A template starting with '*' has no list form and answers the empty list.
  if (!templ.empty() && templ[0] == '*') return L.emptyList;
  // Tokens at single blanks, built back to front.
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= templ.size(); ++i) {
    if (i == templ.size() || templ[i] == ' ') {
      tokens.push_back(templ.substr(start, i - start));
      start = i + 1;
    }
  }
  Node list = kNil;
  Node item = kNil;
  // Cons and MakeTextWord allocate nodes, so the unfinished list and the current item must be
  // rooted throughout the loop.
  Rooted roots(L, list, item);
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    // Only a whole token is replaced: with the name fd and the datum 5, "#p got #h" becomes [fd
    // got 5], while "#h." stays as text. "#H" puts the datum in a list of its own.
    if (*it == "#h") item = e.last.datum;
    else if (*it == "#H") item = Cons(L, e.last.datum, kNil);
    else if (*it == "#p") item = MakeTextWord(L, e.last.name);
    else item = MakeTextWord(L, *it);
    list = Cons(L, item, list);
  }
  return list == kNil ? L.emptyList : list;
}

[[noreturn]] void ResumeAtCatchFrame(Interp& L) { throw LogoResume{}; }

namespace {

[[noreturn]] void EndWithBox(Interp& L, const std::string& text) {
  FlushOutput(L);
  L.host.ShowFatalBox(text, FetchText(L, kTextTitle));
  // _Exit runs no destructors or exit handlers and need not flush open C streams, so they are
  // flushed here.
  std::fflush(nullptr);
  std::_Exit(kInternalErrorExitCode);
}

}  // namespace

void FatalError(Interp& L, int number) {
  std::string format = FetchText(L, kTextInternalError);
  std::string text;
  // The number is put in by plain text replacement, so no other '%' in the text is interpreted.
  // Without "%d" it is appended after a blank.
  auto at = format.find("%d");
  if (at == std::string::npos) text = format + " " + std::to_string(number);
  else text = format.substr(0, at) + std::to_string(number) + format.substr(at + 2);
  EndWithBox(L, text);
}

void OutOfMemory(Interp& L) { EndWithBox(L, FetchText(L, kTextOutOfMemory)); }

}  // namespace kestrawn::core
