// One equation with two variables, tokenised once and solved for many
// variable values, against muparser evaluating the same expression with
// bound variables.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include "equation/equation.h"
#include "tests/support/bench_iterations.h"

namespace {

constexpr const char* Expression = "2*x^2 + 3*x*y - sin(x)/(1+y*y)";

void clsEquationNewValues(benchmark::State& state) {
  vesk::clsEquation eq;
  eq.Equation(vesk::T(Expression));
  eq.Var(u"x", 0);
  eq.Var(u"y", 0);
  eq.Solution();  // tokenised here, once
  double x = 0;
  for (auto _ : state) {
    x += 0.001;
    eq.Var(u"x", x);
    eq.Var(u"y", 1 - x);
    benchmark::DoNotOptimize(eq.Solution());
  }
}
BENCHMARK(clsEquationNewValues)->Apply(vesk::testing::fixedIterations);

void muparserNewValues(benchmark::State& state) {
  double x = 0, y = 0;
  mu::Parser p;
  p.DefineVar("x", &x);
  p.DefineVar("y", &y);
  p.SetExpr(Expression);
  p.Eval();  // compiled here, once
  for (auto _ : state) {
    x += 0.001;
    y = 1 - x;
    benchmark::DoNotOptimize(p.Eval());
  }
}
BENCHMARK(muparserNewValues)->Apply(vesk::testing::fixedIterations);

}  // namespace

BENCHMARK_MAIN();
