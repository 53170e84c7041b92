// A look inside clsEquation for the tests and fuzz targets: its token lists,
// flags, the operand searches and the direct reduction beside the plan.
#pragma once
#include <string>
#include <vector>

#include "equation/equation.h"

namespace vesk {

struct EquationInspector {
  const clsEquation& eq;

  // The direct reduction of the tokens, as Solve but without the plan.
  static void solveByReduction(clsEquation& e) { e.solveByReduction(); }

  bool stale() const { return eq.SolutionStale; }
  bool parsed() const { return eq.Parsed; }
  double storedValue() const { return eq.SolutionValue; }
  bool hasTokens() const { return eq.Tokens.has_value(); }
  bool hasOrder() const { return eq.EvalOrder.has_value(); }
  bool hasVariables() const { return eq.Variables.has_value(); }
  size_t variableCount() const { return eq.Variables ? eq.Variables->size() : 0; }

  // Token texts as UTF-8, "<null>" for the separator.
  std::vector<std::string> tokens() const {
    std::vector<std::string> r;
    if (eq.Tokens)
      for (auto& t : *eq.Tokens) r.push_back(t.isNull() ? "<null>" : toUtf8(t.text));
    return r;
  }
  std::vector<int> order() const {
    std::vector<int> r;
    if (eq.EvalOrder)
      for (int16_t p : *eq.EvalOrder) r.push_back(p);
    return r;
  }

  static int32_t next(int32_t position, const equation::WorkArray& w) { return clsEquation::NextOperand(position, w); }
  static int32_t prev(int32_t position, const equation::WorkArray& w) { return clsEquation::PrevOperand(position, w); }
};

}  // namespace vesk
