"""Starts the built calculator on a private X server without a window manager
and uses it as a saver would: checks the window's size and place and the
buttons it asks its frame for, types one complete calculation, presses 計算
and then 終了. Screenshots go next to the given path, for people to look at."""

import argparse
import sys
from pathlib import Path

import messages
import worked_examples
from program import Program
from xsession import (SKIP, RuntimeFolder, Xvfb, fresh_folder, missing_tools, report,
                      wait_until)

# Motif window manager hints: the bits of functions and of decorations.
MWM_ALL = 0x01
MWM_FUNCTIONS = {"minimise": 0x08, "maximise": 0x10, "close": 0x20}
MWM_DECORATIONS = {"title": 0x08, "minimise button": 0x20, "maximise button": 0x40}


def frame_button_failures(hints):
    """The window cannot grow: its frame may offer to minimise and to close
    it, never to maximise it."""
    if hints is None or None in hints:
        return [f"the window sets no Motif functions and decorations: {hints}"]
    functions, decorations = hints
    print(f"Motif hints: functions {functions:#x}, decorations {decorations:#x}")
    wanted = [("function", functions, MWM_FUNCTIONS, ("minimise", "close"), ("maximise",)),
              ("decoration", decorations, MWM_DECORATIONS, ("title", "minimise button"),
               ("maximise button",))]
    failures = []
    for kind, bits, names, present, absent in wanted:
        if bits & MWM_ALL:
            failures.append(f"the window asks for every {kind}")
        failures += [f"the window asks for no {kind} {name}" for name in present
                     if not bits & names[name]]
        failures += [f"the window asks for the {kind} {name}" for name in absent
                     if bits & names[name]]
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--scale", type=int, required=True)
    parser.add_argument("--worked-examples", required=True,
                        help="tests/support/worked_examples.json")
    parser.add_argument("--screenshot", required=True, help="path of the first screenshot")
    args = parser.parse_args()

    missing = missing_tools("Xvfb", "xdotool", "xwininfo", "xprop", "import")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIP

    shot = Path(args.screenshot)
    scratch = fresh_folder(shot.parent / f"scratch-{shot.stem}")
    scale = args.scale
    # The first complete calculation a saver makes: Tab walks from the yen
    # box through the rate, the interest, the months and the commission.
    typed = worked_examples.first(args.worked_examples).inputs
    failures = []

    with Xvfb(scratch) as x, RuntimeFolder() as runtime, \
            Program(x, [args.app], scratch / "zelmoran.log", scale=scale,
                    env=x.environment(QT_SCALE_FACTOR=str(scale),
                                      XDG_RUNTIME_DIR=str(runtime))) as program:
        window = program.window
        expected = program.table.client_size(scale)
        left, top, width, height = x.geometry(window)
        print(f"client {width}x{height} at {left},{top} on a {x.size[0]}x{x.size[1]} screen")
        if (width, height) != expected:
            failures.append(f"client size is {width}x{height}, not {expected[0]}x{expected[1]}")

        # Centring happens in device-independent pixels, so at scale s the
        # rounding of an odd margin may move the window by s pixels.
        for axis, start, length, screen in (("x", left, width, x.size[0]),
                                            ("y", top, height, x.size[1])):
            if abs(2 * start + length - screen) > 2 * scale:
                failures.append(f"not centred along {axis}: starts at {start}, "
                                f"{length} long on a screen of {screen}")

        hints = x.size_hints(window)
        if hints["minimum"] != expected or hints["maximum"] != expected:
            failures.append(f"size is not fixed at {expected[0]}x{expected[1]}: {hints}")

        failures += frame_button_failures(x.motif_hints(window))

        program.screenshot(shot)

        program.click("txtEn")
        for i, text in enumerate(typed):
            if i:
                x.key("Tab")
            x.type(text)
        empty = program.pixels("txtTTM")
        program.click("cndSum")
        # The commission's result is written last: once it shows, the
        # whole calculation ran without stopping at a prompt.
        try:
            wait_until("a result in the TTM box", lambda: program.pixels("txtTTM") != empty)
        except TimeoutError as error:
            failures.append(f"after typing {typed} and pressing 計算: {error}")
        prompts = x.visible_windows(messages.TITLE)
        if prompts:
            failures.append(f"the typed calculation opened an {messages.TITLE} message box")

        program.screenshot(shot.with_name(f"{shot.stem}-calculated{shot.suffix}"))

        program.click("cmdEnd")
        failures += program.ended_by("終了")

    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
