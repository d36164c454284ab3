"""The Calculate command's message title and prompts, read from their one
place, core/messages.h, for the scripts that see or hear a message in the
real window."""

import re
from pathlib import Path

_HEADER = Path(__file__).resolve().parents[2] / "core" / "messages.h"
_CONSTANT = re.compile(r'inline constexpr std::u16string_view (k\w+) =\s*u"([^"]*)";')


def _read():
    texts = dict(_CONSTANT.findall(_HEADER.read_text(encoding="utf-8")))
    if "kMessageTitle" not in texts or "kEnterYen" not in texts:
        raise RuntimeError(f"{_HEADER} no longer names its texts as this module reads them")
    return texts


_TEXTS = _read()
# The title every message bears, and the prompt of an empty yen box.
TITLE = _TEXTS["kMessageTitle"]
ENTER_YEN = _TEXTS["kEnterYen"]
