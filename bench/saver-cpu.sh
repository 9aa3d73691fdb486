#!/usr/bin/env bash
# CPU cost of the running saver against its peers, in interleaved rounds.
#
# For each screen size, ROUNDS rounds; in each round every case runs in turn under a fresh
# Xvfb for SECONDS_PER_RUN seconds: "glimmerdust /s" with the default settings and with 1000
# particles, the settings dialog, bare_present (a window that shows an unchanged whole frame
# every 40 ms: the floor for showing whole frames; with --pixel one pixel of it: the floor for
# showing any frame), and the display modes of Debian's
# xscreensaver-data-extra named in PEERS in a window of the same size. The CPU time of the
# program and of the X server comes from /proc (each thread's schedstat, in nanoseconds: the
# 10 ms clock ticks of utime + stime are too coarse for figures this small), sampled once the
# window shows and again at the end. Prints, per case, the median CPU seconds per second with the rounds'
# range, and its ratios to the lightest peer and to bare_present of the same round (median and
# range of the ratios).
# Given a second build, its saver runs in the same rounds too, as "before: ...".
#
# Usage: bench/saver-cpu.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#   (default build; ROUNDS=5, SECONDS_PER_RUN=10, SIZES="1920x1080 3840x2160",
#    PEERS="attraction bouboule")
set -euo pipefail
BENCH=saver-cpu
# shellcheck source=bench/cpu-lib.sh
source "$(dirname "$0")/cpu-lib.sh"

build=$(realpath "${1:-build}")
rounds=${ROUNDS:-5}
duration=${SECONDS_PER_RUN:-10}
sizes=${SIZES:-1920x1080 3840x2160}
peers=${PEERS:-attraction bouboule}
saver=$build/shell/glimmerdust
before=${2:+$(realpath "$2")/shell/glimmerdust}
bare=$build/bench/bare_present
peer_dir=/usr/libexec/xscreensaver
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "saver-cpu: $tool is not installed" >&2; exit 1; }
done
for program in "$saver" "$bare" ${before:+"$before"}; do
  [[ -x $program ]] || { echo "saver-cpu: $program is not built" >&2; exit 1; }
done
for peer in $peers; do
  [[ -x $peer_dir/$peer ]] || { echo "saver-cpu: $peer_dir/$peer is not installed (xscreensaver-data-extra)" >&2; exit 1; }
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

# measure SIZE SETTINGS PROGRAM ARGS...: prints the CPU seconds per second of the program and
# the X server together, then of each. SETTINGS is a settings file written beside the program's
# copy, or "-".
measure() {
  local size=$1 settings=$2 program=$3
  shift 3
  rm -f "$work/display" "$work/Glimmerdust.ini"
  [[ $settings == - ]] || cp "$settings" "$work/Glimmerdust.ini"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for test -s "$work/display"
  export DISPLAY=":$(head -n 1 "$work/display")"

  # A private copy: its settings file is the one written here, or none.
  cp "$program" "$work/"
  HOME=$work GSETTINGS_BACKEND=memory "$work/$(basename "$program")" "$@" 2>"$work/client.log" &
  client_pid=$!
  wait_for xdotool search --onlyvisible --pid "$client_pid"
  sleep 1

  local c0 x0 t0 c1 x1 t1
  c0=$(cpu_ns "$client_pid") x0=$(cpu_ns "$xvfb_pid") t0=$(now_ns)
  sleep "$duration"
  c1=$(cpu_ns "$client_pid") x1=$(cpu_ns "$xvfb_pid") t1=$(now_ns)

  kill -TERM "$client_pid"
  wait "$client_pid" || true
  client_pid=""
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  awk -v c=$((c1 - c0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) \
    'BEGIN { printf "%.5f %.5f %.5f\n", (c + x) / t, c / t, x / t }'
}

# Random colours on, 1000 particles.
printf '\x00\xff\x00\x00\x01\x00\x00\x00\xe8\x03\x00\x00' >"$work/thousand.ini"

cases=("glimmerdust /s (defaults)" "glimmerdust /s (1000 particles)")
[[ -z $before ]] || cases+=("before: glimmerdust /s (defaults)" "before: glimmerdust /s (1000 particles)")
cases+=("settings dialog (defaults)" "bare_present (whole frame, 40 ms)" "bare_present --pixel (1 pixel, 40 ms)")
for peer in $peers; do cases+=("$peer"); done

run_case() {
  local name=$1 size=$2
  case $name in
    "glimmerdust /s (defaults)") measure "$size" - "$saver" /s ;;
    "glimmerdust /s (1000 particles)") measure "$size" "$work/thousand.ini" "$saver" /s ;;
    "before: glimmerdust /s (defaults)") measure "$size" - "$before" /s ;;
    "before: glimmerdust /s (1000 particles)") measure "$size" "$work/thousand.ini" "$before" /s ;;
    "settings dialog (defaults)") measure "$size" - "$saver" /c ;;
    "bare_present (whole frame, 40 ms)") measure "$size" - "$bare" ;;
    "bare_present --pixel (1 pixel, 40 ms)") measure "$size" - "$bare" --pixel ;;
    *) measure "$size" - "$peer_dir/$name" -window -geometry "${size}+0+0" ;;
  esac
}

for size in $sizes; do
  results=$work/results-$size
  : >"$results"
  for round in $(seq 1 "$rounds"); do
    for name in "${cases[@]}"; do
      printf '%s\t%s\t%s\n' "$round" "$name" "$(run_case "$name" "$size")" >>"$results"
    done
  done
  echo
  echo "$size: CPU s/s, program + X server; $rounds interleaved rounds of ${duration} s; median [min..max]"
  awk -F'\t' -v peers="$peers" "$ROUND_STATS"'
    BEGIN { split(peers, peerList, " ") }
    { split($3, f, " "); cpu[$2, $1] = f[1]; client[$2, $1] = f[2]; server[$2, $1] = f[3]
      if (!($2 in seen)) { seen[$2] = 1; order[++count] = $2 } if ($1 > rounds) rounds = $1 }
    END {
      for (r = 1; r <= rounds; r++) {
        lightest[r] = ""
        for (p in peerList) if (lightest[r] == "" || cpu[peerList[p], r] < lightest[r]) lightest[r] = cpu[peerList[p], r]
      }
      bare = "bare_present (whole frame, 40 ms)"
      printf "%-40s %22s   %-20s %-20s %s\n", "", "CPU s/s", "x lightest peer", "x bare_present", "program | X server"
      for (c = 1; c <= count; c++) {
        name = order[c]
        for (r = 1; r <= rounds; r++) {
          value[r] = cpu[name, r]; ratio[r] = cpu[name, r] / lightest[r]; own[r] = client[name, r]; x[r] = server[name, r]
          whole[r] = cpu[name, r] / cpu[bare, r]
        }
        printf "%-40s %.4f [%.4f..%.4f]   %.2f [%.2f..%.2f]    %.2f [%.2f..%.2f]    %.4f | %.4f\n", name,
               median(value, rounds), low(value, rounds), high(value, rounds), median(ratio, rounds),
               low(ratio, rounds), high(ratio, rounds), median(whole, rounds), low(whole, rounds),
               high(whole, rounds), median(own, rounds), median(x, rounds)
      }
    }' "$results"
done
