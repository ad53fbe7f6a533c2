// The tokenizer: characters of a line into brackets and word tokens.
#include "core/reader/Tokenizer.h"

#include "core/Interp.h"

namespace kestrawn::core {

namespace {

bool IsBlank(char c) { return c == ' ' || c == 1; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

// Characters that stand as tokens of their own, or start an operator.
bool IsOperatorChar(char c) {
  switch (c) {
    case '(': case ')': case '*': case '+': case '-': case '/':
    case ';': case '<': case '=': case '>':
      return true;
    default:
      return false;
  }
}

// Characters that end a word token.
bool EndsWord(char c) {
  return c == kEndOfLine || c == kContinuation || IsBlank(c) || c == '"' || c == '[' ||
         c == ']' || IsOperatorChar(c);
}

void Store(ReaderState& r, char c) {
  // A token longer than the buffer keeps its first characters and the last.
  if (r.token.size() < kTokenMax) r.token.push_back(c);
  else r.token.back() = c;
}

// Reading the Logo source file itself, character by character.
bool ReadingLoadFile(const Interp& L) { return L.loadOpen && !L.io.reader.load.useLineBuffer; }

// A character of a file line; control characters read as blanks.
char FileChar(TextInput& f) {
  char c = f.ReadChar();
  return IsControl(c) ? ' ' : c;
}

enum class WordState { Word, Escape, Code, Quoted, Operator, Number, Fraction, Exponent, ExponentDigits };

// The data modes: words are taken as they are, split at blanks, brackets
// and control characters.
void TokenizeData(Interp& L) {
  ReaderState& r = L.io.reader;
  ReaderCursor& c = r.cursor;
  r.token.clear();
  if (r.tokenizerMode == kWholeLine) {
    while (IsBlank(c.ch)) NextInputChar(L);
    while (c.ch != kEndOfLine && (!IsControl(c.ch) || c.ch == 1)) {
      Store(r, c.ch);
      NextInputChar(L);
    }
    while (!r.token.empty() && r.token.back() == ' ') r.token.pop_back();
    while (c.ch != kEndOfLine) NextInputChar(L);
    r.tokenKind = r.token.empty() ? TokenKind::End : TokenKind::Word;
    return;
  }
  bool keepBlanks = r.tokenizerMode == kDataWordsKeepBlanks;
  for (;;) {
    // Control characters separate words as blanks do.
    while (c.ch != kEndOfLine && IsControl(c.ch)) NextInputChar(L);
    if (!keepBlanks)
      while (IsBlank(c.ch)) NextInputChar(L);
    if (c.ch == kEndOfLine) {
      r.tokenKind = TokenKind::End;
      return;
    }
    if (c.ch == '[') {
      r.tokenKind = TokenKind::Open;
      NextInputChar(L);
      return;
    }
    if (c.ch == ']') {
      r.tokenKind = TokenKind::Close;
      NextInputChar(L);
      if (c.ch == ' ') NextInputChar(L);
      return;
    }
    while (c.ch == ' ') {
      Store(r, c.ch);
      NextInputChar(L);
    }
    if (c.ch == kEndOfLine) {
      // Blanks alone at the end of the line are no word.
      r.token.clear();
      r.tokenKind = TokenKind::End;
      return;
    }
    while (c.ch != kEndOfLine && c.ch != ' ' && c.ch != '[' && c.ch != ']' && !IsControl(c.ch)) {
      Store(r, c.ch);
      NextInputChar(L);
    }
    if (!r.token.empty()) {
      r.tokenKind = TokenKind::Word;
      return;
    }
  }
}

}  // namespace

void NextInputChar(Interp& L) {
  ReaderState& r = L.io.reader;
  ReaderCursor& c = r.cursor;
  bool logoText = r.tokenizerMode == kLogoText;
  if (c.pendingBlanks > 0) {
    c.ch = c.pendingBlanks == 1 ? c.pendingChar : ' ';
    --c.pendingBlanks;
    return;
  }
  if (ReadingLoadFile(L)) {
    TextInput* f = r.load.file.get();
    if (!f || f->AtLineEnd()) {
      c.ch = kEndOfLine;
      return;
    }
    char ch = FileChar(*f);
    if (ch == '~' && logoText) {
      std::uint16_t blanks = 0;
      while (!f->AtLineEnd()) {
        char next = FileChar(*f);
        if (next == ' ' && blanks < 0xFFFE) {
          ++blanks;
          continue;
        }
        // Something follows: the "~" is an ordinary character, and the
        // blanks and that character come next.
        c.pendingBlanks = static_cast<std::uint16_t>(blanks + 1);
        c.pendingChar = next;
        break;
      }
      if (c.pendingBlanks == 0) ch = kContinuation;
    }
    c.ch = ch;
    return;
  }
  const std::string& line = c.inputLine;
  if (c.position >= line.size() || line[c.position] == kEndOfLine) {
    c.ch = kEndOfLine;
    return;
  }
  char ch = line[c.position];
  if (logoText) {
    if (ch == kContinuation) {
      // A control character 2 in the text is no continuation mark.
      ch = ' ';
    } else if (ch == '~') {
      std::size_t p = c.position + 1;
      while (p < line.size() && line[p] != kEndOfLine && static_cast<unsigned char>(line[p]) <= 32) ++p;
      if (p >= line.size() || line[p] == kEndOfLine) {
        ch = kContinuation;
        c.position = p - 1;
      }
    }
  }
  c.ch = ch;
  ++c.position;
}

void ContinueLine(Interp& L) {
  ReaderCursor& c = L.io.reader.cursor;
  auto fetch = [&] {
    switch (c.sourceKind) {
      case SourceKind::CommandLine: ReadSourceLine(L, true); break;
      case SourceKind::ReadFrom: ReadFromLine(L, true); break;
      case SourceKind::String: StringSource(L, true); break;
    }
    // The first character read counts, so a line without indentation
    // gives 1.
    std::uint8_t layout = 0;
    do {
      NextInputChar(L);
      if (layout < 255) ++layout;
    } while (IsBlank(c.ch));
    c.layoutByte = layout;
  };
  fetch();
  if (c.ch == kEndOfLine && c.sourceKind == SourceKind::CommandLine && L.loadOpen && !L.loadAtEnd &&
      L.errors.code == 0)
    fetch();
}

void Tokenize(Interp& L) {
  ReaderState& r = L.io.reader;
  ReaderCursor& c = r.cursor;
  if (r.tokenizerMode != kLogoText) {
    TokenizeData(L);
    return;
  }
  // A "+" or "-" after a blank or a bracket, followed by a digit, starts a
  // number; elsewhere it is an operator.
  bool precededByBlank = IsBlank(c.ch) || c.afterBracket;
  c.afterBracket = false;
  for (;;) {
    while (IsBlank(c.ch)) NextInputChar(L);
    if (c.ch == kEndOfLine) {
      r.tokenKind = TokenKind::End;
      return;
    }
    if (c.ch == '[' || c.ch == ']') {
      r.tokenKind = c.ch == '[' ? TokenKind::Open : TokenKind::Close;
      c.afterBracket = true;
      NextInputChar(L);
      return;
    }
    if (c.ch != kContinuation) break;
    ContinueLine(L);
    precededByBlank = true;
  }

  r.tokenKind = TokenKind::Word;
  r.token.clear();
  const char separator = L.values.decimalSeparator;
  WordState state = WordState::Word;
  char held = 0;
  int code = 0;
  char first = c.ch;
  if (first == '\\') {
    state = WordState::Escape;
  } else if (first == '"') {
    Store(r, first);
    state = WordState::Quoted;
  } else if (IsOperatorChar(first)) {
    Store(r, first);
    NextInputChar(L);
    bool sign = first == '+' || first == '-';
    if (!(first == '<' || first == '>' || (sign && precededByBlank))) return;
    held = first;
    state = WordState::Operator;
  } else {
    Store(r, first);
    state = IsDigit(first) ? WordState::Number : WordState::Word;
  }
  if (state != WordState::Operator) NextInputChar(L);

  for (;;) {
    char ch = c.ch;
    if (ch == kEndOfLine) {
      if (state == WordState::Code && code != 0) Store(r, static_cast<char>(code));
      return;
    }
    switch (state) {
      case WordState::Word:
        if (EndsWord(ch)) return;
        if (ch == '\\') state = WordState::Escape;
        else Store(r, ch);
        NextInputChar(L);
        break;
      case WordState::Escape:
        if (IsDigit(ch)) {
          code = ch - '0';
          state = WordState::Code;
        } else {
          // An escaped "~" at the line end is the character, not a
          // continuation.
          Store(r, ch == kContinuation ? '~' : ch);
          state = WordState::Word;
        }
        NextInputChar(L);
        break;
      case WordState::Code:
        if (IsDigit(ch) && code * 10 + (ch - '0') <= 255) {
          code = code * 10 + (ch - '0');
          NextInputChar(L);
          break;
        }
        // Code 0 stands for no character at all.
        if (code != 0) Store(r, static_cast<char>(code));
        state = WordState::Word;
        if (ch == '.' || ch == separator) NextInputChar(L);
        break;
      case WordState::Quoted:
        if (ch == kContinuation || IsBlank(ch) || ch == '[' || ch == ']') return;
        if (ch == '\\') {
          state = WordState::Escape;
        } else {
          Store(r, ch);
          state = WordState::Word;
        }
        NextInputChar(L);
        break;
      case WordState::Operator:
        if ((held == '+' || held == '-') && IsDigit(ch)) {
          Store(r, ch);
          state = WordState::Number;
          NextInputChar(L);
          break;
        }
        if ((held == '<' && (ch == '>' || ch == '=')) || (held == '>' && ch == '=')) {
          Store(r, ch);
          NextInputChar(L);
        }
        return;
      case WordState::Number:
      case WordState::Fraction:
        if (IsDigit(ch)) {
          Store(r, ch);
          NextInputChar(L);
        } else if (state == WordState::Number && (ch == '.' || ch == separator)) {
          Store(r, ch);
          state = WordState::Fraction;
          NextInputChar(L);
        } else if (ch == 'E' || ch == 'e') {
          Store(r, ch);
          state = WordState::Exponent;
          NextInputChar(L);
        } else {
          state = WordState::Word;
        }
        break;
      case WordState::Exponent:
        if (ch == '+' || ch == '-' || IsDigit(ch)) {
          Store(r, ch);
          state = WordState::ExponentDigits;
          NextInputChar(L);
        } else {
          state = WordState::Word;
        }
        break;
      case WordState::ExponentDigits:
        if (IsDigit(ch)) {
          Store(r, ch);
          NextInputChar(L);
        } else {
          state = WordState::Word;
        }
        break;
    }
  }
}

}  // namespace kestrawn::core
