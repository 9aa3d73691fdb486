#!/bin/sh
# Runs a GoogleTest program under Wine once for all its cases, and answers each case's ctest
# test from that run: starting a Wine process takes seconds, most cases take milliseconds.
#
#   wine-gtest-once.sh LOG --whole SECONDS PROGRAM.exe
#       the whole program (cut off after SECONDS), its output kept in LOG when it ended as
#       GoogleTest ends: 0, or 1 with failed cases. After a crash or a hang there is no LOG.
#   wine-gtest-once.sh LOG PROGRAM.exe --gtest_filter=CASE --gtest_also_run_disabled_tests
#       CASE's output from LOG, exit 0 if it passed or was skipped, 1 if it failed. If LOG does
#       not hold CASE from start to end, CASE runs alone, so a crash shows in its own case.
#   wine-gtest-once.sh LOG PROGRAM.exe [ARGS...]
#       anything else (the listing of the cases) runs as cmake/wine-run.sh runs it.
#
# A LOG answers only the ctest run that made it (ctest's process id and start time head it):
# a case run without its whole run, or after an interrupted one, never reads an old outcome.
set -eu

here=$(dirname "$0")
log=$1
shift

ctest_run() {
    # Field 22 of /proc/PID/stat is the start time; the name before it may hold spaces.
    echo "ctest run $PPID $(sed 's/.*) //' "/proc/$PPID/stat" | cut -d ' ' -f 20)"
}

if [ "${1:-}" = --whole ]; then
    seconds=$2
    program=$3
    rm -f "$log"
    ctest_run >"$log.part"
    # Plain, complete lines whatever GTEST_COLOR or GTEST_BRIEF say: the cases are read from them.
    code=0
    timeout -k 10 "$seconds" "$here/wine-run.sh" "$program" --gtest_color=no --gtest_brief=0 \
        >>"$log.part" 2>&1 || code=$?
    if [ "$code" = 0 ] || { [ "$code" = 1 ] && grep -q '^\[  FAILED  \] [0-9]* tests\{0,1\}, listed below:' "$log.part"; }; then
        mv "$log.part" "$log"
    else
        cat "$log.part"
        rm -f "$log.part"
        if [ "$code" = 124 ]; then
            echo "$program did not end within $seconds s: its cases run alone"
        else
            echo "$program ended with code $code: its cases run alone"
        fi
    fi
    exit 0
fi

if [ "$#" = 3 ] && [ "$3" = --gtest_also_run_disabled_tests ] && [ -f "$log" ] &&
    [ "$(head -n 1 "$log")" = "$(ctest_run)" ]; then
    case $2 in
    --gtest_filter=*)
        code=0
        # The case's lines, from its RUN line to the line that ends it (the test's name, then
        # its time or its parameter); exit 3 when the log has no end of it.
        awk -v name="${2#--gtest_filter=}" '
            function ended(mark) {
                return index($0, mark name) == 1 && substr($0, length(mark name) + 1, 1) ~ /^[ ,]?$/
            }
            BEGIN { result = 3 }
            { sub(/\r$/, "") }
            $0 == "[ RUN      ] " name { inside = 1 }
            inside { lines = lines $0 "\n" }
            inside && (ended("[       OK ] ") || ended("[  SKIPPED ] ")) { result = 0; exit }
            inside && ended("[  FAILED  ] ") { result = 1; exit }
            END { if (result != 3) printf "%s", lines; exit result }
        ' "$log" || code=$?
        [ "$code" = 3 ] || exit "$code"
        ;;
    esac
fi
exec "$here/wine-run.sh" "$@"
