/*
 * Compiles the reduction of an equation's tokens into steps over numbered registers, without
 * computing the equation's value. The walk follows the evaluation order and notes for each slot of
 * the work array only where its value will stand; operators and functions append a step and clear
 * the slots they use up. A malformed equation does not raise here: its error is stored in the
 * plan, behind the steps already made.
 */
#include "equation/plan.h"

#include "equation/equation_errors.h"
#include "equation/functions.h"
#include "runtime/numerics.h"

namespace vesk::equation {

double operate(TokenKind op, double x, double y) {
  switch (op) {
    case TokenKind::Add: return x + y;
    case TokenKind::Subtract: return x - y;
    case TokenKind::Multiply: return x * y;
    case TokenKind::Divide: return x / y;  // IEEE: x/0 is an infinity, 0/0 NaN
    case TokenKind::Power: return power(x, y);
    case TokenKind::IntDivide: return intDivide(roundToInt32(x), roundToInt32(y));
    case TokenKind::Remainder: {
      int32_t p = roundToInt32(x), q = roundToInt32(y);
      intDivide(p, q);  // 11 for a zero divisor, 6 for a quotient beyond 32 bits
      return intRemainder(p, q);
    }
    default: throw invalidEquation();
  }
}

namespace {

// The reduction's walk, with a register in place of each value. Every
// failure it meets ends the plan with a Fail step.
struct Compiler {
  struct Shape {
    Slot::Holds holds = Slot::Holds::Null;
    int16_t token = 0;  // a text slot's token
    uint32_t reg = 0;   // a number slot's register
  };
  struct Failed {};

  const std::vector<Token>& tokens;
  std::vector<Shape> work;
  Plan plan;
  uint32_t results;  // the first register of the second half

  explicit Compiler(const std::vector<Token>& t) : tokens(t), work(t.size() + 1) {
    // Slot 0 stays unused, so three tokens make four slots: registers 0 to 3 take constants, 4 to
    // 7 computed results, and variables start at 8. With the halves apart, a computed step never
    // overwrites a constant that a later run needs.
    results = static_cast<uint32_t>(work.size());
    plan.variables = 2 * results;
    plan.registers.assign(2 * work.size(), 0.0);
    for (size_t i = 0; i < t.size(); ++i)
      if (!t[i].isNull()) work[i + 1] = {Slot::Holds::Text, static_cast<int16_t>(i + 1), 0};
  }

  // Steps already emitted stay ahead of the Fail step. The throw only unwinds the walk and is
  // caught in compilePlan.
  [[noreturn]] void fail(Error e) {
    plan.failure = std::move(e);
    plan.steps.push_back({Step::Op::Fail});
    throw Failed{};
  }

  int32_t upper() const { return static_cast<int32_t>(work.size()) - 1; }
  // 0 can mean none because slot 0 is never filled, and next(0) finds the first slot still in use.
  int32_t next(int32_t position) const {
    for (int32_t j = position < 0 ? 1 : position + 1; j <= upper(); ++j)
      if (work[j].holds != Slot::Holds::Null) return j;
    return 0;
  }
  int32_t prev(int32_t position) const {
    for (int32_t j = position - 1 > upper() ? upper() : position - 1; j >= 1; --j)
      if (work[j].holds != Slot::Holds::Null) return j;
    return 0;
  }
  void setNull(int32_t slot) { work[slot].holds = Slot::Holds::Null; }
  // The slot now holds the number that `step` computes into its own register.
  void compute(int32_t slot, Step step) {
    // A slot may be computed twice: reducing 1+2+3 from the left puts both sums in slot 1. Callers
    // must therefore take the step's inputs before calling, while the slot still has its old
    // shape.
    step.to = results + static_cast<uint32_t>(slot);
    plan.steps.push_back(step);
    work[slot] = {Slot::Holds::Number, 0, step.to};
  }
  void constant(int32_t slot, double v) {
    plan.registers[slot] = v;
    work[slot] = {Slot::Holds::Number, 0, static_cast<uint32_t>(slot)};
  }

  uint32_t valueOf(int32_t slot) {
    const Shape& s = work[slot];
    if (s.holds == Slot::Holds::Number) return s.reg;
    if (s.holds == Slot::Holds::Text) {
      const Token& t = tokens[s.token - 1];
      if (t.kind == TokenKind::Number) {
        if (t.read == NumberRead::Valid) {
          // The constant goes to the register of the token, not of the slot, since bracket() may
          // have moved the text: in (3) slot 1 ends up holding token 2, and register 2 gets the 3.
          plan.registers[s.token] = t.value;
          return static_cast<uint32_t>(s.token);
        }
        if (t.read == NumberRead::TooLarge) fail(standardError(errors::Overflow));
      }
    }
    fail(invalidEquation());
  }

  void negate(int32_t pos) {
    int32_t n = next(pos);
    if (n == 0) fail(invalidEquation());
    Step s{Step::Op::Negate};
    s.a = valueOf(n);
    compute(pos, s);
    setNull(n);
  }

  void binary(int32_t pos, TokenKind op) {
    int32_t p = prev(pos), n = next(pos);
    if (p == 0 || n == 0) fail(invalidEquation());
    Step s{Step::Op::Operator, op};
    switch (op) {
      case TokenKind::Add: s.op = Step::Op::Add; break;
      case TokenKind::Subtract: s.op = Step::Op::Subtract; break;
      case TokenKind::Multiply: s.op = Step::Op::Multiply; break;
      case TokenKind::Divide: s.op = Step::Op::Divide; break;
      default: break;
    }
    s.a = valueOf(p);
    s.b = valueOf(n);
    // The result takes the left operand's slot, so in 2*3+4 the sum finds the product in slot 1
    // once slots 2 and 3 are empty.
    compute(p, s);
    setNull(n);
    setNull(pos);
  }

  void bracket(int32_t pos, int32_t close) {
    int32_t n = next(pos);
    if (n == 0 || n >= close) {
      constant(pos, 0);  // '()'
    } else {
      work[pos] = work[n];  // a number text stays a text until something takes its value
      setNull(n);
    }
    setNull(close);
  }

  void function(int32_t pos, int32_t close, const Token& token) {
    // With a single argument both searches stop at the same slot, so x and y are equal: min(3)
    // compares 3 with itself.
    int32_t first = next(pos), last = prev(close);
    if (first == 0 || first >= close) fail(invalidArguments(token.text));
    Step s{Step::Op::Function};
    s.a = valueOf(first);
    s.b = valueOf(last);
    setNull(last);
    setNull(first);
    setNull(pos);
    setNull(close);
    // Checked after the arguments, so an unknown function with empty brackets reports its
    // arguments (1104), not its name (1101).
    if (token.function == NoFunction) fail(undefinedFunction(token.text));
    s.function = token.function;
    compute(pos, s);
  }

  void name(int32_t pos, const Token& token) {
    switch (token.fixed) {
      case FixedName::Pi: return constant(pos, Pi);
      case FixedName::E: return constant(pos, TenDigitE);
      case FixedName::Rnd: return compute(pos, Step{Step::Op::Random});
      case FixedName::None: break;
    }
    // Equal names share an index and a register, yet add a step per occurrence: x*x has one name
    // and two Variable steps.
    uint32_t index = 0;
    while (index < plan.names.size() && plan.names[index] != token.text) ++index;
    if (index == plan.names.size()) plan.names.push_back(token.text);
    Step s{Step::Op::Variable};
    s.a = index;
    s.to = plan.variables + index;
    plan.steps.push_back(s);
    work[pos] = {Slot::Holds::Number, 0, s.to};
  }

  void walk(const std::vector<int16_t>& order) {
    size_t count = order.size();
    for (size_t k = 0; k < count; ++k) {
      int32_t pos = order[k];
      if (pos < 1 || pos >= static_cast<int32_t>(work.size()) || work[pos].holds != Slot::Holds::Text)
        fail(invalidEquation());
      const Token& token = tokens[work[pos].token - 1];
      switch (token.kind) {
        case TokenKind::Negate: negate(pos); break;
        case TokenKind::Multiply: case TokenKind::Divide: case TokenKind::IntDivide: case TokenKind::Add:
        case TokenKind::Subtract: case TokenKind::Power: case TokenKind::Remainder:
          binary(pos, token.kind);
          break;
        case TokenKind::Open:
        case TokenKind::Function: {
          // An opening position must be followed in the order by its closing one, further right;
          // ++k consumes that entry so the loop does not take it for an operation.
          if (k + 1 >= count || order[k + 1] <= pos) fail(invalidEquation());
          int32_t close = order[++k];
          if (token.kind == TokenKind::Open)
            bracket(pos, close);
          else
            function(pos, close, token);
          break;
        }
        default: name(pos, token); break;
      }
    }
    int32_t first = next(0);
    if (first == 0) fail(invalidEquation());
    Step s{Step::Op::Result};
    s.a = valueOf(first);
    plan.steps.push_back(s);
  }
};

}  // namespace

Plan compilePlan(const std::vector<Token>& tokens, const std::vector<int16_t>& order) {
  Compiler c(tokens);
  try {
    c.walk(order);
  } catch (const Compiler::Failed&) {
  }
  Plan& plan = c.plan;
  // The number of distinct names is known only after the walk, so their registers are added here,
  // also when it failed.
  plan.registers.resize(plan.variables + plan.names.size(), 0.0);
  for (const Step& s : plan.steps)
    if (s.op != Step::Op::Variable) plan.boundSteps.push_back(s);
  return std::move(plan);
}

}  // namespace vesk::equation
