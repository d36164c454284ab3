"""A private X server for one test, the X tools the tests drive it with, and
what every test session shares: waits that end on their event, commands run
to their end, daemons started until they are ready, processes found and
ended, and the session bus asked about a name.

Each test starts its own Xvfb, which picks a free display itself
(-displayfd), so tests can run side by side without colliding.

The scripts get the same server from the command line:
    python3 tests/support/xsession.py run [--qt] -- command...
runs the command with DISPLAY naming a private Xvfb, stops the server after
it and exits with the command's status.
"""

import argparse
import contextlib
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path
from typing import NamedTuple

# A test that cannot run here reports itself as skipped to CTest.
SKIP = 77


def missing_tools(*names):
    return [name for name in names if shutil.which(name) is None]


def fresh_folder(path):
    path = Path(path)
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    return path


def desktop_free_environment(*also):
    """This process's environment without what the caller's desktop sets to
    change a Qt program's size, scale or theme, nor the names given."""
    env = dict(os.environ)
    for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                 "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", *also):
        env.pop(name, None)
    return env


def report(failures):
    """Prints each failure for CTest's log, and the longest wait the test
    needed, and gives the script's exit code."""
    if SLOWEST_WAIT:
        what, seconds = SLOWEST_WAIT
        print(f"slowest wait: {seconds:.1f} s, for {what}")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


# What a check raises where the program or a session's daemon does not do
# what it waits for: a control not found, a wait given up, a process that
# ended first.
CHECK_ERRORS = (LookupError, TimeoutError, RuntimeError)


@contextlib.contextmanager
def failing_on_errors(failures):
    """One of CHECK_ERRORS raised in the block ends it as one more failure."""
    try:
        yield
    except CHECK_ERRORS as error:
        failures.append(str(error))


def load_per_core():
    """The runnable processes per core over the last minute."""
    try:
        return os.getloadavg()[0] / (os.cpu_count() or 1)
    except OSError:
        return 0.0


def patience(seconds):
    """A deadline of `seconds` on an idle machine, stretched by how busy this
    one is now: a wait ends when its event comes, so a long deadline costs a
    passing test nothing and spares a loaded machine a false failure."""
    return seconds * max(1.0, load_per_core())


# The longest that any wait_until of this process took: (what, seconds).
SLOWEST_WAIT = None


def wait_until(what, probe, timeout=30.0, interval=0.1):
    """Polls probe() until it returns something truthy, and returns that. The
    timeout, stretched by patience(), only stops a test that would otherwise
    hang; the error says how long it waited."""
    global SLOWEST_WAIT
    started = time.monotonic()
    deadline = started + patience(timeout)
    while True:
        result = probe()
        waited = time.monotonic() - started
        if result:
            if SLOWEST_WAIT is None or waited > SLOWEST_WAIT[1]:
                SLOWEST_WAIT = (what, waited)
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"gave up waiting for {what} after {waited:.1f} s "
                               f"(load {load_per_core():.1f} a core)")
        time.sleep(interval)


def call(command, timeout=30.0, check=True, text=True, **popen):
    """Runs a command to its end, as subprocess.run does, its output
    captured unless popen sends it elsewhere. Its end is waited for as any
    event is: the deadline stretches on a loaded machine, and a command that
    outlives it is stopped."""
    popen.setdefault("stdout", subprocess.PIPE)
    popen.setdefault("stderr", subprocess.PIPE)
    process = subprocess.Popen(command, text=text, **popen)
    said = []

    def ended():
        try:
            said.append(process.communicate(timeout=0.05))
        except subprocess.TimeoutExpired:
            return False
        return True

    try:
        wait_until(f"{Path(command[0]).name} to finish", ended, timeout=timeout, interval=0)
    except BaseException:
        stop(process)
        raise
    result = subprocess.CompletedProcess(command, process.returncode, *said[0])
    if check:
        result.check_returncode()
    return result


class RuntimeFolder:
    """A short private folder under /tmp for a session's sockets, its
    XDG_RUNTIME_DIR: a socket's path holds at most 107 bytes, which the
    path of a build folder alone may exceed. Made with mode 0700 (and given
    to `owner`, a user id, when one is named); removed afterwards."""

    def __init__(self, owner=None):
        self.owner = owner
        self.path = None

    def __enter__(self):
        self.path = Path(tempfile.mkdtemp(prefix="zr-", dir="/tmp"))
        if self.owner is not None:
            os.chown(self.path, self.owner, self.owner)
        return self.path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)


def stop(process, timeout=5.0, group=False, harder=(signal.SIGKILL,), then=None, told=None):
    """Ends a process this test started: TERM, then each of `harder` in turn
    while it has not ended `timeout` seconds after the signal before. With
    `group`, a process started in a session of its own is ended with its
    whole group, the daemons it started included, which may outlive it.
    then(), called after the TERM, gives a process that handles the signal
    only in its main loop something to wake up for; told(signal) hears of
    each harder signal before it is sent."""
    if process is None:
        return

    def send(ending):
        try:
            if group:
                os.killpg(process.pid, ending)
            else:
                process.send_signal(ending)
        except ProcessLookupError:
            pass

    if process.poll() is not None:
        if group:
            send(signal.SIGTERM)
        return
    _end(send, lambda: process.poll() is None, f"{Path(process.args[0]).name} to end",
         timeout, (signal.SIGTERM, *harder), then, told)


def end_processes(find, what, timeout=10.0):
    """Ends the processes whose ids find() gives, which need not be this
    process's children (a daemon that detached from the test): TERM, then
    KILL to those that are still running after `timeout`."""
    def send(ending):
        for pid in find():
            try:
                os.kill(pid, ending)
            except ProcessLookupError:
                pass

    _end(send, find, what, timeout, (signal.SIGTERM, signal.SIGKILL))


def _end(send, running, what, timeout, endings, then=None, told=None):
    for number, ending in enumerate(endings):
        if number and told:
            told(ending)
        send(ending)
        if not number and then:
            then()
        try:
            wait_until(what, lambda: not running(), timeout=timeout, interval=0.02)
            return
        except TimeoutError:
            if number == len(endings) - 1:
                raise


class RunningProcess(NamedTuple):
    pid: int
    # The real user id.
    uid: int
    # As the kernel names it: the program's file name, at most 15 bytes.
    name: str
    # "Z" for one that has ended and is not yet reaped.
    state: str


def processes():
    """Every process on the machine, from /proc."""
    found = []
    for status in glob.glob("/proc/[0-9]*/status"):
        try:
            text = Path(status).read_text()
        except OSError:
            continue  # gone
        fields = dict(line.split(":", 1) for line in text.splitlines() if ":" in line)
        found.append(RunningProcess(int(Path(status).parent.name), int(fields["Uid"].split()[0]),
                                    fields["Name"].strip(), fields["State"].split()[0]))
    return found


def environment_of(pid):
    """A process's environment as it was started, each entry as bytes; None
    where it is gone or not ours to read."""
    try:
        return Path(f"/proc/{pid}/environ").read_bytes().split(b"\0")
    except OSError:
        return None


def name_has_owner(name):
    """Whether a name has its owner on the session bus, asked without
    starting the service that would own it."""
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                          Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def start_daemon(what, command, ready, log, **popen):
    """Starts a daemon and returns its process once ready() holds, waiting
    for `what`. Its output goes into the file `log`, unless popen (taken as
    subprocess.Popen takes it) sends it elsewhere, for a daemon that writes
    that log itself. A daemon that exits first is an error that shows the
    log; one that is never ready is stopped, with its group where it was
    started in a session of its own (start_new_session)."""
    if "stdout" in popen:
        process = subprocess.Popen(command, **popen)
    else:
        with open(log, "wb") as output:
            process = subprocess.Popen(command, stdout=output, stderr=subprocess.STDOUT, **popen)

    def probe():
        if process.poll() is not None:
            text = Path(log).read_text(errors="replace") if Path(log).is_file() else ""
            raise RuntimeError(f"{Path(command[0]).name} exited with {process.returncode}; "
                               f"{log}:\n{text}")
        return ready()

    try:
        wait_until(what, probe)
    except BaseException:
        stop(process, group=popen.get("start_new_session", False))
        raise
    return process


class Xvfb:
    def __init__(self, scratch, width=1280, height=1024, open_to_local_users=False):
        self.scratch = Path(scratch)
        self.size = (width, height)
        self.open_to_local_users = open_to_local_users
        self.process = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        os.set_blocking(read_end, False)
        said = bytearray()

        def reported():
            try:
                said.extend(os.read(read_end, 64))
            except BlockingIOError:
                pass
            return said.endswith(b"\n")

        width, height = self.size
        # No -auth and no TCP: only local clients of this user reach it,
        # unless -ac lets in those of the other users too.
        access = ["-ac"] if self.open_to_local_users else []
        try:
            self.process = start_daemon(
                "Xvfb to report its display",
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                 "-nolisten", "tcp", "-noreset", *access],
                reported, self.scratch / "xvfb.log", pass_fds=(write_end,))
        finally:
            os.close(write_end)
            os.close(read_end)
        self.display = f":{int(said.strip())}"
        return self

    def __exit__(self, *exc):
        stop(self.process)

    def environment(self, **extra):
        env = desktop_free_environment("WAYLAND_DISPLAY", "XAUTHORITY")
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        env.update(extra)
        return env

    def run(self, *command, timeout=30.0):
        return call(command, env=self.environment(), timeout=timeout).stdout

    def find_window(self, title, timeout=30.0):
        """The mapped window whose title is exactly `title`, once it is mapped."""
        return wait_until(f"a window titled {title!r}",
                          lambda: next(iter(self.visible_windows(title)), None), timeout)

    def visible_windows(self, title):
        pattern = "^" + re.escape(title) + "$"
        return call(["xdotool", "search", "--onlyvisible", "--name", pattern],
                    env=self.environment(), check=False).stdout.split()

    def cardinals(self, *args):
        """The numbers of an X property, as xprop shows them: its arguments
        name the window and the property."""
        out = self.run("xprop", *args)
        if "=" not in out:
            return []
        return [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]

    def geometry(self, window):
        """Client position on the screen and client size, in device pixels."""
        out = self.run("xwininfo", "-id", window)

        def field(name):
            return int(re.search(rf"{name}:\s+(-?\d+)", out).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height"))

    def size_hints(self, window):
        out = self.run("xprop", "-id", window, "WM_NORMAL_HINTS")
        hints = {}
        for kind in ("minimum", "maximum"):
            found = re.search(rf"program \w+ {kind} size: (\d+) by (\d+)", out)
            hints[kind] = (int(found.group(1)), int(found.group(2))) if found else None
        return hints

    def motif_hints(self, window):
        """The functions and decorations the window asks of the window
        manager through _MOTIF_WM_HINTS, or None where it sets none."""
        out = self.run("xprop", "-id", window, "_MOTIF_WM_HINTS")
        found = re.search(r"= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)", out)
        if not found:
            return None
        flags, functions, decorations = (int(v, 16) for v in found.groups())
        # Flag bits 1 and 2 say whether the functions and decorations count.
        return (functions if flags & 1 else None, decorations if flags & 2 else None)

    def screenshot(self, window, path):
        self.run("import", "-window", window, str(path))

    def click(self, window, x, y):
        self.run("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")

    def move_pointer(self, x, y):
        """To a point of the screen, without a click."""
        self.run("xdotool", "mousemove", str(x), str(y))

    def type(self, text):
        self.run("xdotool", "type", "--delay", "20", text)

    def key(self, name):
        self.run("xdotool", "key", name)


class WindowManager:
    """openbox on a test's display: Orca and Qt learn from it which window is
    active, and it frames the window as a desktop does. `config`, an
    rc.xml of the test's own, can narrow the work area as a panel's strut
    would; openbox is then ready once the work area is `work_area`, (x, y,
    width, height)."""

    def __init__(self, x, scratch, config=None, work_area=None):
        self.x = x
        self.scratch = Path(scratch)
        self.config = config
        self.work_area = work_area
        self.process = None

    def __enter__(self):
        own = ["--config-file", str(self.config)] if self.config else []
        self.process = start_daemon(
            "openbox to set the work area" if self.work_area else "the window manager",
            ["openbox", "--sm-disable", *own], self._ready, self.scratch / "openbox.log",
            env=self.x.environment())
        return self

    def _ready(self):
        managing = "window id" in self.x.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        if not managing or self.work_area is None:
            return managing
        return tuple(self.x.cardinals("-root", "_NET_WORKAREA")[:4]) == self.work_area

    def __exit__(self, *exc):
        stop(self.process)


def run_command(command, env=None):
    """Runs a session's command; returns its status as a shell reports it,
    128 + N when signal N ended it. A session stopped from outside still
    cleans up after itself: SIGTERM unwinds it as an exit does."""
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))
    status = subprocess.run(command, env=env).returncode
    return 128 - status if status < 0 else status


def main(argv):
    parser = argparse.ArgumentParser(prog="xsession.py")
    actions = parser.add_subparsers(dest="action", required=True)
    run = actions.add_parser("run", help="runs a command on a private Xvfb")
    run.add_argument("--qt", action="store_true",
                     help="for a Qt program: on xcb, without the desktop's size and theme")
    run.add_argument("command", nargs="+")
    args = parser.parse_args(argv)
    with tempfile.TemporaryDirectory(prefix="xsession-") as logs, Xvfb(logs) as x:
        env = x.environment() if args.qt else dict(os.environ, DISPLAY=x.display)
        return run_command(args.command, env)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
