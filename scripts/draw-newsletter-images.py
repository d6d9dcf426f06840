#!/usr/bin/env python3
"""Draws the newsletter sheet's social-page button image "facebook" into resources/newsletter: a
blue rounded square with a white "f" built from a stem, a hooked top and a crossbar, 24 x 24
points with its @2x partner. Run again after changing the shape; the PNGs are committed."""
import math, os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "newsletter")
BLUE = (24, 119, 242)


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in pixels[y * w:(y + 1) * w]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def in_badge(x, y):
    """A square with corners rounded by 0.22, on 0..1 with y down."""
    r = 0.22
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x <= 1 and 0 <= y <= 1


def in_letter(x, y):
    stem = 0.47 <= x <= 0.61 and 0.36 <= y <= 0.86
    bar = 0.36 <= x <= 0.72 and 0.46 <= y <= 0.57
    # The hook: a quarter ring from the stem's top bending right.
    dx, dy = x - 0.72, y - 0.36
    distance = math.hypot(dx, dy)
    hook = x <= 0.72 and y <= 0.36 and 0.11 <= distance <= 0.25
    cap = 0.72 <= x <= 0.80 and 0.11 <= y <= 0.25
    return stem or bar or hook or cap


def render(size, samples=5):
    pixels = []
    for py in range(size):
        for px in range(size):
            badge = letter = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    if in_badge(x, y):
                        badge += 1
                        if in_letter(x, y):
                            letter += 1
            n = samples * samples
            if badge == 0:
                pixels.append((0, 0, 0, 0))
                continue
            white = letter / badge
            colour = tuple(round(c * (1 - white) + 255 * white) for c in BLUE)
            pixels.append(colour + (round(255 * badge / n),))
    return pixels


os.makedirs(OUT, exist_ok=True)
for suffix, size in (("", 24), ("@2x", 48)):
    png(os.path.join(OUT, "facebook%s.png" % suffix), size, size, render(size))
