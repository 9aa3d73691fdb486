# Shared by the end-to-end tests: a private X server, a private copy of the program beside
# its settings file, and reads of what the screen shows. Source it; it cleans up on exit.

source "$(dirname "${BASH_SOURCE[0]}")/x-server.sh"

E2E_WORK=""
XVFB_PID=""
WM_PID=""
PROGRAM_PID=""
SWAY_PID=""
SWAY_RUNTIME=""

# The desktop the window cases run on: "none" (a bare X server) or a window manager's command
# (openbox, a real one that frames, places and stacks windows as users' desktops do).
E2E_WINDOW_MANAGER=${E2E_WINDOW_MANAGER:-none}

fail() {
  echo "FAIL: $*" >&2
  if [[ -n $E2E_WORK && -s $E2E_WORK/stderr ]]; then
    echo "--- the program's standard error:" >&2
    cat "$E2E_WORK/stderr" >&2
  fi
  exit 1
}

note() { echo "# $*"; }

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

e2e_cleanup() {
  if [[ -n $PROGRAM_PID ]]; then kill -KILL "$PROGRAM_PID" 2>/dev/null || true; fi
  if [[ -n $WM_PID ]]; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
    WM_PID=""
  fi
  if [[ -n $XVFB_PID ]]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  if [[ -n $SWAY_PID ]]; then
    kill "$SWAY_PID" 2>/dev/null || true
    wait "$SWAY_PID" 2>/dev/null || true
  fi
  if [[ -n $SWAY_RUNTIME ]]; then rm -rf "$SWAY_RUNTIME"; fi
  if [[ -n $E2E_WORK ]]; then rm -rf "$E2E_WORK"; fi
}
trap e2e_cleanup EXIT

make_workdir() {
  [[ -n $E2E_WORK ]] || E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/glimmerdust-e2e.XXXXXX")
}

# wait_until SECONDS WHAT COMMAND...: polls every 0.1 s; fails naming WHAT when time is up, also
# when COMMAND itself takes a while (a screenshot read).
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  while ((SECONDS < deadline)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  fail "timed out after ${seconds} s waiting for $what"
}

# start_xvfb [OPTION...]: a fresh X server on a free display number (start_x_server), so
# parallel tests never collide; the options go to Xvfb. Its size is XVFB_SIZE (1920x1080 unless
# set), its colour depth XVFB_DEPTH (24 unless set).
start_xvfb() {
  make_workdir
  # -noreset: a server that resets when its last client leaves refuses the next one for a moment.
  start_x_server "$E2E_WORK/display" Xvfb -screen 0 "${XVFB_SIZE:-1920x1080}x${XVFB_DEPTH:-24}" -nolisten tcp -noreset \
    "$@" 2>"$E2E_WORK/xvfb.log"
  XVFB_PID=$X_SERVER_PID
  wait_until 20 "the X server to start" test -s "$E2E_WORK/display"
  DISPLAY=":$(head -n 1 "$E2E_WORK/display")"
  export DISPLAY
  # The program would rather show the saver on a developer's own Wayland session.
  unset WAYLAND_DISPLAY
  wait_until 20 "the X server to answer" xwininfo -root
  # shellcheck disable=SC2086  # a command and its options
  [[ $E2E_WINDOW_MANAGER == none ]] || start_window_manager $E2E_WINDOW_MANAGER
}

# start_window_manager COMMAND...: a window manager on the display (WM_PID), once it shows
# what clients map. It announces itself (_NET_SUPPORTING_WM_CHECK on the root window) before it
# handles the first requests, and openbox leaves a window that is mapped in between unmapped
# for good: it is ready once a probe window of the test's own shows.
start_window_manager() {
  HOME=$E2E_WORK "$@" >"$E2E_WORK/wm.log" 2>&1 &
  WM_PID=$!
  wait_until 20 "the window manager $1 to start" window_manager_running
  local attempt tries probe
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    xmessage -name glimmerdust-e2e-probe probe >/dev/null 2>&1 &
    probe=$!
    for ((tries = 20; tries > 0; tries--)); do
      probe_shown && break
      sleep 0.1
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    ((tries > 0)) && return 0
  done
  fail "the window manager $1 shows no window"
}

probe_shown() { [[ -n $(xdotool search --onlyvisible --classname glimmerdust-e2e-probe 2>/dev/null) ]]; }

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }

# The colour a headless sway paints where no surface is (start_sway).
SWAY_BACKGROUND="#204080"

# start_sway [CONFIG-LINE...]: a Wayland desktop of its own: a headless sway with one
# 1920x1080 output painted SWAY_BACKGROUND, no Xwayland and no input devices (wtype brings a
# virtual keyboard). sway refuses to run as root, so it runs as nobody with a runtime folder
# of its own; root's clients reach its sockets by their full paths: WAYLAND_DISPLAY and
# SWAYSOCK are exported so, and DISPLAY is unset. Extra lines go to its configuration.
start_sway() {
  make_workdir
  require_tools sway swaybg swaymsg grim wtype
  SWAY_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/glimmerdust-sway.XXXXXX")
  {
    echo "xwayland disable"
    echo "output HEADLESS-1 mode 1920x1080 position 0 0 bg $SWAY_BACKGROUND solid_color"
    local line
    for line in "$@"; do echo "$line"; done
  } >"$SWAY_RUNTIME/config"
  chown -R 65534:65534 "$SWAY_RUNTIME"
  chmod 700 "$SWAY_RUNTIME"
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i PATH="$PATH" HOME="$SWAY_RUNTIME" XDG_RUNTIME_DIR="$SWAY_RUNTIME" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$SWAY_RUNTIME/config" >"$E2E_WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  wait_until 20 "sway to start" compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock"
  SWAYSOCK=$(compgen -G "$SWAY_RUNTIME/sway-ipc.*.sock")
  WAYLAND_DISPLAY=$SWAY_RUNTIME/$(cd "$SWAY_RUNTIME" && compgen -G "wayland-*[0-9]" | head -n 1)
  export SWAYSOCK WAYLAND_DISPLAY
  unset DISPLAY
  wait_until 20 "sway to paint its output" sway_shows_background
}

sway_shows_background() {
  sway_screenshot "$E2E_WORK/sway-start.png" &&
    [[ $(convert "$E2E_WORK/sway-start.png" -format "%[hex:p{0,0}]" info:) == "${SWAY_BACKGROUND#\#}"* ]]
}

# stop_sway: the compositor goes away under whatever runs on it.
stop_sway() {
  kill "$SWAY_PID"
  wait "$SWAY_PID" 2>/dev/null || true
  SWAY_PID=""
}

# sway_screenshot FILE: what sway's output shows, as a PNG.
sway_screenshot() { grim "$1"; }

# sway_key KEY...: presses and releases each key (an xkb name: a, Shift_L, F1) on a virtual
# keyboard; a new keyboard may lose its first key without the pause before it.
sway_key() {
  local key args=(-s 300)
  for key in "$@"; do args+=(-k "$key"); done
  wtype "${args[@]}"
}

# sway_tree: sway's tree of outputs, workspaces and windows, as JSON.
sway_tree() { swaymsg -t get_tree; }

# write_settings HEX...: the settings file beside the program, one byte per argument; the
# program reads it, since a user's file that an earlier run saved goes.
write_settings() {
  make_workdir
  rm -f "$(user_settings)"
  local byte
  : >"$E2E_WORK/Glimmerdust.ini"
  for byte in "$@"; do printf "\\x$byte" >>"$E2E_WORK/Glimmerdust.ini"; done
}

# The settings file a save writes: the user's, in the private settings folder start_program
# gives the program.
user_settings() { echo "$E2E_WORK/config/glimmerdust/Glimmerdust.ini"; }

# start_program ARGS...: runs the private copy of the program in the background, in E2E_WORK
# (or in PROGRAM_FOLDER, when set, beside the settings file there).
# A home of its own: what GTK records per display there (an autolaunched session bus) must not
# reach another test that gets the same display number. Settings folders of its own too (empty
# until a test writes there): no test reads the real user's or the machine's settings.
# GLIMMERDUST_E2E_RUN marks the program and everything it starts, which inherits it
# (expect_nothing_left).
start_program() {
  make_workdir
  local folder=${PROGRAM_FOLDER:-$E2E_WORK}
  cp "$PROGRAM" "$folder/glimmerdust"
  HOME=$E2E_WORK XDG_CONFIG_HOME=$E2E_WORK/config XDG_CONFIG_DIRS=$E2E_WORK/xdg GLIMMERDUST_E2E_RUN=$E2E_WORK \
    "$folder/glimmerdust" "$@" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  PROGRAM_PID=$!
}

# expect_light PID: the process runs without GTK (the saver and the preview start and live
# like an X display mode; only the settings dialog and error boxes load the toolkit).
expect_light() {
  local maps
  maps=$(cat "/proc/$1/maps")
  if grep -q "libgtk-3" <<<"$maps"; then fail "the process maps GTK: $(grep -o '[^ ]*libgtk-3[^ ]*' <<<"$maps" | head -n 1)"; fi
}

# expect_window_icon WINDOW: the window carries the program's icon for window managers.
expect_window_icon() {
  local icon
  icon=$(xprop -id "$1" _NET_WM_ICON)
  grep -q "Icon (16 x 16)" <<<"$icon" || fail "window $1 has no icon: $(head -n 1 <<<"$icon")"
}

# expect_nothing_left: no process that the program started is left (a session bus, an
# accessibility bus: what GTK starts where there is none and leaves behind). Only what carries
# this test's mark counts: another test's leftovers on a reused display number are not ours.
expect_nothing_left() {
  local environ pid left=""
  for environ in $(grep -lzxF "GLIMMERDUST_E2E_RUN=$E2E_WORK" /proc/[0-9]*/environ 2>/dev/null || true); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    left+=" $pid:$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  [[ -z $left ]] || fail "processes left by the program:$left"
}

# True while the program runs (a child that ended stays a zombie until waited for).
program_running() {
  local state
  state=$(awk '{print $3}' "/proc/$PROGRAM_PID/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z ]]
}

program_ended() { ! program_running; }

# The status a shell gives a program that SIGTERM ended: the program cleans up, then ends by
# the signal, as its host expects.
ENDED_BY_SIGTERM=$((128 + 15))

# expect_exit CODE WHY: the program ends, within a generous bound, with CODE.
expect_exit() {
  local expected=$1 why=$2 code=0
  wait_until 20 "the program to end after $why" program_ended
  wait "$PROGRAM_PID" || code=$?
  PROGRAM_PID=""
  [[ $code == "$expected" ]] || fail "exit code $code after $why, expected $expected"
}

expect_running() {
  program_running || fail "the program ended after $1"
}

# expect_one_line_failure WHY COMMAND...: a non-zero exit and a single line on stderr.
expect_one_line_failure() {
  local why=$1 code=0
  shift
  timeout 20 "$@" >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" || code=$?
  [[ $code != 0 && $code != 124 ]] || fail "exit code $code $why"
  [[ $(wc -l <"$E2E_WORK/stderr") == 1 ]] || fail "not one line on stderr $why: $(cat "$E2E_WORK/stderr")"
  note "$why: $(cat "$E2E_WORK/stderr")"
}

# expect_standard_error LINE WHY: the program's standard error is that one line (a glob), or
# empty when LINE is; every error box's message goes there too.
expect_standard_error() {
  local line=$1 why=$2 said
  said=$(cat "$E2E_WORK/stderr")
  if [[ -z $line ]]; then
    [[ -z $said ]] || fail "messages on standard error $why"
  else
    # shellcheck disable=SC2053  # LINE is a pattern
    [[ $(wc -l <"$E2E_WORK/stderr") == 1 && $said == $line ]] || fail "standard error $why is not \"$line\""
  fi
}

# The program's visible window (the saver, the dialog), once mapped.
program_window() { xdotool search --onlyvisible --class glimmerdust 2>/dev/null | head -n 1; }

program_window_shown() { [[ -n $(program_window) ]]; }

# toplevel_of WINDOW: the root's child that holds WINDOW: a window manager's frame around it,
# or the window itself.
toplevel_of() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while parent=$(xwininfo -id "$window" -tree | awk '/Parent window id:/ {print $4}') && [[ -n $parent && $((parent)) != $((root)) ]]; do
    window=$parent
  done
  echo "$window"
}

# start_saver: the full-screen saver, shown and settled (first frames drawn, input grabbed).
start_saver() {
  start_program /s
  wait_until 20 "the saver window to show" program_window_shown
  sleep 1
  expect_running "it showed its window"
}

# segments_of PID: the shared memory segments that PID created and that still exist.
segments_of() { ipcs -m -p | awk -v pid="$1" '$3 == pid { print $1 }'; }

# screenshot FILE: the whole screen as PNG.
screenshot() { import -window root "$1"; }

# window_has_size WINDOW WIDTH HEIGHT: the window is that big now.
window_has_size() {
  local info
  info=$(xwininfo -id "$1") && grep -q "Width: $2$" <<<"$info" && grep -q "Height: $3$" <<<"$info"
}

# expect_red_in WINDOW PART FILE WHY: within a few frames some red glow shows in PART
# (WIDTHxHEIGHT+X+Y) of WINDOW ("root": the whole screen), whose last picture stays in FILE;
# fails saying WHY otherwise.
expect_red_in() {
  local window=$1 part=$2 file=$3 shot red=0
  for shot in 1 2 3 4 5; do
    sleep 0.3
    import -window "$window" "$file"
    red=$(convert "$file" -crop "$part" +repage -fx 'r > 0.2 ? 1 : 0' -format '%[fx:mean*w*h]' info:)
    if [[ ${red%.*} -gt 0 ]]; then
      note "$red red pixels in $part"
      return 0
    fi
  done
  fail "$4"
}

# Settings of ten red particles, random colours off: colour FF 00 00 00 (red), flag 0, count 10.
RED_TEN=(FF 00 00 00 00 00 00 00 0A 00 00 00)

# check_red_frame FILE BITS: FILE, a 1920x1080 picture of a frame of ten red discs (RED_TEN)
# with BITS bits of red as the screen showed them, is exact: red only, and a disc away from the
# others has exactly the glow of radius 10 (1080 / 100) around a full red centre, each level as
# the visual holds it (its top bits; a 10-bit channel repeats its top two below). Status 2:
# exact, but no disc stood alone to be measured.
check_red_frame() {
  nonblack_pixels "$1" "$2" | awk -v W=1920 -v H=1080 -v bits="$2" '
    function shown(v) { return bits <= 8 ? int(v / 2 ^ (8 - bits)) : v * 2 ^ (bits - 8) + int(v / 2 ^ (16 - bits)) }
    BEGIN { full = 2 ^ bits - 1 }
    { if ($4 != 0 || $5 != 0 || $3 == 0) { printf "pixel %d,%d is not pure red: %d,%d,%d\n", $1, $2, $3, $4, $5; bad = 1; exit }
      red[$1 "," $2] = $3
      # Fewer bits show full red a little way out from the centre too: a disc centre is the
      # middle of a patch of full red.
      if ($3 != full) next
      for (k = 1; k <= n; k++) if (($1 - fx[k]) ^ 2 + ($2 - fy[k]) ^ 2 < 8 ^ 2) break
      if (k > n) { n = k; fx[k] = $1; fy[k] = $2 }
      sx[k] += $1; sy[k] += $2; count[k]++ }
    END {
      if (bad) exit 1
      if (n == 0) { print "no disc centre (a pixel of full red) on the screen"; exit 1 }
      for (k = 1; k <= n; k++) { cx[k] = sx[k] / count[k]; cy[k] = sy[k] / count[k] }
      checked = 0
      for (i = 1; i <= n; i++) {
        if (cx[i] != int(cx[i]) || cy[i] != int(cy[i])) continue  # a patch cut by another disc
        if (cx[i] < 25 || cy[i] < 25 || cx[i] >= W - 25 || cy[i] >= H - 25) continue
        alone = 1
        for (j = 1; j <= n; j++) if (j != i && (cx[j] - cx[i]) ^ 2 + (cy[j] - cy[i]) ^ 2 < 30 ^ 2) alone = 0
        if (!alone) continue
        for (dy = -12; dy <= 12; dy++) for (dx = -12; dx <= 12; dx++) {
          d2 = dx * dx + dy * dy
          want = shown(d2 < 100 ? 255 - int(255 * d2 / 100) : 0)
          key = (cx[i] + dx) "," (cy[i] + dy)
          got = (key in red) ? red[key] : 0
          if (got != want) { printf "disc at %d,%d: red %d at offset %d,%d, expected %d\n", cx[i], cy[i], got, dx, dy, want; exit 1 }
        }
        checked++
      }
      if (checked == 0) exit 2
      printf "# %d centres, %d lone discs match radius 10\n", n, checked
    }'
}

# expect_red_discs BITS COMMAND...: a picture that COMMAND FILE takes of the saver shows ten red
# discs exactly (check_red_frame) within five frames: ten discs rarely crowd each other, and
# when they do, the next frame shows them elsewhere.
expect_red_discs() {
  local bits=$1 attempt result
  shift
  for attempt in 1 2 3 4 5; do
    "$@" "$E2E_WORK/shot.png"
    result=0
    check_red_frame "$E2E_WORK/shot.png" "$bits" || result=$?
    [[ $result == 0 ]] && return 0
    [[ $result == 2 ]] || fail "frame $attempt"
    sleep 0.5
  done
  fail "no disc stood alone in five frames"
}

# nonblack_pixels FILE [BITS]: "x y r g b" for every pixel that is not black, each channel as
# the number of BITS bits it was on the screen (8 unless told; ImageMagick gives 8-bit screens'
# channels as 0...255, deeper or shallower ones' as percentages).
nonblack_pixels() {
  convert "$1" -transparent black sparse-color:- | tr ' ' '\n' |
    awk -F'[,()]' -v top=$(((1 << ${2:-8}) - 1)) '
      function level(v) { return int(v * top / (v ~ /%$/ ? 100 : 255) + 0.5) }
      NF >= 6 { print $1, $2, level($4), level($5), level($6) }'
}
