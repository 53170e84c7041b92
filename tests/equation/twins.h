// Two equation objects given the same calls: one solves by its plan, the
// other by the direct reduction of its tokens. After every solve both must
// agree to the bit, error for error, flag for flag.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "equation/equation.h"
#include "runtime/error.h"
#include "runtime/numerics.h"
#include "tests/equation/equation_peek.h"
#include "tests/equation/reduction.h"

namespace vesk {

struct EquationTwins {
  clsEquation byPlan, byReduction;

  void equation(TextView t) { both([&](clsEquation& e) { e.Equation(t); }); }
  void var(TextView name, double v) { both([&](clsEquation& e) { e.Var(name, v); }); }
  void remove(TextView name) { both([&](clsEquation& e) { e.VarRemove(name); }); }
  void clear() { both([](clsEquation& e) { e.VarClear(); }); }
  void degrees(bool d) { both([&](clsEquation& e) { e.Degrees(d); }); }

  // Solve (or Solution when `onlyWhenStale`) on both, the random generator
  // restarted at the same point for each. Empty when they agree, else what differs.
  std::string solve(bool onlyWhenStale) {
    Outcome a = run(byPlan, onlyWhenStale, false), b = run(byReduction, onlyWhenStale, true);
    if (a.number != b.number) return "error " + std::to_string(a.number) + " by plan, " + std::to_string(b.number);
    if (a.description != b.description || a.source != b.source) return "error texts differ";
    if (!sameBits(a.value, b.value)) return "values differ";
    EquationInspector pa{byPlan}, pb{byReduction};
    if (pa.stale() != pb.stale() || pa.parsed() != pb.parsed() || pa.hasVariables() != pb.hasVariables())
      return "flags differ";
    if (!sameBits(pa.storedValue(), pb.storedValue())) return "stored values differ";
    if (!sameBits(a.lastRandom, b.lastRandom)) return "random draws differ";
    return {};
  }

 private:
  struct Outcome {
    double value = 0;
    int32_t number = 0;
    Text description, source;
    double lastRandom = 0;
  };

  template <class F>
  void both(F&& f) {
    f(byPlan);
    f(byReduction);
  }

  static bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  static Outcome run(clsEquation& e, bool onlyWhenStale, bool direct) {
    Outcome o;
    randomNumber(-1);
    try {
      if (!onlyWhenStale || EquationInspector{e}.stale()) {
        if (direct)
          solveByReduction(e);
        else
          e.Solve();
      }
      o.value = EquationInspector{e}.storedValue();
    } catch (const Error& err) {
      o.number = err.number();
      o.description = err.description();
      o.source = err.source();
    }
    o.lastRandom = randomNumber(0);
    return o;
  }
};

}  // namespace vesk
