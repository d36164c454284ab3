"""Starts the built calculator under openbox on a private X server and checks
where its frame lands: the window, frame and title bar included, centred in
the part of the screen that panels and docks leave free (_NET_WORKAREA, here
narrowed by openbox's own margins as a panel's strut would), and where it
does not fit along an axis, starting at that part's edge, so that the title
bar stays on the screen, and the border and the title bar's icon with it. The screenshot goes where it is asked, for people
to look at."""

import argparse
import sys

from program import Program
from xsession import SKIP, WindowManager, Xvfb, fresh_folder, missing_tools, report, wait_until

OPENBOX_MARGINS = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>{top}</top><bottom>0</bottom><left>{left}</left><right>0</right></margins>
</openbox_config>
"""


def frame_of(x, window):
    """The frame's rectangle: the client's grown by the frame's extents."""
    left, top, width, height = x.geometry(window)
    extents = x.cardinals("-id", window, "_NET_FRAME_EXTENTS")
    if len(extents) != 4:
        return None
    el, er, et, eb = extents
    return left - el, top - et, width + el + er, height + et + eb


def wanted_place(area, frame):
    """Where the frame belongs along each axis: centred where it fits, at
    the area's start where it does not."""
    ax, ay, aw, ah = area
    _, _, fw, fh = frame
    return (ax + (aw - fw) // 2 if fw <= aw else ax, ay + (ah - fh) // 2 if fh <= ah else ay)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--screen", required=True, help="WIDTHxHEIGHT")
    parser.add_argument("--scale", default="1")
    parser.add_argument("--panel", nargs=2, metavar=("EDGE", "PIXELS"), default=("left", "0"),
                        help="the edge a panel stands at, top or left, and its thickness")
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--screenshot", required=True)
    args = parser.parse_args()

    missing = missing_tools("Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import")
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIP

    scratch = fresh_folder(args.scratch)
    width, height = (int(v) for v in args.screen.split("x"))
    edge, pixels = args.panel[0], int(args.panel[1])
    left, top = (pixels, 0) if edge == "left" else (0, pixels)
    area = (left, top, width - left, height - top)
    rc = scratch / "rc.xml"
    rc.write_text(OPENBOX_MARGINS.format(top=top, left=left))
    # Centring may land a pixel off at each scale step, and openbox draws its
    # frame's one-pixel border outside the frame.
    slack = int(float(args.scale) + 0.99) + 1
    failures = []
    with Xvfb(scratch, width, height) as x, WindowManager(x, scratch, rc, area), \
            Program(x, [args.app], scratch / "zelmoran.log",
                    env=x.environment(QT_SCALE_FACTOR=args.scale)) as program:
        window = program.window
        seen = None

        def placed():
            nonlocal seen
            seen = frame_of(x, window)
            if seen is None:
                return False
            want = wanted_place(area, seen)
            return all(abs(a - b) <= slack for a, b in zip(seen[:2], want))

        try:
            wait_until("the frame in its place", placed)
        except TimeoutError as error:
            want = wanted_place(area, seen) if seen else None
            failures.append(f"{error}: the frame is at {seen}, not at {want} in the work "
                            f"area {area}")
        print(f"work area {area}; frame {seen}")
        if seen and seen[1] < area[1]:
            failures.append(f"the title bar is above the work area: frame {seen}")
        # Openbox draws the border, and the title bar's icon just inside
        # it, at the frame's left edge.
        if seen and seen[0] < area[0]:
            failures.append(f"the border and the title bar's icon are left of the work "
                            f"area: frame {seen}")
        x.screenshot("root", args.screenshot)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
