#include "equation/equation.h"
#include "equation/equation_errors.h"
#include "equation/scanner.h"

namespace vesk {

// A failed parse leaves the new token list, the previous evaluation order and
// Parsed false, so the next solve tokenises again.
void clsEquation::Parse() {
  plan_.reset();
  Tokens.emplace();
  std::vector<int16_t> priorities;
  equation::ScanResult scan = equation::scanEquation(EquationText, *Tokens, priorities);
  if (scan.level != 0) throw equation::unbalancedParenthesis();
  EvalOrder = equation::evaluationOrder(priorities, scan.maxPriority);
  if (!Tokens->empty()) {
    plan_ = equation::compilePlan(*Tokens, *EvalOrder);
    bound_.at.assign(plan_->names.size(), nullptr);
    bound_.version = 0;
  }
  Parsed = true;
}

}  // namespace vesk
