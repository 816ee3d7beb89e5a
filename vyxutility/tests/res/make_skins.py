#!/usr/bin/env python3
"""Writes the bitmap strips of VyxUtility's control tests: one file per
strip, its frames side by side, drawn from the descriptions below with a
few rectangles and a 3 x 5 pixel font. Magenta (255, 0, 255) is the colour
the controls may draw as transparent. The files are kept in the repository,
so a build needs no Python; run this again after changing a description.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "res"))
from bmp_file import write_bmp  # noqa: E402

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

GLYPHS = {  # 3 x 5, '#' set
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
    "*": ["#.#", ".#.", "###", ".#.", "#.#"],
    "#": ["#.#", "###", "#.#", "###", "#.#"],
    "+": ["...", ".#.", "###", ".#.", "..."],
    "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "v": ["...", "###", ".#.", "...", "..."],
}


class Frame:
    """One frame of a strip: a grid of colours, drawn on by the strips."""

    def __init__(self, width, height, colour):
        self.rows = [[colour] * width for _ in range(height)]

    def fill(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.rows[y][x] = colour

    def border(self, left, top, right, bottom, colour):
        self.fill(left, top, right, top + 1, colour)
        self.fill(left, bottom - 1, right, bottom, colour)
        self.fill(left, top, left + 1, bottom, colour)
        self.fill(right - 1, top, right, bottom, colour)

    def glyph(self, char, centre_x, centre_y, colour, scale=2):
        left = centre_x - 3 * scale // 2
        top = centre_y - 5 * scale // 2
        for y, line in enumerate(GLYPHS[char]):
            for x, cell in enumerate(line):
                if cell == "#":
                    self.fill(left + x * scale, top + y * scale,
                              left + (x + 1) * scale, top + (y + 1) * scale, colour)


def strip(frames):
    return [sum((frame.rows[y] for frame in frames), []) for y in range(len(frames[0].rows))]


def plain_states():
    """Three 30 x 30 frames in red, green and blue, each with a magenta
    square from (10, 10) to (20, 20): where each frame comes from and what
    transparency hides."""
    frames = []
    for colour in [(200, 40, 40), (40, 160, 40), (40, 40, 200)]:
        frame = Frame(30, 30, colour)
        frame.fill(10, 10, 20, 20, MAGENTA)
        frames.append(frame)
    return frames


def button(width, height, faces, mark=None):
    """A framed button per face colour, with magenta corners; an optional
    mark (glyph, its colour per face) in the middle."""
    frames = []
    for index, face in enumerate(faces):
        frame = Frame(width, height, face)
        frame.border(0, 0, width, height, (50, 50, 80))
        for x, y in [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]:
            frame.fill(x, y, x + 1, y + 1, MAGENTA)
        if mark:
            frame.glyph(mark[0], width // 2, height // 2, mark[1][index])
        frames.append(frame)
    return frames


def keypad():
    """Images 0 normal, 1 pressed, 2 hover of a 3 x 4 telephone pad with
    30 x 30 keys; key 10 shows "+" on its left half and "*" on its right."""
    looks = [((210, 210, 210), BLACK), ((90, 90, 140), WHITE), ((235, 235, 170), BLACK)]
    labels = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "+*", "0", "#"]
    frames = []
    for face, ink in looks:
        frame = Frame(90, 120, face)
        for cell, label in enumerate(labels):
            left, top = cell % 3 * 30, cell // 3 * 30
            frame.border(left, top, left + 30, top + 30, (80, 80, 80))
            if len(label) == 1:
                frame.glyph(label, left + 15, top + 15, ink)
            else:
                frame.glyph(label[0], left + 8, top + 15, ink)
                frame.glyph(label[1], left + 23, top + 15, ink)
        frames.append(frame)
    return frames


def title_bar():
    frame = Frame(240, 18, (40, 60, 120))
    frame.fill(0, 16, 240, 18, (120, 140, 200))
    return [frame]


def slide_track():
    frame = Frame(110, 20, (200, 200, 200))
    frame.fill(5, 9, 105, 11, (80, 80, 80))
    for x in range(5, 106, 25):
        frame.fill(x, 14, x + 1, 18, (80, 80, 80))
    return [frame]


def slide_knob():
    frame = Frame(10, 20, (60, 90, 160))
    frame.border(0, 0, 10, 20, (20, 30, 60))
    return [frame]


def tabs():
    """Two tabs of 60 x 20; frame n shows tab n selected."""
    frames = []
    for selected in range(2):
        frame = Frame(120, 20, (150, 150, 150))
        for tab in range(2):
            face = (240, 240, 240) if tab == selected else (170, 170, 170)
            frame.fill(tab * 60 + 1, 1, tab * 60 + 59, 20, face)
            frame.glyph(str(tab + 1), tab * 60 + 8, 10, BLACK)
        frames.append(frame)
    return frames


STRIPS = {
    "States.bmp": plain_states,
    "AniButton.bmp": lambda: button(64, 22, [(170, 180, 200), (200, 215, 240), (120, 130, 160)]),
    "PushButton.bmp": lambda: button(22, 22, [(170, 180, 200), (120, 130, 160), (90, 170, 90)],
                                     ("+", [BLACK, WHITE, WHITE])),
    "SysButton.bmp": lambda: button(16, 16, [(190, 190, 190), (100, 100, 100)],
                                    ("X", [BLACK, WHITE])),
    "MenuButton.bmp": lambda: button(40, 18, [(170, 180, 200), (200, 215, 240), (120, 130, 160)],
                                     ("v", [BLACK, BLACK, WHITE])),
    "TitleBar.bmp": title_bar,
    "Volume.bmp": lambda: [Frame(130, 24, (50, 50, 50))],
    "KeyPad.bmp": keypad,
    "SlideTrack.bmp": slide_track,
    "SlideKnob.bmp": slide_knob,
    "Tabs.bmp": tabs,
}

if __name__ == "__main__":
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    for name, draw in STRIPS.items():
        write_bmp(folder / name, strip(draw()))
