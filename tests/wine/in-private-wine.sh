#!/usr/bin/env bash
# Runs a command with a Wine prefix of its own, made for it and removed afterwards: for tests
# that change what a prefix holds (its dpi) or need a screen of their own, while every other
# test shares one prefix (cmake/wine-run.sh) and would see the change.
#
#   in-private-wine.sh [--dpi N] [--screen WxH] COMMAND [ARGS...]
#
#   --dpi N        the prefix reports N dots per inch, as Windows does with a larger text size
#   --screen WxH   a virtual X server of that size (Xvfb) of its own; without it, Wine's null
#                  display driver (windows, no pixels)
#
# COMMAND runs with GLIMMERDUST_WINEPREFIX (and DISPLAY) set, so cmake/wine-run.sh uses them.
# Creating the prefix takes 10-30 s and about 700 MB under TMPDIR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wine_run="$here/../../cmake/wine-run.sh"
wineserver=$(dirname "${GLIMMERDUST_WINE:-/usr/lib/wine/wine64}")/wineserver

dpi=""
screen=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --dpi) dpi=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
  esac
done
[[ $# -gt 0 ]] || { echo "usage: $0 [--dpi N] [--screen WxH] COMMAND [ARGS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/glimmerdust-wine.XXXXXX")
xvfb_pid=""
cleanup() {
  # Only this prefix's server and programs: the shared prefix has a server of its own.
  WINEPREFIX=$work/prefix "$wineserver" -k 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [[ -n $screen ]]; then
  # A free display number, so that parallel runs never meet.
  source "$here/../e2e/x-server.sh"
  start_x_server "$work/display" Xvfb -screen 0 "${screen}x24" -nolisten tcp -noreset 2>"$work/xvfb.log"
  xvfb_pid=$X_SERVER_PID
  for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.1; done
  [[ -s $work/display ]] || { echo "$0: the X server did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
else
  unset DISPLAY
fi

export GLIMMERDUST_WINEPREFIX=$work/prefix
"$wine_run" --version >/dev/null
if [[ -n $dpi ]]; then
  "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # The registry reaches the disk, and every program started after reads it.
  WINEPREFIX=$work/prefix "$wineserver" -w
fi
"$@"
