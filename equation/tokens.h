// The parsed form of an equation: each token's text together with what the
// text is, worked out once when the text is tokenised, and the slots that one
// reduction works on.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/text.h"

namespace vesk::equation {

enum class TokenKind : uint8_t {
  Separator,  // "," : the Null marker, it holds no text
  Number,     // digits and "."
  Name,
  Function,   // a name directly followed by "("
  Open,       // "("
  Close,      // ")"
  Negate,     // "~", the unary minus
  Add,
  Subtract,
  Multiply,
  Divide,
  IntDivide,  // "\"
  Remainder,  // "%"
  Power,
};

// How a number text reads as a double.
enum class NumberRead : uint8_t { Valid, NotANumber, TooLarge };

// The three names that never reach the variable table.
enum class FixedName : uint8_t { None, Pi, E, Rnd };

struct Token {
  Text text;  // empty for the separator
  TokenKind kind = TokenKind::Separator;
  NumberRead read = NumberRead::NotANumber;  // meaningful for number texts only
  FixedName fixed = FixedName::None;
  int16_t function = -1;                     // row of the function table, -1 when unknown
  double value = 0;                          // a valid number text's value

  bool isNull() const { return kind == TokenKind::Separator; }
};

// Classifies a token text ("" is the separator).
Token makeToken(Text text);

// One slot of the work array. A text slot holds the text of the token at
// `token` (a position from 1), which is how a number text travels unchanged
// out of a bracket.
struct Slot {
  enum class Holds : uint8_t { Null, Text, Number };
  Holds holds = Holds::Null;
  int16_t token = 0;
  double number = 0;

  bool isNull() const { return holds == Holds::Null; }
};

// Slots 1 to size()-1; slot 0 is never used.
using WorkArray = std::vector<Slot>;

}  // namespace vesk::equation
