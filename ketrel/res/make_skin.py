#!/usr/bin/python3
"""Draws ZJKetrel's skin: the whole-window bitmaps of the main and compact
windows, the splash picture, the strips of the signal panel, the SMS gauge,
the Connection Manager button, the Call Log's direction pictures, the window,
tray and Call Log icons and the "ding.wav" signal. Everything is drawn here from the descriptions below; the places
come from the placeholders of MainWnd.rc2 (ids from resource.h), so the art
lines up with the windows that are laid over it.

The files are kept in the repository so that a build needs no Python; run
this again (Python 3 with Pillow: Debian's python3-pil) after changing a
description or a placeholder:  ketrel/res/make_skin.py
"""
import math
import re
import struct
import sys
import wave
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = Path(__file__).resolve().parent

# Pixels per dialog unit of the dialog font (MS Sans Serif 8 at 96 dpi, as
# Wine lays it out: base units of 7 by 13 pixels). The windows scale the
# skins to their client areas, so another font only stretches the
# pictures a little.
PX_X, PX_Y = 1.75, 1.625
# Drawing happens this many times larger, then is reduced: anti-aliasing.
SS = 4
MAGENTA = (255, 0, 255)

# The colours of the product, in one place.
INK = (236, 240, 245)
INK_DIM = (128, 140, 156)
ACCENT = (244, 146, 38)         # Corvane orange
ACCENT_DARK = (178, 92, 14)
LIT = (112, 232, 120)           # indicators that are on
BODY_TOP = (70, 84, 104)
BODY_BOTTOM = (30, 37, 48)
BEZEL = (18, 22, 29)
LCD_TOP = (205, 226, 214)
LCD_BOTTOM = (168, 198, 181)
PANE = (214, 211, 206)          # the data pane's own background
KEY_FACE = (236, 234, 230)
KEY_EDGE = (120, 118, 112)
SPLASH_TOP = (38, 28, 70)
SPLASH_BOTTOM = (12, 10, 28)

FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(str(FONT_DIR / name), int(size * SS))


# ---------------------------------------------------------------- layout


def read_dialogs():
    """{dialog name: (width, height, {placeholder name: (x, y, w, h)})}, in
    dialog units, from the PLACE lines of MainWnd.rc2."""
    dialogs = {}
    current = None
    for line in (HERE / "MainWnd.rc2").read_text().splitlines():
        head = re.match(r"(\w+) DIALOGEX 0, 0, (\d+), (\d+)", line)
        if head:
            current = {}
            dialogs[head.group(1)] = (int(head.group(2)), int(head.group(3)), current)
            continue
        place = re.match(r"\s*PLACE\((\w+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\)", line)
        if place and current is not None:
            current[place.group(1)] = tuple(int(place.group(n)) for n in range(2, 6))
    return dialogs


class Canvas:
    """A picture of a dialog, drawn SS times larger in dialog-unit places."""

    def __init__(self, width_du, height_du, colour=(0, 0, 0)):
        self.size = (round(width_du * PX_X), round(height_du * PX_Y))
        self.image = Image.new("RGB", (self.size[0] * SS, self.size[1] * SS), colour)
        self.draw = ImageDraw.Draw(self.image)

    def box(self, place, inset=0.0):
        """A placeholder (x, y, w, h in dialog units) as a drawing box."""
        x, y, w, h = place
        left = round(x * PX_X) * SS
        top = round(y * PX_Y) * SS
        right = round((x + w) * PX_X) * SS
        bottom = round((y + h) * PX_Y) * SS
        pad = inset * SS
        return (left + pad, top + pad, right - pad - 1, bottom - pad - 1)

    def result(self):
        return self.image.resize(self.size, Image.LANCZOS)


def gradient(draw, box, top, bottom):
    left, upper, right, lower = [int(v) for v in box]
    height = max(1, lower - upper)
    for y in range(upper, lower + 1):
        t = (y - upper) / height
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(left, y), (right, y)], fill=colour)


def centre_text(draw, box, text, size, colour, bold=True):
    face = font(size, bold)
    left, top, right, bottom = box
    width = draw.textlength(text, font=face)
    ascent, descent = face.getmetrics()
    x = (left + right) / 2 - width / 2
    y = (top + bottom) / 2 - (ascent + descent) / 2 + descent / 3
    draw.text((x, y), text, font=face, fill=colour)


def rounded_fill(image, box, top, bottom, radius):
    """A rounded box filled with a vertical gradient."""
    layer = Image.new("RGB", (int(box[2] - box[0]) + 1, int(box[3] - box[1]) + 1))
    gradient(ImageDraw.Draw(layer), (0, 0, layer.size[0] - 1, layer.size[1] - 1), top, bottom)
    shape = Image.new("L", layer.size, 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, layer.size[0] - 1, layer.size[1] - 1), max(1, radius), fill=255)
    image.paste(layer, (int(box[0]), int(box[1])), shape)


def panel(canvas, box, top, bottom, radius=3):
    """A recessed panel: a dark rim, then a face with a gradient."""
    canvas.draw.rounded_rectangle(box, radius * SS, fill=BEZEL)
    face = (box[0] + SS, box[1] + SS, box[2] - SS, box[3] - SS)
    rounded_fill(canvas.image, face, top, bottom, (radius - 1) * SS)


# ---------------------------------------------------------------- glyphs
# Small drawings in a unit box (0..1), scaled into a placeholder.


def scaled(box, points):
    left, top, right, bottom = box
    return [(left + (right - left) * x, top + (bottom - top) * y) for x, y in points]


def glyph(draw, box, name, colour, width=1.2):
    """The pictures of the buttons and indicators, by name."""
    w = max(1, round(width * SS))
    left, top, right, bottom = box
    side = min(right - left, bottom - top)
    cx, cy = (left + right) / 2, (top + bottom) / 2
    sq = (cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2)

    def line(*pts, fill=colour, wid=w):
        draw.line(scaled(sq, pts), fill=fill, width=wid, joint="curve")

    def ellipse(x0, y0, x1, y1, fill=None, outline=colour):
        (a, b), (c, d) = scaled(sq, [(x0, y0), (x1, y1)])
        draw.ellipse((a, b, c, d), fill=fill, outline=outline, width=w)

    def poly(*pts, fill=colour):
        draw.polygon(scaled(sq, pts), fill=fill)

    if name == "close":
        line((0.25, 0.25), (0.75, 0.75))
        line((0.75, 0.25), (0.25, 0.75))
    elif name == "minimize":
        line((0.25, 0.72), (0.75, 0.72))
    elif name == "toggle":
        (a, b), (c, d) = scaled(sq, [(0.22, 0.25), (0.78, 0.75)])
        draw.rectangle((a, b, c, d), outline=colour, width=w)
        (a, b), (c, d) = scaled(sq, [(0.22, 0.25), (0.78, 0.38)])
        draw.rectangle((a, b, c, d), fill=colour)
    elif name == "auto_answer":
        handset(draw, sq, colour, w)
        line((0.62, 0.18), (0.62, 0.42), wid=max(1, w - SS // 2))
        line((0.52, 0.30), (0.72, 0.30), wid=max(1, w - SS // 2))
    elif name == "sms":
        (a, b), (c, d) = scaled(sq, [(0.12, 0.25), (0.88, 0.75)])
        draw.rectangle((a, b, c, d), outline=colour, width=w)
        line((0.12, 0.25), (0.5, 0.55), (0.88, 0.25))
    elif name == "voice_mail":
        ellipse(0.08, 0.35, 0.42, 0.69)
        ellipse(0.58, 0.35, 0.92, 0.69)
        line((0.25, 0.69), (0.75, 0.69))
    elif name == "missed_calls":
        handset(draw, sq, colour, w)
        line((0.55, 0.15), (0.85, 0.45))
        line((0.85, 0.15), (0.55, 0.45))
    elif name == "headset":
        draw.arc(scaled_box(sq, 0.18, 0.15, 0.82, 0.8), 180, 360, fill=colour, width=w)
        poly((0.12, 0.45), (0.3, 0.45), (0.3, 0.78), (0.12, 0.78))
        poly((0.7, 0.45), (0.88, 0.45), (0.88, 0.78), (0.7, 0.78))
    elif name == "silent_ringer":
        poly((0.3, 0.7), (0.35, 0.35), (0.5, 0.2), (0.65, 0.35), (0.7, 0.7), (0.78, 0.76), (0.22, 0.76))
        line((0.15, 0.85), (0.85, 0.15), fill=(230, 60, 50))
    elif name == "privacy":
        draw.arc(scaled_box(sq, 0.3, 0.12, 0.7, 0.62), 180, 360, fill=colour, width=w)
        line((0.3, 0.37), (0.3, 0.47))
        line((0.7, 0.37), (0.7, 0.47))
        poly((0.2, 0.45), (0.8, 0.45), (0.8, 0.88), (0.2, 0.88))
    elif name == "compression":
        line((0.2, 0.2), (0.5, 0.45), (0.8, 0.2))
        line((0.2, 0.8), (0.5, 0.55), (0.8, 0.8))
    elif name == "gps":
        ellipse(0.2, 0.2, 0.8, 0.8)
        line((0.5, 0.05), (0.5, 0.95))
        line((0.05, 0.5), (0.95, 0.5))
        ellipse(0.42, 0.42, 0.58, 0.58, fill=colour)
    elif name == "power_off":
        draw.arc(scaled_box(sq, 0.18, 0.2, 0.82, 0.86), 300, 240, fill=colour, width=w)
        line((0.5, 0.1), (0.5, 0.5))
    elif name == "scratch_pad":
        (a, b), (c, d) = scaled(sq, [(0.22, 0.12), (0.78, 0.88)])
        draw.rectangle((a, b, c, d), outline=colour, width=w)
        for y in (0.35, 0.5, 0.65):
            line((0.32, y), (0.68, y), wid=max(1, w - SS // 2))
    elif name == "phone_book":
        (a, b), (c, d) = scaled(sq, [(0.2, 0.1), (0.8, 0.9)])
        draw.rectangle((a, b, c, d), outline=colour, width=w)
        line((0.32, 0.1), (0.32, 0.9))
        ellipse(0.46, 0.3, 0.68, 0.52)
        line((0.42, 0.72), (0.57, 0.58), (0.72, 0.72))
    elif name == "volume_up":
        speaker(draw, sq, colour, w)
        line((0.62, 0.5), (0.9, 0.5))
        line((0.76, 0.36), (0.76, 0.64))
    elif name == "volume_down":
        speaker(draw, sq, colour, w)
        line((0.62, 0.5), (0.9, 0.5))
    elif name == "mute":
        speaker(draw, sq, colour, w)
        line((0.64, 0.38), (0.88, 0.62))
        line((0.88, 0.38), (0.64, 0.62))
    elif name == "network":
        for x, y in [(0.2, 0.25), (0.8, 0.25), (0.5, 0.8)]:
            ellipse(x - 0.13, y - 0.13, x + 0.13, y + 0.13, fill=colour)
        line((0.2, 0.25), (0.8, 0.25), (0.5, 0.8), (0.2, 0.25))


def scaled_box(sq, x0, y0, x1, y1):
    (a, b), (c, d) = scaled(sq, [(x0, y0), (x1, y1)])
    return (a, b, c, d)


def handset(draw, sq, colour, w):
    draw.polygon(scaled(sq, [(0.12, 0.62), (0.22, 0.52), (0.34, 0.62), (0.3, 0.7), (0.5, 0.82),
                             (0.56, 0.76), (0.68, 0.86), (0.58, 0.96), (0.12, 0.72)]), fill=colour)


def speaker(draw, sq, colour, w):
    draw.polygon(scaled(sq, [(0.1, 0.38), (0.26, 0.38), (0.48, 0.2), (0.48, 0.8), (0.26, 0.62), (0.1, 0.62)]),
                 fill=colour)


# ---------------------------------------------------------------- buttons

INDICATORS = [  # placeholder, glyph
    ("IDC_PH_AUTO_ANSWER", "auto_answer"), ("IDC_PH_SMS", "sms"), ("IDC_PH_VOICE_MAIL", "voice_mail"),
    ("IDC_PH_MISSED_CALLS", "missed_calls"), ("IDC_PH_HEADSET", "headset"),
    ("IDC_PH_SILENT_RINGER", "silent_ringer"), ("IDC_PH_PRIVACY", "privacy"),
    ("IDC_PH_COMPRESSION", "compression"), ("IDC_PH_GPS", "gps"), ("IDC_PH_POWER_OFF", "power_off"),
]

# Looks of a push button in the three skins: background = disabled,
# second = normal, third = pressed.
LOOKS = {
    "background": dict(face=((96, 104, 116), (70, 76, 86)), ink=(150, 156, 166), shift=0),
    "second": dict(face=((128, 146, 170), (66, 80, 102)), ink=INK, shift=0),
    "third": dict(face=((52, 64, 82), (96, 114, 140)), ink=ACCENT, shift=1),
}

KEY_LOOKS = {
    "background": dict(face=((222, 220, 216), (204, 201, 196)), ink=(160, 158, 152), shift=0),
    "second": dict(face=(KEY_FACE, (206, 203, 197)), ink=(40, 44, 52), shift=0),
    "third": dict(face=((170, 168, 162), (204, 201, 196)), ink=(20, 22, 28), shift=1),
}


def round_button(canvas, place, look, glyph_name):
    box = canvas.box(place, inset=0.5)
    style = LOOKS[look]
    panel(canvas, box, *style["face"], radius=3)
    shift = style["shift"] * SS
    inner = (box[0] + 2 * SS + shift, box[1] + 2 * SS + shift, box[2] - 2 * SS + shift, box[3] - 2 * SS + shift)
    glyph(canvas.draw, inner, glyph_name, style["ink"], width=1.4)


def text_button(canvas, place, look, text):
    box = canvas.box(place, inset=0.5)
    style = LOOKS[look]
    panel(canvas, box, *style["face"], radius=3)
    shift = style["shift"] * SS
    centre_text(canvas.draw, (box[0] + shift, box[1] + shift, box[2] + shift, box[3] + shift), text, 7.5,
                style["ink"])


def key(canvas, place, look, label=None, glyph_name=None, colours=None):
    box = canvas.box(place, inset=0.5)
    style = dict(KEY_LOOKS[look])
    if colours:
        style["face"] = colours[look]
        style["ink"] = INK if look != "background" else (220, 220, 220)
    canvas.draw.rounded_rectangle(box, 4 * SS, fill=KEY_EDGE)
    # A raised key shows a thicker lower edge than a pressed one.
    face = (box[0] + SS, box[1] + SS, box[2] - SS, box[3] - 2 * SS if look != "third" else box[3] - SS)
    rounded_fill(canvas.image, face, *style["face"], 3 * SS)
    shift = style["shift"] * SS
    target = (face[0] + shift, face[1] + shift, face[2] + shift, face[3] + shift)
    if label:
        centre_text(canvas.draw, target, label, 10 if len(label) == 1 else 8, style["ink"])
    if glyph_name:
        side = min(target[2] - target[0], target[3] - target[1]) * 0.8
        cx, cy = (target[0] + target[2]) / 2, (target[1] + target[3]) / 2
        glyph(canvas.draw, (cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2), glyph_name,
              style["ink"], width=1.3)


# ---------------------------------------------------------------- main window

KEYS = [("IDC_PH_KEY_%s" % n, n) for n in "123456789"] + [
    ("IDC_PH_KEY_STAR", "*"), ("IDC_PH_KEY_0", "0"), ("IDC_PH_KEY_POUND", "#")]
SIDE_KEYS = [("IDC_PH_KEY_VOLUME_UP", "volume_up"), ("IDC_PH_KEY_VOLUME_DOWN", "volume_down"),
             ("IDC_PH_KEY_MUTE", "mute"), ("IDC_PH_KEY_SCRATCH_PAD", "scratch_pad"),
             ("IDC_PH_KEY_PHONE_BOOK", "phone_book")]
GREEN = {"background": ((150, 170, 150), (130, 150, 130)), "second": ((84, 186, 96), (38, 128, 52)),
         "third": ((30, 104, 42), (70, 160, 82))}
RED = {"background": ((178, 150, 150), (158, 130, 130)), "second": ((222, 84, 70), (160, 36, 30)),
       "third": ((120, 26, 20), (196, 64, 52))}
CALL_KEYS = [("IDC_PH_KEY_TALK", "TALK", GREEN), ("IDC_PH_KEY_CLEAR", "CLR", None),
             ("IDC_PH_KEY_END", "END", RED)]
MENUS = [("IDC_PH_MENU_VIEW", "View"), ("IDC_PH_MENU_TOOLS", "Tools"), ("IDC_PH_MENU_HELP", "Help"),
         ("IDC_PH_MENU_ADVANCED", "Advanced")]
TITLE_BUTTONS = [("IDC_PH_VIEW_TOGGLE", "toggle"), ("IDC_PH_MINIMIZE", "minimize"), ("IDC_PH_EXIT", "close")]


def body(canvas):
    draw = canvas.draw
    full = (0, 0, canvas.image.size[0] - 1, canvas.image.size[1] - 1)
    gradient(draw, full, BODY_TOP, BODY_BOTTOM)
    draw.rectangle(full, outline=BEZEL, width=SS)
    draw.rectangle((SS, SS, full[2] - SS, full[3] - SS), outline=(104, 118, 140), width=SS // 2)


def title(canvas, place, size=9.5):
    box = canvas.box(place)
    draw = canvas.draw
    face = font(size)
    x = box[0] + 5 * SS
    ascent, descent = face.getmetrics()
    y = (box[1] + box[3]) / 2 - (ascent + descent) / 2 + descent / 3
    draw.text((x, y), "ZJ Vesta", font=face, fill=INK)
    x += draw.textlength("ZJ Vesta ", font=face)
    draw.text((x, y), "Ketrel", font=face, fill=ACCENT)
    draw.line((box[0] + 4 * SS, box[3] - SS, box[2] - 2 * SS, box[3] - SS), fill=ACCENT_DARK, width=SS // 2)


def indicator_strip(canvas, places, look):
    panel(canvas, canvas.box(places["IDC_PH_INDICATORS"]), (22, 27, 35), (34, 41, 52), radius=2)
    if look == "background":
        return
    colour = INK_DIM if look == "second" else LIT
    for name, picture in INDICATORS:
        glyph(canvas.draw, canvas.box(places[name], inset=0.6), picture, colour, width=1.0)


def main_skin(dialogs, look):
    width, height, places = dialogs["IDD_KETREL_DIALOG"]
    canvas = Canvas(width, height)
    body(canvas)
    title(canvas, places["IDC_PH_TITLE"])
    for name, picture in TITLE_BUTTONS:
        round_button(canvas, places[name], look, picture)
    for name, text in MENUS:
        text_button(canvas, places[name], look, text)
    # The status display paints itself; the skin gives it a lit screen.
    panel(canvas, canvas.box(places["IDC_PH_STATUS"]), LCD_TOP, LCD_BOTTOM, radius=4)
    panel(canvas, canvas.box(places["IDC_PH_SIGNAL"]), (22, 27, 35), (34, 41, 52), radius=2)
    indicator_strip(canvas, places, look)
    tabs(canvas, places, look)
    pane = canvas.box(places["IDC_PH_PANE"])
    canvas.draw.rectangle(pane, fill=PANE, outline=BEZEL, width=SS)
    for name, label in KEYS:
        key(canvas, places[name], look, label=label)
    for name, picture in SIDE_KEYS:
        key(canvas, places[name], look, glyph_name=picture)
    panel(canvas, canvas.box(places["IDC_PH_CALL_KEYS"]), (40, 48, 60), (26, 31, 40), radius=3)
    for name, label, colours in CALL_KEYS:
        key(canvas, places[name], look, label=label, colours=colours)
    footer = canvas.box(places["IDC_PH_FOOTER"])
    centre_text(canvas.draw, (footer[0], footer[1] - 2 * SS, footer[2], footer[3] + 2 * SS), "CORVANE", 5.5,
                (110, 122, 140))
    return canvas.result()


def tabs(canvas, places, look):
    """Background: data tab chosen; second: voice tab chosen; third: none."""
    chosen = {"background": "IDC_PH_DATA_TAB", "second": "IDC_PH_VOICE_TAB", "third": None}[look]
    for name, text in [("IDC_PH_DATA_TAB", "Data"), ("IDC_PH_VOICE_TAB", "Voice")]:
        box = canvas.box(places[name])
        is_chosen = name == chosen
        top = PANE if is_chosen else (96, 108, 126)
        bottom = PANE if is_chosen else (70, 80, 96)
        # The tab runs on under the pane's top edge, so only its top is round.
        rounded_fill(canvas.image, (box[0] + SS // 2, box[1], box[2] - SS // 2, box[3] + 3 * SS), top, bottom,
                     3 * SS)
        centre_text(canvas.draw, box, text, 8, (30, 34, 42) if is_chosen else (196, 204, 216))


# ---------------------------------------------------------------- compact window


def compact_skin(dialogs, look):
    width, height, places = dialogs["IDD_COMPACT"]
    canvas = Canvas(width, height)
    body(canvas)
    title(canvas, places["IDC_PH_TITLE"], size=8.5)
    for name, picture in TITLE_BUTTONS:
        round_button(canvas, places[name], look, picture)
    panel(canvas, canvas.box(places["IDC_PH_SIGNAL"]), (22, 27, 35), (34, 41, 52), radius=2)
    indicator_strip(canvas, places, look)
    panel(canvas, canvas.box(places["IDC_PH_STATUS"]), LCD_TOP, LCD_BOTTOM, radius=2)
    return canvas.result()


# ---------------------------------------------------------------- splash


def splash(dialogs):
    canvas = Canvas(215, 113)
    draw = canvas.draw
    full = (0, 0, canvas.image.size[0] - 1, canvas.image.size[1] - 1)
    gradient(draw, full, SPLASH_TOP, SPLASH_BOTTOM)
    # A soft light behind the product.
    glow = Image.new("L", canvas.image.size, 0)
    ImageDraw.Draw(glow).ellipse((-40 * SS, 30 * SS, 230 * SS, 230 * SS), fill=70)
    canvas.image.paste(Image.new("RGB", canvas.image.size, (92, 70, 160)), (0, 0),
                       glow.filter(ImageFilter.GaussianBlur(24 * SS)))
    # The PC card modem.
    card = (20 * SS, 38 * SS, 128 * SS, 108 * SS)
    draw.rounded_rectangle(card, 6 * SS, fill=(62, 70, 84), outline=(150, 160, 176), width=SS)
    draw.rounded_rectangle((card[0] + 8 * SS, card[1] + 8 * SS, card[2] - 30 * SS, card[3] - 8 * SS), 4 * SS,
                           fill=(86, 96, 112))
    draw.rectangle((card[2] - 30 * SS, card[1] + 14 * SS, card[2] + 26 * SS, card[1] + 34 * SS),
                   fill=(40, 44, 52), outline=(150, 160, 176), width=SS)
    draw.ellipse((card[2] + 20 * SS, card[1] + 12 * SS, card[2] + 32 * SS, card[1] + 36 * SS), fill=(40, 44, 52))
    draw.line((card[2] + 26 * SS, card[1] + 12 * SS, card[2] + 26 * SS, card[1] - 20 * SS), fill=(150, 160, 176),
              width=3 * SS)
    for i in range(3):
        r = (8 + 7 * i) * SS
        cx, cy = card[2] + 26 * SS, card[1] - 22 * SS
        draw.arc((cx - r, cy - r, cx + r, cy + r), 300, 360, fill=ACCENT, width=2 * SS)
        draw.arc((cx - r, cy - r, cx + r, cy + r), 180, 240, fill=ACCENT, width=2 * SS)
    draw.text((card[0] + 14 * SS, card[1] + 22 * SS), "ZJ", font=font(14), fill=INK)
    # The product's name.
    draw.text((14 * SS, 8 * SS), "ZJ Vesta GPS", font=font(15), fill=INK)
    draw.text((15 * SS, 30 * SS), "Ketrel connection manager", font=font(7, bold=False), fill=(200, 190, 230))
    draw.line((15 * SS, 27 * SS, 126 * SS, 27 * SS), fill=ACCENT, width=SS)
    return canvas.result()


def splash_logo(dialogs):
    """The animated-logo control's single frame, magenta transparent."""
    x, y, w, h = 0, 0, 58, 26
    canvas = Canvas(w, h, MAGENTA)
    box = canvas.box((x, y, w, h), inset=1)
    canvas.draw.rounded_rectangle(box, 6 * SS, fill=ACCENT)
    centre_text(canvas.draw, box, "CORVANE", 9, (255, 255, 255))
    return without_blended_magenta(canvas.result())


def without_blended_magenta(image):
    """Anti-aliasing blends the transparent colour into the edges; those
    pixels become fully opaque or fully transparent."""
    pixels = image.load()
    for y in range(image.size[1]):
        for x in range(image.size[0]):
            r, g, b = pixels[x, y]
            if (r, g, b) != MAGENTA and g < 80 and r > 180 and b > 150:
                pixels[x, y] = MAGENTA if r + b > 440 else (r, max(g, 80), b // 2)
    return image


# ---------------------------------------------------------------- strips


def strip(frames):
    width = sum(frame.size[0] for frame in frames)
    image = Image.new("RGB", (width, frames[0].size[1]))
    x = 0
    for frame in frames:
        image.paste(frame, (x, 0))
        x += frame.size[0]
    return image


def frame_canvas(size_du, colour):
    return Canvas(size_du[0], size_du[1], colour)


PANEL_FACE = (28, 34, 44)


def rssi_frames(dialogs):
    size = dialogs["IDD_SIGNAL_PANEL"][2]["IDC_SIGNAL_RSSI"][2:]
    frames = []
    for level in range(6):
        c = frame_canvas(size, MAGENTA)
        w, h = c.image.size
        for bar in range(5):
            left = (2 + bar * 6.6) / 36 * w
            top = h - (4 + bar * 3) / 18 * h
            box = (left, top, left + 4.6 / 36 * w, h - 2 * SS)
            lit = bar < level
            c.draw.rectangle(box, fill=LIT if lit else (70, 80, 94))
        if level == 0:
            glyph(c.draw, (0, 0, h * 0.6, h * 0.6), "close", (230, 70, 60), width=1.3)
        frames.append(without_blended_magenta(c.result()))
    return strip(frames)


def label_frames(dialogs, placeholder, looks, size_pt=7.5):
    size = dialogs["IDD_SIGNAL_PANEL"][2][placeholder][2:]
    frames = []
    for text, ink, face in looks:
        c = frame_canvas(size, MAGENTA)
        box = (0, 0, c.image.size[0] - 1, c.image.size[1] - 1)
        if face:
            c.draw.rounded_rectangle((SS, SS, box[2] - SS, box[3] - SS), 3 * SS, fill=face)
        centre_text(c.draw, box, text, size_pt, ink)
        frames.append(without_blended_magenta(c.result()))
    return strip(frames)


def conn_frames(dialogs):
    """0 blank, 1 voice, 2 data or fax, 3 high-speed data, 4 initialisation
    failed, 5 fax, 6 dormant data; opaque on the panel's face."""
    size = dialogs["IDD_SIGNAL_PANEL"][2]["IDC_SIGNAL_CONN"][2:]
    frames = []
    for state in range(7):
        c = frame_canvas(size, PANEL_FACE)
        w, h = c.image.size
        box = (0, 0, w - 1, h - 1)
        sq = (w / 2 - h / 2, 0, w / 2 + h / 2, h - 1)
        if state == 1:
            handset(c.draw, sq, LIT, SS)
        elif state in (2, 3, 6):
            colour = (150, 160, 176) if state == 6 else LIT
            arrows(c.draw, box, colour, double=state == 3)
        elif state == 4:
            glyph(c.draw, sq, "close", (236, 72, 60), width=1.6)
        elif state == 5:
            centre_text(c.draw, box, "FAX", 7, LIT)
        frames.append(c.result())
    return strip(frames)


def arrows(draw, box, colour, double=False):
    """Up and down arrows side by side: a data call (two pairs: high speed)."""
    left, top, right, bottom = box
    w, h = right - left, bottom - top
    cx = (left + right) / 2
    shafts = [cx - w * 0.12, cx + w * 0.12] if not double else [cx - w * 0.22, cx - w * 0.06, cx + w * 0.06,
                                                              cx + w * 0.22]
    for index, x in enumerate(shafts):
        pointing_up = index % 2 == 0
        y0, y1 = top + h * 0.2, bottom - h * 0.2
        tip = y0 if pointing_up else y1
        draw.line((x, y0, x, y1), fill=colour, width=int(1.3 * SS))
        d = h * 0.18 * (1 if pointing_up else -1)
        draw.polygon([(x, tip - d * 0.3), (x - w * 0.07, tip + d), (x + w * 0.07, tip + d)], fill=colour)


def activity_frames(dialogs, receiving):
    """Fourteen frames of an arrow running down (receive) or up (send)."""
    size = dialogs["IDD_SIGNAL_PANEL"][2]["IDC_SIGNAL_CONN"][2:]
    frames = []
    for phase in range(14):
        c = frame_canvas(size, PANEL_FACE)
        w, h = c.image.size
        travel = (phase / 14) * h
        x = w / 2
        for ghost, alpha in [(0, 1.0), (-h / 2, 0.45), (h / 2, 0.45)]:
            y = (travel + ghost) % h if receiving else (h - travel + ghost) % h
            colour = tuple(round(PANEL_FACE[i] + (LIT[i] - PANEL_FACE[i]) * alpha) for i in range(3))
            d = h * 0.22 * (1 if receiving else -1)
            c.draw.polygon([(x - w * 0.18, y - d), (x + w * 0.18, y - d), (x, y + d)], fill=colour)
        frames.append(c.result())
    return strip(frames)


def gauge(level):
    """The SMS inbox gauge: four cells, `level` of them filled."""
    image = Image.new("RGB", (48 * SS, 12 * SS), MAGENTA)
    draw = ImageDraw.Draw(image)
    fills = [(96, 200, 104), (190, 210, 80), (240, 170, 50), (232, 72, 56)]
    for cell in range(4):
        box = (cell * 12 * SS + SS, SS, (cell + 1) * 12 * SS - SS, 11 * SS)
        draw.rounded_rectangle(box, 2 * SS, fill=fills[cell] if cell < level else (120, 124, 132))
    return without_blended_magenta(image.resize((48, 12), Image.LANCZOS))


def connmgr_button(look):
    face = {"normal": ((128, 146, 170), (66, 80, 102)), "pressed": ((52, 64, 82), (96, 114, 140)),
            "disabled": ((190, 188, 184), (170, 168, 164))}[look]
    ink = {"normal": INK, "pressed": ACCENT, "disabled": (230, 228, 224)}[look]
    size = (round(15 * PX_X), round(12 * PX_Y))
    image = Image.new("RGB", (size[0] * SS, size[1] * SS), PANE)
    draw = ImageDraw.Draw(image)
    box = (0, 0, image.size[0] - 1, image.size[1] - 1)
    draw.rounded_rectangle(box, 3 * SS, fill=BEZEL)
    rounded_fill(image, (SS, SS, box[2] - SS, box[3] - SS), *face, 2 * SS)
    glyph(draw, (4 * SS, 4 * SS, image.size[0] - 4 * SS, image.size[1] - 4 * SS), "network", ink, width=1.1)
    return image.resize(size, Image.LANCZOS)


def call_directions():
    """The Call Log's three 21-pixel pictures on magenta: an arrow coming
    in (green), going out (blue), and coming in crossed out (red)."""
    w, h = 21, 16
    image = Image.new("RGB", (3 * w * SS, h * SS), MAGENTA)
    draw = ImageDraw.Draw(image)
    looks = [((40, 150, 60), True, False), ((40, 100, 200), False, False), ((210, 50, 40), True, True)]
    for index, (colour, incoming, crossed) in enumerate(looks):
        left = index * w * SS
        a, b = (left + 15 * SS, 3 * SS), (left + 6 * SS, 12 * SS)
        tail, tip = (a, b) if incoming else (b, a)
        draw.line(tail + tip, fill=colour, width=2 * SS)
        dx, dy = (tip[0] - tail[0]) / 9, (tip[1] - tail[1]) / 9
        base = (tip[0] - dx * 4, tip[1] - dy * 4)
        draw.polygon([tip, (base[0] - dy * 2, base[1] + dx * 2), (base[0] + dy * 2, base[1] - dx * 2)], fill=colour)
        if crossed:
            draw.line((left + 12 * SS, 9 * SS, left + 19 * SS, 15 * SS), fill=colour, width=2 * SS)
            draw.line((left + 19 * SS, 9 * SS, left + 12 * SS, 15 * SS), fill=colour, width=2 * SS)
    return without_blended_magenta(image.resize((3 * w, h), Image.LANCZOS))


# ---------------------------------------------------------------- icons


def icon_picture(size, kind, level=None, connected=None):
    """A tray or window icon as RGBA: a rounded tile with a picture."""
    big = size * SS
    image = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    tiles = {"app": ((244, 146, 38), (178, 92, 14)), "connected": ((60, 170, 80), (24, 110, 40)),
             "not_connected": ((96, 108, 126), (56, 64, 78)), "sms": ((52, 120, 210), (24, 70, 150)),
             "missed": ((216, 70, 56), (150, 30, 24)), "voice_mail": ((140, 80, 200), (90, 40, 150)),
             "no_service": ((120, 120, 120), (70, 70, 70)), "call_log": ((70, 130, 180), (30, 80, 130))}
    top, bottom = tiles[kind]
    tile = Image.new("RGB", (big, big))
    gradient(ImageDraw.Draw(tile), (0, 0, big - 1, big - 1), top, bottom)
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((SS, SS, big - 1 - SS, big - 1 - SS), big // 5, fill=255)
    image.paste(tile, (0, 0), mask)
    inner = (big * 0.18, big * 0.18, big * 0.82, big * 0.82)
    white = (255, 255, 255, 255)
    if kind == "app":
        centre_text(draw, (0, -big * 0.04, big, big), "ZJ", size * 0.42, white)
    elif level is not None:
        for bar in range(5):
            left = big * (0.16 + bar * 0.14)
            top_y = big * (0.72 - bar * 0.1)
            draw.rectangle((left, top_y, left + big * 0.1, big * 0.82), fill=white if bar < level else (0, 0, 0, 90))
    else:
        picture = {"connected": "network", "not_connected": "network", "sms": "sms", "missed": "missed_calls",
                   "voice_mail": "voice_mail", "no_service": "close", "call_log": "missed_calls"}[kind]
        glyph(draw, inner, picture, white, width=size / 16 * 1.6)
    return image.resize((size, size), Image.LANCZOS)


def write_icon(path, pictures):
    """An .ico of 32-bit DIB images with their AND masks: the form every
    Windows and Wine reads (not the PNG-compressed one)."""
    entries, blobs = [], []
    offset = 6 + 16 * len(pictures)
    for picture in pictures:
        size = picture.size[0]
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        rows = bytearray()
        for y in reversed(range(size)):
            for x in range(size):
                r, g, b, a = picture.getpixel((x, y))
                rows += bytes((b, g, r, a))
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in reversed(range(size)):
            row = bytearray(mask_stride)
            for x in range(size):
                if picture.getpixel((x, y))[3] < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        blob = header + bytes(rows) + bytes(mask)
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(pictures)) + b"".join(entries) + b"".join(blobs))


ICONS = {
    "Ketrel.ico": dict(kind="app"),
    "TrayNotConnected.ico": dict(kind="not_connected"),
    "TrayConnected.ico": dict(kind="connected"),
    "TraySms.ico": dict(kind="sms"),
    "TrayMissedCall.ico": dict(kind="missed"),
    "TrayVoiceMail.ico": dict(kind="voice_mail"),
    "TrayNoService.ico": dict(kind="no_service"),
    "TraySignal0.ico": dict(kind="not_connected", level=0),
    "CallLog.ico": dict(kind="call_log"),
}
for _level in range(1, 6):
    ICONS["TrayConnected%d.ico" % _level] = dict(kind="connected", level=_level)
    ICONS["TrayNotConnected%d.ico" % _level] = dict(kind="not_connected", level=_level)


# ---------------------------------------------------------------- sound


def ding(path):
    """Two short bell tones: the debug file's open and close signal."""
    rate = 22050
    samples = []
    for tone, start in [(1318.5, 0.0), (1760.0, 0.09)]:
        for n in range(int(rate * 0.32)):
            t = n / rate
            index = int((start + t) * rate)
            while len(samples) <= index:
                samples.append(0.0)
            envelope = math.exp(-t * 14) * min(1.0, t * 400)
            samples[index] += 0.35 * envelope * (math.sin(2 * math.pi * tone * t) +
                                                 0.3 * math.sin(4 * math.pi * tone * t))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


# ---------------------------------------------------------------- all files


def main(folder):
    dialogs = read_dialogs()
    skin = folder / "skin"
    icons = folder / "icons"
    skin.mkdir(exist_ok=True)
    icons.mkdir(exist_ok=True)
    pictures = {
        "MainBackground.bmp": main_skin(dialogs, "background"),
        "MainSecond.bmp": main_skin(dialogs, "second"),
        "MainThird.bmp": main_skin(dialogs, "third"),
        "CompactBackground.bmp": compact_skin(dialogs, "background"),
        "CompactSecond.bmp": compact_skin(dialogs, "second"),
        "CompactThird.bmp": compact_skin(dialogs, "third"),
        "Splash.bmp": splash(dialogs),
        "SplashLogo.bmp": splash_logo(dialogs),
        "RssiBars.bmp": rssi_frames(dialogs),
        "OneX.bmp": label_frames(dialogs, "IDC_SIGNAL_1X", [("1x", INK_DIM, None), ("1x", LIT, None)]),
        "Roaming.bmp": label_frames(dialogs, "IDC_SIGNAL_ROAMING",
                                    [("R", INK_DIM, None), ("R", (20, 24, 30), ACCENT),
                                     ("R", INK_DIM, (60, 70, 84)), ("R", (20, 24, 30), (90, 170, 230))]),
        "ConnState.bmp": conn_frames(dialogs),
        "RxActivity.bmp": activity_frames(dialogs, True),
        "TxActivity.bmp": activity_frames(dialogs, False),
        "ConnMgrNormal.bmp": connmgr_button("normal"),
        "ConnMgrPressed.bmp": connmgr_button("pressed"),
        "ConnMgrDisabled.bmp": connmgr_button("disabled"),
    }
    for level in range(5):
        pictures["SmsGauge%d.bmp" % level] = gauge(level)
    for name, picture in pictures.items():
        picture.convert("RGB").save(skin / name, "BMP")
    call_directions().convert("RGB").save(folder / "bitmaps" / "CallDirections.bmp", "BMP")
    for name, look in ICONS.items():
        write_icon(icons / name, [icon_picture(16, **look), icon_picture(32, **look)])
    ding(folder / "ding.wav")


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else HERE)
