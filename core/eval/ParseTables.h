// The three tables that drive the parse loop: the token class of every code,
// what may follow what on a line, and when a pending frame completes.
//
// Read together they give the usual grammar: * and / bind tighter than + and
// -, which bind tighter than comparisons, all left-associative; unary minus
// binds tighter than * and /; infix operators bind tighter than the inputs of
// a procedure; a comparison ends the inputs of a class-8 procedure but is
// absorbed by the input of a class-9 one (print 3 = 4 prints false, while
// not :a = 1 compares the output of not with 1).
#pragma once

#include <array>
#include <cstdint>

#include "core/eval/Evaluator.h"

namespace kestrawn::core::eval {

// Token classes of items and kinds of frames.
enum TokenClass : std::uint8_t {
  kClassReserved = 0,    // code 1: always a syntax error
  kClassValue = 1,       // a number, quoted word, variable value, list or picture
  kClassComparison = 2,  // < > <= >= <> =
  kClassAdditive = 3,    // + -
  kClassUnary = 4,       // unary minus and plus (made from - and +)
  kClassMultiplicative = 5,  // * /
  kClassOpenParen = 6,
  kClassCloseParen = 7,
  kClassProcedure = 8,
  kClassAbsorbing = 9,   // a procedure whose inputs absorb comparisons
  kClassComplete = 10,   // a procedure without inputs, or a frame whose inputs are all given
  kClassCollecting = 11, // a word with extra inputs right after "(": inputs up to ")"
  kClassEndOfExpression = 12,
  kClassEndOfLine = 13,
  kClassControl = 14,
};
inline constexpr int kClassCount = 15;

namespace detail {
inline constexpr std::uint16_t kTableCodes = 329;

inline constexpr std::array<std::uint8_t, kTableCodes> kTokenClass = [] {
  std::array<std::uint8_t, kTableCodes> t{};
  for (auto& c : t) c = kClassProcedure;
  t[kCodeReserved] = kClassReserved;
  t[kCodeValue] = kClassValue;
  for (std::uint16_t c = 280; c <= 285; ++c) t[c] = kClassComparison;
  t[274] = t[275] = kClassAdditive;
  t[kCodeUnaryMinus] = t[kCodeUnaryPlus] = kClassUnary;
  t[276] = t[277] = kClassMultiplicative;
  t[kCodeOpenParen] = kClassOpenParen;
  t[kCodeCloseParen] = kClassCloseParen;
  // make, setlogo, print, show, type, output, if, test, let
  for (std::uint16_t c : {3, 4, 69, 70, 71, 258, 272, 273, 324}) t[c] = kClassAbsorbing;
  t[kCodeEndOfExpression] = kClassEndOfExpression;
  t[kCodeEndOfLine] = kClassEndOfLine;
  for (std::uint16_t c = kCodeNextLine; c <= kCodeWaitFrame; ++c) t[c] = kClassControl;
  return t;
}();

using Table = std::array<std::array<std::uint8_t, kClassCount>, kClassCount>;

inline constexpr Table kSyntax = {{
    //0  1  2  3  4  5  6  7  8  9 10 11 12 13 14
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},  // 0
    {3, 1, 0, 0, 3, 0, 1, 0, 1, 1, 1, 3, 3, 0, 3},  // 1
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 4, 3},  // 2
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 4, 3},  // 3
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 4, 3},  // 4
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 4, 3},  // 5
    {3, 0, 7, 2, 3, 7, 0, 7, 0, 0, 0, 3, 3, 6, 3},  // 6
    {3, 1, 0, 0, 3, 0, 1, 0, 1, 1, 1, 3, 3, 0, 3},  // 7
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 0, 3},  // 8
    {3, 0, 7, 2, 3, 7, 0, 4, 0, 0, 0, 3, 3, 0, 3},  // 9
    {3, 1, 0, 0, 3, 0, 1, 0, 1, 1, 1, 3, 3, 0, 3},  // 10
    {3, 0, 0, 2, 3, 7, 0, 0, 0, 0, 0, 3, 3, 0, 3},  // 11
    {3, 0, 7, 7, 3, 7, 0, 0, 0, 0, 0, 3, 3, 0, 3},  // 12
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0},  // 13
    {3, 0, 7, 2, 3, 7, 0, 5, 0, 0, 0, 3, 3, 0, 3},  // 14
}};

inline constexpr Table kPrecedence = {{
    //0  1  2  3  4  5  6  7  8  9 10 11 12 13 14
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 0
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 1
    {3, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 1, 2},  // 2
    {3, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0, 2, 1, 1, 2},  // 3
    {3, 2, 1, 1, 0, 1, 0, 1, 0, 0, 0, 2, 1, 1, 2},  // 4
    {3, 2, 1, 1, 0, 1, 0, 1, 0, 0, 0, 2, 1, 1, 2},  // 5
    {3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 5, 4, 2},  // 6
    {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 7
    {3, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 2},  // 8
    {3, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 2},  // 9
    {3, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2},  // 10
    {3, 2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 4, 2},  // 11
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 12
    {3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},  // 13
    {3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0},  // 14
}};

}  // namespace detail

// The class of a code; codes above the table (extension primitives) are
// procedures.
inline std::uint8_t ClassOfCode(std::uint16_t code) {
  return code < detail::kTableCodes ? detail::kTokenClass[code] : static_cast<std::uint8_t>(kClassProcedure);
}

// SyntaxTable[previous class][new class].
enum SyntaxAction : std::uint8_t {
  kSyntaxAccept = 0,
  kSyntaxInsertEnd = 1,  // an end of expression comes before the new item
  kSyntaxUnary = 2,      // the new + or - is unary
  // 3 to 7: errors, see SyntaxErrorWord.
};
inline std::uint8_t SyntaxActionOf(std::uint8_t previous, std::uint8_t next) {
  if (previous >= kClassCount || next >= kClassCount) return 3;
  return detail::kSyntax[previous][next];
}
std::uint16_t SyntaxErrorWord(std::uint8_t action);

// PrecedenceTable[kind of the top frame][class of the current item].
enum PrecedenceAction : std::uint8_t {
  kOpen = 0,
  kComplete = 1,
  // 2 to 5: errors, see PrecedenceErrorWord.
};
inline std::uint8_t PrecedenceActionOf(std::uint8_t kind, std::uint8_t itemClass) {
  if (kind >= kClassCount || itemClass >= kClassCount) return 2;
  return detail::kPrecedence[kind][itemClass];
}
std::uint16_t PrecedenceErrorWord(std::uint8_t action);

}  // namespace kestrawn::core::eval
