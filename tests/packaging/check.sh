#!/usr/bin/env bash
# The packaging checks, one per first argument; CMakeLists.txt here says
# which test runs which. Each writes only below the scratch folder it is given.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            fail "$tool is missing (scripts/install-deps.sh test installs it)"
    done
}

# Files and symbolic links under a folder, relative to it, one a line.
list_tree() {
    (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

# Compares a tree with a list of expected paths, one a line.
expect_tree() {
    local root=$1 expected=$2
    if ! diff -u --label expected --label "$root" \
        <(LC_ALL=C sort "$expected") <(list_tree "$root"); then
        fail "$root does not hold exactly the expected files"
    fi
}

# The value of a "Key: value" or "Key=value" line, continuation lines included.
# Reads a desktop entry's main group only.
desktop_value() {
    local file=$1 key=$2
    awk -v key="$key" '
        /^\[/ { main = ($0 == "[Desktop Entry]"); next }
        main && index($0, key "=") == 1 { print substr($0, length(key) + 2) }
    ' "$file"
}

# Checks "name|extended regex" rows, read from standard input, against the
# values that a lookup command prints for each name.
expect_values() {
    local lookup=$1 what=$2 name pattern value failures=0
    while IFS='|' read -r name pattern; do
        [ -n "$name" ] || continue
        value=$("$lookup" "$name" || true)
        if ! grep -Eq -- "$pattern" <<<"$value"; then
            echo "FAIL: $what $name is '$value', wanted /$pattern/" >&2
            failures=$((failures + 1))
        fi
    done
    [ "$failures" -eq 0 ] || fail "$failures field(s) of $what are wrong"
}

# Exactly one .deb in a folder.
the_deb() {
    local debs=("$1"/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
        fail "expected one .deb in $1, found: ${debs[*]}"
    echo "${debs[0]}"
}

# The findings of a checker, one a line, from its output on standard input:
# what it says besides "all is well", in the words it has for each.
normalise_findings() { # TOOL
    case "$1" in
    hardening-check) # "<file>:", then " Feature: yes" or " Feature: no, ...", details tabbed in
        awk 'NR > 1 && !/: yes$/ { sub(/^[ \t]+/, ""); sub(/ \(ignored\)$/, ""); print }' ;;
    lintian) # "I: zelmoran: tag [details]"; lintian also warns that it runs as root
        awk '$0 == "running with root privileges is not recommended!" { next }
             /^[EWIPXC]: / { print $3; next } { print }' ;;
    appstreamcli) # "P: <id>:<line>: tag details", under the file's name for a tree;
        # the verdict's mark is a "?" outside a UTF-8 locale
        awk '/^[ \t]*[EWIP]: / { print $3; next }
             /^[^ \t]+ Validation (was successful|failed)/ || /^[^ \t:]+$/ || NF == 0 { next }
             { print }' ;;
    *) cat ;; # desktop-file-validate: any line at all
    esac
}

# The Debian release this runs on. Its tools, and the packages its
# dpkg-shlibdeps names, are what the package is built with and checked by.
debian_release() {
    local release
    release=$(. /etc/os-release && echo "${VERSION_ID:-}")
    [ -n "$release" ] || fail "/etc/os-release names no release"
    echo "$release"
}

# The package's version, from the project's: the same where the package
# installs on Debian 12, which is where it is built on 12; on a later release,
# whose dpkg-shlibdeps names Qt's libraries as only that release has them,
# it says for which one.
package_version() { # VERSION
    local release
    release=$(debian_release)
    if [ "$release" = 12 ]; then
        echo "$1"
    else
        echo "$1+deb$release"
    fi
}

# Runs a checker and compares its findings with those known_findings.txt
# lists for the check on this release: fails on a new one, and on a listed
# one now gone.
expect_findings() { # CHECK COMMAND...
    local check=$1 release known found new gone
    shift
    require "$1"
    release=$(debian_release)
    known=$(awk -F ' [|] ' -v check="$check" -v release="$release" '
        $1 == check && index(" " $2 " ", " " release " ") { print $3 }' \
        "$(dirname "$0")/known_findings.txt" | LC_ALL=C sort -u)
    found=$("$@" 2>&1 | normalise_findings "$(basename "$1")" | LC_ALL=C sort -u || true)
    echo "$check on Debian $release: ${found:-no findings}"
    new=$(LC_ALL=C comm -13 <(echo "$known") <(echo "$found"))
    gone=$(LC_ALL=C comm -23 <(echo "$known") <(echo "$found"))
    [ -z "$new" ] || fail "$check finds what known_findings.txt does not list:"$'\n'"$new"
    [ -z "$gone" ] || fail "known_findings.txt lists for $check what it no longer finds:"$'\n'"$gone"
}

check=$1
shift
case "$check" in
install) # BUILD_DIR PREFIX
    rm -rf "$2"
    env -u DESTDIR cmake --install "$1" --prefix "$2"
    ;;

tree) # ROOT EXPECTED_LIST
    expect_tree "$1" "$2"
    ;;

icons) # PREFIX: every PNG is as large as its folder says
    found=0
    while read -r png; do
        size=${png#*/hicolor/}
        size=${size%%/*}
        # Width and height are the big-endian words at bytes 16 and 20.
        read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
        actual="$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))x$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))"
        [ "$actual" = "$size" ] || fail "$png is $actual"
        found=$((found + 1))
    done < <(find "$1/share/icons/hicolor" -name '*.png')
    [ "$found" -gt 0 ] || fail "no PNG icons under $1/share/icons/hicolor"
    ;;

desktop-entry) # PREFIX APP_ID "SIZE...": what the validator cannot know
    prefix=$1 app_id=$2 icon_sizes=$3
    entry=$prefix/share/applications/$app_id.desktop
    [ -f "$entry" ] || fail "$entry is missing"
    lookup() { desktop_value "$entry" "$1"; }
    expect_values lookup "$entry" <<EOF_ROWS
Type|^Application$
Name|^Zelmoran$
Exec|^zelmoran$
Icon|^$app_id$
Terminal|^false$
Categories|(^|;)Office;
Categories|(^|;)Finance;
Comment|time deposit
Comment[ja]|損益分岐
EOF_ROWS
    [ -x "$prefix/bin/$(lookup Exec)" ] || fail "Exec names no installed program"
    for size in $icon_sizes; do
        [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png" ] ||
            fail "Icon has no ${size}x$size picture"
    done
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] ||
        fail "Icon has no scalable picture"
    ;;

metainfo) # PREFIX APP_ID VERSION: what the validator cannot know
    prefix=$1 app_id=$2 version=$3
    metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    [ -f "$metainfo" ] || fail "$metainfo is missing"
    lookup() {
        case "$1" in
        first-release) grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 ;;
        *) grep -o "<$1\\b[^>]*>[^<]*" "$metainfo" || true ;;
        esac
    }
    # Debian 12's AppStream knows the developers by <developer_name> only,
    # later ones by <developer> and its id.
    if [ "$(debian_release)" = 12 ]; then
        developer='developer_name|^<developer_name>.'
    else
        developer='developer|^<developer id="[a-z0-9]+(\.[a-z0-9]+)+">'
    fi
    expect_values lookup "$metainfo" <<EOF_ROWS
id|^<id>$app_id$
launchable|^<launchable type="desktop-id">$app_id\\.desktop$
metadata_license|^<metadata_license>CC0-1.0$
project_license|^<project_license>MIT$
content_rating|^<content_rating type="oars-1\\.1"/?>
summary|^<summary>Break-even
summary|^<summary xml:lang="ja">.*損益分岐
p|^<p xml:lang="ja">
$developer
first-release|^<release version="$version"$
EOF_ROWS
    ;;

deb) # BUILD_DIR DEB_DIR VERSION: builds the package
    require cpack dpkg dpkg-shlibdeps
    rm -rf "$2"
    mkdir -p "$2"
    cpack --config "$1/CPackConfig.cmake" -B "$2"
    rm -rf "$2/_CPack_Packages"
    deb=$(the_deb "$2")
    [ "$(basename "$deb")" = "zelmoran_$(package_version "$3")_$(dpkg --print-architecture).deb" ] ||
        fail "the package is named $(basename "$deb")"
    ;;

deb-contents) # DEB_DIR SCRATCH EXPECTED_LIST VERSION
    require dpkg-deb gzip
    deb=$(the_deb "$1")
    rm -rf "$2"
    dpkg-deb -x "$deb" "$2"
    expect_tree "$2" "$3"
    # Everything belongs to root, as dpkg will install it.
    if dpkg-deb -c "$deb" | awk '$2 != "root/root"' | grep .; then
        fail "files above do not belong to root/root"
    fi
    top=$(gzip -dc "$2/usr/share/doc/zelmoran/changelog.gz" | head -n 1)
    grep -q "^zelmoran ($4) " <<<"$top" || fail "the changelog starts with '$top'"
    # What the manual page points the reader to, the package holds.
    named=$(gzip -dc "$2/usr/share/man/man1/zelmoran.1.gz" | grep -o '/usr/[^ ]*' || true)
    [ -n "$named" ] || fail "the manual page names no installed file"
    for file in $named; do
        [ -f "$2$file" ] || fail "the manual page names $file, which the package does not hold"
    done
    ;;

deb-control) # DEB_DIR VERSION
    require dpkg-deb dpkg
    deb=$(the_deb "$1")
    arch=$(dpkg --print-architecture)
    version=$(package_version "$2")
    version=${version//+/\\+}
    # Debian 13 renamed QtCore for its 64-bit time (QtGui and QtWidgets kept
    # their names); dpkg-shlibdeps names it as the release it runs on has it.
    core=libqt6core6
    [ "$(debian_release)" = 12 ] || core=libqt6core6t64
    lookup() { dpkg-deb -f "$deb" "$1"; }
    expect_values lookup "$deb" <<EOF_ROWS
Package|^zelmoran$
Version|^$version$
Architecture|^$arch$
Maintainer|^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$
Section|^[a-z]+$
Depends|(^|, )$core( |,|$)
Depends|(^|, )libqt6widgets6( |,|$)
Depends|(^|, )libc6( |,|$)
Depends|(^|, )fonts-ipafont-gothic(,|$)
Recommends|^qt6-translations-l10n$
Description|^break-even calculator for foreign-currency time deposits$
Description|^ Zelmoran is a one-window desktop calculator
Description|^ Zelmoran は、円を外貨定期預金に
EOF_ROWS
    # Qt's texts in Japanese are welcome, not needed: the program works without.
    if grep -q qt6-translations <<<"$(lookup Depends)"; then
        fail "Depends names Qt's translations, which are only recommended"
    fi
    ;;

lintian) # DEB_DIR: every tag, the pedantic and experimental ones too
    deb=$(the_deb "$1")
    expect_findings lintian lintian --pedantic --display-info --display-experimental \
        --fail-on none "$deb"
    ;;

hardening) # DEB_DIR SCRATCH: the packaged program, as hardening-check sees it
    require dpkg-deb
    deb=$(the_deb "$1")
    rm -rf "$2"
    dpkg-deb -x "$deb" "$2"
    expect_findings hardening-check hardening-check --verbose "$2/usr/bin/zelmoran"
    ;;

findings) # CHECK TOOL ARGUMENTS...
    expect_findings "$@"
    ;;

*)
    fail "no check named '$check'"
    ;;
esac
