# start_x_server FILE COMMAND [ARGS...]: a virtual X server (Xvfb, Xephyr) in the background
# (X_SERVER_PID) on a display number of its own, which it writes to FILE once it listens. Sourced
# by the scripts that start one.
#
# It takes the lowest free number, or with E2E_FIRST_DISPLAY set the first free one from there:
# two runs on one machine given numbers far apart never meet, not even on a number that one of
# them freed a moment before.
start_x_server() {
  local file=$1 display
  shift
  # FILE is emptied before each server starts, not by the server's own redirection, which may
  # come after a look at what an earlier server wrote there.
  if [[ -z ${E2E_FIRST_DISPLAY:-} ]]; then
    : >"$file"
    "$@" -displayfd 3 3>>"$file" &
    X_SERVER_PID=$!
    return
  fi
  for ((display = E2E_FIRST_DISPLAY; display < E2E_FIRST_DISPLAY + 1000; display++)); do
    : >"$file"
    "$@" ":$display" -displayfd 3 3>>"$file" &
    X_SERVER_PID=$!
    # A server whose number another holds says so and ends at once.
    while kill -0 "$X_SERVER_PID" 2>/dev/null && [[ ! -s $file ]]; do sleep 0.05; done
    [[ -s $file ]] && return
    wait "$X_SERVER_PID" 2>/dev/null || true
  done
}
