#!/usr/bin/env bash
# End-to-end tests of the settings dialog and the error box on a Wayland desktop (a headless
# sway, no X display): native windows the compositor places, the same pixels as under X11, and
# an end with a message when the compositor goes away.
#
# Usage: wayland-dialog-e2e.sh CASE PROGRAM
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools jq Xvfb xdotool import convert compare
export GSETTINGS_BACKEND=memory

# No particles: the preview holds only its title and credits, the same in every frame.
NO_PARTICLES=(00 ff 00 00 01 00 00 00 00 00 00 00)
# A hundred red particles, random colours off.
RED_HUNDRED=(FF 00 00 00 00 00 00 00 64 00 00 00)
PREVIEW=(9 9 335 231)  # Image1 in the dialog's client area

# sway_window TITLE: the window of that title in sway's tree, as JSON ("" while there is none).
sway_window() {
  sway_tree | jq -c --arg title "$1" 'first(.. | objects | select(.pid? and .name? == $title)) // empty'
}

sway_window_shown() { [[ -n $(sway_window "$1") ]]; }

x11_dialog() { xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | head -n 1; }
x11_dialog_shown() { [[ -n $(x11_dialog) ]]; }

# client_screenshot WINDOW_JSON FILE [X Y W H]: the window's own pixels as the output shows
# them (only the part at X, Y of size W x H when given).
client_screenshot() {
  local left top width height
  read -r left top width height < <(jq -r '[.rect.x + .window_rect.x, .rect.y + .window_rect.y,
                                             .window_rect.width, .window_rect.height] | @tsv' <<<"$1")
  if (($# > 2)); then
    left=$((left + $3)) top=$((top + $4)) width=$5 height=$6
  fi
  grim -g "$left,$top ${width}x$height" "$2"
}

# differing_pixels FILE FILE PART [RADIUS PERCENT]: how many pixels of PART (WxH+X+Y) differ
# between the two; with RADIUS and PERCENT, by more than PERCENT after both are blurred by
# RADIUS.
differing_pixels() {
  local soften=() fuzz=()
  if (($# > 3)); then soften=(-blur "$4") fuzz=(-fuzz "$5"); fi
  convert "$1" -crop "$3" +repage "${soften[@]}" "$E2E_WORK/first.png"
  convert "$2" -crop "$3" +repage "${soften[@]}" "$E2E_WORK/second.png"
  compare -metric AE "${fuzz[@]}" "$E2E_WORK/first.png" "$E2E_WORK/second.png" null: 2>&1 || true
}

# open_wayland_dialog: sway running, the dialog shown on it and its first frames drawn; DIALOG
# holds its node in sway's tree.
open_wayland_dialog() {
  start_sway
  start_program /c
  wait_until 20 "the settings dialog in sway's tree" sway_window_shown Settings
  sleep 0.5
  DIALOG=$(sway_window Settings)
}

# A window of the compositor's own protocol, not one through XWayland, floating at its size
# in the middle of the output; new, it has the keyboard: Return saves and ends the program.
window_case() {
  open_wayland_dialog
  note "the dialog in sway's tree: $DIALOG"
  jq -e '.shell == "xdg_shell" and .app_id != null and .type == "floating_con"' <<<"$DIALOG" >/dev/null ||
    fail "not a floating xdg_shell window with an app_id: $DIALOG"
  jq -e '.window_rect.width == 353 and .window_rect.height == 392' <<<"$DIALOG" >/dev/null ||
    fail "the client area is not 353x392: $DIALOG"
  local off
  off=$(jq '[(.rect.x * 2 + .rect.width - 1920), (.rect.y * 2 + .rect.height - 1080)] | map(. * .) | max' <<<"$DIALOG")
  ((off <= 16)) || fail "not in the middle of the 1920x1080 output: $DIALOG"
  jq -e '.focused' <<<"$DIALOG" >/dev/null || fail "the dialog does not have the keyboard: $DIALOG"
  sway_key Return
  expect_exit 0 "Return"
  [[ -f $(user_settings) ]] || fail "Return saved no settings"
}

# What the same dialog shows under X11: the preview, title and credits pixel for pixel. GTK
# draws its own controls through the X server's renderer under X11 and with cairo's image
# backend on Wayland, which may put an antialiased edge or a glyph a pixel apart: softened a
# little, they must match too (a control one pixel off, a missing label, swapped channels do
# not).
same_as_x11_case() {
  write_settings "${NO_PARTICLES[@]}"
  # On X11 only, whatever desktop runs the tests.
  unset WAYLAND_DISPLAY
  start_xvfb
  start_program /c
  wait_until 20 "the settings dialog under X11" x11_dialog_shown
  sleep 0.5
  import -window "$(x11_dialog)" "$E2E_WORK/x11.png"
  kill -KILL "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null || true
  PROGRAM_PID=""

  open_wayland_dialog
  client_screenshot "$DIALOG" "$E2E_WORK/wayland.png"
  local preview="${PREVIEW[2]}x${PREVIEW[3]}+${PREVIEW[0]}+${PREVIEW[1]}" differ
  differ=$(differing_pixels "$E2E_WORK/x11.png" "$E2E_WORK/wayland.png" "$preview")
  [[ $differ == 0 ]] || fail "$differ pixels of the preview differ from the dialog's under X11"
  differ=$(differing_pixels "$E2E_WORK/x11.png" "$E2E_WORK/wayland.png" 353x392+0+0 0x1 20%)
  [[ $differ == 0 ]] || fail "$differ pixels of the softened client area differ from the dialog's under X11"
}

# The preview animates on Wayland too: red particles, and two frames differ.
preview_moves_case() {
  write_settings "${RED_HUNDRED[@]}"
  open_wayland_dialog
  local first second
  client_screenshot "$DIALOG" "$E2E_WORK/first.png" "${PREVIEW[@]}"
  sleep 0.5
  client_screenshot "$DIALOG" "$E2E_WORK/second.png" "${PREVIEW[@]}"
  first=$(convert "$E2E_WORK/first.png" rgb:- | md5sum)
  second=$(convert "$E2E_WORK/second.png" rgb:- | md5sum)
  [[ $first != "$second" ]] || fail "the preview did not change in half a second"
  convert "$E2E_WORK/second.png" -fx 'r > 0.2 && g < 0.1 ? 1 : 0' -format '%[fx:mean]' info: |
    awk '{ exit !($1 > 0) }' || fail "no red particle in the preview"
}

# The saver cannot read its settings (a socket stands in the file's place): the error box is a
# window of the compositor's.
error_box_case() {
  start_sway
  ln -s "$WAYLAND_DISPLAY" "$E2E_WORK/Glimmerdust.ini"
  start_program /s
  wait_until 20 "the error box in sway's tree, or the program's end" \
    eval 'sway_window_shown "Glimmerdust XE" || program_ended'
  local box
  box=$(sway_window "Glimmerdust XE")
  [[ -n $box ]] || fail "the program ended without an error box"
  note "the error box in sway's tree: $box"
  jq -e '.shell == "xdg_shell"' <<<"$box" >/dev/null || fail "the error box is not an xdg_shell window: $box"
}

# The compositor goes away under the dialog: the program ends with its own line, never hangs.
display_lost_case() {
  open_wayland_dialog
  stop_sway
  expect_exit 1 "the compositor went away"
  expect_standard_error "glimmerdust: lost the connection to the Wayland compositor \"$WAYLAND_DISPLAY\"" \
    "after the compositor went away"
}

# Without XDG_RUNTIME_DIR GTK cannot reach the compositor the program reached by the socket's
# full path: one line that says so, or the dialog on X11 where DISPLAY is set.
without_runtime_folder_case() {
  start_sway
  cp "$PROGRAM" "$E2E_WORK/glimmerdust"
  expect_one_line_failure "without XDG_RUNTIME_DIR" env -u XDG_RUNTIME_DIR -u DISPLAY HOME="$E2E_WORK" "$E2E_WORK/glimmerdust" /c
  grep -q "GTK needs XDG_RUNTIME_DIR, which is not set" "$E2E_WORK/stderr" || fail "the reason is not named: $(cat "$E2E_WORK/stderr")"
  local sway=$WAYLAND_DISPLAY
  start_xvfb
  unset XDG_RUNTIME_DIR
  WAYLAND_DISPLAY=$sway start_program /c
  wait_until 20 "the dialog on X11" x11_dialog_shown
  xdotool key Escape
  expect_exit 0 "Escape"
}

case $case_name in
  window) window_case ;;
  same-as-x11) same_as_x11_case ;;
  preview-moves) preview_moves_case ;;
  error-box) error_box_case ;;
  display-lost) display_lost_case ;;
  without-runtime-folder) without_runtime_folder_case ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
