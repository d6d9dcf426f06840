#!/usr/bin/env python3
"""Draws the preset pattern tiles into resources/core/PatternPresets.

Every tile is seamless (its pixels depend on the position only through functions of period
equal to the tile's side) and at most 256 pixels. Documents store the file names: never rename a
file once written, only add new ones. Run again after changing a drawing:

    scripts/make-pattern-presets.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "resources", "core", "PatternPresets")


def write_png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            r, g, b, a = pixel(x, y)
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def smooth_edge(distance, width=1.0):
    return max(0.0, min(1.0, 0.5 - distance / width))


def default_tile(x, y):
    # Diamonds on a warm ground, one full diamond and four quarters per tile.
    n = 64
    u = (x + 0.5) / n
    v = (y + 0.5) / n
    d = abs(u - 0.5) + abs(v - 0.5)
    ground = (236, 226, 205, 255)
    diamond = (196, 92, 62, 255)
    inner = (242, 190, 120, 255)
    c = mix(ground, diamond, smooth_edge((d - 0.42) * n))
    return mix(c, inner, smooth_edge((d - 0.18) * n))


def bricks_tile(x, y):
    n = 64
    row = y // 16
    shift = 16 if row % 2 else 0
    bx = (x + shift) % 32
    by = y % 16
    mortar = (210, 205, 196, 255)
    shade = ((row * 7 + (x + shift) // 32 * 3) % 5) * 6
    brick = (168 - shade, 72 - shade // 2, 52, 255)
    if bx < 2 or by < 2:
        return mortar
    return brick


def dots_tile(x, y):
    n = 32
    ground = (28, 44, 78, 255)
    dot = (250, 214, 92, 255)
    best = min(math.hypot(x + 0.5 - cx, y + 0.5 - cy) for cx in (0, 32) for cy in (0, 32))
    centre = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
    return mix(ground, dot, max(smooth_edge(best - 5.0), smooth_edge(centre - 5.0)))


def waves_tile(x, y):
    n = 64
    ground = (214, 236, 244, 255)
    line = (38, 122, 168, 255)
    best = 99.0
    for k in range(-1, 5):
        base = k * 16 + 8
        wave = base + 4.0 * math.sin(2 * math.pi * (x + 0.5) / n)
        best = min(best, abs(y + 0.5 - wave))
    return mix(ground, line, smooth_edge(best - 2.0))


def weave_tile(x, y):
    n = 32
    half = 16
    horizontal = (x // half + y // half) % 2 == 0
    t = ((y % half) if horizontal else (x % half)) / (half - 1)
    light = 0.75 + 0.25 * math.sin(math.pi * t)
    base = (120, 150, 96) if horizontal else (96, 124, 150)
    return tuple(int(c * light) for c in base) + (255,)


TILES = [
    ("Default.png", 64, default_tile),
    ("Bricks.png", 64, bricks_tile),
    ("Dots.png", 32, dots_tile),
    ("Waves.png", 64, waves_tile),
    ("Weave.png", 32, weave_tile),
]

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, size, draw in TILES:
        write_png(os.path.join(OUT, name), size, draw)
        print(name)
