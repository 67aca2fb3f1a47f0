#!/usr/bin/env bash
# deadwood-cli with --jobs: 200 plot files of 100 records, 100 runs each, with
# --jobs 1 and with the default (one per core), against the floor program run
# alone and once per core at the same time, measured in one go; then the peak
# resident memory for 1, 20 and 200 files.
# Usage: bench/batch_jobs.sh [BUILD_DIR]   (default: build-bench beside bench/)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-bench}
cli=$build/cli/deadwood-cli
data=$build/bench/deadwood-bench-data
floor=$build/bench/deadwood-bench-floor
for f in "$cli" "$data" "$floor"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите (cmake --build $build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "нет /usr/bin/time: apt-get install time" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$data" plots "$work/plots" 200 100
cores=$(nproc)
# About a fifteenth of the batch's work each, so both take the machine for as long.
pieces=${FLOOR_PIECES:-12000000}

wall() {  # seconds of wall time of a command
  local a b
  a=$(date +%s.%N)
  "$@" >/dev/null
  b=$(date +%s.%N)
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b - a }'
}

# Each side alone and on every core, interleaved, ROUNDS times (default 3):
# the load of a shared machine changes from one second to the next.
floorAll() {
  local a b
  a=$(date +%s.%N)
  for i in $(seq "$cores"); do "$floor" "$pieces" >/dev/null & done
  wait
  b=$(date +%s.%N)
  awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", b - a }'
}
echo "== load before: $(cut -d' ' -f1-3 /proc/loadavg), $cores cores"
ratios=()
for round in $(seq "${ROUNDS:-3}"); do
  one=$(wall "$cli" --json -n 100 --seed 1 --jobs 1 "$work"/plots/*.txt)
  floor1=$("$floor" "$pieces" | cut -d' ' -f1)
  all=$(wall "$cli" --json -n 100 --seed 1 "$work"/plots/*.txt)
  floorN=$(floorAll)
  line=$(awk -v one="$one" -v all="$all" -v f1="$floor1" -v fN="$floorN" -v n="$cores" 'BEGIN {
    cli = one / all; machine = n * f1 / fN
    printf "deadwood-cli 200 files x 100 runs: --jobs 1 %.3f s, default %.3f s, speed-up %.2f; ", one, all, cli
    printf "floor program alone %.3f s, %d at once %.3f s, the machine gives %.2f; ratio %.2f", f1, n, fN, machine, cli / machine
  }')
  echo "round $round: $line"
  ratios+=("${line##* }")
done
echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { printf "median ratio of the speed-ups: %.2f (target at least 0.8)\n", r[int((NR + 1) / 2)] }'

rss() {  # peak resident set of a command, kB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
echo "== peak RSS (kB), 10 runs per file"
for n in 1 20 200; do
  files=("$work"/plots/*.txt)
  files=("${files[@]:0:$n}")
  echo "$n files: default jobs $(rss "$cli" --json -n 10 --seed 1 "${files[@]}"), --jobs 1 $(rss "$cli" --json -n 10 --seed 1 --jobs 1 "${files[@]}")"
done
