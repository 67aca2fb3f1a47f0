#!/usr/bin/env bash
# Builds the Debian package deadwood_<version>_<arch>.deb with CPack, in a
# build of its own (build-package/, the tests and benchmarks left out), and
# puts it in the top folder of the checkout:
#   ./scripts/package.sh && sudo apt install ./deadwood_*_amd64.deb
# Installs the Debian packages that are missing first (setup.sh lists them).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${run_packages[@]}" "${package_packages[@]}"

build="$root/build-package"
rm -rf "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DDEADWOOD_TESTS=OFF -DDEADWOOD_BENCH=OFF -DDEADWOOD_FUZZ=OFF >/dev/null
cmake --build "$build" -j "${DEADWOOD_JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB >/dev/null)

debs=("$build"/deadwood_*.deb)
rm -f "$root"/deadwood_*.deb
cp "${debs[@]}" "$root/"
for deb in "${debs[@]}"; do
  echo "$root/$(basename "$deb")"
done
