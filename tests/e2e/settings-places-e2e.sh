#!/usr/bin/env bash
# End-to-end tests of where the program finds its settings and where OK saves them, with a
# home and settings folders of the test's own: the order the real saver reads them in, and a
# save by a user who may not write the program's folder.
#
# Usage: settings-places-e2e.sh CASE PROGRAM MODULE
set -euo pipefail

case_name=${1:?case}
PROGRAM=$(realpath "${2:?program}")
MODULE=$(realpath "${3:?the GTK module}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools Xvfb xdotool xwininfo import convert awk od setpriv

# Ten dots of one colour, random colours off: the colour's bytes are red, green, blue.
RED=(FF 00 00)
GREEN=(00 FF 00)
YELLOW=(FF FF 00)
BLUE=(00 00 FF)

# settings_at FILE R G B: a settings file of ten dots of that colour, its folders made.
settings_at() {
  mkdir -p "$(dirname "$1")"
  printf "\\x$2\\x$3\\x$4\\x00\\x00\\x00\\x00\\x00\\x0a\\x00\\x00\\x00" >"$1"
}

# saver_colour VARIABLE=VALUE...: the saver run with only these settings variables (HOME and
# the XDG ones), then what its dots show: "R G B" of their full-strength centres when all have
# one colour, "many" for the defaults' random colours.
saver_colour() {
  env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS "$@" GLIMMERDUST_E2E_RUN="$E2E_WORK" "$E2E_WORK/glimmerdust" /s \
    >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  PROGRAM_PID=$!
  wait_until 20 "the saver window to show" program_window_shown
  sleep 1
  import -window "$(program_window)" "$E2E_WORK/shot.png"
  xdotool key a
  expect_exit 0 "a key press"
  nonblack_pixels "$E2E_WORK/shot.png" | awk '
    { shades[$3 " " $4 " " $5] = 1; top = $3 > $4 ? $3 : $4; if ($5 > top) top = $5 }
    top == 255 { centres[$3 " " $4 " " $5] = 1 }
    END {
      for (s in shades) n++
      if (n > 500) { print "many"; exit }
      for (c in centres) print c
    }' | sort | paste -sd, -
}

# Each row puts settings files where it names (user: the XDG_CONFIG_HOME folder; xdg-a, xdg-b:
# the two XDG_CONFIG_DIRS folders, in that order; beside: the program's folder), runs the saver
# with the variables it names, and expects the colour of the file that comes first: the real
# saver reads the user's file before all others, and a later machine folder before its own
# folder. Every other order, and the variables' invalid values, a probe program shows in the
# logic tests (SettingsFileTest).
reading_order_case() {
  start_xvfb
  cp "$PROGRAM" "$E2E_WORK/glimmerdust"
  local W=$E2E_WORK files variables expected place got
  local -A file=([user]=$W/config/glimmerdust/Glimmerdust.ini
    [xdg-a]=$W/xdg-a/glimmerdust/Glimmerdust.ini [xdg-b]=$W/xdg-b/glimmerdust/Glimmerdust.ini
    [beside]=$W/Glimmerdust.ini)
  local -A colour=([user]="${RED[*]}" [xdg-a]="${GREEN[*]}" [xdg-b]="${YELLOW[*]}" [beside]="${BLUE[*]}")
  local all="HOME=$W/home XDG_CONFIG_HOME=$W/config XDG_CONFIG_DIRS=$W/xdg-a:$W/xdg-b"
  while IFS='|' read -r files variables expected; do
    note "files: $files; $variables"
    rm -rf "${W:?}/config" "${W:?}/home" "${W:?}/xdg-a" "${W:?}/xdg-b" "${W:?}/Glimmerdust.ini"
    mkdir "$W/home"
    for place in $files; do
      # shellcheck disable=SC2086  # three bytes
      settings_at "${file[$place]}" ${colour[$place]}
    done
    # shellcheck disable=SC2086  # one variable a word
    got=$(saver_colour ${variables//ALL/$all})
    [[ $got == "$expected" ]] || fail "with files $files and $variables the dots are $got, expected $expected"
  done <<TABLE
user xdg-a xdg-b beside|ALL|255 0 0
xdg-b beside|ALL|255 255 0
TABLE
}

# OK in the dialog, run by a user (uid 65534) who may not write the program's folder: the
# settings it read from the machine's folder are saved as that user's own file, in the
# config folder under the user's home, which the save makes open to the user alone.
ok_as_another_user_case() {
  make_workdir
  local W=$E2E_WORK home=$E2E_WORK/home
  chmod 755 "$W"
  # The program and its module where only root may write; the module is found through the
  # library path too, should the build folder be closed to the user.
  mkdir "$W/bin" "$W/lib" "$home"
  cp "$PROGRAM" "$W/bin/glimmerdust"
  cp "$MODULE" "$W/lib/"
  chown 65534:65534 "$home"
  settings_at "$W/xdg/glimmerdust/Glimmerdust.ini" "${RED[@]}"
  chmod -R a+rX "$W/xdg"
  start_xvfb
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -u XDG_CONFIG_HOME HOME="$home" XDG_CONFIG_DIRS="$W/xdg" XDG_RUNTIME_DIR="$home" LD_LIBRARY_PATH="$W/lib" \
    NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory GLIMMERDUST_E2E_RUN="$W" "$W/bin/glimmerdust" /c \
    >"$W/stdout" 2>"$W/stderr" &
  PROGRAM_PID=$!
  dialog_shown() { [[ -n $(xdotool search --onlyvisible --name '^Settings$' 2>/dev/null) ]]; }
  wait_until 20 "the settings dialog to show" dialog_shown
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Settings$' | head -n 1)"
  sleep 0.5
  xdotool key Return
  expect_exit 0 "OK"
  local saved=$home/.config/glimmerdust/Glimmerdust.ini
  [[ -f $saved ]] || fail "no settings file $saved; standard error: $(cat "$W/stderr")"
  [[ $(od -An -tx1 "$saved" | xargs) == "ff 00 00 00 00 00 00 00 0a 00 00 00" ]] ||
    fail "saved $(od -An -tx1 "$saved" | xargs)"
  local path
  for path in "$home/.config" "$home/.config/glimmerdust" "$saved"; do
    [[ $(stat -c %u "$path") == 65534 ]] || fail "$path belongs to uid $(stat -c %u "$path")"
  done
  [[ $(stat -c %a "$home/.config") == 700 && $(stat -c %a "$home/.config/glimmerdust") == 700 ]] ||
    fail "the new folders are not the user's alone: $(stat -c '%n %a' "$home/.config" "$home/.config/glimmerdust")"
  [[ $(ls "$W/bin") == glimmerdust ]] || fail "the program's folder holds $(ls "$W/bin")"
  [[ -s $W/stderr ]] && fail "standard error is not empty"
  expect_nothing_left
}

case $case_name in
  reading-order) reading_order_case ;;
  ok-as-another-user) ok_as_another_user_case ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
