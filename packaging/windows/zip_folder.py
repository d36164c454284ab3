#!/usr/bin/env python3
"""Zips a folder the same way every time: its entries sorted by name, every
one dated at the given time, folders 0755 and files 0644 whatever the umask,
and no owner recorded. The folder itself is the zip's top folder.

usage: zip_folder.py FOLDER ZIP EPOCH
"""

import sys
import time
import zipfile
from pathlib import Path

# A zip cannot date anything before 1980.
ZIP_EPOCH = 315532800


def entry(name, epoch, mode):
    info = zipfile.ZipInfo(name, date_time=time.gmtime(max(epoch, ZIP_EPOCH))[:6])
    info.create_system = 3  # Unix, so that unzip there gives the modes
    info.external_attr = mode << 16
    return info


def folder_entry(name, epoch):
    info = entry(name + "/", epoch, 0o40755)
    info.external_attr |= 0x10  # the MS-DOS folder flag, for Windows
    return info


def main():
    folder, zip_path, epoch = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    paths = sorted(folder.rglob("*"), key=lambda p: p.relative_to(folder).as_posix())
    partial = zip_path.with_name(zip_path.name + ".partial")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as out:
        out.writestr(folder_entry(folder.name, epoch), b"")
        for path in paths:
            name = f"{folder.name}/{path.relative_to(folder).as_posix()}"
            if path.is_dir():
                out.writestr(folder_entry(name, epoch), b"")
            else:
                out.writestr(entry(name, epoch, 0o100644), path.read_bytes(),
                             compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    partial.replace(zip_path)


if __name__ == "__main__":
    main()
