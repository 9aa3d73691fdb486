#!/usr/bin/env bash
# End-to-end tests of the preview ("/p ID") inside a host window on a virtual X server. The
# host is preview-host, a plain Xlib window driven through its standard input.
#
# Usage: preview-e2e.sh CASE PROGRAM PREVIEW_HOST CMAKE BUILD_DIR
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
PREVIEW_HOST=$(realpath "${3:?preview host}")
CMAKE=${4:?cmake}
BUILD_DIR=${5:?build dir}
source "$(dirname "$0")/e2e-lib.sh"

require_tools Xvfb xdotool xwininfo xprop xdpyinfo import convert awk ipcs

# Thirty red particles, random colours off: colour FF 00 00 00 (red), flag 0, count 30.
RED_THIRTY=(FF 00 00 00 00 00 00 00 1E 00 00 00)

HOST_PID=""
HOST_ID=""
stop_host() {
  if [[ -n $HOST_PID ]]; then kill "$HOST_PID" 2>/dev/null || true; fi
  e2e_cleanup
}
trap stop_host EXIT

# start_host [WIDTH HEIGHT]: the host window, mapped; its id in HOST_ID.
start_host() {
  coproc HOST { exec "$PREVIEW_HOST" "$@"; }
  read -r -t 20 -u "${HOST[0]}" HOST_ID || fail "the host printed no window id"
  [[ $HOST_ID =~ ^[0-9]+$ ]] || fail "the host printed '$HOST_ID' instead of a window id"
}

host_command() { echo "$1" >&"${HOST[1]}"; }

# expect_host_line TEXT: the host's next line of output is TEXT.
expect_host_line() {
  local line=""
  read -r -t 20 -u "${HOST[0]}" line || fail "the host said nothing, expected '$1'"
  [[ $line == "$1" ]] || fail "the host said '$line', expected '$1'"
}

# The host's first child window: the preview, once it is there.
preview_window() { xwininfo -id "$HOST_ID" -children 2>/dev/null | awk '/^ +0x/ {print $1; exit}'; }

preview_shown() {
  local child
  child=$(preview_window)
  [[ -n $child ]] && xwininfo -id "$child" | grep -q "Map State: IsViewable"
}

# start_preview: the program previewing in the host, shown and animating for a while.
start_preview() {
  start_program /p "$HOST_ID"
  wait_until 20 "the preview to show in the host" preview_shown
  sleep 1
  expect_running "it showed the preview"
}

# seconds_since START: elapsed seconds, to print how long something took.
now() { date +%s.%N; }
seconds_since() { awk -v s="$1" -v e="$(now)" 'BEGIN { printf "%.3f", e - s }'; }

# expect_quick_exit CODE START WHY [BOX_LINE]: the program ends with CODE; prints how long it
# took. The bound is generous (a loaded machine); what matters is that it ends by itself, not
# after a timeout. Standard error holds nothing but the line of the error box it showed, if any
# (a glob).
expect_quick_exit() {
  local code=$1 start=$2 why=$3 box_line=${4:-}
  expect_exit "$code" "$why"
  note "ended $(seconds_since "$start") s after $why"
  expect_standard_error "$box_line" "after $why"
  if pgrep -f "$E2E_WORK/glimmerdust" >/dev/null; then fail "a process of the program is left after $why"; fi
}

# host_colours FILE: "r g b count" for each colour in the screenshot of the host.
host_colours() { convert "$1" -format %c histogram:info:- | sed -E 's/^ *([0-9]+):.*\( *([0-9]+), *([0-9]+), *([0-9]+).*/\2 \3 \4 \1/'; }

# check_red_cover FILE: the preview covers the host (no white of the host shows) and shows
# red glows only.
check_red_cover() {
  host_colours "$1" | awk '
    $2 != 0 || $3 != 0 { printf "colour %d,%d,%d (%d pixels) is not a red glow\n", $1, $2, $3, $4; bad = 1 }
    $1 > 0 { red += $4 }
    END { if (bad) exit 1; if (red == 0) { print "nothing red in the host"; exit 1 } }' || fail "host area $1 is wrong"
}

draws_in_host() {
  write_settings "${RED_THIRTY[@]}"
  start_xvfb
  start_host
  start_preview
  import -window "$HOST_ID" "$E2E_WORK/first.png"
  sleep 0.5
  import -window "$HOST_ID" "$E2E_WORK/second.png"
  check_red_cover "$E2E_WORK/first.png"
  check_red_cover "$E2E_WORK/second.png"
  local changed
  changed=$(compare -metric AE "$E2E_WORK/first.png" "$E2E_WORK/second.png" null: 2>&1 || true)
  note "$changed pixels changed in half a second"
  [[ $changed =~ ^[0-9]+$ && $changed -gt 0 ]] || fail "the preview does not move ($changed)"
}

# For each host size: our window is the host's only child, at 0,0, of the host's size, its
# frames as big (red reaches every corner area), undecorated and never taking the focus.
child_with_host_size() {
  write_settings "${RED_THIRTY[@]}"
  start_xvfb
  local size width height child info
  for size in "152 112" "320 200" "40 30"; do
    read -r width height <<<"$size"
    start_host "$width" "$height"
    start_preview
    child=$(preview_window)
    info=$(xwininfo -id "$child")
    grep -q "Relative upper-left X:  0$" <<<"$info" || fail "$size: not at x 0: $info"
    grep -q "Relative upper-left Y:  0$" <<<"$info" || fail "$size: not at y 0: $info"
    grep -q "Width: $width$" <<<"$info" || fail "$size: not $width wide: $info"
    grep -q "Height: $height$" <<<"$info" || fail "$size: not $height high: $info"
    [[ $(xwininfo -id "$HOST_ID" -children | grep -c '^ \+0x') == 1 ]] || fail "$size: the host has more than one child"
    xprop -id "$child" WM_HINTS | grep -q "accepts input or input focus: False" || fail "$size: it would take the focus"
    xprop -id "$child" _MOTIF_WM_HINTS | grep -q "= 0x2, 0x0," || fail "$size: it asks for a border"
    import -window "$HOST_ID" "$E2E_WORK/host.png"
    check_red_cover "$E2E_WORK/host.png"
    kill -TERM "$PROGRAM_PID"
    expect_exit "$ENDED_BY_SIGTERM" "SIGTERM"
    host_command quit
    wait "$HOST_PID" || true
    HOST_PID=""
    note "$size: child $child fills the host"
  done
}

# The preview takes no input: a click over it reaches the host, and the preview goes on.
clicks_reach_host() {
  start_xvfb
  start_host
  start_preview
  local left top
  read -r left top < <(xwininfo -id "$HOST_ID" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {print x, $4}')
  xdotool mousemove $((left + 50)) $((top + 40)) click 1
  expect_host_line "button 1"
  sleep 0.5
  expect_running "a click on the preview"
}

# The ways a preview is told to end, each: what is done (a command to the host, or a signal),
# the host's answer, the exit code, and the cause as the messages name it.
declare -A END_WAYS=(
  [close-request]="delete|sent|0|WM_DELETE_WINDOW"
  [host-destroyed]="destroy|destroyed|0|the host destroyed its window"
  [sigterm]="SIGTERM||$ENDED_BY_SIGTERM|SIGTERM"
)

# ends_when WAY: the preview ends at once and cleanly, whichever way it is told to.
ends_when() {
  local action answer code why start
  IFS='|' read -r action answer code why <<<"${END_WAYS[$1]:?unknown way to end: $1}"
  start_xvfb
  start_host
  start_preview
  start=$(now)
  if [[ $action == SIG* ]]; then
    kill -s "${action#SIG}" "$PROGRAM_PID"
  else
    host_command "$action"
    expect_host_line "$answer"
  fi
  expect_quick_exit "$code" "$start" "$why"
}

# The settings cannot be read: one error box (a window of its own, shown while the window is
# created), then the preview lives in the host, black, until it is told to end.
bad_settings_stays_black() {
  start_xvfb
  # Something that exists and cannot be opened: the X server's socket.
  ln -s "/tmp/.X11-unix/X${DISPLAY#:}" "$E2E_WORK/Glimmerdust.ini"
  start_host
  start_program /p "$HOST_ID"
  wait_until 20 "the error box" error_box_shown
  [[ $(error_boxes | wc -l) == 1 ]] || fail "more than one error box"
  dismiss_error_box
  wait_until 20 "the preview to show in the host" preview_shown
  sleep 1
  expect_running "the error box was dismissed"
  ! error_box_shown || fail "another error box showed"
  import -window "$HOST_ID" "$E2E_WORK/host.png"
  local colours
  colours=$(host_colours "$E2E_WORK/host.png")
  [[ $colours =~ ^"0 0 0 "[0-9]+$ ]] || fail "the host is not all black: $colours"
  local start
  start=$(now)
  kill -TERM "$PROGRAM_PID"
  expect_quick_exit "$ENDED_BY_SIGTERM" "$start" "SIGTERM" "Glimmerdust XE: Cannot open file *"
}

# A FIFO in the settings file's place, which would wait for a writer: the error box at once,
# and a host's SIGTERM still ends the program at once.
fifo_settings_fail_at_once() {
  start_xvfb
  mkfifo "$E2E_WORK/Glimmerdust.ini"
  start_host
  start_program /p "$HOST_ID"
  wait_until 20 "the error box" error_box_shown
  local start
  start=$(now)
  kill -TERM "$PROGRAM_PID"
  expect_quick_exit "$ENDED_BY_SIGTERM" "$start" "SIGTERM with the error box open" "Glimmerdust XE: Cannot open file *"
}

# The error display: a dialog of its own titled with the application title.
error_boxes() { xdotool search --onlyvisible --name '^Glimmerdust XE$' 2>/dev/null; }
error_box_shown() { [[ -n $(error_boxes) ]]; }

dismiss_error_box() {
  local box
  box=$(error_boxes | head -n 1)
  xdotool windowfocus --sync "$box" key Return
}

# expect_no_place_for_preview ID: the preview cannot live in ID: one error box, no other window
# of the program's anywhere, and once the box is dismissed the program ends.
expect_no_place_for_preview() {
  start_program /p "$1"
  wait_until 20 "the error box" error_box_shown
  sleep 0.5
  [[ $(error_boxes | wc -l) == 1 ]] || fail "more than one error box"
  local window
  for window in $(xdotool search --onlyvisible --class glimmerdust 2>/dev/null); do
    [[ $window == $(error_boxes) ]] || fail "a window other than the error box shows: $(xwininfo -id "$window")"
  done
  dismiss_error_box
  expect_exit 0 "the error box was dismissed"
  expect_standard_error "Glimmerdust XE: There is no window * to show the preview in." "with the error box"
}

# A number that names no window. The id is one the host's connection could use but does not
# (a freed one could name the program's own window).
no_such_window() {
  start_xvfb
  start_host
  expect_no_place_for_preview $((HOST_ID + 4096))
}

# A host on another screen of the display than the one the program draws on: our window
# cannot go into it.
host_on_another_screen() {
  start_xvfb -screen 1 640x480x24
  local display=$DISPLAY
  DISPLAY=$display.1 start_host
  DISPLAY=$display.0 expect_no_place_for_preview "$HOST_ID"
}

# Killed at any moment (here while an error box waits, or while it animates), the program
# leaves no shared memory segment behind; the X server still runs, so none may rely on it
# going away either.
killed_leaves_no_segment() {
  start_xvfb
  ln -s "/tmp/.X11-unix/X${DISPLAY#:}" "$E2E_WORK/unreadable.ini"
  local case pid
  for case in "/p abc" "/s unreadable" "/s"; do
    rm -f "$E2E_WORK/Glimmerdust.ini"
    [[ $case != *unreadable ]] || cp -P "$E2E_WORK/unreadable.ini" "$E2E_WORK/Glimmerdust.ini"
    start_program ${case% unreadable}  # split on purpose: "/p abc" is two arguments
    if [[ $case == "/s" ]]; then
      wait_until 20 "the saver window to show" program_window_shown
      sleep 1
    else
      wait_until 20 "the error box" error_box_shown
    fi
    pid=$PROGRAM_PID
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    PROGRAM_PID=""
    wait_until 10 "the segments of '$case' (pid $pid) to go: $(segments_of "$pid" | tr '\n' ' ')" \
      test -z "$(segments_of "$pid")"
    note "$case: no segment left"
  done
}

# A server without MIT-SHM: frames go over the socket, the preview still animates, and the
# program makes no shared memory segment it could leave behind.
no_shared_memory_extension() {
  write_settings "${RED_THIRTY[@]}"
  start_xvfb -extension MIT-SHM
  xdpyinfo -queryExtensions 2>/dev/null | grep -q MIT-SHM && fail "the server still offers MIT-SHM"
  start_host
  start_preview
  import -window "$HOST_ID" "$E2E_WORK/first.png"
  sleep 0.5
  import -window "$HOST_ID" "$E2E_WORK/second.png"
  check_red_cover "$E2E_WORK/second.png"
  local changed
  changed=$(compare -metric AE "$E2E_WORK/first.png" "$E2E_WORK/second.png" null: 2>&1 || true)
  [[ $changed =~ ^[0-9]+$ && $changed -gt 0 ]] || fail "the preview does not move ($changed)"
  [[ -z $(segments_of "$PROGRAM_PID") ]] || fail "segments made: $(segments_of "$PROGRAM_PID")"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM"
}

# An InputOnly window shows nothing and can hold no window that does: it is no window to show
# the preview in, and no stray window of the program's own shows instead.
input_only_window() {
  start_xvfb
  start_host --input-only
  expect_no_place_for_preview "$HOST_ID"
}

# Long texts wrap, a path anywhere in it: the whole error box shows, its button too, on a screen
# 1280 pixels wide and on one of 400, for an id of thousands of digits (the box quotes only its
# start) and for a settings file that cannot be read, 300 characters down a path.
long_texts_box_fits() {
  local folder width
  make_workdir
  folder=$E2E_WORK/$(printf 'f%.0s' {1..150})/$(printf 'g%.0s' {1..150})
  mkdir -p "$folder"
  mkfifo "$folder/Glimmerdust.ini"
  for width in 1280 400; do
    XVFB_SIZE=${width}x1024 start_xvfb
    start_program /p "$(printf '7%.0s' {1..5000})"
    expect_box_fits "an id of 5000 digits" "$width"
    start_host
    PROGRAM_FOLDER=$folder start_program /p "$HOST_ID"
    expect_box_fits "a path of $((${#folder} + 16)) characters" "$width"
    host_command quit
    wait "$HOST_PID" || true
    HOST_PID=""
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
  done
}

# expect_box_fits WHAT WIDTH: the program's error box shows whole on the screen, WIDTH x 1024;
# then SIGTERM ends the program.
expect_box_fits() {
  wait_until 20 "the error box for $1" error_box_shown
  local x y width height
  read -r x y width height < <(xwininfo -id "$(error_boxes | head -n 1)" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {print x, y, w, $2}')
  note "for $1 the error box is ${width}x$height at $x,$y on a screen $2 wide"
  ((x >= 0 && y >= 0 && x + width <= $2 && y + height <= 1024)) ||
    fail "for $1 the error box does not fit on a screen $2 wide: ${width}x$height at $x,$y"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM with the error box open"
}

# Not a number: the conversion error, then an ordinary borderless window of the design size.
not_a_number() {
  start_xvfb
  start_program /p abc
  wait_until 20 "the error box" error_box_shown
  expect_window_icon "$(error_boxes | head -n 1)"
  dismiss_error_box
  wait_until 20 "the preview window" program_window_shown
  sleep 0.5
  local window info
  window=$(program_window)
  info=$(xwininfo -id "$window")
  grep -q "Width: 193$" <<<"$info" || fail "not 193 wide: $info"
  grep -q "Height: 144$" <<<"$info" || fail "not 144 high: $info"
  grep -q "Parent window id: .*(the root window)" < <(xwininfo -id "$window" -tree) || fail "not a window of its own"
  xprop -id "$window" _MOTIF_WM_HINTS | grep -q "= 0x2, 0x0," || fail "the window has a border"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM"
}

# Like an X display mode, in a bare X session without a session bus: no toolkit loaded, the
# program's icon on its window, and nothing of its left behind once it ended.
light_start() {
  start_xvfb
  start_host
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  start_program /p "$HOST_ID"
  wait_until 20 "the preview to show in the host" preview_shown
  sleep 1
  expect_light "$PROGRAM_PID"
  expect_window_icon "$(preview_window)"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM"
  host_command quit
  wait "$HOST_PID" || true
  HOST_PID=""
  sleep 1
  expect_nothing_left
}

# Hosts resize their preview panes with their windows: the preview follows, and draws its
# dots over the whole new area.
follows_host_size() {
  write_settings "${RED_THIRTY[@]}"
  start_xvfb
  start_host 152 112
  start_preview
  host_command "resize 400 300"
  expect_host_line resized
  preview_has_size() { window_has_size "$(preview_window)" 400 300; }
  wait_until 20 "the preview to take the host's new size" preview_has_size
  # Thirty dots over 400 x 300: some come to lie beyond the first 152 x 112 within a few frames.
  expect_red_in "$HOST_ID" 248x300+152+0 "$E2E_WORK/host.png" "no dot drawn beyond the first size"
  check_red_cover "$E2E_WORK/host.png"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM"
}

# The installed launcher, as the hosts run it (tests/packaging checks the entry that names it):
# it draws into the window XSCREENSAVER_WINDOW names (in hex, as XScreenSaver gives it), and
# hands an odd value on as text instead of running it.
launcher_draws_in_window() {
  make_workdir
  local prefix=$E2E_WORK/prefix
  "$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" >"$E2E_WORK/install.log" || fail "install failed: $(cat "$E2E_WORK/install.log")"
  local launcher=$prefix/libexec/xscreensaver/glimmerdust-saver
  [[ -x $launcher ]] || fail "no launcher $launcher"

  # The installed program, its settings beside it.
  PROGRAM=$prefix/bin/glimmerdust
  write_settings "${RED_THIRTY[@]}"
  cp "$E2E_WORK/Glimmerdust.ini" "$prefix/bin/"
  start_xvfb
  start_host
  # Settings folders of the test's own, as start_program gives them.
  export HOME=$E2E_WORK XDG_CONFIG_HOME=$E2E_WORK/config XDG_CONFIG_DIRS=$E2E_WORK/xdg
  XSCREENSAVER_WINDOW=$(printf '0x%x' "$HOST_ID") "$launcher" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  PROGRAM_PID=$!
  wait_until 20 "the preview to show in the host" preview_shown
  sleep 1
  import -window "$HOST_ID" "$E2E_WORK/host.png"
  check_red_cover "$E2E_WORK/host.png"
  [[ $(tr '\0' ' ' <"/proc/$PROGRAM_PID/cmdline") == "$PROGRAM /p $(printf '0x%x' "$HOST_ID") " ]] ||
    fail "the launcher ran: $(tr '\0' ' ' <"/proc/$PROGRAM_PID/cmdline")"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM to the launched program"

  XSCREENSAVER_WINDOW="\$(touch $E2E_WORK/evaluated) 1;touch $E2E_WORK/evaluated" \
    "$launcher" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  PROGRAM_PID=$!
  wait_until 20 "the conversion error box" error_box_shown
  [[ ! -e $E2E_WORK/evaluated ]] || fail "the launcher evaluated XSCREENSAVER_WINDOW"
  kill -TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM with the error box open"

  # No window named (xautolock, xss-lock): the full-screen saver, ended by a key.
  env -u XSCREENSAVER_WINDOW "$launcher" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  PROGRAM_PID=$!
  wait_until 20 "the full-screen saver to show" program_window_shown
  [[ $(tr '\0' ' ' <"/proc/$PROGRAM_PID/cmdline") == "$PROGRAM /s " ]] ||
    fail "without a window the launcher ran: $(tr '\0' ' ' <"/proc/$PROGRAM_PID/cmdline")"
  xwininfo -id "$(program_window)" | grep -q "Width: 1920$" || fail "the saver does not cover the screen"
  sleep 1
  xdotool key a
  expect_exit 0 "a key press ended the saver"
}

case $case_name in
  draws-in-host) draws_in_host ;;
  child-with-host-size) child_with_host_size ;;
  clicks-reach-host) clicks_reach_host ;;
  delete-window-ends) ends_when close-request ;;
  host-destroyed-ends) ends_when host-destroyed ;;
  sigterm-ends) ends_when sigterm ;;
  bad-settings-stays-black) bad_settings_stays_black ;;
  fifo-settings-fail-at-once) fifo_settings_fail_at_once ;;
  no-such-window) no_such_window ;;
  host-on-another-screen) host_on_another_screen ;;
  not-a-number) not_a_number ;;
  light-start) light_start ;;
  follows-host-size) follows_host_size ;;
  input-only-window) input_only_window ;;
  killed-leaves-no-segment) killed_leaves_no_segment ;;
  no-shared-memory-extension) no_shared_memory_extension ;;
  long-texts-box-fits) long_texts_box_fits ;;
  launcher-draws-in-window) launcher_draws_in_window ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
