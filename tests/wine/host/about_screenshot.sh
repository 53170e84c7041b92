#!/usr/bin/env bash
# The information window as it shows on the screen of the tree's own Xvfb:
# starts the host, opens the window with "!about", takes a picture of the
# whole screen before and after (ImageMagick's import) and checks a few pixels
# against the layout. The pictures stay in the build tree for people to see:
#   <tree>/tests/wine/about-screenshot/{before,about}.png
#   about_screenshot.sh <win32 build tree> <source folder>
set -euo pipefail
tree=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
out=$tree/tests/wine/about-screenshot
mkdir -p "$out"
eval "$("$root/scripts/wine-run.sh" --tree "$tree" --env)"
run() { "$root/scripts/wine-run.sh" --tree "$tree" "$@" </dev/null 2>/dev/null; }
client() { run "$tree/bin/veskclient.exe" "$@" >/dev/null; }

printf '[vesk]\npriority=normal\n[a]\nmodule=probe.dll\n' >"$out/settings.ini"
run "$tree/bin/vesk.exe" "$(winepath -w "$out/settings.ini")" >/dev/null &
host=$!
# At the end, a host that still runs is asked to quit.
finish() {
  if kill -0 "$host" 2>/dev/null; then client Execute '!quit' || true; fi
  wait "$host" 2>/dev/null || true
}
trap finish EXIT
for _ in $(seq 100); do client Version && break; sleep 0.2; done

import -window root "$out/before.png"
client Execute '!about'
# The window is up when the display knows a 580 x 502 window named "vesk".
shown=
for _ in $(seq 100); do
  if xwininfo -root -tree | grep -q '"vesk": .* 580x502+'; then shown=1; break; fi
  sleep 0.1
done
[ -n "$shown" ] || { echo "no 580 x 502 window named vesk"; exit 1; }
sleep 1  # painted
import -window root "$out/about.png"

read -r width height < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
left=$(((width - 580) / 2)) top=$(((height - 502) / 2))
# The colour at a point of the window, as #RRGGBB, in a picture.
pixel() { convert "$1" -crop "1x1+$((left + $2))+$((top + $3))" +repage -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }

failures=0
expect() {  # picture x y colour what
  local got
  got=$(pixel "$out/$1" "$2" "$3")
  if [ "$got" != "$4" ]; then echo "at $2,$3 ($5): $got, not $4"; failures=$((failures + 1)); fi
}
expect about.png 250 300 '#FFFFFF' "inside the panel"
expect about.png 1 300 '#FFFFFF' "the panel next to its left edge"
expect about.png 250 77 '#FFFFFF' "the panel below its top edge"
expect about.png 0 300 '#000000' "the frame's left edge"
expect about.png 250 76 '#000000' "the frame's top edge"
expect about.png 499 300 '#000000' "the frame's right edge"
expect about.png 250 501 '#000000' "the frame's bottom edge"
# Where the picture is magenta the screen shows what lies behind the window.
for point in "10 10" "300 40" "575 300" "540 480"; do
  set -- $point
  behind=$(pixel "$out/before.png" "$1" "$2")
  expect about.png "$1" "$2" "$behind" "see-through"
  [ "$(pixel "$out/about.png" "$1" "$2")" != '#FF00FF' ] || { echo "magenta shows at $1,$2"; failures=$((failures + 1)); }
done
# The cog over the panel's top right corner is grey metal.
cog=$(pixel "$out/about.png" 448 82)
case $cog in '#FFFFFF' | '#000000' | '#FF00FF') echo "no cog at 448,82: $cog"; failures=$((failures + 1)) ;; esac
# lblVesk shows its text: dark pixels in its place.
ink=$(convert "$out/about.png" -crop "209x33+$((left + 160))+$((top + 80))" +repage -colorspace gray \
  -threshold 50% -format '%[fx:mean]' info:)
awk -v m="$ink" 'BEGIN{exit !(m < 0.97)}' || { echo "no text where lblVesk stands (mean $ink)"; failures=$((failures + 1)); }

echo "pictures: $out/before.png $out/about.png"
[ "$failures" -eq 0 ]
