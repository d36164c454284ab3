"""Looks at the calculator through AT-SPI, the way a screen reader does.

Runs inside a private D-Bus session with its own accessibility bus and its
own Xvfb, starts the built program, and checks one thing chosen by --check.
"""

import sys

import worked_examples
from atspi_session import (Session, announced_results, argument_parser, check_prompt,
                           check_results, descendants, describe_tree, run_in_private_session,
                           state_names, text_of)
from xsession import Xvfb, failing_on_errors, fresh_folder, report, wait_until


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
HUGE_INPUTS = {"txtEn": "1e38", "txtTTS": "0.5", "txtRiritsu": "1", "txtMonth": "12",
               "txtTesu": "1"}


def check_attribute_runs(session, example):
    """Every offset of every box lies inside the attribute run reported for
    it. Qt's own line edit reports an empty run at each offset, and Orca then
    reads a figure without its last character."""
    text = (session.pyatspi.ROLE_TEXT, session.pyatspi.ROLE_ENTRY)
    session.calculate(example.typed)
    failures = []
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
    for inputs in (example.typed, HUGE_INPUTS):
        session.calculate(inputs)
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


def check_option_actions(session, years_example):
    """An assistive tool's Toggle or Press action on a period option does what
    a click does: the chosen unit's box enabled, the other emptied and
    disabled, and the calculation in the chosen unit."""
    at = session.pyatspi
    heard = session.table.heard
    text = (at.ROLE_TEXT, at.ROLE_ENTRY)
    radio = (at.ROLE_RADIO_BUTTON,)
    months = session.control(heard("txtMonth"), text)
    years = session.control(heard("txtYear"), text)
    months.queryEditableText().setTextContents("12")
    failures = []

    def act(option, action, chosen, left):
        control = session.control(heard(option), radio)
        actions = control.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action not in names:
            return [f"{heard(option)!r} offers no {action} action, only {names}"]
        actions.doAction(names.index(action))
        try:
            wait_until(f"{action} on {heard(option)!r} to switch the period",
                       lambda: "enabled" in state_names(chosen)
                       and "enabled" not in state_names(left))
        except TimeoutError as error:
            return [str(error)]
        return [] if text_of(left) == "" else [f"{left.name!r} still holds {text_of(left)!r}"]

    failures += act("optYear", "Toggle", years, months)
    if not failures:
        failures += check_results(session, years_example)
    failures += act("optMonth", "Press", months, years)
    return failures


class Announcements:
    """What the window announces, in the order it does. Qt 6.8 and later
    send an announcement, with its text; before, the window shows a
    notification named with the text, as Orca 43 speaks a notification when
    it starts to show."""

    def __init__(self, session):
        self.session = session
        at = session.pyatspi
        self.qt = tuple(int(part) for part in
                        session.application.get_toolkit_version().split(".")[:2])
        self.kind = "object:announcement" if self.qt >= (6, 8) else "object:state-changed:showing"
        self.heard = []
        self.notices = []
        at.Registry.registerEventListener(self._heard, self.kind)

    def _heard(self, event):
        try:
            if self.kind == "object:announcement":
                # detail1 is the politeness: 1 polite, 2 assertive.
                self.heard.append((event.any_data, event.detail1, event.source.getRole()))
            elif event.detail1 and event.source.getRole() == self.session.pyatspi.ROLE_NOTIFICATION:
                self.notices.append(event.source)
                self.heard.append((event.source.name, None, event.source.getRole()))
        except Exception:  # gone as we look
            pass

    def wait_for(self, count, what):
        from gi.repository import GLib

        context = GLib.MainContext.default()

        def probe():
            while context.iteration(False):
                pass
            return len(self.heard) >= count

        wait_until(what, probe, interval=0.02)


def check_announcement(session, examples):
    """Each calculation that runs to its end is announced once, with each
    result, its heading and its unit, in the window's order: politely, from
    the window, on Qt 6.8 and later; shown as a notification outside the
    window before, which nothing focuses. One stopped by a message is not
    announced: an announcement of it would come before the next one."""
    at = session.pyatspi
    announcements = Announcements(session)
    print(f"Qt {'.'.join(map(str, announcements.qt))}: listening for {announcements.kind}")
    text = (at.ROLE_TEXT, at.ROLE_ENTRY)
    expected = []
    first, *others = examples
    session.calculate(first.typed)
    expected.append(announced_results(session.table, first))
    announcements.wait_for(1, f"the announcement of {first.name}")
    # Stopped by the prompt for the yen principal.
    session.control(session.table.heard("txtEn"), text).queryEditableText().setTextContents("")
    session.press(session.control(session.table.heard("cndSum"), (at.ROLE_PUSH_BUTTON,)))
    box = wait_until("the message box of a stopped calculation", session.dialogs)[0]
    ok = [a for a in descendants(box) if a.getRole() == at.ROLE_PUSH_BUTTON]
    session.press(ok[0])
    wait_until("the message box to close", lambda: not session.dialogs())
    for example in others:
        session.calculate(example.typed)
        expected.append(announced_results(session.table, example))
        announcements.wait_for(len(expected), f"the announcement of {example.name}")

    failures = []
    said = [heard for heard, _, _ in announcements.heard]
    print("announced:", *said, sep="\n    ")
    if said != expected:
        failures.append(f"the window announced {said}, not {expected}")
    if announcements.kind == "object:announcement":
        for _, politeness, role in announcements.heard:
            if politeness != 1 or role != at.ROLE_FRAME:
                failures.append(f"an announcement came from a {at.Atspi.role_get_name(role)} "
                                f"with politeness {politeness}, not politely from the window")
        return failures
    window = session.window.queryComponent().getExtents(at.DESKTOP_COORDS)
    for notice in set(announcements.notices):
        states = state_names(notice)
        where = notice.queryComponent().getExtents(at.DESKTOP_COORDS)
        apart = (where.x + where.width <= window.x or window.x + window.width <= where.x
                 or where.y + where.height <= window.y or window.y + window.height <= where.y)
        if "focusable" in states or not apart:
            failures.append(f"the notification at {(where.x, where.y, where.width, where.height)}"
                            f" with {sorted(states)} is focusable or inside the window at "
                            f"{(window.x, window.y, window.width, window.height)}")
    return failures


CHECKS = ("tree", "read-only", "prompt", "results", "attribute-runs", "descriptions", "geometry",
          "tab-stop", "option-actions", "announcement")


def main():
    parser = argument_parser()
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
              "tab-stop": check_tab_stop,
              "announcement": lambda session: check_announcement(
                  session, [example for example in worked_examples.load(args.worked_examples)
                            if example.months]),
              "option-actions": lambda session: check_option_actions(
                  session, worked_examples.first(args.worked_examples, months=False))}

    scratch = fresh_folder(args.scratch)
    # The locale alone decides the language: LANGUAGE would come first.
    app_env = {"LC_ALL": args.locale, "LANG": args.locale, "LANGUAGE": ""}
    failures = []
    with failing_on_errors(failures), Xvfb(scratch) as x, \
            Session(x, args.bus_launcher, args.app, scratch, app_env) as session:
        if args.check == "tree":
            print("\n".join(describe_tree(session.window)))
        if args.check == "context-menus":
            language = "C" if args.locale == "C" else args.locale[:2]
            failures += check_context_menus(session, language, args.screenshot)
        else:
            failures += checks[args.check](session)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
