"""What the installed zelmoran.exe looks for as it starts, from wine's file
trace of its own process: nothing outside its folder, the Windows folder and
the user's profile, so that no other user of the computer can put a file
where it will read it. Beyond them it may open:
- the font files Windows lists as installed for the machine (HKLM's Fonts
  key, which only an administrator writes): Qt 6.8 takes its fonts from
  DirectWrite, whose system collection opens each of them, and under wine
  that list holds the host's fonts as well, under Z:;
- Qt's machine-wide logging rules, ProgramData\\QtProject\\qtlogging.ini,
  which Qt looks for on every Windows (QStandardPaths'
  GenericConfigLocation) and reads only for which messages to print."""

import re
import sys
from pathlib import PureWindowsPath

from winesession import (SKIP, SharedDisplay, WineProgram, argument_parser, environment_ready,
                         prefix, wine)
from xsession import report

QT_LOGGING_RULES = r"C:\ProgramData\QtProject\qtlogging.ini"
# Win32 path requests, as kernelbase and ntdll trace them: "pid:tid:trace:file:..."
REQUEST = re.compile(r'^([0-9a-f]+):[0-9a-f]+:trace:file:RtlDosPathNameToNtPathName_U'
                     r'\w* \(L"((?:[^"\\]|\\.)*)"')


def requests(trace):
    """The DOS paths the traced program's own process asked for, in order:
    its process is the first to trace. NT paths (\\??\\) and devices are
    wine's own business."""
    pid, seen = None, []
    for line in trace.splitlines():
        found = REQUEST.match(line)
        if pid is None and re.match(r"^[0-9a-f]+:", line):
            pid = line.split(":", 1)[0]
        if not found or found.group(1) != pid:
            continue
        path = found.group(2).encode().decode("unicode_escape")
        if path.startswith("\\\\?\\"):
            path = path[4:]
        if not path.startswith(("\\??\\", "\\\\.\\")) and path not in seen:
            seen.append(path)
    return seen


def installed_font_files():
    """The font files that the machine-wide font list names by a full path;
    the others are in the Windows folder's Fonts."""
    listed = wine("reg", "query", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts").stdout
    files = set()
    for line in listed.splitlines():
        # "    <name>    REG_SZ    <file>"; names hold single spaces.
        _, kind, value = (line.strip().split("    ", 2) + ["", ""])[:3]
        if kind == "REG_SZ" and PureWindowsPath(value.strip()).is_absolute():
            files.add(value.strip().lower())
    return files


def within(path, folder):
    path, folder = PureWindowsPath(path.lower()), PureWindowsPath(folder.lower())
    return path == folder or folder in path.parents


def main():
    parser = argument_parser()
    parser.add_argument("--trace", required=True, help="where to keep wine's trace")
    args = parser.parse_args()
    if not environment_ready():
        return SKIP

    user = wine("cmd", "/c", "echo %USERNAME%").stdout.strip()
    folder = str(PureWindowsPath(args.exe).parent)
    allowed = [folder, r"C:\windows", rf"C:\users\{user}"]
    # Looking a folder up means looking up each folder on the way to it.
    on_the_way = {str(p) for a in allowed for p in PureWindowsPath(a).parents}
    host_folder = prefix() / "drive_c" / PureWindowsPath(folder).relative_to("C:\\").as_posix()

    # Its output is wine's trace. Start-up is when Qt looks for its files:
    # the program is stopped once its window shows.
    with WineProgram(SharedDisplay(), args.exe, args.trace, cwd=host_folder,
                     WINEDEBUG="+pid,+file") as program:
        program.wait_shown()

    looked_up = requests(open(args.trace, encoding="utf-8", errors="replace").read())
    fonts = installed_font_files()
    outside = [p for p in looked_up if not any(within(p, a) for a in allowed)
               and p.lower() not in {q.lower() for q in on_the_way}
               and p.lower() != QT_LOGGING_RULES.lower() and p.lower() not in fonts]
    print(f"{len(looked_up)} paths looked up; outside {allowed}:")
    for path in looked_up:
        if not any(within(path, a) for a in allowed):
            print(f"  {path}")
    failures = [f"zelmoran.exe looks for {path}" for path in outside]
    if not any(within(p, folder) and p.lower().endswith("qt.conf") for p in looked_up):
        failures.append(f"the trace does not show the program looking for qt.conf in {folder}: "
                        f"did it trace the program? ({len(looked_up)} paths)")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
