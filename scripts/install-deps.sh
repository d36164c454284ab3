#!/usr/bin/env bash
# Installs what Zelmoran needs from Debian's packages: "run" for building and
# running the calculator, "test" for the whole test suite as well, "windows"
# for the Windows build and "windows-test" for its tests under wine. Installs
# nothing when everything is already there, so it is safe to run again.
set -euo pipefail

run_packages=(
    build-essential cmake ninja-build
    qt6-base-dev libgl-dev
    fonts-ipafont-gothic  # the Japanese font the boxes fall back to
    qt6-translations-l10n # Qt's own texts, such as the boxes' context menus, in Japanese
    dpkg-dev              # dpkg-shlibdeps, for building the .deb
)
test_packages=(
    libbenchmark-dev
    xvfb xauth x11-utils xdotool imagemagick
    libxcb1-dev libxcb-damage0-dev pkgconf # the start-up benchmark's map timer
    clang libclang-rt-14-dev valgrind
    desktop-file-utils appstream lintian file
    devscripts # hardening-check
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-x11
    locales # localedef, for the C library rows of the locale tests
    fonts-noto-cjk # the other Japanese font of Linux desktops, much taller
    fonts-dejavu-core # a sans-serif without Japanese glyphs, which Noto then draws
    qt6ct # the desktop's scheme and font changed while the window is open
    ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6 # typing through mozc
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
)
windows_test_packages=(
    wine wine64 xvfb xauth x11-utils xdotool xclip imagemagick
    fonts-ipafont-gothic # wine has no Japanese font of its own
)

case "${1:-}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
windows) wanted=("${windows_packages[@]}") ;;
windows-test) wanted=("${windows_packages[@]}" "${windows_test_packages[@]}") ;;
*)
    echo "usage: $0 run|test|windows|windows-test" >&2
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
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
