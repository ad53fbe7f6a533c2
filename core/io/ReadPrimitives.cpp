// readlist, readword, readchar, readkey, key?, eof? and readfrom: the reads
// of the command line, the read-from file and variables, and the keys and
// mouse clicks of the windows.
#include <memory>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/io/TextIoPrimitives.h"
#include "core/reader/Reader.h"
#include "core/values/Checks.h"
#include "core/values/Equality.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrCannotOpenFile = 0x041A;
constexpr char kEndOfFileChar = 26;

// Reads from the console and the readfrom file take their lines from the
// line buffer, not from a Logo source file being loaded.
class LoadFileAside {
 public:
  explicit LoadFileAside(Interp& L) : L_(L), open_(L.loadOpen) { L.loadOpen = false; }
  ~LoadFileAside() { L_.loadOpen = open_; }
  LoadFileAside(const LoadFileAside&) = delete;
  LoadFileAside& operator=(const LoadFileAside&) = delete;

 private:
  Interp& L_;
  bool open_;
};

// The value of the variable read from; nil when it has none.
Node ReadVariableValue(const Interp& L) {
  Node record = FindWordByName(L, L.io.text.readVarName);
  if (record == kNil) return kNil;
  return At<WordRecord>(L, record)->value;
}

// The element [index] of a list, or nil past its end.
Node NthElement(const Interp& L, Node list, std::int32_t index) {
  if (IsEmptyList(L, list)) return kNil;
  for (Node n = list; n != kNil; n = At<ListNode>(L, n)->rest, --index)
    if (index == 0) return n;
  return kNil;
}

// The line of a variable at a position: a word counts as a list of itself.
// Answers the node of the first word not yet read (nil when the line is
// exhausted) and whether the line exists at all.
struct LinePlace {
  bool exists = false;
  Node line = kNil;   // the line value (a list or a word)
  Node rest = kNil;   // the list node of the next word, when the line is a list
  bool wordUnread = false;  // the line is a word not yet read
};

LinePlace PlaceOf(const Interp& L, Node value, std::int32_t lineIndex, std::int32_t itemIndex) {
  LinePlace p;
  Node node = NthElement(L, value, lineIndex);
  if (node == kNil) return p;
  p.exists = true;
  p.line = At<ListNode>(L, node)->first;
  if (itemIndex < 0) return p;
  if (!IsList(L, p.line)) {
    p.wordUnread = itemIndex == 0;
    return p;
  }
  p.rest = NthElement(L, p.line, itemIndex);
  return p;
}

// Moves the read position of a variable of lines to the next word not yet
// read; false at the end, which is then recorded as line -1.
bool SeekVariable(const Interp& L, Node value, std::int32_t& lineIndex, std::int32_t& itemIndex) {
  for (;;) {
    if (lineIndex < 0) return false;
    LinePlace p = PlaceOf(L, value, lineIndex, itemIndex);
    if (!p.exists) {
      lineIndex = -1;
      return false;
    }
    if (p.rest != kNil || p.wordUnread) return true;
    ++lineIndex;
    itemIndex = 0;
  }
}

// A read from a variable: the rest of its current line (readlist) or its
// next word (readword); the empty list at the end.
Node ReadFromVariable(Interp& L, bool asList) {
  TextIoState& t = L.io.text;
  Node value = ReadVariableValue(L);
  if (value == kNil) {
    t.readFrom = ReadFrom::Console;
    return L.emptyList;
  }
  if (!IsList(L, value)) {
    // A word is a single line holding that word, readable once.
    if (t.readLineIndex != 0 || t.readItemIndex != 0) {
      t.readLineIndex = -1;
      return L.emptyList;
    }
    t.readLineIndex = -1;
    return asList ? Cons(L, value, kNil) : value;
  }
  if (!SeekVariable(L, value, t.readLineIndex, t.readItemIndex)) return L.emptyList;
  LinePlace p = PlaceOf(L, value, t.readLineIndex, t.readItemIndex);
  if (asList) {
    ++t.readLineIndex;
    t.readItemIndex = 0;
    return p.wordUnread ? Cons(L, p.line, kNil) : p.rest;
  }
  if (p.wordUnread) {
    t.readItemIndex = -1;
    return p.line;
  }
  bool last = At<ListNode>(L, p.rest)->rest == kNil;
  t.readItemIndex = last ? -1 : t.readItemIndex + 1;
  return At<ListNode>(L, p.rest)->first;
}

bool VariableAtEnd(const Interp& L) {
  Node value = ReadVariableValue(L);
  if (value == kNil) return true;
  std::int32_t line = L.io.text.readLineIndex;
  std::int32_t item = L.io.text.readItemIndex;
  if (!IsList(L, value)) return !(line == 0 && item == 0);
  return !SeekVariable(L, value, line, item);
}

// The next line of the readfrom source as a list: the rest left by
// readword first.
Node NextSourceLine(Interp& L) {
  ReaderState& r = L.io.reader;
  if (r.readAhead != kNil) {
    Node line = r.readAhead;
    r.readAhead = kNil;
    return line;
  }
  LoadFileAside aside(L);
  return ReadFromSourceLine(L);
}

Node OneCharWord(Interp& L, char c) { return MakeTextWord(L, std::string_view(&c, 1)); }

// A key of the command window's queue; nullopt when none can come, which is
// the console's end of input, or when an error (a stop) ended the wait.
std::optional<std::uint16_t> TakeKey(Interp& L) {
  InputDevice* input = L.host.Input();
  std::optional<std::uint16_t> key = input ? input->ReadKey() : std::nullopt;
  if (!key && L.errors.code == 0) {
    L.io.reader.consoleEnded = true;
    SetError(L, kErrStopped);
  }
  return key;
}

bool KeyWaiting(Interp& L) {
  InputDevice* input = L.host.Input();
  return input && input->KeyPressed();
}

std::optional<Host::MouseEvent> TakeMouseEvent(Interp& L) {
  InputDevice* input = L.host.Input();
  return input ? input->TakeMouseEvent() : std::nullopt;
}

bool WaitForKeyOrMouse(Interp& L) {
  InputDevice* input = L.host.Input();
  return input && input->WaitForKeyOrMouse();
}

// The readkey answer of a key entry: its character code, or the negative of
// the extended code that follows a 0.
std::optional<std::int32_t> KeyCode(Interp& L) {
  std::optional<std::uint16_t> key = TakeKey(L);
  if (!key) return std::nullopt;
  if ((*key & 0xFF) != 0) return *key & 0xFF;
  std::optional<std::uint16_t> extended = TakeKey(L);
  if (!extended) return std::nullopt;
  return -static_cast<std::int32_t>(*extended & 0xFF);
}

// The code areas of readkey: the property list of the constant codearea,
// under its second local name, its local name or its English name, the
// first that is not empty. Kept until a property list changes.
Node CodeAreas(Interp& L) {
  DictionaryState& d = L.dict;
  if (d.codeAreaCache != kNil) return d.codeAreaCache;
  for (std::uint8_t language : {kCodeAreaOtherName, kLocal, kEnglish}) {
    Node record = EntryOfCode(L, kCodeCodearea, language);
    if (record == kNil) continue;
    Node plist = At<WordRecord>(L, record)->plist;
    if (!IsEmptyList(L, plist)) {
      d.codeAreaCache = plist;
      return plist;
    }
  }
  d.codeAreaCache = L.emptyList;
  return L.emptyList;
}

// The value of the first area holding the point whose value is a number;
// nil outside every area.
Node AreaValueAt(Interp& L, double x, double y) {
  Node areas = CodeAreas(L);
  for (Node n = areas; n != kNil && !IsEmptyList(L, n);) {
    Node rect = At<ListNode>(L, n)->first;
    Node rest = At<ListNode>(L, n)->rest;
    if (rest == kNil) break;
    Node value = At<ListNode>(L, rest)->first;
    n = At<ListNode>(L, rest)->rest;
    if (ListLength(L, rect) != 4 || !IsNumberText(L, value)) continue;
    NumberRecord edge[4];
    bool numbers = true;
    Node e = rect;
    for (auto& r : edge) {
      numbers = numbers && ParseNumber(L, At<ListNode>(L, e)->first, r);
      e = At<ListNode>(L, e)->rest;
    }
    if (!numbers) continue;
    long double left = edge[0].AsReal(), top = edge[1].AsReal();
    long double right = edge[2].AsReal(), bottom = edge[3].AsReal();
    if (left <= x && x <= right && bottom <= y && y <= top) return value;
  }
  return kNil;
}

// A press inside a code area counts when the button is released on the same
// point or in an area of the same value; the value is then the answer.
Node AwaitRelease(Interp& L, const Host::MouseEvent& press, Node value) {
  Rooted roots(L, value);
  for (;;) {
    if (L.errors.code != 0) return kNil;
    std::optional<Host::MouseEvent> e = TakeMouseEvent(L);
    if (!e) {
      if (!WaitForKeyOrMouse(L)) return kNil;
      continue;
    }
    if (e->kind != 2) continue;
    if (e->x == press.x && e->y == press.y) return value;
    Node there = AreaValueAt(L, e->turtleX, e->turtleY);
    if (there != kNil && WordsEqual(L, there, value)) return value;
    return kNil;
  }
}

}  // namespace

Node ReadListPrimitive(Interp& L) {
  if (L.io.text.readFrom == ReadFrom::Variable) return ReadFromVariable(L, true);
  return OrEmptyList(L, NextSourceLine(L));
}

Node ReadWordPrimitive(Interp& L) {
  if (L.io.text.readFrom == ReadFrom::Variable) return ReadFromVariable(L, false);
  Node line = NextSourceLine(L);
  ReaderState& r = L.io.reader;
  if (IsEmptyList(L, line)) {
    r.readAhead = kNil;
    return L.emptyWord;
  }
  r.readAhead = At<ListNode>(L, line)->rest;
  return At<ListNode>(L, line)->first;
}

Node ReadCharPrimitive(Interp& L) {
  TextIoState& t = L.io.text;
  ClearReadAhead(L);
  char c = kEndOfFileChar;
  switch (t.readFrom) {
    case ReadFrom::File: {
      int next = t.readFromFile ? t.readFromFile->ReadRawChar() : -1;
      if (next >= 0) c = static_cast<char>(next);
      break;
    }
    case ReadFrom::Variable: {
      if (VariableAtEnd(L)) break;
      Node word = ReadFromVariable(L, false);
      if (IsList(L, word)) c = '[';
      else if (IsPicture(L, word)) c = '{';
      else if (IsNonEmptyWord(L, word)) c = FirstChar(L, word);
      else c = ' ';
      break;
    }
    case ReadFrom::Console: {
      std::optional<std::uint16_t> key = TakeKey(L);
      if (key) c = static_cast<char>(*key & 0xFF);
      break;
    }
  }
  return OneCharWord(L, c);
}

Node KeyPPrimitive(Interp& L) {
  InputDevice* input = L.host.Input();
  return TruthWord(L, input && (input->KeyPressed() || input->MouseEventPending()));
}

Node ReadKeyPrimitive(Interp& L, std::uint8_t given) {
  std::int32_t mode = given > 0 ? PopIntegerInRange(L, 0, 2) : 2;
  if (L.errors.code != 0) return kNil;
  if (mode == 0) {
    if (InputDevice* input = L.host.Input()) {
      input->ClearKeys();
      input->ClearMouseEvents();
    }
    return kNil;
  }
  for (;;) {
    if (L.errors.code != 0) return kNil;
    if (std::optional<Host::MouseEvent> e = TakeMouseEvent(L)) {
      L.io.text.lastMouseX = e->x;
      L.io.text.lastMouseY = e->y;
      if (e->kind == 0) {
        Node value = AreaValueAt(L, e->turtleX, e->turtleY);
        if (value != kNil) {
          value = AwaitRelease(L, *e, value);
          if (value != kNil) return value;
          continue;
        }
      }
      return LongintWord(L, -static_cast<std::int32_t>(e->kind));
    }
    if (KeyWaiting(L)) {
      std::optional<std::int32_t> code = KeyCode(L);
      // With mode 1 the last of the keys queued counts.
      while (code && mode == 1 && KeyWaiting(L)) code = KeyCode(L);
      if (!code) return kNil;
      return LongintWord(L, *code);
    }
    if (!WaitForKeyOrMouse(L)) {
      // Neither a key nor a click can come any more: the console has ended.
      L.io.reader.consoleEnded = true;
      SetError(L, kErrStopped);
      return kNil;
    }
  }
}

Node EofPPrimitive(Interp& L) {
  TextIoState& t = L.io.text;
  bool atEnd = false;
  if (t.readFrom == ReadFrom::File)
    atEnd = L.io.reader.readAhead == kNil && (!t.readFromFile || t.readFromFile->AtEnd());
  else if (t.readFrom == ReadFrom::Variable)
    atEnd = VariableAtEnd(L);
  return TruthWord(L, atEnd);
}

void CloseReadFrom(Interp& L) {
  TextIoState& t = L.io.text;
  t.readFromFile.reset();
  t.readFrom = ReadFrom::Console;
  t.readVarName.clear();
  t.readLineIndex = t.readItemIndex = 0;
}

void ReadFromPrimitive(Interp& L) {
  Node name = PopValue(L);
  Rooted roots(L, name);
  CloseReadFrom(L);
  ClearReadAhead(L);
  if (IsEmptyList(L, name)) return;
  if (CheckName(L, name)) return;
  TextIoState& t = L.io.text;
  std::string text = WordText(L, name);
  if (text.front() == ':') {
    t.readVarName = text.substr(1);
    t.readFrom = ReadFrom::Variable;
    return;
  }
  std::unique_ptr<TextInput> file;
  if (IsClipboardKeyword(L, text)) {
    file = OpenClipboardInput(L.host);
  } else {
    std::string path;
    if (!SourceFilePath(L, text, kErrCannotOpenFile, name, path)) return;
    file = TextInput::OpenFile(path);
  }
  if (!file) {
    SetError(L, kErrCannotOpenFile, name);
    return;
  }
  t.readFromFile = std::move(file);
  t.readFrom = ReadFrom::File;
}

}  // namespace kestrawn::core
