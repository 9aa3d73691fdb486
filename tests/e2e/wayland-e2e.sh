#!/usr/bin/env bash
# End-to-end tests of the full-screen saver ("/s") on a Wayland compositor of each case's own (a
# headless sway, see start_sway), driven the way a user drives it: a virtual keyboard and a
# virtual pointer. What the output shows is read from sway's screenshots.
#
# Usage: wayland-e2e.sh CASE PROGRAM FULLSCREEN_WINDOW POINTER PROXY
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
FULLSCREEN_WINDOW=$(realpath "${3:?full-screen window helper}")
POINTER=$(realpath "${4:?pointer helper}")
PROXY=$(realpath "${5:?proxy helper}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools convert awk swaynag

HELPER_PIDS=()
trap 'for pid in "${HELPER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done; e2e_cleanup' EXIT

# start_helper COMMAND...: a program of the test's beside the saver, ended with the test.
start_helper() {
  "$@" >>"$E2E_WORK/helpers.log" 2>&1 &
  HELPER_PIDS+=($!)
}

# start_proxy SOCKET OPTION...: a proxy to sway at SOCKET (wayland-proxy.cpp) that takes away
# what its options say; proxy_command COMMAND sends it a command.
start_proxy() {
  local socket=$1
  shift
  [[ -p $E2E_WORK/proxy-in ]] || mkfifo "$E2E_WORK/proxy-in"
  "$PROXY" "$socket" "$@" <"$E2E_WORK/proxy-in" >>"$E2E_WORK/helpers.log" 2>&1 &
  HELPER_PIDS+=($!)
  exec 8>"$E2E_WORK/proxy-in"
  wait_until 20 "the proxy to listen" test -S "$socket"
}
proxy_command() { echo "$*" >&8; }

# hide_globals INTERFACE...: from now on the program and the tools reach sway through a proxy
# that hides these globals.
hide_globals() {
  local socket=$E2E_WORK/without-globals interface options=()
  for interface in "$@"; do options+=(--hide "$interface"); done
  start_proxy "$socket" "${options[@]}"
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

# start_pointer [WIDTH HEIGHT]: a pointer of the test's own (wayland-pointer.cpp) over a layout
# of outputs that size (1920x1080 unless told); pointer COMMAND has it do COMMAND, and returns
# once the compositor has handled it.
start_pointer() {
  coproc POINTER_IO { "$POINTER" "$@"; }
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

# Where the compositor has no layer shell, full-screen windows cover the outputs all the same:
# the animation on one, a cover on the other.
without_layer_shell() {
  start_sway_with_outputs 2
  hide_globals zwlr_layer_shell_v1
  start_wayland_saver
  expect_red_discs 8 output_shot HEADLESS-1
  black_output HEADLESS-2 || fail "the second output is not black"
  [[ $(sway_tree | grep -c '"app_id": "glimmerdust"') == 2 ]] || fail "not two windows of the saver's in sway's tree"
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

# output_shot OUTPUT FILE: a picture of that output alone.
output_shot() { grim -o "$1" "$2"; }

# black_output OUTPUT: the output shows black only.
black_output() {
  output_shot "$1" "$E2E_WORK/output.png" && [[ $(convert "$E2E_WORK/output.png" -format "%[max]" info:) == 0 ]]
}

# desktop_output OUTPUT: the output shows the desktop again.
desktop_output() {
  output_shot "$1" "$E2E_WORK/output.png" &&
    [[ $(convert "$E2E_WORK/output.png" -format "%[hex:p{960,540}]" info:) == "${SWAY_BACKGROUND#\#}"* ]]
}

output_count() { [[ $(swaymsg -t get_outputs | jq length) == "$1" ]]; }

# start_sway_with_outputs COUNT: a headless sway with COUNT outputs side by side, each painted
# SWAY_BACKGROUND, the first one focused.
start_sway_with_outputs() {
  local i lines=()
  for ((i = 2; i <= $1; i++)); do lines+=("output HEADLESS-$i bg $SWAY_BACKGROUND solid_color"); done
  start_sway "${lines[@]}"
  for ((i = 2; i <= $1; i++)); do swaymsg create_output >/dev/null; done
  wait_until 20 "$1 outputs" output_count "$1"
  swaymsg focus output HEADLESS-1 >/dev/null
}

# The animation on the output sway gives it, exact; every other output black, one that comes
# while it runs too. The pointer over a cover moves and clicks as over the animation.
covers_every_output() {
  start_sway_with_outputs 2
  start_wayland_saver
  expect_red_discs 8 output_shot HEADLESS-1
  black_output HEADLESS-2 || fail "the second output is not black"
  swaymsg create_output >/dev/null
  wait_until 20 "the new output to be covered" black_output HEADLESS-3
  start_pointer 5760 1080
  local i
  for i in $(seq 1 11); do pointer move $((2000 + 37 * i)) $((200 + 23 * i)); done
  sleep 0.5
  expect_running "eleven moves over a cover"
  pointer click left
  expect_exit 0 "a click on a cover"
}

# Outputs go while it runs, as the program hears of it when an output is disabled or unplugged
# (the proxy tells it so; sway 1.7 cannot take a headless output away): a cover's output shows
# the desktop again, and when the animation's own output goes, the animation moves to the
# output sway gives it, the focused one, which is no longer covered.
follows_outputs() {
  start_sway_with_outputs 3
  start_proxy "$E2E_WORK/proxy"
  WAYLAND_DISPLAY=$E2E_WORK/proxy start_wayland_saver
  wait_until 20 "every output covered" black_output HEADLESS-3
  proxy_command remove-output 3
  wait_until 20 "the third output to show the desktop again" desktop_output HEADLESS-3
  black_output HEADLESS-2 || fail "the second output is not black"
  swaymsg focus output HEADLESS-2 >/dev/null
  proxy_command remove-output 1
  wait_until 20 "the animation on the second output" saver_on HEADLESS-2
  expect_red_discs 8 output_shot HEADLESS-2
  sway_key a
  expect_exit 0 "a key"
}

# saver_on OUTPUT: some red on the output, and nothing but black and red.
saver_on() {
  output_shot "$1" "$E2E_WORK/output.png" &&
    [[ $(convert "$E2E_WORK/output.png" -channel GB -separate +channel -evaluate-sequence max -format "%[max]" info:) == 0 ]] &&
    [[ $(convert "$E2E_WORK/output.png" -channel R -separate -format "%[max]" info:) != 0 ]]
}

# memory FIELD: the program's VmRSS or VmHWM in kB.
memory() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$PROGRAM_PID/status"; }

# The output's scale changes under the saver, 2 to 1 and back, its 3840x2160 pixels the same: the
# saver keeps drawing that many, never more for a moment, and keeps no more memory than it
# started with.
scale_changes() {
  start_sway "output HEADLESS-1 mode 3840x2160 scale 2"
  start_wayland_saver
  # Both buffers drawn into at least once.
  sleep 1
  local started peak scale
  started=$(memory VmRSS)
  peak=$(memory VmHWM)
  for scale in 1 2 1; do
    swaymsg output HEADLESS-1 scale "$scale" >/dev/null
    sleep 0.5
  done
  wait_until 20 "the saver to cover the output" saver_shown
  note "VmRSS $started kB at the start, $(memory VmRSS) kB at the end; VmHWM $peak kB, then $(memory VmHWM) kB"
  (($(memory VmHWM) * 4 <= peak * 5)) || fail "memory peaked at $(memory VmHWM) kB, from $peak kB"
  (($(memory VmRSS) * 10 <= started * 11)) || fail "$(memory VmRSS) kB kept, $started kB at the start"
  sway_key a
  expect_exit 0 "a key"
}

# A socket that takes the connection and never answers: within a bounded wait, X11 where
# DISPLAY is set, else one line and status 1.
silent_compositor() {
  start_xvfb
  make_workdir
  # A copy of its own: start_program copies the program over its own while this one runs.
  cp "$PROGRAM" "$E2E_WORK/glimmerdust-alone"
  start_proxy "$E2E_WORK/silent" --silent
  local code=0
  env -u DISPLAY WAYLAND_DISPLAY="$E2E_WORK/silent" timeout 20 "$E2E_WORK/glimmerdust-alone" /s \
    >"$E2E_WORK/alone.out" 2>&1 &
  local alone=$!
  WAYLAND_DISPLAY=$E2E_WORK/silent start_program /s
  wait_until 20 "the saver to show on X11" program_window_shown
  xdotool key a
  expect_exit 0 "a key on X11"
  wait "$alone" || code=$?
  [[ $code == 1 && $(wc -l <"$E2E_WORK/alone.out") == 1 ]] || fail "status $code without DISPLAY: $(cat "$E2E_WORK/alone.out")"
  grep -q "did not answer within 5 s, and DISPLAY is not set" "$E2E_WORK/alone.out" ||
    fail "unclear message: $(cat "$E2E_WORK/alone.out")"
}

# A compositor that never configures the saver's surface: one line and status 1, bounded.
never_configured() {
  start_sway
  start_proxy "$E2E_WORK/proxy" --drop-configure
  WAYLAND_DISPLAY=$E2E_WORK/proxy start_program /s
  expect_exit 1 "no configure came"
  [[ $(wc -l <"$E2E_WORK/stderr") == 1 ]] || fail "not one line on stderr: $(cat "$E2E_WORK/stderr")"
  grep -q "did not show the window within 5 s" "$E2E_WORK/stderr" || fail "unclear message: $(cat "$E2E_WORK/stderr")"
}

# A second saver on the compositor ends at once and leaves the first alone.
one_saver_a_compositor() {
  start_sway
  start_wayland_saver
  local code=0
  HOME=$E2E_WORK XDG_CONFIG_HOME=$E2E_WORK/config timeout 10 "$E2E_WORK/glimmerdust" /s >"$E2E_WORK/second.out" 2>&1 || code=$?
  [[ $code == 0 && ! -s $E2E_WORK/second.out ]] || fail "the second saver ended with $code: $(cat "$E2E_WORK/second.out")"
  expect_running "a second saver started"
  sway_key a
  expect_exit 0 "a key"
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
  covers-every-output) covers_every_output ;;
  follows-outputs) follows_outputs ;;
  scale-changes) scale_changes ;;
  silent-compositor) silent_compositor ;;
  never-configured) never_configured ;;
  one-saver-a-compositor) one_saver_a_compositor ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
