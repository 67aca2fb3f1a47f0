#!/usr/bin/env bash
# Model 2 against model 1 over many plausible plots: the median, least and
# largest ratio of the two carbon estimates per plot, for several transect
# lengths, from the study table of deadwood-cli.
# Usage: bench/model_ratio.sh [BUILD_DIR [PLOTS [RUNS]]]   (default: build, 30 plots, 1000 runs)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
plots=${2:-30}
runs=${3:-1000}
cli=$build/cli/deadwood-cli
data=$build/bench/deadwood-bench-data
for f in "$cli" "$data"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите (./scripts/test.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$data" plots "$work/plots" "$plots" 100

for L in 25 100 400; do
  "$cli" --seed 1 -n "$runs" -L "$L" --csv "$work/study.csv" "$work"/plots/*.txt >/dev/null
  # Columns by name, so the table may grow; Debian's awk cannot sort, sort can.
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
           { print $(col["model2_carbon"]) / $(col["model1_carbon"]) }' "$work/study.csv" |
    sort -g |
    awk -v L="$L" '{ r[NR] = $1; below += $1 < 1 }
      END {
        median = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
        printf "L %3d m: model2/model1 carbon, median %.4f (%.4f..%.4f), below 1 on %d of %d plots\n",
               L, median, r[1], r[NR], below, NR
      }'
done
