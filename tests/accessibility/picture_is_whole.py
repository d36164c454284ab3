"""Looks at the window's picture as a saver sees it, under one set of fonts,
one scale and one colour scheme: no label's caption is cut at its rectangle,
no result box shows part of a number as if it were the whole number, and
every unit stands on the line of the figures beside it.

The rectangles come from AT-SPI, the same geometry a screen reader uses, so
the check needs no knowledge of how the window sizes its labels. Screenshots
go into the scratch folder for people to look at.
"""

import re
import subprocess
import sys

from control_table import ControlTable
import worked_examples
from screen_reader_view import (Session, argument_parser, run_in_private_session, state_names,
                                text_of)
from xsession import Xvfb, fresh_folder, report, wait_until

# A principal of ten digits at a TTS of 0.01 makes results of thirteen to
# sixteen characters, which a box scrolled to their end showed as smaller
# numbers; 1e38 yen make results of forty characters, beyond any font size.
CALCULATIONS = {
    "long": {"txtEn": "9999999999", "txtTTS": "0.01", "txtRiritsu": "1", "txtMonth": "12",
             "txtTesu": "1"},
    "huge": {"txtEn": "1e38", "txtTTS": "0.5", "txtRiritsu": "1", "txtMonth": "12",
             "txtTesu": "1"},
}

# How far apart two channels must be to count as ink on a background.
INK = 64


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


class Picture:
    """The window's pixels, from ImageMagick's import as a binary PPM."""

    def __init__(self, x, window):
        data = subprocess.run(["import", "-window", window, "ppm:-"], env=x.environment(),
                              capture_output=True, timeout=20, check=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.deep = int(header.group(3)) >= 256
        self.body = data[header.end():]

    def at(self, x, y):
        size = 6 if self.deep else 3
        offset = (y * self.width + x) * size
        raw = self.body[offset:offset + size]
        return tuple(raw[1::2]) if self.deep else tuple(raw)

    def ink(self, x, y, background):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return False
        return max(abs(a - b) for a, b in zip(self.at(x, y), background)) > INK

    def ink_in_row(self, y, left, right, background):
        return any(self.ink(x, y, background) for x in range(left, right))

    def ink_in_column(self, x, top, bottom, background):
        return any(self.ink(x, y, background) for y in range(top, bottom))

    def commonest(self, left, top, right, bottom):
        counts = {}
        for y in range(top, bottom):
            for x in range(left, right):
                pixel = self.at(x, y)
                counts[pixel] = counts.get(pixel, 0) + 1
        return max(counts, key=counts.get)

    def last_ink_row(self, left, top, right, bottom, background):
        for y in range(bottom - 1, top - 1, -1):
            if self.ink_in_row(y, left, right, background):
                return y
        return None

    def last_ink_column(self, left, top, right, bottom, background):
        for x in range(right - 1, left - 1, -1):
            if self.ink_in_column(x, top, bottom, background):
                return x
        return None


class Geometry:
    """AT-SPI rectangles turned into device pixels inside the window. At a
    fractional scale a widget's edge falls inside a device pixel, and half a
    row of a whole glyph is cut by its neighbour's clip: the picture is
    checked at whole scales, the size hints at every scale."""

    def __init__(self, session, scale):
        self.coords = session.pyatspi.DESKTOP_COORDS
        wx, wy, _, _ = session.window.queryComponent().getExtents(self.coords)
        self.origin = (wx, wy)
        # Qt reports device-independent pixels; the picture has device ones.
        self.scale = scale

    def of(self, accessible):
        ax, ay, aw, ah = accessible.queryComponent().getExtents(self.coords)
        x, y, s = ax - self.origin[0], ay - self.origin[1], self.scale
        left, top = to_device(x * s), to_device(y * s)
        # Edges, not sizes, are rounded, as Qt rounds them.
        return (left, top, to_device((x + aw) * s) - left, to_device((y + ah) * s) - top)


def to_device(value):
    """Halves round up, as Qt rounds them (Python's round() goes to even)."""
    return int(value + 0.5)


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


def calculate(session, inputs):
    at = session.pyatspi
    heard = session.table.heard
    text_roles = (at.ROLE_TEXT, at.ROLE_ENTRY)
    for box, value in inputs.items():
        session.control(heard(box), text_roles).queryEditableText().setTextContents(value)
    last = session.control(heard("txtTTM"), text_roles)
    before = text_of(last)
    session.press(session.control(heard("cndSum"), (at.ROLE_PUSH_BUTTON,)))
    wait_until("the TTM result", lambda: text_of(last) != before or session.dialogs())
    if session.dialogs():
        raise RuntimeError(f"a message box interrupted the calculation of {inputs}")


def main():
    parser = argument_parser(worked_examples=True)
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
    try:
        with Xvfb(scratch) as x, \
                Session(x, args.bus_launcher, args.app, scratch,
                        ControlTable(args.control_table), app_env) as session:
            window = x.find_window("Zelmoran")
            geometry = Geometry(session, float(args.scale))
            x.screenshot(window, scratch / "empty.png")
            failures += check_labels(session, Picture(x, window), geometry)
            for calculation, inputs in CALCULATIONS.items():
                calculate(session, inputs)
                x.screenshot(window, scratch / f"{calculation}.png")
                failures += check_results(session, Picture(x, window), geometry, calculation)
            # Figures in every box beside a unit: the worked example in
            # months, then a number of years. No caret may stand among them.
            at = session.pyatspi
            heard = session.table.heard
            example = worked_examples.first(args.worked_examples)
            calculate(session, dict(zip(example.input_boxes, example.inputs)))
            session.control(heard("cndSum"), (at.ROLE_PUSH_BUTTON,)).queryComponent().grabFocus()
            x.screenshot(window, scratch / "worked.png")
            failures += check_units(session, Picture(x, window), geometry,
                                    [box for box in UNITS if box != "txtYear"])
            # A click, as AT-SPI's toggle chooses the option without switching.
            ox, oy, ow, oh = geometry.of(session.control(heard("optYear"), (at.ROLE_RADIO_BUTTON,)))
            x.click(window, ox + ow // 2, oy + oh // 2)
            years = session.control(heard("txtYear"), (at.ROLE_TEXT, at.ROLE_ENTRY))
            wait_until("the years box", lambda: "enabled" in state_names(years))
            years.queryEditableText().setTextContents("1")
            session.control(heard("cndSum"), (at.ROLE_PUSH_BUTTON,)).queryComponent().grabFocus()
            wait_until("the year typed", lambda: text_of(years) == "1")
            x.screenshot(window, scratch / "years.png")
            failures += check_units(session, Picture(x, window), geometry, ["txtYear"])
            print(f"screenshots in {scratch}")
    except (LookupError, TimeoutError, RuntimeError) as error:
        failures.append(str(error))

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
