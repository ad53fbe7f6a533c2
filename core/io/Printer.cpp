// The printer.
#include "core/io/Printer.h"

#include <cstring>
#include <string>

#include "core/Interp.h"
#include "core/errors/Fatal.h"
#include "core/io/OutputSink.h"
#include "core/text/Texts.h"
#include "core/values/NumberFormat.h"
#include "core/values/Predicates.h"

namespace kestrawn::core {

namespace {

// Characters that mean something to the reader and so are escaped.
bool InEscapeSet(std::uint8_t c) {
  switch (c) {
    case 0: case ' ': case '"': case '(': case ')': case '*': case '+': case '-': case '/':
    case ';': case '<': case '=': case '>': case '[': case '\\': case ']': case '~':
      return true;
    default:
      return false;
  }
}

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

bool Escaping(const Interp& L) { return (L.out.mode & kSinkEscapes) != 0; }

// Writes one word piece by piece, keeping the state of the escape rules
// across the pieces of a prefixed word.
//
// In escape mode the text is written so that the reader gives the same
// characters back: a character that means something to the reader gets a
// backslash, a control character becomes a backslash, its decimal code and
// the "." that ends the code. A character of the escape set at the start of
// the word is held back until the next one shows whether it can stand as it
// is: a lone operator, a sign before a digit, and the operators "<>", "<="
// and ">=" that make up the whole word read back as themselves.
class WordWriter {
 public:
  enum class State { Start, AfterQuote, Middle };

  WordWriter(Interp& L, State state) : L_(L), escape_(Escaping(L)), state_(state) {}

  void Word(Node w, bool firstPiece) {
    if (L_.out.limit == 1) return;
    switch (TagOf(L_, w)) {
      case Tag::Record:
        Word(At<WordRecord>(L_, w)->name, firstPiece);
        return;
      case Tag::Prefixed: {
        auto* p = At<PrefixedWord>(L_, w);
        Node ref = p->ref;
        std::uint8_t prefix = p->prefix;
        if (prefix == '"') {
          if (state_ == State::Start) {
            state_ = State::AfterQuote;
          } else {
            if (escape_) Put('\\');
            state_ = State::Middle;
          }
          Put('"');
        } else if (prefix == ':') {
          Put(':');
          state_ = State::Middle;
        }
        if (ref != kNil) Word(ref, false);
        return;
      }
      case Tag::Word:
        break;
      default:
        return;
    }
    auto* word = At<WordNode>(L_, w);
    if (word->subtype >= kPicture) {
      Text("{" + MessageText(L_, 1) + std::to_string(word->subtype - kPicture) + "}");
      return;
    }
    if (word->subtype == kLongWord || word->subtype == kRealWord) {
      bool precision = firstPiece && state_ == State::Start && (!escape_ || L_.formatOption);
      Text(FormatNumber(L_, w, precision));
      return;
    }
    std::string text(reinterpret_cast<const char*>(word->Data()), word->length);
    Text(text);
  }

  void Finish() {
    if (!escape_) return;
    if (held_.size() == 2) {
      Put(held_[0]);
      Put(held_[1]);
    } else if (held_.size() == 1) {
      char h = held_[0];
      if (h == ' ' || h == '[' || h == ']' || h == '~' || h == '\\' || h == 0) Escaped(h);
      else Put(h);
    } else if (!wrote_ && state_ == State::Start) {
      // The empty word: the code 0 reads back as a word of no characters,
      // where nothing at all would lose the word from a list.
      Code(0);
    }
    held_.clear();
  }

 private:
  void Put(char c) {
    wrote_ = true;
    PutOutputChar(L_, c);
  }

  // A backslash and the decimal code of a control character, ended by a dot.
  void Code(std::uint8_t c) {
    Put('\\');
    for (char d : std::to_string(c)) Put(d);
    Put('.');
  }

  // A character that the reader would take for something else.
  void Escaped(char c) {
    if (static_cast<std::uint8_t>(c) < 32) {
      Code(static_cast<std::uint8_t>(c));
      return;
    }
    Put('\\');
    Put(c);
  }

  // The held characters, when what follows shows they cannot stand alone.
  void WriteHeldEscaped() {
    for (char h : held_) Escaped(h);
    held_.clear();
  }

  void Text(const std::string& text) {
    for (char ch : text) {
      if (L_.out.limit == 1) return;
      Char(static_cast<std::uint8_t>(ch));
    }
  }

  void Char(std::uint8_t c) {
    if (!escape_) {
      Put(static_cast<char>(c));
      state_ = State::Middle;
      return;
    }
    if (!InEscapeSet(c)) {
      if (held_.size() == 1 && (held_[0] == '+' || held_[0] == '-') && IsDigit(c)) {
        Put(held_[0]);
        held_.clear();
      }
      WriteHeldEscaped();
      if (c < 33) Code(c);
      else Put(static_cast<char>(c));
      state_ = State::Middle;
      return;
    }
    if (held_.size() == 1) {
      char h = held_[0];
      if ((h == '<' && (c == '>' || c == '=')) || (h == '>' && c == '=')) {
        held_ += static_cast<char>(c);
        return;
      }
    }
    if (!held_.empty()) {
      WriteHeldEscaped();
      Escaped(static_cast<char>(c));
      state_ = State::Middle;
      return;
    }
    switch (state_) {
      case State::Start:
        held_ = std::string(1, static_cast<char>(c));
        break;
      case State::AfterQuote:
        if (c == ' ' || c == '[' || c == '\\' || c == ']' || c == '~' || c == 0) Escaped(static_cast<char>(c));
        else Put(static_cast<char>(c));
        state_ = State::Middle;
        break;
      case State::Middle:
        Escaped(static_cast<char>(c));
        break;
    }
  }

  Interp& L_;
  bool escape_;
  State state_;
  // One held character, or the two of "<>", "<=" or ">=".
  std::string held_;
  bool wrote_ = false;
};

bool IsWordNode(const Interp& L, Node v) {
  Tag t = TagOf(L, v);
  return t == Tag::Word || t == Tag::Prefixed || t == Tag::Record;
}

void FoldTest(Interp& L) {
  OutputSink& o = L.out;
  if (o.foldWidth != 0 && o.column > o.foldWidth) {
    if (!(o.mode & kSinkFoldPlain)) PrintText(L, " ~");
    PrintText(L, "\r\n ");
    o.separator = Separator::None;
  }
}

void LayoutBreak(Interp& L, std::uint8_t layout) {
  PrintText(L, " ~\r\n");
  for (int i = 1; i < layout; ++i) PutOutputChar(L, ' ');
  L.out.separator = Separator::None;
}

}  // namespace

void PrintWord(Interp& L, Node word) {
  WordWriter w(L, WordWriter::State::Start);
  w.Word(word, true);
  w.Finish();
}

void PrintValue(Interp& L, Node v) {
  if (v == kNil || L.out.limit == 1) return;
  if (IsWordNode(L, v)) {
    if (L.out.separator != Separator::None) PutOutputChar(L, ' ');
    L.out.separator = Separator::AfterWord;
    PrintWord(L, v);
    return;
  }
  if (TagOf(L, v) != Tag::List) {
    FlushOutput(L);
    L.host.Text().WriteText("<" + std::to_string(static_cast<int>(TagOf(L, v))) + ">");
    FatalError(L, 103);
  }
  std::uint8_t layout = At<ListNode>(L, v)->layout;
  if (layout != 0 && (L.out.mode & kSinkLayout)) LayoutBreak(L, layout);
  else if (L.out.separator == Separator::AfterWord) PutOutputChar(L, ' ');
  L.out.separator = Separator::None;
  FoldTest(L);
  PutOutputChar(L, '[');
  PrintListContents(L, v);
  PutOutputChar(L, ']');
  L.out.separator = Separator::AfterList;
}

void PrintListContents(Interp& L, Node list) {
  // The empty list is either nil or the shared node with nil fields.
  for (Node n = list; n != kNil && L.out.limit != 1; n = At<ListNode>(L, n)->rest) {
    auto* l = At<ListNode>(L, n);
    if (l->first == kNil && l->rest == kNil) break;
    if (l->layout != 0 && (L.out.mode & kSinkLayout)) LayoutBreak(L, l->layout);
    FoldTest(L);
    PrintValue(L, At<ListNode>(L, n)->first);
  }
}

void PrintTop(Interp& L, Node v, bool asList) {
  OutputSink& o = L.out;
  o.separator = Separator::None;
  o.column = 0;
  if (o.Kind() != kSinkMemory) o.foldWidth = 0;
  bool linePerItem = (o.mode & kSinkLinePerItem) != 0;
  if (asList || v == kNil || TagOf(L, v) != Tag::List) {
    PrintValue(L, v);
    if (linePerItem) NewLine(L);
  } else if (!linePerItem) {
    PrintListContents(L, v);
  } else {
    bool any = false;
    for (Node n = v; n != kNil; n = At<ListNode>(L, n)->rest) {
      auto* l = At<ListNode>(L, n);
      if (l->first == kNil && l->rest == kNil) break;
      any = true;
      Node item = l->first;
      o.separator = Separator::None;
      if (item != kNil && TagOf(L, item) == Tag::List) PrintListContents(L, item);
      else PrintValue(L, item);
      NewLine(L);
      if (o.limit == 1) break;
    }
    if (!any) NewLine(L);
  }
  if (o.limit == 1) {
    o.limit = 0;
    PrintText(L, " ...");
  }
  o.limit = 0;
}

void PrintQuotedValue(Interp& L, Node v) {
  bool quote = L.out.Kind() == kSinkMemory && v != kNil && IsWordNode(L, v) && !IsNumberText(L, v) &&
               !IsPicture(L, v);
  if (!quote) {
    PrintValue(L, v);
    return;
  }
  if (L.out.limit == 1) return;
  if (L.out.separator != Separator::None) PutOutputChar(L, ' ');
  L.out.separator = Separator::AfterWord;
  PutOutputChar(L, '"');
  // The reader takes what follows the quote as a quoted word.
  WordWriter w(L, WordWriter::State::AfterQuote);
  w.Word(v, false);
  w.Finish();
}

}  // namespace kestrawn::core
