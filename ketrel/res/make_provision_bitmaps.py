#!/usr/bin/env python3
"""Draws the activation wizard's two side pictures as 24-bit BMP files:
bitmaps/ProvWizard.bmp (the wizard's own) and bitmaps/ProvAboutLarge.bmp
(the large about picture the welcome page shows for some carriers). Plain
Python, so any machine can draw them again."""
import struct
from pathlib import Path

W, H = 90, 200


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


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def wizard(x, y):
    # A deep blue to teal fall with three signal arcs rising from a mast.
    base = mix((16, 42, 110), (20, 140, 150), y / H)
    cx, cy = W // 2, 120
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    for radius in (18, 32, 46):
        if y < cy and abs(d2 ** 0.5 - radius) < 2.2:
            return (235, 240, 250)
    if abs(x - cx) <= 2 and cy - 4 <= y <= 170:
        return (235, 240, 250)
    return base


def about(x, y):
    # Warm grey with a bright band across its middle.
    base = mix((90, 90, 100), (40, 40, 52), y / H)
    if 88 <= y <= 112:
        return mix((250, 180, 40), (240, 110, 30), x / W)
    return base


here = Path(__file__).resolve().parent / 'bitmaps'
write_bmp(here / 'ProvWizard.bmp', wizard)
write_bmp(here / 'ProvAboutLarge.bmp', about)
