#!/usr/bin/env bash
# Builds the Windows program, its zip and its installer (scripts/build-windows.sh)
# and tests them under wine on a private X server: the core and window unit
# tests built for Windows, the installer installing and uninstalling silently,
# and the installed program used as a saver would, at 100 % and 150 %.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows-test
scripts/build-windows.sh

jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
echo "== the unit tests for Windows"
cmake --build --preset windows --parallel "$jobs"

build=$PWD/build/windows
scratch=$build/wine-session
export WINEPREFIX=$build/wine WINEDEBUG=-all
# No Mono or Gecko to offer to install: the program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb=
cleanup() {
    # Only this run's own prefix and X server.
    wineserver -k 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# A fresh prefix every run, so that nothing of an earlier run is tested.
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX" "$scratch"
mkdir -p "$scratch"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    >"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=:$(head -n 1 "$scratch/display")

echo "== a fresh wine prefix in $WINEPREFIX"
started=$SECONDS
wineboot --init >"$scratch/wineboot.log" 2>&1
wineserver -w
# The Japanese fonts of a Japanese Windows, as Debian's IPA Gothic: wine has
# none of its own.
for family in 'ＭＳ Ｐゴシック' 'MS PGothic'; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$family" /t REG_SZ \
        /d IPAPGothic /f >/dev/null
done
wineserver -w
echo "== prefix ready in $((SECONDS - started)) s"

ctest --preset windows
