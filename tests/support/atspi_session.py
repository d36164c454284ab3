"""The program on an accessibility bus of its own, looked at the way a screen
reader looks at it, and the checks that hold on every display server.

A test script starts itself again inside a private D-Bus session
(run_in_private_session), where a Session starts the bus and the program.
"""

import argparse
import os
import subprocess
import sys

import control_table
import messages
from program import Program
from xsession import (SKIP, RuntimeFolder, missing_tools, name_has_owner, start_daemon, stop,
                      wait_until)


class Session:
    """The accessibility bus, the program (a Program, program.py), and the
    program as AT-SPI sees it. The display is anything with an
    environment(**extra) for its clients: an Xvfb, or a Wayland compositor,
    where the program has no X window to look at. The control table says
    what the controls are heard as."""

    def __init__(self, x, launcher, app, scratch, app_env=None, before_app=None, runtime=None):
        self.x = x
        self.table = control_table.given()
        self.launcher_path = launcher
        self.app_path = app
        self.scratch = scratch
        self.app_env = app_env or {}
        # Called once the bus is up, before the program starts: a screen
        # reader started there hears the window open.
        self.before_app = before_app
        # The accessibility bus's socket goes into the runtime folder, which
        # must have a short path; without one given, the session makes its own.
        self.runtime = runtime
        self._own_runtime = None if runtime else RuntimeFolder()
        self.launcher = None
        self.program = None

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__()
            raise

    def _start(self):
        if self._own_runtime:
            self.runtime = self._own_runtime.__enter__()
        env = self.x.environment(XDG_RUNTIME_DIR=str(self.runtime))
        env.pop("AT_SPI_BUS_ADDRESS", None)
        # AT-SPI finds its bus through the display of this process, if any.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"):
            if name in env:
                os.environ[name] = env[name]
            else:
                os.environ.pop(name, None)
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)

        # Its own process group, so that the bus daemon and the registry it
        # starts end with it. The bus must be up before the program starts,
        # or Qt finds no bridge.
        self.launcher = start_daemon(
            "the accessibility bus", [self.launcher_path, "--launch-immediately"],
            accessibility_bus_address, self.scratch / "bus-launcher.log", env=env,
            start_new_session=True)

        import pyatspi

        self.pyatspi = pyatspi
        if self.before_app:
            self.before_app()
        self.start_app(self.scratch / "zelmoran.log")
        return self

    def start_app(self, log):
        """Starts the program, or starts it again once stop_app ended it: the
        accessibility bus stays, as AT-SPI connects to it once a process."""
        env = self.x.environment(XDG_RUNTIME_DIR=str(self.runtime))
        env.pop("AT_SPI_BUS_ADDRESS", None)
        # The program needs no name for a test's own user (own_user.py), and
        # a build with AddressSanitizer cannot start with nss_wrapper, which
        # loads the C library in a way the sanitizer refuses.
        for name in ("LD_PRELOAD", "NSS_WRAPPER_PASSWD", "NSS_WRAPPER_GROUP"):
            env.pop(name, None)
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", **self.app_env)
        self.program = Program(self.x, [self.app_path], log, env=env)
        self.program.start()
        # The registry learns of the program a moment after it starts.
        self.application = wait_until("zelmoran in the AT-SPI registry", self._find_application)
        self.window = wait_until("the window with its controls", self._find_window)

    def stop_app(self):
        if self.program:
            self.program.stop()

    def __exit__(self, *exc):
        self.stop_app()
        stop(self.launcher, group=True)
        if self._own_runtime and self.runtime:
            self._own_runtime.__exit__()

    def _find_application(self):
        self.program.check_running()
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.get_process_id() == self.program.process.pid:
                return candidate
        return None

    def _find_window(self):
        self.application.clear_cache()
        expected = len(self.table.names("input", "output", "command", "option"))
        for top in self.application:
            if top is not None and top.name == self.table.title and top.childCount >= expected:
                return top
        return None

    def controls(self):
        """Each child of the window as (name, role, child)."""
        self.window.clear_cache()
        return [(child.name, child.getRole(), child) for child in self.window]

    def control(self, name, roles):
        found = [child for n, role, child in self.controls() if n == name and role in roles]
        if len(found) != 1:
            raise LookupError(f"{len(found)} controls named {name!r} with a role in "
                              f"{[self.pyatspi.Atspi.role_get_name(role) for role in roles]}")
        return found[0]

    def press(self, accessible):
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise LookupError(f"{accessible.name!r} offers no Press action, only {names}")
        action.doAction(names.index("Press"))

    def calculate(self, inputs):
        """Types the inputs ({box: text}, by control name) over AT-SPI and
        presses 計算; a message box instead of results is an error. Qt's Press
        action clicks a moment later, and the results of the calculation
        before may still stand: the calculation is over once the break-even
        box reads something new, so the inputs must change it. Every
        complete calculation writes that box (the TTM one only with a
        commission), all in one go on the main thread, which also answers
        AT-SPI: once it reads anew, so does every result."""
        text = (self.pyatspi.ROLE_TEXT, self.pyatspi.ROLE_ENTRY)
        for box, value in inputs.items():
            self.control(self.table.heard(box), text).queryEditableText().setTextContents(value)
        break_even = self.control(self.table.heard("txtBunki"), text)
        before = text_of(break_even)
        self.press(self.control(self.table.heard("cndSum"), (self.pyatspi.ROLE_PUSH_BUTTON,)))
        wait_until("the break-even result",
                   lambda: text_of(break_even) not in ("", before) or self.dialogs())
        interrupted = [box.name for box in self.dialogs()]
        if interrupted:
            raise RuntimeError(f"the message box {interrupted} interrupted the calculation of "
                               f"{inputs}")

    def dialogs(self):
        self.application.clear_cache()
        roles = (self.pyatspi.ROLE_ALERT, self.pyatspi.ROLE_DIALOG)
        found = []
        for top in self.application:
            try:
                if top is not None and top.getRole() in roles:
                    found.append(top)
            except Exception:  # a window closing as we look: it is gone
                continue
        return found


def argument_parser():
    """The arguments zelmoran_script_test() gives every AT-SPI script."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--bus-launcher", default="")
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--worked-examples", required=True,
                        help="tests/support/worked_examples.json")
    parser.add_argument("--inside-session", action="store_true")
    return parser


def run_in_private_session(script, bus_launcher, *tools):
    """Runs the script again inside its own D-Bus session, so that no
    desktop's screen reader or other test sees this program; skipped where a
    tool it needs is missing."""
    missing = missing_tools("Xvfb", "dbus-run-session", *tools)
    if not bus_launcher or not os.access(bus_launcher, os.X_OK):
        missing.append("at-spi-bus-launcher")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIP
    return subprocess.run(["dbus-run-session", "--", sys.executable, script,
                           *sys.argv[1:], "--inside-session"]).returncode


def accessibility_bus_address():
    from gi.repository import Gio, GLib

    if not name_has_owner("org.a11y.Bus"):
        return None
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 5000, None)
    return reply.unpack()[0]


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def state_names(accessible):
    accessible.clear_cache()
    return {state.value_nick for state in accessible.getState().getStates()}


def describe_tree(accessible, depth=0):
    lines = [f"{'  ' * depth}{accessible.getRoleName()} {accessible.name!r} "
             f"{sorted(state_names(accessible))}"]
    for child in accessible:
        if child is not None:
            lines += describe_tree(child, depth + 1)
    return lines


# The checks that hold on X and on Wayland alike.

def check_prompt(session, while_open=None):
    at = session.pyatspi
    session.press(session.control(session.table.heard("cndSum"), (at.ROLE_PUSH_BUTTON,)))
    box = wait_until("a message box after 計算", session.dialogs)[0]
    print("\n".join(describe_tree(box)))
    if while_open:
        while_open()

    failures = []
    if box.name != messages.TITLE:
        failures.append(f"the message box is announced as {box.name!r}, not {messages.TITLE!r}")
    labels = [a.name for a in descendants(box) if a.getRole() == at.ROLE_LABEL]
    prompt = messages.ENTER_YEN
    if prompt not in labels:
        failures.append(f"no label of the message box reads {prompt!r}; labels: {labels}")
    buttons = [a for a in descendants(box) if a.getRole() == at.ROLE_PUSH_BUTTON]
    if len(buttons) != 1:
        failures.append(f"the message box has {len(buttons)} buttons, not one")
    else:
        session.press(buttons[0])
        wait_until("the message box to close", lambda: not session.dialogs())
    return failures


def check_results(session, example):
    """The example's inputs set through AT-SPI, then 計算: every result box
    reads the example's result."""
    session.calculate(example.typed)
    heard = session.table.heard
    text = (session.pyatspi.ROLE_TEXT, session.pyatspi.ROLE_ENTRY)
    failures = []
    for box, value in zip(example.result_boxes, example.results):
        shown = text_of(session.control(heard(box), text))
        if shown != value:
            failures.append(f"{heard(box)!r} reads {shown!r}, not {value!r}")
    return failures


def announced_results(table, example):
    """What the window tells a screen reader once the example's calculation
    has run to its end: each result shown, in the window's order, with its
    heading, its figure and its unit."""
    return "、".join(f"{table.heading_of(box)} {figure} {table.unit_of(box)}"
                     for box, figure in zip(example.result_boxes, example.results) if figure)


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)
