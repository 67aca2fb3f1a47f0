#!/usr/bin/env bash
# Installs what is missing, builds the two programs (nothing else), puts the
# example data in place and starts the program (the batch front end where
# there is no display).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${run_packages[@]}"

# A first build leaves the tests and benchmarks out; a build/ that test.sh
# configured keeps its settings, and only the programs are brought up to date.
options=()
[ -f "$root/build/CMakeCache.txt" ] || options=(-DDEADWOOD_TESTS=OFF -DDEADWOOD_BENCH=OFF -DDEADWOOD_FUZZ=OFF)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target deadwood deadwood-cli

datadir="$HOME/ORVE/debris"
mkdir -p "$datadir"
[ -e "$datadir/test.txt" ] || cp "$root/examples/test.txt" "$datadir/test.txt"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$root/build/app/deadwood" ]; then
  exec "$root/build/app/deadwood"
fi
echo "Нет дисплея (DISPLAY и WAYLAND_DISPLAY не заданы): считаю пример без окна, программой deadwood-cli."
echo "No display: running deadwood-cli on the example instead of the window."
exec "$root/build/cli/deadwood-cli" "$datadir/test.txt"
