// A look inside clsEquation for the tests and fuzz targets: its token lists,
// flags and operand searches, and what the direct reduction (reduction.h)
// needs to solve beside the plan.
#pragma once
#include <string>
#include <vector>

#include "equation/equation.h"

namespace vesk {

struct EquationInspector {
  const clsEquation& eq;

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

  // For the direct reduction: the tokens parsed as Solve parses them, the
  // value stored as Solve stores it, and a variable looked up as a solve
  // looks it up (the first lookup creates the table); nullptr when undefined.
  static void parse(clsEquation& e) {
    if (!e.Parsed) e.Parse();
  }
  const std::vector<equation::Token>* tokenList() const { return eq.Tokens ? &*eq.Tokens : nullptr; }
  const std::vector<int16_t>* evalOrder() const { return eq.EvalOrder ? &*eq.EvalOrder : nullptr; }
  static void solved(clsEquation& e, double value) {
    e.SolutionValue = value;
    e.SolutionStale = false;
  }
  static const double* variable(clsEquation& e, const Text& name) {
    if (!e.Variables) e.Variables.emplace();
    auto it = e.Variables->find(name);
    return it == e.Variables->end() ? nullptr : &it->second;
  }
};

}  // namespace vesk
