#!/usr/bin/env bash
# The benchmarks beside their peers, built Release without sanitizers in
# build/bench: Google Benchmark medians of 5 repetitions, then the instructions
# of one iteration as callgrind counts them (a run of 2N iterations minus a run
# of N, divided by N, so set-up and start-up cancel out).
#   scripts/bench.sh [filter-regex]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VESK_BUILD:-$root/build}/bench
filter=${1:-.}
n=${VESK_BENCH_N:-1000}
command -v valgrind >/dev/null || { echo "bench.sh: valgrind is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_SANITIZE=OFF -DVESK_FUZZ=OFF \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j 8 --target bench_equation bench_evaluator bench_dispatch >/dev/null

instructions() {  # binary benchmark-name iterations
  VESK_BENCH_ITERATIONS=$3 valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$1" --benchmark_filter="^$2(/iterations:[0-9]+)?\$" 2>&1 | awk '/Collected/ {print $NF}'
}

for bin in tests/equation/bench_equation tests/evaluator/bench_evaluator tests/host/bench_dispatch; do
  names=$("$out/$bin" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null || true)
  [ -n "$names" ] || continue
  "$out/$bin" --benchmark_filter="$filter" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    2>/dev/null | grep -E '_median|^Benchmark|^---' || true
  for name in $names; do
    one=$(instructions "$out/$bin" "$name" "$n")
    two=$(instructions "$out/$bin" "$name" $((2 * n)))
    printf '%-40s %12d instructions per iteration\n' "$name" $(((two - one) / n))
  done
done
