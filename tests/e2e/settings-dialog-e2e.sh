#!/usr/bin/env bash
# End-to-end tests of the settings dialog ("/c") on a virtual X server: where its controls
# are, the live preview with its title and credits, and what each way of closing it writes
# to the settings file (read beside the program here, saved as the user's file). Driven through XTEST (GTK ignores synthetic events).
#
# Usage: settings-dialog-e2e.sh CASE PROGRAM CLOSE_REQUEST CONTACT_LINE
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
CLOSE_REQUEST=$(realpath "${3:?close-request helper}")
CONTACT_LINE=${4:?the fifth credit line}
source "$(dirname "$0")/e2e-lib.sh"

require_tools Xvfb xdotool xwininfo import convert awk od
# The colour chooser logs dconf warnings without a session bus.
export GSETTINGS_BACKEND=memory

DEFAULTS="00 ff 00 00 01 00 00 00 64 00 00 00"
# A hundred red particles, random colours off: nothing in the preview is white but the text.
RED_HUNDRED=(FF 00 00 00 00 00 00 00 64 00 00 00)

# Client-area positions from the dialog's layout.
PREVIEW=(9 9 335 231)    # Image1: Panel2 at 8,8 plus its 1-pixel bevel
PREVIEW_CX=$((9 + 167))  # the overlay's centre line
SWATCH=(105 271)         # inside SpeedButton1, over Panel3's colour
# TrackBar1: Panel1 at 8,247 plus 141,44; its trough's middle line is 22 down. The theme
# moves the middle of the thumb from 13 to 175 pixels into it over 10...1000.
SLIDER_LEFT=149
SLIDER_Y=$((291 + 22))
thumb_x() { echo $((SLIDER_LEFT + 13 + 162 * ($1 - 10) / 990)); }

dialog_window() { xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | head -n 1; }
dialog_shown() { [[ -n $(dialog_window) ]]; }
error_box() { xdotool search --onlyvisible --name '^Glimmerdust XE$' 2>/dev/null | head -n 1; }
error_box_shown() { [[ -n $(error_box) ]]; }

# start_dialog: the dialog shown, holding the keyboard focus, its first frames drawn.
start_dialog() {
  start_xvfb
  open_dialog
}

# open_dialog: the same on the X server running already.
open_dialog() {
  start_program /c
  wait_until 20 "the settings dialog to show" dialog_shown
  DIALOG=$(dialog_window)
  # No window manager: the dialog gets the focus only when asked.
  xdotool windowfocus --sync "$DIALOG"
  sleep 0.5
}

# Pointer actions at client coordinates of the dialog.
dialog_origin() {
  local info
  info=$(xwininfo -id "$DIALOG")
  ORIGIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  ORIGIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
}
click_at() {
  dialog_origin
  xdotool mousemove --sync $((ORIGIN_X + $1)) $((ORIGIN_Y + $2)) click 1
  sleep 0.3
}

settings_bytes() { od -An -tx1 -v "$(user_settings)" | xargs; }

# write_count N: the default settings with N particles.
write_count() {
  write_settings 00 ff 00 00 01 00 00 00 \
    $(printf '%02x %02x %02x %02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))
}

saved_count() { od -An -tu4 -j8 -N4 "$(user_settings)" | xargs; }

# save_with_return WHAT: Return presses OK; the program saves and ends.
save_with_return() {
  xdotool key Return
  expect_exit 0 "Return after $1"
  [[ -f $(user_settings) ]] || fail "no settings file after $1"
}

expect_settings() {
  [[ -f $(user_settings) ]] || fail "no settings file after $2"
  [[ $(settings_bytes) == "$1" ]] || fail "settings after $2: $(settings_bytes), expected $1"
}

expect_no_settings() {
  [[ ! -e $(user_settings) ]] || fail "a settings file was written after $1: $(settings_bytes)"
}

# window_pixels FILE: "x y RRGGBB r g b" for every pixel of a screenshot.
window_pixels() {
  convert "$1" -depth 8 txt:- | awk -F'[,:() #]+' 'NR > 1 { print $1, $2, $6, $3, $4, $5 }'
}

# check_regions PIXELS: each line of standard input names a rectangle and what it must hold:
#   NAME X Y W H colour RRGGBB   every pixel that colour
#   NAME X Y W H face            every pixel the dialog's face colour (taken at 2,2); the
#                                theme's buttons cast a shadow up to 3 pixels beyond them
#   NAME X Y W H marked N        at least N pixels not the face colour
#   NAME X Y W H dark N          at least N pixels of dark text
#   NAME X Y W H white N         at least N white pixels, centred on the preview's centre line
#   NAME X Y W H no-white        no white pixel
check_regions() {
  awk -v CX="$PREVIEW_CX" '
    FNR == NR { px[$1 "," $2] = $3; dark[$1 "," $2] = $4 < 96 && $5 < 96 && $6 < 96; next }
    {
      name = $1; x0 = $2; y0 = $3; w = $4; h = $5; rule = $6; arg = $7
      face = px["2,2"]; count = 0; wrong = ""; minx = 1e9; maxx = -1
      for (y = y0; y < y0 + h; y++) for (x = x0; x < x0 + w; x++) {
        c = px[x "," y]
        if (rule == "colour" && c != toupper(arg) && wrong == "") wrong = x "," y " is " c
        if (rule == "face" && c != face && wrong == "") wrong = x "," y " is " c ", not the face " face
        if (rule == "marked" && c != face) count++
        if (rule == "dark" && dark[x "," y]) count++
        if ((rule == "white" || rule == "no-white") && c == "FFFFFF") {
          count++; if (x < minx) minx = x; if (x > maxx) maxx = x
        }
      }
      if (wrong != "") { print name ": " wrong; bad = 1 }
      if ((rule == "marked" || rule == "dark" || rule == "white") && count < arg) {
        print name ": " count " " rule " pixels, expected at least " arg; bad = 1
      }
      if (rule == "white" && count >= arg && ((minx + maxx) / 2 < CX - 4 || (minx + maxx) / 2 > CX + 4)) {
        print name ": white from x " minx " to " maxx ", not centred on " CX; bad = 1
      }
      if (rule == "no-white" && count > 0) { print name ": " count " white pixels where none belong"; bad = 1 }
    }
    END { exit bad }' <(window_pixels "$1") - || fail "the dialog does not look as laid out (above)"
}

# The error box shows the error icon: a red disc, all of it left of the message's first letter.
error_icon_shown() {
  import -window "$(error_box)" "$E2E_WORK/error-box.png" || return 1
  window_pixels "$E2E_WORK/error-box.png" | awk '
    $4 >= 150 && $5 <= 80 && $6 <= 80 { red++; if ($1 > redRight) redRight = $1 }
    $4 < 96 && $5 < 96 && $6 < 96 && ($4 - $5) ^ 2 < 400 { if (textLeft == "" || $1 < textLeft) textLeft = $1 }
    END { exit !(red >= 300 && textLeft != "" && redRight < textLeft) }'
}

# white_width FILE X Y W H: how far apart the outermost white pixels of the rectangle lie.
white_width() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -F'[,:() #]+' 'NR > 1 && $6 == "FFFFFF" { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
                       END { print min == "" ? 0 : max - min + 1 }'
}

# reference_width FACE: the width of credit line 5 in FACE, bold, 12 pixels, white on black.
reference_width() {
  pango-view --font="$1 Bold 12px" --text="$CONTACT_LINE" --foreground=white --background=black \
    -q -o "$E2E_WORK/reference.png"
  white_width "$E2E_WORK/reference.png" 0 0 100000 100000
}

# The window itself: title, fixed client size.
window_case() {
  start_dialog
  local info
  info=$(xwininfo -id "$DIALOG")
  grep -q "Width: 353$" <<<"$info" || fail "client area not 353 wide: $info"
  grep -q "Height: 392$" <<<"$info" || fail "client area not 392 high: $info"
  expect_window_icon "$DIALOG"
  expect_running "the dialog showed"
}

# Frames, bevels, buttons, labels and the swatch where the layout puts them.
controls_case() {
  write_settings "${RED_HUNDRED[@]}"
  start_dialog
  import -window "$DIALOG" "$E2E_WORK/dialog.png"
  check_regions "$E2E_WORK/dialog.png" <<'TABLE'
margin-left             0   0   8 392 face
margin-between-panels   8 241 337   6 face
Panel2-lowered-top     20   8 310   1 colour A0A0A0
Panel2-lowered-left     8  20   1 200 colour A0A0A0
Panel2-lowered-bottom  20 240 310   1 colour FFFFFF
Panel2-lowered-right  344  20   1 200 colour FFFFFF
Panel1-raised-top      20 247 310   1 colour FFFFFF
Panel1-raised-left      8 260   1  80 colour FFFFFF
Panel1-raised-bottom   20 352 310   1 colour A0A0A0
Panel1-raised-right   344 260   1  80 colour A0A0A0
Panel1-lowered-top     20 248 310   1 colour A0A0A0
Panel1-lowered-left     9 260   1  80 colour A0A0A0
Panel1-lowered-bottom  20 351 310   1 colour FFFFFF
Panel1-lowered-right  343 260   1  80 colour FFFFFF
Panel3-raised-top      70 259  70   1 colour FFFFFF
Panel3-raised-bottom   70 283  70   1 colour A0A0A0
Panel3-lowered-top     70 260  70   1 colour A0A0A0
Panel3-lowered-bottom  70 282  70   1 colour FFFFFF
Panel3-swatch-red      70 264  70  14 colour FF0000
Label1-Color           24 263  35  16 dark 20
Label2-Number          24 303 119  16 dark 60
CheckBox1             160 268 169  17 dark 60
TrackBar1             149 291 188  45 marked 300
BitBtn1-OK            160 359  89  27 marked 250
BitBtn2-Cancel        256 359  89  27 marked 250
left-of-OK            150 359   7  27 face
below-buttons           0 390 353   2 face
TABLE
}

# The preview animates: two frames differ.
preview_moves_case() {
  write_settings "${RED_HUNDRED[@]}"
  start_dialog
  local crop="${PREVIEW[2]}x${PREVIEW[3]}+${PREVIEW[0]}+${PREVIEW[1]}" first second
  import -window "$DIALOG" "$E2E_WORK/first.png"
  sleep 0.5
  import -window "$DIALOG" "$E2E_WORK/second.png"
  first=$(convert "$E2E_WORK/first.png" -crop "$crop" rgb:- | md5sum)
  second=$(convert "$E2E_WORK/second.png" -crop "$crop" rgb:- | md5sum)
  [[ $first != "$second" ]] || fail "the preview did not change in half a second"
  convert "$E2E_WORK/first.png" -crop "$crop" -fx 'r > 0.05 ? 1 : 0' -format '%[fx:mean]' info: |
    awk '{ exit !($1 > 0) }' || fail "no particle in the preview"
}

# The title and the five credit lines, white, centred, in their bands over the particles;
# the empty grid slots stay free of text.
credits_case() {
  write_settings "${RED_HUNDRED[@]}"
  start_dialog
  import -window "$DIALOG" "$E2E_WORK/dialog.png"
  # Preview rows: title at 14, credit lines at 60, 79, 117, 136 and 174 (plus 9 on the form).
  check_regions "$E2E_WORK/dialog.png" <<'TABLE'
above-title       9   9 335 13 no-white
title             9  23 335 20 white 60
credit-line-1     9  69 335 16 white 30
credit-line-2     9  88 335 16 white 30
empty-slot-2      9 106 335 18 no-white
credit-line-3     9 126 335 16 white 30
credit-line-4     9 145 335 16 white 30
empty-slot-5      9 164 335 18 no-white
credit-line-5     9 183 335 16 white 30
below-credits     9 202 335 38 no-white
TABLE
}

# Credit line 5 asks for "MS Sans Serif", which Linux lacks: it falls back as the controls'
# font does, to Liberation Sans with Arial's widths, not to the wider default sans-serif
# face. Its white ink is as wide as a reference rendering of the line at its 12 pixels.
credit_face_case() {
  require_tools pango-view
  write_settings "${RED_HUNDRED[@]}"
  start_dialog
  import -window "$DIALOG" "$E2E_WORK/dialog.png"
  local shown liberation fallback
  shown=$(white_width "$E2E_WORK/dialog.png" "${PREVIEW[0]}" $((9 + 174)) "${PREVIEW[2]}" 16)
  liberation=$(reference_width "Liberation Sans")
  fallback=$(reference_width "sans-serif")
  note "credit line 5: $shown pixels; Liberation Sans Bold: $liberation; the default sans-serif: $fallback"
  (((shown - liberation) ** 2 <= 4)) || fail "credit line 5 is $shown pixels wide, in Liberation Sans Bold $liberation"
}

# Keys, from a dialog over the default settings: OK has the focus at first, so Return and
# Space save; Tab moves it to Cancel, where Return cancels; Escape cancels anywhere.
keys_case() {
  local keys expected
  while read -r expected keys; do
    note "keys: $keys"
    start_dialog
    # shellcheck disable=SC2086  # one key per word
    xdotool key --delay 100 $keys
    expect_exit 0 "$keys"
    if [[ $expected == saves ]]; then expect_settings "$DEFAULTS" "$keys"; else expect_no_settings "$keys"; fi
    e2e_cleanup
    E2E_WORK="" XVFB_PID=""
  done <<'TABLE'
saves Return
saves space
nothing Tab Return
nothing Escape
nothing Tab Tab Escape
TABLE
}

# A file written before comes back as the dialog shows it: the slider brings a count into
# 10...1000 only when it has to move (above 1000), a count below 10 is kept.
stored_settings_case() {
  local stored expected
  while IFS='|' read -r stored expected; do
    note "stored: $stored"
    # shellcheck disable=SC2086  # one byte per word
    write_settings $stored
    start_dialog
    xdotool key Return
    expect_exit 0 "Return"
    expect_settings "$expected" "Return over $stored"
    e2e_cleanup
    E2E_WORK="" XVFB_PID=""
  done <<'TABLE'
99 66 33 00 00 00 00 00 FA 00 00 00|99 66 33 00 00 00 00 00 fa 00 00 00
FF 00 00 00 02 00 00 00 DC 05 00 00|ff 00 00 00 01 00 00 00 e8 03 00 00
00 00 FF 00 00 00 00 00 05 00 00 00|00 00 ff 00 00 00 00 00 05 00 00 00
TABLE
}

# The mouse: a click on the check box turns random colours off; a click on OK saves that, one
# on Cancel saves nothing. Each button: the x of its middle, and the settings file after it
# ("none": no file).
declare -A MOUSE_BUTTONS=(
  [OK]="204|00 ff 00 00 00 00 00 00 64 00 00 00"
  [Cancel]="300|none"
)

# mouse_case BUTTON: untick the box, then click BUTTON.
mouse_case() {
  local x expected
  IFS='|' read -r x expected <<<"${MOUSE_BUTTONS[$1]:?unknown button: $1}"
  start_dialog
  click_at 170 276
  click_at "$x" 372
  expect_exit 0 "a click on $1"
  if [[ $expected == none ]]; then
    expect_no_settings "a click on $1"
  else
    expect_settings "$expected" "unticking the box and $1"
  fi
}

# The slider: keys take it to its end, a drag past its left end to its start; OK saves the
# count it reached.
slider_case() {
  note "End key"
  start_dialog
  xdotool key --delay 100 Tab Tab End Return
  expect_exit 0 "End and Return on the slider"
  expect_settings "00 ff 00 00 01 00 00 00 e8 03 00 00" "End on the slider"
  e2e_cleanup
  E2E_WORK="" XVFB_PID=""

  note "drag"
  start_dialog
  dialog_origin
  local y=$((ORIGIN_Y + SLIDER_Y)) x
  x=$(thumb_x 100)
  xdotool mousemove --sync $((ORIGIN_X + x)) "$y" mousedown 1
  sleep 0.2
  xdotool mousemove --sync $((ORIGIN_X + x - 50)) "$y"
  sleep 0.2
  xdotool mousemove --sync $((ORIGIN_X + 20)) "$y"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  xdotool key Return
  expect_exit 0 "a drag and Return"
  expect_settings "00 ff 00 00 01 00 00 00 0a 00 00 00" "a drag past the slider's start"
}

# drag_thumb PIXELS PAUSE [KEY]: over 10 particles, holds the thumb still for PAUSE seconds
# (with KEY down), drags it PIXELS to the right in 2-pixel steps, lets go and saves with
# Return; DRAGGED is the count saved.
drag_thumb() {
  local x y moved
  write_count 10
  open_dialog
  dialog_origin
  x=$((ORIGIN_X + $(thumb_x 10)))
  y=$((ORIGIN_Y + SLIDER_Y))
  if [[ -n ${3:-} ]]; then xdotool keydown "$3"; fi
  xdotool mousemove --sync "$x" "$y" mousedown 1
  sleep "$2"
  for ((moved = 2; moved <= $1; moved += 2)); do
    xdotool mousemove --sync $((x + moved)) "$y"
    sleep 0.05
  done
  xdotool mouseup 1
  if [[ -n ${3:-} ]]; then xdotool keyup "$3"; fi
  sleep 0.3
  save_with_return "a drag of $1 pixels"
  DRAGGED=$(saved_count)
}

# A drag goes through every count the slider's width resolves, about six a pixel: ticks are
# only marks. The thumb follows the pointer even after a long press on it or with Shift
# held, where GTK would slow it down to fine-tune.
slider_drag_case() {
  start_xvfb
  local distance pause key expected
  # The counts the 162 pixels of the thumb's travel give for 990 counts, as this slider
  # reports them (read once from drags of every even distance up to 20).
  while read -r distance pause key expected; do
    [[ $key != - ]] || key=""
    drag_thumb "$distance" "$pause" "$key"
    note "a drag of $distance pixels after $pause s ${key:+with $key }reached $DRAGGED"
    ((DRAGGED == expected)) || fail "a drag of $distance pixels after $pause s ${key:+with $key }reached $DRAGGED, not $expected"
  done <<'TABLE'
2 0.1 - 16
20 0.1 - 128
14 1.5 - 90
14 0.1 shift 90
TABLE
}

# A click beside the thumb moves it a page (100) towards the click, with Shift too. Held
# down, it pages on until the thumb has reached the pointer, and stops there.
slider_click_case() {
  start_xvfb
  local stored at way expected x y
  while read -r stored at way expected; do
    note "$way at $at from $stored"
    write_count "$stored"
    open_dialog
    dialog_origin
    x=$((ORIGIN_X + $(thumb_x "$at")))
    y=$((ORIGIN_Y + SLIDER_Y))
    if [[ $way == click ]]; then
      xdotool mousemove --sync "$x" "$y" click 1
    elif [[ $way == shift-click ]]; then
      xdotool keydown shift mousemove --sync "$x" "$y" click 1 keyup shift
    else
      xdotool mousemove --sync "$x" "$y" mousedown 1
      sleep 2.5
      xdotool mouseup 1
    fi
    sleep 0.3
    save_with_return "a $way on the slider"
    [[ $(saved_count) == "$expected" ]] ||
      fail "a $way at $at from $stored saved $(saved_count), expected $expected"
  done <<'TABLE'
10 1000 click 110
500 10 click 400
10 1000 shift-click 110
10 300 hold 310
TABLE
}

# Keys on the slider, from 500: Up and Page Up lower it as Left does, Down and Page Down
# raise it, by one and by a page; keys the standard track bar ignores leave it.
slider_keys_case() {
  start_xvfb
  local expected keys
  while read -r expected keys; do
    note "keys: $keys"
    write_count 500
    open_dialog
    # shellcheck disable=SC2086  # one key per word
    xdotool key --delay 100 Tab Tab $keys
    save_with_return "$keys on the slider"
    [[ $(saved_count) == "$expected" ]] || fail "$keys on the slider saved $(saved_count), expected $expected"
  done <<'TABLE'
499 Up
400 Page_Up
501 Down
600 Page_Down
499 Left Left Right
500 plus
500 KP_Subtract
TABLE
}

# A key at the slider's end still reports its step while the key is down. A stored count
# below 10 shows as 10 without a report, so OK saves it back unless a report comes.
slider_key_at_end_case() {
  start_xvfb
  local key
  for key in Home Left Up Page_Up; do
    note "$key at 10"
    write_count 5
    open_dialog
    xdotool key --delay 100 Tab Tab
    xdotool keydown "$key"
    sleep 0.2
    save_with_return "$key held at the slider's start"
    xdotool keyup "$key"
    [[ $(saved_count) == 10 ]] || fail "$key held at the slider's start saved $(saved_count), expected 10"
  done
}

# The title bar's close box asks with WM_DELETE_WINDOW: like Cancel.
close_box_case() {
  start_dialog
  "$CLOSE_REQUEST" "$DIALOG"
  expect_exit 0 "a close request"
  expect_no_settings "a close request"
}

# The settings file cannot be replaced (here a folder stands in its place, which stops even
# root): OK shows the error box and the dialog stays open, leaving nothing behind.
save_fails_case() {
  make_workdir
  mkdir -p "$(user_settings)"
  start_dialog
  xdotool key Return
  wait_until 20 "the error box" error_box_shown
  wait_until 5 "the error icon beside the message" error_icon_shown
  expect_running "a failed save"
  dialog_shown || fail "the dialog closed after a failed save"
  [[ -d $(user_settings) ]] || fail "the folder in the settings file's place is gone"
  local leftovers
  leftovers=$(find "$E2E_WORK" -name 'Glimmerdust.ini?*')
  [[ -z $leftovers ]] || fail "a failed save left $leftovers"
  kill -s TERM "$PROGRAM_PID"
  expect_exit "$ENDED_BY_SIGTERM" "SIGTERM with the error box open"
}

# Without its dialog module (a copy of the program whose run path leads nowhere) the dialog
# cannot open: the reason is said once, on standard error, and the program ends.
no_module_case() {
  start_xvfb
  local modules
  modules=$(readelf -d "$PROGRAM" | sed -n 's/.*Library rpath: \[\([^:]*\).*/\1/p')
  [[ -n $modules ]] || fail "the program has no run path to the module"
  # The same length keeps the program whole: a folder of that many x's is nowhere.
  MODULES=$modules perl -0777 -pe 's{\Q$ENV{MODULES}\E}{"/" . "x" x (length($ENV{MODULES}) - 1)}ge' \
    "$PROGRAM" >"$E2E_WORK/glimmerdust"
  chmod +x "$E2E_WORK/glimmerdust"
  local code=0
  HOME=$E2E_WORK timeout 20 "$E2E_WORK/glimmerdust" /c >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" || code=$?
  [[ $code == 0 ]] || fail "exit code $code"
  local expected="Glimmerdust XE: Cannot load the dialog toolkit: glimmerdust-gtk.so: cannot open shared object file: No such file or directory."
  [[ $(cat "$E2E_WORK/stderr") == "$expected" ]] || fail "standard error says: $(cat "$E2E_WORK/stderr")"
}

# A click on the swatch opens the colour chooser; cancelling it changes nothing.
swatch_case() {
  write_settings "${RED_HUNDRED[@]}"
  start_dialog
  local before
  before=$(xdotool search --onlyvisible --name '.' | wc -l)
  click_at "${SWATCH[@]}"
  other_window_shown() { (($(xdotool search --onlyvisible --name '.' | wc -l) > before)); }
  wait_until 20 "the colour chooser" other_window_shown
  xdotool key Escape
  wait_until 20 "the colour chooser to close" eval '! other_window_shown'
  xdotool windowfocus --sync "$DIALOG"
  xdotool key Return
  expect_exit 0 "Return after a cancelled colour chooser"
  expect_settings "ff 00 00 00 00 00 00 00 64 00 00 00" "a cancelled colour chooser"
}

# depth_case DEPTH BITS: the dialog opens on a screen of DEPTH bits, whose red has BITS of
# them, and its preview shows red particles as red (full red, nothing else, at their centres).
depth_case() {
  write_settings "${RED_HUNDRED[@]}"
  XVFB_DEPTH=$1 start_dialog
  import -window "$DIALOG" "$E2E_WORK/dialog.png"
  convert "$E2E_WORK/dialog.png" -crop "${PREVIEW[2]}x${PREVIEW[3]}+${PREVIEW[0]}+${PREVIEW[1]}" +repage \
    "$E2E_WORK/preview.png"
  local centres
  centres=$(nonblack_pixels "$E2E_WORK/preview.png" "$2" | awk -v full=$(((1 << $2) - 1)) \
    '$3 == full && $4 == 0 && $5 == 0' | wc -l)
  ((centres >= 20)) || fail "$centres pixels of full red in the preview at depth $1"
  xdotool key Escape
  expect_exit 0 "Escape"
}

case $case_name in
  window) window_case ;;
  controls) controls_case ;;
  preview-moves) preview_moves_case ;;
  credits) credits_case ;;
  credit-face) credit_face_case ;;
  keys) keys_case ;;
  stored-settings) stored_settings_case ;;
  mouse-ok) mouse_case OK ;;
  mouse-cancel) mouse_case Cancel ;;
  slider) slider_case ;;
  slider-drag) slider_drag_case ;;
  slider-click) slider_click_case ;;
  slider-keys) slider_keys_case ;;
  slider-key-at-end) slider_key_at_end_case ;;
  close-box) close_box_case ;;
  save-fails) save_fails_case ;;
  swatch) swatch_case ;;
  no-module) no_module_case ;;
  depth-16) depth_case 16 5 ;;
  depth-30) depth_case 30 10 ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
