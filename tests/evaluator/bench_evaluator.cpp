// Result on representative texts, beside muparser parsing and evaluating the
// same expression each time (the evaluator caches nothing either).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include "evaluator/evaluator.h"
#include "tests/support/bench_iterations.h"

namespace {
// Each row spells one expression twice because the two parsers name functions differently: ATN,
// SQR and LOG on one side are atan, sqrt and ln on the other. Both spellings must change together,
// or the timings stop being comparable.
struct Sample {
  const char* name;
  const char16_t* ours;
  const char* muparser;
};

const Sample Samples[] = {
    {"short arithmetic", u"1+2*3-4/5", "1+2*3-4/5"},
    {"decimals and power", u"1.5*2.25-3^2/0.5", "1.5*2.25-3^2/0.5"},
    {"nested brackets", u"((((1+2)*3)-4)/5)^2+(6-(7-(8-9)))", "((((1+2)*3)-4)/5)^2+(6-(7-(8-9)))"},
    {"function calls", u"SIN(0.5)+COS(0.5)*ATN(1)-SQR(2)", "sin(0.5)+cos(0.5)*atan(1)-sqrt(2)"},
    {"mixed", u"2^10-3*(4+5)/6+LOG(EXP(2))*ABS(-3)", "2^10-3*(4+5)/6+ln(exp(2))*abs(-3)"},
};

void evaluatorResult(benchmark::State& state) {
  const Sample& s = Samples[state.range(0)];
  state.SetLabel(s.name);
  vesk::Evaluator evaluator;
  // The text is set once outside the loop, so only Result is timed. Repeating it is still real
  // work, as each read evaluates the text again.
  evaluator.Expression(s.ours);
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.Result());
}

// What CServer.evalNum does per call: a new object, the text set, Result read.
void evaluatorWholeCall(benchmark::State& state) {
  const Sample& s = Samples[state.range(0)];
  state.SetLabel(s.name);
  for (auto _ : state) {
    vesk::Evaluator evaluator;
    evaluator.Expression(s.ours);
    benchmark::DoNotOptimize(evaluator.Result());
  }
}

void muparserParseAndEval(benchmark::State& state) {
  const Sample& s = Samples[state.range(0)];
  state.SetLabel(s.name);
  mu::Parser parser;
  for (auto _ : state) {
    // Setting the expression inside the loop makes muparser parse again; Eval alone would reuse
    // what it parsed before.
    parser.SetExpr(s.muparser);
    benchmark::DoNotOptimize(parser.Eval());
  }
}

// DenseRange includes its upper end, so five rows give the arguments 0 to 4.
constexpr int SampleCount = sizeof Samples / sizeof Samples[0];
BENCHMARK(evaluatorResult)->DenseRange(0, SampleCount - 1)
    ->Apply(vesk::testing::fixedIterations);
BENCHMARK(evaluatorWholeCall)->DenseRange(0, SampleCount - 1)
    ->Apply(vesk::testing::fixedIterations);
BENCHMARK(muparserParseAndEval)->DenseRange(0, SampleCount - 1)
    ->Apply(vesk::testing::fixedIterations);
}  // namespace

BENCHMARK_MAIN();
