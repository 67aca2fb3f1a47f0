#!/usr/bin/env bash
# Installs what is missing (everything CI needs), builds everything (programs,
# tests, benchmarks; warnings as errors) and runs every test but the exhaustive check of the
# directions (label "exhaustive"; CI runs it, see .ci/run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
cd "$root"
# The preset sets the tests and benchmarks on explicitly (a build/ that run.sh
# configured first has them off) and makes warnings errors.
cmake --preset all >/dev/null
cmake --build --preset all -j "$(nproc)"
ctest --preset all -j "$(nproc)"
