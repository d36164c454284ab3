"""A finished calculation in the installed zelmoran.exe reaches UI Automation
as one notification with its results, as a screen reader on Windows hears it:
kind Other, processing All, the results as display string, no activity id.

The first worked example is typed in and 計算 pressed. A listener
(uia_notifications.exe) registers for the window's notifications first:
where wine delivers them, what it hears is checked. Wine 10.0 refuses the
registration (E_NOTIMPL) and raises nothing, so there the program's own call
is read from wine's trace of its UiaRaiseNotificationEvent stub instead,
whose display string debugstr_w cuts after a few hundred bytes. Where neither
can be seen, the test fails."""

import re
import subprocess
import sys
from pathlib import Path

import control_table
import worked_examples
from atspi_session import announced_results
from window_under_wine import copy_text, enter_example
from winesession import (SKIP, SharedDisplay, WineProgram, argument_parser, environment_ready,
                         wait_until, wine_environment)
from xsession import call, patience, report, stop

NOTIFICATION_KIND_OTHER = 4
NOTIFICATION_PROCESSING_ALL = 2
E_NOTIMPL = "0x80004001"
REFUSED = f"AddNotificationEventHandler failed: {E_NOTIMPL}"
# "tid:fixme:uiautomation:UiaRaiseNotificationEvent (provider, kind, processing,
# L"display"[...], L"activity"): stub"; debugstr_w ends a cut string with "...".
RAISED = re.compile(r':fixme:uiautomation:UiaRaiseNotificationEvent \([0-9A-Fa-f]+, (\d+), (\d+), '
                    r'L"((?:[^"\\]|\\.)*)"(\.\.\.)?, L"((?:[^"\\]|\\.)*)"')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


def unescaped(text):
    """debugstr_w's escapes undone: \\n and its like, and \\xxxx for every
    character outside printable ASCII."""
    return re.sub(r"\\([0-9a-f]{4}|.)",
                  lambda m: ESCAPES.get(m.group(1)) or chr(int(m.group(1), 16)), text)


def raised_calls(log):
    """The UiaRaiseNotificationEvent calls wine traced so far: (kind,
    processing, display string, whether it was cut, activity id)."""
    text = log.read_text(encoding="utf-8", errors="replace")
    return [(int(kind), int(processing), unescaped(display), bool(cut), unescaped(activity))
            for kind, processing, display, cut, activity in RAISED.findall(text)]


def check_heard(heard, expected):
    """Route 1: what the listener printed, "notification kind K processing P
    activity "A" sender "S"" and the display string on the next line."""
    lines = heard.split("\n")
    found = re.match(r'notification kind (\d+) processing (\d+) activity "(.*)" sender', lines[0])
    if not found or len(lines) < 2:
        return [f"the listener printed {heard!r}, not a notification"]
    kind, processing, activity = int(found.group(1)), int(found.group(2)), found.group(3)
    print(f"heard: kind {kind}, processing {processing}, activity {activity!r}:\n    {lines[1]}")
    failures = []
    if (kind, processing, activity) != (NOTIFICATION_KIND_OTHER, NOTIFICATION_PROCESSING_ALL, ""):
        failures.append(f"the notification is of kind {kind}, processing {processing}, activity "
                        f"{activity!r}, not kind Other (4), processing All (2) and no activity")
    if lines[1] != expected:
        failures.append(f"the notification says {lines[1]!r}, not {expected!r}")
    return failures


def check_traced(calls, expected):
    """Route 2: wine's trace of the one call that followed 計算."""
    if len(calls) != 1:
        return [f"計算 raised {len(calls)} notifications, not one: {calls}"]
    kind, processing, display, cut, activity = calls[0]
    print(f"traced: kind {kind}, processing {processing}, activity {activity!r}, "
          f"{'cut' if cut else 'whole'}:\n    {display}")
    failures = []
    if (kind, processing, activity) != (NOTIFICATION_KIND_OTHER, NOTIFICATION_PROCESSING_ALL, ""):
        failures.append(f"the notification is of kind {kind}, processing {processing}, activity "
                        f"{activity!r}, not kind Other (4), processing All (2) and no activity")
    # The trace keeps the start of a long string: that much must match, and
    # it must hold at least the first two results.
    first_two = "、".join(expected.split("、")[:2])
    if not (expected.startswith(display) if cut else display == expected):
        failures.append(f"the notification says {display!r}{'...' if cut else ''}, "
                        f"not {expected!r}")
    elif not display.startswith(first_two):
        failures.append(f"the trace keeps only {display!r}, short of the first two results")
    return failures


def main():
    parser = argument_parser(worked_examples=True)
    parser.add_argument("--listener", required=True, help="uia_notifications.exe")
    parser.add_argument("--logs", required=True,
                        help="folder for the output of the program and the listener")
    args = parser.parse_args()
    if not environment_ready():
        return SKIP

    example = worked_examples.first(args.worked_examples)
    # Shared with the AT-SPI and Orca tests: what the window announces.
    expected = announced_results(control_table.given(), example)
    logs = Path(args.logs)
    logs.mkdir(parents=True, exist_ok=True)
    app_log, heard_log, listener_log = outputs(logs)
    version = call(["wine", "--version"], check=False).stdout.strip()
    print(f"{version}; expecting {expected!r}")

    x = SharedDisplay()
    failures = []
    with open(heard_log, "wb") as heard, open(listener_log, "wb") as listener_err, \
            WineProgram(x, args.exe, app_log, WINEDEBUG="-all,fixme+uiautomation") as program:
        program.wait_shown()
        seconds = round(patience(60))
        # A program of the prefix: it ends with the program under test.
        listener = subprocess.Popen(["wine", args.listener, program.table.title, str(seconds)],
                                    stdout=heard, stderr=listener_err,
                                    env=wine_environment(DISPLAY=x.display))
        wait_until("the listener to register or give up",
                   lambda: listener.poll() is not None or b"listening\n" in heard_log.read_bytes(),
                   timeout=60)
        listening = listener.poll() is None
        refusal = listener_log.read_text(encoding="utf-8", errors="replace")
        if listening or REFUSED in refusal:
            print("route: " + ("the listener hears the notification" if listening else
                               "wine refuses the listener (E_NOTIMPL): its trace of the call"))
            failures += check_notified(program, example, expected, listener, listening, seconds,
                                       logs)
        else:
            failures.append(f"the listener ended with {listener.returncode}, neither listening "
                            f"nor refused with E_NOTIMPL: {refusal.strip()!r}")
    stop(listener)
    return report(failures)


def outputs(logs):
    """Where the program's output goes, and the listener's output and errors."""
    return (logs / name for name in ("zelmoran.log", "listener.out", "listener.err"))


def check_notified(program, example, expected, listener, listening, seconds, logs):
    """The example calculated, and the notification it raised heard: by the
    listener where it listens, else from wine's trace of the program."""
    app_log, heard_log, listener_log = outputs(logs)
    enter_example(program, example)
    before = len(raised_calls(app_log))
    program.click("cndSum")

    failures = []
    if listening:
        wait_until("the listener to hear the notification",
                   lambda: listener.poll() is not None, timeout=seconds + 30)
        if listener.returncode != 0:
            failures.append(f"the listener heard nothing (exit {listener.returncode}): "
                            f"{listener_log.read_text(errors='replace').strip()!r}")
        else:
            failures += check_heard(heard_log.read_text(encoding="utf-8")
                                    .split("listening\n", 1)[1], expected)
        return failures
    try:
        wait_until("wine's trace of UiaRaiseNotificationEvent",
                   lambda: len(raised_calls(app_log)) > before, timeout=30)
    except TimeoutError as error:
        failures.append(f"neither route saw a notification: wine refused the listener "
                        f"and traced no UiaRaiseNotificationEvent after 計算 ({error})")
    # The window raises it within 計算's click; once the first result is on
    # the clipboard, that click and all it raised are done.
    first = copy_text(program, example.result_boxes[0], example.results[0])
    if first != example.results[0]:
        failures.append(f"the first result reads {first!r}, not {example.results[0]!r}")
    if len(raised_calls(app_log)) > before:
        failures += check_traced(raised_calls(app_log)[before:], expected)
    return failures


if __name__ == "__main__":
    sys.exit(main())
