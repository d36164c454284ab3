"""The installed zelmoran.exe under wine, used as a saver would on Windows:
in the style Qt picks for the Windows version the prefix reports, the
window's size and place at the given display scaling, the worked
examples typed in with their results read back through the clipboard, a
prompt, Clear All, the months/years switch and Exit. Screenshots go next to
the given path, for people to look at."""

import argparse
import subprocess
import sys
from pathlib import Path

import worked_examples
from control_table import ControlTable
from picture import Picture
from winesession import (SKIP, SharedDisplay, environment_ready, display_scaling, wait_for_idle_prefix,
                         wait_until, wine_environment, windows_version)
from xsession import report

PROMPT_TITLE = "入力エラー"
# The style Qt 6.8 picks on each Windows version: its margins differ, so a
# run names the one it has drawn the window in.
# The style Qt picks as each Windows version, and the one the calculator
# then draws in: the Vista style on both (see choosePlatformStyle()).
STYLES = {"10": ("windowsvista", "windowsvista"), "11": ("windows11", "windowsvista")}


class Window:
    def __init__(self, x, window, table, scale):
        self.x, self.id, self.table, self.scale = x, window, table, scale

    def rect(self, name):
        return self.table.device_rect(name, self.scale)

    def inside(self, name):
        """The box without its frame, where only the text is drawn."""
        left, top, width, height = self.rect(name)
        inset = round(4 * self.scale)
        return left + inset, top + inset, width - 2 * inset, height - 2 * inset

    def click(self, name):
        left, top, width, height = self.rect(name)
        self.x.click(self.id, left + width // 2, top + height // 2)

    def type_into(self, name, text):
        self.click(name)
        self.x.type(text)

    def pixels(self, name):
        return Picture(self.x, self.id).region(self.inside(name))

    def looks_as(self, drawn, boxes):
        """Whether the boxes come to look as drawn: a focused box's caret
        blinks, so one look may catch it in the other phase."""
        try:
            wait_until("the boxes to look as before",
                       lambda: all(self.pixels(box) == drawn[box] for box in boxes), timeout=5)
            return True
        except TimeoutError:
            return False

    def copy_text(self, name, expected):
        """Selects the whole box, copies it and waits for the clipboard to
        show `expected`; returns what it last showed."""
        self.click(name)
        self.x.key("ctrl+a")
        self.x.key("ctrl+c")
        seen = []

        def probe():
            seen.append(self.x.clipboard())
            return seen[-1] == expected

        try:
            wait_until(f"{expected!r} from {name} on the clipboard", probe, timeout=10)
        except TimeoutError:
            pass
        return seen[-1]


def frame_and_work_area(tool, display):
    """The window's frame and its monitor's work area as Windows gives
    them: (left, top, width, height) each."""
    out = subprocess.run(["wine", tool, "Zelmoran"], env=wine_environment(DISPLAY=display), check=True,
                         capture_output=True, text=True, timeout=120).stdout
    rects = {}
    for line in out.splitlines():
        what, *numbers = line.split()
        rects[what] = tuple(int(n) for n in numbers)
    return rects["frame"], rects["work"]


def typed_whole(win, box, text):
    """Whether a figure typed into the box is seen whole. A box that scrolls
    its text shows another part of it with the caret at the end than at the
    start; each is looked at with the focus away, where no caret is drawn.
    The boxes the focus goes to hold 7 and 5: their text on the clipboard
    proves the click that moved the focus has been handled."""
    x = win.x

    def looked_at_from(away, holding):
        win.click(away)
        x.key("ctrl+a")
        x.key("ctrl+c")
        wait_until(f"{away} to take the focus", lambda: x.clipboard() == holding)
        return win.pixels(box)

    win.click(box)
    x.key("ctrl+a")
    x.type(text)
    if win.copy_text(box, text) != text:
        return False
    at_end = looked_at_from("txtTesu", "7")
    win.click(box)
    x.key("Home")
    looked_at_from("txtRiritsu", "5")
    return win.looks_as({box: at_end}, [box])


def placement(x, window, frame_tool, scale):
    """Where the window lies, as the X server and Windows see it, and
    what is wrong with that: (line, line, [fault...])."""
    left, top, width, height = x.geometry(window)
    frame, work = frame_and_work_area(frame_tool, x.display)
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


def run_examples(win, examples, empty, failures):
    """Yields after each example, its results checked."""
    for index, example in enumerate(examples):
        name, results = example.name, example.results
        win.click("Command1")
        win.click("optMonth" if example.months else "optYear")
        for box, text in zip(example.input_boxes, example.inputs):
            if text:
                win.type_into(box, text)
        win.click("cndSum")
        if win.x.visible_windows(PROMPT_TITLE):
            failures.append(f"{name}: pressing 計算 opened an {PROMPT_TITLE} box")
            return
        shown = []
        for box, expected in zip(example.result_boxes, results):
            if expected:
                shown.append(win.copy_text(box, expected))
            else:
                shown.append("" if win.looks_as(empty, [box]) else "(something)")
        if shown != results:
            failures.append(f"{name}: the results read {shown}, not {results}")
        yield index


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, help="the installed program, as wine takes it")
    parser.add_argument("--dpi", type=int, required=True)
    parser.add_argument("--control-table", required=True, help="window/control_table.json")
    parser.add_argument("--worked-examples", required=True,
                        help="tests/support/worked_examples.json")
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

    scale = args.dpi / 96
    table = ControlTable(args.control_table)
    shot = Path(args.screenshot)
    shot.parent.mkdir(parents=True, exist_ok=True)
    failures = []

    x = SharedDisplay()
    with display_scaling(args.dpi), windows_version(args.windows):
        styles = tuple(subprocess.run(["wine", args.style_probe],
                                      env=wine_environment(DISPLAY=x.display), check=True,
                                      capture_output=True, text=True,
                                      timeout=120).stdout.split())
        print(f"as Windows {args.windows}, Qt picks its {styles[0]} style "
              f"and the calculator draws in {styles[-1]}")
        if styles != STYLES[args.windows]:
            failures.append(f"as Windows {args.windows}, the styles are {styles} "
                            f"(Qt's pick, the calculator's), not {STYLES[args.windows]}")
        use_program(args, x, table, scale, shot, failures)
    return report(failures)


def use_program(args, x, table, scale, shot, failures):
    """The program under test, started, driven and ended."""
    expected = table.client_size(scale)
    # Where an earlier test left it, the pointer could rest on a box as the
    # window opens, and the Windows 11 style shades a box under it: the empty
    # boxes are looked at with the pointer in the screen's corner, off the
    # centred window.
    x.move_pointer(0, 0)
    log = open(shot.with_suffix(".log"), "wb")
    options = ["-platform", f"windows:fontengine={args.font_engine}"] if args.font_engine else []
    app = subprocess.Popen(["wine", args.exe, *options], env=wine_environment(DISPLAY=x.display),
                           stdout=log, stderr=subprocess.STDOUT)
    try:
        window = x.find_window("Zelmoran", timeout=60)
        # The window is placed again once Windows tells Qt its frame: what
        # counts is where it comes to rest.
        seen = []

        def placed_well():
            seen[:] = placement(x, window, args.frame_tool, scale)
            return not seen[-1]

        try:
            wait_until("the window to come to rest centred", placed_well, timeout=20)
        except TimeoutError as error:
            failures += [str(error), *seen[-1]]
        print(*seen[:-1], f"at {args.dpi} dpi", sep="\n")
        width, height = x.geometry(window)[2:]
        if (width, height) != expected:
            failures.append(f"client size is {width}x{height}, not {expected[0]}x{expected[1]}")
        x.screenshot(window, shot)
        print(f"saved {shot}")

        win = Window(x, window, table, scale)
        empty = {box: win.pixels(box) for box in table.names("input", "output")}

        # With every box empty, 計算 asks for the yen principal first.
        win.click("cndSum")
        try:
            x.find_window(PROMPT_TITLE, timeout=20)
            x.key("ctrl+c")  # a Windows message box copies its title and text
            wait_until("the prompt on the clipboard",
                       lambda: "円建て元本の値を入力してください" in (x.clipboard() or ""))
            print("prompt copied: " + " ".join(x.clipboard().split()))
            x.key("Return")
            wait_until("the prompt to close", lambda: not x.visible_windows(PROMPT_TITLE))
        except (TimeoutError, subprocess.SubprocessError) as error:
            failures.append(f"the prompt for an empty yen principal: {error}")

        examples = worked_examples.load(args.worked_examples)
        for done in run_examples(win, examples, empty, failures):
            if done == 0:
                calculated = shot.with_name(f"{shot.stem}-calculated{shot.suffix}")
                x.screenshot(window, calculated)
                print(f"saved {calculated}")

        # The last example left results and months; 全てクリア empties every box.
        win.click("Command1")
        if not win.looks_as(empty, list(empty)):
            still = [box for box in empty if win.pixels(box) != empty[box]]
            failures.append(f"全てクリア left text in {still or 'a box'}")
            x.screenshot(window, shot.with_name(f"{shot.stem}-cleared{shot.suffix}"))

        # The longest figures the boxes take whole, in the font Windows draws.
        win.type_into("txtTesu", "7")
        win.type_into("txtRiritsu", "5")
        for option, box, text in (("optMonth", "txtEn", "9999999999"),
                                  ("optMonth", "txtMonth", "255"),
                                  ("optYear", "txtYear", "255")):
            win.click(option)
            if not typed_whole(win, box, text):
                failures.append(f"{text} typed into {box} is not seen whole")
                x.screenshot(window, shot.with_name(f"{shot.stem}-{box}{shot.suffix}"))

        win.click("cmdEnd")
        try:
            app.wait(60)
            if app.returncode != 0:
                failures.append(f"終了 ended the program with exit code {app.returncode}")
        except subprocess.TimeoutExpired:
            failures.append("終了 did not end the program")
    finally:
        if app.poll() is None:
            # This test's own prefix: nothing else runs in it.
            subprocess.run(["wineserver", "-k"], env=wine_environment(), timeout=60)
            app.wait(30)
        log.close()
        wait_for_idle_prefix()


if __name__ == "__main__":
    sys.exit(main())
