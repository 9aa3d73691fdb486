#!/usr/bin/env bash
# What installing and packaging give on Linux: the Debian package's contents and fields, what
# lintian says of it, its menu entries, manual page and icons, and an install for one user alone.
#
# Usage: package-test.sh CASE CMAKE BUILD_DIR VERSION
#   build       cmake --build BUILD_DIR --target package (the other package cases read its .deb)
#   contents    the files and the control fields of the .deb
#   lintian     lintian reports no error, warning or note on the .deb
#   entry       the screensavers entry and the launcher it names, and the settings' menu entry,
#               as the package installs them
#   manual      the manual pages read without a warning, and the files they name are installed
#   icons       a square PNG of each size in the icon theme, not blank
#   per-user    cmake --install --prefix ~/.local: no entry for a launcher the hosts refuse
set -euo pipefail

case_name=${1:?case}
CMAKE=${2:?cmake}
BUILD_DIR=$(realpath "${3:?build dir}")
VERSION=${4:?version}
source "$(dirname "$0")/../e2e/e2e-lib.sh"

ICON_SIZES=(16 22 24 32 48 64 128 256)
DEB=$BUILD_DIR/glimmerdust_${VERSION}_$(dpkg --print-architecture).deb
ENTRY=usr/share/applications/screensavers/glimmerdust.desktop
SETTINGS_ENTRY=usr/share/applications/glimmerdust-settings.desktop
LAUNCHER=usr/libexec/xscreensaver/glimmerdust-saver
MANUAL=usr/share/man/man6/glimmerdust.6.gz
IDLE_MANUAL=usr/share/man/man1/glimmerdust-idle.1.gz
DOCS=usr/share/doc/glimmerdust

build_package() {
  require_tools dpkg-deb dpkg-shlibdeps
  make_workdir
  rm -f "$BUILD_DIR"/glimmerdust_*.deb
  "$CMAKE" --build "$BUILD_DIR" --target package >"$E2E_WORK/package.log" 2>&1 ||
    fail "the package target failed: $(tail -n 20 "$E2E_WORK/package.log")"
  [[ -f $DEB ]] || fail "no $DEB; made: $(ls "$BUILD_DIR"/*.deb 2>/dev/null)"
  note "built $(basename "$DEB"), $(stat -c %s "$DEB") bytes"
}

# unpack_package: the package's files under $E2E_WORK/root.
unpack_package() {
  [[ -f $DEB ]] || fail "no $DEB (the package.build test makes it)"
  make_workdir
  dpkg-deb -x "$DEB" "$E2E_WORK/root"
}

contents() {
  local listing file
  listing=$(dpkg-deb -c "$DEB" | awk '{ print $6 }' | sed 's|^\./||')
  for file in usr/bin/glimmerdust usr/bin/glimmerdust-idle "$LAUNCHER" "$ENTRY" "$SETTINGS_ENTRY" \
    usr/share/xscreensaver/config/glimmerdust.xml "$MANUAL" "$IDLE_MANUAL" "$DOCS/copyright" "$DOCS/changelog.gz" \
    usr/share/lintian/overrides/glimmerdust \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/glimmerdust.png; do
    grep -qx "$file" <<<"$listing" || fail "the package lacks /$file; it holds: $listing"
  done
  ! grep -v -e '^$' -e '^usr/' <<<"$listing" || fail "files outside /usr"

  local fields
  fields=$(dpkg-deb -f "$DEB")
  note "$fields"
  local expected
  for expected in "Package: glimmerdust" "Version: $VERSION" "Architecture: $(dpkg --print-architecture)" \
    "Section: x11" "Priority: optional" "Maintainer: The Glimmerdust developers"; do
    grep -qx "$expected" <<<"$fields" || fail "no field '$expected'"
  done
  # Depends: from the binary (GTK, Xlib and the Wayland client library among them), and the fonts.
  local depends
  depends=$(dpkg-deb -f "$DEB" Depends)
  for expected in libc6 libgtk-3-0 libx11-6 libwayland-client0 libglib2.0-0 libxext6 fonts-liberation2; do
    grep -q "\(^\|, \)$expected\( \|,\|$\)" <<<"$depends" || fail "Depends lacks $expected: $depends"
  done
  [[ -n $(dpkg-deb -f "$DEB" Description) ]] || fail "no description"

  # XScreenSaver's description names the program, and says where its settings are chosen.
  unpack_package
  local xml=$E2E_WORK/root/usr/share/xscreensaver/config/glimmerdust.xml
  require_tools xmllint
  xmllint --noout "$xml" || fail "$xml is not well-formed"
  grep -q '<screensaver name="glimmerdust" _label="Glimmerdust">' "$xml" || fail "the description names no glimmerdust"
  grep -q '<_description>' "$xml" || fail "no description text in $xml"

  # The dialog's module lies where the installed program's run path leads.
  require_tools readelf
  local runpath module
  runpath=$(readelf -d "$E2E_WORK/root/usr/bin/glimmerdust" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p')
  module=${runpath//\$ORIGIN/$E2E_WORK/root/usr/bin}/glimmerdust-gtk.so
  [[ $runpath == '$ORIGIN/'* && -f $module ]] || fail "the program's run path '$runpath' leads to no glimmerdust-gtk.so"

  # The changelog's latest entry is this version's.
  require_tools dpkg-parsechangelog
  local logged
  logged=$(gunzip -c "$E2E_WORK/root/$DOCS/changelog.gz" | dpkg-parsechangelog -l - -S Version)
  [[ $logged == "$VERSION" ]] || fail "the changelog's latest entry is $logged, not $VERSION"
}

# Errors, warnings and notes (the info level: a binary built without hardening, say) fail;
# what the package overrides, with its reason, does not.
run_lintian() {
  require_tools lintian
  [[ -f $DEB ]] || fail "no $DEB (the package.build test makes it)"
  local report
  # (--show-overrides would make overridden tags fail too.)
  report=$(lintian --display-info --fail-on error,warning,info "$DEB" 2>&1) || fail "lintian: $report"
  note "$report"
}

# expect_keys FILE: each line of standard input, "KEY VALUE", is a line KEY=VALUE of FILE.
expect_keys() {
  local key expected
  while read -r key expected; do
    grep -qx "$key=$expected" "$1" || fail "no '$key=$expected' in $1: $(cat "$1")"
  done
}

entry() {
  require_tools desktop-file-validate
  unpack_package
  local root=$E2E_WORK/root file
  for file in "$ENTRY" "$SETTINGS_ENTRY"; do
    desktop-file-validate "$root/$file" || fail "desktop-file-validate rejects /$file: $(cat "$root/$file")"
  done
  # The hosts' entry shows in MATE's menu alone.
  expect_keys "$root/$ENTRY" <<EOF
Exec "/$LAUNCHER"
TryExec /$LAUNCHER
Categories Screensaver;
OnlyShowIn MATE;
Icon glimmerdust
EOF
  [[ -x $root/$LAUNCHER ]] || fail "the launcher is not executable"
  grep -qx "program='/usr/bin/glimmerdust'" "$root/$LAUNCHER" || fail "the launcher runs: $(grep program= "$root/$LAUNCHER")"

  # The settings' entry shows in every desktop's menu, and runs the program the package installs.
  expect_keys "$root/$SETTINGS_ENTRY" <<EOF
Type Application
Exec glimmerdust /c
TryExec glimmerdust
Categories Settings;DesktopSettings;
Icon glimmerdust
EOF
  ! grep -E '^(OnlyShowIn|NotShowIn|NoDisplay|Hidden)=' "$root/$SETTINGS_ENTRY" ||
    fail "the settings' entry is kept out of some menus"
}

# Each page as lintian reads it: any warning of man's (groff's included) fails. Each path it
# names under FILES is one the package installs.
manual() {
  unpack_package
  check_manual_page "$MANUAL" 'glimmerdust - screen saver'
  check_manual_page "$IDLE_MANUAL" 'glimmerdust-idle - start the Glimmerdust screen saver when the session is idle'
}

# check_manual_page PAGE NAME_LINE: the page in the unpacked package reads cleanly, its NAME
# section is NAME_LINE, and the files under FILES are installed.
check_manual_page() {
  require_tools man
  local page=$E2E_WORK/root/$1 warnings
  [[ -f $page ]] || fail "no /$1"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "man cannot read $1: $warnings"
  [[ -z $warnings ]] || fail "man warns of $1: $warnings"
  local text path named=0
  text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
  grep -q "^ *$2" <<<"$text" || fail "no NAME line '$2': $text"
  while read -r path; do
    named=$((named + 1))
    [[ -e $E2E_WORK/root$path ]] || fail "$1 names $path, which the package lacks"
  done < <(sed -n '/^FILES/,/^[A-Z]/p' <<<"$text" | grep -o '^ *\(/usr/[^ ]*\)' | tr -d ' ')
  ((named > 0)) || fail "the FILES of $1 name no installed path: $text"
}

# Square PNGs of the size their folder names, with see-through ground and solid colour.
icons() {
  require_tools identify convert
  unpack_package
  local size png format stats
  for size in "${ICON_SIZES[@]}"; do
    png=$E2E_WORK/root/usr/share/icons/hicolor/${size}x${size}/apps/glimmerdust.png
    [[ -f $png ]] || fail "no $size x $size icon"
    format=$(identify -format '%m %w %h' "$png" 2>&1) || fail "$png does not read as a picture: $format"
    [[ $format == "PNG $size $size" ]] || fail "$png is '$format', not a PNG of $size x $size"
    # Least and most opacity, and how much the colour varies, over the whole picture.
    stats=$(convert "$png" -format '%[fx:minima.a] %[fx:maxima.a] %[fx:standard_deviation.r+standard_deviation.g+standard_deviation.b]' info: 2>&1)
    note "$size x $size: alpha min, max, colour spread: $stats"
    awk '{ exit !($1 == 0 && $2 > 0.9 && $3 > 0.05) }' <<<"$stats" ||
      fail "the $size x $size icon is blank or has no see-through ground: $stats"
  done
}

per_user() {
  make_workdir
  local prefix=$E2E_WORK/home/.local log
  log=$("$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" 2>&1) || fail "install failed: $log"
  [[ -x $prefix/bin/glimmerdust && -x $prefix/bin/glimmerdust-idle && -x $prefix/libexec/xscreensaver/glimmerdust-saver ]] ||
    fail "program or launcher missing: $(find "$prefix" -type f)"
  [[ -f $prefix/share/icons/hicolor/48x48/apps/glimmerdust.png ]] || fail "no icon in $prefix"
  [[ ! -e $prefix/share/applications/screensavers/glimmerdust.desktop ]] ||
    fail "an entry names a launcher in $prefix, which the hosts refuse to run"
  grep -q "Not installing the screensavers entry" <<<"$log" || fail "the install does not say why there is no entry: $log"
}

case $case_name in
  build) build_package ;;
  contents) contents ;;
  lintian) run_lintian ;;
  entry) entry ;;
  manual) manual ;;
  icons) icons ;;
  per-user) per_user ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
