# Sourced by the Windows build scripts. The Windows build always takes its Qt
# from Debian 13's qt6-base source, Qt 6.8, the long-term release that
# Debian 13 carries fixes for, so that the zip and the installer come from
# the same Qt and the same patches whichever release builds them. On another
# release, the calling script runs again inside a fresh Debian 13 root.
windows_release=13

# run_on_windows_release SCRIPT [--bring PATTERN]... : returns on Debian 13,
# and otherwise runs SCRIPT there and exits with its status.
run_on_windows_release() {
    local script=$1
    shift
    if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" = "$windows_release" ]; then
        return 0
    fi
    echo "== the Windows build comes from Debian $windows_release's Qt: running $script in a Debian $windows_release root"
    exec scripts/debian-root.sh "$@" "$windows_release" "$script"
}
