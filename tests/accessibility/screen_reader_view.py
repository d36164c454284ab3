"""Looks at the calculator through AT-SPI, the way a screen reader does.

Runs inside a private D-Bus session with its own accessibility bus and its
own Xvfb, starts the built program, and checks one thing chosen by --check.
"""

import argparse
import os
import signal
import subprocess
import sys
from pathlib import Path

import worked_examples
from control_table import ControlTable
from xsession import (SKIP, RuntimeFolder, Xvfb, fresh_folder, missing_tools, report, stop,
                      wait_until)


class Session:
    """The accessibility bus, the program, and the program as AT-SPI sees it.
    The display is anything with an environment(**extra) for its clients:
    an Xvfb, or a Wayland compositor. The control table says what the
    controls are heard as."""

    def __init__(self, x, launcher, app, scratch, table, app_env=None, before_app=None,
                 runtime=None):
        self.x = x
        self.table = table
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
        self.app = None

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
        # starts end with it.
        self.launcher = subprocess.Popen(
            [self.launcher_path, "--launch-immediately"], env=env, start_new_session=True,
            stdout=open(self.scratch / "bus-launcher.log", "wb"), stderr=subprocess.STDOUT)
        # The bus must be up before the program starts, or Qt finds no bridge.
        wait_until("the accessibility bus", accessibility_bus_address)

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
        self.app = subprocess.Popen([self.app_path], env=env, stdout=open(log, "wb"),
                                    stderr=subprocess.STDOUT)
        self.app_log = log
        # The registry learns of the program a moment after it starts.
        self.application = wait_until("zelmoran in the AT-SPI registry", self._find_application)
        self.window = wait_until("the window with its controls", self._find_window)

    def stop_app(self):
        stop(self.app)

    def __exit__(self, *exc):
        self.stop_app()
        if self.launcher is not None:
            try:
                os.killpg(self.launcher.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            stop(self.launcher)
        if self._own_runtime and self.runtime:
            self._own_runtime.__exit__()

    def _find_application(self):
        if self.app.poll() is not None:
            said = Path(self.app_log).read_text(errors="replace").strip().splitlines()[-5:]
            raise RuntimeError(f"zelmoran exited with {self.app.returncode} before it showed "
                               f"its window; it said: {' / '.join(said) or 'nothing'}")
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.get_process_id() == self.app.pid:
                return candidate
        return None

    def _find_window(self):
        self.application.clear_cache()
        expected = len(self.table.names("input", "output", "command", "option"))
        for top in self.application:
            if top is not None and top.name == "Zelmoran" and top.childCount >= expected:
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


def argument_parser(worked_examples=False):
    """The arguments add_atspi_test() gives every such script, and the
    worked examples' file for those that type one."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--bus-launcher", default="")
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--control-table", required=True, help="window/control_table.json")
    if worked_examples:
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

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                          GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 5000, None)
    if not owned.unpack()[0]:
        return None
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


def check_tree(session):
    at = session.pyatspi
    heard = session.table.heard
    text = (at.ROLE_TEXT, at.ROLE_ENTRY)  # newer bridges call a line edit an entry
    inputs = session.table.heard_names("input")
    # name, roles, states it must show, states it must not show
    table = [(name, text, {"editable", "enabled"}, {"read-only"}) for name in inputs]
    # The years box is disabled until the saver switches to years.
    table[inputs.index(heard("txtYear"))] = (heard("txtYear"), text, {"editable"},
                                             {"read-only", "enabled", "sensitive"})
    table += [(name, text, set(), set()) for name in session.table.heard_names("output")]
    table += [(name, (at.ROLE_PUSH_BUTTON,), {"enabled"}, set())
              for name in session.table.heard_names("command")]
    table += [(heard("optMonth"), (at.ROLE_RADIO_BUTTON,), {"checked", "enabled"}, set()),
              (heard("optYear"), (at.ROLE_RADIO_BUTTON,), {"enabled"}, {"checked"})]

    failures = []
    for name, roles, present, absent in table:
        try:
            states = state_names(session.control(name, roles))
        except LookupError as error:
            failures.append(str(error))
            continue
        if present - states or absent & states:
            failures.append(f"{name!r} has states {sorted(states)}; wanted {sorted(present)} "
                            f"and none of {sorted(absent)}")

    # The divider is heard as a separator, and is the only control that is
    # neither a box, a button nor a label; no frame goes unnamed.
    others = [(name, at.Atspi.role_get_name(role)) for name, role, _ in session.controls()
              if role not in text + (at.ROLE_PUSH_BUTTON, at.ROLE_RADIO_BUTTON, at.ROLE_LABEL)]
    if others != [("", "separator")]:
        failures.append(f"besides boxes, buttons and labels the window holds {others}, "
                        f"not one separator")

    # Nothing a screen reader stops at may be left without its name.
    interactive = text + (at.ROLE_PUSH_BUTTON, at.ROLE_RADIO_BUTTON)
    expected = len(table)
    heard = [(name, role) for name, role, _ in session.controls() if role in interactive]
    if len(heard) != expected:
        failures.append(f"{len(heard)} boxes and buttons instead of {expected}: {heard}")
    return failures


def check_read_only(session):
    failures = []
    for name in session.table.heard_names("output"):
        box = session.control(name, (session.pyatspi.ROLE_TEXT, session.pyatspi.ROLE_ENTRY))
        states = state_names(box)
        if "read-only" not in states or "editable" in states:
            failures.append(f"{name!r} has states {sorted(states)}; wanted read-only and "
                            f"not editable")
        before = text_of(box)
        try:
            editable = box.queryEditableText()
        except NotImplementedError:
            continue  # no editing interface at all: nothing to write through
        editable.setTextContents("123")
        if text_of(box) != before:
            failures.append(f"writing through AT-SPI changed {name!r} from {before!r} to "
                            f"{text_of(box)!r}")
    return failures


def check_prompt(session, while_open=None):
    at = session.pyatspi
    session.press(session.control(session.table.heard("cndSum"), (at.ROLE_PUSH_BUTTON,)))
    box = wait_until("a message box after 計算", session.dialogs)[0]
    print("\n".join(describe_tree(box)))
    if while_open:
        while_open()

    failures = []
    if box.name != "入力エラー":
        failures.append(f"the message box is announced as {box.name!r}, not '入力エラー'")
    labels = [a.name for a in descendants(box) if a.getRole() == at.ROLE_LABEL]
    prompt = "円建て元本の値を入力してください"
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
    """The example's inputs set through AT-SPI, then 計算; its last result
    must not be empty."""
    heard = session.table.heard
    text = (session.pyatspi.ROLE_TEXT, session.pyatspi.ROLE_ENTRY)
    for box, value in zip(example.input_boxes, example.inputs):
        session.control(heard(box), text).queryEditableText().setTextContents(value)
    session.press(session.control(heard("cndSum"), (session.pyatspi.ROLE_PUSH_BUTTON,)))
    last = session.control(heard(example.result_boxes[-1]), text)
    try:
        wait_until("the last result", lambda: text_of(last) or session.dialogs())
    except TimeoutError as error:
        return [str(error)]
    failures = [f"a message box {box.name!r} interrupted the calculation"
                for box in session.dialogs()]
    for box, value in zip(example.result_boxes, example.results):
        shown = text_of(session.control(heard(box), text))
        if shown != value:
            failures.append(f"{heard(box)!r} reads {shown!r}, not {value!r}")
    return failures


# Qt's own edit menu of a box, as a screen reader hears it in each language,
# the shortcuts aside. Written out here on purpose, to check the program
# against what Qt's catalogue says rather than against itself.
CONTEXT_MENUS = {
    "ja": {"円建て元本": ["元に戻す(U)", "やり直す(R)", "切り取り(T)", "コピー(C)", "貼り付け(P)",
                     "削除", "すべてを選択"],
           "外貨建て元本": ["コピー(C)", "すべてを選択"]},
    "C": {"円建て元本": ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"],
          "外貨建て元本": ["Copy", "Select All"]},
}


class PopupMenus:
    """The popup menus a screen reader is told of as they show: Qt lists no
    popup among the application's windows."""

    def __init__(self, session):
        self.pyatspi = session.pyatspi
        self.shown = []
        self.pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:showing")

    def _heard(self, event):
        try:
            if event.detail1 and event.source.getRole() == self.pyatspi.ROLE_POPUP_MENU:
                self.shown.append(event.source)
        except Exception:  # a menu gone as we look
            pass

    def next(self, what):
        """The next popup menu to show, as its event arrives."""
        from gi.repository import GLib

        context = GLib.MainContext.default()

        def probe():
            while context.iteration(False):
                pass
            return self.shown.pop(0) if self.shown else None

        return wait_until(what, probe, interval=0.02)


def is_showing(accessible):
    try:
        return "showing" in state_names(accessible)
    except Exception:  # gone altogether
        return False


def check_context_menus(session, language, screenshot=None):
    """A right click on an input box and on a result box opens Qt's edit
    menu in the user's language; the picture shows the first one open."""
    at = session.pyatspi
    menus = PopupMenus(session)
    failures = []
    for name, expected in CONTEXT_MENUS[language].items():
        box = session.control(name, (at.ROLE_TEXT, at.ROLE_ENTRY))
        extents = box.queryComponent().getExtents(at.DESKTOP_COORDS)
        session.x.run("xdotool", "mousemove", str(extents.x + extents.width // 2),
                      str(extents.y + extents.height // 2), "click", "3")
        menu = menus.next(f"the context menu of {name!r}")
        if screenshot:
            session.x.run("import", "-window", "root", str(screenshot))
            print(f"saved {screenshot}")
            screenshot = None
        heard = [item.name.split("\t")[0] for item in menu
                 if item is not None and item.getRole() == at.ROLE_MENU_ITEM]
        print(f"{name}: {heard}")
        if heard != expected:
            failures.append(f"the context menu of {name!r} reads {heard}, not {expected}")
        session.x.key("Escape")
        wait_until(f"the context menu of {name!r} to close", lambda: not is_showing(menu))
    return failures


# Inputs whose results are too long for their boxes: shown behind an ellipsis.
HUGE_INPUTS = ["1e38", "0.5", "1", "12", "1"]


def calculate(session, boxes, values):
    """Types the values into the boxes through AT-SPI and presses 計算; the
    failures, if any. The values must change the break-even result."""
    heard = session.table.heard
    text = (session.pyatspi.ROLE_TEXT, session.pyatspi.ROLE_ENTRY)
    for box, value in zip(boxes, values):
        session.control(heard(box), text).queryEditableText().setTextContents(value)
    # The press is Qt's animated click, which lands a moment later: the
    # break-even result written last tells when the calculation is over.
    last = session.control(heard("txtBunki"), text)
    before = text_of(last)
    session.press(session.control(heard("cndSum"), (session.pyatspi.ROLE_PUSH_BUTTON,)))
    try:
        wait_until("the break-even result",
                   lambda: text_of(last) not in ("", before) or session.dialogs())
    except TimeoutError as error:
        return [str(error)]
    return [f"a message box {box.name!r} interrupted the calculation"
            for box in session.dialogs()]


def check_attribute_runs(session, example):
    """Every offset of every box lies inside the attribute run reported for
    it. Qt's own line edit reports an empty run at each offset, and Orca then
    reads a figure without its last character."""
    text = (session.pyatspi.ROLE_TEXT, session.pyatspi.ROLE_ENTRY)
    failures = calculate(session, example.input_boxes, example.inputs)
    for name in example.input_boxes + example.result_boxes:
        box = session.control(session.table.heard(name), text).queryText()
        for offset in range(box.characterCount):
            _, start, end = box.getAttributeRun(offset, False)
            if not start <= offset < end:
                failures.append(f"{name}: the run at {offset} is {start}..{end}")
                break
    return failures


def check_descriptions(session):
    """Each box tells its unit in its description and keeps its heading as its
    name; the period options are labelled by the heading of their row; the
    window is a frame."""
    at = session.pyatspi
    table = session.table
    failures = []
    for name in table.names("input", "output"):
        box = session.control(table.heard(name), (at.ROLE_TEXT, at.ROLE_ENTRY))
        wanted = f"単位 {table.unit_of(name)}"
        if box.description != wanted:
            failures.append(f"{name} is described as {box.description!r}, not {wanted!r}")
    heading = next(row["caption"] for row in table.rows.values()
                   if row["role"] == "heading" and "txtMonth" in row["beside"])
    for name in table.names("option"):
        option = session.control(table.heard(name), (at.ROLE_RADIO_BUTTON,))
        labels = [relation.getTarget(i).name for relation in option.getRelationSet()
                  if relation.getRelationType() == at.RELATION_LABELLED_BY
                  for i in range(relation.getNTargets())]
        if labels != [heading]:
            failures.append(f"the option {name} is labelled by {labels}, not {heading!r}")
    if session.window.getRole() != at.ROLE_FRAME:
        failures.append(f"the window is a {session.window.getRoleName()}, not a frame")
    return failures


def check_geometry(session, example):
    """Review modes find each character of a result where it is drawn: inside
    the box, left to right with no gap, and found again at its middle. The
    digits an ellipsis stands for are found at the ellipsis, the first one
    after them just beside it."""
    at = session.pyatspi
    failures = []
    for values in (example.inputs, HUGE_INPUTS):
        failures += calculate(session, example.input_boxes, values)
        for name in example.result_boxes:
            accessible = session.control(session.table.heard(name), (at.ROLE_TEXT, at.ROLE_ENTRY))
            box = accessible.queryComponent().getExtents(at.DESKTOP_COORDS)
            text = accessible.queryText()
            previous = None
            for offset in range(text.characterCount):
                x, y, w, h = text.getCharacterExtents(offset, at.DESKTOP_COORDS)
                inside = (box.x <= x and x + w <= box.x + box.width and box.y <= y
                          and y + h <= box.y + box.height)
                if w <= 0 or h <= 0 or not inside:
                    failures.append(f"{name}: character {offset} at {(x, y, w, h)}, outside "
                                    f"the box at {(box.x, box.y, box.width, box.height)}")
                    break
                if (x, y, w, h) == previous:
                    continue  # behind the ellipsis
                found = text.getOffsetAtPoint(x + w // 2, y + h // 2, at.DESKTOP_COORDS)
                # Neighbours share at most the column where one glyph ends
                # and the next begins: no overlap, and no gap where a drawn
                # character would be found as none.
                apart = previous and x - (previous[0] + previous[2])
                if found != offset or (previous and not -1 <= apart <= 1):
                    failures.append(f"{name}: character {offset} at {(x, y, w, h)}, found "
                                    f"as {found} after {previous}")
                    break
                previous = (x, y, w, h)
    return failures


def check_tab_stop(session):
    """Shift+Tab from the yen box reaches ヶ月, the option chosen; an arrow key
    there chooses 年 and puts the focus in the years box; a Tab round from
    there ends on 年."""
    at = session.pyatspi
    heard = session.table.heard
    text = (at.ROLE_TEXT, at.ROLE_ENTRY)
    radio = (at.ROLE_RADIO_BUTTON,)
    yen = session.control(heard("txtEn"), text)
    x, y, w, h = yen.queryComponent().getExtents(at.DESKTOP_COORDS)
    session.x.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def lands_on(name, roles, keys):
        for key in keys:
            session.x.key(key)
        control = session.control(heard(name), roles)
        try:
            wait_until(f"the focus on {name}", lambda: "focused" in state_names(control))
            return []
        except TimeoutError:
            focused = [n for n, _, child in session.controls() if "focused" in state_names(child)]
            return [f"after {' '.join(keys)} the focus is on {focused}, not on {heard(name)!r}"]

    failures = (lands_on("txtEn", text, []) or lands_on("optMonth", radio, ["shift+Tab"])
                or lands_on("txtYear", text, ["Right"])
                or lands_on("optYear", radio, ["Tab"] * 5))
    if not failures and "checked" not in state_names(session.control(heard("optYear"), radio)):
        failures.append("年 has the focus but is not chosen")
    return failures


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


CHECKS = ("tree", "read-only", "prompt", "results", "attribute-runs", "descriptions", "geometry",
          "tab-stop")


def main():
    parser = argument_parser(worked_examples=True)
    parser.add_argument("--check", choices=[*CHECKS, "context-menus"], required=True)
    parser.add_argument("--locale", default="C",
                        help="the program's locale, for the context menus: C or ja_JP.UTF-8")
    parser.add_argument("--screenshot", help="where the picture of an open context menu goes")
    args = parser.parse_args()

    if not args.inside_session:
        return run_in_private_session(__file__, args.bus_launcher, "xdotool", "import")

    example = worked_examples.first(args.worked_examples)
    checks = {"tree": check_tree, "read-only": check_read_only, "prompt": check_prompt,
              "results": lambda session: check_results(session, example),
              "attribute-runs": lambda session: check_attribute_runs(session, example),
              "descriptions": check_descriptions,
              "geometry": lambda session: check_geometry(session, example),
              "tab-stop": check_tab_stop}

    scratch = fresh_folder(args.scratch)
    # The locale alone decides the language: LANGUAGE would come first.
    app_env = {"LC_ALL": args.locale, "LANG": args.locale, "LANGUAGE": ""}
    try:
        with Xvfb(scratch) as x, Session(x, args.bus_launcher, args.app, scratch,
                                         ControlTable(args.control_table), app_env) as session:
            if args.check == "tree":
                print("\n".join(describe_tree(session.window)))
            if args.check == "context-menus":
                language = "C" if args.locale == "C" else args.locale[:2]
                failures = check_context_menus(session, language, args.screenshot)
            else:
                failures = checks[args.check](session)
    except (LookupError, TimeoutError, RuntimeError) as error:
        failures = [str(error)]

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
