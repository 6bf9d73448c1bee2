#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a Windows shortcut (.lnk, the Shell Link format) and prints its
target and its arguments, one a line:

    lnk.py SHORTCUT.lnk

The target is the link's local base path (its LinkInfo), the arguments its
COMMAND_LINE_ARGUMENTS string; a link without a target fails."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS = 1, 2, 4, 8, 16, 32
IS_UNICODE = 0x80


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 76:
        sys.exit(f"{sys.argv[1]}: not a shortcut")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, header, info_flags, _, base_offset = struct.unpack_from("<IIIII", data, at)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            if header >= 0x24:
                start = end = at + struct.unpack_from("<I", data, at + 28)[0]
                while data[end:end + 2] != b"\0\0":
                    end += 2
                target = data[start:end].decode("utf-16-le")
            else:
                end = data.index(b"\0", at + base_offset)
                target = data[at + base_offset:end].decode("latin-1")
        at += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            at += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at:at + count * width]
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1")
            at += count * width
    if not target:
        sys.exit(f"{sys.argv[1]}: the shortcut has no target")
    print(target.split("\0")[0])
    print(strings.get(HAS_ARGUMENTS, "").split("\0")[0])


if __name__ == "__main__":
    main()
