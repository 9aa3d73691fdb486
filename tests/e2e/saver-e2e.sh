#!/usr/bin/env bash
# End-to-end tests of the full-screen saver ("/s") on a virtual X server, driven the way a
# user drives it: XTEST keys, buttons and motion, which reach the program as a device's would
# (events sent with XSendEvent would prove less: they skip the server's input path and grabs).
#
# Usage: saver-e2e.sh CASE PROGRAM KEYBOARD_HOLDER
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
KEYBOARD_HOLDER=$(realpath "${3:?keyboard-holding helper}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools Xvfb xdotool xwininfo xprop xrandr xsetroot import convert awk

HELPER_PIDS=()
trap 'for pid in "${HELPER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done; e2e_cleanup' EXIT

covers_screen() {
  start_xvfb
  start_saver
  local window info state
  window=$(program_window)
  info=$(xwininfo -id "$window")
  grep -q "Absolute upper-left X:  0$" <<<"$info" || fail "window not at x 0: $info"
  grep -q "Absolute upper-left Y:  0$" <<<"$info" || fail "window not at y 0: $info"
  grep -q "Width: 1920$" <<<"$info" || fail "window not 1920 wide: $info"
  grep -q "Height: 1080$" <<<"$info" || fail "window not 1080 high: $info"
  grep -q "Map State: IsViewable" <<<"$info" || fail "window not viewable: $info"
  # xwininfo lists the root's children topmost first: ours is the first one shown (a window
  # manager's own off-screen check window aside).
  local child topmost="" check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '/window id/ {print $NF}')
  for child in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    [[ -n $check && $((child)) == $((check)) ]] && continue
    if xwininfo -id "$child" | grep -q "Map State: IsViewable"; then
      topmost=$child
      break
    fi
  done
  [[ -n $topmost && $((topmost)) == $(($(toplevel_of "$window"))) ]] || fail "window $window is not the topmost one shown ($topmost)"
  state=$(xprop -id "$window" _NET_WM_STATE)
  for hint in _NET_WM_STATE_ABOVE _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_SKIP_TASKBAR; do
    grep -q "$hint" <<<"$state" || fail "no $hint in: $state"
  done
  # Motif hints: flags 2 (decorations given), decorations 0 (none).
  xprop -id "$window" _MOTIF_WM_HINTS | grep -q "= 0x2, 0x0," || fail "the window has a border"
}

# red_discs DEPTH BITS [XVFB_ARGUMENT...]: on a screen of DEPTH bits whose red has BITS of
# them (the 8-bit one through its TrueColor visual of 3-3-2 bits, not its colour-mapped
# default), on a server started with the further arguments given.
red_discs() {
  write_settings "${RED_TEN[@]}"
  XVFB_DEPTH=$1 start_xvfb "${@:3}"
  if [[ ${3:-} == -extension ]] && xdpyinfo -queryExtensions 2>/dev/null | grep -q "$4"; then
    fail "the server still offers $4"
  fi
  start_saver
  # The window, read through its own visual and colours: the root's are another's at depth 8.
  expect_red_discs "$2" import -window "$(program_window)"
}

# The colour the root window is painted where the saver must cover the screen: any part left
# uncovered shows it.
DESKTOP_COLOR="#204080"

# covered FILE: the picture shows nothing of the desktop's colour: only black and red.
covered() {
  [[ $(convert "$1" -channel GB -separate +channel -evaluate-sequence max -format "%[max]" info:) == 0 ]]
}

# black FILE PART: that part (WIDTHxHEIGHT+X+Y) of the picture is black.
black() { [[ $(convert "$1" -crop "$2" +repage -format "%[max]" info:) == 0 ]]; }

# screen_covered_with_animation_at PART: the saver's window fills PART of the screen and the
# rest of the screen is black; nothing of the desktop shows.
screen_covered_with_animation_at() {
  local part=$1 width height left top
  IFS='x+' read -r width height left top <<<"$part"
  window_has_size "$(program_window)" "$width" "$height" &&
    xwininfo -id "$(program_window)" | grep -q "Absolute upper-left X:  $left$" &&
    screenshot "$E2E_WORK/screen.png" && covered "$E2E_WORK/screen.png" &&
    black "$E2E_WORK/screen.png" "$((2560 - width))x1024+$((left == 0 ? width : 0))+0"
}

# Two monitors side by side on one screen, made as a user makes them (xrandr --setmonitor,
# which brings no RandR event): the animation on the first, the second covered. When the first
# goes, the animation moves to the one left, and the cover to where it was. A click on the
# cover ends the saver as one on the animation does.
covers_every_monitor() {
  write_settings "${RED_TEN[@]}"
  XVFB_SIZE=2560x1024 start_xvfb
  # Xvfb forgets the monitors set by hand when its last client leaves: one stays.
  xprop -root -spy >/dev/null 2>&1 &
  HELPER_PIDS+=($!)
  xsetroot -solid "$DESKTOP_COLOR"
  xrandr --setmonitor L 1280/340x1024/270+0+0 none
  xrandr --setmonitor R 1280/340x1024/270+1280+0 none
  start_saver
  wait_until 20 "the animation on the left monitor and the right one covered" \
    screen_covered_with_animation_at 1280x1024+0+0
  xrandr --delmonitor L
  if [[ $E2E_WINDOW_MANAGER == none ]]; then
    wait_until 20 "the animation to move to the right monitor, the left one covered" \
      screen_covered_with_animation_at 1280x1024+1280+0
  else
    # A window manager puts a full-screen window on a monitor of its own list, which may span
    # both now: wherever it puts the animation, nothing of the desktop shows.
    sleep 1
    screenshot "$E2E_WORK/screen.png"
    covered "$E2E_WORK/screen.png" || fail "the desktop shows once the left monitor went"
  fi
  xdotool mousemove 300 500 click 1
  expect_exit 0 "a click on the cover"
}

# Another client holds the keyboard when the saver starts (a menu left open), and for longer
# than any grab is tried at start: once it lets go and gives the focus back to its own window,
# the first key ends the saver and reaches no window under it.
keyboard_held_by_another() {
  start_xvfb
  mkfifo "$E2E_WORK/holder-in"
  "$KEYBOARD_HOLDER" <"$E2E_WORK/holder-in" >"$E2E_WORK/holder.log" 2>&1 &
  HELPER_PIDS+=($!)
  exec 7>"$E2E_WORK/holder-in"
  wait_until 20 "the other client to hold the keyboard" grep -qx held "$E2E_WORK/holder.log"
  start_saver
  sleep 3
  echo release >&7
  wait_until 20 "the other client to let go" grep -qx released "$E2E_WORK/holder.log"
  sleep 0.3
  xdotool key a
  expect_exit 0 "the first key after the other client let go"
  if grep -q "^key" "$E2E_WORK/holder.log"; then fail "the window under the saver got: $(grep "^key" "$E2E_WORK/holder.log")"; fi
}

# A second saver on the display (two idle tools, a timeout that fired twice) ends at once and
# leaves the first alone, which still ends at the first key.
one_saver_a_display() {
  start_xvfb
  start_saver
  local code=0
  HOME=$E2E_WORK XDG_CONFIG_HOME=$E2E_WORK/config timeout 10 "$E2E_WORK/glimmerdust" /s >"$E2E_WORK/second.out" 2>&1 || code=$?
  [[ $code == 0 ]] || fail "the second saver ended with $code: $(cat "$E2E_WORK/second.out")"
  [[ ! -s $E2E_WORK/second.out ]] || fail "the second saver said: $(cat "$E2E_WORK/second.out")"
  expect_running "a second saver started"
  [[ $(xdotool search --onlyvisible --class glimmerdust | wc -l) == 1 ]] || fail "more than one saver window"
  xdotool key a
  expect_exit 0 "a key"
}

# Which code each key gets is x11_tests' KeysTest; here a real press of a letter, a modifier
# alone and a key with no virtual-key code each end the saver.
any_key_ends() {
  start_xvfb
  local key
  for key in a Shift_L Hiragana; do
    start_saver
    xdotool key "$key"
    expect_exit 0 "the key $key"
  done
}

twelfth_move_ends() {
  start_xvfb
  start_saver
  local i
  # One move at a time: the program takes motion that queued up while it was busy as one move
  # (as Windows does), and nothing outside it shows when it has read a move, so a pause is all
  # the test can give. Showing the window under a still pointer brings no motion notification
  # of its own (checked: the eleventh real move never ends it).
  for i in $(seq 1 11); do
    xdotool mousemove $((300 + 37 * i)) $((200 + 23 * i))
    sleep 0.25
  done
  sleep 1
  expect_running "eleven mouse moves"
  # The twelfth ends it. A machine too busy to read each move before the next arrives may
  # merge two, so a few more single moves are allowed before calling it a failure; the exact
  # count is pinned without a display by shell_tests' SaverWindowTest.TheTwelfthMouseMoveCloses.
  for i in 12 13 14 15 16; do
    xdotool mousemove $((1200 + 10 * i)) 800
    if wait_briefly_for_end; then
      ((i == 12)) || note "ended only at move $i: the machine merged motion"
      expect_exit 0 "mouse move $i"
      return 0
    fi
  done
  fail "five mouse moves after the eleventh did not end the saver"
}

# True when the program ends within five seconds.
wait_briefly_for_end() {
  local tries=50
  while ((tries-- > 0)); do
    program_ended && return 0
    sleep 0.1
  done
  return 1
}

wheel_does_not_end() {
  start_xvfb
  start_saver
  xdotool click 4
  sleep 0.3
  xdotool click 5
  sleep 1
  expect_running "turns of the wheel"
  xdotool click 1
  expect_exit 0 "a left click after the wheel"
}

buttons_end() {
  start_xvfb
  local button
  for button in 1 2 3; do
    start_saver
    xdotool click "$button"
    expect_exit 0 "a click of button $button"
  done
}

signals_end() {
  start_xvfb
  local signal started ended
  for signal in TERM INT HUP; do
    start_saver
    started=$(date +%s%N)
    kill -s "$signal" "$PROGRAM_PID"
    expect_exit $((128 + $(kill -l "$signal"))) "SIG$signal"
    ended=$(date +%s%N)
    note "SIG$signal: ended in $(((ended - started) / 1000000)) ms"
    [[ ! -s $E2E_WORK/stderr ]] || fail "SIG$signal left messages on standard error"
  done
}

no_display_fails() {
  make_workdir
  cp "$PROGRAM" "$E2E_WORK/glimmerdust"
  expect_one_line_failure "without DISPLAY" env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_WORK/glimmerdust" /s
  grep -q "neither WAYLAND_DISPLAY nor DISPLAY is set" "$E2E_WORK/stderr" || fail "the message does not name both displays"
  local free=250
  while [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]]; do free=$((free + 1)); done
  expect_one_line_failure "with a display nobody serves" env -u WAYLAND_DISPLAY DISPLAY=":$free" "$E2E_WORK/glimmerdust" /s
  grep -q ":$free" "$E2E_WORK/stderr" || fail "the message does not name the display :$free"
}

# A screen number the server does not have, in every mode: the clean refusal of a display
# nobody serves, never a crash (Xlib takes a negative number, and -1 as 4294967295 too).
bad_screen_fails() {
  start_xvfb
  cp "$PROGRAM" "$E2E_WORK/glimmerdust"
  local screen mode code
  for screen in -1 4294967295 7; do
    for mode in /s "/p 4194305" /c; do
      code=0
      # shellcheck disable=SC2086  # "/p ID" is two arguments
      DISPLAY="$DISPLAY.$screen" HOME="$E2E_WORK" timeout 20 "$E2E_WORK/glimmerdust" $mode \
        >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" || code=$?
      [[ $code == 1 ]] || fail "exit code $code on screen $screen in mode $mode"
      [[ $(cat "$E2E_WORK/stderr") == "glimmerdust: cannot open display \"$DISPLAY.$screen\"" ]] ||
        fail "on screen $screen in mode $mode, standard error says: $(cat "$E2E_WORK/stderr")"
    done
  done
}

display_lost_fails() {
  start_xvfb
  start_saver
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  expect_exit 1 "its X server went away"
  [[ $(wc -l <"$E2E_WORK/stderr") == 1 ]] || fail "not one line on stderr: $(cat "$E2E_WORK/stderr")"
  grep -q "lost the connection to display" "$E2E_WORK/stderr" || fail "unclear message: $(cat "$E2E_WORK/stderr")"
}

# Like an X display mode, in a bare X session without a session bus (as XScreenSaver, xautolock
# or xss-lock run it): no toolkit loaded, the program's icon on its window, and nothing of its
# left behind once it ended.
light_start() {
  start_xvfb
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  start_saver
  expect_light "$PROGRAM_PID"
  expect_window_icon "$(program_window)"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM"
  sleep 1
  expect_nothing_left
}

# The screen changes size under the saver (a new resolution, a monitor plugged in): it covers
# the screen as it is now and draws over all of it. Xvfb cannot change its own size, so the
# saver runs on a nested server (Xephyr) whose window on the outer one is resized.
follows_screen_size() {
  require_tools Xephyr
  write_settings "${RED_TEN[@]}"
  start_xvfb
  local outer=$DISPLAY size width height
  start_x_server "$E2E_WORK/nested" Xephyr -resizeable -screen 800x600 -nolisten tcp -noreset 2>"$E2E_WORK/xephyr.log"
  HELPER_PIDS+=("$X_SERVER_PID")
  wait_until 20 "the nested X server to start" test -s "$E2E_WORK/nested"
  wait_until 20 "the nested server's window" nested_window_shown
  DISPLAY=":$(head -n 1 "$E2E_WORK/nested")"
  wait_until 20 "the nested X server to answer" xwininfo -root
  start_saver
  for size in "1200 900" "640 480"; do
    read -r width height <<<"$size"
    DISPLAY=$outer xdotool windowsize "$(DISPLAY=$outer nested_window)" "$width" "$height"
    wait_until 20 "the saver to cover the $width x $height screen" program_window_has_size "$width" "$height"
    # Ten dots over the new size: within a few frames some glow beyond the first 800 columns.
    [[ $width -gt 800 ]] || continue
    expect_red_in root "$((width - 800))x${height}+800+0" "$E2E_WORK/shot.png" \
      "nothing drawn beyond the first 800 columns at $width x $height"
  done
  xdotool key a
  expect_exit 0 "a key press"
}

program_window_has_size() { window_has_size "$(program_window)" "$1" "$2"; }

nested_window() { xdotool search --onlyvisible --name Xephyr 2>/dev/null | head -n 1; }
nested_window_shown() { [[ -n $(nested_window) ]]; }

case $case_name in
  covers-screen) covers_screen ;;
  covers-every-monitor) covers_every_monitor ;;
  keyboard-held-by-another) keyboard_held_by_another ;;
  one-saver-a-display) one_saver_a_display ;;
  red-discs) red_discs 24 8 ;;
  red-discs-depth-8) red_discs 8 3 ;;
  red-discs-depth-16) red_discs 16 5 ;;
  red-discs-depth-30) red_discs 30 10 ;;
  red-discs-no-shared-memory) red_discs 24 8 -extension MIT-SHM ;;
  any-key-ends) any_key_ends ;;
  twelfth-move-ends) twelfth_move_ends ;;
  wheel-does-not-end) wheel_does_not_end ;;
  buttons-end) buttons_end ;;
  signals-end) signals_end ;;
  no-display-fails) no_display_fails ;;
  bad-screen-fails) bad_screen_fails ;;
  display-lost-fails) display_lost_fails ;;
  light-start) light_start ;;
  follows-screen-size) follows_screen_size ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
