"""The window's controls as window/control_table.json gives them, for the
tests that drive the real program from outside it. Positions are in twips
from the top-left corner of the client area; zelmoran_script_test() names
the file in every script test's environment, as ZELMORAN_CONTROL_TABLE."""

import functools
import json
import math
import os
from pathlib import Path

# Twips in one pixel at 96 dots per inch.
TWIPS_PER_PIXEL = 15


def scaled(pixels):
    """Device pixels as Qt rounds them, halves up: Python's round() takes
    halves to the even side, which 314 pixels at 125 % (392.5) shows."""
    return math.floor(pixels + 0.5)


@functools.cache
def given():
    """The control table the test's environment names, read once."""
    path = os.environ.get("ZELMORAN_CONTROL_TABLE")
    if not path:
        raise RuntimeError("ZELMORAN_CONTROL_TABLE names no control table: run the test through "
                           "CTest, where zelmoran_script_test() sets it")
    return ControlTable(path)


class ControlTable:
    def __init__(self, path):
        table = json.loads(Path(path).read_text(encoding="utf-8"))
        columns = table["columns"]
        rows = [dict(zip(columns, cells)) for cells in table["rows"]]
        self.rows = {row["name"]: row for row in rows}
        # The program's name, which its window bears as its title.
        self.title = table["title"]
        self.client_twips = (table["client"]["width"], table["client"]["height"])

    def names(self, *kinds):
        """The controls of the given kinds ("input", "output", "command",
        "option", "label", "line"), in the table's order."""
        return [name for name, row in self.rows.items() if row["kind"] in kinds]

    def heard(self, name):
        """What a screen reader calls the control: its accessible name, or
        else its caption."""
        row = self.rows[name]
        return row["accessibleName"] or row["caption"]

    def heard_names(self, *kinds):
        return [self.heard(name) for name in self.names(*kinds)]

    def twips(self, name):
        row = self.rows[name]
        return row["left"], row["top"], row["width"], row["height"]

    def device_rect(self, name, scale):
        """Where the control is in device pixels at the given scale."""
        return tuple(scaled(v * scale / TWIPS_PER_PIXEL) for v in self.twips(name))

    def client_size(self, scale=1):
        """The client area in device pixels: the window's whole pixels, as it
        rounds its twips, times the scale."""
        return tuple(scaled((v + TWIPS_PER_PIXEL // 2) // TWIPS_PER_PIXEL * scale)
                     for v in self.client_twips)

    def unit_of(self, box):
        """The caption of the unit label that stands beside the box."""
        return self._caption_beside(box, "unit")

    def heading_of(self, box):
        """The caption of the heading that stands over the box."""
        return self._caption_beside(box, "heading")

    def _caption_beside(self, box, role):
        return next(row["caption"] for row in self.rows.values()
                    if row["role"] == role and box in row["beside"])
