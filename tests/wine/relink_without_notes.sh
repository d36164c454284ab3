#!/usr/bin/env bash
# Relinks zelmoran.exe as README-Qt.txt tells a user to, against a Qt without
# the notes scripts/build-windows.sh keeps beside its own: the static Qt
# itself, seen through a folder of links that leaves the notes out. CMake
# must say that it found none and build the program alone.
#
# usage: relink_without_notes.sh SOURCE_DIR QT_PREFIX SCRATCH
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source_dir=$1 qt_prefix=$2 scratch=$3
[ -f "$qt_prefix/zelmoran/qt-build.txt" ] || fail "$qt_prefix has no notes to leave out"
rm -rf "$scratch"
mkdir -p "$scratch/qt"
for entry in "$qt_prefix"/*; do
    [ "$(basename "$entry")" = zelmoran ] || ln -s "$entry" "$scratch/qt/"
done

cd "$source_dir"
status=0
configured=$(cmake --preset windows -B "$scratch/build" -DCMAKE_PREFIX_PATH="$scratch/qt" 2>&1) ||
    status=$?
echo "$configured" | grep -i -e notes -e error || true
[ "$status" -eq 0 ] || fail "configuring against $scratch/qt failed"
grep -q "No notes of this Qt" <<<"$configured" || fail "CMake did not say that it found no notes"
cmake --build "$scratch/build" --target zelmoran
[ -s "$scratch/build/zelmoran.exe" ] || fail "no zelmoran.exe in $scratch/build"
if cmake --build "$scratch/build" --target zelmoran_windows_packages >/dev/null 2>&1; then
    fail "the packages were made without the notes they must carry"
fi
echo "relinked: $scratch/build/zelmoran.exe ($(stat -c %s "$scratch/build/zelmoran.exe") bytes)"
rm -rf "$scratch"
