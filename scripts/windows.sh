#!/usr/bin/env bash
# The Windows build from Linux: installs what is missing (mingw-w64, wine64,
# nsis, xvfb...), cross-builds deadwood.exe and deadwood-cli.exe into
# build-windows/, runs the Windows tests under wine on a virtual display in a
# fresh wine prefix that is the same whatever else the machine has installed
# (wine's own fonts only), once each, and leaves the installer
# deadwood-setup-<version>.exe and the portable zip in build-windows/.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
windows_packages=(g++ cmake make g++-mingw-w64-x86-64-posix googletest wine64 fonts-wine nsis xvfb xauth
                  libcli11-dev nlohmann-json3-dev libboost-math-dev)
install_missing "${windows_packages[@]}"
jobs=$(nproc)
((jobs > 8)) && jobs=8

out=$root/build-windows
# The Linux deadwood-cli that deadwood-cli.exe is compared with.
cmake -S "$root" -B "$out/linux-cli" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEADWOOD_GUI=OFF -DDEADWOOD_TESTS=OFF \
      -DDEADWOOD_BENCH=OFF >/dev/null
cmake --build "$out/linux-cli" -j "$jobs" --target deadwood-cli

# A wine prefix of its own, gone afterwards, the same on every machine. Under
# Xvfb there is no window manager: wine then places windows itself, and hiding
# one does not wait for a manager that never answers.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/deadwood-wine.XXXXXX")
# A UTF-8 locale, or wine cannot pass Cyrillic file names on to Linux. No
# winemenubuilder: the installer's shortcuts would become entries in this
# machine's menu (~/.local/share/applications/wine) pointing into a prefix
# that is deleted afterwards.
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
# None of this machine's fonts: Debian's wine does not find the faces of
# fonts-wine (Tahoma, Marlett, MS Sans Serif...), so every face a window asks
# for would be replaced by what fontconfig offers first, and whatever else is
# installed (TeX brings some 250 OpenType faces) would choose the fonts, and
# so wine's shaping of the text, in every test window. Wine's own TrueType
# faces go into the prefix's Fonts folder instead, as a Windows has its own.
export FONTCONFIG_FILE=$WINEPREFIX/fonts.conf
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$WINEPREFIX/fontconfig" \
  >"$FONTCONFIG_FILE"
wine=/usr/lib/wine/wine64
# Debian's wine comes without its preloader, which reserves the addresses that
# wine must find free (the shared user data at 0x7ffe0000...). With the
# address space laid out at random, about one start in a few thousand then
# fails at once with "failed to map the shared user data" (hidden by
# WINEDEBUG=-all, so a test ended with nothing on its output): every wine
# process here, the tests' included, starts without that randomness.
fixed_addresses=(setarch "$(uname -m)" --addr-no-randomize)
# The wine server keeps its socket in $TMPDIR/wine-*/server-<device>-<inode
# of the prefix>, in hex: gone with the prefix too.
server_dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  for d in "${TMPDIR:-/tmp}"/wine-*/"$server_dir"; do
    [ -d "$d" ] && rm -rf "$d" && rmdir "$(dirname "$d")" 2>/dev/null
  done
  return 0
}
trap cleanup EXIT
started=$SECONDS
"${fixed_addresses[@]}" "$wine" wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
"${fixed_addresses[@]}" "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
# A program that crashes ends at once, failing its test with wine's backtrace,
# instead of waiting in the debugger's dialog on the virtual display until the
# test's time is up.
"${fixed_addresses[@]}" "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
# reg starts a desktop (explorer.exe /desktop) with no display; left running,
# the tests' windows would open on it and never be seen. It ends with the
# last program of the prefix: wait for that.
/usr/lib/wine/wineserver -w
echo "wine prefix ready in $((SECONDS - started)) s"

# The "windows" preset: the mingw-w64 toolchain, warnings as errors, into $out.
(cd "$root" && cmake --preset windows -DDEADWOOD_LINUX_CLI="$out/linux-cli/cli/deadwood-cli" >/dev/null)
# Test discovery runs the test programs under wine, on the virtual display.
"${fixed_addresses[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" cmake --build "$out" -j "$jobs"

# The tests that do not hold on Windows skip themselves there, with the reason.
cd "$out"
"${fixed_addresses[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs"
echo "Windows tests passed in $((SECONDS - started)) s; in $out:"
ls -1 "$out"/deadwood-setup-*.exe "$out"/deadwood-*-windows-portable.zip
