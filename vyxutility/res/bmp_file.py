"""Writes 24-bit BMP files from rows of (red, green, blue) pixels, top row
first: the one place that knows the file layout, for the scripts that draw
VyxUtility's bitmaps and its tests' strips.
"""
import struct


def bmp_bytes(rows):
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # a BMP stores its bottom row first
        line = bytearray()
        for red, green, blue in row:
            line += bytes((blue, green, red))
        pixels += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, len(rows), 1, 24, 0, len(pixels),
                         2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0,
                              14 + len(header))
    return file_header + header + bytes(pixels)


def write_bmp(path, rows):
    with open(path, "wb") as out:
        out.write(bmp_bytes(rows))
