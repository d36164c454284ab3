#!/usr/bin/env python3
"""Collects the licence texts of the static Qt for Windows: Qt's own and
those of the third-party code linked into Qt Core, Gui, Widgets and the
Windows platform plugin, each read from its qt_attribution.json.

usage: qt-licences.py QT_SOURCE_DIR OUTPUT_DIR
"""

import json
import sys
from pathlib import Path

# The third-party code in the modules the program links, by the Id of its
# attribution. Qt moves these files between releases (SipHash left
# src/corelib/tools for src/3rdparty/siphash in 6.5), so they are looked up
# by Id wherever they are, and an Id that is missing stops the build.
LINKED = [
    "aglfn", "blake2", "doubleconversion", "easing",
    "freetype", "freetype-bdf", "freetype-pcf", "freetype-zlib",
    "grayraster", "harfbuzz-ng", "icc-srgb-color-profile", "libpng",
    "md4", "md5", "pcre2", "pcre2-sljit", "rfc6234", "sha1", "sha3_endian",
    "sha3_keccak", "siphash", "smooth-scaling-algorithm", "tinycbor",
    "unicode-character-database", "unicode-cldr",
    # QGradient's presets, generated from WebGradients into src/gui/painting.
    "webgradients",
    "xserverhelper", "zlib",
]

QT_LICENCES = {
    "Qt-LGPL-3.0.txt": "LICENSES/LGPL-3.0-only.txt",
    # The LGPL 3 is a set of permissions added to the GPL 3.
    "Qt-GPL-3.0.txt": "LICENSES/GPL-3.0-only.txt",
}


def entries(folder):
    # Some of Qt's attribution files hold raw line breaks inside strings.
    data = json.loads((folder / "qt_attribution.json").read_text(encoding="utf-8"),
                      strict=False)
    return data if isinstance(data, list) else [data]


def text(value):
    # Qt 6.4 writes each field as a string; later releases may give a list
    # of lines (Copyright, License).
    if isinstance(value, list):
        return "\n".join(str(line).strip() for line in value)
    return (value or "").strip()


def attributions(source):
    """Every attribution in the source, by lower-case Id, with its folder."""
    found = {}
    for path in sorted(source.glob("**/qt_attribution.json")):
        for entry in entries(path.parent):
            found[entry["Id"].lower()] = (path.parent, entry)
    return found


def main():
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    for name, path in QT_LICENCES.items():
        (output / name).write_bytes((source / path).read_bytes())

    known = attributions(source)
    missing = [name for name in LINKED if name not in known]
    if missing:
        sys.exit(f"qt-licences.py: no attribution in {source} for: {', '.join(missing)}")
    index = []
    for name in LINKED:
        folder, entry = known[name]
        files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
        files = [f for f in files if f]
        if entry.get("CopyrightFile"):
            files.append(entry["CopyrightFile"])
        parts = [
            text(entry["Name"]),
            f"Used in Qt: {text(entry.get('QtUsage'))}",
            f"Licence: {text(entry.get('License'))} ({text(entry.get('LicenseId'))})",
            "",
            text(entry.get("Copyright")),
        ]
        for file in files:
            parts += ["", "-" * 72, "", (folder / file).read_text(encoding="utf-8",
                                                                  errors="replace").strip()]
        name = f"{entry['Id']}.txt"
        (output / name).write_text("\n".join(parts) + "\n", encoding="utf-8")
        index.append(f"{name}: {text(entry['Name'])} ({text(entry.get('LicenseId')) or text(entry.get('License'))})")
    (output / "INDEX.txt").write_text("\n".join(index) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
