#!/usr/bin/env python3
"""Collects the licence texts of the static Qt for Windows: Qt's own and
those of the third-party code linked into Qt Core, Gui, Widgets and the
Windows platform plugin, each read from its qt_attribution.json.

usage: qt-licences.py QT_SOURCE_DIR OUTPUT_DIR
"""

import json
import sys
from pathlib import Path

# Folders whose attributions cover code in the modules the program links.
LINKED = [
    "src/3rdparty/blake2",
    "src/3rdparty/double-conversion",
    "src/3rdparty/easing",
    "src/3rdparty/freetype",
    "src/3rdparty/harfbuzz-ng",
    "src/3rdparty/icc",
    "src/3rdparty/libpng",
    "src/3rdparty/md4",
    "src/3rdparty/md5",
    "src/3rdparty/pcre2",
    "src/3rdparty/rfc6234",
    "src/3rdparty/sha1",
    "src/3rdparty/sha3",
    "src/3rdparty/tinycbor",
    "src/3rdparty/zlib",
    "src/corelib/text",
    "src/corelib/tools",
    "src/gui/painting",
    "src/gui/text",
    # QGradient's presets, generated from WebGradients into src/gui/painting.
    "util/gradientgen",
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


def main():
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    for name, path in QT_LICENCES.items():
        (output / name).write_bytes((source / path).read_bytes())

    index = []
    for relative in LINKED:
        folder = source / relative
        for entry in entries(folder):
            files = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
            files = [f for f in files if f]
            if entry.get("CopyrightFile"):
                files.append(entry["CopyrightFile"])
            parts = [
                f"{entry['Name']}",
                f"Used in Qt: {entry.get('QtUsage', '').strip()}",
                f"Licence: {entry.get('License', '').strip()} ({entry.get('LicenseId', '')})",
                "",
                entry.get("Copyright", "").strip(),
            ]
            for file in files:
                parts += ["", "-" * 72, "", (folder / file).read_text(encoding="utf-8",
                                                                      errors="replace").strip()]
            name = f"{entry['Id']}.txt"
            (output / name).write_text("\n".join(parts) + "\n", encoding="utf-8")
            index.append(f"{name}: {entry['Name']} ({entry.get('LicenseId', entry.get('License', ''))})")
    (output / "INDEX.txt").write_text("\n".join(index) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
