#!/usr/bin/env bash
# How fast the saver and the preview show their window, and how much memory they then hold,
# against the lightest peer, in interleaved rounds under one Xvfb: bench/map-time starts each
# program, times it from the start to its window showing (for the preview: inside a host window
# map-time made), lets it run SETTLE seconds, and reads its resident and proportional set sizes.
# Prints the median of each with the rounds' range, and the ratio to the peer of the same round.
#
# Usage: bench/saver-start.sh [BUILD_DIR]   (ROUNDS=7, SIZE=1920x1080, SETTLE=2, PEER=attraction)
set -euo pipefail

build=$(realpath "${1:-build}")
rounds=${ROUNDS:-7}
size=${SIZE:-1920x1080}
settle=${SETTLE:-2}
peer=/usr/libexec/xscreensaver/${PEER:-attraction}
saver=$build/shell/glimmerdust
map_time=$build/bench/map_time
for program in "$saver" "$map_time" "$peer"; do
  [[ -x $program ]] || { echo "saver-start: $program is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/saver-start.XXXXXX")
xvfb_pid=""
cleanup() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until [[ -s $work/display ]]; do sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
cp "$saver" "$work/glimmerdust"

: >"$work/results"
for round in $(seq 1 "$rounds"); do
  printf '%s\tglimmerdust /s\t%s\n' "$round" "$(HOME=$work "$map_time" "$settle" "$work/glimmerdust" /s)" >>"$work/results"
  printf '%s\tglimmerdust /p\t%s\n' "$round" "$(HOME=$work "$map_time" --host "$settle" "$work/glimmerdust" /p HOST)" \
    >>"$work/results"
  printf '%s\tpeer\t%s\n' "$round" "$("$map_time" "$settle" "$peer" -window -geometry "${size}+0+0")" >>"$work/results"
done

echo "$size, $rounds interleaved rounds; median [min..max]; ratios to $(basename "$peer") of the same round"
# The frame bitmap each needs: the screen's, and map-time's 320 x 200 host window's.
awk -F'\t' -v screen_kb="$(( ${size%x*} * ${size#*x} * 4 / 1024 ))" -v host_kb=$((320 * 200 * 4 / 1024)) '
  function median(list, n,   i, j, t, s) {
    for (i = 1; i <= n; i++) s[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
    return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
  }
  function range(list, n,   i, lo, hi) {
    lo = hi = list[1]; for (i = 2; i <= n; i++) { if (list[i] < lo) lo = list[i]; if (list[i] > hi) hi = list[i] }
    return sprintf("[%.1f..%.1f]", lo, hi)
  }
  { split($3, f, " "); ms[$2, $1] = f[1]; rss[$2, $1] = f[2]; pss[$2, $1] = f[3]; if ($1 > rounds) rounds = $1 }
  END {
    printf "%-16s %-24s %-26s %-26s\n", "", "window shows (ms)", "RSS (kB)", "PSS (kB)"
    split("glimmerdust /s,glimmerdust /p,peer", names, ",")
    for (n = 1; n <= 3; n++) {
      name = names[n]
      for (r = 1; r <= rounds; r++) { a[r] = ms[name, r]; b[r] = rss[name, r]; c[r] = pss[name, r] }
      printf "%-16s %7.1f %-16s %7.0f %-18s %7.0f %-18s\n", name, median(a, rounds), range(a, rounds),
             median(b, rounds), range(b, rounds), median(c, rounds), range(c, rounds)
    }
    for (n = 1; n <= 2; n++) {
      name = names[n]
      bitmap_kb = n == 1 ? screen_kb : host_kb
      for (r = 1; r <= rounds; r++) {
        a[r] = ms[name, r] / ms["peer", r]
        b[r] = rss[name, r] / rss["peer", r]
        c[r] = (rss[name, r] - bitmap_kb) / rss["peer", r]
      }
      printf "%-16s window %.2f %s x peer; RSS %.2f %s x peer; RSS less the %d kB bitmap %.2f %s x peer\n", name,
             median(a, rounds), range(a, rounds), median(b, rounds), range(b, rounds), bitmap_kb,
             median(c, rounds), range(c, rounds)
    }
  }' "$work/results"
