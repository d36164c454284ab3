"""Looks at the window's picture as a saver sees it, under one set of fonts,
one scale and one colour scheme: no label's caption is cut at its rectangle,
no result box shows part of a number as if it were the whole number, and
every unit stands on the line of the figures beside it.

The rectangles come from AT-SPI, the same geometry a screen reader uses, so
the check needs no knowledge of how the window sizes its labels. Screenshots
go into the scratch folder for people to look at.
"""

import sys

import worked_examples
from atspi_session import (Session, argument_parser, run_in_private_session, state_names,
                           text_of)
from picture import Geometry
from xsession import Xvfb, failing_on_errors, fresh_folder, report, wait_until

# A principal of ten digits at a TTS of 0.01 makes results of thirteen to
# sixteen characters, which a box scrolled to their end showed as smaller
# numbers; 1e38 yen make results of forty characters, beyond any font size.
CALCULATIONS = {
    "long": {"txtEn": "9999999999", "txtTTS": "0.01", "txtRiritsu": "1", "txtMonth": "12",
             "txtTesu": "1"},
    "huge": {"txtEn": "1e38", "txtTTS": "0.5", "txtRiritsu": "1", "txtMonth": "12",
             "txtTesu": "1"},
}

# Where IPA Gothic at scale 1 sets each unit beside its box, measured once
# from its picture and kept here as an independent check: how many pixels
# below the last row of the figures in the box the ink of the unit's last
# character ends. That character is a full-width one in every unit (円, ル,
# ％, 月, 年), and its foot stands on the line much alike in every Japanese
# font, where a slash reaches below it as far as the font likes. The layout
# itself sets ヶ月 and 年 lower than the rest, the TTB's ドル higher.
UNITS = {
    "txtEn": 0,
    "txtTTS": 0,
    "txtRiritsu": 0,
    "txtMonth": 3,
    "txtYear": 3,
    "txtTesu": 0,
    "txtGan": -1,
    "txtRisoku": 0,
    "txtMotori": -1,
    "txtBunki": -3,
    "txtTTM": -1,
}
# A unit may end up this many logical pixels from there, in any font and at
# any scale: a label moves by whole logical pixels, two of the picture's at
# scale 2, and the feet of characters differ by a pixel from font to font.
UNIT_SLACK = 1


def check_labels(session, picture, geometry):
    """A caption clipped at its rectangle leaves ink on the rectangle's last
    row, or column, and nothing just outside it, where the glyph would have
    gone on."""
    at = session.pyatspi
    background = picture.commonest(0, 0, picture.width, 4)
    failures = []
    for name, role, label in session.controls():
        if role != at.ROLE_LABEL:
            continue
        x, y, w, h = geometry.of(label)
        right, bottom = x + w, y + h
        if not picture.ink_in_row(y + h // 2, x, right, background) and \
                not any(picture.ink_in_row(row, x, right, background) for row in range(y, bottom)):
            failures.append(f"label {name!r} at {(x, y, w, h)} shows no ink at all")
        for edge, outside, what in ((bottom - 1, bottom, "bottom"), (y, y - 1, "top")):
            if picture.ink_in_row(edge, x, right, background) and \
                    not picture.ink_in_row(outside, x, right, background):
                failures.append(f"label {name!r} at {(x, y, w, h)} is cut at its {what}")
        if picture.ink_in_column(right - 1, y, bottom, background) and \
                not picture.ink_in_column(right, y, bottom, background):
            failures.append(f"label {name!r} at {(x, y, w, h)} is cut at its right")
    return failures


def check_results(session, picture, geometry, calculation):
    """The first columns inside a result box stay clear: a line edit scrolled
    to the end of a long text cut its leading glyph there."""
    at = session.pyatspi
    text_roles = (at.ROLE_TEXT, at.ROLE_ENTRY)
    failures = []
    for name in session.table.heard_names("output"):
        box = session.control(name, text_roles)
        x, y, w, h = geometry.of(box)
        inside = inside_of(box, geometry)
        background = picture.commonest(*inside)
        left, top, _, bottom = inside
        if picture.ink_in_column(left, top, bottom, background) or \
                picture.ink_in_column(left + 1, top, bottom, background):
            failures.append(f"{calculation}: {name!r} ({text_of(box)!r}) has ink at the inner "
                            f"left edge of its box at {(x, y, w, h)}: part of a number shows "
                            f"as the whole")
    return failures


def inside_of(box, geometry):
    """The part of a box that holds its text, clear of its frame."""
    x, y, w, h = geometry.of(box)
    frame = max(1, round(geometry.scale))
    return (x + 2 * frame, y + 3 * frame, x + w - 2 * frame, y + h - 3 * frame)


def check_units(session, picture, geometry, boxes):
    """Each unit's last character ends where it ends with IPA Gothic at
    scale 1, counted from the last row of the figures beside it: a unit that
    grew upwards from its drawn bottom, as headings grow, floated above the
    figures."""
    at = session.pyatspi
    text_roles = (at.ROLE_TEXT, at.ROLE_ENTRY)
    window_background = picture.commonest(0, 0, picture.width, 4)
    labels = [(name, label) for name, role, label in session.controls() if role == at.ROLE_LABEL]
    failures = []
    for box_id in boxes:
        wanted = UNITS[box_id]
        caption = session.table.unit_of(box_id)
        box_name = session.table.heard(box_id)
        box = session.control(box_name, text_roles)
        inside = inside_of(box, geometry)
        figures = picture.last_ink_row(*inside, picture.commonest(*inside))
        bx, by, bw, bh = geometry.of(box)
        # The unit is the label of that caption to the right of the box, on its row.
        rects = [geometry.of(label) for name, label in labels if name == caption]
        beside = [(x, y, w, h) for x, y, w, h in rects
                  if x >= bx + bw - 1 and y < by + bh and by < y + h]
        if figures is None or len(beside) != 1:
            failures.append(f"{caption!r} beside {box_name!r}: {len(beside)} such labels, "
                            f"figures {'not ' if figures is None else ''}found")
            continue
        x, y, w, h = min(beside)
        last = picture.last_ink_column(x, y, x + w, y + h, window_background)
        if last is None:
            failures.append(f"{caption!r} beside {box_name!r} shows no ink")
            continue
        # A full-width character is about as wide as two thirds of its line
        # is tall.
        unit = picture.last_ink_row(max(x, last + 1 - (2 * h) // 3), y, last + 1, y + h,
                                    window_background)
        below = (unit - figures) / geometry.scale
        print(f"{caption} beside {box_name}: {below:+.1f} px below the figures "
              f"(IPA Gothic at scale 1: {wanted:+d})")
        if abs(below - wanted) > UNIT_SLACK:
            failures.append(f"{caption!r} beside {box_name!r} ends {below:+.1f} px below the "
                            f"figures' last row, not {wanted:+d} px as with IPA Gothic at "
                            f"scale 1")
    return failures


def main():
    parser = argument_parser()
    parser.add_argument("--fontconfig", required=True, help="a FONTCONFIG_FILE")
    parser.add_argument("--scale", default="1")
    parser.add_argument("--scheme", default="", help="a folder holding a kdeglobals")
    parser.add_argument("--locale", default="",
                        help="the program's locale, where fonts depend on it")
    args = parser.parse_args()

    if not args.inside_session:
        return run_in_private_session(__file__, args.bus_launcher, "import", "xwininfo",
                                      "xdotool")

    scratch = fresh_folder(args.scratch)
    app_env = {"FONTCONFIG_FILE": args.fontconfig, "QT_SCALE_FACTOR": args.scale}
    if args.locale:
        app_env.update(LC_ALL=args.locale, LANGUAGE="")
    if args.scheme:
        # Qt's own KDE platform theme reads the scheme's colours.
        app_env.update(QT_QPA_PLATFORMTHEME="kde", KDE_SESSION_VERSION="5",
                       XDG_CONFIG_HOME=args.scheme)
    failures = []
    with failing_on_errors(failures):
        with Xvfb(scratch) as x, \
                Session(x, args.bus_launcher, args.app, scratch, app_env) as session:
            program = session.program
            window = program.window
            geometry = Geometry(session, float(args.scale))
            x.screenshot(window, scratch / "empty.png")
            failures += check_labels(session, program.picture(), geometry)
            for calculation, inputs in CALCULATIONS.items():
                session.calculate(inputs)
                x.screenshot(window, scratch / f"{calculation}.png")
                failures += check_results(session, program.picture(), geometry, calculation)
            # Figures in every box beside a unit: the worked example in
            # months, then a number of years. No caret may stand among them.
            at = session.pyatspi
            heard = session.table.heard
            example = worked_examples.first(args.worked_examples)
            session.calculate(example.typed)
            session.control(heard("cndSum"), (at.ROLE_PUSH_BUTTON,)).queryComponent().grabFocus()
            x.screenshot(window, scratch / "worked.png")
            failures += check_units(session, program.picture(), geometry,
                                    [box for box in UNITS if box != "txtYear"])
            # A click, as a sighted saver chooses the option.
            ox, oy, ow, oh = geometry.of(session.control(heard("optYear"), (at.ROLE_RADIO_BUTTON,)))
            x.click(window, ox + ow // 2, oy + oh // 2)
            years = session.control(heard("txtYear"), (at.ROLE_TEXT, at.ROLE_ENTRY))
            wait_until("the years box", lambda: "enabled" in state_names(years))
            years.queryEditableText().setTextContents("1")
            session.control(heard("cndSum"), (at.ROLE_PUSH_BUTTON,)).queryComponent().grabFocus()
            wait_until("the year typed", lambda: text_of(years) == "1")
            x.screenshot(window, scratch / "years.png")
            failures += check_units(session, program.picture(), geometry, ["txtYear"])
            print(f"screenshots in {scratch}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
