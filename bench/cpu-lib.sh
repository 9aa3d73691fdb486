# Shared by the CPU benchmarks: CPU time from /proc, waiting, and the rounds' statistics.
# Source it after setting BENCH (the script's name, for messages).

# Nanoseconds on a CPU, all threads of process $1 together (each thread's schedstat: the 10 ms
# clock ticks of utime + stime are too coarse for figures this small); 0 once it is gone.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d", sum }'; }
now_ns() { date +%s%N; }

# wait_for COMMAND...: polls every 0.1 s for 20 s, then gives up naming COMMAND.
wait_for() {
  local tries=200
  until "$@" >/dev/null 2>&1; do
    ((tries-- > 0)) || { echo "$BENCH: timed out waiting for: $*" >&2; exit 1; }
    sleep 0.1
  done
}

# awk functions over list[1..n]: median, low, high. Put "$ROUND_STATS" before a program.
ROUND_STATS='
  function median(list, n,   i, j, t, sorted) {
    for (i = 1; i <= n; i++) sorted[i] = list[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (sorted[j] < sorted[i]) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
    return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
  }
  function low(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] < m) m = list[i]; return m }
  function high(list, n,   i, m) { m = list[1]; for (i = 2; i <= n; i++) if (list[i] > m) m = list[i]; return m }
'
