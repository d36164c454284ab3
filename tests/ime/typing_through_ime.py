"""Types into the built calculator through a real Japanese input method, mozc
on ibus or on fcitx5, under a private Xvfb, as a saver with the IME switched
on does, and reads back over AT-SPI what each box holds and what the five
results say.

mozc refuses to run as root, so when started as root the test runs its
session bus, the input method, mozc and the program as a user of its own
(own_user.py), from a private folder under /tmp; Xvfb stays with the caller
and lets that user in (-ac). Every run has a fresh HOME, because mozc learns
which candidates were chosen and would convert differently the next time.
"""

import os
import sys
import time
from dataclasses import dataclass
from pathlib import Path

import control_table
import worked_examples
from atspi_session import Session, argument_parser, state_names, text_of
from input_methods import INPUT_METHODS, end_processes_with_home
from own_user import OwnUser, run_inside
from picture import Picture
from xsession import (CHECK_ERRORS, SKIP, Xvfb, fresh_folder, missing_tools, patience, report,
                      wait_until)

SCREEN = (800, 600)


@dataclass(frozen=True)
class Key:
    name: str


RETURN = Key("Return")
SPACE = Key("space")


@dataclass(frozen=True)
class Candidate:
    """Digits typed and converted, and the candidate of mozc's for them
    that is chosen, by its text: mozc's order of candidates changes from
    one release to the next."""
    typed: str
    text: str


@dataclass(frozen=True)
class Entry:
    """What goes into one box: keys and texts as typed, and the text the box
    must hold afterwards. An entry left open ends with its composition still
    uncommitted."""
    box: str
    keys: list
    holds: str
    left_open: bool = False


@dataclass(frozen=True)
class Case:
    name: str
    hiragana: bool
    entries: list
    results: list
    press_calculate: bool = True


def full_width(text):
    """Digits and the full stop as mozc commits them in hiragana mode."""
    return text.translate({c: c - ord("!") + ord("！") for c in b"0123456789."})


def cases(table, example):
    """The cases: the worked example in months (1000000 yen, TTS 110, 1 %,
    12 months, commission 1) typed in several ways, and variations of it
    with results of their own. The boxes go by the headings a screen reader
    hears."""
    yen, tts, rate, months, commission = (table.heard(box) for box in example.input_boxes)
    worked = example.results
    # The same with a commission of -1: the TTB less one yen.
    worked_with_minus_one = worked[:4] + ["108.13"]

    def committed(**changed):
        """The example typed in hiragana mode, each box committed with
        Enter, with the boxes a case changes (by heading: keys, holds)
        replaced."""
        return [Entry(box, *changed.get(box, ([text, RETURN], full_width(text))))
                for box, text in zip((yen, tts, rate, months, commission), example.inputs)]

    grouped = Candidate("1000000", "１，０００，０００")
    # mozc starts in direct mode, and under ibus only there can it be had.
    return [
        Case("digits typed in direct mode are ASCII and calculated",
             False, [Entry(box, [text], text)
                     for box, text in zip((yen, tts, rate, months, commission), example.inputs)],
             worked),
        Case("digits typed in hiragana mode and committed with Enter are calculated",
             True, committed(), worked),
        Case("the IME's Enter commits the number and calculates nothing",
             True, committed(), [""] * 5, press_calculate=False),
        Case("110.5 typed in hiragana mode commits １１０．５, which is calculated",
             True, committed(**{tts: (["110.5", RETURN], "１１０．５")}),
             ["9049.77", "72.40", "9122.17", "109.62", "110.62"]),
        Case("ideographic blanks before and after a number are calculated",
             True, committed(**{tts: ([SPACE, "110", RETURN, SPACE], "\u3000１１０\u3000")}),
             worked),
        Case("mozc's candidate grouped with full-width commas is calculated",
             True, committed(**{yen: ([grouped, RETURN], grouped.text)}), worked),
        Case("a minus typed with its digit commits −１, which is calculated",
             True, committed(**{commission: (["-1", RETURN], "−１")}), worked_with_minus_one),
        Case("a minus committed on its own commits ー, which reads as a minus sign",
             True, committed(**{commission: (["-", RETURN, "1", RETURN], "ー１")}),
             worked_with_minus_one),
        Case("a composition left open when 計算 is clicked commits once and is calculated",
             True, committed()[:4] + [Entry(commission, ["1"], "１", left_open=True)], worked),
    ]


class Typist:
    """Keys and clicks through xdotool, at places AT-SPI reports."""

    def __init__(self, x, session, method):
        self.x = x
        self.session = session
        self.method = method
        at = session.pyatspi
        self.text_roles = (at.ROLE_TEXT, at.ROLE_ENTRY)  # newer bridges say entry

    def box(self, heading):
        return self.session.control(heading, self.text_roles)

    def button(self, caption):
        return self.session.control(caption, (self.session.pyatspi.ROLE_PUSH_BUTTON,))

    def rect(self, accessible):
        extents = accessible.queryComponent().getExtents(self.session.pyatspi.DESKTOP_COORDS)
        return extents.x, extents.y, extents.width, extents.height

    def click(self, accessible):
        """Clicks the control where no window lies over it: mozc's candidate
        and suggestion windows open below the composition and may cover the
        middle of a button, where a user would click beside them."""
        x, y, w, h = self.rect(accessible)
        window = self.session.program.window
        for fraction in (0.5, 0.9, 0.1, 0.7, 0.3):
            point = (str(x + round(w * fraction)), str(y + h // 2))
            where = self.x.run("xdotool", "mousemove", *point, "getmouselocation", "--shell")
            if f"WINDOW={window}" in where.split():
                self.x.run("xdotool", "click", "1")
                return
        raise LookupError(f"another window covers {accessible.name!r}")

    def send(self, keys):
        for token in keys:
            if isinstance(token, Key):
                self.x.run("xdotool", "key", token.name)
            elif isinstance(token, Candidate):
                self.choose(token)
            else:
                self.x.run("xdotool", "type", "--delay", "20", "--", token)

    def choose(self, candidate):
        """Types the digits, then presses Space, which converts them and
        then moves on through mozc's candidates, until the composition
        mozc sends the program is the candidate's text. Each press waits
        for the composition it brings."""
        preedits = self.method.preedits
        composing = full_width(candidate.typed)
        before = len(preedits())
        self.send([candidate.typed])
        wait_until(f"mozc to compose {composing}",
                   lambda: len(preedits()) > before and preedits()[-1] == composing)
        offered = []
        while True:
            before = len(preedits())
            self.send([SPACE])
            wait_until("mozc's next candidate", lambda: len(preedits()) > before)
            shown = preedits()[-1]
            if shown == candidate.text:
                print(f"  mozc shows {shown} after {offered}", flush=True)
                return
            if shown in offered:
                # Round to the first again.
                raise LookupError(f"mozc has no candidate {candidate.text!r} for "
                                  f"{candidate.typed}, only {offered}")
            offered.append(shown)

    def wait_focused(self, accessible, what):
        wait_until(f"the focus in {what}", lambda: "focused" in state_names(accessible))

    def wait_text(self, accessible, what, expected):
        try:
            wait_until(f"{what} to hold {expected!r}",
                       lambda: text_of(accessible) == expected or self.session.dialogs())
        except TimeoutError as error:
            raise TimeoutError(f"{error}; it holds {text_of(accessible)!r}") from None
        for box in self.session.dialogs():
            raise RuntimeError(f"a message box {box.name!r} opened while {what} was typed into")

    def wait_drawn(self, accessible, before, what):
        """Until the box shows more than a blinking cursor: the composition."""
        rect = self.rect(accessible)

        def changed_columns():
            now = Picture(self.x, "root").region(rect)
            row = rect[2] * 3
            return {i % row // 3 for i in range(0, len(now), 3) if now[i:i + 3] != before[i:i + 3]}

        wait_until(f"the composition drawn in {what}", lambda: len(changed_columns()) > 4)


class Probe:
    """What settle_mode saw, for the message when it gives up."""

    def __init__(self, typist, method, box):
        self.typist = typist
        self.method = method
        self.box = box
        self.last = None
        self.mode_window = False

    def __call__(self):
        """Types a digit and Enter, and gives what was committed, erased
        again."""
        typist = self.typist
        typist.send(["1", RETURN])
        committed = wait_until("the probe digit",
                               lambda: self.look() and (text_of(self.box) or typist.session.dialogs()))
        if not isinstance(committed, str):
            raise RuntimeError(f"Enter after a digit in the yen box opened a message box "
                               f"{committed[0].name!r}")
        typist.send([Key("BackSpace")])
        typist.wait_text(self.box, self.box.name, "")
        if committed not in ("1", "１"):
            raise RuntimeError(f"the probe digit came out as {committed!r}")
        self.last = committed
        return committed

    def look(self):
        """Notes whether the input method shows its mode window now."""
        self.mode_window = self.mode_window or self.method.mode_window_shown(self.typist.x)
        return True

    def reported(self):
        mode = self.method.mode()
        return "" if mode is None else f"; {self.method.name} reports {mode} mode"


def settle_mode(typist, method, box, hiragana):
    """Types a probe digit and Enter, and looks at what is committed: full
    width in hiragana mode, ASCII in direct mode. Where the probe shows the
    other mode, the input method's key is pressed once, and the probe typed
    again until it shows the wanted mode. fcitx5's key toggles, so it is
    pressed again only once the input method, given time to act on the
    first press, still reports the old mode: the press was lost."""
    mode = "hiragana" if hiragana else "direct"
    wanted = "１" if hiragana else "1"
    key = method.hiragana_key if hiragana else method.direct_key
    probe = Probe(typist, method, box)
    if probe() == wanted:
        return
    if key is None:
        raise RuntimeError(f"{method.name} has no key here that switches mozc to {mode} mode")
    started = time.monotonic()
    deadline = started + patience(120)
    presses = 0
    while True:
        typist.send([Key(key)])
        presses += 1
        try:
            # Where the input method tells its mode, the probe waits for it:
            # typed before the switch is done, it would still come out in
            # the old mode.
            wait_until(f"{method.name} to report {mode} mode",
                       lambda: probe.look() and method.mode() in (None, mode))
            wait_until(f"the probe in {mode} mode", lambda: probe() == wanted)
            print(f"  mozc in {mode} mode after {presses} press{'es' if presses > 1 else ''} "
                  f"of {key}, {time.monotonic() - started:.1f} s; mode window "
                  f"{'seen' if probe.mode_window else 'not seen'}", flush=True)
            return
        except TimeoutError:
            switched = method.mode() == mode
            if switched or time.monotonic() > deadline:
                waited = time.monotonic() - started
                raise RuntimeError(
                    f"{presses} presses of {key} over {waited:.1f} s did not switch mozc to "
                    f"{mode} mode: the last probe came out as {probe.last!r}{probe.reported()}, "
                    f"and {method.name}'s mode window "
                    f"{'appeared' if probe.mode_window else 'never appeared'}") from None


def run_case(case, typist, method):
    session = typist.session
    outputs = session.table.heard_names("output")
    calculate = session.table.heard("cndSum")
    first = typist.box(case.entries[0].box)
    typist.click(first)
    typist.wait_focused(first, case.entries[0].box)
    settle_mode(typist, method, first, case.hiragana)

    for i, entry in enumerate(case.entries):
        box = typist.box(entry.box)
        if i:
            typist.send([Key("Tab")])
            typist.wait_focused(box, entry.box)
        if entry.left_open:
            before = Picture(typist.x, "root").region(typist.rect(box))
            typist.send(entry.keys)
            typist.wait_drawn(box, before, entry.box)
        else:
            typist.send(entry.keys)
            typist.wait_text(box, entry.box, entry.holds)

    last = typist.box(outputs[-1])
    if case.press_calculate:
        typist.click(typist.button(calculate))
        try:
            wait_until("the TTM result", lambda: text_of(last) or session.dialogs())
        except TimeoutError as error:
            return [str(error)]
    else:
        # Everything typed before the focus reaches 計算 has been handled.
        typist.send([Key("Tab")])
        typist.wait_focused(typist.button(calculate), "計算")

    failures = [f"a message box {box.name!r} opened" for box in session.dialogs()]
    for entry in case.entries:
        holds = text_of(typist.box(entry.box))
        if holds != entry.holds:
            failures.append(f"{entry.box!r} holds {holds!r}, not {entry.holds!r}")
    for heading, expected in zip(outputs, case.results):
        shown = text_of(typist.box(heading))
        if shown != expected:
            failures.append(f"{heading!r} shows {shown!r}, not {expected!r}")
    return failures


def run_cases(args):
    """Inside the private session bus, as the unprivileged user."""
    scratch = Path(args.scratch)
    # Xvfb belongs to the caller; this only talks to it.
    x = Xvfb(scratch, *SCREEN)
    x.display = os.environ["DISPLAY"]
    failures = []
    table = control_table.given()
    example = worked_examples.first(args.worked_examples)
    with INPUT_METHODS[args.im](scratch) as method:
        os.environ.update(method.app_environment())
        with Session(x, args.bus_launcher, args.app, scratch) as session:
            typist = Typist(x, session, method)
            for number, case in enumerate(cases(table, example), 1):
                # A fresh program for each case, with empty boxes and no
                # composition left over; mozc's mode carries over, which
                # settle_mode takes care of.
                if number > 1:
                    session.stop_app()
                    session.start_app(scratch / f"zelmoran-{number}.log")
                try:
                    problems = run_case(case, typist, method)
                except CHECK_ERRORS as error:
                    problems = [str(error)]
                if problems:
                    x.screenshot("root", scratch / f"case-{number}.png")
                print(f"{'FAIL' if problems else 'ok  '} {number}: {case.name}", flush=True)
                failures += [f"case {number}, {case.name}: {problem}" for problem in problems]
    return failures


def fresh_home_environment(user, display):
    """A HOME and a runtime folder of the user's, in its private folder."""
    home = user.mkdir("home")
    # mozc_server exits at once when $HOME/.config is missing.
    user.mkdir("home/.config")
    runtime = user.mkdir("runtime")
    env = {name: value for name, value in os.environ.items()
           if not name.startswith(("DBUS_", "AT_SPI_", "XDG_", "QT_", "GTK_", "WAYLAND_"))
           and name not in ("XMODIFIERS", "XAUTHORITY", "LANGUAGE", "LC_ALL")}
    env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
               XDG_CACHE_HOME=str(home / ".cache"), XDG_DATA_HOME=str(home / ".local/share"),
               XDG_RUNTIME_DIR=str(runtime), DISPLAY=display, GSETTINGS_BACKEND="memory",
               LC_ALL="C.UTF-8")
    return env, home


def main():
    parser = argument_parser()
    parser.add_argument("--im", choices=INPUT_METHODS, required=True)
    args = parser.parse_args()

    if args.inside_session:
        failures = run_cases(args)
        return report(failures)

    method = INPUT_METHODS[args.im]
    missing = missing_tools("Xvfb", "xdotool", "import", "dbus-run-session", "dbus-monitor",
                            *method.tools,
                            *(["setpriv"] if os.geteuid() == 0 else []))
    missing += method.missing_packages()
    if not Path("/usr/lib/mozc/mozc_server").exists():
        missing.append("mozc_server")
    if not args.bus_launcher or not os.access(args.bus_launcher, os.X_OK):
        missing.append("at-spi-bus-launcher")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIP

    scratch = fresh_folder(args.scratch)
    # mozc refuses to run as root: the session, the input method, mozc and
    # the program run as the test's own user; Xvfb stays with the caller
    # and lets that user in (-ac).
    with OwnUser() as user, Xvfb(scratch, *SCREEN, open_to_local_users=user.switch) as x:
        env, home = fresh_home_environment(user, x.display)
        try:
            return run_inside(user, __file__, sys.argv[1:], scratch, env)
        finally:
            left = end_processes_with_home(home)
            if left:
                print("ended what the session left running: " + ", ".join(left))


if __name__ == "__main__":
    sys.exit(main())
