#!/usr/bin/env bash
# Installs what is missing, builds, and starts Glimmerdust: the full-screen saver by default,
# or the mode the arguments name ("/c" for the settings dialog).
set -euo pipefail
here="$(dirname "$0")"
GLIMMERDUST_WINDOWS=0 "$here/setup.sh"
"$here/build.sh"
[[ $# -gt 0 ]] || set -- /s
exec "$here/../build/shell/glimmerdust" "$@"
