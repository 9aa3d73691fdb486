#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Glimmerdust need, when any
# is missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  # build
  g++ cmake make pkg-config libgtk-3-dev libx11-dev libxext-dev libxrandr-dev
  # the Wayland backend: the client library, wayland-scanner and xdg-shell's description
  libwayland-dev libwayland-bin wayland-protocols
  # the Debian package: its Depends come from dpkg-shlibdeps, which CPack runs on what file finds
  dpkg-dev file
  # tests and benchmarks; the package's tests validate its entries and description, check it
  # with lintian and read its manual page with man
  googletest libgtest-dev libbenchmark-dev desktop-file-utils libxml2-utils lintian man-db
  # the credits' "Times New Roman", metric-compatible (GTK, and the Wine tests' prefix)
  fonts-liberation2
  # the error box's icon (GTK depends on it too)
  adwaita-icon-theme
  # end-to-end tests under a virtual X server; pango-view renders reference text; dbus-launch,
  # as on a desktop, lets GTK start a session bus where there is none (the saver must not);
  # dbus-run-session (dbus-daemon) gives each dialog test a session bus of its own
  xvfb xdotool x11-utils imagemagick pango1.0-tools dbus-x11 dbus-daemon
  # a real window manager, and a nested X server that can change its size, for the tests
  openbox xserver-xephyr
  # a Wayland desktop for the tests: a headless sway with its background, screenshots, keys,
  # and jq to read its tree of windows
  sway swaybg grim wtype jq
  # the Wayland benchmark's X11 side: Xwayland in the same sway, opened to root by xhost
  xwayland x11-xserver-utils
  # glimmerdust-idle's desktops: GNOME's compositor (headless, gdbus to reach it), KDE's, and
  # XScreenSaver to step aside for
  mutter libglib2.0-bin kwin-wayland xscreensaver
)
if [[ "${GLIMMERDUST_WINDOWS:-1}" == 1 ]]; then
  # the Windows build and its tests under Wine
  packages+=(g++-mingw-w64-x86-64-posix wine64 wine libwine)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
