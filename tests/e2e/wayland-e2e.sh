#!/usr/bin/env bash
# End-to-end tests of the full-screen saver ("/s") on a Wayland compositor of each case's own (a
# headless sway, see start_sway), driven the way a user drives it: a virtual keyboard and a
# virtual pointer. What the output shows is read from sway's screenshots.
#
# Usage: wayland-e2e.sh CASE PROGRAM FULLSCREEN_WINDOW POINTER HIDE_GLOBALS
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
FULLSCREEN_WINDOW=$(realpath "${3:?full-screen window helper}")
POINTER=$(realpath "${4:?pointer helper}")
HIDE_GLOBALS=$(realpath "${5:?globals-hiding helper}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools convert awk swaynag

HELPER_PIDS=()
trap 'for pid in "${HELPER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done; e2e_cleanup' EXIT

# start_helper COMMAND...: a program of the test's beside the saver, ended with the test.
start_helper() {
  "$@" >>"$E2E_WORK/helpers.log" 2>&1 &
  HELPER_PIDS+=($!)
}

# hide_globals INTERFACE...: from now on the program and the tools reach sway through a proxy
# that hides these globals.
hide_globals() {
  local socket=$E2E_WORK/without-globals
  start_helper "$HIDE_GLOBALS" "$socket" "$@"
  wait_until 20 "the proxy to listen" test -S "$socket"
  WAYLAND_DISPLAY=$socket
}

# True when the output shows black and pure red only: the saver over all of it.
saver_shown() {
  sway_screenshot "$E2E_WORK/shown.png" &&
    [[ $(convert "$E2E_WORK/shown.png" -channel GB -separate +channel -evaluate-sequence max -format "%[max]" info:) == 0 ]]
}

# shows COLOR X Y: the output shows COLOR (rrggbb) at X,Y.
shows() {
  sway_screenshot "$E2E_WORK/shown.png" &&
    [[ $(convert "$E2E_WORK/shown.png" -format "%[hex:p{$2,$3}]" info:) == "${1^^}"* ]]
}

# The saver with ten red discs, once it covers the output.
start_wayland_saver() {
  write_settings "${RED_TEN[@]}"
  start_program /s
  wait_until 20 "the saver to cover the output" saver_shown
  expect_running "it covered the output"
}

# start_pointer: a pointer of the test's own (wayland-pointer.cpp); pointer COMMAND has it do
# COMMAND, and returns once the compositor has handled it.
start_pointer() {
  coproc POINTER_IO { "$POINTER"; }
  HELPER_PIDS+=("$POINTER_IO_PID")
}
pointer() {
  local answer=""
  echo "$*" >&"${POINTER_IO[1]}"
  read -r -t 20 answer <&"${POINTER_IO[0]}" || true
  [[ $answer == ok ]] || fail "the pointer did not do: $*"
}

# At scale 2 the output shows its 1920x1080 pixels as 960x540: the discs are exact only when the
# saver draws in the output's pixels.
red_discs() {
  start_sway "output HEADLESS-1 scale $1"
  start_wayland_saver
  expect_red_discs 8 sway_screenshot
}

# Over a bar that keeps room for itself (swaynag on the top layer) and a full-screen window,
# both there first. sway 1.7 stacks the surfaces of one layer oldest first, so the saver stays
# under an overlay-layer surface that was there first: no case asks it to be above one.
draws_above_others() {
  start_sway
  # swaynag keeps its buffers' memory in the runtime folder.
  start_helper env XDG_RUNTIME_DIR="$E2E_WORK" swaynag --layer top --background 00ffff --message "opened before the saver"
  wait_until 20 "the bar" shows 00ffff 960 5
  start_helper "$FULLSCREEN_WINDOW" 00FF00
  wait_until 20 "the full-screen window" shows 00ff00 960 5
  start_wayland_saver
  expect_red_discs 8 sway_screenshot
}

# A plain key, a modifier alone, and keys that dialogs take.
keys_end() {
  start_sway
  local key
  for key in a Shift_L Escape Return; do
    start_wayland_saver
    sway_key "$key"
    expect_exit 0 "the key $key"
  done
}

# The key that started the saver may still be down when it shows: that is no press, and its
# release none either. A press ends the saver while its key is still down.
presses_not_held_keys() {
  start_sway
  start_helper wtype -s 300 -P a -s 4000 -p a
  local held=${HELPER_PIDS[-1]}
  sleep 1
  start_wayland_saver
  wait "$held" || fail "the key could not be held"
  sleep 0.5
  expect_running "a key held from before it showed went up"
  start_helper wtype -s 300 -P b -s 4000 -p b
  wait_until 20 "the saver to end at a key press" program_ended
  kill -0 "${HELPER_PIDS[-1]}" 2>/dev/null || fail "the saver ended only once the key went up"
  expect_exit 0 "a key press"
}

buttons_end() {
  start_sway
  start_pointer
  local button
  for button in left right middle; do
    start_wayland_saver
    pointer move 960 540
    pointer click "$button"
    expect_exit 0 "a click of the $button button"
  done
}

# The pointer is there before the saver, which shows under it: that is no move. Nor are turns
# of the wheel. Eleven moves leave it running, the twelfth ends it.
pointer_rules() {
  start_sway
  start_pointer
  pointer move 100 100
  start_wayland_saver
  pointer wheel
  pointer wheel
  local i
  for i in $(seq 1 11); do pointer move $((300 + 37 * i)) $((200 + 23 * i)); done
  sleep 1
  expect_running "two turns of the wheel and eleven moves"
  pointer move 1200 800
  expect_exit 0 "the twelfth move"
}

# As on X11: no toolkit loaded, ended by SIGTERM as its host expects, and nothing of its left:
# no process, no surface.
light_start() {
  start_sway
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  start_wayland_saver
  expect_light "$PROGRAM_PID"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM"
  [[ ! -s $E2E_WORK/stderr ]] || fail "SIGTERM left messages on standard error"
  wait_until 20 "the desktop to show again" sway_shows_background
  expect_nothing_left
}

# Where the compositor has no layer shell, a full-screen window covers the output all the same.
without_layer_shell() {
  start_sway
  hide_globals zwlr_layer_shell_v1
  start_wayland_saver
  expect_red_discs 8 sway_screenshot
  sway_tree | grep -q '"app_id": "glimmerdust"' || fail "no window of the saver's in sway's tree"
  sway_key a
  expect_exit 0 "a key"
}

# No display of either kind, and a preview that Wayland cannot host: one clear line each.
no_display_fails() {
  start_sway
  cp "$PROGRAM" "$E2E_WORK/glimmerdust"
  local sway=$WAYLAND_DISPLAY nobody=$E2E_WORK/nobody-answers hidden=$E2E_WORK/without-globals
  hide_globals zwlr_layer_shell_v1 xdg_wm_base
  local wayland args expected
  while IFS='|' read -r wayland args expected; do
    # shellcheck disable=SC2086  # "/p 123" is two arguments
    if [[ -z $wayland ]]; then
      expect_one_line_failure "with '$args' and no display" env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_WORK/glimmerdust" $args
    else
      expect_one_line_failure "with '$args' on $wayland" env -u DISPLAY WAYLAND_DISPLAY="$wayland" "$E2E_WORK/glimmerdust" $args
    fi
    grep -qF "$expected" "$E2E_WORK/stderr" || fail "with '$args' on '$wayland', standard error says: $(cat "$E2E_WORK/stderr")"
  done <<TABLE
|/s|glimmerdust: no display: neither WAYLAND_DISPLAY nor DISPLAY is set
|/p 123|glimmerdust: no display: neither WAYLAND_DISPLAY nor DISPLAY is set
$nobody|/s|glimmerdust: no display: no Wayland compositor answers at "$nobody", and DISPLAY is not set
$hidden|/s|lacks both zwlr_layer_shell_v1 and xdg_wm_base, and DISPLAY is not set
$sway|/p 123|glimmerdust: the preview needs an X display
TABLE
}

compositor_lost_fails() {
  start_sway
  start_wayland_saver
  stop_sway
  expect_exit 1 "its compositor went away"
  [[ $(wc -l <"$E2E_WORK/stderr") == 1 ]] || fail "not one line on stderr: $(cat "$E2E_WORK/stderr")"
  grep -q "lost the connection to the Wayland compositor" "$E2E_WORK/stderr" || fail "unclear message: $(cat "$E2E_WORK/stderr")"
}

case $case_name in
  red-discs) red_discs 1 ;;
  red-discs-scale-2) red_discs 2 ;;
  draws-above-others) draws_above_others ;;
  keys-end) keys_end ;;
  presses-not-held-keys) presses_not_held_keys ;;
  buttons-end) buttons_end ;;
  pointer-rules) pointer_rules ;;
  light-start) light_start ;;
  without-layer-shell) without_layer_shell ;;
  no-display-fails) no_display_fails ;;
  compositor-lost-fails) compositor_lost_fails ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
