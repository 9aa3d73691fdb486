#!/usr/bin/env bash
# CPU cost of the running saver against its peers and against the floor of presenting a
# whole frame.
#
# At 1920x1080 and 3840x2160, each under a fresh Xvfb for SECONDS_PER_RUN seconds, runs
# "glimmerdust /s" with the default settings and with 1000 particles, bare_present (a window
# that shows an unchanged whole frame every 40 ms), and the display modes bouboule and
# attraction of Debian's xscreensaver-data-extra in a window of the same size. Reports CPU seconds
# per second of wall time of the program, of the X server, and of both together (utime +
# stime from /proc/PID/stat, sampled once the window shows and again at the end).
#
# Usage: bench/saver-cpu.sh [BUILD_DIR]   (default: build; SECONDS_PER_RUN=20)
set -euo pipefail

build=$(realpath "${1:-build}")
duration=${SECONDS_PER_RUN:-20}
saver=$build/shell/glimmerdust
bare=$build/bench/bare_present
peers=/usr/libexec/xscreensaver
for tool in Xvfb xdotool "$peers/bouboule" "$peers/attraction"; do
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

# measure NAME SIZE SETTINGS PROGRAM ARGS...: prints "NAME client server total" in CPU s/s.
# SETTINGS is a settings file written beside the program's copy, or "-" for none.
measure() {
  local name=$1 size=$2 settings=$3 program=$4
  shift 4
  rm -f "$work/display" "$work/Glimmerdust.ini"
  [[ $settings == - ]] || cp "$settings" "$work/Glimmerdust.ini"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"

  # A private copy: no settings file beside it, so the saver runs with its defaults.
  cp "$program" "$work/"
  "$work/$(basename "$program")" "$@" 2>"$work/client.log" &
  client_pid=$!
  wait_for xdotool search --onlyvisible --pid "$client_pid"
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
    'BEGIN { s = t / 1e9; printf "%-34s %8.3f %8.3f %8.3f\n", name, c / hz / s, x / hz / s, (c + x) / hz / s }'
}

# Random colours on, 1000 particles.
printf '\x00\xff\x00\x00\x01\x00\x00\x00\xe8\x03\x00\x00' >"$work/thousand.ini"

for size in 1920x1080 3840x2160; do
  echo
  printf "%-34s %8s %8s %8s\n" "$size, ${duration} s each (CPU s/s)" client server total
  measure "glimmerdust /s (defaults)" "$size" - "$saver" /s
  measure "glimmerdust /s (1000 particles)" "$size" "$work/thousand.ini" "$saver" /s
  measure "bare_present (whole frame, 40 ms)" "$size" - "$bare"
  measure "bouboule" "$size" - "$peers/bouboule" -window -geometry "${size}+0+0"
  measure "attraction" "$size" - "$peers/attraction" -window -geometry "${size}+0+0"
done
