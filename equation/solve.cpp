#include <algorithm>
#include <optional>

#include "equation/equation.h"
#include "equation/equation_errors.h"
#include "equation/functions.h"
#include "equation/plan.h"
#include "runtime/numerics.h"
#include "runtime/real.h"

namespace vesk {

using equation::Slot;
using equation::Token;
using equation::TokenKind;

namespace {
// Written as the system has always had them, not the nearest doubles to the
// constants: equations rely on these exact values.
constexpr double kPi = 3.14159265358979;
constexpr double kE = 2.718281828;
}  // namespace

// One walk over a copy of the tokens, the plan's reference: the plan must
// give what this gives, value for value and error for error. Each step reduces a token against its
// nearest non-Null neighbours and sets the slots it used up to Null.
struct clsEquation::Reduction {
  clsEquation& eq;
  const std::vector<Token>& tokens;
  equation::WorkArray work;
  bool lookingUpVariable = false;
  const Text* lookupName = nullptr;

  Reduction(clsEquation& e, const std::vector<Token>& t) : eq(e), tokens(t), work(t.size() + 1) {
    for (size_t i = 0; i < t.size(); ++i)
      if (!t[i].isNull()) work[i + 1] = {Slot::Holds::Text, static_cast<int16_t>(i + 1), 0};
  }

  int32_t next(int32_t position) const { return NextOperand(position, work); }
  int32_t prev(int32_t position) const { return PrevOperand(position, work); }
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
      case equation::FixedName::Pi: return setNumber(pos, kPi);
      case equation::FixedName::E: return setNumber(pos, kE);
      case equation::FixedName::Rnd: return setNumber(pos, randomNumber());
      case equation::FixedName::None: break;
    }
    lookingUpVariable = true;
    lookupName = &token.text;
    if (!eq.Variables) eq.Variables.emplace();
    auto it = eq.Variables->find(token.text);
    if (it == eq.Variables->end()) throw standardError(errors::InvalidArgument);
    setNumber(pos, it->second);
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

void clsEquation::solveByReduction() {
  std::optional<Reduction> reduction;
  try {
    if (!Parsed) Parse();
    if (!Tokens || Tokens->empty() || !EvalOrder) throw equation::invalidEquation();
    reduction.emplace(*this, *Tokens);
    double value = reduction->run(*EvalOrder);
    SolutionValue = value;
    SolutionStale = false;
  } catch (const Error& failure) {
    bool lookingUp = reduction && reduction->lookingUpVariable;
    throw equation::mapFailure(failure, lookingUp, lookingUp ? TextView(*reduction->lookupName) : TextView());
  } catch (...) {
    throw equation::invalidEquation();  // exhausted memory and the like
  }
}

double clsEquation::runPlan() {
  using equation::Step;
  equation::Plan& plan = *plan_;
  double* r = plan.registers.data();
  const Step* s = plan.steps.data();
  if (!plan.names.empty() && Variables && bound_.version == variablesVersion_ && bound_.complete) {
    for (size_t i = 0; i < plan.names.size(); ++i) r[plan.variables + i] = *bound_.at[i];
    s = plan.boundSteps.data();
  }
  const bool degrees = Degrees();
  for (;; ++s) {
    switch (s->op) {
      case Step::Op::Negate: r[s->to] = -r[s->a]; break;
      // As operate computes them, without the call.
      case Step::Op::Add: r[s->to] = (Real(r[s->a]) + Real(r[s->b])).v; break;
      case Step::Op::Subtract: r[s->to] = (Real(r[s->a]) - Real(r[s->b])).v; break;
      case Step::Op::Multiply: r[s->to] = (Real(r[s->a]) * Real(r[s->b])).v; break;
      case Step::Op::Divide: r[s->to] = (Real(r[s->a]) / Real(r[s->b])).v; break;
      case Step::Op::Operator: r[s->to] = equation::operate(s->kind, r[s->a], r[s->b]); break;
      case Step::Op::Function:
        r[s->to] = equation::callFunction(s->function, r[s->a], r[s->b], degrees);
        break;
      case Step::Op::Random: r[s->to] = randomNumber(); break;
      case Step::Op::Variable: {
        if (!Variables || bound_.version != variablesVersion_) bindVariables();
        const double* value = bound_.at[s->a];
        if (!value) throw equation::undefinedVariable(plan.names[s->a]);
        r[s->to] = *value;
        break;
      }
      case Step::Op::Fail: throw *plan.failure;
      case Step::Op::Result: return r[s->a];
    }
  }
}

// At the first variable a solve reaches, as the reduction's first lookup
// creates the table.
void clsEquation::bindVariables() {
  if (!Variables) {
    Variables.emplace();
    variablesChanged();
  }
  const std::vector<Text>& names = plan_->names;
  bound_.at.assign(names.size(), nullptr);
  for (size_t i = 0; i < names.size(); ++i) {
    auto it = Variables->find(names[i]);
    if (it != Variables->end()) bound_.at[i] = &it->second;
  }
  bound_.complete = std::find(bound_.at.begin(), bound_.at.end(), nullptr) == bound_.at.end();
  bound_.version = variablesVersion_;
}

void clsEquation::Solve() {
  try {
    if (!Parsed) Parse();
    if (!Tokens || Tokens->empty() || !EvalOrder || !plan_) throw equation::invalidEquation();
    double value = runPlan();
    SolutionValue = value;
    SolutionStale = false;
  } catch (const Error& failure) {
    throw equation::mapFailure(failure, false, TextView());
  } catch (...) {
    throw equation::invalidEquation();  // exhausted memory and the like
  }
}

}  // namespace vesk
