"""The installed zelmoran.exe under wine, used as a saver would on Windows:
in the style Qt picks for the Windows version the prefix reports, the
window's size and place at the given display scaling, the worked
examples typed in with their results read back through the clipboard, a
prompt, Clear All, the months/years switch and Exit. Screenshots go next to
the given path, for people to look at."""

import subprocess
import sys
from pathlib import Path

import messages
import worked_examples
from winesession import (SKIP, SharedDisplay, WineProgram, argument_parser, display_scaling,
                         environment_ready, wait_until, wine_environment, windows_version)
from xsession import call, report

# The style Qt 6.8 picks on each Windows version: its margins differ, so a
# run names the one it has drawn the window in.
# The style Qt picks as each Windows version, and the one the calculator
# then draws in: the Vista style on both (see choosePlatformStyle()).
STYLES = {"10": ("windowsvista", "windowsvista"), "11": ("windows11", "windowsvista")}


def looks_as(program, drawn, boxes):
    """Whether the boxes come to look as drawn: a focused box's caret
    blinks, so one look may catch it in the other phase."""
    try:
        wait_until("the boxes to look as before",
                   lambda: all(program.pixels(box) == drawn[box] for box in boxes), timeout=5)
        return True
    except TimeoutError:
        return False


def copy_text(program, name, expected):
    """Selects the whole box, copies it and waits for the clipboard to
    show `expected`; returns what it last showed."""
    x = program.display
    program.click(name)
    x.key("ctrl+a")
    x.key("ctrl+c")
    seen = []

    def probe():
        seen.append(x.clipboard())
        return seen[-1] == expected

    try:
        wait_until(f"{expected!r} from {name} on the clipboard", probe, timeout=10)
    except TimeoutError:
        pass
    return seen[-1]


def frame_and_work_area(tool, program):
    """The window's frame and its monitor's work area as Windows gives
    them: (left, top, width, height) each."""
    out = call(["wine", tool, program.table.title],
               env=wine_environment(DISPLAY=program.display.display), timeout=120).stdout
    rects = {}
    for line in out.splitlines():
        what, *numbers = line.split()
        rects[what] = tuple(int(n) for n in numbers)
    return rects["frame"], rects["work"]


def typed_whole(program, box, text):
    """Whether a figure typed into the box is seen whole. A box that scrolls
    its text shows another part of it with the caret at the end than at the
    start; each is looked at with the focus away, where no caret is drawn.
    The boxes the focus goes to hold 7 and 5: their text on the clipboard
    proves the click that moved the focus has been handled."""
    x = program.display

    def looked_at_from(away, holding):
        program.click(away)
        x.key("ctrl+a")
        x.key("ctrl+c")
        wait_until(f"{away} to take the focus", lambda: x.clipboard() == holding)
        return program.pixels(box)

    program.click(box)
    x.key("ctrl+a")
    x.type(text)
    if copy_text(program, box, text) != text:
        return False
    at_end = looked_at_from("txtTesu", "7")
    program.click(box)
    x.key("Home")
    looked_at_from("txtRiritsu", "5")
    return looks_as(program, {box: at_end}, [box])


def placement(program, frame_tool):
    """Where the window lies, as the X server and Windows see it, and
    what is wrong with that: (line, line, [fault...])."""
    x, scale = program.display, program.scale
    left, top, width, height = x.geometry(program.window)
    frame, work = frame_and_work_area(frame_tool, program)
    faults = []
    if not (frame[0] <= left and frame[1] < top and
            left + width <= frame[0] + frame[2] and top + height <= frame[1] + frame[3]):
        faults.append("the client area does not lie inside the frame below its title bar")
    # What Windows 10 and 11 show of a window is its title bar above the
    # client area: they draw the side and bottom borders invisible. That is
    # centred, as rounding to device pixels allows.
    for axis, start, length, area_start, area in (
            ("x", left, width, work[0], work[2]),
            ("y", frame[1], top + height - frame[1], work[1], work[3])):
        if abs(2 * (start - area_start) + length - area) > 2 * scale + 1:
            faults.append(f"not centred along {axis}: title bar and client area start at "
                          f"{start}, {length} long in a work area of {area} from {area_start}")
    return (f"client {width}x{height} at {left},{top} on a {x.size[0]}x{x.size[1]} screen",
            f"frame {frame[2]}x{frame[3]} at {frame[0]},{frame[1]} in a work area "
            f"{work[2]}x{work[3]} at {work[0]},{work[1]}", faults)


def enter_example(program, example):
    """The example's period and inputs, typed into the emptied window."""
    program.click("Command1")
    program.click("optMonth" if example.months else "optYear")
    for box, text in zip(example.input_boxes, example.inputs):
        if text:
            program.type_into(box, text)


def run_examples(program, examples, empty, failures):
    """Yields after each example, its results checked."""
    for index, example in enumerate(examples):
        name, results = example.name, example.results
        enter_example(program, example)
        program.click("cndSum")
        if program.display.visible_windows(messages.TITLE):
            failures.append(f"{name}: pressing 計算 opened an {messages.TITLE} box")
            return
        shown = []
        for box, expected in zip(example.result_boxes, results):
            if expected:
                shown.append(copy_text(program, box, expected))
            else:
                shown.append("" if looks_as(program, empty, [box]) else "(something)")
        if shown != results:
            failures.append(f"{name}: the results read {shown}, not {results}")
        yield index


def main():
    parser = argument_parser(worked_examples=True)
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--screenshot", required=True, help="path of the first screenshot")
    parser.add_argument("--frame-tool", required=True,
                        help="window_frame.exe, which asks Windows where the frame is")
    parser.add_argument("--font-engine", help="Qt's font engine on Windows, if not its own")
    parser.add_argument("--windows", choices=STYLES, required=True,
                        help="the Windows version the prefix reports")
    parser.add_argument("--style-probe", required=True,
                        help="style_probe.exe, which prints the style Qt picks")
    args = parser.parse_args()
    if not environment_ready():
        return SKIP

    shot = Path(args.screenshot)
    shot.parent.mkdir(parents=True, exist_ok=True)
    failures = []

    x = SharedDisplay()
    with display_scaling(args.dpi), windows_version(args.windows):
        styles = tuple(call(["wine", args.style_probe], env=wine_environment(DISPLAY=x.display),
                            timeout=120).stdout.split())
        print(f"as Windows {args.windows}, Qt picks its {styles[0]} style "
              f"and the calculator draws in {styles[-1]}")
        if styles != STYLES[args.windows]:
            failures.append(f"as Windows {args.windows}, the styles are {styles} "
                            f"(Qt's pick, the calculator's), not {STYLES[args.windows]}")
        # Where an earlier test left it, the pointer could rest on a box as
        # the window opens, and the Windows 11 style shades a box under it:
        # the empty boxes are looked at with the pointer in the screen's
        # corner, off the centred window.
        x.move_pointer(0, 0)
        engine = ["-platform", f"windows:fontengine={args.font_engine}"] if args.font_engine else []
        with WineProgram(x, args.exe, shot.with_suffix(".log"), *engine,
                         scale=args.dpi / 96) as program:
            use_program(args, program, shot, failures)
    return report(failures)


def use_program(args, program, shot, failures):
    """The program under test, driven and ended."""
    x, table = program.display, program.table
    expected = table.client_size(program.scale)
    window = program.window
    # The window is placed again once Windows tells Qt its frame: what
    # counts is where it comes to rest.
    seen = []

    def placed_well():
        seen[:] = placement(program, args.frame_tool)
        return not seen[-1]

    try:
        wait_until("the window to come to rest centred", placed_well, timeout=20)
    except TimeoutError as error:
        failures += [str(error), *seen[-1]]
    print(*seen[:-1], f"at {args.dpi} dpi", sep="\n")
    width, height = x.geometry(window)[2:]
    if (width, height) != expected:
        failures.append(f"client size is {width}x{height}, not {expected[0]}x{expected[1]}")
    program.screenshot(shot)

    empty = {box: program.pixels(box) for box in table.names("input", "output")}

    # With every box empty, 計算 asks for the yen principal first.
    program.click("cndSum")
    try:
        x.find_window(messages.TITLE)
        x.key("ctrl+c")  # a Windows message box copies its title and text
        wait_until("the prompt on the clipboard",
                   lambda: messages.ENTER_YEN in (x.clipboard() or ""))
        print("prompt copied: " + " ".join(x.clipboard().split()))
        x.key("Return")
        wait_until("the prompt to close", lambda: not x.visible_windows(messages.TITLE))
    except (TimeoutError, subprocess.SubprocessError) as error:
        failures.append(f"the prompt for an empty yen principal: {error}")

    examples = worked_examples.load(args.worked_examples)
    for done in run_examples(program, examples, empty, failures):
        if done == 0:
            program.screenshot(shot.with_name(f"{shot.stem}-calculated{shot.suffix}"))

    # The last example left results and months; 全てクリア empties every box.
    program.click("Command1")
    if not looks_as(program, empty, list(empty)):
        still = [box for box in empty if program.pixels(box) != empty[box]]
        failures.append(f"全てクリア left text in {still or 'a box'}")
        program.screenshot(shot.with_name(f"{shot.stem}-cleared{shot.suffix}"))

    # The longest figures the boxes take whole, in the font Windows draws.
    program.type_into("txtTesu", "7")
    program.type_into("txtRiritsu", "5")
    for option, box, text in (("optMonth", "txtEn", "9999999999"),
                              ("optMonth", "txtMonth", "255"),
                              ("optYear", "txtYear", "255")):
        program.click(option)
        if not typed_whole(program, box, text):
            failures.append(f"{text} typed into {box} is not seen whole")
            program.screenshot(shot.with_name(f"{shot.stem}-{box}{shot.suffix}"))

    program.click("cmdEnd")
    failures += program.ended_by("終了")


if __name__ == "__main__":
    sys.exit(main())
