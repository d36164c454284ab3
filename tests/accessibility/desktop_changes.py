"""Changes the desktop's colour scheme and font through qt6ct while the window
is open, as a user does in qt6ct's own dialog, and compares the window then
with one started in the new settings: the same colours, the same label
rectangles, the same picture.

qt6ct rereads its configuration a few seconds after the file changes, sets
the new font and palette on the application and then its palette on every
widget, one after another, over the ones the window set itself.
Screenshots go into the scratch folder for people to look at.
"""

import os
import sys
from pathlib import Path

import worked_examples
from atspi_session import Session, argument_parser, run_in_private_session
from picture import Geometry
from xsession import Xvfb, failing_on_errors, fresh_folder, report, wait_until

SCHEMES = Path("/usr/share/qt6ct/colors")


def write_settings(config, scheme, font):
    """qt6ct's configuration, written as its dialog writes it: into a new
    file that then takes the old one's place, which qt6ct watches for."""
    folder = config / "qt6ct"
    folder.mkdir(parents=True, exist_ok=True)
    font_spec = f"{font},9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
    text = (f"[Appearance]\ncustom_palette=true\ncolor_scheme_path={SCHEMES / scheme}\n"
            f"style=Fusion\nstandard_dialogs=default\n\n"
            f"[Fonts]\ngeneral=\"{font_spec}\"\nfixed=\"{font_spec}\"\n")
    new = folder / "qt6ct.conf.new"
    new.write_text(text)
    os.replace(new, folder / "qt6ct.conf")


def fill(session, example):
    """The worked example, typed and calculated, and the focus on a button so
    that no caret blinks in one picture and not in the other."""
    session.calculate(example.typed)
    calculate = session.control(session.table.heard("cndSum"), (session.pyatspi.ROLE_PUSH_BUTTON,))
    calculate.queryComponent().grabFocus()


class Look:
    """What the window shows: its picture, each label's rectangle and the
    colour inside each box."""

    def __init__(self, session, scale):
        at = session.pyatspi
        self.picture = session.program.picture()
        geometry = Geometry(session, scale)
        controls = session.controls()
        self.labels = sorted((name, geometry.of(label)) for name, role, label in controls
                             if role == at.ROLE_LABEL)
        self.boxes = {}
        for name, role, box in controls:
            if role in (at.ROLE_TEXT, at.ROLE_ENTRY):
                bx, by, bw, bh = geometry.of(box)
                # Beside the figures, clear of the frame.
                inside = (bx + 4, by + bh // 2, bx + bw // 3, by + bh // 2 + 1)
                self.boxes[name] = "#%02x%02x%02x" % self.picture.commonest(*inside)
        self.window = "#%02x%02x%02x" % self.picture.commonest(0, 0, self.picture.width, 4)


def settled(program):
    """Until two pictures of the window in a row are the same: the results
    of a calculation drawn. Only a window whose settings stay as they are
    is waited for so."""
    last = None

    def unchanged():
        nonlocal last
        now, last = last, program.picture().body
        return now == last

    wait_until("the window to stop changing", unchanged)


def compare(live, started):
    failures = []
    if live.window != started.window:
        failures.append(f"the window's background is {live.window}, started so {started.window}")
    for name, colour in live.boxes.items():
        if colour != started.boxes.get(name):
            failures.append(f"{name!r} is {colour} inside, started so {started.boxes.get(name)}")
    for (name, rect), (_, wanted) in zip(live.labels, started.labels):
        if rect != wanted:
            failures.append(f"label {name!r} at {rect}, started so at {wanted}")
    a, b = live.picture, started.picture
    if (a.width, a.height) != (b.width, b.height):
        failures.append(f"the window is {a.width}x{a.height}, started so {b.width}x{b.height}")
    elif a.body != b.body:
        differ = [(x, y) for y in range(a.height) for x in range(a.width) if a.at(x, y) != b.at(x, y)]
        failures.append(f"{len(differ)} pixels differ from a window started so, the first at "
                        f"{differ[0]}")
    return failures


def main():
    parser = argument_parser()
    parser.add_argument("--fontconfig", required=True, help="a FONTCONFIG_FILE")
    parser.add_argument("--locale", default="", help="the program's locale, where fonts depend on it")
    parser.add_argument("--scale", default="1")
    parser.add_argument("--before", nargs=2, metavar=("SCHEME", "FONT"), required=True,
                        help="a colour scheme of qt6ct's and a font family to start with")
    parser.add_argument("--after", nargs=2, metavar=("SCHEME", "FONT"), required=True,
                        help="the scheme and font family to switch to")
    args = parser.parse_args()

    if not args.inside_session:
        return run_in_private_session(__file__, args.bus_launcher, "import", "xdotool")
    if not (SCHEMES / args.before[0]).exists() or not (SCHEMES / args.after[0]).exists():
        print(f"skipped: qt6ct's colour schemes are not in {SCHEMES} (qt6ct)")
        return 77

    scratch = fresh_folder(args.scratch)
    config = scratch / "config"
    app_env = {"FONTCONFIG_FILE": args.fontconfig, "QT_SCALE_FACTOR": args.scale,
               "QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": str(config)}
    if args.locale:
        app_env.update(LC_ALL=args.locale, LANGUAGE="")
    scale = float(args.scale)
    example = worked_examples.first(args.worked_examples)
    failures = []
    with failing_on_errors(failures):
        # First the window started in the new settings: what the live
        # window is to come to.
        write_settings(config, *args.after)
        with Xvfb(scratch) as x, \
                Session(x, args.bus_launcher, args.app, scratch, app_env) as session:
            fill(session, example)
            settled(session.program)
            x.screenshot(session.program.window, scratch / "started.png")
            started = Look(session, scale)

            session.stop_app()
            write_settings(config, *args.before)
            session.start_app(scratch / "zelmoran-live.log")
            fill(session, example)
            settled(session.program)
            before = session.program.picture().body
            x.screenshot(session.program.window, scratch / "before.png")
            if not compare(Look(session, scale), started):
                raise RuntimeError("the window looks the same in the settings before and after")

            # qt6ct sets the font and the palettes one after another, so the
            # window passes through mixed looks on its way.
            write_settings(config, *args.after)
            live = None

            def looks_as_started():
                nonlocal live
                live = Look(session, scale)
                return not compare(live, started)

            try:
                wait_until("the window to look as one started in the new settings",
                           looks_as_started)
            except TimeoutError as error:
                failures.append(str(error))
                failures += compare(live, started)
            x.screenshot(session.program.window, scratch / "after.png")
            print(f"after the switch: window {live.window}, boxes {live.boxes}")
            print(f"screenshots in {scratch}")
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
