"""What a built Windows program carries, read with wrestool and objdump as
Windows would read it: its manifest (asInvoker, Windows 10 and 11, per-monitor
DPI awareness), version information in English and in Japanese, the stack
protector and fortified functions of GCC's libssp linked in, Windows' own
mitigations, and no path of the machine that built it.

usage: exe_contents.py --exe FILE --version X.Y.Z --forbid PATH...
"""

import argparse
import re
import struct
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

from xsession import call, report

WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
# What libssp prints when its checks fire; present only when they are linked in.
SSP_MESSAGES = [b"*** stack smashing detected ***", b"*** buffer overflow detected ***"]
# Windows' mitigations, as objdump names the DllCharacteristics bits.
MITIGATIONS = ["HIGH_ENTROPY_VA", "DYNAMIC_BASE", "NX_COMPAT"]


def resource(exe, kind):
    """The raw bytes of the program's first resource of a type, or None."""
    result = call(["wrestool", "-x", "--raw", "-t", str(kind), str(exe)], check=False, text=False)
    return result.stdout if result.returncode == 0 and result.stdout else None


def check_manifest(exe, failures):
    data = resource(exe, 24)
    if data is None:
        failures.append("no manifest (resource type 24)")
        return
    root = ET.fromstring(data)
    levels = [e.get("level") for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        failures.append(f"the manifest asks for execution levels {levels}, not asInvoker")
    systems = [e.get("Id") for e in root.iter() if e.tag.endswith("supportedOS")]
    if WINDOWS_10_AND_11 not in systems:
        failures.append(f"the manifest names {systems}, not Windows 10 and 11")
    awareness = [e.text for e in root.iter() if e.tag.endswith("}dpiAwareness")]
    if awareness != ["PerMonitorV2"]:
        failures.append(f"the manifest's DPI awareness is {awareness}, not PerMonitorV2")
    print(f"manifest: {levels}, {systems}, {awareness}")


def version_blocks(data):
    """{block: {name: value}} from a VS_VERSIONINFO resource: nodes of a
    length, a value length, a type (1: text), a key, a value and children,
    each part aligned to four bytes."""
    def aligned(position):
        return (position + 3) & ~3

    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        position = offset + 6
        while data[position:position + 2] != b"\0\0":
            position += 2
        key = data[offset + 6:position].decode("utf-16-le")
        position = aligned(position + 2)
        value_size = value_length * 2 if kind == 1 else value_length
        value = data[position:position + value_size]
        position = aligned(position + value_size)
        children = []
        while position < offset + length:
            child = node(position)
            children.append(child)
            position = aligned(position + child[3])
        text = value.decode("utf-16-le").rstrip("\0") if kind == 1 else ""
        return key, text, children, length

    blocks = {}
    for key, _, tables, _ in node(0)[2]:
        if key == "StringFileInfo":
            for block, _, strings, _ in tables:
                blocks[block] = {name: value for name, value, _, _ in strings}
    return blocks


def check_version(exe, version, failures):
    data = resource(exe, 16)
    if data is None:
        failures.append("no version information (resource type 16)")
        return
    blocks = version_blocks(data)
    print("version blocks: " + "; ".join(
        f"{block}: {strings.get('FileDescription')!r}" for block, strings in blocks.items()))
    for block, language in (("040904b0", "English"), ("041104b0", "Japanese")):
        strings = blocks.get(block)
        if not strings:
            failures.append(f"no {language} version block {block}")
        elif strings.get("ProductVersion") != version or not strings.get("FileDescription"):
            failures.append(f"the {language} version block holds {strings}")
    japanese = blocks.get("041104b0", {}).get("FileDescription", "")
    if not re.search(r"[\u3040-\u30ff\u4e00-\u9fff]", japanese):
        failures.append(f"the Japanese description {japanese!r} is not in Japanese")


def check_hardening(exe, failures):
    data = exe.read_bytes()
    for message in SSP_MESSAGES:
        if message not in data:
            failures.append(f"libssp is not linked in: no {message.decode()!r}")
    headers = call(["x86_64-w64-mingw32-objdump", "-p", str(exe)]).stdout
    for mitigation in MITIGATIONS:
        if not re.search(rf"^\s+{mitigation}\s*$", headers, re.M):
            failures.append(f"no {mitigation} in the PE header")
    dlls = re.findall(r"DLL Name: (\S+)", headers)
    own = [dll for dll in dlls if re.match(r"(?i)lib(ssp|gcc|stdc|winpthread)", dll)]
    if own:
        failures.append(f"the program needs the compiler's DLLs {own}")
    print(f"imports {len(dlls)} DLLs, {len(own)} of the compiler's")


def check_paths(exe, forbidden, failures):
    data = exe.read_bytes()
    for path in forbidden:
        for spelling in {path, path.replace("/", "\\")}:
            for encoded in (spelling.encode(), spelling.encode("utf-16-le")):
                if encoded in data:
                    at = data.index(encoded)
                    around = data[max(0, at - 40):at + len(encoded) + 60]
                    failures.append(f"the program holds {spelling!r}: {around!r}")
    print(f"no trace of {forbidden}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--forbid", nargs="+", default=[],
                        help="paths of the build machine the program must not hold")
    args = parser.parse_args()
    failures = []
    check_manifest(args.exe, failures)
    check_version(args.exe, args.version, failures)
    check_hardening(args.exe, failures)
    check_paths(args.exe, [p for p in args.forbid if len(p) > 1], failures)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
