// The list builder and the reader's entry points.
#include <utility>
#include <vector>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/reader/Reader.h"
#include "core/reader/Tokenizer.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrUnbalancedBracket = 44;
constexpr std::size_t kStringMax = 255;

// A word token as a value: its leading quote or colon becomes the prefix of
// a PrefixedWord around the text of the rest.
Node MakeTokenWord(Interp& L) {
  const std::string& token = L.io.reader.token;
  std::string_view rest = token;
  std::uint8_t prefix = 0;
  if (!rest.empty() && (rest.front() == '"' || rest.front() == ':')) {
    prefix = static_cast<std::uint8_t>(rest.front());
    rest.remove_prefix(1);
  }
  Node text = rest.empty() ? L.emptyWord : MakeTextWord(L, rest);
  return NewPrefixedWord(L, prefix, static_cast<std::uint16_t>(token.size()), text);
}

// Puts the cursor, token and open-file flag of the reader aside while a
// string is parsed, and back afterwards however the parse ends.
class SavedReader {
 public:
  explicit SavedReader(Interp& L)
      : L_(L),
        cursor_(std::move(L.io.reader.cursor)),
        token_(std::move(L.io.reader.token)),
        kind_(L.io.reader.tokenKind),
        loadOpen_(L.loadOpen) {
    L.io.reader.cursor = ReaderCursor{};
    L.io.reader.token.clear();
    L.loadOpen = false;
  }
  ~SavedReader() {
    L_.io.reader.cursor = std::move(cursor_);
    L_.io.reader.token = std::move(token_);
    L_.io.reader.tokenKind = kind_;
    L_.loadOpen = loadOpen_;
  }
  SavedReader(const SavedReader&) = delete;
  SavedReader& operator=(const SavedReader&) = delete;

 private:
  Interp& L_;
  ReaderCursor cursor_;
  std::string token_;
  TokenKind kind_;
  bool loadOpen_;
};

Node ParseText(Interp& L, std::string_view text) {
  SavedReader saved(L);
  L.io.reader.cursor.inputLine.assign(text);
  StringSource(L, false);
  Node list = BuildList(L);
  return list == kNil ? L.emptyList : list;
}

}  // namespace

Node BuildList(Interp& L) {
  ReaderState& r = L.io.reader;
  ReaderCursor& c = r.cursor;
  // The elements of every open list lie on the value stack, oldest first;
  // each open list remembers where its elements start and the layout byte
  // of the node that will hold it. The lists are made from their last
  // element back, so no node is changed once made.
  struct OpenList {
    std::uint32_t start;
    std::uint8_t layout;
  };
  std::vector<OpenList> open{{0, 0}};
  std::vector<std::uint8_t> layouts;
  Node result = kNil;
  Rooted rooted(L, result);

  auto closeList = [&]() -> Node {
    OpenList o = open.back();
    open.pop_back();
    Node list = kNil;
    Rooted keep(L, list);
    while (layouts.size() > o.start) {
      Node element = PopValue(L);
      list = Cons(L, element, list, layouts.back());
      layouts.pop_back();
    }
    return list;
  };

  for (;;) {
    switch (r.tokenKind) {
      case TokenKind::Word: {
        Node word = MakeTokenWord(L);
        PushValue(L, word);
        layouts.push_back(c.layoutByte);
        c.layoutByte = 0;
        Tokenize(L);
        continue;
      }
      case TokenKind::Open: {
        // The next token is read first: a line break right after "[" is
        // kept before the sublist, where the printer writes it.
        std::uint32_t start = static_cast<std::uint32_t>(layouts.size());
        Tokenize(L);
        open.push_back({start, c.layoutByte});
        c.layoutByte = 0;
        continue;
      }
      case TokenKind::Close:
      case TokenKind::End:
        break;
    }
    bool bracket = r.tokenKind == TokenKind::Close;
    if (open.size() == 1) {
      if (bracket) SetError(L, kErrUnbalancedBracket);
      result = closeList();
      break;
    }
    std::uint8_t layout = open.back().layout;
    Node sublist = closeList();
    if (sublist == kNil) sublist = L.emptyList;
    PushValue(L, sublist);
    layouts.push_back(layout);
    if (bracket) Tokenize(L);
  }
  // What follows an unbalanced "]" is dropped.
  while (r.tokenKind != TokenKind::End) Tokenize(L);
  if (L.io.text.readFrom != ReadFrom::File) r.readAhead = kNil;
  return result;
}

Node ReadLine(Interp& L) {
  ReadSourceLine(L, false);
  Node list = BuildList(L);
  return list == kNil ? L.emptyList : list;
}

Node ReadFromSourceLine(Interp& L) {
  ReadFromLine(L, false);
  Node list = BuildList(L);
  return list == kNil ? L.emptyList : list;
}

bool ConsoleInputEnded(const Interp& L) { return L.io.reader.consoleEnded; }

Node ParseStringToList(Interp& L, std::string_view text) {
  return ParseText(L, text.substr(0, std::min(text.size(), kStringMax)));
}

Node ParseTextToList(Interp& L, std::string_view text) {
  std::size_t end = text.find_first_of(std::string_view("\r\0", 2));
  Node list = ParseText(L, text.substr(0, end));
  L.io.reader.tokenizerMode = kLogoText;
  return list;
}

Node ParsePCharToList(Interp& L, std::string_view text) {
  std::size_t end = text.find('\0');
  Node list = ParseText(L, text.substr(0, end));
  return L.errors.code != 0 ? L.emptyList : list;
}

void SetTokenizerMode(Interp& L, std::uint8_t mode) {
  L.io.reader.tokenizerMode = mode <= kWholeLine ? mode : static_cast<std::uint8_t>(kLogoText);
}

void ClearReadAhead(Interp& L) { L.io.reader.readAhead = kNil; }

}  // namespace kestrawn::core
