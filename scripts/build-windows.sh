#!/usr/bin/env bash
# Builds Zelmoran for 64-bit Windows on Debian: a static Qt from Debian's own
# qt6-base source with Debian's patches (once, into a cache outside the tree),
# then zelmoran.exe, the zip and the installer in build/windows/. Safe to run
# again; with the Qt cache in place it only rebuilds what changed. On a
# release other than the one the Windows Qt comes from, it runs in a root of
# that release and brings the two packages back.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
source scripts/windows-release.sh
keep=$(windows_keep_option "$@")
run_on_windows_release ./scripts/build-windows.sh "$keep" --bring 'build/windows/zelmoran-*-win64*'
scripts/install-deps.sh windows

jobs=$(windows_jobs)

# The host Qt provides moc, rcc and uic for the cross build, so the target Qt
# must be the very same version: take the source of the installed package.
qt_package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_package_version%%+*}
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake

# How the static Qt is configured, besides where it installs: run as it
# stands, recorded in qt-build.txt with the toolchain named as in the source
# tree, and part of the cache key.
at_least() { dpkg --compare-versions "$qt_version" ge "$1"; }
qt_configure=(
    -release -static -static-runtime
    # Qt's folders are the program's own: no path of this machine is built
    # in, and nothing outside the program's folder is looked for.
    -feature-relocatable
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-glib -no-openssl -no-vulkan -no-zstd
    -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml
    -no-feature-concurrent
    -feature-testlib
    # What the program never uses, left out so that Qt builds in less time:
    # images other than PNG, documents, MIME types, processes and shared
    # memory, dialogs other than the message box, and widgets it has none
    # of. (Qt 6.4 does not build without item views or main windows: its
    # styles and its compatibility code include their headers.)
    -no-libjpeg -no-gif -no-ico
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-movie -no-feature-mimetype
    -no-feature-process -no-feature-sharedmemory -no-feature-systemsemaphore
    -no-feature-sessionmanager -no-feature-systemtrayicon -no-feature-mdiarea
    -no-feature-statusbar -no-feature-splashscreen -no-feature-scroller
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-undocommand
    -no-feature-wizard -no-feature-colordialog -no-feature-fontdialog
    -no-feature-filedialog
    -no-feature-keysequenceedit -no-feature-lcdnumber -no-feature-dial -no-feature-toolbox
    # Debian's tarball drops the Wintab headers that tablet events need.
    -no-feature-tabletevent
    # Direct2D 1.1 only; the whole of direct2d takes the DirectWrite font
    # database with it, which the windows platform plugin still needs.
    -no-feature-direct2d1_1
)
if at_least 6.7; then
    # The Windows 11 style, which Qt picks on Windows 11, draws its shadows
    # with a graphics effect (part of graphics views) and its frames with
    # style sheets, so both stay while it is built. (The program draws in
    # the Vista style there too: choosePlatformStyle().) A unity build (Qt 6.5 and later) compiles
    # each module's sources in a few large units, which is quicker: the
    # headers are read once a unit rather than once a file.
    qt_configure+=(-unity-build)
else
    qt_configure+=(-no-feature-graphicsview -no-feature-style-stylesheet)
fi
qt_configure+=(
    -xplatform win32-g++ -qt-host-path /usr
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
qt_configure_line="configure ${qt_configure[*]//"$source_dir/"/}"
# The cache is keyed by everything that shapes the build: the source
# package, the configure line, the toolchain file and the compiler.
qt_key=$( {
    echo "$qt_package_version"
    echo "$qt_configure_line"
    cat "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
} | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zelmoran
qt_prefix=$cache/qt6-$qt_version-$qt_key

# apt-get source needs a deb-src entry; it gets one in a private apt
# configuration made from the machine's own sources, so /etc/apt stays as it is.
fetch_qt_source() {
    local into=$1 apt_dir=$cache/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts"
    : >"$apt_dir/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
    fi
    for file in /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt_dir/sources.list"
    done
    rm -f "$apt_dir"/parts/*
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/parts/$(basename "$file")"
    done
    local apt=(apt-get -o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/parts"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir" -o "Dir::Cache::archives=$apt_dir/archives"
        -o Debug::NoLocking=1)
    "${apt[@]}" update
    mkdir -p "$into"
    (cd "$into" && "${apt[@]}" source "qt6-base=$qt_package_version")
}

build_static_qt() {
    local work=$cache/qt6-$qt_version-work
    local source=$work/qt6-base-$qt_version
    if [ ! -f "$source/.zelmoran-unpacked" ]; then
        rm -rf "$work"
        fetch_qt_source "$work"
        # dpkg-source unpacks into qt6-base-<upstream version> and applies Debian's patches.
        source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
        mv "$source" "$work/qt6-base-$qt_version"
        source=$work/qt6-base-$qt_version
        touch "$source/.zelmoran-unpacked"
    fi

    local build=$work/build-$qt_key staging=$qt_prefix.partial
    rm -rf "$build" "$staging"
    mkdir -p "$build"
    echo "== Qt $qt_version for Windows: configure"
    local started=$SECONDS
    (cd "$build" && "$source/configure" -prefix "$staging" "${qt_configure[@]}")
    echo "== configured in $((SECONDS - started)) s; build with $jobs jobs"
    started=$SECONDS
    cmake --build "$build" --parallel "$jobs"
    echo "== built in $((SECONDS - started)) s"
    cmake --install "$build"
    write_qt_notes "$source" "$staging/zelmoran"
    mv "$staging" "$qt_prefix"
    rm -rf "$work"
}

# What the zip says about this Qt: its licences and how it was built.
write_qt_notes() {
    local source=$1 notes=$2
    python3 scripts/qt-licences.py "$source" "$notes/licences"
    {
        echo "package=$qt_package_version"
        echo "configure=$qt_configure_line"
    } >"$notes/qt-build.txt"
}

if [ ! -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    build_static_qt
fi
echo "== static Qt: $qt_prefix"

echo "== zelmoran.exe, the zip and the installer"
# A cache takes the toolchain's flags only when it is made, and keeps the Qt
# it found: make it anew when the toolchain file or the static Qt is newer.
fresh=()
cache_file=build/windows/CMakeCache.txt
for input in "$toolchain" "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake"; do
    [ "$cache_file" -nt "$input" ] || fresh=(--fresh)
done
cmake --preset windows "${fresh[@]}" -DCMAKE_PREFIX_PATH="$qt_prefix"
cmake --build --preset windows --parallel "$jobs" --target zelmoran_windows_packages
# The build names its packages.
while read -r file; do
    echo "${file#"$source_dir/"}: $(du -h "$file" | cut -f1)"
done <build/windows/packages.txt
