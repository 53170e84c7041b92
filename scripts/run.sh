#!/usr/bin/env bash
# Runs the host under Wine with the example settings and the probe plug-ins,
# and prints what the host logs (the "!log" lines that a probe instance
# receives) until the host ends.
#   scripts/run.sh                     build the win32 tree if needed, run the host
#   scripts/run.sh --client OP ARGS..  call the running host from another shell,
#                                      e.g. --client Execute '!quit'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${VESK_BUILD:-$root/build}
tree=$out/win32
wine_run() { "$root/scripts/wine-run.sh" --tree "$tree" "$@"; }

if [ "${1:-}" = --client ]; then
  shift
  exec "$root/scripts/wine-run.sh" --tree "$tree" "$tree/bin/veskclient.exe" "$@"
fi

if [ ! -f "$tree/build.ninja" ]; then
  "$root/scripts/build.sh" win32
else
  cmake --build "$tree" --target vesk settings probe veskclient >/dev/null
fi

run=$tree/run
mkdir -p "$run"
cp "$root/tests/fixtures/example/settings.ini" "$run/settings.ini"
: >"$run/journal.txt"
eval "$(wine_run --env)"
settings_w=$(winepath -w "$run/settings.ini" 2>/dev/null)
export VESK_JOURNAL=$(winepath -w "$run/journal.txt" 2>/dev/null)

echo "vesk: starting the host with $run/settings.ini"
echo "vesk: from another shell:  bash scripts/run.sh --client Execute '!quit'"
wine_run "$tree/bin/vesk.exe" "$settings_w" </dev/null >/dev/null 2>&1 &
host=$!
trap 'kill $host 2>/dev/null || true' INT TERM

# Follow the journal: every "!log" line a probe receives, as the user would see it.
tail -n +1 -F "$run/journal.txt" 2>/dev/null --pid=$host | while IFS= read -r line; do
  line=${line%$'\r'}
  case $line in
    *".Bang !log|"*) echo "log: ${line#*.Bang !log|}" ;;
    *) echo "     $line" ;;
  esac
done
wait $host 2>/dev/null || true
echo "vesk: the host has ended"
