#!/usr/bin/env bash
# on-sway.sh COMMAND...: runs a test on a headless sway of its own (start_sway in
# tests/e2e/e2e-lib.sh), with no X display at all.
set -euo pipefail
source "$(dirname "$0")/../e2e/e2e-lib.sh"
require_tools jq
start_sway
"$@"
