#!/usr/bin/env bash
# Configuring the tree afresh, as someone who only wants to install it does.
#
# Usage: configure-test.sh CASE CMAKE SOURCE_DIR
#   without-test-libraries  no GoogleTest, no Google Benchmark: one message each, and the
#                           program still configures and builds
#   backends                each GLIMMERDUST_BACKEND value: the known ones configure (none
#                           without the program), a misspelt one stops with a message
#   saver-folder            one message says whether the hosts' entry will be installed, by
#                           the folder the launcher goes to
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

without_test_libraries() {
  # Hides both libraries the way a machine without them would look, GoogleTest's sources too.
  configure bare -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_IGNORE_PATH=/usr/src/googletest || fail "configure failed: $(cat "$E2E_WORK/bare.log")"
  local message
  for message in "Google Benchmark not found" "GoogleTest not found"; do
    [[ $(grep -c "$message" "$E2E_WORK/bare.log") == 1 ]] || fail "not one '$message': $(cat "$E2E_WORK/bare.log")"
  done
  "$CMAKE" --build "$E2E_WORK/bare" --target glimmerdust -j2 >"$E2E_WORK/build.log" 2>&1 ||
    fail "the program does not build: $(tail -n 30 "$E2E_WORK/build.log")"
  [[ -x $E2E_WORK/bare/shell/glimmerdust ]] || fail "no program after the build"
}

backends() {
  local backend
  # gtk: the old name of linux.
  for backend in linux gtk none; do
    configure "$backend" -DGLIMMERDUST_BACKEND="$backend" -DGLIMMERDUST_TESTS=OFF -DGLIMMERDUST_BENCHMARKS=OFF ||
      fail "GLIMMERDUST_BACKEND=$backend does not configure: $(cat "$E2E_WORK/$backend.log")"
  done
  has_target linux glimmerdust || fail "linux configures no program"
  has_target gtk glimmerdust || fail "gtk (the old name of linux) configures no program"
  ! has_target none glimmerdust || fail "none (tools only) configures a program"
  has_target none glimmerdust-make-icon || fail "none configures no tools"

  ! configure misspelt -DGLIMMERDUST_BACKEND=gkt || fail "GLIMMERDUST_BACKEND=gkt configures"
  grep -q 'GLIMMERDUST_BACKEND is "gkt": choose one of linux, win32, none' "$E2E_WORK/misspelt.log" ||
    fail "no message names the choices: $(cat "$E2E_WORK/misspelt.log")"
}

# Install prefix, GLIMMERDUST_SAVER_DIR (- for the default), and what the message says.
saver_folder() {
  local name=0 prefix saver_dir expected
  while read -r prefix saver_dir expected; do
    name=$((name + 1))
    local options=(-DCMAKE_INSTALL_PREFIX="$prefix" -DGLIMMERDUST_TESTS=OFF -DGLIMMERDUST_BENCHMARKS=OFF)
    [[ $saver_dir == - ]] || options+=(-DGLIMMERDUST_SAVER_DIR="$saver_dir")
    configure "$name" "${options[@]}" || fail "$prefix $saver_dir does not configure: $(cat "$E2E_WORK/$name.log")"
    local said
    said=$(grep "^-- Glimmerdust: " "$E2E_WORK/$name.log") || fail "$prefix $saver_dir: no message"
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
