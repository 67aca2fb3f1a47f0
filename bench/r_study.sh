#!/usr/bin/env bash
# study() of the R package against deadwood-cli on the same plots, each on
# every core (their defaults: jobs = NULL, no --jobs), and on one
# (jobs = 1, --jobs 1):
# examples/study/ (5 files) and 1000 generated plot files, the same seed, the
# same runs. Rounds alternate the two, so that a load from elsewhere falls on
# both; the minimum and the median of the rounds are printed. deadwood-cli's
# figure is its whole process, study()'s the call inside R (R and the package
# already loaded).
# Usage: bench/r_study.sh [BUILD_DIR [R_LIBRARY [ROUNDS]]]
#   (defaults: build/ and build/r-library, as ./scripts/r-package.sh leaves them; 9)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
library=${2:-$root/build/r-library}
rounds=${3:-9}
cli=$build/cli/deadwood-cli
data=$build/bench/deadwood-bench-data
for f in "$cli" "$data"; do
  [ -x "$f" ] || { echo "нет $f: сначала соберите (cmake --build $build)" >&2; exit 1; }
done
[ -d "$library/deadwood" ] || { echo "нет пакета R в $library: сначала ./scripts/r-package.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$data" plots "$work/plots" 1000 >/dev/null

# Minimum and median of the numbers on standard input.
min_median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.4f %.4f\n", v[1], v[int((NR + 1) / 2)] }'; }

for jobs in all 1; do
if [ $jobs = all ]; then clijobs=(); rjobs=NULL; else clijobs=(--jobs 1); rjobs=1; fi
for runs in 1 10; do
  for set in examples plots; do
    if [ $set = examples ]; then files=("$root"/examples/study/*.txt); else files=("$work"/plots/*.txt); fi
    : >"$work/cli.times"
    : >"$work/r.times"
    for _ in $(seq "$rounds"); do
      t0=$(date +%s.%N)
      "$cli" --seed 1 -n $runs "${clijobs[@]}" --csv "$work/cli.csv" "${files[@]}" >/dev/null 2>&1 || true
      t1=$(date +%s.%N)
      awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }' >>"$work/cli.times"
      R_LIBS="$library" Rscript -e '
        suppressMessages(library(deadwood))
        args <- commandArgs(TRUE)
        jobs <- if (args[2] == "NULL") NULL else as.integer(args[2])
        files <- args[-(1:2)]
        invisible(study(files, runs = as.integer(args[1]), seed = 1, jobs = jobs))  # warm: files in the page cache, code paged in
        t0 <- Sys.time()
        invisible(study(files, runs = as.integer(args[1]), seed = 1, jobs = jobs))
        cat(sprintf("%.6f\n", as.double(Sys.time() - t0, units = "secs")))' $runs $rjobs "${files[@]}" >>"$work/r.times"
    done
    read -r cmin cmed < <(min_median <"$work/cli.times")
    read -r rmin rmed < <(min_median <"$work/r.times")
    ratio=$(awk -v r="$rmin" -v c="$cmin" -v rm="$rmed" -v cm="$cmed" 'BEGIN { printf "%.2f (medians %.2f)", r / c, rm / cm }')
    echo "$set (${#files[@]} files), $runs run(s), jobs $jobs: deadwood-cli min ${cmin} s median ${cmed} s;" \
         "study() min ${rmin} s median ${rmed} s; ratio of minima $ratio"
  done
done
done
