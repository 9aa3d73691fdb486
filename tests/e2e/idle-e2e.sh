#!/usr/bin/env bash
# glimmerdust-idle on the desktops it serves: it starts the saver once the session has had no
# input for its time, input ends the saver, the next idle period starts it again; applications'
# inhibitions hold it back; it steps aside for another host and ends with its session.
#
# Usage: idle-e2e.sh CASE IDLE PROGRAM FULLSCREEN_WINDOW MUTTER_KEY SESSION_MANAGER BUS_INHIBITOR
#   sway-cycle             headless sway 1.7 (org_kde_kwin_idle): idle, a key, idle again
#   sway-inhibitor         a window's idle inhibitor keeps the saver away until it goes
#   sway-lost              the compositor goes: it ends quietly
#   mutter-cycle           headless mutter (GNOME's idle monitor): the same, the keys through mutter's
#                          remote-desktop API; the saver takes the keyboard from the window that had it,
#                          though no input started the saver
#   mutter-inhibition      an inhibition kept by the session manager holds the saver back
#   kwin-cycle             headless KWin (ext-idle-notify-v1): the saver starts and SIGTERM ends both
#   kwin-inhibitor         a window's idle inhibitor keeps the saver away until it goes
#   x11-cycle              Xvfb (IDLETIME): idle, a key (xdotool), idle again; SIGTERM ends both
#   x11-heartbeats         XResetScreenSaver from an application counts as input
#   x11-saver-fails        a saver that cannot run is reported once for its idle period
#   x11-xscreensaver-runs  XScreenSaver runs: it says so and ends with status 0
#   x11-second-one         a second glimmerdust-idle in the session says so and ends
#   x11-display-lost       the X server goes: it ends quietly, and its saver with it
#   x11-inhibit            org.freedesktop.ScreenSaver.Inhibit holds the saver back until the caller
#                          leaves the bus
#   x11-enable-disable     --enable writes the autostart entry and starts it; --disable undoes both
#   bad-arguments          a wrong command line: one line, status 2, nothing started
set -euo pipefail

case_name=${1:?case}
IDLE=${2:?glimmerdust-idle}
PROGRAM=${3:?glimmerdust}
FULLSCREEN_WINDOW=${4:?wayland-fullscreen-window}
MUTTER_KEY=${5:?mutter-key}
SESSION_MANAGER=${6:?stand-in-session-manager}
BUS_INHIBITOR=${7:?bus-inhibitor}
source "$(dirname "$0")/e2e-lib.sh"

HELPER_PIDS=()
MUTTER_RUNTIME=""
idle_cleanup() {
  local pid
  for pid in "${HELPER_PIDS[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -z $MUTTER_RUNTIME ]] || rm -rf "$MUTTER_RUNTIME"
  e2e_cleanup
}
trap idle_cleanup EXIT

# start_idle ARGS...: a private copy of glimmerdust-idle beside one of the saver, with a home,
# settings and runtime folder of its own, in the background (PROGRAM_PID).
start_idle() {
  copy_idle
  # env runs it in the background job's own process: PROGRAM_PID is glimmerdust-idle's.
  idle_environment "$E2E_WORK/glimmerdust-idle" "$@" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  PROGRAM_PID=$!
}

# copy_idle: the private copies of glimmerdust-idle and the saver, and the runtime folder.
copy_idle() {
  make_workdir
  cp "$PROGRAM" "$E2E_WORK/glimmerdust"
  cp "$IDLE" "$E2E_WORK/glimmerdust-idle"
  mkdir -m 700 "$E2E_WORK/runtime"
}

# idle_environment COMMAND...: runs COMMAND with the private folders start_idle gives.
idle_environment() {
  exec env HOME="$E2E_WORK" XDG_CONFIG_HOME="$E2E_WORK/config" XDG_CONFIG_DIRS="$E2E_WORK/xdg" \
    XDG_RUNTIME_DIR="$E2E_WORK/runtime" GLIMMERDUST_E2E_RUN="$E2E_WORK" "$@"
}

# The saver that glimmerdust-idle started, if one runs.
saver_pid() { pgrep -P "$PROGRAM_PID" -x glimmerdust || true; }
saver_running() { [[ -n $(saver_pid) ]]; }
no_saver() { ! saver_running; }

# expect_watching SOURCE: it has chosen SOURCE and waits.
expect_watching() {
  wait_until 20 "glimmerdust-idle to watch $1" grep -qF "(idle time from $1)" "$E2E_WORK/stderr"
}

# expect_no_saver_for SECONDS WHY: no saver starts meanwhile.
expect_no_saver_for() {
  local deadline=$((SECONDS + $1))
  while ((SECONDS < deadline)); do
    saver_running && fail "a saver started: $2"
    sleep 0.2
  done
  expect_running "it waits"
}

# expect_cycle START_SHOWN KEY: KEY, then 2 s without input start the saver (not sooner than
# 1 s); KEY ends it; the next 2 s start it again. START_SHOWN: waits until the saver shows.
expect_cycle() {
  local shown=$1 key=$2
  # The idle time counts from this input, however long starting took.
  $key
  sleep 1
  no_saver || fail "the saver started sooner than 2 s after the last input"
  wait_until 10 "the saver to start after 2 s without input" saver_running
  wait_until 20 "the saver to show" "$shown"
  local first
  first=$(saver_pid)
  $key
  wait_until 10 "the key to end the saver" no_saver
  note "a key ended saver $first"
  wait_until 10 "the saver to start again after the next 2 s" saver_running
  [[ $(saver_pid) != "$first" ]] || fail "the same saver"
  expect_running "it goes on waiting"
}

# expect_sigterm_ends_both: SIGTERM ends glimmerdust-idle and the saver it started.
expect_sigterm_ends_both() {
  local saver
  saver=$(saver_pid)
  [[ -n $saver ]] || fail "no saver runs"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM ends it by the signal"
  process_gone "$saver" || fail "the saver $saver outlived it"
  # Nor a session bus started for it, or anything else.
  expect_nothing_left
}

# process_gone PID: it ended (a zombie that nobody reaps, once its parent left, counts).
process_gone() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [[ $state == Z ]]
}

background() {
  "$@" &
  HELPER_PIDS+=($!)
}

# --- sway ---

sway_saver_shown() { ! sway_shows_background; }
sway_key_a() { sway_key a; }

sway_cycle() {
  start_sway
  start_idle 2
  expect_watching org_kde_kwin_idle
  expect_cycle sway_saver_shown sway_key_a
  expect_sigterm_ends_both
}

sway_green_shown() {
  sway_screenshot "$E2E_WORK/green.png" && [[ $(convert "$E2E_WORK/green.png" -format "%[hex:p{0,0}]" info:) == 00FF00* ]]
}

sway_inhibitor() {
  start_sway
  expect_window_inhibits org_kde_kwin_idle sway_green_shown
}

# expect_window_inhibits SOURCE SHOWN: a full-screen window that inhibits idling (SHOWN waits
# until it shows) keeps the saver away; once it goes, the saver starts.
expect_window_inhibits() {
  background "$FULLSCREEN_WINDOW" 00FF00 --inhibit-idle
  local window=${HELPER_PIDS[-1]}
  wait_until 20 "the inhibiting window to show" "$2"
  start_idle 2
  expect_watching "$1"
  expect_no_saver_for 5 "a window inhibits idling"
  kill "$window"
  wait_until 10 "the saver to start once the inhibitor went" saver_running
}

sway_lost() {
  start_sway
  start_idle 2
  expect_watching org_kde_kwin_idle
  stop_sway
  expect_exit 0 "the session's end ends it quietly"
  [[ $(wc -l <"$E2E_WORK/stderr") == 1 ]] || fail "it said more than its start line: $(cat "$E2E_WORK/stderr")"
}

# --- mutter ---

# start_mutter: a headless GNOME compositor on the test's session bus, with its idle monitor,
# no X11 and no session manager; WAYLAND_DISPLAY names its socket by full path.
start_mutter() {
  make_workdir
  require_tools mutter gdbus
  MUTTER_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/glimmerdust-mutter.XXXXXX")
  XDG_RUNTIME_DIR=$MUTTER_RUNTIME HOME=$MUTTER_RUNTIME \
    background mutter --headless --wayland --no-x11 --virtual-monitor 1280x720 >"$E2E_WORK/mutter.log" 2>&1
  wait_until 30 "mutter's idle monitor" bus_name_owned org.gnome.Mutter.IdleMonitor
  wait_until 20 "mutter's socket" test -S "$MUTTER_RUNTIME/wayland-0"
  WAYLAND_DISPLAY=$MUTTER_RUNTIME/wayland-0
  export WAYLAND_DISPLAY
  unset DISPLAY
}

bus_name_owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}

# start_mutter_keyboard: a keyboard on mutter (mutter-key), there from now on; mutter_key_a
# presses a on it.
start_mutter_keyboard() {
  mkfifo "$E2E_WORK/keys"
  # Open for both first: neither end then waits for the other.
  exec 9<>"$E2E_WORK/keys"
  # Not through background: a job's own input there would be /dev/null.
  "$MUTTER_KEY" <"$E2E_WORK/keys" >"$E2E_WORK/keys.out" &
  HELPER_PIDS+=($!)
  wait_until 10 "mutter's keyboard" grep -q ready "$E2E_WORK/keys.out"
}

mutter_key_a() { echo 0x61 >&9; }

# The saver's window has mapped on mutter once its surface got a buffer: the saver then drew
# frames for a while. mutter shows nothing a test could read, so this waits a little.
mutter_saver_shown() { sleep 1.5; }

mutter_cycle() {
  start_mutter
  start_mutter_keyboard
  # The user worked in a window before going away: it has the keyboard and the last input.
  background "$FULLSCREEN_WINDOW" 00FF00
  sleep 1
  mutter_key_a
  start_idle 2
  expect_watching org.gnome.Mutter.IdleMonitor
  expect_cycle mutter_saver_shown mutter_key_a
  expect_sigterm_ends_both
}

mutter_inhibition() {
  start_mutter
  touch "$E2E_WORK/inhibited"
  background "$SESSION_MANAGER" "$E2E_WORK/inhibited" >"$E2E_WORK/session-manager.out"
  local manager=${HELPER_PIDS[-1]}
  wait_until 10 "the session manager" bus_name_owned org.gnome.SessionManager
  start_idle 2
  expect_watching org.gnome.Mutter.IdleMonitor
  expect_no_saver_for 5 "the session manager says idling is inhibited"
  # The application lets go while the user is still away: a whole idle time from then.
  rm "$E2E_WORK/inhibited"
  kill -USR1 "$manager"
  sleep 1
  no_saver || fail "the saver started sooner than 2 s after the inhibition ended"
  wait_until 10 "the saver to start once the inhibition ended" saver_running
}

# --- KWin ---

# start_kwin: a headless KWin of its own. Its file capability makes the system refuse to run
# it in a container: a copy without it runs, under the same name.
start_kwin() {
  make_workdir
  require_tools kwin_wayland
  mkdir -p "$E2E_WORK/kwin-bin" "$E2E_WORK/kwin-runtime"
  chmod 700 "$E2E_WORK/kwin-runtime"
  cp "$(command -v kwin_wayland)" "$E2E_WORK/kwin-bin/kwin_wayland"
  XDG_RUNTIME_DIR=$E2E_WORK/kwin-runtime HOME=$E2E_WORK/kwin-runtime QT_QPA_PLATFORM=offscreen \
    background "$E2E_WORK/kwin-bin/kwin_wayland" --virtual --no-lockscreen \
    --no-global-shortcuts --no-kactivities --socket kwin-e2e --width 1280 --height 720 >"$E2E_WORK/kwin.log" 2>&1
  wait_until 30 "KWin's socket" test -S "$E2E_WORK/kwin-runtime/kwin-e2e"
  WAYLAND_DISPLAY=$E2E_WORK/kwin-runtime/kwin-e2e
  export WAYLAND_DISPLAY
  unset DISPLAY
}

# KWin shows nothing a test could read: the window has shown once it had a moment.
kwin_window_shown() { sleep 1.5; }

kwin_inhibitor() {
  start_kwin
  expect_window_inhibits ext-idle-notify-v1 kwin_window_shown
}

kwin_cycle() {
  start_kwin
  start_idle 2
  expect_watching ext-idle-notify-v1
  sleep 1
  no_saver || fail "the saver started before 2 s without input"
  wait_until 10 "the saver to start after 2 s without input" saver_running
  expect_sigterm_ends_both
}

# --- X11 ---

x11_key_a() { xdotool key a; }

x11_cycle() {
  start_xvfb
  # The server counts idle time from its own start: input, so that the saver waits.
  x11_key_a
  start_idle 2
  expect_watching "the X server's IDLETIME"
  expect_cycle program_window_shown x11_key_a
  expect_sigterm_ends_both
}

x11_heartbeats() {
  start_xvfb
  xset s reset
  start_idle 2
  expect_watching "the X server's IDLETIME"
  # A video player's way of keeping the screen on: XResetScreenSaver every second.
  for _ in 1 2 3 4 5; do
    xset s reset
    sleep 0.8
    no_saver || fail "the saver started though an application reset the screen saver"
  done
  wait_until 10 "the saver to start once the heartbeats stopped" saver_running
}

x11_saver_fails() {
  start_xvfb
  start_idle 1
  # A saver that cannot run: its program is not one.
  printf '#!/bin/sh\nexit 3\n' >"$E2E_WORK/glimmerdust"
  expect_watching "the X server's IDLETIME"
  sleep 5
  expect_running "a failing saver does not end it"
  failures_reported 1 ||
    fail "the failure is not reported once: $(cat "$E2E_WORK/stderr")"
  # The next idle period tries again.
  xdotool key a
  wait_until 10 "the next idle period to try again" failures_reported 2
}

failures_reported() { [[ $(grep -c "ended with status 3" "$E2E_WORK/stderr") == "$1" ]]; }

x11_xscreensaver_runs() {
  start_xvfb
  require_tools xscreensaver
  # XScreenSaver refuses root: it runs as nobody, with a home of its own.
  local home=$E2E_WORK/xscreensaver-home
  mkdir -p "$home"
  chown 65534:65534 "$home"
  background setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH="$PATH" HOME="$home" DISPLAY="$DISPLAY" \
    xscreensaver -no-splash >"$E2E_WORK/xscreensaver.log" 2>&1
  wait_until 20 "XScreenSaver to mark its window" xscreensaver_marked
  start_idle 2
  expect_exit 0 "it steps aside for XScreenSaver"
  expect_standard_error "glimmerdust-idle: XScreenSaver runs in this session and starts the screen saver itself*" \
    "it says why in one line"
}

xscreensaver_marked() {
  local window
  for window in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
    xprop -id "$window" _SCREENSAVER_VERSION 2>/dev/null | grep -q '='  && return 0
  done
  return 1
}

x11_second_one() {
  start_xvfb
  start_idle 2
  expect_watching "the X server's IDLETIME"
  local first=$PROGRAM_PID
  local second
  second=$(idle_environment "$E2E_WORK/glimmerdust-idle" 2 2>&1) || fail "the second one failed: $second"
  [[ $second == "glimmerdust-idle: already runs in this session (process $first)" ]] ||
    fail "the second one said: $second"
  PROGRAM_PID=$first
  expect_running "the first one goes on"
}

x11_display_lost() {
  start_xvfb
  start_idle 1
  expect_watching "the X server's IDLETIME"
  wait_until 10 "the saver to start" saver_running
  local saver
  saver=$(saver_pid)
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  expect_exit 0 "the session's end ends it quietly"
  wait_until 10 "the saver to end with the display" process_gone "$saver"
  # The saver may say that its display went; glimmerdust-idle says nothing more.
  [[ $(grep -c "^glimmerdust-idle:" "$E2E_WORK/stderr") == 1 ]] ||
    fail "it said more than its start line: $(cat "$E2E_WORK/stderr")"
}

x11_inhibit() {
  start_xvfb
  start_idle 2
  expect_watching "the X server's IDLETIME"
  wait_until 10 "glimmerdust-idle to serve org.freedesktop.ScreenSaver" bus_name_owned org.freedesktop.ScreenSaver
  # The server counts idle time from its own start: input, so that the saver waits.
  x11_key_a
  background "$BUS_INHIBITOR" >"$E2E_WORK/inhibitor.out"
  local inhibitor=${HELPER_PIDS[-1]}
  wait_until 10 "the inhibition" grep -q inhibited "$E2E_WORK/inhibitor.out"
  expect_no_saver_for 5 "an application inhibits idling"
  # It leaves the bus without letting go, as a crash does: that ends its inhibition.
  kill -KILL "$inhibitor"
  sleep 1
  no_saver || fail "the saver started sooner than 2 s after the inhibition ended"
  wait_until 10 "the saver to start once the caller left" saver_running
}

x11_enable_disable() {
  start_xvfb
  copy_idle
  local entry=$E2E_WORK/config/autostart/glimmerdust-idle.desktop said
  said=$(idle_environment "$E2E_WORK/glimmerdust-idle" --enable 2 2>"$E2E_WORK/stderr") || fail "--enable failed: $said"
  note "$said"
  [[ -f $entry ]] || fail "no $entry"
  grep -qx "Exec=$E2E_WORK/glimmerdust-idle 2" "$entry" || fail "the entry runs no glimmerdust-idle 2: $(cat "$entry")"
  require_tools desktop-file-validate
  desktop-file-validate "$entry" || fail "the entry is not valid"
  PROGRAM_PID=$(sed -n 's/.*runs now (process \([0-9]*\)).*/\1/p' <<<"$said")
  [[ -n $PROGRAM_PID ]] || fail "--enable names no process: $said"
  wait_until 10 "the one --enable started to start the saver" saver_running
  # Enabling again with another time replaces the one that runs.
  local first=$PROGRAM_PID
  said=$(idle_environment "$E2E_WORK/glimmerdust-idle" --enable 3 2>>"$E2E_WORK/stderr") || fail "--enable failed: $said"
  grep -qx "Exec=$E2E_WORK/glimmerdust-idle 3" "$entry" || fail "the entry runs no glimmerdust-idle 3"
  process_gone "$first" || fail "the first one still runs"
  PROGRAM_PID=$(sed -n 's/.*runs now (process \([0-9]*\)).*/\1/p' <<<"$said")
  said=$(idle_environment "$E2E_WORK/glimmerdust-idle" --disable 2>>"$E2E_WORK/stderr") || fail "--disable failed: $said"
  note "$said"
  [[ ! -e $entry ]] || fail "--disable left $entry"
  grep -q "ended the one that ran in this session (process $PROGRAM_PID)" <<<"$said" || fail "--disable said: $said"
  process_gone "$PROGRAM_PID" || fail "the one --enable started still runs"
  said=$(idle_environment "$E2E_WORK/glimmerdust-idle" --disable 2>>"$E2E_WORK/stderr") || fail "a second --disable failed"
  [[ $said == "glimmerdust-idle: was not enabled: no $entry" ]] || fail "a second --disable said: $said"
  PROGRAM_PID=""
}

bad_arguments() {
  make_workdir
  local arguments status said
  for arguments in "0" "--enable 0" "five" "--frobnicate" "5 6" "--disable 5"; do
    status=0
    # shellcheck disable=SC2086  # each case is words
    said=$(unset DISPLAY WAYLAND_DISPLAY && idle_environment "$IDLE" $arguments 2>&1) || status=$?
    [[ $status == 2 ]] || fail "glimmerdust-idle $arguments: status $status, not 2"
    [[ $said == "glimmerdust-idle: "* && $(wc -l <<<"$said") == 1 ]] ||
      fail "glimmerdust-idle $arguments said more or other than one line: $said"
  done
  [[ ! -e $E2E_WORK/config ]] || fail "a wrong --enable wrote something"
}

"${case_name//-/_}"
