// The printouts of procedures, variables and property lists, and pots.
//
// On the console a printout is for reading. Written to a file or a memory
// buffer it is Logo source: a procedure as its to ... end block, a variable
// as a make instruction, a property list as pprop instructions, so that
// loading the text gives the same things back.
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/io/Printer.h"
#include "core/text/Texts.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrCannotPrint = 0x010B;
// These three texts are numbered from 400, and MessageText is called with the difference: 403 asks
// for text 3, 405 for 5 and 406 for 6.
constexpr std::uint16_t kTextVariableIs = 403;
constexpr std::uint16_t kTextPropertyIs = 405;
constexpr std::uint16_t kTextNoValue = 406;

// Chooses between the two forms: readable sentences on the console, instructions that can be
// loaded for every other sink.
bool ToConsole(const Interp& L) { return L.out.Kind() == kSinkConsole; }

// A word or list after a blank, as print separates them.
void PrintAfterBlank(Interp& L, Node value) {
  L.out.separator = Separator::AfterWord;
  PrintValue(L, value);
}

// The first element of a definition is the list of inputs and the rest are its lines, so the
// record must have a definition. With inputs a and b the line reads to, the name, :a :b.
void PrintTitle(Interp& L, Node record) {
  L.out.separator = Separator::None;
  PrintText(L, ToKeyword(L));
  PrintAfterBlank(L, ws::NameWord(L, record));
  Node definition = At<WordRecord>(L, record)->definition;
  Node params = ListFirst(L, definition);
  for (Node n = params; n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) {
    Node p = At<ListNode>(L, n)->first;
    PutOutputChar(L, ' ');
    // The blank is already out, so the separator is reset to keep PrintValue from adding another.
    L.out.separator = Separator::None;
    // Only a word gets the colon; an input that is a list is printed as it stands.
    if (IsWord(L, p)) PutOutputChar(L, ':');
    PrintValue(L, p);
  }
  NewLine(L);
}

}  // namespace

void PrintProcedure(Interp& L, Node name) {
  Node record = LookupWord(L, name);
  if (record != kNil && IsProtectedName(L, record)) {
    SetError(L, kErrCannotPrint, ws::NameWord(L, record));
    return;
  }
  // Mode 0 prints everything, 1 also accepts a name without a procedure and prints a skeleton, 2
  // stops after the title line and 3 after the body, without the end line.
  std::uint8_t mode = L.workspace.printoutMode;
  if (record == kNil || At<WordRecord>(L, record)->definition == kNil) {
    if (mode != 1) {
      // With no record there is no name word to build, so the datum is the name as it was passed
      // in.
      SetError(L, 4, record == kNil ? name : ws::NameWord(L, record));
      return;
    }
    // The skeleton of a new procedure.
    PrintText(L, ToKeyword(L));
    PutOutputChar(L, ' ');
    L.out.separator = Separator::None;
    PrintValue(L, record == kNil ? name : ws::NameWord(L, record));
    NewLine(L);
    PrintText(L, EndKeyword(L));
    NewLine(L);
    return;
  }
  PrintTitle(L, record);
  if (mode == 2) return;
  std::uint8_t saved = L.out.mode;
  // The layout bit is on for the body lines only; the title was printed before it, and the old
  // mode returns before the end line.
  L.out.mode |= kSinkLayout;
  Node lines = ListRest(L, At<WordRecord>(L, record)->definition);
  for (Node n = lines; n != kNil; n = At<ListNode>(L, n)->rest) {
    PutOutputChar(L, ' ');
    L.out.separator = Separator::None;
    PrintListContents(L, At<ListNode>(L, n)->first);
    NewLine(L);
  }
  L.out.mode = saved;
  if (mode == 3) return;
  PrintText(L, EndKeyword(L));
  NewLine(L);
  // The empty line sets this procedure apart from the next one in the same text.
  NewLine(L);
}

void PrintVariable(Interp& L, Node name) {
  Node record = LookupWord(L, name);
  if (record == kNil || At<WordRecord>(L, record)->value == kNil) {
    SetError(L, 3, record == kNil ? name : ws::NameWord(L, record));
    return;
  }
  L.out.mode &= static_cast<std::uint8_t>(~kSinkLayout);
  Node value = At<WordRecord>(L, record)->value;
  L.out.separator = Separator::None;
  if (ToConsole(L)) {
    PutOutputChar(L, ':');
    PrintValue(L, ws::NameWord(L, record));
    PrintText(L, MessageText(L, kTextVariableIs - 400));
    L.out.separator = Separator::None;
    PrintValue(L, value);
    NewLine(L);
    return;
  }
  // A picture can't be written as text.
  if (ContainsPicture(L, value)) return;
  // The name of make is taken in the current primitive language, so the text written suits a
  // reader working in that language.
  PrintText(L, NameOfCode(L, kCodeMake, PrimitiveLanguage(L)));
  L.out.separator = Separator::AfterWord;
  PrintQuotedValue(L, ws::NameWord(L, record));
  L.out.separator = Separator::AfterWord;
  PrintQuotedValue(L, At<WordRecord>(L, record)->value);
  NewLine(L);
}

// The list holds properties and values in turn, and each round takes two elements. A value with a
// picture is left out of written text, but the pairs after it still follow.
void PrintPlist(Interp& L, Node name, Node list) {
  L.out.mode &= static_cast<std::uint8_t>(~kSinkLayout);
  bool console = ToConsole(L);
  for (Node n = list; n != kNil && !IsEmptyList(L, n);) {
    Node property = At<ListNode>(L, n)->first;
    Node rest = At<ListNode>(L, n)->rest;
    L.out.separator = Separator::None;
    if (rest == kNil) {
      // A property without its value ends the listing.
      if (console) {
        PrintValue(L, name);
        PrintAfterBlank(L, property);
        PrintText(L, MessageText(L, kTextNoValue - 400));
        NewLine(L);
      }
      return;
    }
    Node value = At<ListNode>(L, rest)->first;
    if (console) {
      PrintValue(L, name);
      PrintAfterBlank(L, property);
      PrintText(L, MessageText(L, kTextPropertyIs - 400));
      L.out.separator = Separator::None;
      PrintValue(L, value);
      NewLine(L);
    } else if (!ContainsPicture(L, value)) {
      PrintText(L, NameOfCode(L, kCodePprop, PrimitiveLanguage(L)));
      L.out.separator = Separator::AfterWord;
      PrintQuotedValue(L, name);
      L.out.separator = Separator::AfterWord;
      PrintQuotedValue(L, property);
      L.out.separator = Separator::AfterWord;
      PrintQuotedValue(L, value);
      NewLine(L);
    }
    n = At<ListNode>(L, rest)->rest;
  }
}

void PrintAllTitles(Interp& L) {
  std::uint8_t saved = L.workspace.printoutMode;
  L.workspace.printoutMode = 2;
  ForEachWord(L, [&](Node record) {
    if (ws::IsListedProcedure(L, record)) PrintTitle(L, record);
  });
  L.workspace.printoutMode = saved;
}

namespace ws {

// Sorts the names by kind through ForEachNamed, with one callback each for procedures, variables
// and property lists. The callbacks pass records on, which PrintProcedure and PrintVariable look
// up like names. A name without a property list is error 34.
void PrintNamed(Interp& L, Node names) {
  ForEachNamed(
      L, names, [&](Node record) { PrintProcedure(L, record); }, [&](Node record) { PrintVariable(L, record); },
      [&](Node record) {
        Node list = At<WordRecord>(L, record)->plist;
        if (list == kNil) {
          SetError(L, 34, NameWord(L, record));
          return;
        }
        PrintPlist(L, NameWord(L, record), list);
      },
      true);
}

// Takes over the output until destruction: the outer buffer is moved into this object and the
// other settings copied. Captures can therefore nest, provided they end in reverse order.
MemoryOutput::MemoryOutput(Interp& L, std::uint8_t mode)
    : L_(L),
      mode_(L.out.mode),
      memory_(std::move(L.out.memory)),
      column_(L.out.column),
      foldWidth_(L.out.foldWidth),
      limit_(L.out.limit),
      separator_(static_cast<std::uint8_t>(L.out.separator)) {
  // A string that was moved from may hold anything, so it is cleared to make the capture start
  // empty.
  L.out.memory.clear();
  L.out.mode = static_cast<std::uint8_t>(kSinkMemory | mode);
  L.out.column = 0;
  L.out.foldWidth = 0;
  L.out.limit = 0;
  L.out.separator = Separator::None;
}

// Puts the outer output back on every way out of the scope, an exception included. The captured
// text is lost here, so Text must be called before.
MemoryOutput::~MemoryOutput() {
  L_.out.memory = std::move(memory_);
  L_.out.mode = mode_;
  L_.out.column = column_;
  L_.out.foldWidth = foldWidth_;
  L_.out.limit = limit_;
  L_.out.separator = static_cast<Separator>(separator_);
}

std::string MemoryOutput::Text() const { return L_.out.memory; }

}  // namespace ws

}  // namespace kestrawn::core
