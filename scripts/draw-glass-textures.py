#!/usr/bin/env python3
"""Draws the six displacement textures of the patterned-glass filter into resources/core: grey
height fields that tile seamlessly (the glass bends the picture along their slopes). Run again
after changing a texture; the PNGs are committed. The same run always writes the same bytes."""
import math, os, random, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "core")
SIZE = 64


def png(path, w, h, grey):
    rows = []
    for y in range(h):
        row = bytearray(b"\x00")
        for x in range(w):
            g = max(0, min(255, int(round(grey[y * w + x] * 255))))
            row += bytes((g, g, g, 255))
        rows.append(bytes(row))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def lattice(seed, cells):
    rnd = random.Random(seed)
    return [[rnd.random() for _ in range(cells)] for _ in range(cells)]


def value_noise(grid, cells, x, y):
    """Smooth noise that repeats every SIZE pixels: a cells x cells lattice, cubic-smoothed."""
    fx, fy = x * cells / SIZE, y * cells / SIZE
    x0, y0 = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = fx - x0, fy - y0
    sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    def at(i, j):
        return grid[j % cells][i % cells]
    top = at(x0, y0) * (1 - sx) + at(x0 + 1, y0) * sx
    bottom = at(x0, y0 + 1) * (1 - sx) + at(x0 + 1, y0 + 1) * sx
    return top * (1 - sy) + bottom * sy


def octaves(seed, x, y, levels):
    total, weight, amplitude = 0.0, 0.0, 1.0
    for level, cells in enumerate(levels):
        total += amplitude * value_noise(lattice(seed + level, cells), cells, x, y)
        weight += amplitude
        amplitude *= 0.55
    return total / weight


def field(fn):
    return [fn(x, y) for y in range(SIZE) for x in range(SIZE)]


def frozen_glass():
    # Irregular lumps of ice: a few octaves, sharpened so the lumps have clear flanks.
    grids = [(lattice(11 + i, c), c) for i, c in enumerate((4, 8, 16))]
    def f(x, y):
        v = sum(a * value_noise(g, c, x, y) for (g, c), a in zip(grids, (1.0, 0.5, 0.25))) / 1.75
        return 0.5 + 0.5 * math.tanh(4 * (v - 0.5))
    return field(f)


def noise():
    # Fine grain: the finest lattice the tile allows besides a little body.
    fine, body = lattice(23, 32), lattice(24, 8)
    return field(lambda x, y: 0.8 * value_noise(fine, 32, x, y) + 0.2 * value_noise(body, 8, x, y))


def bricks():
    # Rows of bricks offset by half a brick; each brick a raised block with bevelled edges.
    bw, bh, mortar = 32, 16, 2
    def f(x, y):
        row = y // bh
        bx = (x + (bw // 2 if row % 2 else 0)) % bw
        by = y % bh
        edge = min(bx, bw - 1 - bx, by, bh - 1 - by)
        if edge < mortar:
            return 0.15
        return min(1.0, 0.45 + 0.15 * (edge - mortar + 1))
    return field(f)


def waves():
    # Diagonal ripples, two periods across the tile one way and one the other.
    return field(lambda x, y: 0.5 + 0.5 * math.sin(2 * math.pi * (2 * x + y) / SIZE))


def couch():
    # Quilted cushions: round pillows between buttoned seams on a diamond grid.
    cell = SIZE / 4
    def f(x, y):
        u = ((x + y) / 2) % cell / cell
        v = ((x - y) / 2) % cell / cell
        return (math.sin(math.pi * u) * math.sin(math.pi * v)) ** 0.5
    return field(f)


def metal():
    # Brushed metal: streaks along the rows (a height that changes from row to row, smoothly over
    # a few rows), with a faint long swell along them.
    rnd = random.Random(41)
    knots = [rnd.random() for _ in range(32)]
    def row_height(y):
        f = y * len(knots) / SIZE
        i = int(math.floor(f))
        t = f - i
        t = t * t * (3 - 2 * t)
        return knots[i % len(knots)] * (1 - t) + knots[(i + 1) % len(knots)] * t
    return field(lambda x, y: 0.5 + 0.45 * math.tanh(3 * (row_height(y) - 0.5)) + 0.05 * math.cos(2 * math.pi * x / SIZE))


TEXTURES = {
    "FrozenGlassDisplacement": frozen_glass,
    "NoiseDisplacement": noise,
    "BrickDisplacement": bricks,
    "WavesDisplacement": waves,
    "CouchDisplacement": couch,
    "MetalDisplacement": metal,
}

if __name__ == "__main__":
    for name, make in TEXTURES.items():
        png(os.path.join(OUT, name + ".png"), SIZE, SIZE, make())
        print("wrote", name)
