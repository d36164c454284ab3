"""The wine prefix and the X display that scripts/test-windows.sh prepared
for the tests of the Windows build, and what the tests do with them."""

import os
import re
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "xvfb"))
from xsession import SKIP, Xvfb, wait_until  # noqa: E402

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelmoran"


class SharedDisplay(Xvfb):
    """The X server test-windows.sh runs: wine's desktop process, which
    hands the clipboard to X, stays on the display it was started with."""

    def __init__(self):
        super().__init__(scratch=".")
        self.display = os.environ["DISPLAY"]
        out = subprocess.run(["xdpyinfo"], env=self.environment(), capture_output=True,
                             text=True, check=True).stdout
        found = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", out)
        self.size = (int(found.group(1)), int(found.group(2)))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass

    def clipboard(self):
        """The clipboard's text, or None while nobody offers one."""
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                                env=self.environment(), capture_output=True, timeout=20)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None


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
    return subprocess.run(["wine", *command], env=wine_environment(), capture_output=True,
                          text=True, timeout=timeout, check=check)


def wait_for_idle_prefix(timeout=120):
    """Waits until every program of the prefix, and then its server, ended."""
    subprocess.run(["wineserver", "-w"], env=wine_environment(), timeout=timeout, check=True)


def set_dpi(dpi):
    """Windows' display scaling: 96 is 100 %, 144 is 150 %. Programs read it
    when they start."""
    wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
         "/d", str(dpi), "/f")
    wait_for_idle_prefix()


def registry_value(root, key, name):
    result = wine("reg", "query", f"{root}\\{key}", "/v", name, check=False)
    if result.returncode != 0:
        return None
    found = re.search(rf"^\s*{re.escape(name)}\s+REG_\w+\s+(.*?)\s*$", result.stdout, re.M)
    return found.group(1) if found else None


__all__ = ["SKIP", "SharedDisplay", "wait_until", "environment_ready", "prefix", "wine",
           "wine_environment", "wait_for_idle_prefix", "set_dpi", "registry_value",
           "UNINSTALL_KEY"]
