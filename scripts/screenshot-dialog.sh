#!/usr/bin/env bash
# Saves a picture of the settings dialog, as it opens with the default settings, for the
# documentation: runs the dialog on a private virtual X server and crops the screen to it.
#
# Usage: scripts/screenshot-dialog.sh OUT.png [PROGRAM]   (PROGRAM: build/shell/glimmerdust)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=${1:?usage: screenshot-dialog.sh OUT.png [PROGRAM]}
PROGRAM=$(realpath "${2:-$here/../build/shell/glimmerdust}")
source "$here/../tests/e2e/e2e-lib.sh"

require_tools Xvfb xdotool xwininfo import convert
export GSETTINGS_BACKEND=memory

dialog_shown() { [[ -n $(xdotool search --onlyvisible --name '^Settings$' 2>/dev/null) ]]; }

start_xvfb
start_program /c
wait_until 20 "the settings dialog to show" dialog_shown
# A few frames, so the particles have left their starting places.
sleep 1
info=$(xwininfo -id "$(xdotool search --onlyvisible --name '^Settings$' | head -n 1)")
geometry() { awk -v key="$1" 'index($0, key) { print $NF }' <<<"$info"; }
screenshot "$E2E_WORK/screen.png"
convert "$E2E_WORK/screen.png" \
  -crop "$(geometry Width:)x$(geometry Height:)+$(geometry 'Absolute upper-left X:')+$(geometry 'Absolute upper-left Y:')" \
  +repage "$out"
echo "saved $out"
