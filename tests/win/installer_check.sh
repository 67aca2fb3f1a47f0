#!/usr/bin/env bash
# The installer under wine: a silent install puts both programs, the guide and
# the uninstaller in Program Files\deadwood and the example in the data folder
# (leaving a test.txt already there alone); both programs carry the icon, the
# version and long paths; the uninstall entry names the publisher, version,
# size and icon; the Start menu has «Валеж» and a console where deadwood-cli
# works; the installed deadwood.exe fills its seven result boxes after one
# click on Старт, model 1's as the Linux build computes them; a silent
# uninstall leaves the data folder alone. Then the same for the current user
# only (/CurrentUser): the user's own folders and registry, nothing that
# needs an administrator, and each uninstaller removing its own install where
# both are.
#   installer_check.sh SETUP.exe CHECK.exe WINE LINUX_CLI EXAMPLE
set -euo pipefail
setup=$1 check=$2 wine=$3 linux_cli=$4 example=$5
: "${WINEPREFIX:?set WINEPREFIX to a prefix for the tests alone}"
drive=$WINEPREFIX/drive_c
installed=$drive/"Program Files"/deadwood
wine_user=$drive/users/$(id -un)
user_installed=$wine_user/AppData/Local/Programs/deadwood
user_menu=$wine_user/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/deadwood
data=$drive/ORVE/debris
menu=$drive/ProgramData/Microsoft/Windows/"Start Menu"/Programs/deadwood
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\deadwood'
version=${setup##*deadwood-setup-}
version=${version%.exe}
fail() { echo "FAIL: $*" >&2; exit 1; }

# install [SWITCH...]: into $installed unless told otherwise.
install() {
  local dir=$installed
  [ "${1:-}" = /CurrentUser ] && dir=$user_installed
  "$wine" "$setup" /S "$@"
  # The installer may hand over to a child; wait for the uninstaller to appear.
  for _ in $(seq 100); do [ -f "$dir/uninstall.exe" ] && return; sleep 0.2; done
  fail "no uninstall.exe in $dir after a silent install $*"
}
uninstall() {
  "$wine" "$1/uninstall.exe" /S
  for _ in $(seq 100); do [ -e "$1/deadwood.exe" ] || break; sleep 0.2; done
  [ ! -e "$1/deadwood.exe" ] || fail "uninstall left $1/deadwood.exe"
}
ask() { "$wine" "$check" "$@" | tr -d '\r'; }
# value KEY TEXT: KEY's value in key=value lines.
value() { sed -n "s/^$1=//p" <<<"$2" | head -1; }
expect() { [ "$2" = "$3" ] || fail "$1 is '$2', not '$3'"; }
windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# What Explorer, Programs and Features and Task Manager read from a program.
check_resources() {
  local r
  r=$(ask --resources "$(windows_path "$1")")
  for size in 16 32 48 256; do
    grep -q "^icon-sizes=\(.*,\)\?$size\(,.*\)\?$" <<<"$r" || fail "no ${size}px icon in $1: $r"
  done
  [ "$(value icons "$r")" -ge 1 ] || fail "Explorer finds no icon in $1"
  expect "fixed version of $1" "$(value fixed-version "$r")" "$version.0"
  expect "FileVersion of $1" "$(value FileVersion "$r")" "$version"
  expect "ProductVersion of $1" "$(value ProductVersion "$r")" "$version"
  expect "OriginalFilename of $1" "$(value OriginalFilename "$r")" "$(basename "$1")"
  [ -n "$(value FileDescription "$r")" ] || fail "no FileDescription in $1"
  expect "longPathAware of $1" "$(value longPathAware "$r")" true
}

# check_entry ROOT DIR: the uninstall entry in HKLM or HKCU for DIR.
check_entry() {
  local e dir=$2 win_dir
  win_dir=$(windows_path "$dir")
  e=$(ask --registry "$1\\$uninstall_key") || fail "no uninstall entry in $1"
  expect "$1 DisplayName" "$(value DisplayName "$e")" "Валеж (deadwood)"
  expect "$1 DisplayVersion" "$(value DisplayVersion "$e")" "$version"
  expect "$1 Publisher" "$(value Publisher "$e")" "deadwood developers"
  expect "$1 DisplayIcon" "$(value DisplayIcon "$e")" "$win_dir\\deadwood.exe,0"
  expect "$1 InstallLocation" "$(value InstallLocation "$e")" "$win_dir"
  expect "$1 UninstallString" "$(value UninstallString "$e")" "\"$win_dir\\uninstall.exe\""
  # In KiB: at least the two programs, at most the whole folder and some.
  local size programs folder
  size=$(value EstimatedSize "$e")
  programs=$(( ($(stat -c %s "$dir/deadwood.exe") + $(stat -c %s "$dir/deadwood-cli.exe")) / 1024 ))
  folder=$(du -sk "$dir" | cut -f1)
  [ -n "$size" ] && [ "$size" -ge "$programs" ] && [ "$size" -le $((folder + 64)) ] ||
    fail "$1 EstimatedSize '$size' KiB, the programs $programs KiB, the folder $folder KiB"
}

# model1_carbon TEXT: model 1's carbon in a text block of deadwood-cli.
model1_carbon() { sed -n 's/^ *Углерод (тС\/га) модель1:\? *//p' <<<"$1" | head -1; }

# check_menu MENU DIR: the Start-menu folder of the install in DIR.
check_menu() {
  local menu=$1 dir=$2 win_dir s out
  win_dir=$(windows_path "$dir")
  [ -f "$menu/Валеж.lnk" ] || fail "no «Валеж» in $menu"
  s=$(ask --shortcut "$(windows_path "$menu/Валеж.lnk")")
  expect "«Валеж» target" "$(value target "$s")" "$win_dir\\deadwood.exe"
  s=$(ask --shortcut "$(windows_path "$menu/Руководство (Guide).lnk")")
  expect "the guide's shortcut" "$(value arguments "$s")" "\"$win_dir\\Руководство.txt\""
  [ -f "$dir/Руководство.txt" ] || fail "no guide in $dir"
  # A user opens the console and types a study's command.
  out=$(ask --console "$(windows_path "$menu/Командная строка deadwood.lnk")" "deadwood-cli --seed 1 test.txt")
  echo "$out"
  expect "model 1's carbon in the console" "$(model1_carbon "$out")" "$(model1_carbon "$linux")"
}

linux=$(cd "$(dirname "$example")" && LC_ALL=C "$linux_cli" --seed 1 "$(basename "$example")")
[ -n "$(model1_carbon "$linux")" ] || fail "no model 1 carbon from the Linux build"

# A test.txt of the user's own stays as it is.
rm -rf "$installed" "$data"
mkdir -p "$data"
printf 'Л,1.5,1,2.5\r\n' > "$data/test.txt"
install
[ "$(cat "$data/test.txt")" = $'Л,1.5,1,2.5\r' ] || fail "the user's test.txt was overwritten"

# Fresh: the example is put there.
uninstall "$installed"
[ -f "$data/test.txt" ] || fail "uninstall removed the data folder's test.txt"
rm -rf "$data"
install
for f in deadwood.exe deadwood-cli.exe Руководство.txt uninstall.exe; do
  [ -f "$installed/$f" ] || fail "$f not installed"
done
[ ! -e "$installed/README.md" ] || fail "the README with the Debian build is installed as the guide"
cmp -s "$example" "$data/test.txt" || fail "the example is not in the data folder"
check_resources "$installed/deadwood.exe"
check_resources "$installed/deadwood-cli.exe"
check_entry HKLM "$installed"
check_menu "$menu" "$installed"

# The installed program, driven as a user would.
boxes=$("$wine" "$check" 'C:\Program Files\deadwood\deadwood.exe' | tr -d '\r')
echo "$boxes"
for pair in "Text9:Число пересечений" "Text10:Углерод (тС/га) модель1" "Text11:Число фрагментов/га модель1"; do
  box=${pair%%:*} caption=${pair#*:}
  want=$(sed -n "s#^ *$caption:\\? *##p" <<<"$linux" | head -1)
  got=$(sed -n "s/^$box=//p" <<<"$boxes")
  [ -n "$want" ] && [ "$got" = "$want" ] || fail "$box shows '$got', the Linux build '$want'"
done

# Uninstalling keeps the data folder and its files.
uninstall "$installed"
cmp -s "$example" "$data/test.txt" || fail "uninstall touched the data folder"
ask --registry "HKLM\\$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is left in HKLM"
[ ! -e "$menu" ] || fail "the Start-menu folder is left"

# For the current user only: no step of it needs an administrator. Starting
# the installer asks for none.
r=$(ask --resources "$(windows_path "$setup")")
expect "the installer's requested execution level" "$(value requestedExecutionLevel "$r")" highestAvailable
install /CurrentUser
[ ! -e "$installed" ] || fail "a current-user install wrote to Program Files"
ask --registry "HKLM\\$uninstall_key" >/dev/null 2>&1 && fail "a current-user install wrote to HKLM"
[ ! -e "$menu" ] || fail "a current-user install wrote to the machine's Start menu"
for f in deadwood.exe deadwood-cli.exe Руководство.txt uninstall.exe; do
  [ -f "$user_installed/$f" ] || fail "$f not installed for the current user"
done
check_entry HKCU "$user_installed"
check_menu "$user_menu" "$user_installed"
# Beside an install for all users, each uninstaller takes away its own.
install /AllUsers
uninstall "$user_installed"
ask --registry "HKCU\\$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is left in HKCU"
[ ! -e "$user_menu" ] || fail "the current user's Start-menu folder is left"
[ -f "$installed/deadwood.exe" ] || fail "uninstalling the current user's install removed the one for all users"
check_entry HKLM "$installed"
uninstall "$installed"
cmp -s "$example" "$data/test.txt" || fail "uninstall touched the data folder"
echo "installer: all checks passed"
