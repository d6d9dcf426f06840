#!/usr/bin/env python3
"""Draws the page curl's shading into resources/core/PageCurlShadingImage.png: a horizontal strip
laid over the curled part of the page, from the fold (left) to the curl's far edge (right). A soft
highlight a third of the way across makes the paper look round; the far edge darkens a little
where the page turns away from the light. Run again after changing it; the PNG is committed."""
import math, os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "core", "PageCurlShadingImage.png")
WIDTH, HEIGHT = 256, 4


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in pixels[y * w:(y + 1) * w]) for y in range(h))
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shade(u):
    """Straight RGBA at u = 0 (fold) ... 1 (far edge): white highlight over a dark rim."""
    light = 0.6 * math.exp(-((u - 0.35) / 0.2) ** 2)
    dark = 0.35 * max(0.0, (u - 0.7) / 0.3) ** 2
    # The highlight laid over the rim (source over), kept straight for the file.
    alpha = light + dark * (1 - light)
    grey = light / alpha if alpha > 0 else 0.0
    return tuple(round(255 * v) for v in (grey, grey, grey, alpha))


row = [shade(x / (WIDTH - 1)) for x in range(WIDTH)]
png(OUT, WIDTH, HEIGHT, row * HEIGHT)
