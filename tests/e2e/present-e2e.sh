#!/usr/bin/env bash
# The X11 backend's frames against the X server: present_probe shows frames of many kinds of
# changed rectangles and reads each back (see present-probe.cpp), on a screen of each depth
# the saver supports, with and without shared memory.
#
# Usage: present-e2e.sh CASE PROBE
set -euo pipefail

case_name=${1:?case}
PROBE=$(realpath "${2:?probe}")
source "$(dirname "$0")/e2e-lib.sh"

require_tools Xvfb xwininfo

# probe DEPTH [XVFB_ARGUMENT...]
probe() {
  XVFB_DEPTH=$1 start_xvfb "${@:2}"
  timeout 60 "$PROBE" 2>"$E2E_WORK/stderr" || fail "the window did not hold the bitmap"
}

case $case_name in
  depth-24) probe 24 ;;
  depth-8) probe 8 ;;
  depth-16) probe 16 ;;
  depth-30) probe 30 ;;
  no-shared-memory) probe 24 -extension MIT-SHM ;;
  *) fail "no case $case_name" ;;
esac
