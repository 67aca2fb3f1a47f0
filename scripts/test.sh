#!/usr/bin/env bash
# Installs what is missing (everything CI needs), builds everything (programs,
# tests, benchmarks) and runs every test but the exhaustive check of the
# directions (label "exhaustive"; CI runs it, see .ci/run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
# Explicitly on: a build/ that run.sh configured first has them off.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEADWOOD_TESTS=ON -DDEADWOOD_BENCH=ON >/dev/null
cmake --build "$root/build" -j "$(nproc)"
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" -LE exhaustive
