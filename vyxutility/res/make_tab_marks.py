#!/usr/bin/env python3
"""Writes TabMarks.bmp, bitmap 5125 of VyxUtility's language library: the
three list/keypad marks that the tab strip draws on its second tab, side by
side, 14 x 12 pixels each: 0 none, 1 the list, 2 the keypad. Drawn from the
pictures below ('#' dark, '.' background); run it again after
changing them. The file is kept in the repository, so a build needs no Python.
"""
import sys
from pathlib import Path

from bmp_file import write_bmp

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


def bitmap_rows(marks):
    height = len(marks[0])
    return [[COLOURS[cell] for mark in marks for cell in mark[y]] for y in range(height)]


if __name__ == "__main__":
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("TabMarks.bmp")
    write_bmp(target, bitmap_rows(MARKS))
