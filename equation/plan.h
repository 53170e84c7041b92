// The compiled form of a parsed equation. Which slots of the work array are
// Null, texts or numbers after each reduction step never depends on the
// values, so the reduction is run once over that shape when the text is
// parsed: what remains for a solve is one operation per computing step on a
// register file. A failure that the shape alone decides becomes a step of its
// own, at the point where the reduction raises it.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "equation/tokens.h"
#include "runtime/error.h"

namespace vesk::equation {

// The value of a two-operand operator step, computed as the reduction
// computes it. Throws Error 5, 6 or 11 as the power and integer operations do.
double operate(TokenKind op, double a, double b);

struct Step {
  enum class Op : uint8_t {
    Negate,     // r[to] = -r[a]
    Add,        // r[to] = r[a] + r[b], and so on: operate's four IEEE operators
    Subtract,
    Multiply,
    Divide,
    Operator,   // r[to] = operate(kind, r[a], r[b]) for the others
    Function,   // r[to] = the function table's row for r[a], r[b]
    Random,     // r[to] = the generator's next value ("rnd")
    Variable,   // r[to] = the variable bound as names[a]; raises 1102 when there is none
    Fail,       // raise the plan's failure
    Result,     // the solution is r[a]
  };
  Op op;
  TokenKind kind = TokenKind::Separator;  // Operator
  int16_t function = -1;                  // Function
  uint32_t to = 0, a = 0, b = 0;
};

struct Plan {
  std::vector<Step> steps;  // always ends in Fail or Result
  // The same without the Variable steps, for a solve that finds every
  // variable defined and loads them all first: reading them has no effect
  // on anything else, and none of them can fail.
  std::vector<Step> boundSteps;
  // Registers: the constants (number texts, pi, e, "()") stand in the first
  // third from the start; results of steps go to the second; the variables,
  // one register per name, follow from `variables` on.
  std::vector<double> registers;
  uint32_t variables = 0;
  std::vector<Text> names;  // the variables, each once, by first use
  std::optional<Error> failure;
};

// Runs the reduction over the shape of `tokens` in the order `order`.
Plan compilePlan(const std::vector<Token>& tokens, const std::vector<int16_t>& order);

}  // namespace vesk::equation
