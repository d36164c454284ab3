"""The worked examples every layer is checked against, as
tests/support/worked_examples.json gives them; CMake passes the file's path.
Each has a name, its unit, its inputs as typed and its results as shown,
and the boxes these go into and come from."""

import json
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class WorkedExample:
    name: str
    months: bool
    inputs: list
    results: list
    input_boxes: list  # where each input is typed, by control name
    result_boxes: list  # where each result shows

    @property
    def typed(self):
        """Each input box, by control name, with what is typed into it."""
        return dict(zip(self.input_boxes, self.inputs))


def load(path):
    data = json.loads(Path(path).read_text(encoding="utf-8"))
    return [WorkedExample(example["name"], example["mode"] == "months", example["inputs"],
                          example["results"], data["inputBoxes"][example["mode"]],
                          data["resultBoxes"])
            for example in data["examples"]]


def first(path, months=True):
    """The first worked example in months, or in years."""
    return next(example for example in load(path) if example.months == months)
