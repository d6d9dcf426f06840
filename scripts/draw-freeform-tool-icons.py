#!/usr/bin/env python3
"""Draws the freeform gradient editor's two insert tool icons ("AddTool": a point with a plus;
"AppendBezierTool": a curve ending in a point with a plus) in the style of the other tool icons
(black on transparent, 16 and 32 pixels) into resources/core. Run again after changing a shape;
the PNGs are committed."""
import math, os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "core")


def png(path, w, h, alpha):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", 0, 0, 0, a) for a in alpha[y * w:(y + 1) * w]) for y in range(h))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(inside, size, samples=4):
    """inside(x, y) on a 0..1 square, y down."""
    out = []
    for py in range(size):
        for px in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    if inside((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size):
                        hits += 1
            out.append(round(255 * hits / (samples * samples)))
    return out


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (ax + t * dx - x) ** 2 + (ay + t * dy - y) ** 2 <= (width / 2) ** 2
    return inside


def cubic(p0, p1, p2, p3, width, pieces=24):
    points = []
    for i in range(pieces + 1):
        t = i / pieces
        s = 1 - t
        points.append(tuple(s * s * s * p0[k] + 3 * s * s * t * p1[k] + 3 * s * t * t * p2[k] + t * t * t * p3[k] for k in range(2)))
    parts = [segment(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], width) for i in range(pieces)]
    return lambda x, y: any(part(x, y) for part in parts)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


# The plus of the other tools: top right, bars 1/16 wide, 3/8 long.
plus = union(segment(0.78, 0.14, 0.78, 0.5, 0.0625), segment(0.6, 0.31, 0.96, 0.31, 0.0625))

ICONS = {
    "AddTool": union(circle(0.42, 0.6, 0.16), plus),
    "AppendBezierTool": union(circle(0.14, 0.82, 0.1), cubic((0.14, 0.82), (0.2, 0.3), (0.45, 0.95), (0.5, 0.5), 0.07),
                              circle(0.5, 0.5, 0.1), plus),
}

for name, shape in ICONS.items():
    for size, suffix in ((16, ""), (32, "@2x")):
        png(os.path.join(OUT, name + suffix + ".png"), size, size, render(shape, size))
