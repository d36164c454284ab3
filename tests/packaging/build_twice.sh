#!/usr/bin/env bash
# Builds the packages twice, from two copies of this source made as two people
# would make them: at different paths, at different times (so the files'
# times differ), one under umask 022 and one under 002, with SOURCE_DATE_EPOCH
# unset. The packages must be byte for byte the same; when they are not,
# diffoscope (if installed) shows where.
#
# usage: build_twice.sh SOURCE_DIR SCRATCH deb
#        build_twice.sh SOURCE_DIR SCRATCH windows QT_PREFIX
# "deb" runs the README's commands for the Debian package; "windows" makes
# the zip and the installer against the given static Qt, which is reused,
# never built.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

source_dir=$(cd "$1" && pwd)
scratch=$2
kind=$3

# The source as it is now: the last commit, with any change to it (files git
# ignores aside) committed on top in a throwaway commit, through a private
# index so that the caller's own stays untouched. Outside a git checkout,
# the tree itself.
source_revision() {
    git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 || return 0
    local head
    head=$(git -C "$source_dir" rev-parse HEAD)
    if [ -z "$(git -C "$source_dir" --no-optional-locks status --porcelain)" ]; then
        echo "$head"
        return
    fi
    local index=$scratch/index
    cp "$(git -C "$source_dir" rev-parse --path-format=absolute --git-path index)" "$index"
    GIT_INDEX_FILE=$index git -C "$source_dir" add -A
    local tree
    tree=$(GIT_INDEX_FILE=$index git -C "$source_dir" write-tree)
    git -C "$source_dir" commit-tree -p "$head" -m "build_twice.sh: the tree as tested" "$tree"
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
first=$scratch/one/zelmoran
second=$scratch/two/at/a/deeper/path/zelmoran
copy "$first" 022
copy "$second" 002
# The second copy's files are a quarter of a century older.
find "$second" -exec touch -h -d @946684800 {} +

mapfile -t first_packages < <(build "$first" 022)
mapfile -t second_packages < <(build "$second" 002)
[ ${#first_packages[@]} -gt 0 ] || fail "the first build made no package"

different=0
for package in "${first_packages[@]}"; do
    other=$second/${package#"$first"/}
    [ -f "$other" ] || fail "the second build made no ${package#"$first"/}"
    if cmp -s "$package" "$other"; then
        echo "same: ${package#"$first"/} ($(stat -c %s "$package") bytes)"
        continue
    fi
    different=$((different + 1))
    echo "DIFFERENT: ${package#"$first"/}" >&2
    if command -v diffoscope >/dev/null; then
        diffoscope --text - --max-report-size 200000 "$package" "$other" | head -n 300 >&2 || true
    else
        echo "(install diffoscope to see what differs)" >&2
    fi
done
[ "$different" -eq 0 ] || fail "$different package(s) differ between the two builds"
rm -rf "$scratch"
