#!/usr/bin/env bash
# What glimmerdust-idle costs while it waits: CPU time (all threads, from schedstat), wakeups
# (context switches) and memory over SECONDS of a session without input, extrapolated to an
# hour, on a headless mutter (GNOME's idle monitor over the session bus) or on Xvfb (the X
# server's IDLETIME). Its idle time is an hour, so the saver never starts meanwhile.
#
#   bench/idle-wait.sh mutter|x11 GLIMMERDUST_IDLE [SECONDS]   (600 unless given)
set -euo pipefail
BENCH="idle-wait"
source "$(dirname "$0")/cpu-lib.sh"
kind=${1:?mutter or x11}
idle=$(realpath "${2:?glimmerdust-idle}")
seconds=${3:-600}

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} || -z ${IDLE_WAIT_BUS:-} ]]; then
  # A session bus of its own, which the session's programs share.
  exec env IDLE_WAIT_BUS=1 dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/glimmerdust-idle-wait.XXXXXX")
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

case $kind in
  mutter)
    XDG_RUNTIME_DIR=$work HOME=$work mutter --headless --wayland --no-x11 --virtual-monitor 1280x720 \
      >"$work/mutter.log" 2>&1 &
    pids+=($!)
    wait_for test -S "$work/wayland-0"
    export WAYLAND_DISPLAY=$work/wayland-0
    unset DISPLAY
    ;;
  x11)
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    pids+=($!)
    wait_for test -s "$work/display"
    DISPLAY=":$(head -n 1 "$work/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    ;;
  *) echo "$BENCH: mutter or x11, not $kind" >&2; exit 2 ;;
esac
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime "$idle" 3600 2>"$work/idle.log" &
pids+=($!)
pid=$!
wait_for grep -q "idle time from" "$work/idle.log"
sleep 2

switches() { cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { sum += $2 } END { print sum }'; }
cpu0=$(cpu_ns "$pid")
switches0=$(switches)
start=$(now_ns)
sleep "$seconds"
cpu1=$(cpu_ns "$pid")
switches1=$(switches)
end=$(now_ns)
awk -v kind="$kind" -v cpu=$((cpu1 - cpu0)) -v wakeups=$((switches1 - switches0)) -v ns=$((end - start)) '
  BEGIN {
    hour = 3600e9 / ns
    printf "%s: %.0f s waited: %.3f ms of CPU, %d wakeups; an hour: %.3f ms of CPU (%.6f%% of one core), %d wakeups\n",
      kind, ns / 1e9, cpu / 1e6, wakeups, cpu * hour / 1e6, cpu * 100 / ns, wakeups * hour
  }'
awk '/^(VmRSS|VmHWM|RssAnon):/ { printf "%s %s kB  ", $1, $2 } END { print "" }' /proc/"$pid"/status
sed 's/^/# /' "$work/idle.log"
