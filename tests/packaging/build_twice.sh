#!/usr/bin/env bash
# Builds the packages twice, from two copies of this source made as two people
# would make them: at different paths, at different times (so the files'
# times differ), one under umask 022 and one under 002, with SOURCE_DATE_EPOCH
# unset. The packages must be byte for byte the same; when they are not,
# diffoscope (if installed) shows where.
#
# usage: build_twice.sh SOURCE_DIR SCRATCH deb
#        build_twice.sh SOURCE_DIR SCRATCH windows QT_PREFIX [BUILT_DIR]
# "deb" runs the README's commands for the Debian package; "windows" makes
# the zip and the installer against the given static Qt, which is reused,
# never built. BUILT_DIR is a build that made them already: when it made
# them from this very source (its source-revision.txt says so), it counts as
# the first build, under the caller's umask and at its own path.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source_dir=$(cd "$1" && pwd)
scratch=$2
kind=$3

# The source as it is now, as a commit (empty outside a git checkout).
source_revision() {
    cmake -D SOURCE_DIR="$source_dir" -D INDEX="$scratch/index" \
        -P "$source_dir/cmake/source_revision.cmake"
}

# copy DEST UMASK: a clone of the revision, or a copy of the tree.
copy() {
    (
        umask "$2"
        mkdir -p "$(dirname "$1")"
        if [ -n "$revision" ]; then
            git clone --quiet --shared --no-checkout "$source_dir" "$1"
            git -C "$1" checkout --quiet --detach "$revision"
        else
            mkdir "$1"
            tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$1" -xf -
        fi
    )
}

# build DIR UMASK: the packages, whose paths it prints one a line. (A
# subshell whose failure is tested ignores set -e: hence the && chains.)
build() {
    (
        umask "$2" && cd "$1" && unset SOURCE_DATE_EPOCH &&
            case "$kind" in
            deb)
                cmake --preset app >/dev/null &&
                    cmake --build --preset app >/dev/null &&
                    (cd build/app && cpack >/dev/null) &&
                    ls "$1"/build/app/*.deb
                ;;
            windows)
                cmake --preset windows -DCMAKE_PREFIX_PATH="$qt_prefix" -DBUILD_TESTING=OFF \
                    >/dev/null &&
                    cmake --build --preset windows --target zelmoran_windows_packages >/dev/null &&
                    cat build/windows/packages.txt
                ;;
            esac
    ) || fail "building in $1 failed"
}

case "$kind" in
deb) ;;
windows)
    qt_prefix=${4:?the static Qt}
    [ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "no static Qt at $qt_prefix"
    ;;
*) fail "no packages of the kind '$kind'" ;;
esac

rm -rf "$scratch"
mkdir -p "$scratch"
revision=$(source_revision)
second=$scratch/two/at/a/deeper/path/zelmoran
built=${5:-}
if [ "$kind" = windows ] && [ -n "$built" ] && [ -n "$revision" ] &&
    [ "$(cat "$built/source-revision.txt" 2>/dev/null)" = "$revision" ]; then
    echo "first build: $built, made from $revision under umask $(umask)"
    mapfile -t first_packages <"$built/packages.txt"
    # The second build under the other umask.
    second_umask=002
    [ "$(umask)" != 0002 ] || second_umask=022
else
    first=$scratch/one/zelmoran
    copy "$first" 022
    mapfile -t first_packages < <(build "$first" 022)
    second_umask=002
fi
copy "$second" $second_umask
# The second copy's files are a quarter of a century older.
find "$second" -exec touch -h -d @946684800 {} +
mapfile -t second_packages < <(build "$second" $second_umask)
[ ${#first_packages[@]} -gt 0 ] || fail "the first build made no package"

different=0
for package in "${first_packages[@]}"; do
    name=$(basename "$package")
    other=
    for candidate in "${second_packages[@]}"; do
        [ "$(basename "$candidate")" != "$name" ] || other=$candidate
    done
    [ -f "$package" ] || fail "the first build made no $name"
    [ -n "$other" ] && [ -f "$other" ] || fail "the second build made no $name"
    if cmp -s "$package" "$other"; then
        echo "same: $name ($(stat -c %s "$package") bytes)"
        continue
    fi
    different=$((different + 1))
    echo "DIFFERENT: $name" >&2
    if command -v diffoscope >/dev/null; then
        diffoscope --text - --max-report-size 200000 "$package" "$other" | head -n 300 >&2 || true
    else
        echo "(install diffoscope to see what differs)" >&2
    fi
done
[ "$different" -eq 0 ] || fail "$different package(s) differ between the two builds"
rm -rf "$scratch"
