"""The installer and its uninstaller under wine, silently (/S), for all users
or for the current user: the program, its licences, the Start-menu entry and
the uninstall key appear, and the uninstaller takes them all away again."""

import argparse
import re
import sys

from winesession import (SKIP, UNINSTALL_KEY, environment_ready, prefix, registry_value,
                         wait_for_idle_prefix, wine)
from xsession import report

# Where each mode puts things, as paths in the prefix and a registry root.
MODES = {
    "all-users": {
        "switch": "/AllUsers",
        "folder": "drive_c/Program Files/Zelmoran",
        "menu": "drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Zelmoran.lnk",
        "root": "HKLM",
    },
    "current-user": {
        "switch": "/CurrentUser",
        "folder": "drive_c/users/{user}/AppData/Local/Programs/Zelmoran",
        "menu": "drive_c/users/{user}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/"
                "Zelmoran.lnk",
        "root": "HKCU",
    },
}
INSTALLED = ["zelmoran.exe", "LICENSE.txt", "README-Qt.txt", "licences/Qt-LGPL-3.0.txt",
             "licences/INDEX.txt", "source/zelmoran-*-source.tar.gz", "uninstall.exe"]


def paths(mode):
    user = wine("cmd", "/c", "echo %USERNAME%").stdout.strip()
    where = {key: str(value).format(user=user) for key, value in MODES[mode].items()}
    return prefix() / where["folder"], prefix() / where["menu"], where["root"]


def install(setup, mode, failures):
    folder, menu, root = paths(mode)
    wine(setup, "/S", MODES[mode]["switch"], timeout=300)
    wait_for_idle_prefix()
    missing = [name for name in INSTALLED if not any(p.is_file() for p in folder.glob(name))]
    if missing:
        failures.append(f"{mode}: not installed in {folder}: {missing}")
    if not menu.is_file():
        failures.append(f"{mode}: no Start-menu entry at {menu}")
    name = registry_value(root, UNINSTALL_KEY, "DisplayName")
    uninstall = registry_value(root, UNINSTALL_KEY, "QuietUninstallString")
    if name != "Zelmoran" or not uninstall:
        failures.append(f"{mode}: the uninstall key in {root} holds {name!r}, {uninstall!r}")
    print(f"{mode}: installed in {folder}; {root} uninstall entry {name!r}")


def uninstall(mode, failures):
    folder, menu, root = paths(mode)
    command = registry_value(root, UNINSTALL_KEY, "QuietUninstallString")
    if not command:
        failures.append(f"{mode}: nothing to uninstall")
        return
    program, switches = re.fullmatch(r'"([^"]+)"\s*(.*)', command).groups()
    # The uninstaller copies itself away and runs from there; wait for both.
    wine(program, *switches.split(), timeout=300)
    wait_for_idle_prefix()
    if folder.exists():
        failures.append(f"{mode}: {folder} is left: {sorted(p.name for p in folder.iterdir())}")
    if menu.exists():
        failures.append(f"{mode}: the Start-menu entry {menu} is left")
    if registry_value(root, UNINSTALL_KEY, "DisplayName") is not None:
        failures.append(f"{mode}: the uninstall key in {root} is left")
    print(f"{mode}: uninstalled")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", help="the installer; with it, install")
    parser.add_argument("--uninstall", action="store_true")
    parser.add_argument("--mode", choices=MODES, required=True)
    args = parser.parse_args()
    if not environment_ready():
        return SKIP

    failures = []
    wait_for_idle_prefix()
    if args.setup:
        install(args.setup, args.mode, failures)
    if args.uninstall:
        uninstall(args.mode, failures)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
