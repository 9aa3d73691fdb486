#!/usr/bin/env bash
# End-to-end tests of the settings dialog's window among others: how it treats the window that
# was active when it opened (X11 has no cross-program "disable", so the dialog stays above that
# window, modal), and on which display it opens.
#
# Usage: dialog-e2e.sh CASE PROGRAM
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools Xvfb xdotool xprop xmessage

HOST_PID=""
trap 'if [[ -n $HOST_PID ]]; then kill "$HOST_PID" 2>/dev/null || true; fi; e2e_cleanup' EXIT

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
  expect_exit 0 "SIGTERM to the dialog"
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
  expect_exit 0 "SIGTERM to the dialog"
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
  wayland-session) wayland_session ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
