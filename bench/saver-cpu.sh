#!/usr/bin/env bash
# CPU cost of the full-screen saver against the floor of presenting a whole frame.
#
# Runs "glimmerdust /s" (default settings) and then bare_present, each for SECONDS seconds
# under a fresh Xvfb at 1920x1080, and reports CPU seconds per second of wall time of the
# program and of the X server (utime + stime from /proc/PID/stat, sampled once the window
# shows and again at the end).
#
# Usage: bench/saver-cpu.sh [BUILD_DIR]   (default: build; SECONDS=20)
set -euo pipefail

build=$(realpath "${1:-build}")
duration=${SECONDS_PER_RUN:-20}
saver=$build/shell/glimmerdust
bare=$build/bench/bare_present
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "saver-cpu: $tool is not installed" >&2; exit 1; }
done
for program in "$saver" "$bare"; do
  [[ -x $program ]] || { echo "saver-cpu: $program is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/saver-cpu.XXXXXX")
xvfb_pid=""
client_pid=""
cleanup() {
  [[ -z $client_pid ]] || kill -KILL "$client_pid" 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ns() { date +%s%N; }

wait_for() {
  local tries=200
  until "$@" >/dev/null 2>&1; do
    ((tries-- > 0)) || { echo "saver-cpu: timed out waiting for: $*" >&2; exit 1; }
    sleep 0.1
  done
}

# measure NAME PROGRAM ARGS...: prints "NAME client-cpu/s server-cpu/s".
measure() {
  local name=$1 program=$2
  shift 2
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"

  # A private copy: no settings file beside it, so the saver runs with its defaults.
  cp "$program" "$work/"
  "$work/$(basename "$program")" "$@" 2>"$work/client.log" &
  client_pid=$!
  wait_for xdotool search --onlyvisible --class "$(basename "$program")"
  sleep 1

  local c0 x0 t0 c1 x1 t1
  c0=$(cpu_ticks "$client_pid") x0=$(cpu_ticks "$xvfb_pid") t0=$(now_ns)
  sleep "$duration"
  c1=$(cpu_ticks "$client_pid") x1=$(cpu_ticks "$xvfb_pid") t1=$(now_ns)

  kill -TERM "$client_pid"
  wait "$client_pid" || true
  client_pid=""
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""

  awk -v name="$name" -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v hz="$ticks_per_second" \
    'BEGIN { s = t / 1e9; printf "%-28s %16.3f %18.3f\n", name, c / hz / s, x / hz / s }'
}

printf "%-28s %16s %18s\n" "run (${duration} s, 1920x1080)" "client cpu s/s" "X server cpu s/s"
measure "glimmerdust /s (defaults)" "$saver" /s
measure "bare_present (40 ms)" "$bare"
