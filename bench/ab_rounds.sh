#!/usr/bin/env bash
# Two or more builds of deadwood-bench side by side: ROUNDS interleaved rounds,
# each binary in turn on one CPU, then the minimum and the median of the rounds
# per benchmark and binary. On a shared machine the minimum is the steadier
# figure; compare binaries within one run.
# Usage: bench/ab_rounds.sh ROUNDS FILTER BINARY...   (CPU: BENCH_CPU, default 5)
set -euo pipefail

[ $# -ge 3 ] || { echo "использование: $0 ROUNDS FILTER BINARY..." >&2; exit 2; }
rounds=$1 filter=$2
shift 2
for b in "$@"; do [ -x "$b" ] || { echo "нет $b" >&2; exit 1; }; done
cpu=${BENCH_CPU:-5}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for _ in $(seq "$rounds"); do
  for b in "$@"; do
    # JSON, not CSV: the CSV reporter aborts when the families matched carry
    # different counters (the memory benchmarks do). One key a line.
    taskset -c "$cpu" "$b" --benchmark_filter="$filter" --benchmark_min_time=0.3 --benchmark_format=json 2>/dev/null |
      awk -v bin="$b" '
        /^ *"name": / { sub(/^ *"name": "/, ""); sub(/",$/, ""); name = $0 }
        /^ *"cpu_time": / { sub(/^ *"cpu_time": /, ""); sub(/,$/, ""); print bin "\t" name "\t" $0 + 0 }' >>"$out"
  done
done

# Sorted by benchmark, binary and time: the first of a group is its minimum,
# its middle entry its median.
sort -t$'\t' -k2,2 -k1,1 -k3,3g "$out" | awk -F'\t' '
  function flush() { if (n) printf "%-34s %-40s min %10.2f  median %10.2f  (%d rounds)\n", name, bin, v[1], (n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2), n }
  $2 != name || $1 != bin { flush(); name = $2; bin = $1; n = 0 }
  { v[++n] = $3 }
  END { flush() }'
