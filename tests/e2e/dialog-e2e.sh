#!/usr/bin/env bash
# End-to-end tests of the settings dialog's window among others: how it treats the window that
# was active when it opened (X11 has no cross-program "disable", so the dialog stays above that
# window, modal), where it shows with and without a window manager, and on which display.
#
# Usage: dialog-e2e.sh CASE PROGRAM SILENT_WINDOW_MANAGER
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
SILENT_WINDOW_MANAGER=$(realpath "${3:?silent window manager}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools Xvfb xdotool xprop xmessage xwininfo openbox

HOST_PID=""
WM_PID=""
trap 'for pid in $HOST_PID $WM_PID; do kill "$pid" 2>/dev/null || true; done; e2e_cleanup' EXIT

host_window() { xdotool search --onlyvisible --class xmessage 2>/dev/null | head -n 1; }
host_shown() { [[ -n $(host_window) ]]; }

owned_by_active_window() {
  start_xvfb
  xmessage -geometry 300x100+10+10 "another program" &
  HOST_PID=$!
  wait_until 20 "the other program's window" host_shown
  local host dialog
  host=$(host_window)
  # No window manager: the input focus is what counts as the active window.
  xdotool windowfocus "$host"

  start_program /c
  wait_until 20 "the settings dialog to show" program_window_shown
  dialog=$(program_window)
  xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$host")$" ||
    fail "the dialog is not transient for window $host: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
  xprop -id "$dialog" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the dialog is not modal"

  # Closing it from outside ends the program normally; the other program is left alone.
  kill -s TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM to the dialog"
  kill -0 "$HOST_PID" 2>/dev/null || fail "the other program ended too"
}

no_active_window() {
  start_xvfb
  # Nothing has the focus: the dialog belongs to no window.
  start_program /c
  wait_until 20 "the settings dialog to show" program_window_shown
  xprop -id "$(program_window)" WM_TRANSIENT_FOR | grep -q "not found" || fail "the dialog is transient for a window"
  xprop -id "$(program_window)" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL && fail "the dialog is modal"
  kill -s TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM to the dialog"
}

# Under each window manager (none; openbox; a silent one, which says it answers frame
# requests and never does): the window as a user sees it is centred on the screen, its frame
# included, and it shows without waiting for an answer that never comes; Escape closes it, and
# nothing the program started stays (a window manager on the same display is not the program's).
under_window_manager() {
  start_xvfb
  case $1 in
    none) ;;
    openbox) start_window_manager openbox --sm-disable ;;
    silent)
      "$SILENT_WINDOW_MANAGER" &
      WM_PID=$!
      wait_until 20 "the silent window manager" eval 'xprop -root _NET_SUPPORTED | grep -q _NET_REQUEST_FRAME_EXTENTS'
      ;;
    *) fail "unknown window manager $1" ;;
  esac
  start_program /c
  wait_until 20 "the settings dialog to show" program_window_shown
  local dialog screen_width screen_height x y width height
  dialog=$(program_window)
  read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {print w, $2}')
  read -r x y width height < <(xwininfo -id "$(toplevel_of "$dialog")" |
    awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
         /Border width:/ {print x - $3, y - $3, w + 2 * $3, h + 2 * $3}')
  note "$1: the window is ${width}x${height} at $x,$y on a ${screen_width}x${screen_height} screen"
  local off_x=$((x - (screen_width - width) / 2)) off_y=$((y - (screen_height - height) / 2))
  ((off_x * off_x <= 1 && off_y * off_y <= 1)) || fail "not centred: $off_x,$off_y pixels off"

  xdotool windowfocus --sync "$dialog" key Escape
  expect_exit 0 "Escape"
  sleep 1
  expect_nothing_left
}

# Many Wayland guides set GDK_BACKEND=wayland for a whole session: the dialog and the error box
# still open on the X display they are given.
wayland_session() {
  start_xvfb
  local args
  for args in "/c" "/p abc"; do
    GDK_BACKEND=wayland start_program $args  # split on purpose: "/p abc" is two arguments
    wait_until 20 "a window of '$args', or its end" eval 'program_window_shown || program_ended'
    program_window_shown || fail "'$args' showed no window with GDK_BACKEND=wayland"
    kill -KILL "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=""
  done
}

case $case_name in
  owned-by-active-window) owned_by_active_window ;;
  no-active-window) no_active_window ;;
  window-manager-*) under_window_manager "${case_name#window-manager-}" ;;
  wayland-session) wayland_session ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
