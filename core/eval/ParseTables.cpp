// The token-class, syntax and precedence tables of the parse loop.
//
// Read together they give the usual grammar: * and / bind tighter than + and
// -, which bind tighter than comparisons, all left-associative; unary minus
// binds tighter than * and /; infix operators bind tighter than the inputs of
// a procedure; a comparison ends the inputs of a class-8 procedure but is
// absorbed by the input of a class-9 one (print 3 = 4 prints false, while
// not :a = 1 compares the output of not with 1).
#include "core/eval/ParseTables.h"

#include <array>

#include "core/eval/Evaluator.h"

namespace kestrawn::core::eval {

namespace {

constexpr std::uint16_t kTableCodes = 329;

constexpr std::array<std::uint8_t, kTableCodes> kTokenClass = [] {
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

constexpr Table kSyntax = {{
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

constexpr Table kPrecedence = {{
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

}  // namespace

std::uint8_t ClassOfCode(std::uint16_t code) {
  return code < kTableCodes ? kTokenClass[code] : static_cast<std::uint8_t>(kClassProcedure);
}

std::uint8_t SyntaxActionOf(std::uint8_t previous, std::uint8_t next) {
  if (previous >= kClassCount || next >= kClassCount) return 3;
  return kSyntax[previous][next];
}

std::uint16_t SyntaxErrorWord(std::uint8_t action) {
  switch (action) {
    case 4: return 7;
    case 5: return 8;
    case 6: return 12;
    case 7: return 13;
    default: return 0x0805;
  }
}

std::uint8_t PrecedenceActionOf(std::uint8_t kind, std::uint8_t itemClass) {
  if (kind >= kClassCount || itemClass >= kClassCount) return 2;
  return kPrecedence[kind][itemClass];
}

std::uint16_t PrecedenceErrorWord(std::uint8_t action) {
  switch (action) {
    case 3: return 4;
    case 4: return 12;
    case 5: return 22;
    default: return 0x0805;
  }
}

}  // namespace kestrawn::core::eval
