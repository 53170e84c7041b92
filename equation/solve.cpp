/*
 * Solves an equation by running its compiled plan as a small register machine. Solve parses on
 * demand, has runPlan execute the steps and stores the value. bindVariables resolves names to
 * pointers into the variable table, which later solves reuse while bound_.version equals
 * variablesVersion_.
 */
#include <algorithm>

#include "equation/equation.h"
#include "equation/equation_errors.h"
#include "equation/functions.h"
#include "equation/plan.h"
#include "runtime/numerics.h"

namespace vesk {

double clsEquation::runPlan() {
  using equation::Step;
  equation::Plan& plan = *plan_;
  double* r = plan.registers.data();
  const Step* s = plan.steps.data();
  // With every name bound, the current values are copied in and the shorter list runs. Otherwise
  // lookup waits for the first Variable step, so a failure in an earlier step is raised before one
  // for an undefined name.
  if (!plan.names.empty() && Variables && bound_.version == variablesVersion_ && bound_.complete) {
    for (size_t i = 0; i < plan.names.size(); ++i) r[plan.variables + i] = *bound_.at[i];
    s = plan.boundSteps.data();
  }
  const bool degrees = Degrees();
  for (;; ++s) {
    switch (s->op) {
      case Step::Op::Negate: r[s->to] = -r[s->a]; break;
      // As operate computes them, without the call.
      case Step::Op::Add: r[s->to] = r[s->a] + r[s->b]; break;
      case Step::Op::Subtract: r[s->to] = r[s->a] - r[s->b]; break;
      case Step::Op::Multiply: r[s->to] = r[s->a] * r[s->b]; break;
      case Step::Op::Divide: r[s->to] = r[s->a] / r[s->b]; break;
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
  // A name that is not found stays nullptr; the error is raised only when its Variable step is
  // reached.
  bound_.at.assign(names.size(), nullptr);
  for (size_t i = 0; i < names.size(); ++i) {
    auto it = Variables->find(names[i]);
    if (it != Variables->end()) bound_.at[i] = &it->second;
  }
  bound_.complete = std::find(bound_.at.begin(), bound_.at.end(), nullptr) == bound_.at.end();
  // Set last, so a binding cut short by an exception is not marked as current.
  bound_.version = variablesVersion_;
}

void clsEquation::Solve() {
  try {
    if (!Parsed) Parse();
    if (!Tokens || Tokens->empty() || !EvalOrder || !plan_) throw equation::invalidEquation();
    // A throw here skips both assignments below, so a failed run leaves SolutionValue and
    // SolutionStale as they were.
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
