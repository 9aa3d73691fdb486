#!/usr/bin/env bash
# CPU cost of the saver on Wayland itself against the same saver on X11 through Xwayland, in
# the same compositor, in interleaved rounds; and the memory each keeps.
#
# One headless sway (run as nobody, as sway refuses root) with Xwayland started at once; in
# each round "glimmerdust /s" with the default settings runs for SECONDS_PER_RUN seconds on
# Wayland (WAYLAND_DISPLAY) and then on X11 (DISPLAY of sway's Xwayland, WAYLAND_DISPLAY unset).
# The CPU time of the program, sway and Xwayland together comes from /proc (each thread's
# schedstat, in nanoseconds), sampled once the saver shows and again at the end; Xwayland is
# counted in both cases, since it idles while nobody draws through it. Prints per case the
# median CPU seconds per second with the rounds' range, the median of the per-round ratio of
# Wayland to X11, and the saver's resident memory (VmRSS) at the end of its last run. Given a
# second build, its saver runs in the same rounds too, as "before: wayland" and "before: x11",
# and the ratios of the first build's figures to its own follow.
#
# Usage: bench/wayland-cpu.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#   (default build; ROUNDS=5, SECONDS_PER_RUN=10; the output is 1920x1080, or SIZE)
set -euo pipefail
BENCH=wayland-cpu
# shellcheck source=bench/cpu-lib.sh
source "$(dirname "$0")/cpu-lib.sh"

build=$(realpath "${1:-build}")
rounds=${ROUNDS:-5}
duration=${SECONDS_PER_RUN:-10}
size=${SIZE:-1920x1080}
saver=$build/shell/glimmerdust
before=${2:+$(realpath "$2")/shell/glimmerdust}
for tool in sway swaybg Xwayland xhost; do
  command -v "$tool" >/dev/null || { echo "wayland-cpu: $tool is not installed" >&2; exit 1; }
done
for program in "$saver" ${before:+"$before"}; do
  [[ -x $program ]] || { echo "wayland-cpu: $program is not built" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/wayland-cpu.XXXXXX")
runtime=$work/runtime
sway_pid=""
client_pid=""
cleanup() {
  [[ -z $client_pid ]] || kill -KILL "$client_pid" 2>/dev/null || true
  if [[ -n $sway_pid ]]; then
    # Xwayland and swaybg too: they may outlive a compositor that ends.
    kill $(descendants "$sway_pid") 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The compositor and what it started (Xwayland), by walking down from sway.
descendants() {
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do descendants "$child"; done
}
compositor_ns() {
  local pid sum=0
  for pid in $(descendants "$sway_pid"); do sum=$((sum + $(cpu_ns "$pid"))); done
  echo "$sum"
}

mkdir -m 700 "$runtime"
cat >"$runtime/config" <<EOF
xwayland force
output HEADLESS-1 mode $size position 0 0 bg #204080 solid_color
# The saver runs as root; Xwayland lets in only its own user unless told.
exec_always xhost +si:localuser:root && echo "\$DISPLAY" > $runtime/x-display
EOF
chown -R 65534:65534 "$runtime"
chmod 711 "$work"
setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$runtime/config" >"$work/sway.log" 2>&1 &
sway_pid=$!
wait_for test -s "$runtime/x-display"
wayland_display=$runtime/$(cd "$runtime" && compgen -G "wayland-*[0-9]" | head -n 1)
x_display=$(cat "$runtime/x-display")

# measure wayland|x11 PROGRAM: the CPU seconds per second of saver + compositor, then of the saver
# alone, and the saver's VmRSS in kB.
measure() {
  local kind=$1
  cp "$2" "$work/glimmerdust"
  if [[ $kind == wayland ]]; then
    env -u DISPLAY HOME="$work" XDG_CONFIG_HOME="$work/config" WAYLAND_DISPLAY="$wayland_display" \
      "$work/glimmerdust" /s 2>"$work/client.log" &
  else
    env -u WAYLAND_DISPLAY HOME="$work" XDG_CONFIG_HOME="$work/config" DISPLAY="$x_display" \
      "$work/glimmerdust" /s 2>"$work/client.log" &
  fi
  client_pid=$!
  # Let it map, draw its first frames and settle.
  sleep 2
  kill -0 "$client_pid" 2>/dev/null || { echo "wayland-cpu: the saver ended on $kind:" >&2; cat "$work/client.log" >&2; exit 1; }
  local c0 s0 t0 c1 s1 t1 rss
  c0=$(cpu_ns "$client_pid") s0=$(compositor_ns) t0=$(now_ns)
  sleep "$duration"
  c1=$(cpu_ns "$client_pid") s1=$(compositor_ns) t1=$(now_ns)
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$client_pid"/status)
  kill -TERM "$client_pid"
  wait "$client_pid" 2>/dev/null || true
  client_pid=""
  awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v rss="$rss" \
    'BEGIN { printf "%.5f %.5f %d\n", (c + s) / t, c / t, rss }'
}

results=$work/results
: >"$results"
for round in $(seq 1 "$rounds"); do
  for kind in wayland x11; do
    figures=$(measure "$kind" "$saver") || exit 1
    printf '%s\t%s\t%s\n' "$round" "$kind" "$figures" >>"$results"
    [[ -n $before ]] || continue
    figures=$(measure "$kind" "$before") || exit 1
    printf '%s\tbefore: %s\t%s\n' "$round" "$kind" "$figures" >>"$results"
  done
done

echo "$size: CPU s/s, saver + sway + Xwayland; $rounds interleaved rounds of ${duration} s; median [min..max]"
awk -F'\t' -v compare="${before:+1}" "$ROUND_STATS"'
  { split($3, f, " "); cpu[$2, $1] = f[1]; own[$2, $1] = f[2]; rss[$2] = f[3]; if ($1 > rounds) rounds = $1 }
  END {
    printf "%-10s %26s   %-14s %s\n", "", "CPU s/s (all)", "saver alone", "VmRSS"
    n = split(compare ? "wayland x11 before:_wayland before:_x11" : "wayland x11", kinds, " ")
    for (k = 1; k <= n; k++) {
      kind = kinds[k]; gsub("_", " ", kind)
      for (r = 1; r <= rounds; r++) { all[r] = cpu[kind, r]; mine[r] = own[kind, r] }
      printf "%-16s %.4f [%.4f..%.4f]   %.4f         %d kB\n", kind, median(all, rounds), low(all, rounds),
             high(all, rounds), median(mine, rounds), rss[kind]
    }
    for (r = 1; r <= rounds; r++) ratio[r] = cpu["wayland", r] / cpu["x11", r]
    printf "Wayland / X11: %.2f [%.2f..%.2f]\n", median(ratio, rounds), low(ratio, rounds), high(ratio, rounds)
    if (!compare) exit
    for (k = 1; k <= 2; k++) {
      for (r = 1; r <= rounds; r++) { ratio[r] = cpu[kinds[k], r] / cpu["before: " kinds[k], r]; mine[r] = own[kinds[k], r] / own["before: " kinds[k], r] }
      printf "%s, this / before: %.2f [%.2f..%.2f], the saver alone %.2f\n", kinds[k], median(ratio, rounds),
             low(ratio, rounds), high(ratio, rounds), median(mine, rounds)
    }
  }' "$results"
