#!/usr/bin/env bash
# study() of the R package against deadwood-cli --jobs 1 on the same plots:
# examples/study/ (5 files) and 1000 generated plot files, the same seed, the
# same runs. Each figure is the best of five; deadwood-cli's is its whole
# process, study()'s the call inside R (R and the package already loaded).
# Usage: bench/r_study.sh [BUILD_DIR [R_LIBRARY]]
#   (defaults: build/ and build/r-library, as ./scripts/r-package.sh leaves them)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
library=${2:-$root/build/r-library}
cli=$build/cli/deadwood-cli
data=$build/bench/deadwood-bench-data
for f in "$cli" "$data"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите (cmake --build $build)" >&2; exit 1; }
done
[ -d "$library/deadwood" ] || { echo "нет пакета R в $library: сначала ./scripts/r-package.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$data" plots "$work/plots" 1000 >/dev/null

# Seconds of the best of five runs of the command.
best_of_five() {
  local best="" t0 t1 t
  for _ in 1 2 3 4 5; do
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s.%N)
    t=$(echo "$t1 - $t0" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  printf '%.4f' "$best"
}

for runs in 1 10; do
  for set in examples plots; do
    if [ $set = examples ]; then files=("$root"/examples/study/*.txt); else files=("$work"/plots/*.txt); fi
    c=$(best_of_five "$cli" --seed 1 -n $runs --jobs 1 --csv "$work/cli.csv" "${files[@]}")
    r=$(R_LIBS="$library" Rscript -e '
      suppressMessages(library(deadwood))
      args <- commandArgs(TRUE)
      runs <- as.integer(args[1]); files <- args[-1]
      best <- Inf
      for (i in 1:5) best <- min(best, system.time(study(files, runs = runs, seed = 1))[["elapsed"]])
      cat(sprintf("%.4f", best))' $runs "${files[@]}")
    echo "$set (${#files[@]} files), $runs run(s): deadwood-cli --jobs 1 ${c} s, study() ${r} s, ratio $(echo "$r / $c" | bc -l | cut -c1-4)"
  done
done
