#!/usr/bin/env bash
# Builds both trees and runs every test: native first, then the win32 tree under Wine.
# The tree's wineserver and Xvfb are stopped at the end, also when interrupted.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VESK_BUILD:-$root/build}
stop_wine() { [ -d "$out/win32" ] && "$root/scripts/wine-run.sh" --tree "$out/win32" --stop; }
trap stop_wine EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"$root/scripts/build.sh" || exit 1
status=0
# Fuzz targets run a bounded number of inputs as ordinary tests (label fuzz).
ctest --test-dir "$out/native" --output-on-failure -j "$(nproc)" || status=1
ctest --test-dir "$out/win32" --output-on-failure -j 4 || status=1
exit $status
