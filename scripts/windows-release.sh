# Sourced by the Windows build scripts. The Windows build always takes its Qt
# from Debian 13's qt6-base source, Qt 6.8, the long-term release that
# Debian 13 carries fixes for, so that the zip and the installer come from
# the same Qt and the same patches whichever release builds them. On another
# release, the calling script runs again inside a Debian 13 root.
windows_release=13

# run_on_windows_release SCRIPT ROOT_DIR [--bring PATTERN]... : returns on
# Debian 13; elsewhere runs SCRIPT in a fresh root (or in the one kept in
# ROOT_DIR, when that is not empty) and exits with its status.
run_on_windows_release() {
    local script=$1 keep=$2
    shift 2
    if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" = "$windows_release" ]; then
        return 0
    fi
    echo "== the Windows build comes from Debian $windows_release's Qt: running $script in a Debian $windows_release root"
    exec scripts/debian-root.sh ${keep:+--keep "$keep"} "$@" "$windows_release" "$script"
}

# windows_keep_option "$@": the DIR of a leading --keep DIR, which on another
# release keeps the Debian 13 root there (or reuses it), as debian-root.sh's
# own --keep does; on Debian 13 it means nothing.
windows_keep_option() {
    case "${1:-}" in
    --keep)
        [ $# -ge 2 ] || { echo "usage: $0 [--keep DIR]" >&2; exit 2; }
        realpath -m "$2"
        ;;
    "") ;;
    *) echo "usage: $0 [--keep DIR]" >&2; exit 2 ;;
    esac
}

# windows_jobs: how many jobs the Windows builds run, the static Qt's and the
# program's: the cap the test presets give CTest (CMakePresets.json), or one
# a core on a machine with fewer cores.
windows_jobs() {
    local cap cores
    cap=$(python3 -c 'import json, sys
presets = {preset["name"]: preset for preset in json.load(sys.stdin)["testPresets"]}
print(presets["default"]["execution"]["jobs"])' <CMakePresets.json) || return
    cores=$(nproc)
    echo $((cores < cap ? cores : cap))
}
