// Test values written in a small notation, and the fixture that owns them.
//
//   [a [b c] []]   lists (the empty list is the shared empty list node)
//   abc            a text word
//   %5  %2.5       an integer node, a real node
//   :x  "x         prefixed words around the text word x
//   ~e             the empty word in its prefixed form (no prefix, no word)
//   ~w             the interpreter's empty word
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/Interp.h"
#include "core/heap/Allocator.h"
#include "core/io/Printer.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Words.h"
#include "tests/support/TextHost.h"

namespace kestrawn::core::test {

class ValueBuilder {
 public:
  explicit ValueBuilder(Interp& L) : L_(L) {}

  Node Build(std::string_view text) {
    text_ = text;
    pos_ = 0;
    return Value();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  Node Value() {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == '[') {
      ++pos_;
      ListBuilder list(L_);
      for (;;) {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] == ']') break;
        list.Add(Value());
      }
      ++pos_;
      return list.FinishOrEmpty();
    }
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '[' && text_[pos_] != ']') ++pos_;
    return Token(std::string(text_.substr(start, pos_ - start)));
  }

  Node Token(const std::string& t) {
    if (t == "~e") return NewPrefixedWord(L_, 0, 0, kNil);
    if (t == "~w") return L_.emptyWord;
    if (!t.empty() && t[0] == '%') {
      std::string n = t.substr(1);
      if (n.find_first_of(".eE") == std::string::npos) return LongintWord(L_, std::stoi(n));
      return RealWord(L_, std::strtold(n.c_str(), nullptr));
    }
    if (t.size() > 1 && (t[0] == ':' || t[0] == '"')) {
      Node inner = MakeTextWord(L_, t.substr(1));
      return NewPrefixedWord(L_, static_cast<std::uint8_t>(t[0]), static_cast<std::uint16_t>(t.size()), inner);
    }
    return MakeTextWord(L_, t);
  }

  Interp& L_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

// An interpreter over a recording host, in torture mode when the environment
// asks for it, with a catch frame armed for the floating-point faults.
class ValuesTest : public ::testing::Test {
 protected:
  ValuesTest() : L(host, HeapConfig::FromEnvironment()), guard(L) {}

 public:
  Node Build(std::string_view text) { return ValueBuilder(L).Build(text); }

 protected:

  // The value as show writes it.
  std::string Show(Node v) {
    BeginStringOutput(L);
    PrintTop(L, v, true);
    return EndStringOutput(L);
  }

  void ClearError() {
    L.errors.code = 0;
    L.errors.datum = L.emptyList;
  }

  kestrawn::test::TextHost host;
  Interp L;
  CatchFrameGuard guard;
};

}  // namespace kestrawn::core::test
