// A look inside clsEquation for the tests: its token lists, flags and the
// operand searches, plus helpers that run an equation and catch its error.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "equation/equation.h"
#include "runtime/error.h"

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
};

// The error that `f` raises; number 0 when it raises none.
template <class F>
Error errorOf(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  return Error(0, u"", u"");
}

// Assigns `text` (and the angle mode) to a new object and returns its solution.
inline double solve(const char* text, bool degrees = false) {
  clsEquation eq;
  eq.Degrees(degrees);
  eq.Equation(T(text));
  return eq.Solution();
}

}  // namespace vesk
