#!/usr/bin/env bash
# Model 2's mean over the known stock of synthetic stands (deadwood-bench-stands)
# under each edge rule (deadwood-bench-edge): L 25 and 100 m, pieces up to
# 5 m (short) and up to 15 m (long), 40 records a plot on average.
# Usage: bench/edge_bias.sh [BUILD_DIR [PLOTS [RUNS]]]   (default: build, 1000 plots, 20 runs)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
plots=${2:-1000}
runs=${3:-20}
stands=$build/bench/deadwood-bench-stands
edge=$build/bench/deadwood-bench-edge
for f in "$stands" "$edge"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите с -DDEADWOOD_BENCH=ON" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "| L, m | pieces up to | rule | carbon / stock | volume / stock | surface / stock | pieces dropped per run |"
echo "|---|---|---|---|---|---|---|"
seed=11
for L in 25 100; do
  for longest in 5 15; do
    rm -rf "$work/plots"
    read -r carbon volume surface _ < <("$stands" "$work/plots" "$plots" 40 "$L" "$seed" "$longest")
    seed=$((seed + 1))
    "$edge" "$work/plots" "$L" "$runs" | while read -r rule c v s _ drops; do
      awk -v L="$L" -v l="$longest" -v r="$rule" -v c="$c" -v v="$v" -v s="$s" -v d="$drops" \
          -v tc="$carbon" -v tv="$volume" -v ts="$surface" \
          'BEGIN { printf "| %d | %d m | %s | %.4f | %.4f | %.4f | %.0f |\n", L, l, r, c / tc, v / tv, s / ts, d }'
    done
  done
done
echo
echo "$plots plots of each kind, $runs runs of model 2 per plot, every plot the same seed under each rule."
