// The text primitives' dispatcher, the greeting and the streams' reset.
#include "core/io/TextIo.h"

#include <string>

#include "core/Interp.h"
#include "core/dict/Dispatch.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/files/FileNames.h"
#include "core/heap/Stacks.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIoPrimitives.h"
#include "core/text/Texts.h"
#include "core/values/Lists.h"

namespace kestrawn::core {

namespace {

// Routes the codes of the text primitives to their bodies and sets the unit up at start and reset.
// TextIoDispatcher wraps this switch and tags errors with the code; RegisterTextIo binds it to the
// unit. Primitives without a result answer kNil, and inputs stay on the value stack until a body
// pops them. The greeting also loads both prompts, so it has to run before they are used.
Node Dispatch(Interp& L, std::uint16_t code, std::uint8_t given) {
  switch (code) {
    case kCodePrint: PrintPrimitive(L, PrintKind::Print, given); return kNil;
    case kCodeShow: PrintPrimitive(L, PrintKind::Show, given); return kNil;
    case kCodeType: PrintPrimitive(L, PrintKind::Type, given); return kNil;
    case kCodePrintline: PrintPrimitive(L, PrintKind::PrintLine, given); return kNil;
    case kCodeCleartext: ClearTextPrimitive(L); return kNil;
    case kCodeReadlist: return ReadListPrimitive(L);
    case kCodeReadchar: return ReadCharPrimitive(L);
    case kCodeKeyP: return KeyPPrimitive(L);
    case kCodeReadword: return ReadWordPrimitive(L);
    case kCodeReadkey: return ReadKeyPrimitive(L, given);
    case kCodeSetformat: SetFormatPrimitive(L); return kNil;
    case kCodeSetcursor: SetCursorPrimitive(L); return kNil;
    case kCodeCursor: return CursorPrimitive(L);
    case kCodeSetprompt: SetPromptPrimitive(L); return kNil;
    case kCodeSettc: SetTextColourPrimitive(L); return kNil;
    case kCodeReadfrom: ReadFromPrimitive(L); return kNil;
    case kCodePrintto: PrintToPrimitive(L); return kNil;
    case kCodeEofP: return EofPPrimitive(L);
    case kCodeReadlistdialog: return InputBoxPrimitive(L, given, true);
    // Prints nothing, but the inputs still have to leave the value stack.
    case kCodePrintmemory: DropValues(L, given); return kNil;
    case kCodePrinttext: PrintTextPrimitive(L); return kNil;
    case kCodeSetreadlistprompt: SetReadListPromptPrimitive(L); return kNil;
    case kCodeMessagebox: return InputBoxPrimitive(L, given, false);
    // Pending output is flushed first so that the message follows it. No value is returned after
    // FatalError, so this relies on it not coming back.
    default:
      FlushOutput(L);
      L.host.Text().WriteText(FetchText(L, kTextUnknownCode));
      FatalError(L, code);
  }
}

}  // namespace

// The result is passed on even after an error, so callers have to look at L.errors.code. A
// primitive already recorded by a nested call is kept.
Node TextIoDispatcher(Interp& L, std::uint16_t code, std::uint8_t given) {
  Node result = Dispatch(L, code, given);
  if (L.errors.code != 0 && L.errors.primitive == 0) L.errors.primitive = code;
  return result;
}

void RegisterTextIo(Interp& L) { RegisterDispatcher(L, Unit::TextIO, TextIoDispatcher); }

void StartTextIo(Interp& L) {
  RegisterTextIo(L);
  PrintGreeting(L);
}

// Flushing before the clear keeps older buffered text from appearing below the greeting.
void PrintGreeting(Interp& L) {
  FlushOutput(L);
  L.host.Text().ClearText();
  L.out.column = 0;
  std::string greeting;
  for (char c : GreetingText()) {
    // Takes "1.1" out of "1.1.037"; a "$" in the text is dropped.
    if (c == '@') greeting.append(kVersionText, 3);
    else if (c != '$') greeting += c;
  }
  PrintText(L, greeting);
  NewLine(L);
  FlushOutput(L);
  L.io.text.prompt = FetchText(L, kTextCommandPrompt).substr(0, kPromptMax);
  L.io.text.readListPrompt = FetchText(L, kTextReadListPrompt).substr(0, kPromptMax);
}

// Reading positions go back to 0 here, so a later readfrom of a variable starts at its first word.
void CloseStreams(Interp& L) {
  ClosePrintTo(L);
  CloseReadFrom(L);
}

// Completion works on a copy, and `path` is assigned only on success. The caller picks the error:
// readfrom passes 0x041A with the name as datum.
bool SourceFilePath(Interp& L, std::string_view name, std::uint16_t failure, Node datum, std::string& path) {
  std::string completed(name);
  if (!CompletePathInProjectDir(L, completed, ".lgo")) {
    SetError(L, failure, datum);
    return false;
  }
  path = OsFileName(completed);
  return true;
}

}  // namespace kestrawn::core
