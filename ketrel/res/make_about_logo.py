#!/usr/bin/env python3
"""Draws the About dialog's second maker logo, bitmaps/AboutMakerLogo.bmp:
a blue band with a stylised signal mark, as a 24-bit BMP. Plain Python, so
any machine can draw it again."""
import math
import struct
from pathlib import Path

W, H = 180, 54


def write_bmp(path, pixels):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for x in range(W):
            r, g, b = pixels(x, y)
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + data)


def logo(x, y):
    t = x / W
    base = (int(20 + 30 * t), int(60 + 60 * t), int(140 + 80 * t))
    # Three arcs of a signal around a point on the left.
    d = math.hypot(x - 24, y - 40)
    if y < 40 and x > 24 and any(abs(d - r) < 2.5 for r in (10, 20, 30)):
        return (255, 255, 255)
    if math.hypot(x - 24, y - 40) < 4:
        return (255, 200, 40)
    # A bar under the name's place.
    if 60 <= x <= 170 and 30 <= y <= 33:
        return (255, 200, 40)
    return base


if __name__ == '__main__':
    write_bmp(Path(__file__).with_name('bitmaps') / 'AboutMakerLogo.bmp', logo)
