#!/usr/bin/env bash
# Configures and builds both trees: build/native (portable core, sanitizers,
# fuzzers, benchmarks) and build/win32 (the product, fixtures and Wine tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VESK_BUILD:-$root/build}
jobs=$(nproc)
if [ "${1:-all}" != win32 ]; then
  cmake -S "$root" -B "$out/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$out/native" -j "$jobs"
fi
if [ "${1:-all}" != native ]; then
  cmake -S "$root" -B "$out/win32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$out/win32" -j "$jobs"
fi
