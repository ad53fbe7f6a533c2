// The command window's cursor, colours and prompts, the number format, the
// printout of the window, and the input and message boxes.
#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/io/Printer.h"
#include "core/io/TextIoPrimitives.h"
#include "core/io/TextIoState.h"
#include "core/reader/Reader.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// Checks the inputs of the window and box primitives, then hands the result to the host or to
// interpreter state. Console text collects in the output sink, so whatever moves the cursor,
// changes colours, clears, prints or opens a box flushes it first, which keeps the screen in
// program order. Values become text by borrowing the same sink in string mode. A failed check
// leaves its error in L and the primitive returns without its action.
constexpr std::uint16_t kErrTextTooLong = 0x1402;
constexpr std::uint16_t kErrPictureNotAllowed = 0x0B02;
constexpr std::uint16_t kErrBadGeometry = 0x0C02;
constexpr std::uint16_t kErrTooFewInputs = 7;
constexpr std::uint16_t kErrTooManyInputs = 17;

// The text of a value as print writes it, cut to [limit] characters.
std::string PrintedText(Interp& L, Node value, std::uint16_t limit) {
  OutputSink& o = L.out;
  // EndStringOutput falls back to the plain console mode and PrintTop zeroes the column, so both
  // are kept here and put back below.
  std::uint8_t mode = o.mode;
  std::uint16_t column = o.column;
  BeginStringOutput(L);
  // A sink limit of n lets n - 1 characters through, hence the one extra. PrintTop adds " ..."
  // even when the text fits exactly: with limit 10, a 10-character word makes 14 characters, which
  // the resize below cuts back to 10.
  o.limit = static_cast<std::uint16_t>(limit + 1);
  PrintTop(L, value, false);
  // Read from the sink itself: EndStringOutput answers at most 254 characters and would hide the
  // 255th that ValueToText looks for.
  std::string text = o.string;
  EndStringOutput(L);
  o.mode = mode;
  o.column = column;
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// A text input of the boxes: any word or list without a picture.
bool BoxText(Interp& L, Node value, std::string& text) {
  if (ContainsPicture(L, value)) {
    SetError(L, kErrPictureNotAllowed, value);
    return false;
  }
  return ValueToText(L, value, text);
}

// The geometry list of the boxes: x and y, width and height, frame kind,
// dialog colours, edit colours.
bool BoxGeometry(Interp& L, Node list, bool withEdit, Host::InputBoxRequest& r) {
  if (CheckList(L, list)) return false;
  std::uint32_t n = ListLength(L, list);
  // Seven numbers are right only for a message box and nine only for an input box, whose last two
  // colour the edit field.
  bool lengthOk = n == 0 || n == 2 || n == 4 || n == 5 || n == (withEdit ? 9u : 7u);
  if (!lengthOk) {
    SetError(L, kErrBadGeometry, list);
    return false;
  }
  std::int32_t v[9] = {};
  Node e = n == 0 ? kNil : list;
  for (std::uint32_t i = 0; i < n; ++i, e = At<ListNode>(L, e)->rest) {
    Node item = At<ListNode>(L, e)->first;
    if (i < 4) v[i] = IntegerInRange(L, item, -32768, 32767);
    else if (i == 4) v[i] = IntegerInRange(L, item, 0, 2);
    else v[i] = IntegerInRange(L, item, 0, 15);
    if (L.errors.code != 0) return false;
  }
  // The request is filled only once every item has passed; fields a shorter list leaves out keep
  // their values.
  if (n >= 2) {
    r.x = static_cast<std::int16_t>(v[0]);
    r.y = static_cast<std::int16_t>(v[1]);
  }
  if (n >= 4) {
    r.width = static_cast<std::int16_t>(v[2]);
    r.height = static_cast<std::int16_t>(v[3]);
  }
  if (n >= 5) r.frameKind = static_cast<std::uint8_t>(v[4]);
  if (n >= 7) {
    r.dialogBack = static_cast<std::int16_t>(v[5]);
    r.dialogText = static_cast<std::int16_t>(v[6]);
  }
  if (n >= 9) {
    r.editBack = static_cast<std::int16_t>(v[7]);
    r.editText = static_cast<std::int16_t>(v[8]);
  }
  return true;
}

}  // namespace

bool ValueToText(Interp& L, Node value, std::string& text) {
  // One character more than allowed shows that the value is too long.
  text = PrintedText(L, value, 255);
  // 254 characters pass and 255 fail; [text] is filled either way, so callers must go by the
  // result.
  if (text.size() > 254) {
    SetError(L, kErrTextTooLong, value);
    return false;
  }
  return true;
}

void SetCursorPrimitive(Interp& L) {
  Node v = PopValue(L);
  Rooted roots(L, v);
  if (!IsList(L, v) || IsEmptyList(L, v)) {
    SetError(L, kErrNotAList, v);
    return;
  }
  if (CheckTwoElementList(L, v)) return;
  std::int32_t column = IntegerInRange(L, ListFirst(L, v), 1, L.host.Text().TextColumns());
  std::int32_t row = IntegerInRange(L, ListFirst(L, ListRest(L, v)), 1, L.host.Text().TextRows());
  if (L.errors.code != 0) return;
  FlushOutput(L);
  L.host.Text().SetCursor(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row));
  // The host counts columns from 1, the sink from 0: column 5 is stored as 4.
  L.out.column = static_cast<std::uint16_t>(column - 1);
}

Node CursorPrimitive(Interp& L) {
  FlushOutput(L);
  return MakeNumberPair(L, NumberRecord::Integer(L.host.Text().CursorColumn()), NumberRecord::Integer(L.host.Text().CursorRow()));
}

void SetPromptPrimitive(Interp& L) {
  Node v = PopValue(L);
  if (CheckNotPicture(L, v)) return;
  L.io.text.prompt = Cut(WordText(L, v), kPromptMax);
}

void SetReadListPromptPrimitive(Interp& L) {
  Node v = PopValue(L);
  Rooted roots(L, v);
  // Unlike in SetPromptPrimitive, a picture raises no error here and gives an empty prompt.
  L.io.text.readListPrompt = ContainsPicture(L, v) ? std::string() : PrintedText(L, v, kPromptMax);
}

void SetTextColourPrimitive(Interp& L) {
  std::int32_t attribute = PopIntegerInRange(L, 0, 255);
  if (L.errors.code != 0) return;
  // Attribute 0 would be black on black: it stands for black on white.
  if (attribute == 0) attribute = 0xF0;
  FlushOutput(L);
  L.host.Text().SetTextAttribute(static_cast<std::uint8_t>(attribute));
}

void SetFormatPrimitive(Interp& L) {
  std::int32_t precision = PopIntegerInRange(L, 0, 20);
  if (L.errors.code != 0) return;
  L.values.numberPrecision = static_cast<std::uint8_t>(precision);
}

void ClearTextPrimitive(Interp& L) {
  FlushOutput(L);
  L.host.Text().ClearText();
  L.out.column = 0;
}

void PrintTextPrimitive(Interp& L) {
  Node v = PopValue(L);
  // The printer gets 0 for the empty list, 1 for true and 2 for false.
  std::uint8_t how = 0;
  if (!IsEmptyList(L, v)) {
    bool yes = TestTruth(L, v);
    if (L.errors.code != 0) return;
    how = yes ? 1 : 2;
  }
  FlushOutput(L);
  // With printing switched off the input is still checked, but a missing printer is no error.
  if (!L.workspace.options.print) return;
  PrintService* printer = L.host.Printer();
  if (!printer || printer->PrintCommandWindow(how) == PrintOutcome::Failed) SetError(L, kErrPrintFailed);
}

Node InputBoxPrimitive(Interp& L, std::uint8_t given, bool withEdit) {
  int most = withEdit ? 4 : 3;
  int least = withEdit ? 0 : 1;
  if (given < least || given > most) {
    SetError(L, given < least ? kErrTooFewInputs : kErrTooManyInputs);
    DropValues(L, given);
    return kNil;
  }
  Host::InputBoxRequest request;
  request.caption = FetchText(L, kTextTitle);
  // The inputs stay on the value stack, which keeps them, until the box is
  // set up.
  auto input = [&](int i) { return PeekValue(L, static_cast<std::uint32_t>(given - 1 - i)); };
  // With three inputs, input(0) peeks at depth 2 and input(2) at depth 0, the top. The first input
  // that fails stops the checks, and the stack is cleared of all of them either way.
  bool ok = true;
  if (given > 0) ok = BoxText(L, input(0), request.message);
  if (ok && given > 1) ok = BoxText(L, input(1), request.caption);
  if (ok && given > 2) ok = BoxGeometry(L, input(2), withEdit, request);
  if (ok && given > 3) ok = BoxText(L, input(3), request.initialText);
  DropValues(L, given);
  if (!ok) return kNil;
  FlushOutput(L);
  InputBoxService* boxes = L.host.InputBoxes();
  if (!withEdit) {
    if (boxes) boxes->MessageBox(request);
    return kNil;
  }
  std::optional<std::string> typed = boxes ? boxes->InputBox(request) : std::nullopt;
  // Without a box service, or when the box answers nothing, the initial text is parsed as if it
  // had been typed.
  return ParseTextToList(L, typed ? *typed : request.initialText);
}

}  // namespace kestrawn::core
