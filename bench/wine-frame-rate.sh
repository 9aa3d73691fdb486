#!/usr/bin/env bash
# Frames per second that Glimmerdust.scr shows full screen ("/s") under Wine on a screen of
# its own (1280x1024), at 100, 300, 600 and 1000 dots (random colours), read off the screen by
# tests/wine/scr_frame_rate.exe. Several builds of the .scr are measured in turns in one run,
# so that they can be compared on a machine whose load changes.
#
# Usage: bench/wine-frame-rate.sh [BUILD_WIN_DIR [NAME=SCR ...]]
#   BUILD_WIN_DIR  the cross build with the tests (scripts/build-windows.sh --tests); default build-win
#   NAME=SCR       a Glimmerdust.scr to measure, named NAME in the table; default: the build's own
# Environment: SECONDS_PER_RUN (default 10, at least 5), DOTS (default "100 300 600 1000"),
# SCREEN (default 1280x1024).
#
# Each cell shows frames per second and the saver's processor time in % of one core, read from
# /proc over most of the time the frames are counted.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [[ ${1:-} != --inside ]]; then
  exec "$here/../tests/wine/in-private-wine.sh" --screen "${SCREEN:-1280x1024}" "$0" --inside "$@"
fi
shift
build=$(realpath "${1:-build-win}")
shift || true
[[ $# -gt 0 ]] || set -- "this=$build/shell/Glimmerdust.scr"
counter=$build/tests/wine/scr_frame_rate.exe
[[ -f $counter ]] || { echo "wine-frame-rate: $counter is not built" >&2; exit 1; }
seconds=${SECONDS_PER_RUN:-10}
((seconds >= 5)) || { echo "wine-frame-rate: SECONDS_PER_RUN must be 5 or more" >&2; exit 2; }

ticks_per_second=$(getconf CLK_TCK)

# The saver this run started: the one process of this private prefix running "/s".
saver_pid() {
  local pid
  for pid in $(pgrep -f 'Glimmerdust.scr /s'); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$GLIMMERDUST_WINEPREFIX"; then
      echo "$pid"
      return
    fi
  done
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# measure DOTS SCR: prints "FRAMES/S CPU%", CPU% being the saver's processor time over most
# of the time its frames are counted.
measure() {
  local dots=$1 scr=$2 out=$work_dir/counter.out pid="" tries=600 before after
  "$here/../cmake/wine-run.sh" "$counter" "$dots" "$seconds" 0 "Z:${scr//\//\\}" >"$out" 2>&1 &
  local counter_pid=$!
  while [[ -z $pid ]] && ((tries-- > 0)); do pid=$(saver_pid); sleep 0.1; done
  # Inside the time the counter counts: past the start and its warm-up, short of its end.
  sleep 4
  before=$(cpu_ticks "$pid")
  sleep $((seconds - 3))
  after=$(cpu_ticks "$pid")
  wait "$counter_pid" || true
  local rate
  rate=$(sed -n 's/.*: \([0-9.]*\) frames\/s.*/\1/p' "$out")
  awk -v r="${rate:-0}" -v t=$((after - before)) -v hz="$ticks_per_second" -v s=$((seconds - 3)) \
    'BEGIN { printf "%5.1f %3.0f%%", r, 100 * t / hz / s }'
}

work_dir=$(mktemp -d "${TMPDIR:-/tmp}/wine-frame-rate.XXXXXX")
trap 'rm -rf "$work_dir"' EXIT

echo "frames shown per second and the saver's CPU (% of one core), ${seconds} s each"
printf '%-6s' dots
for build_arg in "$@"; do printf ' %14s' "${build_arg%%=*}"; done
printf '\n'
for dots in ${DOTS:-100 300 600 1000}; do
  printf '%-6s' "$dots"
  for build_arg in "$@"; do printf ' %14s' "$(measure "$dots" "$(realpath "${build_arg#*=}")")"; done
  printf '\n'
done
