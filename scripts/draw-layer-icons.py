#!/usr/bin/env python3
"""Draws the layers panel's monochrome icons (black on transparent, tinted when drawn) into
resources/app. Run again after changing a shape; the PNGs are committed."""
import math, os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "app")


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


def ring(cx, cy, r, width):
    return lambda x, y: (r - width / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + width / 2) ** 2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def upper(f, limit):
    return lambda x, y: f(x, y) and y <= limit


body = rect(0.2, 0.45, 0.8, 0.9)
shackle = upper(ring(0.5, 0.42, 0.2, 0.09), 0.45)
locked = union(body, shackle, rect(0.255, 0.4, 0.345, 0.47), rect(0.655, 0.4, 0.745, 0.47))
open_shackle = upper(ring(0.72, 0.3, 0.18, 0.09), 0.32)
unlocked = union(body, open_shackle, rect(0.855, 0.28, 0.945, 0.45))


def eye_shape(x, y):
    # Two arcs meeting at the corners of the eye.
    d = 0.62
    return (x - 0.5) ** 2 + (y - 0.5 + 0.3) ** 2 <= d * d and (x - 0.5) ** 2 + (y - 0.5 - 0.3) ** 2 <= d * d


def eye_outline(x, y):
    inner = lambda a, b: (a - 0.5) ** 2 + (b - 0.5 + 0.3) ** 2 <= 0.55 ** 2 and (a - 0.5) ** 2 + (b - 0.5 - 0.3) ** 2 <= 0.55 ** 2
    return eye_shape(x, y) and not inner(x, y)


open_eye = union(eye_outline, circle(0.5, 0.5, 0.15))


def closed_eye(x, y):
    lid = (x - 0.5) ** 2 + (y - 0.5 + 0.3) ** 2
    on_lid = 0.55 ** 2 <= lid <= 0.62 ** 2 and y >= 0.5
    lashes = False
    for lx in (0.3, 0.5, 0.7):
        if abs(x - lx) <= 0.035 and 0.78 <= y <= 0.93:
            lashes = True
    return on_lid or lashes


a = circle(0.38, 0.5, 0.28)
b = circle(0.62, 0.5, 0.28)
a_ring = ring(0.38, 0.5, 0.28, 0.06)
b_ring = ring(0.62, 0.5, 0.28, 0.06)
shapes = {
    "LockedIcon": locked,
    "UnlockedIcon": unlocked,
    "OpenEyeIcon": open_eye,
    "ClosedEyeIcon": closed_eye,
    "CombineModeAdd": union(a, b),
    "CombineModeSubstract": union(minus(a, b), b_ring),
    "CombineModeIntersect": union(lambda x, y: a(x, y) and b(x, y), a_ring, b_ring),
    "CombineModeXor": union(lambda x, y: a(x, y) != b(x, y), a_ring, b_ring),
}
for name, shape in shapes.items():
    png(os.path.join(OUT, name + ".png"), 20, 20, render(shape, 20))
    png(os.path.join(OUT, name + "@2x.png"), 40, 40, render(shape, 40))

# Diagonal hatching, drawn at a sixth of its size: an 8-point tile.
size = 48
png(os.path.join(OUT, "StripeMaskPattern.png"), size, size,
    render(lambda x, y: ((x + y) * 2) % 1.0 < 0.5, size, 2))
