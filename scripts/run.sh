#!/usr/bin/env bash
# Runs the host under Wine with the example settings (tests/fixtures/example)
# and its probe plug-ins, and prints what the host logs until the host ends:
# the probe instance "logger" registers "!log" and prints every line it gets.
#   scripts/run.sh                     build the win32 tree if needed, run the host
#   scripts/run.sh --client OP ARGS..  call the running host from another shell:
#       scripts/run.sh --client Execute '!hello world'
#       scripts/run.sh --client GetKey vesk priority
#       scripts/run.sh --client Execute '!quit'
# The host shows its windows (the information window of "!about") on the
# caller's display when DISPLAY is set, on the tree's private Xvfb otherwise.
set -euo pipefail
shown_on=${DISPLAY:-}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VESK_BUILD:-$root/build}
tree=$out/win32

if [ "${1:-}" = --client ]; then
  shift
  exec "$root/scripts/wine-run.sh" --tree "$tree" "$tree/bin/veskclient.exe" "$@"
fi

echo "vesk: building the win32 tree ($tree)"
mkdir -p "$out"
if [ ! -f "$tree/build.ninja" ]; then
  "$root/scripts/build.sh" win32 >"$out/run-build.log" 2>&1 || { cat "$out/run-build.log"; exit 1; }
else
  cmake --build "$tree" --target vesk vesk_fixtures veskclient >"$out/run-build.log" 2>&1 ||
    { cat "$out/run-build.log"; exit 1; }
fi

# One shell per Wine prefix: a copy started while another runs would end at
# once, so say so instead and leave the running one alone.
check=$out/run-check.txt
status=0
timeout 30 "$root/scripts/wine-run.sh" --tree "$tree" "$tree/bin/veskclient.exe" Version \
  </dev/null >"$check" 2>/dev/null || status=$?
if [ "$status" = 0 ]; then
  echo "vesk: another copy of the host already runs here (version $(tr -d '\r' <"$check")); it stays."
  echo "vesk: end it first with:  bash scripts/run.sh --client Execute '!quit'"
  exit 1
elif ! grep -q "no vesk host is running" "$check"; then
  echo "vesk: another copy of the host holds this Wine prefix but does not answer ($(tr -d '\r' <"$check"))."
  echo "vesk: end it, or stop this tree's Wine:  bash scripts/wine-run.sh --tree $tree --stop"
  exit 1
fi

run=$tree/run
mkdir -p "$run"
cp "$root/tests/fixtures/example/settings.ini" "$run/settings.ini"
: >"$run/journal.txt"
: >"$run/output.txt"
eval "$("$root/scripts/wine-run.sh" --tree "$tree" --env)"
export VESK_JOURNAL
VESK_JOURNAL=$(winepath -w "$run/journal.txt")

echo "vesk: running the host with $run/settings.ini (every call the plug-ins get: $run/journal.txt)"
echo "vesk: from another shell:  bash scripts/run.sh --client Execute '!hello world'"
echo "vesk:                      bash scripts/run.sh --client Execute '!quit'"
[ -z "$shown_on" ] || echo "vesk: windows show on display $shown_on"
# The host's output goes to a file: Wine's desktop process inherits it and may
# outlive the host, so the host's own end is what ends the listing.
VESK_DISPLAY=$shown_on "$root/scripts/wine-run.sh" --tree "$tree" "$tree/bin/vesk.exe" "$(winepath -w "$run/settings.ini")" \
  </dev/null >"$run/output.txt" 2>/dev/null &
host=$!
trap 'kill $host 2>/dev/null || true' INT TERM
tail -n +1 -F --pid=$host "$run/output.txt" 2>/dev/null | sed -u -e 's/\r$//' -e 's/^logger !log /log: /'
wait $host 2>/dev/null || true
echo "vesk: the host has ended"
