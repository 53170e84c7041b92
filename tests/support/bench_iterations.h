// With VESK_BENCH_ITERATIONS set, every benchmark runs exactly that many
// iterations: instruction counts of two such runs subtract to the cost of
// the loop alone (scripts/bench.sh).
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vesk::testing {
inline void fixedIterations(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("VESK_BENCH_ITERATIONS")) b->Iterations(std::atoll(n));
}
}  // namespace vesk::testing
