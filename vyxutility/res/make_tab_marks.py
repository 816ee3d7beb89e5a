#!/usr/bin/env python3
"""Writes TabMarks.bmp, bitmap 5125 of VyxUtility's language library: the
three list/keypad marks that the tab strip draws on its second tab, side by
side, 14 x 12 pixels each: 0 none, 1 the list, 2 the keypad. Drawn from the
pictures below ('#' dark, '.' background); run it again after
changing them. The file is kept in the repository, so a build needs no Python.
"""
import struct
import sys
from pathlib import Path

MARKS = [
    # 0: no list or keypad to switch to
    ["..............",
     "..............",
     "..............",
     "..............",
     "..............",
     "..............",
     "..............",
     "..............",
     "..............",
     "..............",
     "..............",
     ".............."],
    # 1: the list: four lines with bullets
    ["..............",
     "..............",
     "..##.#######..",
     "..............",
     "..##.#######..",
     "..............",
     "..##.#######..",
     "..............",
     "..##.#######..",
     "..............",
     "..............",
     ".............."],
    # 2: the keypad: three by four keys
    ["..............",
     "..##..##..##..",
     "..##..##..##..",
     "..............",
     "..##..##..##..",
     "..##..##..##..",
     "..............",
     "..##..##..##..",
     "..##..##..##..",
     "..............",
     "..##..##..##..",
     "..##..##..##.."],
]

COLOURS = {  # (red, green, blue)
    ".": (192, 192, 192),
    "#": (0, 0, 128),
}


def bitmap(marks):
    height = len(marks[0])
    rows = ["".join(mark[y] for mark in marks) for y in range(height)]
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # a BMP stores its bottom row first
        line = bytearray()
        for cell in row:
            red, green, blue = COLOURS[cell]
            line += bytes((blue, green, red))
        pixels += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels),
                         2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0,
                              14 + len(header))
    return file_header + header + bytes(pixels)


if __name__ == "__main__":
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("TabMarks.bmp")
    target.write_bytes(bitmap(MARKS))
