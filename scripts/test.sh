#!/usr/bin/env bash
# Installs what is missing, builds and runs every test but the exhaustive
# check of the directions (label "exhaustive"; CI runs it, see .ci/run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" -LE exhaustive
