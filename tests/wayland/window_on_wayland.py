"""Runs the built calculator natively on Wayland, on a private headless weston,
and looks at it through AT-SPI, which needs no X: the window's size, one
worked example and one prompt. Weston's headless backend has no input
devices, so AT-SPI actions drive the window; weston-screenshooter takes the
pictures, for people to look at.

A Wayland compositor places windows itself, so unlike on X there is no
centring to check; the window must still have the control table's size, fixed.
"""

import os
import re
import subprocess
import sys
from pathlib import Path

import worked_examples
from atspi_session import Session, argument_parser, check_prompt, check_results
from control_table import ControlTable
from xsession import (SKIP, RuntimeFolder, desktop_free_environment, fresh_folder, missing_tools,
                      report, start_daemon, stop, wait_until)


class Weston:
    """A headless weston of its own, with the screenshooter allowed (--debug)."""

    def __init__(self, scratch, runtime, width=800, height=600):
        self.scratch = Path(scratch)
        self.size = (width, height)
        self.process = None
        # Private to its user, as weston asks, with a path short enough for
        # a socket.
        self.runtime = runtime
        # An absolute path, so that clients find it whatever their runtime folder.
        self.socket = self.runtime / "wayland-zelmoran"

    def __enter__(self):
        width, height = self.size
        env = dict(os.environ, XDG_RUNTIME_DIR=str(self.runtime))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        log = self.scratch / "weston.log"
        self.process = start_daemon(
            "weston's socket",
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             f"--socket={self.socket.name}", f"--width={width}", f"--height={height}",
             "--idle-time=0", "--no-config", f"--log={log}"],
            self.socket.exists, log, env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.STDOUT)
        return self

    def __exit__(self, *exc):
        stop(self.process)

    def environment(self, **extra):
        # Nothing from the caller's desktop may change size, platform or display.
        env = desktop_free_environment("QT_WAYLAND_DISABLE_WINDOWDECORATION", "DISPLAY",
                                       "XAUTHORITY")
        # WAYLAND_DEBUG writes every request and event of the client to its
        # output, where the window's size limits can be read.
        env.update(WAYLAND_DISPLAY=str(self.socket), QT_QPA_PLATFORM="wayland",
                   XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DEBUG="client")
        env.update(extra)
        return env

    def screenshot(self, path):
        """weston-screenshooter names its picture by the time, in the folder
        it runs in; this one runs in a folder of its own."""
        shots = fresh_folder(self.scratch / "screenshooter")
        env = self.environment()
        env.pop("WAYLAND_DEBUG", None)
        subprocess.run(["weston-screenshooter"], cwd=shots, env=env, check=True, timeout=20)
        (taken,) = shots.glob("*.png")
        taken.replace(path)
        print(f"saved {path}")


def protocol_requests(log, request):
    """The arguments of every xdg_toplevel request of this name in the
    program's protocol log (WAYLAND_DEBUG=client), in order."""
    pattern = rf"-> xdg_toplevel@\d+\.{request}\((\d+), (\d+)\)"
    return [tuple(int(v) for v in found)
            for found in re.findall(pattern, log.read_text(errors="replace"))]


def check_window(session, log, client_size):
    failures = []
    # The size the program asks of the compositor: fixed when the smallest
    # and the largest are the same.
    wait_until("the size limits in the protocol log",
               lambda: protocol_requests(log, "set_max_size"))
    smallest = protocol_requests(log, "set_min_size")[-1]
    largest = protocol_requests(log, "set_max_size")[-1]
    print(f"asks for at least {smallest} and at most {largest}")
    if smallest != client_size or largest != client_size:
        failures.append(f"the window may be sized from {smallest} to {largest}, not fixed at "
                        f"{client_size}")
    extents = session.window.queryComponent().getExtents(session.pyatspi.WINDOW_COORDS)
    print(f"a screen reader finds the window {extents.width}x{extents.height}")
    if (extents.width, extents.height) != client_size:
        failures.append(f"the window is {extents.width}x{extents.height}, not "
                        f"{client_size[0]}x{client_size[1]}")
    return failures


def main():
    parser = argument_parser()
    parser.add_argument("--check", choices=("window", "prompt", "results"), required=True)
    parser.add_argument("--screenshot", help="where the picture of the window goes")
    args = parser.parse_args()

    if not args.inside_session:
        missing = missing_tools("weston", "weston-screenshooter", "dbus-run-session")
        if not args.bus_launcher or not os.access(args.bus_launcher, os.X_OK):
            missing.append("at-spi-bus-launcher")
        if missing:
            print("skipped: not installed: " + ", ".join(missing))
            return SKIP
        # A private session bus, so that no desktop's screen reader sees it.
        return subprocess.run(["dbus-run-session", "--", sys.executable, __file__,
                               *sys.argv[1:], "--inside-session"]).returncode

    scratch = fresh_folder(args.scratch)
    table = ControlTable(args.control_table)
    try:
        with RuntimeFolder() as runtime, Weston(scratch, runtime) as weston, \
                Session(weston, args.bus_launcher, args.app, scratch, table,
                        runtime=runtime) as session:
            shoot = (lambda: weston.screenshot(args.screenshot)) if args.screenshot else None
            if args.check == "window":
                failures = check_window(session, scratch / "zelmoran.log", table.client_size())
            elif args.check == "prompt":
                # The picture shows the message box over the window.
                failures = check_prompt(session, while_open=shoot)
                shoot = None
            else:
                failures = check_results(session, worked_examples.first(args.worked_examples))
            if shoot:
                shoot()
    except (LookupError, TimeoutError, RuntimeError, subprocess.CalledProcessError) as error:
        failures = [str(error)]

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
