#!/usr/bin/env python3
"""Draws the program's logo (resource 9996): a flame over a blue disc, opaque,
128 x 128 pixels, written as an 8-bit RGB PNG. Usage: logo.py <output.png>"""
import math
import struct
import sys
import zlib

SIZE = 128
BACKGROUND = (255, 255, 255)
DISC = (22, 74, 140)
RING = (240, 160, 32)
FLAME_OUTER = (250, 140, 30)
FLAME_INNER = (255, 230, 120)


def flame(x, y, scale):
    """Inside a flame of the given scale centred at (64, 72): a teardrop."""
    dx, dy = (x - 64) / scale, (y - 74) / scale
    if dy >= 0:  # the round bottom
        return dx * dx + dy * dy <= 1.0
    # the point above: the width narrows to 0 at dy = -2.2
    t = -dy / 2.2
    if t >= 1:
        return False
    half = math.sqrt(max(0.0, 1 - t * t)) * (1 - t) ** 0.6
    return abs(dx + 0.18 * math.sin(t * math.pi)) <= half


def pixel(x, y):
    cx, cy = x + 0.5, y + 0.5
    r = math.hypot(cx - 64, cy - 64)
    if r > 62:
        return BACKGROUND
    if r > 57:
        return RING
    if flame(cx, cy, 18):
        return FLAME_INNER if flame(cx, cy + 8, 9) else FLAME_OUTER
    return DISC


def main(path):
    rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main(sys.argv[1])
