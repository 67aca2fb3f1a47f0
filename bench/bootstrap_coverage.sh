#!/usr/bin/env bash
# How often model 2's bootstrap interval holds the known stock of synthetic
# stands (deadwood-bench-stands, pieces up to 15 m), under each edge rule:
# L 25 and 100 m, 10 and 40 records a plot on average.
# Usage: bench/bootstrap_coverage.sh [BUILD_DIR [PLOTS [RUNS [REPLICATES]]]]   (default: build, 500, 10, 100)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
plots=${2:-500}
runs=${3:-10}
replicates=${4:-100}
stands=$build/bench/deadwood-bench-stands
boot=$build/bench/deadwood-bench-bootstrap
for f in "$stands" "$boot"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите с -DDEADWOOD_BENCH=ON" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "| L, m | records (mean) | rule | log-normal from the replicates' se | replicates' 2.5–97.5 % | runs' 2.5–97.5 % | model 2 mean / stock |"
echo "|---|---|---|---|---|---|---|"
seed=31
for L in 25 100; do
  for records in 10 40; do
    rm -rf "$work/plots"
    read -r carbon _ < <("$stands" "$work/plots" "$plots" "$records" "$L" "$seed" 15)
    seed=$((seed + 1))
    for rule in clip torus buffer; do
      read -r name log percentile inruns ratio < <("$boot" "$work/plots" "$L" "$runs" "$replicates" "$rule" "$carbon")
      echo "| $L | $records | $name | $log % | $percentile % | $inruns % | $ratio |"
    done
  done
done
echo
echo "$plots plots of each kind, $runs runs of model 2 per plot, $replicates replicates of one run each; carbon."
