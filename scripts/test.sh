#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: logic tests on the headless backend,
# end-to-end tests under Xvfb, the same again on a sanitizer build, and the Windows build's
# tests under Wine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh"
# Four at a time: the Linux tests mostly wait for an X server or a compositor, and two at a
# time kept two cores about half busy.
ctest --test-dir "$here/../build" --output-on-failure -j4
# AddressSanitizer and UndefinedBehaviorSanitizer: a memory fault, undefined behaviour or a
# leak of the program's own fails the test it happens in.
"$here/build.sh" --sanitize
ctest --test-dir "$here/../build-asan" --output-on-failure -j4
# The Windows build, its logic tests and the real .scr in its three modes, under Wine.
"$here/build-windows.sh" --tests
ctest --test-dir "$here/../build-win" --output-on-failure -j2
