#!/usr/bin/env bash
# Builds both trees and runs every test: native first, then the win32 tree under Wine.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VESK_BUILD:-$root/build}
"$root/scripts/build.sh" || exit 1
status=0
ctest --test-dir "$out/native" --output-on-failure -j "$(nproc)" || status=1
# Fuzz targets run a bounded number of inputs as ordinary tests (label fuzz) above.
ctest --test-dir "$out/win32" --output-on-failure -j 4 || status=1
"$root/scripts/wine-run.sh" --tree "$out/win32" --stop
exit $status
