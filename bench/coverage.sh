#!/usr/bin/env bash
# How often the per-plot 95 % intervals hold the known stock of synthetic
# stands (deadwood-bench-stands): model 1's interval as the program gives it
# (log-normal with t(0.975, records - 1)), beside it the forms it was chosen
# over (log-normal and normal with 1.96, from the same standard error), and
# the 2.5–97.5 % range of model 2's runs; with the mean estimate over the
# known stock.
# Usage: bench/coverage.sh [BUILD_DIR [PLOTS [RUNS]]]   (default: build, 1000 plots, 100 runs)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
plots=${2:-1000}
runs=${3:-100}
cli=$build/cli/deadwood-cli
stands=$build/bench/deadwood-bench-stands
for f in "$cli" "$stands"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите с -DDEADWOOD_BENCH=ON" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "| L, m | records (mean) | figure | model 1's interval | log-normal, 1.96 | normal, 1.96 | model 1 mean / stock | model 2 runs' range | model 2 mean / stock |"
echo "|---|---|---|---|---|---|---|---|---|"
seed=1
for L in 25 100; do
  for records in 10 40 150; do
    rm -rf "$work/plots"
    read -r carbon volume surface pieces < <("$stands" "$work/plots" "$plots" "$records" "$L" "$seed")
    seed=$((seed + 1))
    "$cli" --seed 1 -n "$runs" -L "$L" --csv "$work/study.csv" "$work"/plots/*.txt >/dev/null
    # Columns by name, so the table may grow.
    awk -F, -v L="$L" -v c="$carbon" -v v="$volume" -v s="$surface" -v p="$pieces" '
      NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
      {
        n++; recs += $(col["records"])
        split("carbon volume surface pieces", q, " ")
        truth["carbon"] = c; truth["volume"] = v; truth["surface"] = s; truth["pieces"] = p
        for (k = 1; k <= 4; k++) {
          f = q[k]; t = truth[f]
          e = $(col["model1_" f]); se = $(col["model1_" f "_se"])
          lo = $(col["model1_" f "_ci_low"]); hi = $(col["model1_" f "_ci_high"])
          inProgram[f] += lo <= t && t <= hi
          if (e > 0) { w = exp(1.96 * sqrt(log(1 + (se / e) ^ 2))); inLog[f] += e / w <= t && t <= e * w }
          inNormal[f] += e - 1.96 * se <= t && t <= e + 1.96 * se
          sum1[f] += e
          inRuns[f] += $(col["model2_" f "_q025"]) <= t && t <= $(col["model2_" f "_q975"])
          sum2[f] += $(col["model2_" f])
        }
      }
      END {
        for (k = 1; k <= 4; k++) {
          f = q[k]; t = truth[f]
          printf "| %d | %.1f | %s | %.1f %% | %.1f %% | %.1f %% | %.3f | %.1f %% | %.3f |\n", L, recs / n, f,
                 100 * inProgram[f] / n, 100 * inLog[f] / n, 100 * inNormal[f] / n, sum1[f] / n / t, 100 * inRuns[f] / n, sum2[f] / n / t
        }
      }' "$work/study.csv"
  done
done
echo
echo "$plots plots of each kind, $runs runs of model 2 per plot."
