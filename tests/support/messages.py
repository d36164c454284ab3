"""The Calculate command's message title and prompts, read from their one
place, core/messages.h, for the scripts that see or hear a message in the
real window. zelmoran_script_test() (tests/script_tests.cmake) names the
header in every script test's environment, as ZELMORAN_MESSAGES."""

import os
import re
from pathlib import Path

_CONSTANT = re.compile(r'inline constexpr std::u16string_view (k\w+) =\s*u"([^"]*)";')


def _read():
    path = os.environ.get("ZELMORAN_MESSAGES")
    if not path:
        raise RuntimeError("ZELMORAN_MESSAGES names no messages header: run the test through "
                           "CTest, where zelmoran_script_test() sets it")
    texts = dict(_CONSTANT.findall(Path(path).read_text(encoding="utf-8")))
    if "kMessageTitle" not in texts or "kEnterYen" not in texts:
        raise RuntimeError(f"{path} no longer names its texts as this module reads them")
    return texts


_TEXTS = _read()
# The title every message bears, and the prompt of an empty yen box.
TITLE = _TEXTS["kMessageTitle"]
ENTER_YEN = _TEXTS["kEnterYen"]
