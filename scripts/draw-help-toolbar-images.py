#!/usr/bin/env python3
"""Draws the manual viewer's two toolbar images into resources/help: "PrintToolbar" (a printer
with a sheet coming out of it) and "OpenInPreviewToolbar" (a page with a folded corner and an
arrow leaving it towards the top right), 24 x 24 points in dark grey on transparent, each with
its @2x partner. Run again after changing a shape; the PNGs are committed."""
import math, os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "help")
INK = (58, 62, 70)
ACCENT = (214, 64, 52)


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in pixels[y * w:(y + 1) * w]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded(x, y, left, top, right, bottom, r):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def outline(x, y, left, top, right, bottom, r, width):
    return rounded(x, y, left, top, right, bottom, r) and not rounded(
        x, y, left + width, top + width, right - width, bottom - width, max(r - width, 0))


def segment(x, y, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= width / 2


def printer(x, y):
    """On 0..24 points, y down: the paper tray on top, the body, the sheet with two lines."""
    w = 1.6
    tray = outline(x, y, 7, 3, 17, 9.5, 0.8, w)
    body = outline(x, y, 2.5, 8.5, 21.5, 17.5, 2.2, w) and not (6.5 < x < 17.5 and y > 13)
    sheet = outline(x, y, 6.5, 13, 17.5, 21.5, 0.6, w)
    lines = (8.8 <= x <= 15.2) and (abs(y - 16.3) <= 0.55 or abs(y - 18.6) <= 0.55)
    light = math.hypot(x - 18, y - 11.5) <= 1.0
    if light:
        return ACCENT
    return INK if tray or body or sheet or lines else None


def open_in_viewer(x, y):
    """A page with its top right corner folded, and an arrow out of it to the top right."""
    w = 1.6
    fold = 5.0
    left, top, right, bottom = 3.5, 3, 15.5, 21
    inside_page = left <= x <= right and top <= y <= bottom and (x - (right - fold)) + (top - y) <= 0
    inner = (left + w < x < right - w and top + w < y < bottom - w
             and (x - (right - fold)) + (top - y) <= -w * 1.41)
    # The folded flap is small enough to read as one dark dog-ear.
    page = inside_page and not inner
    crease = segment(x, y, right - fold, top, right - fold, top + fold, w) or segment(
        x, y, right - fold, top + fold, right, top + fold, w)
    lines = (6.3 <= x <= 12.6) and any(abs(y - ly) <= 0.55 for ly in (10.5, 13.5, 16.5))
    # The arrow: a shaft from the page's middle to the top right and a head of two strokes.
    shaft = segment(x, y, 12, 14, 20.8, 5.2, 2.0)
    head = segment(x, y, 21, 5, 15.2, 5, 2.0) or segment(x, y, 21, 5, 21, 10.8, 2.0)
    if shaft or head:
        return ACCENT
    # A gap around the arrow keeps it readable where it crosses the page.
    near = segment(x, y, 12, 14, 20.8, 5.2, 4.2) or segment(x, y, 21, 5, 15.2, 5, 4.2) or segment(
        x, y, 21, 5, 21, 10.8, 4.2)
    if near:
        return None
    return INK if page or crease or lines else None


def render(shape, scale, samples=6):
    size = 24 * scale
    pixels = []
    for py in range(size):
        for px in range(size):
            hits = {}
            for sy in range(samples):
                for sx in range(samples):
                    colour = shape((px + (sx + 0.5) / samples) / scale, (py + (sy + 0.5) / samples) / scale)
                    if colour:
                        hits[colour] = hits.get(colour, 0) + 1
            if not hits:
                pixels.append((0, 0, 0, 0))
                continue
            total = sum(hits.values())
            r = sum(c[0] * n for c, n in hits.items()) / total
            g = sum(c[1] * n for c, n in hits.items()) / total
            b = sum(c[2] * n for c, n in hits.items()) / total
            pixels.append((round(r), round(g), round(b), round(255 * total / samples ** 2)))
    return size, pixels


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in (("PrintToolbar", printer), ("OpenInPreviewToolbar", open_in_viewer)):
        for scale, suffix in ((1, ""), (2, "@2x")):
            size, pixels = render(shape, scale)
            path = os.path.join(OUT, name + suffix + ".png")
            png(path, size, size, pixels)
            print(path)


if __name__ == "__main__":
    main()
