#!/usr/bin/env python3
"""Draws the switch panel's pictures (our own artwork) into resources/switch/.

Standard library only. Shapes are drawn from signed distances, so the output
is the same on every machine. Layers of a picture set (small 96 x 96, large
256 x 256): 0 the panel with alpha, 1 the button LED mask, 2-5 the masks of
level LEDs 1-4, and in the large set 6-10 the highlight masks of LEDs 0-4.
Masks are greyscale; the highlight masks are hard-edged (0 or 255), so a hit
test on them has no fuzzy rim. The fixed pictures of a classic panel (82 x 82,
levels 0-5) and the fuel-state marks (12 x 7, petrol and gas) have a magenta
background, the colour the program makes transparent.

  make_switch_art.py --write   writes the PNG files
  make_switch_art.py --check   fails when the files' pixels differ from the drawing
"""
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "switch")

# Geometry in fractions of the picture's side. The button is centred, inside
# the circle of radius sqrt(0.064) that the program's hit test gives the button.
BUTTON_RING = (0.165, 0.205)   # the button LED, a ring around the button
BUTTON_FACE = 0.16
BUTTON_HIGHLIGHT = 0.235
LED_ARC = 0.36                 # level LEDs on an arc over the button, left to right
LED_ANGLES = (200.0, 240.0, 300.0, 340.0)
LED_RADIUS = 0.045
LED_GLOW = 0.075
LED_HIGHLIGHT = 0.075
BODY_MARGIN = 0.03
BODY_CORNER = 0.16
KEY = (255, 0, 255)


def led_centre(n):
    a = math.radians(LED_ANGLES[n])
    return 0.5 + LED_ARC * math.cos(a), 0.5 + LED_ARC * math.sin(a)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def coverage(distance_px):
    """Anti-aliased coverage of a shape from the signed distance (pixels, < 0 inside)."""
    return clamp01(0.5 - distance_px)


def disc_distance(u, v, cx, cy, r):
    return math.hypot(u - cx, v - cy) - r


def rounded_square_distance(u, v, margin, corner):
    half = 0.5 - margin - corner
    dx = max(abs(u - 0.5) - half, 0.0)
    dy = max(abs(v - 0.5) - half, 0.0)
    return math.hypot(dx, dy) - corner


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def byte(x):
    return max(0, min(255, int(x + 0.5)))


def pixels(size, shade):
    """shade(u, v, px) -> channel values of the pixel centred at (u, v); px = one pixel in fractions."""
    px = 1.0 / size
    return [[shade((x + 0.5) * px, (y + 0.5) * px, px) for x in range(size)] for y in range(size)]


def panel(lit=None, hard_edge=False):
    """The panel as RGBA; lit(n) -> colour of level LED n (1-4) or None (fixed pictures draw lit LEDs)."""
    def shade(u, v, px):
        body = rounded_square_distance(u, v, BODY_MARGIN, BODY_CORNER) / px
        alpha = (1.0 if body < 0 else 0.0) if hard_edge else coverage(body)
        top, bottom = (62, 66, 72), (30, 33, 37)
        c = mix(top, bottom, v)
        rim = coverage(-(body + 0.012 / px))            # inside the rim
        c = mix((96, 101, 108), c, rim)
        for n in range(4):
            cx, cy = led_centre(n)
            d = disc_distance(u, v, cx, cy, LED_RADIUS) / px
            socket = coverage(disc_distance(u, v, cx, cy, LED_RADIUS + 0.012) / px)
            c = mix(c, (72, 74, 80), socket)
            colour = lit(n + 1) if lit else None
            c = mix(c, colour if colour else (16, 16, 18), coverage(d))
        r = math.hypot(u - 0.5, v - 0.5)
        c = mix(c, (14, 15, 17), coverage((r - BUTTON_RING[1]) / px))   # the ring's channel
        c = mix(c, mix((98, 103, 110), (52, 56, 62), clamp01((v - 0.5) / (2 * BUTTON_FACE) + 0.5)),
                coverage((r - BUTTON_FACE) / px))
        return (byte(c[0]), byte(c[1]), byte(c[2]), byte(255 * alpha))
    return shade


def ring_mask(u, v, px):
    r = math.hypot(u - 0.5, v - 0.5)
    inner, outer = BUTTON_RING
    return (byte(255 * min(coverage((inner - r) / px), coverage((r - outer) / px))),)


def led_mask(n):
    cx, cy = led_centre(n)

    def shade(u, v, px):
        d = math.hypot(u - cx, v - cy)
        core = coverage((d - LED_RADIUS) / px)
        glow = clamp01((LED_GLOW - d) / (LED_GLOW - LED_RADIUS)) * 0.35
        return (byte(255 * max(core, glow)),)
    return shade


def hard_disc(cx, cy, r):
    return lambda u, v, px: (255 if math.hypot(u - cx, v - cy) <= r else 0,)


def picture_set(size, with_highlights):
    layers = [pixels(size, panel()), pixels(size, ring_mask)]
    layers += [pixels(size, led_mask(n)) for n in range(4)]
    if with_highlights:
        layers.append(pixels(size, hard_disc(0.5, 0.5, BUTTON_HIGHLIGHT)))
        layers += [pixels(size, hard_disc(*led_centre(n), LED_HIGHLIGHT)) for n in range(4)]
    return layers


def fixed_picture(level):
    """Level 0 petrol (all off), 1 reserve (LED 1 red), 2-5 fuel levels (LEDs 1 to level - 1 green)."""
    def lit(n):
        if level == 1:
            return (255, 40, 30) if n == 1 else None
        return (60, 235, 80) if 2 <= level and n <= level - 1 else None
    shade = panel(lit, hard_edge=True)

    def keyed(u, v, px):
        r, g, b, a = shade(u, v, px)
        return (r, g, b) if a else KEY
    return pixels(82, keyed)


def state_mark(colour):
    w, h = 12, 7

    def shade(x, y):
        dx = max(abs(x + 0.5 - w / 2) - (w / 2 - h / 2), 0.0)
        inside = math.hypot(dx, y + 0.5 - h / 2) <= h / 2 - 0.25
        return colour if inside else KEY
    return [[shade(x, y) for x in range(w)] for y in range(h)]


def files():
    out = {}
    for i, layer in enumerate(picture_set(96, False)):
        out["small%d.png" % i] = layer
    for i, layer in enumerate(picture_set(256, True)):
        out["large%02d.png" % i] = layer
    for level in range(6):
        out["fixed%d.png" % level] = fixed_picture(level)
    out["state0.png"] = state_mark((255, 170, 0))   # petrol
    out["state1.png"] = state_mark((0, 190, 255))   # gas
    return out


def png(rows):
    channels = len(rows[0][0])
    colour_type = {1: 0, 3: 2, 4: 6}[channels]
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def unpng(data):
    """Rows of pixels of a PNG this script wrote (8-bit, filter 0), or None."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, idat, w, h, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, _, colour_type = struct.unpack(">IIBB", body[:10])
            channels = {0: 1, 2: 3, 6: 4}[colour_type]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + w * channels
    rows = []
    for y in range(h):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            return None
        rows.append([tuple(line[1 + x * channels:1 + (x + 1) * channels]) for x in range(w)])
    return rows


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else ""
    if mode not in ("--write", "--check"):
        print(__doc__)
        return 2
    stale = []
    for name, rows in files().items():
        path = os.path.join(OUT, name)
        if mode == "--write":
            os.makedirs(OUT, exist_ok=True)
            with open(path, "wb") as f:
                f.write(png(rows))
        else:
            try:
                with open(path, "rb") as f:
                    if unpng(f.read()) != rows:
                        stale.append(name)
            except OSError:
                stale.append(name)
    if stale:
        print("switch pictures differ from the drawing (rerun with --write): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
