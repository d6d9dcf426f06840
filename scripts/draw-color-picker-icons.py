#!/usr/bin/env python3
"""Draws the colour picker's button images (template masks: black on transparent, tinted by the
interface when drawn) into resources/app, each at 24 x 24 points with its @2x partner, and the
magic wand of the colour suggestions' palette (a mask whose opaque pixels are the wand, 32 x 32
points with its @2x partner). Run again after changing a shape; the PNGs are committed."""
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


def render(inside, size, samples=5):
    """inside(x, y) on a 0..1 square, y down; the coverage of each pixel by sub-samples."""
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


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + width / 2) ** 2


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def capsule(x0, y0, x1, y1, radius):
    """Points within radius of the segment (x0, y0)-(x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= radius * radius
    return inside


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def wedge_gaps(cx, cy, count, half_width):
    """Thin spokes that cut a disc into `count` segments."""
    def inside(x, y):
        angle = math.atan2(y - cy, x - cx)
        step = 2 * math.pi / count
        nearest = round(angle / step) * step
        distance = math.hypot(x - cx, y - cy)
        return abs(math.sin(angle - nearest)) * distance <= half_width and math.cos(angle - nearest) > 0
    return inside


# The eyedropper: a bulb at the top right, a collar across the tube, the tube down to a fine tip.
pipette = union(
    capsule(0.70, 0.30, 0.80, 0.20, 0.12),
    capsule(0.52, 0.36, 0.64, 0.48, 0.06),
    minus(capsule(0.62, 0.38, 0.22, 0.78, 0.075), capsule(0.58, 0.42, 0.30, 0.70, 0.03)),
    capsule(0.22, 0.78, 0.15, 0.85, 0.035),
)

# The colour dialog: a wheel of six segments around an open middle.
dialog = minus(minus(disc(0.5, 0.5, 0.42), disc(0.5, 0.5, 0.14)), wedge_gaps(0.5, 0.5, 6, 0.025))

# Alternate palettes: three rows of swatches, each row a palette.
rows = []
for row, count in enumerate((4, 3, 4)):
    y0 = 0.16 + row * 0.25
    width = 0.7 / count
    for column in range(count):
        x0 = 0.15 + column * width
        rows.append(rounded_rect(x0 + 0.02, y0, x0 + width - 0.02, y0 + 0.18, 0.04))
alternates = union(*rows)

# Removing a colour: a minus sign in a ring.
remove = union(ring(0.5, 0.5, 0.34, 0.1), rounded_rect(0.3, 0.455, 0.7, 0.545, 0.04))

images = {
    "ColorPickerPipette": pipette,
    "ColorPickerApplePicker": dialog,
    "ColorPickerAlternativeColorSuggestions": alternates,
    "ColorPickerRemoveColorButton": remove,
}



def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    """A star with `points` tips; y down, the first tip straight up."""
    corners = []
    for k in range(2 * points):
        r = outer if k % 2 == 0 else inner
        a = turn + k * math.pi / points
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    def inside(x, y):
        # Even-odd over the polygon.
        hit = False
        for i in range(len(corners)):
            (x0, y0), (x1, y1) = corners[i], corners[i - 1]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


# The magic wand: a stick from the lower left towards a star at the upper right, with sparkles.
wand = union(
    capsule(0.14, 0.86, 0.56, 0.44, 0.065),
    star(0.68, 0.32, 0.24, 0.1),
    disc(0.26, 0.22, 0.05),
    disc(0.86, 0.72, 0.045),
    disc(0.44, 0.1, 0.035),
)

for name, shape in images.items():
    for suffix, size in (("", 24), ("@2x", 48)):
        png(os.path.join(OUT, name + suffix + ".png"), size, size, render(shape, size))

for suffix, size in (("", 32), ("@2x", 64)):
    png(os.path.join(OUT, "ColorSuggestionsMagicWandMask" + suffix + ".png"), size, size, render(wand, size))
