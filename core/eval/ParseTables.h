// The three tables that drive the parse loop: the token class of every code,
// what may follow what on a line, and when a pending frame completes.
#pragma once

#include <cstdint>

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

// The class of a code; codes above the table (extension primitives) are
// procedures.
std::uint8_t ClassOfCode(std::uint16_t code);

// SyntaxTable[previous class][new class].
enum SyntaxAction : std::uint8_t {
  kSyntaxAccept = 0,
  kSyntaxInsertEnd = 1,  // an end of expression comes before the new item
  kSyntaxUnary = 2,      // the new + or - is unary
  // 3 to 7: errors, see SyntaxErrorWord.
};
std::uint8_t SyntaxActionOf(std::uint8_t previous, std::uint8_t next);
std::uint16_t SyntaxErrorWord(std::uint8_t action);

// PrecedenceTable[kind of the top frame][class of the current item].
enum PrecedenceAction : std::uint8_t {
  kOpen = 0,
  kComplete = 1,
  // 2 to 5: errors, see PrecedenceErrorWord.
};
std::uint8_t PrecedenceActionOf(std::uint8_t kind, std::uint8_t itemClass);
std::uint16_t PrecedenceErrorWord(std::uint8_t action);

}  // namespace kestrawn::core::eval
