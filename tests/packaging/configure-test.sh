#!/usr/bin/env bash
# Configuring the tree afresh, as someone who only wants to install it does.
#
# Usage: configure-test.sh CASE CMAKE SOURCE_DIR
#   without-test-libraries  no GoogleTest, no Google Benchmark: one message each, and the
#                           program is still built, as where they are (which the main build
#                           compiles), naming neither
#   backends                each GLIMMERDUST_BACKEND value: the known ones configure (none
#                           without the program), a misspelt one stops with a message
#   saver-folder            one message says whether the hosts' entry will be installed, by
#                           the folder the launcher goes to
#
# A case's first configure is a fresh one; the others configure the same tree again with other
# values, as a user changing them would (a tenth of the time): each backend and each folder is
# still worked out anew, and only what no value changes (the compilers, the libraries found)
# comes from the cache.
set -euo pipefail

case_name=${1:?case}
CMAKE=${2:?cmake}
SOURCE_DIR=$(realpath "${3:?source dir}")
source "$(dirname "$0")/../e2e/e2e-lib.sh"

# configure NAME ARGS...: configures into $E2E_WORK/NAME; the output in $E2E_WORK/NAME.log.
configure() {
  local name=$1
  shift
  make_workdir
  "$CMAKE" -S "$SOURCE_DIR" -B "$E2E_WORK/$name" "$@" >"$E2E_WORK/$name.log" 2>&1
}

# has_target NAME TARGET: the build in $E2E_WORK/NAME can build TARGET.
has_target() {
  local targets
  targets=$("$CMAKE" --build "$E2E_WORK/$1" --target help)
  grep -Eq "(^| )$2(:|$)" <<<"$targets"
}

# program_rules NAME: how the build in $E2E_WORK/NAME compiles and links everything but the
# tests and benchmarks: each target's flags and link command, under the file's name.
program_rules() {
  (cd "$E2E_WORK/$1" && find . \( -path ./tests -o -path ./bench \) -prune -o \( -name flags.make -o -name link.txt \) \
    -print | sort | while read -r rules; do
    echo "== $rules"
    cat "$rules"
  done)
}

without_test_libraries() {
  # Hides both libraries the way a machine without them would look, GoogleTest's sources too.
  configure bare -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_IGNORE_PATH=/usr/src/googletest || fail "configure failed: $(cat "$E2E_WORK/bare.log")"
  local message
  for message in "Google Benchmark not found" "GoogleTest not found"; do
    [[ $(grep -c "$message" "$E2E_WORK/bare.log") == 1 ]] || fail "not one '$message': $(cat "$E2E_WORK/bare.log")"
  done
  has_target bare glimmerdust || fail "no program configured"
  # The program is built as where the libraries are, which the main build compiles: the same
  # flags and link commands, none naming a test library.
  program_rules bare >"$E2E_WORK/without.rules"
  ! grep -E "gtest|gmock|benchmark" "$E2E_WORK/without.rules" || fail "building the program takes a test library"
  configure bare -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF -DCMAKE_IGNORE_PATH= ||
    fail "configure failed: $(cat "$E2E_WORK/bare.log")"
  ! grep "not found" "$E2E_WORK/bare.log" || fail "the test libraries are not installed here"
  program_rules bare >"$E2E_WORK/with.rules"
  diff "$E2E_WORK/without.rules" "$E2E_WORK/with.rules" >&2 || fail "without the test libraries the program is built otherwise"
}

# One tree, from none (first: nothing of the Linux backends cached yet) to linux and gtk.
backends() {
  local backend
  # gtk: the old name of linux.
  for backend in none linux gtk; do
    configure tree -DGLIMMERDUST_BACKEND="$backend" -DGLIMMERDUST_TESTS=OFF -DGLIMMERDUST_BENCHMARKS=OFF ||
      fail "GLIMMERDUST_BACKEND=$backend does not configure: $(cat "$E2E_WORK/tree.log")"
    if [[ $backend == none ]]; then
      ! has_target tree glimmerdust || fail "none (tools only) configures a program"
      has_target tree glimmerdust-make-icon || fail "none configures no tools"
    else
      has_target tree glimmerdust || fail "$backend configures no program"
    fi
  done

  ! configure tree -DGLIMMERDUST_BACKEND=gkt || fail "GLIMMERDUST_BACKEND=gkt configures"
  grep -q 'GLIMMERDUST_BACKEND is "gkt": choose one of linux, win32, none' "$E2E_WORK/tree.log" ||
    fail "no message names the choices: $(cat "$E2E_WORK/tree.log")"
}

# Install prefix, GLIMMERDUST_SAVER_DIR (- for the default), and what the message says; the rows
# one after another in one tree.
saver_folder() {
  local prefix saver_dir expected
  while read -r prefix saver_dir expected; do
    local options=(-DCMAKE_INSTALL_PREFIX="$prefix" -DGLIMMERDUST_TESTS=OFF -DGLIMMERDUST_BENCHMARKS=OFF)
    # The default: as if never set, the last row's folder forgotten.
    if [[ $saver_dir == - ]]; then options+=(-UGLIMMERDUST_SAVER_DIR); else options+=(-DGLIMMERDUST_SAVER_DIR="$saver_dir"); fi
    configure tree "${options[@]}" || fail "$prefix $saver_dir does not configure: $(cat "$E2E_WORK/tree.log")"
    local said
    said=$(grep "^-- Glimmerdust: " "$E2E_WORK/tree.log") || fail "$prefix $saver_dir: no message"
    [[ $(wc -l <<<"$said") == 1 && $said == *"$expected"* ]] || fail "$prefix $saver_dir: '$said', expected '$expected'"
  done <<EOF
/usr - the launcher in /usr/libexec/xscreensaver, with the entry
/usr/local - the launcher in /usr/local/libexec/xscreensaver, where xfce4-screensaver and mate-screensaver run nothing
$HOME/.local /usr/libexec/xscreensaver/ the launcher in /usr/libexec/xscreensaver, with the entry
/usr lib/mate-screensaver/mate-screensaver the launcher in /usr/lib/mate-screensaver/mate-screensaver, with the entry
EOF
}

case $case_name in
  without-test-libraries) without_test_libraries ;;
  backends) backends ;;
  saver-folder) saver_folder ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
