// print, show, type and printline, into the console, the print-to file or
// an on-screen text box; and printto, which chooses among them.
#include <memory>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/io/Printer.h"
#include "core/io/TextIo.h"
#include "core/io/TextIoPrimitives.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrNoSuchTurtle = 31;
constexpr std::uint16_t kErrCannotCreateFile = 0x011A;
// A box keeps this many lines; older ones scroll away.
constexpr std::uint32_t kBoxLines = 25;

// Points the console sink at the print-to file, and back when the print
// ends by any road.
class ConsoleTargetFor {
 public:
  ConsoleTargetFor(Interp& L, PrintKind kind) : L_(L), target_(L.out.printToFile), mode_(L.out.mode) {
    // Text already waiting belongs to the target it was printed for.
    FlushOutput(L);
    TextIoState& t = L.io.text;
    if (t.printTo == PrintTo::File && t.printToFile) L.out.printToFile = t.printToFile.get();
    if (kind == PrintKind::PrintLine) L.out.mode |= kSinkLinePerItem;
  }
  ~ConsoleTargetFor() {
    L_.out.mode = mode_;
    FlushOutput(L_);
    L_.out.printToFile = target_;
  }
  ConsoleTargetFor(const ConsoleTargetFor&) = delete;
  ConsoleTargetFor& operator=(const ConsoleTargetFor&) = delete;

 private:
  Interp& L_;
  ConsoleTarget* target_;
  std::uint8_t mode_;
};

void PrintToConsole(Interp& L, std::uint8_t count, PrintKind kind) {
  {
    ConsoleTargetFor target(L, kind);
    bool asList = kind == PrintKind::Show;
    bool spaced = kind == PrintKind::Print || kind == PrintKind::Show;
    for (std::uint8_t i = 0; i < count; ++i) {
      if (spaced && i > 0) PutOutputChar(L, ' ');
      PrintTop(L, PeekValue(L, count - 1u - i), asList);
    }
    if (spaced || (kind == PrintKind::PrintLine && count == 0)) NewLine(L);
  }
  DropValues(L, count);
  TextIoState& t = L.io.text;
  if (t.printTo == PrintTo::File && t.printToFile && t.printToFile->Failed())
    SetError(L, kErrCannotCreateFile, MakeTextWord(L, t.printToFileName));
}

// The lines a box variable holds: a word is a line of one word, no value no
// lines at all.
Node BoxLines(Interp& L, Node value) {
  if (value == kNil || IsEmptyList(L, value)) return kNil;
  if (IsWord(L, value)) return Cons(L, Cons(L, value, kNil), kNil);
  return value;
}

// The line a word or a list element makes in a box.
Node LineOf(Interp& L, Node item) {
  if (IsList(L, item)) return OrEmptyList(L, item);
  return Cons(L, item, kNil);
}

// Pops the inputs and answers the new lines of the box, as a list; nil when
// nothing is added (type without inputs).
Node NewBoxLines(Interp& L, std::uint8_t count, PrintKind kind) {
  Node line = kNil;
  Rooted roots(L, line);
  switch (kind) {
    case PrintKind::Show:
      line = MakeListFromStack(L, count);
      return Cons(L, line, kNil);
    case PrintKind::Type:
      if (count == 0) return kNil;
      [[fallthrough]];
    case PrintKind::Print:
      line = SentenceFromStack(L, count);
      return Cons(L, line, kNil);
    case PrintKind::PrintLine: {
      ListBuilder lines(L);
      Node input = kNil;
      Node item = kNil;
      Node n = kNil;
      roots.Add(input);
      roots.Add(item);
      roots.Add(n);
      for (std::uint8_t i = 0; i < count; ++i) {
        // The lines made so far lie on the value stack above the inputs.
        input = PeekValue(L, count - 1u - i + lines.Count());
        if (!IsList(L, input)) {
          line = LineOf(L, input);
          lines.Add(line);
          continue;
        }
        if (IsEmptyList(L, input)) lines.Add(L.emptyList);
        for (n = input; n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) {
          item = At<ListNode>(L, n)->first;
          line = LineOf(L, item);
          lines.Add(line);
        }
      }
      if (count == 0) lines.Add(L.emptyList);
      Node all = lines.Finish();
      DropValues(L, count);
      return all;
    }
  }
  return kNil;
}

// A line after the lines of a box that ended with type: the texts join.
Node JoinLines(Interp& L, Node last, Node next) {
  if (IsEmptyList(L, last)) return next;
  if (IsEmptyList(L, next)) return last;
  return AppendLists(L, last, next);
}

// A box is scrolled by one line: a read of the same variable keeps its
// place, and never goes below the first line.
void LineScrolledAway(Interp& L) {
  TextIoState& t = L.io.text;
  if (t.readFrom != ReadFrom::Variable || CompareNames(t.readVarName, t.printToName) != 0) return;
  if (t.readLineIndex > 0) {
    --t.readLineIndex;
  } else if (t.readLineIndex == 0) {
    // The line being read is gone; reading goes on at the start of the next.
    t.readItemIndex = 0;
  }
}

void PrintToBox(Interp& L, std::uint8_t count, PrintKind kind) {
  TextIoState& t = L.io.text;
  if (!L.eval.turtleWorld || !L.eval.turtleWorld->IsTextBox(L, t.printToName)) {
    t.printTo = PrintTo::Console;
    PrintToConsole(L, count, kind);
    return;
  }
  bool join = t.printTo == PrintTo::BoxAfterType;
  t.printTo = kind == PrintKind::Type ? PrintTo::BoxAfterType : PrintTo::Box;
  Node record = InternWord(L, t.printToName);
  At<WordRecord>(L, record)->flags |= kFlagBoxBound;

  Node added = NewBoxLines(L, count, kind);
  if (added == kNil) return;
  Node old = kNil;
  Node line = kNil;
  Rooted roots(L, added, old, line);
  bool hadValue = At<WordRecord>(L, record)->value != kNil;
  old = BoxLines(L, At<WordRecord>(L, record)->value);

  ListBuilder all(L);
  std::uint32_t total = 0;
  Node n = kNil;
  roots.Add(n);
  for (n = old; n != kNil; n = At<ListNode>(L, n)->rest) {
    line = At<ListNode>(L, n)->first;
    if (join && At<ListNode>(L, n)->rest == kNil) {
      line = JoinLines(L, line, ListFirst(L, added));
      added = ListRest(L, added);
    }
    all.Add(line);
    ++total;
  }
  for (n = added; n != kNil; n = At<ListNode>(L, n)->rest) {
    all.Add(At<ListNode>(L, n)->first);
    ++total;
  }
  Node lines = all.Finish();
  for (; total > kBoxLines; --total) {
    lines = At<ListNode>(L, lines)->rest;
    LineScrolledAway(L);
  }
  At<WordRecord>(L, record)->value = OrEmptyList(L, lines);
  if (hadValue) NoteChanged(L, record, Thing::Value);
  else NoteAppeared(L, record, Thing::Value);
  // The box shows the new lines at once.
  L.eval.turtleWorld->RefreshBoxesOf(L, record);
}

}  // namespace

void PrintInputs(Interp& L, std::uint8_t count, bool asList, bool newline) {
  PrintKind kind = asList ? PrintKind::Show : newline ? PrintKind::Print : PrintKind::Type;
  PrintPrimitive(L, kind, count);
}

void PrintPrimitive(Interp& L, PrintKind kind, std::uint8_t given) {
  PrintTo target = L.io.text.printTo;
  if (target == PrintTo::Box || target == PrintTo::BoxAfterType) PrintToBox(L, given, kind);
  else PrintToConsole(L, given, kind);
}

bool ClosePrintTo(Interp& L) {
  TextIoState& t = L.io.text;
  FlushOutput(L);
  // Closing the clipboard's stream hands its text to the clipboard.
  bool closed = !t.printToFile || t.printToFile->Close();
  t.printToFile.reset();
  t.printTo = PrintTo::Console;
  t.printToName.clear();
  t.printToFileName.clear();
  return closed;
}

void PrintToPrimitive(Interp& L) {
  Node name = PopValue(L);
  Rooted roots(L, name);
  std::string closing = L.io.text.printToFileName;
  if (!ClosePrintTo(L)) {
    // What the file still held could not be written: the file it went to
    // is named, and no new stream is opened.
    SetError(L, kErrCannotCreateFile, MakeTextWord(L, closing));
    return;
  }
  if (IsEmptyList(L, name)) return;
  if (CheckName(L, name)) return;
  TextIoState& t = L.io.text;
  std::string text = WordText(L, name);
  if (text.front() == ':') {
    std::string variable = text.substr(1);
    if (!L.eval.turtleWorld || !L.eval.turtleWorld->MakeTextBox(L, variable)) {
      SetError(L, kErrNoSuchTurtle, name);
      return;
    }
    t.printToName = variable;
    t.printTo = PrintTo::Box;
    return;
  }
  if (IsClipboardKeyword(L, text)) {
    if (!L.host.Clipboard()) {
      SetError(L, kErrCannotCreateFile, name);
      return;
    }
    t.printToFile = std::make_unique<ClipboardTarget>(L.host);
    t.printTo = PrintTo::File;
    return;
  }
  std::string path;
  if (!SourceFilePath(L, text, kErrCannotCreateFile, name, path)) return;
  std::unique_ptr<FileTarget> file = FileTarget::Create(path);
  if (!file) {
    SetError(L, kErrCannotCreateFile, name);
    return;
  }
  t.printToFile = std::move(file);
  t.printTo = PrintTo::File;
  t.printToFileName = text;
}

}  // namespace kestrawn::core
