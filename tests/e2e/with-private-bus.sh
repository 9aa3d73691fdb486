#!/usr/bin/env bash
# with-private-bus.sh COMMAND...: runs a test on a session bus of its own (dbus-run-session),
# as a desktop session would give the settings dialog one, so that GTK starts none of its own.
# The bus ends with the test, and what it started (the accessibility bus, dconf) with the bus:
# nothing passes from one test to the next. Its home and runtime folder are private too, so
# what it starts keeps its sockets where no other test's are.
set -euo pipefail
private=$(mktemp -d "${TMPDIR:-/tmp}/glimmerdust-bus.XXXXXX")
trap 'rm -rf "$private"' EXIT
status=0
GLIMMERDUST_TEST_BUS=$private HOME=$private XDG_RUNTIME_DIR=$private dbus-run-session -- "$@" || status=$?

# Everything started on the bus carries the mark; it goes within moments of the bus.
marked() { grep -lzxF "GLIMMERDUST_TEST_BUS=$private" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true; }
for _ in {1..100}; do
  [[ -z $(marked) ]] && exit "$status"
  sleep 0.1
done
left=$(marked)
for pid in $left; do echo "FAIL: left after the test's session bus ended: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline")" >&2; done
kill -KILL $left 2>/dev/null || true
exit 1
