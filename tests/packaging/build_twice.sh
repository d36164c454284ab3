#!/usr/bin/env bash
# Builds the packages twice, from two copies of this source made as two people
# would make them: at different paths, at different times (so the files'
# times differ), one under umask 022 and one under 002, with SOURCE_DATE_EPOCH
# unset. The packages must be byte for byte the same; when they are not,
# diffoscope (if installed) shows where.
#
# usage: build_twice.sh SOURCE_DIR SCRATCH deb
#        build_twice.sh SOURCE_DIR SCRATCH relink QT_PREFIX
#        build_twice.sh SOURCE_DIR SCRATCH windows QT_PREFIX [BUILT_DIR]
# "deb" runs the README's commands for the Debian package, twice.
# "relink" makes the second copy and builds zelmoran.exe there as
# README-Qt.txt tells a user to relink it: against the static Qt seen through
# a folder of links that leaves out the notes scripts/build-windows.sh keeps
# beside it. CMake must say that it found none and build the program alone.
# "windows" then gives that build the notes and makes the zip and the
# installer with it (the program is built already), and compares them with a
# first build's: BUILT_DIR's, when it made them from this very source (its
# source-revision.txt says so), else a copy's of its own. The static Qt is
# reused, never built.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source_dir=$(cd "$1" && pwd)
scratch=$2
kind=$3
second=$scratch/two/at/a/deeper/path/zelmoran
# The second copy under the umask the caller's build does not have, the
# first under the caller's.
if [ "$(umask)" = 0002 ]; then
    first_umask=002 second_umask=022
else
    first_umask=022 second_umask=002
fi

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

# run_in DIR UMASK COMMAND...: runs a build step there as a user would, with
# nothing set. (A subshell whose failure is tested ignores set -e: hence &&.)
run_in() {
    local dir=$1 mask=$2
    shift 2
    (umask "$mask" && cd "$dir" && unset SOURCE_DATE_EPOCH && "$@") || fail "$* in $dir failed"
}

windows_packages() { # DIR UMASK [CMAKE OPTIONS...]: the packages' paths, one a line
    local dir=$1 mask=$2
    shift 2
    run_in "$dir" "$mask" cmake --preset windows "$@" -DBUILD_TESTING=OFF >/dev/null
    run_in "$dir" "$mask" cmake --build --preset windows --target zelmoran_windows_packages >/dev/null
    cat "$dir/build/windows/packages.txt"
}

deb_packages() { # DIR UMASK
    run_in "$1" "$2" cmake --preset app >/dev/null
    run_in "$1" "$2" cmake --build --preset app >/dev/null
    run_in "$1/build/app" "$2" cpack >/dev/null
    ls "$1"/build/app/*.deb
}

# The second copy, its files a quarter of a century older than the first's.
make_second_copy() {
    rm -rf "$scratch"
    mkdir -p "$scratch"
    revision=$(source_revision)
    copy "$second" $second_umask
    find "$second" -exec touch -h -d @946684800 {} +
    echo "$revision" >"$scratch/revision"
}

relink() {
    make_second_copy
    mkdir "$scratch/qt"
    for entry in "$qt_prefix"/*; do
        [ "$(basename "$entry")" = zelmoran ] || ln -s "$entry" "$scratch/qt/"
    done
    local configured
    configured=$(run_in "$second" $second_umask cmake --preset windows \
        -DCMAKE_PREFIX_PATH="$scratch/qt" -DBUILD_TESTING=OFF 2>&1) ||
        fail "configuring against $scratch/qt failed: $configured"
    grep "No notes of this Qt" <<<"$configured" || fail "CMake did not say that it found no notes"
    run_in "$second" $second_umask cmake --build --preset windows --target zelmoran >/dev/null
    local program=$second/build/windows/zelmoran.exe
    [ -s "$program" ] || fail "no $program"
    if (cd "$second" && cmake --build --preset windows --target zelmoran_windows_packages) \
        >/dev/null 2>&1; then
        fail "the packages were made without the notes they must carry"
    fi
    echo "relinked: $program ($(stat -c %s "$program") bytes)"
}

compare() { # FIRST_PACKAGES... -- SECOND_PACKAGES...
    local -a first_packages=() second_packages=()
    while [ "$1" != -- ]; do
        first_packages+=("$1")
        shift
    done
    shift
    second_packages=("$@")
    [ ${#first_packages[@]} -gt 0 ] || fail "the first build made no package"
    local different=0 package name other candidate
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
            diffoscope --text - --max-report-size 200000 "$package" "$other" |
                head -n 300 >&2 || true
        else
            echo "(install diffoscope to see what differs)" >&2
        fi
    done
    [ "$different" -eq 0 ] || fail "$different package(s) differ between the two builds"
}

case "$kind" in
deb)
    make_second_copy
    copy "$scratch/one/zelmoran" $first_umask
    mapfile -t first < <(deb_packages "$scratch/one/zelmoran" $first_umask)
    mapfile -t other < <(deb_packages "$second" $second_umask)
    compare "${first[@]}" -- "${other[@]}"
    rm -rf "$scratch"
    ;;
relink | windows)
    qt_prefix=${4:?the static Qt}
    [ -f "$qt_prefix/zelmoran/qt-build.txt" ] || fail "$qt_prefix has no notes of our build"
    if [ "$kind" = relink ]; then
        relink
        exit 0
    fi
    # The second build is the relinked one, made anew if the source changed.
    mkdir -p "$scratch"
    revision=$(source_revision)
    [ "$(cat "$scratch/revision" 2>/dev/null)" = "$revision" ] &&
        [ -s "$second/build/windows/zelmoran.exe" ] || relink
    built=${5:-}
    if [ -n "$built" ] && [ -n "$revision" ] &&
        [ "$(cat "$built/source-revision.txt" 2>/dev/null)" = "$revision" ]; then
        echo "first build: $built, made from $revision under umask $(umask)"
        mapfile -t first <"$built/packages.txt"
    else
        copy "$scratch/one/zelmoran" $first_umask
        mapfile -t first < <(windows_packages "$scratch/one/zelmoran" $first_umask \
            -DCMAKE_PREFIX_PATH="$qt_prefix")
    fi
    mapfile -t other < <(windows_packages "$second" $second_umask \
        -DZELMORAN_QT_NOTES="$qt_prefix/zelmoran")
    compare "${first[@]}" -- "${other[@]}"
    rm -rf "$scratch"
    ;;
*) fail "no packages of the kind '$kind'" ;;
esac
