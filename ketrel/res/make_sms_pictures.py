#!/usr/bin/python3
"""Draws the SMS windows' small pictures: the tab pictures of the SMS window,
the priority and send-status pictures and the check boxes of its lists, the
Outbox page's picture, the header pictures the lists add to the shared
header strip, and the icons of the SMS window and the compose window.

Plain Python (no imaging library): the pictures are small pixel drawings.
The files are kept in the repository; run this again after changing a
drawing:  ketrel/res/make_sms_pictures.py
"""
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
MAGENTA = (255, 0, 255)
PAPER = (250, 250, 244)
EDGE = (70, 84, 104)
ACCENT = (244, 146, 38)       # Corvane orange
ACCENT_DARK = (178, 92, 14)
GREEN = (40, 150, 60)
RED = (200, 30, 30)
GREY = (150, 156, 166)
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, width, height, background=MAGENTA):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, fill=None, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                border = x in (x0, x1) or y in (y0, y1)
                if border and edge:
                    self.put(x, y, edge)
                elif fill:
                    self.put(x, y, fill)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.put(int(round(x)) + dx, int(round(y)) + dy, colour)

    def paste(self, other, x0, y0):
        for y in range(other.height):
            for x in range(other.width):
                self.put(x0 + x, y0 + y, other.pixels[y][x])


def envelope(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, PAPER, EDGE)
    mid = (x0 + x1) // 2
    c.line(x0, y0, mid, y0 + (y1 - y0) * 3 // 5, EDGE)
    c.line(x1, y0, mid, y0 + (y1 - y0) * 3 // 5, EDGE)


def tick(c, x, y, colour, scale=1):
    c.line(x, y + 2 * scale, x + 2 * scale, y + 4 * scale, colour, scale + 1)
    c.line(x + 2 * scale, y + 4 * scale, x + 6 * scale, y, colour, scale + 1)


def cross(c, x, y, size, colour):
    c.line(x, y, x + size, y + size, colour, 2)
    c.line(x + size, y, x, y + size, colour, 2)


def arrow(c, x, y, length, up, colour):
    """A vertical arrow whose tip stands at (x, y) or length below it."""
    top, bottom = (y, y + length) if up else (y + length, y)
    c.line(x, top, x, bottom, colour, 2)
    head = 1 if up else -1
    for i in range(4):
        c.line(x - i, top + head * i, x + i + 1, top + head * i, colour)


def exclamation(c, x, y, colour):
    c.rect(x, y, x + 2, y + 7, colour, colour)
    c.rect(x, y + 10, x + 2, y + 12, colour, colour)


def tray(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, (220, 226, 234), EDGE)
    c.rect(x0 + 3, y0, x1 - 3, y0 + 3, PAPER, EDGE)


def small_pictures():
    """Bitmap 297: 23-pixel pictures; 0 none, 1 priority, 2 saved, 3 failed,
    4 sending, 5 sent, 6 delivered."""
    strip = Canvas(23 * 7, 16)
    exclamation(strip, 23 + 5, 1, RED)
    for index in range(2, 7):
        x = 23 * index
        envelope(strip, x + 2, 3, x + 16, 12)
    cross(strip, 23 * 3 + 15, 8, 5, RED)
    arrow(strip, 23 * 4 + 19, 5, 8, True, ACCENT)
    tick(strip, 23 * 5 + 15, 8, GREEN)
    tick(strip, 23 * 6 + 13, 8, GREEN)
    tick(strip, 23 * 6 + 16, 5, GREEN)
    return strip


def check_boxes():
    """Bitmap 298: 13-pixel check boxes, clear and ticked."""
    strip = Canvas(26, 13)
    for index in range(2):
        strip.rect(13 * index, 0, 13 * index + 12, 12, WHITE, EDGE)
    tick(strip, 13 + 3, 3, EDGE)
    return strip


def tab_pictures():
    """Bitmap 293: 16-pixel tab pictures, Inbox and Outbox."""
    strip = Canvas(32, 16)
    tray(strip, 1, 9, 14, 14)
    arrow(strip, 7, 1, 7, False, ACCENT_DARK)
    tray(strip, 17, 9, 30, 14)
    arrow(strip, 23, 1, 7, True, ACCENT_DARK)
    return strip


def outbox_picture():
    """Bitmap 303: the Outbox page's picture beside its status line."""
    c = Canvas(28, 26, (236, 233, 216))
    tray(c, 2, 14, 25, 24)
    envelope(c, 6, 5, 21, 14)
    arrow(c, 23, 1, 9, True, ACCENT)
    return c


def header_pictures():
    """Pictures 2 (priority), 4 (check box) and 5 (status) of the header
    strip IDB_SORT_ARROWS; the sort arrows and the Call Log's picture stay."""
    path = HERE / "bitmaps" / "SortArrows.bmp"
    old = read_bmp(path)
    strip = Canvas(16 * 6, 16)
    strip.paste(old, 0, 0)
    for index in (2, 4, 5):
        strip.rect(16 * index, 0, 16 * index + 15, 15, MAGENTA)
    exclamation(strip, 32 + 6, 2, RED)
    strip.rect(64 + 2, 2, 64 + 12, 12, WHITE, EDGE)
    tick(strip, 64 + 4, 4, EDGE)
    envelope(strip, 80 + 1, 4, 80 + 14, 12)
    return path, strip


def bmp_bytes(c):
    row = (c.width * 3 + 3) & ~3
    data = bytearray()
    for y in range(c.height - 1, -1, -1):
        line = bytearray()
        for r, g, b in c.pixels[y]:
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header, data


def write_bmp(path, c):
    header, data = bmp_bytes(c)
    offset = 14 + len(header)
    path.write_bytes(b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + data)


def read_bmp(path):
    raw = path.read_bytes()
    offset = struct.unpack("<I", raw[10:14])[0]
    width, height = struct.unpack("<ii", raw[18:26])
    c = Canvas(width, height)
    row = (width * 3 + 3) & ~3
    for y in range(height):
        for x in range(width):
            at = offset + (height - 1 - y) * row + x * 3
            b, g, r = raw[at:at + 3]
            c.put(x, y, (r, g, b))
    return c


def write_icon(path, c):
    """One 32-bit picture; magenta is transparent."""
    pixels = bytearray()
    mask = bytearray()
    mask_row = ((c.width + 31) // 32) * 4
    for y in range(c.height - 1, -1, -1):
        bits = 0
        line = bytearray(mask_row)
        for x, colour in enumerate(c.pixels[y]):
            clear = colour == MAGENTA
            r, g, b = colour
            pixels += bytes((b, g, r, 0 if clear else 255))
            if clear:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", c.width % 256, c.height % 256, 0, 0, 1, 32,
                                                           len(image), 22)
    path.write_bytes(directory + image)


def manager_icon(size):
    c = Canvas(size, size)
    s = size / 32
    tray(c, int(2 * s), int(18 * s), int(29 * s), int(30 * s))
    envelope(c, int(5 * s), int(4 * s), int(26 * s), int(19 * s))
    c.rect(int(22 * s), int(1 * s), int(30 * s), int(9 * s), ACCENT, ACCENT_DARK)
    return c


def compose_icon(size):
    c = Canvas(size, size)
    s = size / 32
    c.rect(int(3 * s), int(3 * s), int(24 * s), int(28 * s), PAPER, EDGE)
    for y in range(8, 25, 4):
        c.line(int(6 * s), int(y * s), int(20 * s), int(y * s), GREY)
    c.line(int(29 * s), int(6 * s), int(14 * s), int(24 * s), ACCENT, max(1, int(3 * s)))
    c.line(int(14 * s), int(24 * s), int(12 * s), int(28 * s), EDGE, max(1, int(2 * s)))
    return c


def main(folder):
    bitmaps = folder / "bitmaps"
    write_bmp(bitmaps / "SmsSmall.bmp", small_pictures())
    write_bmp(bitmaps / "SmsChecks.bmp", check_boxes())
    write_bmp(bitmaps / "SmsTabs.bmp", tab_pictures())
    write_bmp(bitmaps / "SmsOutbox.bmp", outbox_picture())
    path, strip = header_pictures()
    write_bmp(path, strip)
    icons = folder / "icons"
    write_icon(icons / "SmsManager.ico", manager_icon(32))
    write_icon(icons / "SmsManagerSmall.ico", manager_icon(16))
    write_icon(icons / "SmsCompose.ico", compose_icon(32))
    write_icon(icons / "SmsComposeSmall.ico", compose_icon(16))


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else HERE)
