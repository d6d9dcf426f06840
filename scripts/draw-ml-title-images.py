#!/usr/bin/env python3
"""Draws the image-generation sheet's pictures: into resources/core the eight 400 x 400 letter
masks of the animated title "MLContentGenerationLogo_Letter1" ... "Letter8" (black on transparent,
tinted where they are shown; each letter centred on its advance cell of 220, 220, 220, 100, 220,
140, 330 and 200), the overlay of letter 7 (a sparkle that spins while a picture is made) and the
16-point badge of a model set still to download "MLContentGenerationDownloadIcon"; into
resources/artpromptkit the tile picture "MLThumbnails_Placeholder" shown for a model or style
without a thumbnail of its own. Run again after changing a shape; the PNGs are committed."""
import math, os, struct, zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
CORE = os.path.join(ROOT, "core")
KIT = os.path.join(ROOT, "artpromptkit")


def png(path, w, h, rgba):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in rgba[y * w:(y + 1) * w]) for y in range(h))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def coverage(inside, size, samples):
    """inside(x, y) on a 0..1 square, y down; the covered fraction of each pixel."""
    out = []
    for py in range(size):
        for px in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    hits += inside((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
            out.append(hits / (samples * samples))
    return out


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (ax + t * dx - x) ** 2 + (ay + t * dy - y) ** 2 <= (width / 2) ** 2
    return inside


def arc(cx, cy, r, width, keep):
    """A ring whose angle (degrees, y down, 0 to the right) passes keep(angle)."""
    def inside(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > width / 2:
            return False
        return keep(math.degrees(math.atan2(y - cy, x - cx)))
    return inside


def union(*shapes):
    def inside(x, y):
        # A quick box test keeps the pure-Python drawing bearable at 400 pixels.
        if x < 0.05 or x > 0.95 or y < 0.05 or y > 0.8:
            return False
        return any(s(x, y) for s in shapes)
    return inside


W = 0.1  # stroke width of the letters, a tenth of the 400-pixel square
TOP, BOTTOM = 0.3, 0.7

LETTERS = {
    1: union(segment(0.33, TOP, 0.33, BOTTOM, W), segment(0.33, TOP, 0.47, TOP, W), segment(0.33, BOTTOM, 0.47, BOTTOM, W),
             arc(0.47, 0.5, 0.2, W, lambda a: -90 <= a <= 90)),
    2: union(segment(0.34, TOP, 0.34, BOTTOM, W), segment(0.34, TOP, 0.66, TOP, W), segment(0.34, 0.5, 0.6, 0.5, W),
             segment(0.34, BOTTOM, 0.66, BOTTOM, W)),
    3: union(arc(0.5, 0.4, 0.1, W, lambda a: a <= -25 or a >= 90), arc(0.5, 0.6, 0.1, W, lambda a: -90 <= a <= 155)),
    4: union(segment(0.5, TOP, 0.5, BOTTOM, W)),
    5: union(arc(0.5, 0.5, 0.2, W, lambda a: not (-50 < a < 5)), segment(0.53, 0.52, 0.7, 0.52, W)),
    6: union(segment(0.41, TOP, 0.41, BOTTOM, 0.08), segment(0.59, TOP, 0.59, BOTTOM, 0.08), segment(0.41, TOP, 0.59, BOTTOM, 0.08)),
    7: union(segment(0.5, TOP, 0.35, BOTTOM, W), segment(0.5, TOP, 0.65, BOTTOM, W), segment(0.41, 0.58, 0.59, 0.58, 0.08)),
    8: union(segment(0.5, TOP, 0.5, BOTTOM, W), segment(0.42, TOP, 0.58, TOP, 0.06), segment(0.42, BOTTOM, 0.58, BOTTOM, 0.06)),
}


def sparkle(cx, cy, r):
    """A four-pointed star: |dx|^0.5 + |dy|^0.5 <= r^0.5."""
    return lambda x, y: abs(x - cx) ** 0.5 + abs(y - cy) ** 0.5 <= r ** 0.5


# Centred on the square's vertical axis, so spinning about that axis keeps it above the A.
OVERLAY_7 = union(sparkle(0.5, 0.17, 0.09))


def mask(path, shape, size=400, samples=2):
    cov = coverage(shape, size, samples)
    png(path, size, size, [(0, 0, 0, round(255 * c)) for c in cov])


def badge(path, size):
    """A blue disc with a white arrow pointing down, in full colour."""
    disc = lambda x, y: (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.47 ** 2
    arrow = lambda x, y: (segment(0.5, 0.24, 0.5, 0.66, 0.13)(x, y) or segment(0.5, 0.72, 0.3, 0.52, 0.13)(x, y)
                          or segment(0.5, 0.72, 0.7, 0.52, 0.13)(x, y))
    d = coverage(disc, size, 6)
    a = coverage(lambda x, y: disc(x, y) and arrow(x, y), size, 6)
    out = []
    for dc, ac in zip(d, a):
        r = 0.16 * (1 - ac) + ac
        g = 0.48 * (1 - ac) + ac
        b = 0.96 * (1 - ac) + ac
        out.append((round(255 * r), round(255 * g), round(255 * b), round(255 * dc)))
    png(path, size, size, out)


def placeholder(path, size):
    """A soft grey picture of a hill under a sun: a tile's stand-in for a missing thumbnail."""
    hill = lambda x, y: y >= 0.72 - 0.22 * math.exp(-((x - 0.38) / 0.25) ** 2)
    far = lambda x, y: y >= 0.78 - 0.16 * math.exp(-((x - 0.75) / 0.2) ** 2)
    sun = lambda x, y: (x - 0.7) ** 2 + (y - 0.3) ** 2 <= 0.1 ** 2
    h = coverage(hill, size, 3)
    f = coverage(far, size, 3)
    s = coverage(sun, size, 3)
    out = []
    for i in range(size * size):
        y = (i // size) / size
        v = 0.86 - 0.08 * y
        v = v * (1 - s[i]) + 0.96 * s[i]
        v = v * (1 - f[i]) + 0.7 * f[i]
        v = v * (1 - h[i]) + 0.6 * h[i]
        c = round(255 * v)
        out.append((c, c, min(255, c + 6), 255))
    png(path, size, size, out)


if __name__ == "__main__":
    for n, shape in LETTERS.items():
        mask(os.path.join(CORE, "MLContentGenerationLogo_Letter%d.png" % n), shape)
    mask(os.path.join(CORE, "MLContentGenerationLogo_Letter7_Overlay.png"), OVERLAY_7)
    badge(os.path.join(CORE, "MLContentGenerationDownloadIcon.png"), 16)
    badge(os.path.join(CORE, "MLContentGenerationDownloadIcon@2x.png"), 32)
    placeholder(os.path.join(KIT, "MLThumbnails_Placeholder.png"), 152)
