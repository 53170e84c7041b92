// Helpers for the equation tests: the look inside the object, running an
// equation and catching its error.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "equation/equation.h"
#include "runtime/error.h"
#include "tests/equation/equation_peek.h"

namespace vesk {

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
