#!/usr/bin/env bash
# Installs what Zelmoran needs from Debian's packages, on Debian 12 or 13: "run"
# for building, running and packaging the calculator, "test" for the whole test
# suite as well, "windows" for the Windows build, "windows-test" for its tests
# under wine and "root" for a root of the other release. Installs nothing when
# everything is already there, so it is safe to run again.
set -euo pipefail

run_packages=(
    build-essential cmake ninja-build
    qt6-base-dev libgl-dev
    fonts-ipafont-gothic  # the Japanese font the boxes fall back to
    qt6-translations-l10n # Qt's own texts, such as the boxes' context menus, in Japanese
    dpkg-dev              # dpkg-shlibdeps, for building the .deb
    file                  # cpack asks it what each file of the .deb is
    git                   # the last commit dates the packages' files
)
test_packages=(
    libbenchmark-dev
    xvfb xauth x11-utils xdotool imagemagick
    libxcb1-dev libxcb-damage0-dev pkgconf # the start-up benchmark's map timer
    clang libclang-rt-dev valgrind
    desktop-file-utils appstream lintian file
    devscripts # hardening-check
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-x11
    locales # localedef, for the C library rows of the locale tests
    fonts-noto-cjk # the other Japanese font of Linux desktops, much taller
    fonts-dejavu-core # a sans-serif without Japanese glyphs, which Noto then draws
    qt6ct # the desktop's scheme and font changed while the window is open
    ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6 # typing through mozc
    dbus-bin # dbus-monitor, which hears the compositions mozc sends
    weston qt6-wayland # the window on a headless Wayland compositor
    orca speech-dispatcher espeak-ng openbox procps # listening to the window with Orca
    libnss-wrapper # names the user of its own that mozc and Orca run as under root
)
windows_packages=(
    cmake ninja-build perl python3
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    qt6-base-dev  # the host tools of the cross-built Qt: moc, rcc, uic
    dpkg-dev      # apt-get source unpacks Qt's source with Debian's patches
    qt6-translations-l10n # Qt's Japanese, built into the program
    icoutils nsis # the icon file and the installer
    git           # the source it ships, and the date of its files, are the last commit
)
windows_test_packages=(
    wine wine64 xvfb xauth x11-utils xdotool xclip imagemagick
    fonts-ipafont-gothic # wine has no Japanese font of its own
)

root_packages=(
    debootstrap git
)

case "${1:-}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
windows) wanted=("${windows_packages[@]}") ;;
windows-test) wanted=("${windows_packages[@]}" "${windows_test_packages[@]}") ;;
root) wanted=("${root_packages[@]}") ;;
*)
    echo "usage: $0 run|test|windows|windows-test|root" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "$0: these Debian packages are missing, and installing them needs root:" >&2
        echo "    ${missing[*]}" >&2
        echo "Run as root, then this command again:" >&2
        echo "    su -c '$(realpath "$0") $1'" >&2
        exit 1
    fi
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
