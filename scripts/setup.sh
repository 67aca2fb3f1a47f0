#!/usr/bin/env bash
# Installs the Debian packages a build needs (only those missing). Sourced by
# run.sh (the programs' packages), package.sh (those and the packaging tools),
# test.sh (all of them), windows.sh (its own list) and check-package.sh (for
# apt_get); each then builds what it needs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The programs deadwood and deadwood-cli.
run_packages=(g++ cmake make pkgconf qt6-base-dev qt6-translations-l10n libcli11-dev libboost-math-dev)
# Besides, for the tests, benchmarks, sanitizer and fuzz builds.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libmpfr-dev clang libclang-rt-14-dev
               xvfb xauth locales)
# Besides, for the Debian package and its check.
package_packages=(librsvg2-bin desktop-file-utils dpkg-dev file)

# apt-get as root, asking nothing, waiting for another apt-get to finish.
apt_get() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"
}

# The packages named that are not installed yet, with none of their
# recommendations.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  apt_get update
  apt_get install --no-install-recommends "${missing[@]}"
}
