#!/usr/bin/env python3
"""Draws the program's own pictures of the start view's page buttons and of the language menu.

Standard library only; the drawing helpers are gas_pictures.py's. The pictures are ours:
- PageIcons.png: one 96 x 96 icon per page of the main window, side by side in the pages'
  order (vehicle data, settings, wizard, calibration, maps, oscilloscope, errors, OBD,
  information, firmware, switch panel); transparent around the drawing.
- Flags.png: one 24 x 16 flag per language id 1-11, side by side at index id - 1 (ids 5 and 8,
  which no language has, stay empty): simplified flags, drawn for a 16-pixel menu row.

Usage: menu_pictures.py <output folder>
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gas_pictures import box, disc, painter, write_png  # noqa: E402

ICON = 96
INK = (40, 60, 90)
BLUE = (40, 110, 190)
LIGHT = (200, 220, 240)
GREEN = (40, 160, 70)
RED = (210, 40, 40)
AMBER = (240, 170, 20)
WHITE = (255, 255, 255)


def side_by_side(width, height, drawings):
    """One picture of width x height per drawing (layers, or None for an empty one), left to right."""
    pixels = [painter(width, height, layers) if layers else None for layers in drawings]

    def pixel(x, y):
        drawn = pixels[x // width]
        return drawn(x % width, y) if drawn else (0, 0, 0, 0)
    return pixel


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def frame(x0, y0, x1, y1, r, width):
    outer, inner = rounded(x0, y0, x1, y1, r), rounded(x0 + width, y0 + width, x1 - width, y1 - width, max(0, r - width))
    return lambda x, y: outer(x, y) and not inner(x, y)


def segment(ax, ay, bx, by, width):
    """A stroke of the given width from a to b, with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[i - 1]
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    return inside


def vehicle():
    return [
        (polygon([(10, 58), (18, 42), (32, 40), (42, 26), (66, 26), (78, 40), (88, 44), (88, 62), (10, 62)]), BLUE),
        (polygon([(45, 30), (64, 30), (73, 40), (37, 40)]), LIGHT),
        (disc(28, 64, 11), INK), (disc(28, 64, 5), LIGHT),
        (disc(72, 64, 11), INK), (disc(72, 64, 5), LIGHT),
    ]


def gear():
    def teeth(x, y):
        a = math.atan2(y - 48, x - 48)
        r = math.hypot(x - 48, y - 48)
        return r <= (40 if math.cos(8 * a) > 0.3 else 31)
    return [(teeth, INK), (disc(48, 48, 13), LIGHT)]


def wizard():
    star = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 26 if k % 2 == 0 else 11
        star.append((62 + r * math.cos(a), 34 + r * math.sin(a)))
    return [(segment(14, 84, 52, 46, 9), INK), (polygon(star), AMBER)]


def calibration():
    def arc(x, y):
        r = math.hypot(x - 48, y - 60)
        return 30 <= r <= 40 and y <= 60
    def ticks(x, y):
        a = math.atan2(60 - y, x - 48)
        r = math.hypot(x - 48, y - 60)
        return 0 <= a <= math.pi and 22 <= r <= 28 and abs((a * 180 / math.pi) % 30 - 15) > 12
    return [(arc, GREEN), (ticks, INK), (segment(48, 60, 70, 34, 6), RED), (disc(48, 60, 7), INK),
            (box(14, 74, 82, 80), INK)]


def maps():
    bars = [(12, 60), (28, 44), (44, 30), (60, 40), (76, 20)]
    layers = [(box(x, y, x + 12, 84), BLUE if i % 2 == 0 else GREEN) for i, (x, y) in enumerate(bars)]
    return layers + [(box(8, 84, 90, 88), INK)]


def scope():
    def wave(x, y):
        return 16 <= x <= 80 and abs(y - (48 - 16 * math.sin((x - 16) / 64 * 2 * math.pi * 1.5))) <= 3.5
    return [(rounded(6, 14, 90, 82, 8), INK), (rounded(12, 20, 84, 76, 4), (20, 40, 30)), (wave, (80, 240, 120))]


def errors():
    return [(polygon([(48, 8), (90, 84), (6, 84)]), AMBER), (polygon([(48, 22), (78, 76), (18, 76)]), (255, 230, 150)),
            (segment(48, 36, 48, 56, 9), INK), (disc(48, 67, 5), INK)]


def obd():
    pins = [(box(24 + 10 * k, 36, 30 + 10 * k, 44), WHITE) for k in range(5)]
    pins += [(box(29 + 10 * k, 52, 35 + 10 * k, 60), WHITE) for k in range(4)]
    return [(polygon([(8, 26), (88, 26), (78, 70), (18, 70)]), INK)] + pins + [(box(44, 70, 52, 88), INK)]


def information():
    return [(disc(48, 48, 40), BLUE), (disc(48, 28, 7), WHITE), (rounded(42, 40, 54, 76, 3), WHITE)]


def firmware():
    layers = [(box(22 + 12 * k, 8, 28 + 12 * k, 88), (150, 150, 160)) for k in range(5)]
    layers += [(box(8, 22 + 12 * k, 88, 28 + 12 * k), (150, 150, 160)) for k in range(5)]
    return layers + [(rounded(18, 18, 78, 78, 6), INK), (disc(48, 48, 9), GREEN)]


def switch_panel():
    layers = [(disc(48, 52, 40), (60, 60, 70)), (disc(48, 52, 16), (90, 90, 100)), (ring(48, 52, 12, 15), BLUE)]
    for k, a in enumerate((200, 240, 300, 340)):
        r = math.radians(a)
        layers.append((disc(48 + 30 * math.cos(r), 52 + 30 * math.sin(r), 6), GREEN if k < 3 else (70, 90, 70)))
    return layers


PAGES = [vehicle, gear, wizard, calibration, maps, scope, errors, obd, information, firmware, switch_panel]


def page_icons(path):
    write_png(path, ICON * len(PAGES), ICON, side_by_side(ICON, ICON, [draw() for draw in PAGES]))


FLAG_W, FLAG_H = 24, 16


def stripes(colours, vertical=False):
    n = len(colours)
    if vertical:
        return [(box(k * FLAG_W / n, 0, (k + 1) * FLAG_W / n, FLAG_H), c) for k, c in enumerate(colours)]
    return [(box(0, k * FLAG_H / n, FLAG_W, (k + 1) * FLAG_H / n), c) for k, c in enumerate(colours)]


def flags():
    navy, red, white = (1, 33, 105), (200, 16, 46), WHITE
    return {
        1: stripes([white, (220, 20, 60)]),                                    # Polish
        2: [(box(0, 0, FLAG_W, FLAG_H), navy),                                 # English
            (segment(0, 0, FLAG_W, FLAG_H, 3), white), (segment(0, FLAG_H, FLAG_W, 0, 3), white),
            (box(0, 5.5, FLAG_W, 10.5), white), (box(9.5, 0, 14.5, FLAG_H), white),
            (box(0, 6.5, FLAG_W, 9.5), red), (box(10.5, 0, 13.5, FLAG_H), red)],
        3: stripes([white, (0, 57, 166), (213, 43, 30)]),                      # Russian
        4: stripes([(170, 21, 27), (241, 191, 0), (241, 191, 0), (170, 21, 27)]),  # Spanish
        6: [(box(0, 0, FLAG_W, FLAG_H), (227, 10, 23)),                        # Turkish
            (disc(9, 8, 5), white), (disc(10.5, 8, 4), (227, 10, 23)), (disc(15.5, 8, 1.8), white)],
        7: stripes([(198, 54, 60), (12, 64, 118), white]),                     # Serbian
        9: stripes([(13, 94, 175), white] * 4 + [(13, 94, 175)])               # Greek
           + [(box(0, 0, 10, 8.9), (13, 94, 175)), (box(4, 0, 6, 8.9), white), (box(0, 3.5, 10, 5.4), white)],
        10: stripes([(206, 41, 57), white, (71, 112, 80)]),                    # Hungarian
        11: stripes([white, (215, 20, 26)]) + [(polygon([(0, 0), (12, 8), (0, 16)]), (17, 69, 126))],  # Czech
    }


def flag_strip(path):
    drawn = flags()
    border = (frame(0, 0, FLAG_W, FLAG_H, 0, 1), (90, 90, 90))
    drawings = [drawn[language] + [border] if language in drawn else None for language in range(1, 12)]
    write_png(path, FLAG_W * 11, FLAG_H, side_by_side(FLAG_W, FLAG_H, drawings))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    page_icons(os.path.join(out, "PageIcons.png"))
    flag_strip(os.path.join(out, "Flags.png"))


if __name__ == "__main__":
    main()
