"""The wine prefix and the X display that the tests of the Windows build
share, and what the tests do with them.

scripts/test-windows.sh runs the tests through
    python3 tests/support/winesession.py run --prefix DIR --logs DIR -- command...
which makes a fresh prefix on a private Xvfb, runs the command with
WINEPREFIX and DISPLAY naming them, and then stops both."""

import argparse
import contextlib
import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path, PureWindowsPath

from program import Program
from xsession import SKIP, Xvfb, call, fresh_folder, run_command, wait_until

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelmoran"


class SharedDisplay(Xvfb):
    """The X server of the session: wine's desktop process, which hands the
    clipboard to X, stays on the display it was started with."""

    def __init__(self):
        super().__init__(scratch=".")
        self.display = os.environ["DISPLAY"]
        out = call(["xdpyinfo"], env=self.environment()).stdout
        found = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", out)
        self.size = (int(found.group(1)), int(found.group(2)))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass

    def clipboard(self):
        """The clipboard's text, or None while nobody offers one."""
        result = call(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                      env=self.environment(), check=False, text=False)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None


class WineProgram(Program):
    """The installed program, or another Windows program, under wine on the
    session's display, as program.Program runs the built one on Linux.
    This test's own prefix: nothing else runs in it, so the program is
    stopped with every program of the prefix, what it started included,
    and then the prefix is left idle for the next step."""

    def __init__(self, display, exe, log, *options, scale=1, cwd=None, **env):
        super().__init__(display, ["wine", exe, *options], log,
                         env=wine_environment(DISPLAY=display.display, **env), scale=scale,
                         cwd=cwd, timeout=60)
        self.name = PureWindowsPath(exe).name

    def stop(self):
        if self.process is None:
            return
        stop_prefix()
        wait_until("the program to end with the prefix", lambda: self.process.poll() is not None)
        wait_for_idle_prefix()


def argument_parser(worked_examples=False):
    """The arguments of a test of the installed program: the program, and
    for a test that types in worked examples, their file."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, help="the installed program, as wine takes it")
    if worked_examples:
        parser.add_argument("--worked-examples", required=True,
                            help="tests/support/worked_examples.json")
    return parser


def environment_ready():
    missing = [name for name in ("WINEPREFIX", "DISPLAY") if not os.environ.get(name)]
    if missing:
        print("skipped: run through scripts/test-windows.sh, which sets " + ", ".join(missing))
        return False
    return True


def prefix():
    return Path(os.environ["WINEPREFIX"])


def wine_environment(**extra):
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    env.update(extra)
    return env


def wine(*command, timeout=120, check=True):
    return call(["wine", *command], env=wine_environment(), timeout=timeout, check=check)


def wait_for_idle_prefix(timeout=120):
    """Waits until every program of the prefix, and then its server, ended."""
    call(["wineserver", "-w"], env=wine_environment(), timeout=timeout)


@contextlib.contextmanager
def display_scaling(dpi):
    """Windows' display scaling while the block runs (96 is 100 %, 144 is
    150 %), then the prefix's own again, so that the tests after it start
    at the scaling they expect. Programs read it when they start."""
    key, name = r"HKCU\Control Panel\Desktop", "LogPixels"
    own = registry_value("HKCU", r"Control Panel\Desktop", name)
    wine("reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", str(dpi), "/f")
    wait_for_idle_prefix()
    try:
        yield
    finally:
        if own is None:
            wine("reg", "delete", key, "/v", name, "/f")
        else:
            wine("reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", str(int(own, 0)), "/f")
        wait_for_idle_prefix()


@contextlib.contextmanager
def windows_version(version):
    """The Windows version the prefix reports, as winecfg sets it ("10",
    "11"), while the block runs; then the prefix's own again, for the tests
    after. Programs read it when they start: Qt picks its style by it."""
    # winecfg tells it on stderr, where wine's own messages go too.
    own = re.search(r"^(win\w+)$", wine("winecfg", "-v").stderr, re.M).group(1)
    if own == f"win{version}":
        yield
        return
    wine("winecfg", "-v", f"win{version}")
    wait_for_idle_prefix()
    try:
        yield
    finally:
        wine("winecfg", "-v", own)
        wait_for_idle_prefix()


def registry_value(root, key, name):
    result = wine("reg", "query", f"{root}\\{key}", "/v", name, check=False)
    if result.returncode != 0:
        return None
    found = re.search(rf"^\s*{re.escape(name)}\s+REG_\w+\s+(.*?)\s*$", result.stdout, re.M)
    return found.group(1) if found else None


def registry_values(root, key):
    """Every value of a key by name, in one query; empty where there is no key."""
    result = wine("reg", "query", f"{root}\\{key}", check=False)
    if result.returncode != 0:
        return {}
    return dict(re.findall(r"^\s+(\S+)\s+REG_\w+\s+(.*?)\s*$", result.stdout, re.M))


# The Japanese fonts of a Japanese Windows, as Debian's IPA Gothic: wine has
# none of its own.
FONT_REPLACEMENTS = {"ＭＳ Ｐゴシック": "IPAPGothic", "MS PGothic": "IPAPGothic"}


def prepare_prefix(logs):
    """Makes the prefix of WINEPREFIX anew, so that nothing of an earlier run
    is tested; needs the display, which wine's desktop process stays on."""
    print(f"== a fresh wine prefix in {prefix()}", flush=True)
    started = time.monotonic()
    with open(logs / "wineboot.log", "wb") as log:
        call(["wineboot", "--init"], env=wine_environment(), stdout=log, stderr=subprocess.STDOUT,
             timeout=600)
    wait_for_idle_prefix()
    for family, replacement in FONT_REPLACEMENTS.items():
        wine("reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", family, "/t",
             "REG_SZ", "/d", replacement, "/f")
    # Windows keeps the user's accent colour here, a new prefix nothing: Qt's
    # Windows 11 style draws the chosen option, the focused box's line and the
    # selection in it, black without one. Windows' default blue, #0078D7, as
    # Windows writes it: alpha, blue, green, red.
    wine("reg", "add", r"HKCU\Software\Microsoft\Windows\DWM", "/v", "AccentColor", "/t",
         "REG_DWORD", "/d", "0xffd77800", "/f")
    wait_for_idle_prefix()
    print(f"== prefix ready in {time.monotonic() - started:.0f} s", flush=True)


def stop_prefix():
    """Ends every program of this prefix and its server; no other prefix's."""
    call(["wineserver", "-k"], env=wine_environment(), stderr=subprocess.DEVNULL, check=False,
         timeout=60)


def run_session(command, wine_prefix, logs):
    os.environ.update(WINEPREFIX=str(wine_prefix), WINEDEBUG="-all",
                      # No Mono or Gecko to offer to install: the program needs neither.
                      WINEDLLOVERRIDES="mscoree,mshtml=")
    stop_prefix()
    shutil.rmtree(wine_prefix, ignore_errors=True)
    logs = fresh_folder(logs)
    with Xvfb(logs) as x:
        os.environ["DISPLAY"] = x.display
        try:
            prepare_prefix(logs)
            return run_command(command)
        finally:
            stop_prefix()


def main(argv):
    parser = argparse.ArgumentParser(prog="winesession.py")
    actions = parser.add_subparsers(dest="action", required=True)
    run = actions.add_parser("run", help="runs a command with a fresh prefix on a private Xvfb")
    run.add_argument("--prefix", type=Path, required=True, help="the prefix, made anew")
    run.add_argument("--logs", type=Path, required=True,
                     help="folder, made anew, for the logs of Xvfb and wineboot")
    run.add_argument("command", nargs="+")
    args = parser.parse_args(argv)
    return run_session(args.command, args.prefix.resolve(), args.logs.resolve())


__all__ = ["SKIP", "SharedDisplay", "WineProgram", "wait_until", "argument_parser",
           "environment_ready", "prefix", "wine", "wine_environment", "wait_for_idle_prefix",
           "stop_prefix", "display_scaling", "windows_version", "registry_value", "registry_values",
           "UNINSTALL_KEY"]


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
