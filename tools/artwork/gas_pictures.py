#!/usr/bin/env python3
"""Draws the program's own gas-level LEDs and gas-injector pictures as PNG files.

Standard library only. The pictures are ours, made to the sizes the program
expects: LEDs 35 x 35 (off, red, green); injector pictures 165 x 89 (four
injectors) and 339 x 89 (six and eight); the injector state icons 28 x 40
each, side by side (switched off, idle, marked). Every picture's bottom-left
pixel is the background colour, which the program makes transparent.

Usage: gas_pictures.py <output folder>
"""
import math
import os
import struct
import sys
import zlib

TRANSPARENT = (0, 0, 0, 0)
SUPERSAMPLE = 4


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) for every pixel."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def blend(first, second, share):
    return tuple(u + (o - u) * share for u, o in zip(first, second))


def over(under, paint, share):
    """paint (r, g, b) covering share of a pixel over under (r, g, b, a), straight alpha."""
    r, g, b, a = under
    alpha = share + a * (1 - share)
    if alpha == 0:
        return TRANSPARENT
    mix = [(p * share + u * a * (1 - share)) / alpha for p, u in zip(paint, (r, g, b))]
    return (mix[0], mix[1], mix[2], alpha)


def covered(inside, x, y):
    """Share of the pixel (x, y) inside a shape, by supersampling."""
    hits = 0
    for j in range(SUPERSAMPLE):
        for i in range(SUPERSAMPLE):
            if inside(x + (i + 0.5) / SUPERSAMPLE, y + (j + 0.5) / SUPERSAMPLE):
                hits += 1
    return hits / (SUPERSAMPLE * SUPERSAMPLE)


def painter(width, height, layers):
    """layers: (inside(x, y), colour) from the bottom up; transparent elsewhere."""
    def pixel(x, y):
        colour = TRANSPARENT
        for inside, paint in layers:
            share = covered(inside, x, y)
            if share > 0:
                colour = over(colour, paint(x, y) if callable(paint) else paint, share)
        return tuple(int(round(c)) for c in colour[:3]) + (int(round(colour[3] * 255)),)
    return pixel


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def led(path, face):
    dark = tuple(c // 3 for c in face)
    light = tuple(min(255, c + (255 - c) // 2) for c in face)

    def shade(x, y):
        # Lit from the top left.
        d = math.hypot(x - 13.0, y - 13.0) / 20.0
        return blend(light, face, min(1.0, d))
    write_png(path, 35, 35, painter(35, 35, [
        (disc(17.5, 17.5, 16.5), (64, 64, 64)),
        (disc(17.5, 17.5, 14.5), dark),
        (disc(17.5, 17.5, 13.0), shade),
    ]))


ICON_LEFT = [33, 64, 94, 125, 187, 218, 248, 279]
ICON_W, ICON_H = 28, 40
RAIL = (90, 90, 100)
BODY = (150, 150, 160)
NOZZLE = (60, 60, 60)


def injectors(path, width, count):
    layers = []
    banks = [ICON_LEFT[:4], ICON_LEFT[4:count]] if count > 4 else [ICON_LEFT[:4]]
    for bank in banks:
        if not bank:
            continue
        layers.append((box(bank[0] - 6, 46, bank[-1] + ICON_W + 6, 56), RAIL))
    for x in ICON_LEFT[:count]:
        layers.append((box(x + 8, 56, x + ICON_W - 8, 78), BODY))
        layers.append((box(x + 11, 78, x + ICON_W - 11, 86), NOZZLE))
        layers.append((box(x + ICON_W // 2 - 2, ICON_H, x + ICON_W // 2 + 2, 46), RAIL))
    write_png(path, width, 89, painter(width, 89, layers))


def icons(path):
    faces = [(170, 170, 170), (200, 200, 200), (40, 170, 40)]
    layers = []
    for k, face in enumerate(faces):
        x0 = k * ICON_W
        layers.append((box(x0 + 3, 2, x0 + ICON_W - 3, ICON_H - 4), (70, 70, 70)))
        layers.append((box(x0 + 5, 4, x0 + ICON_W - 5, ICON_H - 6), face))
    # The switched-off icon carries a red cross.
    def cross(x, y):
        u, v = x - ICON_W / 2, y - (ICON_H - 4) / 2
        return abs(abs(u) - abs(v) * 0.55) < 1.6 and abs(u) < 9 and abs(v) < 15
    layers.append((cross, (220, 30, 30)))
    write_png(path, 3 * ICON_W, ICON_H, painter(3 * ICON_W, ICON_H, layers))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    led(os.path.join(out, "LedOff.png"), (150, 150, 150))
    led(os.path.join(out, "LedRed.png"), (230, 30, 30))
    led(os.path.join(out, "LedGreen.png"), (30, 200, 40))
    injectors(os.path.join(out, "Injectors4.png"), 165, 4)
    injectors(os.path.join(out, "Injectors6.png"), 339, 6)
    injectors(os.path.join(out, "Injectors8.png"), 339, 8)
    icons(os.path.join(out, "InjectorIcons.png"))


if __name__ == "__main__":
    main()
