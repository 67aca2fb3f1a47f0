#!/usr/bin/env bash
# The installer under wine: a silent install puts both programs, the guide and
# the uninstaller in Program Files\deadwood and the example in the data folder
# (leaving a test.txt already there alone); the installed deadwood.exe fills
# its seven result boxes after one click on Старт, model 1's as the Linux
# build computes them; a silent uninstall leaves the data folder alone.
#   installer_check.sh SETUP.exe CHECK.exe WINE LINUX_CLI EXAMPLE
set -euo pipefail
setup=$1 check=$2 wine=$3 linux_cli=$4 example=$5
: "${WINEPREFIX:?set WINEPREFIX to a prefix for the tests alone}"
drive=$WINEPREFIX/drive_c
installed=$drive/"Program Files"/deadwood
data=$drive/ORVE/debris
fail() { echo "FAIL: $*" >&2; exit 1; }

install() {
  "$wine" "$setup" /S
  # The installer may hand over to a child; wait for the uninstaller to appear.
  for _ in $(seq 100); do [ -f "$installed/uninstall.exe" ] && return; sleep 0.2; done
  fail "no uninstall.exe after a silent install"
}

# A test.txt of the user's own stays as it is.
rm -rf "$installed" "$data"
mkdir -p "$data"
printf 'Л,1.5,1,2.5\r\n' > "$data/test.txt"
install
[ "$(cat "$data/test.txt")" = $'Л,1.5,1,2.5\r' ] || fail "the user's test.txt was overwritten"

# Fresh: the example is put there.
"$wine" "$installed/uninstall.exe" /S
for _ in $(seq 100); do [ -e "$installed/deadwood.exe" ] || break; sleep 0.2; done
[ ! -e "$installed/deadwood.exe" ] || fail "uninstall left deadwood.exe"
[ -f "$data/test.txt" ] || fail "uninstall removed the data folder's test.txt"
rm -rf "$data"
install
for f in deadwood.exe deadwood-cli.exe README.md uninstall.exe; do
  [ -f "$installed/$f" ] || fail "$f not installed"
done
cmp -s "$example" "$data/test.txt" || fail "the example is not in the data folder"
ls "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/deadwood/deadwood.lnk" >/dev/null ||
  fail "no Start-menu shortcut"
"$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\deadwood' /v UninstallString |
  grep -q 'uninstall.exe' || fail "no uninstaller entry"

# The installed program, driven as a user would.
boxes=$("$wine" "$check" 'C:\Program Files\deadwood\deadwood.exe' | tr -d '\r')
echo "$boxes"
linux=$(cd "$data" && LC_ALL=C "$linux_cli" --seed 1 test.txt)
for pair in "Text9:Число пересечений" "Text10:Углерод (тС/га) модель1" "Text11:Число фрагментов/га модель1"; do
  box=${pair%%:*} caption=${pair#*:}
  want=$(sed -n "s#^ *$caption:\\? *##p" <<<"$linux" | head -1)
  got=$(sed -n "s/^$box=//p" <<<"$boxes")
  [ -n "$want" ] && [ "$got" = "$want" ] || fail "$box shows '$got', the Linux build '$want'"
done

# Uninstalling keeps the data folder and its files.
"$wine" "$installed/uninstall.exe" /S
for _ in $(seq 100); do [ -e "$installed/deadwood.exe" ] || break; sleep 0.2; done
[ ! -e "$installed/deadwood.exe" ] || fail "uninstall left deadwood.exe"
cmp -s "$example" "$data/test.txt" || fail "uninstall touched the data folder"
echo "installer: all checks passed"
