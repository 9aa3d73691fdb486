#!/bin/sh
# Run a Windows executable under 64-bit Wine, quietly, and return its exit code.
# Used as CMAKE_CROSSCOMPILING_EMULATOR so that ctest in a MinGW build dir works.
#
#   wine-run.sh program.exe [args...]
#
# Environment:
#   GLIMMERDUST_WINEPREFIX  prefix to use (default: $XDG_CACHE_HOME or
#                           $HOME/.cache, then glimmerdust/wine64-prefix)
#   GLIMMERDUST_WINE        wine loader (default: /usr/lib/wine/wine64)
#   WINEDEBUG               kept if set, otherwise -all
#   DISPLAY                 optional: without it windows are created on
#                           Wine's null driver (nothing drawn); set it (e.g.
#                           to an Xvfb) to see or screenshot them
set -eu

if [ "$#" -lt 1 ]; then
    echo "usage: $0 program.exe [args...]" >&2
    exit 2
fi

# /usr/bin/wine prefers a 32-bit loader and nags when wine32 is missing;
# our binaries are x86_64 only, so go straight to the 64-bit loader.
wine=${GLIMMERDUST_WINE:-/usr/lib/wine/wine64}
if [ ! -x "$wine" ]; then
    echo "$0: $wine not found (install the wine64 package)" >&2
    exit 127
fi
wineserver=$(dirname "$wine")/wineserver

cache=${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}
WINEPREFIX=${GLIMMERDUST_WINEPREFIX:-$cache/glimmerdust/wine64-prefix}
WINEDEBUG=${WINEDEBUG:--all}
WINEARCH=win64
WINELOADER=$wine
# winemenubuilder would write .desktop files and menus into the user's $HOME.
# winedbg on a crash either opens a modal dialog (on X or the null driver: the
# test hangs until its timeout) or, with the dialog turned off, ends the program
# with exit code 0 (a crashing test would pass). Without it the program dies
# with the fault code's low byte, e.g. 5 for an access violation.
WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEARCH WINELOADER WINEDLLOVERRIDES

# Creating a prefix takes 10-15 s and must happen once: parallel ctest
# jobs would otherwise each start wineboot on the same directory and corrupt it.
# The stamp records the Wine version because Wine silently re-runs its update
# on the first start after an upgrade, which would race in the same way.
mkdir -p "$(dirname "$WINEPREFIX")"
stamp=$WINEPREFIX/.glimmerdust-ready
# Bump the trailing tag when the prefix setup below changes.
version="$("$wine" --version 2>/dev/null || echo unknown) setup-1"
if [ "$(cat "$stamp" 2>/dev/null || true)" != "$version" ]; then
    (
        flock 9
        if [ "$(cat "$stamp" 2>/dev/null || true)" != "$version" ]; then
            # Empty overrides for mscoree/mshtml stop the Mono and Gecko
            # download dialogs, which would hang without network or display.
            if [ -f "$WINEPREFIX/system.reg" ]; then mode=-u; else mode=-i; fi
            WINEDLLOVERRIDES="mscoree,mshtml=;$WINEDLLOVERRIDES" \
                "$wine" wineboot "$mode" >/dev/null 2>&1
            # Fall back to the null display driver when DISPLAY is unset, so
            # windows, timers and message boxes work headless (nothing is
            # drawn); with a DISPLAY, X11 is used as usual.
            "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics \
                /d x11,null /f >/dev/null 2>&1
            # wineboot returns before the registry is flushed to disk.
            "$wineserver" -w
            echo "$version" > "$stamp"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# The faces the program names, so that the tests render what a Windows user
# sees rather than Wine's sans-serif fallback for every face it does not
# know: the faces of the same widths the Linux build uses (GtkFonts.cpp),
# from fonts-liberation2. Debian's fonts-wine has no "Times New Roman", and
# its "MS Sans Serif" (a raster font, and a TrueType file of bitmaps only) is
# one Wine does not draw text with. Programs read the substitutes when they start,
# so no wait for the server here (it may be busy with other tests); a stamp
# of its own lets a wrapper of an older checkout that shares the prefix find
# it ready as before.
fonts_stamp=$WINEPREFIX/.glimmerdust-fonts
fonts_version="$version fonts-1"
if [ "$(cat "$fonts_stamp" 2>/dev/null || true)" != "$fonts_version" ]; then
    (
        flock 9
        if [ "$(cat "$fonts_stamp" 2>/dev/null || true)" != "$fonts_version" ]; then
            substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
            "$wine" reg add "$substitutes" /v 'Times New Roman' /d 'Liberation Serif' /f >/dev/null 2>&1
            "$wine" reg add "$substitutes" /v 'MS Sans Serif' /d 'Liberation Sans' /f >/dev/null 2>&1
            echo "$fonts_version" > "$fonts_stamp"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

# exec so that a ctest timeout kill reaches Wine itself; Wine returns the
# program's exit code (low 8 bits).
exec "$wine" "$@"
