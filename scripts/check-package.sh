#!/usr/bin/env bash
# The Debian package as a user gets it: package.sh in a fresh clone of this
# checkout (only what is committed), the package installed with apt, both
# programs started from the PATH, the desktop entry validated, the package
# removed again. Installs into the system: run it as root or with sudo.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# package.sh in the clone installs what the package needs; the window's run here needs a display.
install_missing xvfb xauth
fail() { echo "check-package: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$root" "$work/clone"
"$work/clone/scripts/package.sh" >"$work/package.log" 2>&1 || { tail -n 40 "$work/package.log"; fail "package.sh failed"; }
debs=("$work"/clone/deadwood_*_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package made"
echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Depends

depends=$(dpkg-deb --field "$deb" Depends)
for need in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 qt6-translations-l10n; do
  tr ',' '\n' <<<"$depends" | sed 's/(.*//; s/ //g' | grep -qxF "$need" || fail "Depends lacks $need: $depends"
done

apt_get install --reinstall "$deb" >/dev/null
trap 'apt_get remove deadwood >/dev/null || true; rm -rf "$work"' EXIT

[ "$(command -v deadwood)" = /usr/bin/deadwood ] || fail "deadwood is not on the PATH"
[ "$(command -v deadwood-cli)" = /usr/bin/deadwood-cli ] || fail "deadwood-cli is not on the PATH"
example=/usr/share/deadwood/examples/test.txt
for f in "$example" /usr/share/applications/deadwood.desktop /usr/share/icons/hicolor/scalable/apps/deadwood.svg \
         /usr/share/icons/hicolor/16x16/apps/deadwood.png /usr/share/icons/hicolor/256x256/apps/deadwood.png; do
  [ -f "$f" ] || fail "not installed: $f"
done
desktop-file-validate /usr/share/applications/deadwood.desktop || fail "the desktop entry is not valid"

# The batch front end on the example.
mkdir -p "$work/plots"
cp "$example" "$work/plots/"
deadwood-cli --seed 20240611 --results "$work/plots/test.txt" >"$work/cli.out"
grep -q "^Число пересечений: 40$" "$work/cli.out" || { cat "$work/cli.out"; fail "deadwood-cli gave no result"; }
[ -s "$work/plots/Carbon_test.txt" ] || fail "deadwood-cli wrote no results file"

# The window, for a few seconds under a virtual display, in a fresh home
# folder: it must stay up, and bring the example into the data folder.
mkdir -p "$work/home"
status=0
HOME="$work/home" xvfb-run -a -s "-screen 0 1280x1024x24" timeout 5 deadwood >"$work/window.log" 2>&1 || status=$?
cat "$work/window.log"
[ "$status" -eq 124 ] || fail "deadwood under xvfb-run ended by itself with status $status"
cmp -s "$example" "$work/home/ORVE/debris/test.txt" || fail "the example was not copied into the data folder"

apt_get remove deadwood >/dev/null
trap 'rm -rf "$work"' EXIT
! command -v deadwood >/dev/null || fail "deadwood still installed after apt remove"
[ ! -e /usr/share/applications/deadwood.desktop ] || fail "the desktop entry is left after apt remove"
echo "check-package: built, installed, both programs ran, the desktop entry is valid, removed again."
