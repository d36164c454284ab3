"""The installed zelmoran.exe under wine, as a native window of Windows: a
fixed frame (no sizing border, nothing to maximise), and the system colours
of Windows' own settings, as the registry holds them: the window in the
menu colour (4) and the shaded period box in the scroll-bar colour (0),
unless that colour is the boxes' own, as in a high-contrast scheme, where the
shade still stands apart from them."""

import contextlib
import os
import re
import sys
import tempfile
from pathlib import Path

from winesession import (SKIP, SharedDisplay, WineProgram, argument_parser, environment_ready,
                         prefix, stop_prefix, wait_for_idle_prefix, wait_until, wine)
from xsession import report

COLOURS_KEY = r"HKCU\Control Panel\Colors"
# _MOTIF_WM_HINTS bits, as wine sets them from the window's style.
FUNCTION_RESIZE, FUNCTION_MAXIMIZE = 0x2, 0x10
DECORATION_RESIZE_HANDLES, DECORATION_MAXIMIZE = 0x4, 0x40
# The least luminance contrast between the boxes and a shade the program
# makes: its floor of 1.6:1, less what rounding to 8 bits a channel takes.
LEAST_CONTRAST = 1.55

# name: the registry's colours, then the window's background, the boxes' and
# the shaded box's as they should show (None: a shade the program makes).
SCHEMES = {
    "a menu and a scroll-bar colour of the user's own": (
        {"Menu": (255, 220, 220), "Scrollbar": (170, 230, 170)},
        (255, 220, 220), (255, 255, 255), (170, 230, 170)),
    "High Contrast Black, whose scroll-bar colour is the boxes' own": (
        {"Window": (0, 0, 0), "WindowText": (255, 255, 255), "Menu": (0, 0, 0),
         "MenuText": (255, 255, 255), "ButtonFace": (0, 0, 0), "ButtonText": (255, 255, 255),
         "Scrollbar": (0, 0, 0)},
        (0, 0, 0), (0, 0, 0), None),
}


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    dark, light = sorted((luminance(a), luminance(b)))
    return (light + 0.05) / (dark + 0.05)


def colour_once_drawn(program, rect, right):
    """The colour a rectangle comes to show: the window may be mapped before
    it has drawn, so it is looked at until the colour is right, and what it
    showed last is what a wrong one reports."""
    left, top, width, height = rect
    seen = []

    def look():
        seen.append(program.picture().commonest(left, top, left + width, top + height))
        return right(seen[-1])

    try:
        wait_until("the window to draw its colours", look, timeout=20)
    except TimeoutError:
        pass
    return seen[-1]


def registry_colours():
    """Every colour the registry holds, by name."""
    listing = wine("reg", "query", COLOURS_KEY).stdout
    return dict(re.findall(r"^\s+(\w+)\s+REG_SZ\s+(.*?)\s*$", listing, re.M))


def write_colours(colours):
    """Writes colours ({name: "r g b"}, None to delete) in one import, and
    ends the session, so that the next program starts one that reads them.
    This test's own prefix: nothing else runs in it."""
    stop_prefix()
    wait_for_idle_prefix()
    lines = ["REGEDIT4", "", "[HKEY_CURRENT_USER\\Control Panel\\Colors]"]
    lines += [f'"{name}"=' + ("-" if value is None else f'"{value}"')
              for name, value in colours.items()]
    with tempfile.NamedTemporaryFile("w", suffix=".reg", dir=prefix(), delete=False) as file:
        file.write("\r\n".join(lines) + "\r\n")
    try:
        wine("regedit", "/S", "Z:" + file.name.replace("/", "\\"))
        wait_for_idle_prefix()
    finally:
        os.unlink(file.name)


@contextlib.contextmanager
def colours_as_they_were(names):
    """Puts the registry's colours back after the block, as they were."""
    before = registry_colours()
    try:
        yield
    finally:
        write_colours({name: before.get(name) for name in names})


def free_point(table):
    """A pixel of the client area that no control covers."""
    rects = [table.device_rect(name, 1) for name in table.rows]
    width, height = table.client_size(1)
    for x, y in ((3, 3), (width - 4, 3), (3, height - 4), (width - 4, height - 4)):
        if not any(l <= x < l + w and t <= y < t + h for l, t, w, h in rects):
            return x, y
    raise AssertionError("every corner of the window holds a control")


def check_frame(x, window, failures):
    hints = x.motif_hints(window)
    print(f"frame: _MOTIF_WM_HINTS functions, decorations = {hints}")
    if hints is None or None in hints:
        failures.append(f"the window sets no functions and decorations: {hints}")
        return
    functions, decorations = hints
    for bit, what in ((FUNCTION_RESIZE, "resizing"), (FUNCTION_MAXIMIZE, "maximising")):
        if functions & bit:
            failures.append(f"the frame offers {what} (functions {functions:#x})")
    for bit, what in ((DECORATION_RESIZE_HANDLES, "a sizing border"),
                      (DECORATION_MAXIMIZE, "a maximise button")):
        if decorations & bit:
            failures.append(f"the frame has {what} (decorations {decorations:#x})")


def check_scheme(exe, log, name, colours, expected, failures):
    """The scheme's colours written, the program started in them and looked
    at, with its output in `log`."""
    window_colour, boxes_colour, shade = expected
    write_colours(colours)
    with WineProgram(SharedDisplay(), exe, log) as program:
        if name == next(iter(SCHEMES)):  # the frame is the same in every scheme
            check_frame(program.display, program.window, failures)
        background = colour_once_drawn(program, (*free_point(program.table), 1, 1),
                                       lambda c: c == window_colour)
        # Inside the empty boxes' frames only their background shows.
        box = colour_once_drawn(program, program.inside("txtEn"), lambda c: c == boxes_colour)
        # The period box of the unit not in use: years, as the window opens in
        # months. A shade the program makes itself keeps its contrast floor.
        shaded = colour_once_drawn(
            program, program.inside("txtYear"),
            (lambda c: c == shade) if shade else lambda c: contrast(c, box) >= LEAST_CONTRAST)
    print(f"{name}: window {background}, boxes {box}, shaded box {shaded}")
    if background != window_colour:
        failures.append(f"{name}: the window is {background}, not the menu colour "
                        f"{window_colour}")
    if box != boxes_colour:
        failures.append(f"{name}: the boxes are {box}, not the window colour {boxes_colour}")
    if shade is not None and shaded != shade:
        failures.append(f"{name}: the shaded box is {shaded}, not the scroll-bar colour {shade}")
    if shade is None and contrast(shaded, box) < LEAST_CONTRAST:
        failures.append(f"{name}: the shaded box {shaded} is {contrast(shaded, box):.2f}:1 "
                        f"from the boxes {box}, less than {LEAST_CONTRAST}:1")


def main():
    parser = argument_parser()
    parser.add_argument("--logs", required=True, help="folder for the program's output")
    args = parser.parse_args()
    if not environment_ready():
        return SKIP
    logs = Path(args.logs)
    logs.mkdir(parents=True, exist_ok=True)
    failures = []
    # Each scheme sets every colour any scheme sets, the rest as they were.
    names = sorted({name for colours, *_ in SCHEMES.values() for name in colours})
    before = registry_colours()
    with colours_as_they_were(names):
        for number, (name, (colours, *expected)) in enumerate(SCHEMES.items(), 1):
            every = {colour: before.get(colour) for colour in names}
            every.update({colour: " ".join(map(str, rgb)) for colour, rgb in colours.items()})
            check_scheme(args.exe, logs / f"zelmoran-{number}.log", name, every, expected,
                         failures)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
