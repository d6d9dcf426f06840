#!/usr/bin/env python3
"""Draws the photo-like test picture of the image enhancement (tests/fixtures/ml/enhance-photo.png,
300 x 200, opaque): a sky fading to the horizon, a sun with a soft halo, two rows of hills, a
house with a roof, windows and a door, a tree, a striped field and fine grain, so that edges,
smooth gradients and texture are all there to enlarge and denoise. Four samples per pixel smooth
the edges. The same run always writes the same bytes."""
import math, os, random, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "ml", "enhance-photo.png")
W, H = 300, 200


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def colour_at(x, y):
    # y runs down from the top.
    horizon = 120
    if y < horizon:
        c = mix((0.25, 0.45, 0.85), (0.95, 0.8, 0.6), y / horizon)
        d = math.hypot(x - 230, y - 45)
        if d < 18:
            return (1.0, 0.93, 0.55)
        if d < 45:
            c = mix((1.0, 0.85, 0.5), c, (d - 18) / 27)
    else:
        c = mix((0.35, 0.55, 0.2), (0.2, 0.35, 0.1), (y - horizon) / (H - horizon))
        if int((x + (y - horizon) * 1.7) / 9) % 2 == 0:
            c = mix(c, (0.45, 0.6, 0.25), 0.5)
    far = 105 + 12 * math.sin(x / 23.0) + 6 * math.sin(x / 7.0 + 1)
    near = 125 + 10 * math.sin(x / 31.0 + 2)
    if y > far and y < horizon + 5:
        c = mix((0.45, 0.5, 0.65), c, 0.25)
    if y > near and y < 140:
        c = (0.3, 0.5, 0.2)
    # House: walls, roof, windows, door.
    if 60 <= x <= 130 and 110 <= y <= 165:
        c = (0.85, 0.78, 0.65)
        if (70 <= x <= 85 or 105 <= x <= 120) and 120 <= y <= 135:
            c = (0.25, 0.35, 0.55)
        if 88 <= x <= 102 and 140 <= y <= 165:
            c = (0.45, 0.25, 0.15)
    if 80 <= y < 110 and abs(x - 95) <= (y - 80) * 40 / 30:
        c = (0.65, 0.2, 0.15)
    # Tree: trunk and crown.
    if 175 <= x <= 183 and 125 <= y <= 170:
        c = (0.35, 0.22, 0.12)
    if math.hypot(x - 179, y - 112) < 22:
        c = (0.15, 0.42, 0.18)
    return c


def main():
    rng = random.Random(7)
    rows = []
    for y in range(H):
        row = bytearray(b"\x00")
        for x in range(W):
            acc = [0.0, 0.0, 0.0]
            for sy in (0.25, 0.75):
                for sx in (0.25, 0.75):
                    c = colour_at(x + sx, y + sy)
                    for i in range(3):
                        acc[i] += c[i] / 4
            grain = rng.gauss(0, 0.02)
            row += bytes(max(0, min(255, int(round((acc[i] + grain) * 255)))) for i in range(3))
            row += b"\xff"
        rows.append(bytes(row))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(OUT, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
