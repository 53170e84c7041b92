#!/usr/bin/env bash
# Runs a Windows program under the build tree's own Wine prefix (never the
# user's), with a private Xvfb display and a persistent wineserver.
#   wine-run.sh --tree DIR program.exe args...   run a program
#   wine-run.sh --tree DIR --test program.exe args...   the same for ctest (below)
#   wine-run.sh --tree DIR --env                 print the environment (for eval)
#   wine-run.sh --tree DIR --stop                stop this tree's wineserver and Xvfb
# With VESK_DISPLAY set, the program itself shows on that display; the tree's
# wineserver and desktop process stay on the private Xvfb.
set -euo pipefail
[ "${1:-}" = --tree ] || { echo "usage: $0 --tree DIR program args..." >&2; exit 2; }
tree=$(cd "$2" && pwd); shift 2
state=$tree/wine
mkdir -p "$state"
export WINEPREFIX=$state/prefix WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

if [ "${1:-}" = --stop ]; then
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
  if [ -f "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; rm -f "$state/xvfb.pid" "$state/display"; fi
  rm -f "$state/server.on"
  exit 0
fi

exec 9>"$state/lock"
flock 9
if [ ! -f "$WINEPREFIX/.vesk-ready" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  # wineboot links Desktop, Documents, ... to $HOME: make them real folders here.
  for l in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$l" ]; then rm -f "$l"; mkdir -p "$l"; fi
  done
  # Without a window manager every closing window costs seconds unless unmanaged.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.vesk-ready"
fi
# A private display, shared by every program of this tree.
if [ ! -f "$state/xvfb.pid" ] || ! kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
  n=77
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  setsid Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset </dev/null >/dev/null 2>&1 &
  echo $! >"$state/xvfb.pid"
  echo ":$n" >"$state/display"
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.05; done
  rm -f "$state/server.on"
fi
export DISPLAY=$(cat "$state/display")
# A persistent wineserver makes every later start warm; the warm-up runs keep
# Wine's service and desktop processes from inheriting a caller's stdout pipe.
if [ ! -f "$state/server.on" ]; then
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  setsid wineserver -p </dev/null >/dev/null 2>&1 || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  # The desktop process starts with the first program that touches the desktop
  # and keeps that program's stdio: start it here, on /dev/null.
  wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
  touch "$state/server.on"
fi
flock -u 9
exec 9>&-

if [ "${1:-}" = --env ]; then
  printf 'export WINEPREFIX=%q WINEARCH=win32 WINEDEBUG=%q WINEDLLOVERRIDES=%q DISPLAY=%q\n' \
    "$WINEPREFIX" "$WINEDEBUG" "$WINEDLLOVERRIDES" "$DISPLAY"
  exit 0
fi
[ -z "${VESK_DISPLAY:-}" ] || export DISPLAY=$VESK_DISPLAY
if [ "${1:-}" = --test ]; then
  shift
  # Every Wine process inherits the standard error of the one that starts it,
  # and the desktop process is started by the first program that touches the
  # desktop after the last one left. On a pipe of ctest's it would keep that
  # test running, as ctest sees it, until the tree's last program has ended:
  # the test's standard error goes through a file, handed on when it ends.
  errors=$(mktemp "$state/stderr.XXXXXX")
  trap 'rm -f "$errors"' EXIT
  status=0
  wine "$@" 2>"$errors" || status=$?
  cat "$errors" >&2
  exit $status
fi
exec wine "$@"
