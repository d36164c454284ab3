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

import control_table
import worked_examples
from atspi_session import Session, argument_parser, check_prompt, check_results
from xsession import (CHECK_ERRORS, SKIP, RuntimeFolder, call, desktop_free_environment,
                      fresh_folder, missing_tools, report, start_daemon, stop, wait_until)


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
        call(["weston-screenshooter"], cwd=shots, env=env)
        (taken,) = shots.glob("*.png")
        taken.replace(path)
        print(f"saved {path}")


def protocol_requests(log, interface, request):
    """The integer arguments of every request of this name to an object of
    this interface in the program's protocol log (WAYLAND_DEBUG=client), in
    order. libwayland names an object xdg_toplevel@15 up to 1.22 and
    xdg_toplevel#15 from 1.23 on."""
    pattern = rf"-> {interface}[@#]\d+\.{request}\((-?\d+(?:, -?\d+)*)\)"
    return [tuple(int(v) for v in found.split(", "))
            for found in re.findall(pattern, log.read_text(errors="replace"))]


def counts_decoration(qt_version):
    """Whether Qt counts its own decoration in the sizes it asks of the
    compositor. xdg-shell takes those sizes as the window geometry's, which
    holds the decoration; Qt 6.4 still asked for the client area's size
    alone, Qt 6.8 asks for the window geometry's."""
    return tuple(int(part) for part in qt_version.split(".")[:2]) >= (6, 8)


def check_window(session, log, client_size, qt_version):
    failures = []
    # Qt sets the window geometry as the window is first shown, once its
    # decoration is made and counted in the size limits.
    wait_until("the window geometry in the protocol log",
               lambda: protocol_requests(log, "xdg_surface", "set_window_geometry"))
    geometry = protocol_requests(log, "xdg_surface", "set_window_geometry")[-1][2:]
    extents = session.window.queryComponent().getExtents(session.pyatspi.WINDOW_COORDS)
    found = (extents.width, extents.height)
    print(f"a screen reader finds the window {found[0]}x{found[1]}")
    # The decoration is what the window geometry, as Qt tells it to the
    # compositor, holds around the window as Qt tells it to a screen reader.
    decoration = tuple(outer - inner for outer, inner in zip(geometry, found))
    counted = counts_decoration(qt_version)
    print(f"the window geometry is {geometry[0]}x{geometry[1]}, a decoration of "
          f"{decoration[0]}x{decoration[1]}, which Qt {qt_version} "
          f"{'counts' if counted else 'does not count'} in the size limits")
    # The client area's size as asked of the compositor: fixed when the
    # smallest and the largest are the same.
    limits = []
    for request in ("set_min_size", "set_max_size"):
        asked = protocol_requests(log, "xdg_toplevel", request)
        if not asked:
            failures.append(f"the program never calls xdg_toplevel.{request}")
            continue
        print(f"xdg_toplevel.{request}{asked[-1]}")
        limits.append(tuple(size - extra for size, extra in zip(asked[-1], decoration))
                      if counted else asked[-1])
    if limits and any(limit != client_size for limit in limits):
        failures.append(f"the window's client area may be sized from {limits[0]} to "
                        f"{limits[-1]}, not fixed at {client_size}")
    if found != client_size:
        failures.append(f"the window is {found[0]}x{found[1]}, not "
                        f"{client_size[0]}x{client_size[1]}")
    return failures


def main():
    parser = argument_parser()
    parser.add_argument("--check", choices=("window", "prompt", "results"), required=True)
    parser.add_argument("--screenshot", help="where the picture of the window goes")
    parser.add_argument("--qt-version", required=True, help="the Qt the program is built with")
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
    table = control_table.given()
    try:
        with RuntimeFolder() as runtime, Weston(scratch, runtime) as weston, \
                Session(weston, args.bus_launcher, args.app, scratch, runtime=runtime) as session:
            shoot = (lambda: weston.screenshot(args.screenshot)) if args.screenshot else None
            if args.check == "window":
                failures = check_window(session, scratch / "zelmoran.log", table.client_size(),
                                        args.qt_version)
            elif args.check == "prompt":
                # The picture shows the message box over the window.
                failures = check_prompt(session, while_open=shoot)
                shoot = None
            else:
                failures = check_results(session, worked_examples.first(args.worked_examples))
            if shoot:
                shoot()
    except (*CHECK_ERRORS, subprocess.CalledProcessError) as error:
        failures = [str(error)]

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
