"""Uses the built calculator as a blind saver does, with Debian's Orca, from
the keyboard alone, and checks what Orca says: every box with its heading and
its unit, every figure with all its digits, the period options with their
group and state, Tab reaching the selected option, every result said once
where the focus stays after 計算 by Space, Enter and a click, the five
results through flat review, the 入力エラー box with its title and its prompt
once each and the focus move of 全てクリア; and, under mouse review, the
pointer on 計算 and the 入力エラー box that a click opens.

What is checked is what speech-dispatcher was given to say, as its recording
module wrote it down, not what the accessibility tree holds. Orca 43 and 48
leave much of their Japanese untranslated ("selected", "read only",
"button"); that is accepted as it comes, in each release's own words.

Each step waits until what it expects has been said, or fails once it has
waited long enough; nothing sleeps for a fixed time.
"""

import os
import re
import signal
import sys
import unicodedata
from dataclasses import dataclass, field

import control_table
import messages
import worked_examples
from atspi_session import Session, announced_results, argument_parser, state_names, text_of
from orca_session import Orca, SpeechRecorder, fresh_home, other_orcas
from own_user import OwnUser, nss_wrapper, run_inside
from xsession import (CHECK_ERRORS, SKIP, RuntimeFolder, WindowManager, Xvfb, call,
                      failing_on_errors, fresh_folder, missing_tools, report, wait_until)

LANG = "ja_JP.UTF-8"


@dataclass(frozen=True)
class Text:
    """Typed into the focused box, which must then hold it."""
    text: str
    box: str


@dataclass(frozen=True)
class ResultsShown:
    """The wait for the break-even result, which 計算 writes last."""


@dataclass(frozen=True)
class Click:
    """A left click where the pointer is."""


@dataclass(frozen=True)
class PointerOnto:
    """The pointer moved onto the middle of a button, named as in the control
    table."""
    button: str


@dataclass(frozen=True)
class LateClick:
    """A click that Orca takes up only once the window it opened is active.
    Mouse review makes Orca late so in use: it is still presenting what the
    pointer moved onto when the press comes, and the release has opened the
    window by the time Orca gets to the press. Here Orca is stopped from the
    press until that window is active, so that it is late in every run."""


@dataclass(frozen=True)
class OrcaFault:
    """Why Orca drops part of a step: lines of its debug log, in order, each
    written while it handled an event of the type given with it. Such a step
    is an expected failure. It fails once Orca says all of it, as the fault
    is gone then, and when Orca drops it without these lines, as that is
    another fault."""
    why: str
    lines: tuple


# Orca 43, taking up the press of a click on 計算 late, finds the 入力エラー
# box active already and makes it its window and its focus without a word
# (scripts/default.py, onMouseButton). The box's window:activate is then
# for the window Orca has (onWindowActivated), and of the box only its OK
# button's focus is said. The one event left that Orca would speak for its
# focus, the box's name change, comes from Qt's bridge with the box itself
# as its data rather than the name, and Orca's speech refuses it. A GTK
# message box, clicked open the same way, is dropped the same.
CLICKED_BOX_DROPPED = OrcaFault(
    "Orca 43 takes the press up once the box is active, and then says none of the box",
    (("mouse:button:1p",
      rf"ORCA: Changing locusOfFocus from .* to \[alert \| {re.escape(messages.TITLE)}\]\. "
      r"Notify: False"),
     ("object:property-change:accessible-name",
      rf"SPEECH: bad content sent to speak\(\): '\[alert \| {re.escape(messages.TITLE)}\]'"),
     ("window:activate", r"DEFAULT: Event is for active window\.")))


def lines_in_log(log, fault):
    """The lines of Orca's debug log that show the fault, and the first of
    its patterns that the log lacks, if any."""
    handled = re.findall(r"^vvvvv PROCESS OBJECT EVENT (\S+) vvvvv$(.*?)"
                         r"^\^\^\^\^\^ PROCESS OBJECT EVENT \1 \^\^\^\^\^$", log, re.M | re.S)
    found = []
    events = iter(handled)
    for kind, pattern in fault.lines:
        for handled_kind, text in events:
            line = handled_kind == kind and re.search(rf"^.*(?:{pattern}).*$", text, re.M)
            if line:
                found.append(line.group(0))
                break
        else:
            return found, f"a line matching {pattern} in its handling of {kind}"
    return found, None


@dataclass
class Step:
    """Keys pressed, then patterns that what Orca says must match, one after
    another, each in one utterance. The last pattern matches the last thing
    Orca says for the step, so that nothing of it is left to be heard as
    part of the next."""
    what: str
    keys: list
    heard: list = field(default_factory=list)
    # A flat review step presses its key until the patterns are heard.
    repeat: int = 1
    # Orca is known to drop what the patterns before the last one match.
    fault: OrcaFault = None
    # Said once: each matches one utterance from the step's start until the
    # step after it is first heard, by when a second saying would have come.
    once: list = field(default_factory=list)
    # Never said in the step.
    unheard: list = field(default_factory=list)


def whole(figure):
    """A figure with no digit before or after it; Orca may end the utterance
    with a full stop."""
    return rf"(?<![\d.]){re.escape(figure)}(?!\d|\.\d)"


def orca_release():
    """Orca's major version, from `orca --version`."""
    said = call(["orca", "--version"]).stdout
    return int(re.search(r"\d+", said).group(0))


class Heard:
    """What Orca is to say of the window's controls, by their names in the
    control table, in the words of the Orca release given."""

    def __init__(self, table, orca):
        self.table = table
        self.orca = orca
        # A button's role word is at-spi2-core's, beside each Orca: "push
        # button" in 2.46, under Orca 43, which Japanese gives as
        # プッシュボタン; "button" in 2.56, under Orca 48, which has no
        # Japanese word yet.
        self.button_word = "プッシュボタン" if orca < 48 else "button"
        self.name = table.heard
        # The heading over the period boxes, which names the options' group.
        self.period = table.heading_of("txtMonth")

    def box(self, box, figure=None):
        """A box on focus: its heading; with a figure, the figure whole and
        selected, as Tab selects what a box holds; then its unit, on its own."""
        patterns = [rf"^{re.escape(self.name(box))} テキスト"]
        if figure is not None:
            patterns.append(rf"^{whole(figure)} selected")
        return patterns + [self.unit(box)]

    def result(self, box, figure):
        """A result box on focus, which the keyboard reaches by F6: its
        heading, read only, its figure whole and selected, then its unit."""
        return [rf"^{re.escape(self.name(box))} read only テキスト", rf"^{whole(figure)} selected",
                self.unit(box)]

    def unit(self, box):
        """The unit of a box, said on its own after the box."""
        return rf"(?<!\S){re.escape(heard(self.table.unit_of(box)))}\.?$"

    def results(self, example):
        """What the window announces once the example's calculation has run
        to its end, whole, in one utterance, after the role Orca may name."""
        return rf"(?:^|\s){re.escape(heard(announced_results(self.table, example)))}\.?$"

    def button(self, name):
        return self.push_button(self.name(name))

    def push_button(self, name):
        return rf"^{re.escape(name)} {self.button_word}"

    def message(self):
        """The 入力エラー box as it opens: its title, its prompt, its button."""
        return [re.escape(messages.TITLE), re.escape(messages.ENTER_YEN), self.push_button("OK")]

    def option(self, name):
        """An option on focus: its group, its name, and chosen. Orca 43 says
        each on its own; Orca 48 says the group, then in one utterance the
        option as labelled by the group, with its name and its state."""
        group = rf"^{re.escape(self.period)}\.?$"
        if self.orca < 48:
            return [group, rf"^{re.escape(self.name(name))}\.?$", r"^selected"]
        return [group, rf"^{re.escape(self.period)} {re.escape(self.name(name))} selected"]


def heard(text):
    """Orca passes on full-width signs as their ASCII forms, ％ as %."""
    return unicodedata.normalize("NFKC", text)


class Listener:
    def __init__(self, speech):
        self.speech = speech
        self.mark = 0

    def since_mark(self):
        return [heard(utterance) for utterance in self.speech.utterances()[self.mark:]]

    def match(self, patterns):
        """How many of the patterns, in order, the utterances since the mark
        have matched."""
        matched = 0
        for utterance in self.since_mark():
            if matched < len(patterns) and re.search(patterns[matched], utterance):
                matched += 1
        return matched

    def first_heard(self, patterns):
        """Where in the whole record the first pattern is first matched since
        the mark: without patterns, the record's end; unheard, the mark."""
        said = self.since_mark()
        if not patterns:
            return self.mark + len(said)
        found = [i for i, utterance in enumerate(said) if re.search(patterns[0], utterance)]
        return self.mark + (found[0] if found else 0)

    def wait(self, patterns, timeout):
        try:
            wait_until("Orca", lambda: self.match(patterns) == len(patterns), timeout=timeout)
            return True
        except TimeoutError:
            return False


class Saver:
    """Keys and the pointer through xdotool; what they do, through Orca's
    speech."""

    def __init__(self, x, session, listener, orca):
        self.x = x
        self.session = session
        self.listener = listener
        self.orca = orca
        at = session.pyatspi
        self.text_roles = (at.ROLE_TEXT, at.ROLE_ENTRY)
        # The steps whose known fault was heard, with what Orca said: their
        # debug lines are looked for once Orca has written its log.
        self.dropped = []
        self.window_opened_at = 0

    def press(self, token):
        if isinstance(token, Text):
            self.x.run("xdotool", "type", "--delay", "20", "--", token.text)
            box = self.session.control(self.session.table.heard(token.box), self.text_roles)
            wait_until(f"{token.box} to hold {token.text!r}", lambda: text_of(box) == token.text)
        elif isinstance(token, ResultsShown):
            box = self.session.control(self.session.table.heard("txtBunki"), self.text_roles)
            try:
                wait_until("the break-even result", lambda: text_of(box))
            except TimeoutError as error:
                # Qt's bridge hands each key to the screen reader first and
                # says here when an answer comes late.
                bridge = [line for line in
                          self.session.program.log.read_text(errors="replace").splitlines()
                          if "QSpiApplication" in line]
                raise TimeoutError(f"{error}; Qt's AT-SPI bridge logged {bridge[-5:]}") from None
        elif isinstance(token, PointerOnto):
            at = self.session.pyatspi
            button = self.session.control(self.session.table.heard(token.button),
                                          (at.ROLE_PUSH_BUTTON,))
            box = button.queryComponent().getExtents(at.DESKTOP_COORDS)
            self.x.run("xdotool", "mousemove", str(box.x + box.width // 2),
                       str(box.y + box.height // 2))
        elif isinstance(token, Click):
            self.x.run("xdotool", "click", "1")
        elif isinstance(token, LateClick):
            self.click_late()
        else:
            self.x.run("xdotool", "key", token)

    def click_late(self):
        from gi.repository import GLib

        at = self.session.pyatspi
        buttons = []

        def heard(event):
            buttons.append(event.type)

        def pressed():
            while GLib.MainContext.default().iteration(False):
                pass
            return "mouse:button:1p" in buttons

        def opened():
            return [box for box in self.session.dialogs() if "active" in state_names(box)]

        at.Registry.registerEventListener(heard, "mouse:button")
        os.kill(self.orca.process.pid, signal.SIGSTOP)
        down = False
        try:
            self.x.run("xdotool", "mousedown", "1")
            down = True
            # The bus hands Orca the press, as it handed it to this listener,
            # before anything the release makes the window send.
            wait_until("the press to reach AT-SPI's listeners", pressed, interval=0.02)
            self.x.run("xdotool", "mouseup", "1")
            down = False
            wait_until("a window opened by the click to be active", opened)
        finally:
            if down:
                self.x.run("xdotool", "mouseup", "1")
            os.kill(self.orca.process.pid, signal.SIGCONT)
            at.Registry.deregisterEventListener(heard, "mouse:button")

    def run(self, step, timeout=30):
        # A step without keys hears what the window said as it opened.
        self.listener.mark = len(self.speech_so_far()) if step.keys else self.window_opened_at
        for _ in range(step.repeat):
            before = len(self.speech_so_far())
            for token in step.keys:
                self.press(token)
            if not step.heard:
                continue
            if step.fault:
                return self.heard_despite(step, timeout)
            if step.repeat == 1:
                if self.listener.wait(step.heard, timeout):
                    return self.unheard(step)
                break
            # Orca says something for each line it moves to.
            try:
                wait_until("Orca to read the line", lambda: len(self.speech_so_far()) > before,
                           timeout=timeout)
            except TimeoutError:
                break
            if self.listener.match(step.heard) == len(step.heard):
                return self.unheard(step)
        if not step.heard:
            return []
        return [f"{step.what}: Orca said {self.listener.since_mark()}, which does not match "
                f"{step.heard}"]

    def unheard(self, step):
        said = [utterance for utterance in self.listener.since_mark()
                if any(re.search(pattern, utterance) for pattern in step.unheard)]
        return [f"{step.what}: Orca said {said}, which it should not"] if said else []

    def heard_despite(self, step, timeout):
        """A step with a known fault waits for what Orca says last; the rest
        it either drops as known, or says, and the fault is gone."""
        said = self.listener.since_mark
        if not self.listener.wait(step.heard[-1:], timeout):
            return [f"{step.what}: Orca said {said()}, and not {step.heard[-1]!r}"]
        if self.listener.match(step.heard) == len(step.heard):
            return [f"{step.what}: Orca said {said()}, all of {step.heard}: the known fault "
                    f"({step.fault.why}) is gone, and the step can expect all of it"]
        self.dropped.append((step, said()))
        return []

    def speech_so_far(self):
        return self.listener.speech.utterances()


def review_result(said, box, figure, interest, announced):
    """Flat review, line by line, reaches the result, and never what the
    window announced; on the interest, Orca's command for the current object
    says the box with all its digits too."""
    heading = said.name(box)
    line = Step(f"flat review reads {heading} with all its digits and its unit", ["KP_Page_Up"],
                [rf"{whole(figure)} {re.escape(said.table.unit_of(box))}"], repeat=4,
                unheard=[announced])
    if box != interest:
        return [line]
    return [line,
            Step(f"flat review moves onto {heading}", ["KP_Right"], [rf"^{whole(figure)}$"],
                 repeat=4),
            Step(f"the current object is {heading} with all its digits and its unit",
                 ["Insert+KP_Begin"], [rf"^{re.escape(heading)}", whole(figure), said.unit(box)])]


def results_by_keyboard(said, example):
    """F6 from 計算 reaches the first result, heard as an input box is, but
    read only; Tab moves to the next; F6 goes back to 計算, which is heard as
    before the calculation, without the results."""
    (first, first_figure), (second, second_figure) = list(
        zip(example.result_boxes, example.results))[:2]
    return [
        Step(f"F6 reaches {said.name(first)}, heard with its figure whole and its unit", ["F6"],
             said.result(first, first_figure)),
        Step(f"Tab in the results reaches {said.name(second)}", ["Tab"],
             said.result(second, second_figure)),
        Step("F6 goes back to 計算", ["F6"], [said.button("cndSum")],
             unheard=[said.results(example)]),
    ]


def calculations(said, example):
    """計算 pressed with Space, with Enter and with a click: each time the
    focus stays and Orca says every result, once."""
    results = said.results(example)
    return [
        Step("Space on 計算 calculates, and every result is heard", ["space", ResultsShown()],
             [results], once=[results]),
        *results_by_keyboard(said, example),
        Step("Enter on 計算 calculates, and every result is heard", ["Return"], [results],
             once=[results]),
        # The click waits for mouse review, which a press would cut short.
        Step("mouse review says 計算 under the pointer", [PointerOnto("cndSum")],
             [said.button("cndSum")]),
        Step("a click on 計算 calculates, and every result is heard", [Click()], [results],
             once=[results]),
        Step("mouse review says 全てクリア under the pointer", [PointerOnto("Command1")],
             [said.button("Command1")]),
    ]


def steps(table, example, orca):
    said = Heard(table, orca)
    # Orca 48 says the box a late click opened whole, as it does one that
    # Space opened; Orca 43 drops it, as known.
    clicked_box = (dict(fault=CLICKED_BOX_DROPPED) if orca < 48
                   else dict(once=said.message()[:-1]))
    name = said.name
    yen = example.input_boxes[0]
    typing = []
    for box, text in zip(example.input_boxes, example.inputs):
        if box != yen:
            typing.append(Step(f"Tab reaches the empty {name(box)} box, heard with its unit",
                               ["Tab"], said.box(box)))
        typing.append(Step(f"typing {text} into {name(box)}", [Text(text, box)]))
    return [
        Step("the window opens with the focus in the yen box, heard with its unit", [],
             said.box(yen)),
        *typing,
        Step("Tab reaches 計算", ["Tab"], [said.button("cndSum")]),
        *calculations(said, example),
        Step("Tab reaches 全てクリア", ["Tab"], [said.button("Command1")]),
        Step("Tab reaches 終了", ["Tab"], [said.button("cmdEnd")]),
        Step("the selected option is heard with its group and its state", ["Tab"],
             said.option("optMonth")),
        *[Step(f"the {name(box)} box is heard with its unit and its figure whole", ["Tab"],
               said.box(box, figure)) for box, figure in zip(example.input_boxes, example.inputs)],
        Step("flat review starts at the window's top", ["Insert+KP_Home"], [r".+"],
             unheard=[said.results(example)]),
        *[step for box, figure in zip(example.result_boxes, example.results) if figure
          for step in review_result(said, box, figure, interest=example.result_boxes[1],
                                    announced=said.results(example))],
        Step("Tab goes back to the options", ["Tab", "Tab", "Tab", "Tab"],
             said.option("optMonth")),
        Step("an arrow key chooses 年 and puts the focus in the years box", ["Right"],
             said.box("txtYear")),
        Step("Tab through the rest of the window", ["Tab", "Tab", "Tab", "Tab"],
             [said.button("cmdEnd")]),
        Step("Tab reaches the selected option, 年, heard with its group", ["Tab"],
             said.option("optYear")),
        Step("Shift+Tab back to 全てクリア", ["shift+Tab", "shift+Tab"],
             [said.button("Command1")]),
        Step("全てクリア empties the boxes and the focus move to the yen box is heard",
             ["space"], said.box(yen)),
        Step("Tab to 計算 on the empty window", ["Tab", "Tab", "Tab", "Tab", "Tab"],
             [said.button("cndSum")]),
        Step("計算 on the empty window opens the 入力エラー box, heard whole", ["space"],
             said.message(), once=said.message()[:-1]),
        Step("closing it puts the focus back in the yen box", ["Return"], said.box(yen)),
        Step("mouse review says 計算 under the pointer", [PointerOnto("cndSum")],
             [said.button("cndSum")]),
        Step("a click on 計算 on the empty window opens the 入力エラー box, heard whole",
             [LateClick()], said.message(), **clicked_box),
        Step("closing it puts the focus back in the yen box", ["Return"], said.box(yen)),
    ]


def listen(args, scratch, runtime):
    home = fresh_home(scratch)
    locales = scratch / "locale"
    locales.mkdir()
    call(["localedef", "-i", "ja_JP", "-f", "UTF-8", str(locales / LANG)], timeout=120)
    # A Python started without a locale, as in a bare root, gives its children
    # LC_CTYPE=C.UTF-8, which outranks LANG; Orca 48 takes its voice's
    # language from it and would speak Japanese as "c", which the recorder
    # writes down in ISO-8859-1, every kana a question mark.
    desktop = dict(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
                   XDG_CACHE_HOME=str(home / ".cache"), XDG_DATA_HOME=str(home / ".local/share"),
                   LANG=LANG, LC_CTYPE=LANG, LANGUAGE="ja", LOCPATH=str(locales),
                   GSETTINGS_BACKEND="memory")

    failures = []
    with Xvfb(scratch) as x, WindowManager(x, scratch), SpeechRecorder(scratch, runtime) as speech:
        orca = Orca(x.environment(XDG_RUNTIME_DIR=str(runtime), **desktop,
                                  **speech.environment()), home, speech, scratch)

        # What Orca says of the window as it opens may come before the
        # session has found the window: the first step hears it from here.
        said_before_the_window = []

        def start_orca():
            orca.__enter__()
            said_before_the_window.append(len(speech.utterances()))

        try:
            table = control_table.given()
            example = worked_examples.first(args.worked_examples)
            with Session(x, args.bus_launcher, args.app, scratch, app_env=desktop,
                         before_app=start_orca, runtime=runtime) as session:
                saver = Saver(x, session, Listener(speech), orca)
                saver.window_opened_at = said_before_the_window[0]
                silent = 0
                # A step whose once patterns are counted when the next ends.
                counted = None
                for number, step in enumerate(steps(table, example, orca_release()), 1):
                    try:
                        problems = saver.run(step)
                    except CHECK_ERRORS as error:
                        problems = [f"{step.what}: {error}"]
                    said = saver.listener.since_mark()
                    known = any(dropped is step for dropped, _ in saver.dropped)
                    verdict = "FAIL" if problems else "xfail" if known else "ok  "
                    print(f"{verdict} {number}: {step.what}: {said}", flush=True)
                    if problems:
                        x.screenshot("root", scratch / f"step-{number}.png")
                    failures += problems
                    if problems:
                        # Each step starts where the one before left the
                        # window; after a failed one, every later step would
                        # only wait out its own time and say less.
                        failures.append(f"the steps after step {number} were not taken")
                        counted = None
                        break
                    if counted:
                        failures += said_once(*counted, saver.listener.first_heard(step.heard),
                                              speech)
                    counted = (step, saver.listener.mark) if step.once else None
                    # Past two steps in a row without a word, Orca has stopped.
                    silent = silent + 1 if step.heard and not said else 0
                    if silent == 2:
                        failures.append(f"Orca said nothing in steps {number - 1} and "
                                        f"{number}; the steps after them were not taken")
                        break
                if counted:
                    failures += said_once(*counted, len(speech.utterances()), speech)
                orca.stop(session.stop_app)
                failures += known_faults(saver.dropped, orca.debug_file)
        finally:
            orca.__exit__()
    return failures


def said_once(step, start, end, speech):
    """What the step's once patterns match is said once between the two
    places in the record."""
    said = [heard(utterance) for utterance in speech.utterances()[start:end]]
    failures = []
    for pattern in step.once:
        times = [utterance for utterance in said if re.search(pattern, utterance)]
        if len(times) != 1:
            failures.append(f"{step.what}: Orca said {pattern!r} {len(times)} times, not once, "
                            f"before the next step was heard: {times}")
    return failures


def known_faults(dropped, debug_file):
    """Each step that Orca cut short as known, once more with the lines of
    Orca's debug log that say why; a step cut short without them fails."""
    log = debug_file.read_text(errors="replace") if debug_file.exists() else ""
    failures = []
    for step, said in dropped:
        found, missing = lines_in_log(log, step.fault)
        if missing:
            failures.append(f"{step.what}: Orca said only {said}, and its debug log "
                            f"({debug_file.name} in the scratch folder) lacks {missing}: "
                            f"this is not the known fault")
        else:
            print(f"xfail: {step.what}: Orca said only {said}; {step.fault.why}, as its debug "
                  f"log shows:", *found, sep="\n    ", flush=True)
    return failures


def main():
    args = argument_parser().parse_args()

    if not args.inside_session:
        switch = os.geteuid() == 0
        missing = missing_tools("orca", "speech-dispatcher", "espeak-ng", "openbox", "xdotool",
                                "xprop", "localedef", "import", "Xvfb", "dbus-run-session",
                                *(["setpriv"] if switch else []))
        if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_generic"):
            missing.append("sd_generic")
        if not args.bus_launcher or not os.access(args.bus_launcher, os.X_OK):
            missing.append("at-spi-bus-launcher")
        if switch and nss_wrapper() is None:
            missing.append("libnss-wrapper")
        if missing:
            print("skipped: not installed: " + ", ".join(missing))
            return SKIP
        # Orca runs once a user. Run as root, the test gives its Orca a user
        # of its own; anyone else shares theirs with the Orca they may run.
        if not switch and other_orcas():
            print("skipped: another Orca of this user is running, Orca runs once a user, and "
                  "only a test run as root can give its Orca a user of its own")
            return SKIP
        scratch = fresh_folder(args.scratch)
        with OwnUser() as user:
            env = dict(os.environ, HOME=str(user.mkdir("home")))
            return run_inside(user, __file__, sys.argv[1:], scratch, env)

    scratch = fresh_folder(args.scratch)
    failures = []
    with failing_on_errors(failures), RuntimeFolder() as runtime:
        failures += listen(args, scratch, runtime)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
