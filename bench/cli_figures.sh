#!/usr/bin/env bash
# The batch figures of deadwood-cli: peak resident memory on a data file with
# gross typing errors, and wall time and pieces per second on 100 plot files.
# Usage: bench/cli_figures.sh [BUILD_DIR]   (default: build-bench beside bench/)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-bench}
cli=$build/cli/deadwood-cli
data=$build/bench/deadwood-bench-data
for f in "$cli" "$data"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите (cmake --build $build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "нет /usr/bin/time: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# GNU time's report: peak resident set and wall clock.
measure() {
  local label=$1
  shift
  /usr/bin/time -v "$@" >"$work/out" 2>"$work/time"
  local rss wall
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
  echo "$label: peak RSS $rss kB, wall $wall"
}

"$data" wide "$work/wide.txt"
"$data" spread "$work/spread.txt"
"$data" plots "$work/plots" 100 100

echo "== memory (1 run, seed 1)"
measure "example file (baseline)" "$cli" --seed 1 "$root/examples/test.txt"
measure "spread: D1, D2 up to 61 cm, lengths up to 31 m, 3000 records" "$cli" --seed 1 "$work/spread.txt"
measure "wide: D1 up to 2000 cm, lengths up to 300 m, 1000 records" "$cli" --seed 1 "$work/wide.txt"

echo "== 100 plot files of 100 records, 100 runs each (seed 1)"
start=$(date +%s.%N)
measure "100 files" "$cli" --json -n 100 --seed 1 "$work"/plots/plot*.txt
end=$(date +%s.%N)
pieces=$(grep -o '"drawn":[0-9]*' "$work/out" | awk -F: '{ s += $2 } END { printf "%d", s }')
awk -v p="$pieces" -v a="$start" -v b="$end" \
  'BEGIN { t = b - a; printf "pieces drawn %d in %.3f s: %.3g pieces/s (the JSON output included)\n", p, t, p / t }'
