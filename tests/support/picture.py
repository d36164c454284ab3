"""A window's picture as an X display shows it, and the rectangles a screen
reader is told of, turned into the picture's device pixels: what the picture
tests compare, and where they look for ink."""

import re

from xsession import call

# How far apart two channels must be to count as ink on a background.
INK = 64


class Picture:
    """The window's pixels, from ImageMagick's import as a binary PPM."""

    def __init__(self, x, window):
        data = call(["import", "-window", window, "ppm:-"], env=x.environment(), text=False).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.deep = int(header.group(3)) >= 256
        self.body = data[header.end():]

    def region(self, rect):
        """The raw bytes of rect = (x, y, w, h), row by row: what two looks
        at the same place compare."""
        x, y, w, h = rect
        size = 6 if self.deep else 3
        return b"".join(self.body[((y + row) * self.width + x) * size:
                                  ((y + row) * self.width + x + w) * size] for row in range(h))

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
