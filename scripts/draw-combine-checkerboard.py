#!/usr/bin/env python3
"""Draws the tile of the combine-preview widget's cells, "CombineCheckerboardBackground": soft
grey squares that show through where a combination leaves the cell clear (the widget covers them
with its background colour at 90 %, so they stay faint). Writes the tile and its @2x form into
resources/app; run again after a change, the PNGs are committed."""
import os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "app")
SQUARE = 8
LIGHT, DARK = 250, 214


def png(path, w, h, pixel):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tile(scale):
    side = 2 * SQUARE * scale

    def pixel(x, y):
        c = LIGHT if ((x // (SQUARE * scale)) + (y // (SQUARE * scale))) % 2 == 0 else DARK
        return (c, c, c, 255)
    return side, pixel


for scale, suffix in ((1, ""), (2, "@2x")):
    side, pixel = tile(scale)
    png(os.path.join(OUT, "CombineCheckerboardBackground" + suffix + ".png"), side, side, pixel)
