"""The installer and its uninstaller under wine, silently (/S), for all users,
for the current user, or with no switch (the current user too): the program,
its licences, the Start-menu entry with its description and the uninstall
key with its values appear, every program asks Windows for no rights
(asInvoker), and the uninstaller takes away what was installed and nothing
a user put beside it."""

import argparse
import functools
import re
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from winesession import (SKIP, UNINSTALL_KEY, environment_ready, prefix, registry_value,
                         registry_values, wait_for_idle_prefix, wine)
from xsession import call, report

CURRENT_USER = {
    "folder": "drive_c/users/{user}/AppData/Local/Programs/Zelmoran",
    "menu": "drive_c/users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/"
            "Zelmoran.lnk",
    "root": "HKCU",
    "switch": "/CurrentUser",
}
# Where each mode puts things, as paths in the prefix and a registry root.
MODES = {
    "all-users": {
        "switch": "/AllUsers",
        "folder": "drive_c/Program Files/Zelmoran",
        "menu": "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelmoran.lnk",
        "root": "HKLM",
    },
    "current-user": CURRENT_USER,
    # What a double click does: for the current user, asking nobody for rights.
    "default": {**CURRENT_USER, "switch": None},
}
INSTALLED = ["zelmoran.exe", "README.txt", "LICENSE.txt", "README-Qt.txt",
             "licences/Qt-LGPL-3.0.txt", "licences/INDEX.txt", "source/zelmoran-*-source.tar.gz",
             "uninstall.exe"]
# What a user might keep in the program's folder, which an uninstaller must
# leave: a file of their own, and one in a folder named as one of ours.
USERS_OWN = ["notes.txt", "source/my-changes.patch"]
# Words a search of the Start menu should find the program by.
DESCRIPTION_WORDS = ["外貨", "計算", "time deposit"]


@functools.cache
def wine_user():
    return wine("cmd", "/c", "echo %USERNAME%").stdout.strip()


def paths(mode):
    where = {key: str(value).format(user=wine_user()) for key, value in MODES[mode].items()}
    return prefix() / where["folder"], prefix() / where["menu"], where["root"]


def shortcut_description(lnk):
    """The description (NAME_STRING) of a shell link, as [MS-SHLLINK] lays it out."""
    data = lnk.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    position = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        position += 2 + struct.unpack_from("<H", data, position)[0]
    if flags & 0x2:  # HasLinkInfo
        position += struct.unpack_from("<I", data, position)[0]
    if not flags & 0x4:  # HasName
        return None
    count = struct.unpack_from("<H", data, position)[0]
    text = data[position + 2:position + 2 + count * (2 if flags & 0x80 else 1)]
    # Wine counts the terminating null in, as Windows does not.
    return text.decode("utf-16-le" if flags & 0x80 else "latin-1").rstrip("\0")


def execution_levels(program):
    """The execution levels a program's manifest asks Windows for."""
    result = call(["wrestool", "-x", "--raw", "-t", "24", str(program)], check=False, text=False)
    if result.returncode != 0 or not result.stdout:
        return None
    root = ET.fromstring(result.stdout)
    return [e.get("level") for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]


def version_languages(program):
    listing = call(["wrestool", "-l", "-t", "16", str(program)]).stdout
    return sorted(int(n) for n in re.findall(r"--language=(\d+)", listing))


def check_programs(setup, folder, failures):
    for program in (Path(setup), folder / "zelmoran.exe", folder / "uninstall.exe"):
        levels = execution_levels(program)
        print(f"{program.name} asks for {levels}")
        if levels != ["asInvoker"]:
            failures.append(f"{program.name}'s manifest asks for {levels}, not asInvoker")
    languages = version_languages(setup)
    if languages != [1033, 1041]:
        failures.append(f"the installer's version information is in languages {languages}, "
                        "not English (1033) and Japanese (1041)")


def check_uninstall_entry(root, folder, version, failures):
    values = registry_values(root, UNINSTALL_KEY)
    print(f"{root} uninstall entry: {values}")
    installed = sum(p.stat().st_size for p in folder.rglob("*") if p.is_file()
                    and p.name != "uninstall.exe")
    expected = {
        "DisplayName": lambda v: v == "Zelmoran",
        "DisplayVersion": lambda v: v == version,
        "Publisher": bool,
        "InstallLocation": lambda v: v and v.replace("\\", "/").lower().endswith(
            "/".join(folder.parts[-2:]).lower()),
        "UninstallString": lambda v: v and "uninstall.exe" in v,
        "QuietUninstallString": lambda v: v and v.endswith("/S"),
        # In KiB; Settings shows it as the program's size.
        "EstimatedSize": lambda v: v and abs(int(v, 16) * 1024 - installed) < installed / 20,
        "NoModify": lambda v: v == "0x1",
    }
    for name, right in expected.items():
        if not right(values.get(name)):
            failures.append(f"the uninstall entry's {name} is {values.get(name)!r}"
                            + (f" for {installed} bytes installed" if name == "EstimatedSize"
                               else ""))


def install(setup, mode, version, failures):
    folder, menu, root = paths(mode)
    switch = MODES[mode]["switch"]
    wine(setup, "/S", *([switch] if switch else []), timeout=300)
    wait_for_idle_prefix()
    missing = [name for name in INSTALLED if not any(p.is_file() for p in folder.glob(name))]
    if missing:
        failures.append(f"{mode}: not installed in {folder}: {missing}")
        return
    if not menu.is_file():
        failures.append(f"{mode}: no Start-menu entry at {menu}")
    else:
        description = shortcut_description(menu) or ""
        print(f"{mode}: the Start-menu entry says {description!r}")
        absent = [word for word in DESCRIPTION_WORDS if word not in description]
        if absent:
            failures.append(f"{mode}: the Start-menu entry's description {description!r} "
                            f"lacks {absent}")
    check_uninstall_entry(root, folder, version, failures)
    check_programs(setup, folder, failures)
    print(f"{mode}: installed in {folder}")


def uninstall(mode, failures):
    folder, menu, root = paths(mode)
    command = registry_value(root, UNINSTALL_KEY, "QuietUninstallString")
    if not command:
        failures.append(f"{mode}: nothing to uninstall")
        return
    for name in USERS_OWN:
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_text("the user's own\n")
    program, switches = re.fullmatch(r'"([^"]+)"\s*(.*)', command).groups()
    # The uninstaller copies itself away and runs from there; wait for both.
    wine(program, *switches.split(), timeout=300)
    wait_for_idle_prefix()
    left = sorted(p.relative_to(folder).as_posix() for p in folder.rglob("*") if p.is_file())
    if left != sorted(USERS_OWN):
        failures.append(f"{mode}: {folder} holds {left} after uninstalling, "
                        f"not the user's own {sorted(USERS_OWN)}")
    for name in USERS_OWN:
        (folder / name).unlink(missing_ok=True)
    for parent in sorted({(folder / name).parent for name in USERS_OWN}, reverse=True):
        if parent.is_dir():
            parent.rmdir()
    if menu.exists():
        failures.append(f"{mode}: the Start-menu entry {menu} is left")
    if registry_value(root, UNINSTALL_KEY, "DisplayName") is not None:
        failures.append(f"{mode}: the uninstall key in {root} is left")
    print(f"{mode}: uninstalled, the user's own files kept")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", help="the installer; with it, install")
    parser.add_argument("--version", help="the version it installs")
    parser.add_argument("--uninstall", action="store_true")
    parser.add_argument("--mode", choices=MODES, required=True)
    args = parser.parse_args()
    if not environment_ready():
        return SKIP

    failures = []
    wait_for_idle_prefix()
    if args.setup:
        install(args.setup, args.mode, args.version, failures)
    if args.uninstall:
        uninstall(args.mode, failures)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
