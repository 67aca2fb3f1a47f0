#!/usr/bin/env bash
# How often a stock's symmetric and log-normal intervals hold the known mean of
# synthetic stratified studies whose small stratum dominates
# (deadwood-bench-positive); the table in docs/studies.md.
# Usage: bench/positive_interval.sh [BUILD_DIR [REPLICATES [SEED]]]   (default: build, 20000, 35)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
replicates=${2:-20000}
seed=${3:-35}
positive=$build/bench/deadwood-bench-positive
[ -x "$positive" ] || { echo "нет $positive: сначала соберите с -DDEADWOOD_BENCH=ON" >&2; exit 1; }
"$positive" "$replicates" "$seed"
