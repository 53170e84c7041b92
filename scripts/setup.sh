#!/usr/bin/env bash
# Installs the packages that both trees and their tests use on a Debian 12 machine,
# as root or through sudo. Safe to run again.
set -euo pipefail
# Native tree: clang with its sanitizer and libFuzzer run-times, GoogleTest from
# source (/usr/src/googletest, built in each tree), Google Benchmark and muparser
# (the benchmarks). Win32 tree: mingw-w64 with widl, Wine's IDL files
# (libwine-dev) and Wine itself (wine64 brings the wineserver these trees are
# tested with), Xvfb for its windows. ImageMagick takes screenshots of them;
# util-linux has flock and setsid. Both trees generate the run-time's letter-case
# table from the Unicode Character Database (unicode-data). scripts/bench.sh
# counts instructions with valgrind.
pkgs=(cmake ninja-build clang libclang-rt-14-dev googletest libbenchmark-dev libmuparser-dev
      g++-mingw-w64-i686 mingw-w64-tools libwine-dev wine wine32:i386 wine64
      xvfb imagemagick util-linux unicode-data valgrind)
sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
