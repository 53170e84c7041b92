// The direct reduction of an equation's tokens, the oracle the plan is tested
// against: one walk over a copy of the tokens that computes each value as it
// goes. The plan must give what this gives, value for value and error for
// error. Each step reduces a token against its nearest non-Null neighbours and
// sets the slots it used up to Null.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "equation/equation.h"
#include "equation/equation_errors.h"
#include "equation/functions.h"
#include "equation/plan.h"
#include "runtime/numerics.h"
#include "tests/equation/equation_peek.h"

namespace vesk {

struct Reduction {
  using Slot = equation::Slot;
  using Token = equation::Token;
  using TokenKind = equation::TokenKind;

  clsEquation& eq;
  const std::vector<Token>& tokens;
  equation::WorkArray work;
  bool lookingUpVariable = false;
  const Text* lookupName = nullptr;

  Reduction(clsEquation& e, const std::vector<Token>& t) : eq(e), tokens(t), work(t.size() + 1) {
    for (size_t i = 0; i < t.size(); ++i)
      if (!t[i].isNull()) work[i + 1] = {Slot::Holds::Text, static_cast<int16_t>(i + 1), 0};
  }

  int32_t next(int32_t position) const { return EquationInspector::next(position, work); }
  int32_t prev(int32_t position) const { return EquationInspector::prev(position, work); }
  void setNull(int32_t slot) { work[slot].holds = Slot::Holds::Null; }
  void setNumber(int32_t slot, double v) {
    work[slot].holds = Slot::Holds::Number;
    work[slot].number = v;
  }

  // A number is used as it is; a text only when it is a number text.
  double valueOf(int32_t slot) const {
    const Slot& s = work[slot];
    if (s.holds == Slot::Holds::Number) return s.number;
    if (s.holds == Slot::Holds::Text) {
      const Token& t = tokens[s.token - 1];
      if (t.kind == TokenKind::Number) {
        if (t.read == equation::NumberRead::Valid) return t.value;
        if (t.read == equation::NumberRead::TooLarge) throw standardError(errors::Overflow);
      }
    }
    throw equation::invalidEquation();
  }

  void negate(int32_t pos) {
    int32_t n = next(pos);
    if (n == 0) throw equation::invalidEquation();
    setNumber(pos, -valueOf(n));
    setNull(n);
  }

  void binary(int32_t pos, TokenKind op) {
    int32_t p = prev(pos), n = next(pos);
    if (p == 0 || n == 0) throw equation::invalidEquation();
    double a = valueOf(p), b = valueOf(n);
    double r = equation::operate(op, a, b);
    setNumber(p, r);
    setNull(n);
    setNull(pos);
  }

  void bracket(int32_t pos, int32_t close) {
    int32_t n = next(pos);
    if (n == 0 || n >= close) {
      setNumber(pos, 0);  // '()'
    } else {
      work[pos] = work[n];  // a number text stays a text until something takes its value
      setNull(n);
    }
    setNull(close);
  }

  void function(int32_t pos, int32_t close, const Token& token) {
    int32_t first = next(pos), last = prev(close);
    if (first == 0 || first >= close) throw equation::invalidArguments(token.text);
    double x = valueOf(first), y = valueOf(last);
    setNull(last);
    setNull(first);
    setNull(pos);
    setNull(close);
    if (token.function == equation::NoFunction) throw equation::undefinedFunction(token.text);
    setNumber(pos, equation::callFunction(token.function, x, y, eq.Degrees()));
  }

  void name(int32_t pos, const Token& token) {
    switch (token.fixed) {
      case equation::FixedName::Pi: return setNumber(pos, Pi);
      case equation::FixedName::E: return setNumber(pos, TenDigitE);
      case equation::FixedName::Rnd: return setNumber(pos, randomNumber());
      case equation::FixedName::None: break;
    }
    lookingUpVariable = true;
    lookupName = &token.text;
    const double* value = EquationInspector::variable(eq, token.text);
    if (!value) throw standardError(errors::InvalidArgument);
    setNumber(pos, *value);
    lookingUpVariable = false;
  }

  double run(const std::vector<int16_t>& order) {
    size_t count = order.size();
    for (size_t k = 0; k < count; ++k) {
      int32_t pos = order[k];
      // A parsed list lists only unreduced tokens; anything else is refused.
      if (pos < 1 || pos >= static_cast<int32_t>(work.size()) || work[pos].holds != Slot::Holds::Text)
        throw equation::invalidEquation();
      const Token& token = tokens[work[pos].token - 1];
      switch (token.kind) {
        case TokenKind::Negate: negate(pos); break;
        case TokenKind::Multiply: case TokenKind::Divide: case TokenKind::IntDivide: case TokenKind::Add:
        case TokenKind::Subtract: case TokenKind::Power: case TokenKind::Remainder:
          binary(pos, token.kind);
          break;
        case TokenKind::Open:
        case TokenKind::Function: {
          // The next item is this bracket's own ")".
          if (k + 1 >= count || order[k + 1] <= pos) throw equation::invalidEquation();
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
    if (first == 0) throw equation::invalidEquation();
    return valueOf(first);
  }
};

// Solves `e` as Solve does, by the direct reduction in place of the plan.
inline void solveByReduction(clsEquation& e) {
  std::optional<Reduction> reduction;
  try {
    EquationInspector::parse(e);
    EquationInspector look{e};
    if (!look.tokenList() || look.tokenList()->empty() || !look.evalOrder()) throw equation::invalidEquation();
    reduction.emplace(e, *look.tokenList());
    double value = reduction->run(*look.evalOrder());
    EquationInspector::solved(e, value);
  } catch (const Error& failure) {
    bool lookingUp = reduction && reduction->lookingUpVariable;
    throw equation::mapFailure(failure, lookingUp, lookingUp ? TextView(*reduction->lookupName) : TextView());
  } catch (...) {
    throw equation::invalidEquation();  // exhausted memory and the like
  }
}

}  // namespace vesk
