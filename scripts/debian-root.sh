#!/usr/bin/env bash
# Runs a command in a fresh root of another Debian release, made with
# debootstrap from the mirror this machine's apt already uses, on a clean clone
# of this repository (with the work tree's changes), as root:
#
#   scripts/debian-root.sh 13 ./scripts/test.sh    # Debian 13's tests on 12
#   scripts/debian-root.sh 12 ./scripts/test.sh    # and Debian 12's on 13
#   scripts/debian-root.sh other ./scripts/test.sh # whichever this is not
#
# proc, sys, dev and a 1777 /dev/shm are mounted as on a real machine, and
# unmounted afterwards whatever happens. The packages the root downloads are
# kept under ~/.cache/zelmoran/debian-<release>/ (or $XDG_CACHE_HOME), so a
# second run fetches nothing it already has; the rest of that cache is the
# root's own ~/.cache/zelmoran too, so what a build keeps there (the static Qt
# for Windows) outlives the root. --keep DIR makes the root in DIR, or reuses
# it when it is there, and leaves it for the next run. --bring PATTERN copies
# what the command made at PATTERN (a glob, relative to the clone) back to the
# same place here; it may be given more than once.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

usage() {
    echo "usage: $0 [--keep DIR] [--bring PATTERN]... 12|13|bookworm|trixie|other [COMMAND...]" >&2
    exit 2
}
keep=
bring=()
while [ $# -gt 0 ]; do
    case "$1" in
    --keep)
        [ $# -ge 2 ] || usage
        keep=$(realpath -m "$2")
        shift 2
        ;;
    --bring)
        [ $# -ge 2 ] || usage
        bring+=("$2")
        shift 2
        ;;
    *) break ;;
    esac
done
wanted=${1:-}
if [ "$wanted" = other ]; then
    # The release this machine is not: 13 on 12, 12 on 13.
    case "$(. /etc/os-release && echo "${VERSION_ID:-}")" in
    12) wanted=13 ;;
    13) wanted=12 ;;
    *)
        echo "$0: 'other' is 12 or 13 on Debian 12 or 13; this is neither: name the release" >&2
        exit 2
        ;;
    esac
fi
case "$wanted" in
12 | bookworm) release=bookworm number=12 ;;
13 | trixie) release=trixie number=13 ;;
*) usage ;;
esac
shift
[ $# -gt 0 ] || set -- bash

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
        again=(${keep:+--keep "$keep"})
        for pattern in "${bring[@]}"; do again+=(--bring "$pattern"); done
        exec sudo "$0" "${again[@]}" "$number" "$@"
    fi
    echo "$0: making a Debian root needs root; run it as root (su -c '$0 $number $*')" >&2
    exit 1
fi

scripts/install-deps.sh root

# The first Debian mirror apt already uses, in either format of its sources.
first_uri() {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
        grep -oE "(https?|file)://[^ ]*/$1/?( |\$)" | head -n 1 | tr -d ' ' | sed 's|/$||' || true
}
mirror=$(first_uri debian)
mirror=${mirror:-http://deb.debian.org/debian}
security=$(first_uri debian-security)
security=${security:-${mirror%/debian}/debian-security}

shared_cache=${XDG_CACHE_HOME:-$HOME/.cache}/zelmoran
cache=$shared_cache/debian-$release
mkdir -p "$cache/archives/partial"
touch "$cache/lock" # debootstrap takes it: two at once would share its downloads

if [ -n "$keep" ]; then
    root=$keep
    mkdir -p "$root"
else
    root=$(mktemp -d /var/tmp/zelmoran-debian-$release.XXXXXX)
fi
chmod 0755 "$root" # its / must be open to its users, as a real one is
if findmnt -R -n -l -o TARGET --target "$root" | grep -qF "$root/"; then
    echo "$0: $root is in use by another run (something is mounted in it)" >&2
    exit 1
fi

unmount_all() {
    # Deepest first, so that nothing is left mounted under a removed folder.
    findmnt -R -n -l -o TARGET --target "$root" 2>/dev/null | grep -F "$root/" | sort -r |
        while read -r target; do umount -l "$target" || true; done
}
# The packages the root downloaded go back to the cache, as links where the
# two share a file system. Roots of one release made side by side share the
# cache, never one apt lock.
keep_packages() {
    [ -d "$root/var/cache/apt/archives" ] || return 0
    find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' \
        -exec cp -l -n -t "$cache/archives" {} + 2>/dev/null ||
        find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' \
            -exec cp -n -t "$cache/archives" {} + || true
}
finish() {
    local status=$?
    keep_packages
    unmount_all
    if [ -z "$keep" ] && [ -d "$root" ]; then
        # Only when nothing is mounted below it any more.
        if ! findmnt -R -n -l -o TARGET --target "$root" | grep -qF "$root/"; then
            rm -rf --one-file-system "$root"
        fi
    fi
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

if [ ! -x "$root/usr/bin/apt-get" ]; then
    echo "== debootstrap $release from $mirror"
    flock "$cache/lock" debootstrap --variant=minbase --cache-dir="$cache/archives" \
        "$release" "$root" "$mirror"
fi
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

mkdir -p "$root/var/cache/apt/archives/partial"
find "$cache/archives" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$root/var/cache/apt/archives" {} + 2>/dev/null ||
    find "$cache/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$root/var/cache/apt/archives" {} +
mount -t proc proc "$root/proc"
mount -t sysfs -o ro sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount -t tmpfs -o mode=0755,nosuid,nodev run "$root/run"
mkdir -p "$root/root/.cache/zelmoran"
mount --bind "$shared_cache" "$root/root/.cache/zelmoran"

# A clean clone, with the work tree's changes laid over it, at some depth. A
# kept root updates its clone in place and keeps the build, so that the next
# run builds only what changed.
clone=$root/work/clones/zelmoran
if [ -n "$keep" ] && [ -d "$clone/.git" ]; then
    git -C "$clone" fetch -q "$repo" HEAD
    git -C "$clone" checkout -q -f FETCH_HEAD
    git -C "$clone" clean -q -fdx -e /build
else
    rm -rf "$clone"
    mkdir -p "$(dirname "$clone")"
    git clone -q --no-hardlinks "$repo" "$clone"
fi
git ls-files -z -m -o --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar -C "$repo" --null -T - -cf - | tar -C "$clone" -xf -
git ls-files -z -d | (cd "$clone" && xargs -0 -r rm -f)

echo "== Debian $number ($release): $*"
set +e
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" CI="${CI:-}" \
    ZELMORAN_ALLOW_SKIPS="${ZELMORAN_ALLOW_SKIPS:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /work/clones/zelmoran && exec "$@"' bash "$@"
status=$?
set -e
# The test results come back beside this clone's own.
if [ -d "$clone/build/test-results" ]; then
    mkdir -p "build/debian-$number"
    rm -rf "build/debian-$number/test-results"
    cp -r "$clone/build/test-results" "build/debian-$number/test-results"
fi
for pattern in "${bring[@]}"; do
    found=0
    while IFS= read -r path; do
        found=1
        mkdir -p "$(dirname "$path")"
        rm -rf "$path"
        cp -a "$clone/$path" "$path"
        echo "== brought back: $path"
    done < <(cd "$clone" && compgen -G "$pattern" || true)
    [ "$found" = 1 ] || [ "$status" -ne 0 ] || {
        echo "$0: the command left nothing at $pattern" >&2
        status=1
    }
done
exit "$status"
