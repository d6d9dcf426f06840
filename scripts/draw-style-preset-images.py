#!/usr/bin/env python3
"""Draws the pictures of the style presets:

- resources/core/SampleImageForThumbnails.png: the photograph the photo-effect presets are
  previewed on (an opaque 256 x 256 landscape: sky, sun, hills, a lake with the sun's glitter);
- resources/app/StylePresets.png and @2x: the presets lab button's icon (black on transparent,
  tinted when drawn): four rounded swatches, one of them sparkling.

Run again after changing a drawing; the PNGs are committed."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def write_png(path, w, h, rgba):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw += bytes(rgba[y * w + x])

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def landscape(u, v):
    """u, v in 0..1, v down. Returns r, g, b in 0..1."""
    horizon = 0.62
    sun = (0.68, 0.40)
    # Sky: deep blue above, warm near the horizon.
    sky = mix((0.16, 0.32, 0.62), (0.98, 0.72, 0.45), smoothstep(0.0, horizon, v) ** 1.6)
    d = math.hypot(u - sun[0], (v - sun[1]) * 1.1)
    sky = mix(sky, (1.0, 0.95, 0.78), smoothstep(0.20, 0.0, d) * 0.8)
    color = mix(sky, (1.0, 0.98, 0.9), smoothstep(0.075, 0.065, d))
    # A thin cloud band.
    cloud = math.exp(-((v - 0.22 - 0.03 * math.sin(u * 9.0)) / 0.025) ** 2) * (0.5 + 0.5 * math.sin(u * 5.0 + 1.0))
    color = mix(color, (1.0, 0.92, 0.88), cloud * 0.55)
    # Two ranges of hills.
    far = horizon - 0.10 - 0.05 * math.sin(u * 7.0 + 0.5) - 0.03 * math.sin(u * 17.0)
    near = horizon - 0.02 - 0.06 * math.sin(u * 4.0 + 2.0) - 0.02 * math.sin(u * 23.0 + 1.0)
    if v > far:
        color = mix(color, (0.36, 0.34, 0.52), smoothstep(far, far + 0.004, v))
    if v > near:
        color = mix(color, (0.16, 0.30, 0.24), smoothstep(near, near + 0.004, v))
    # The lake below the horizon reflects the sky, with the sun's glitter.
    if v > horizon:
        mirrored = landscape_sky_only(u, 2 * horizon - v)
        depth = smoothstep(horizon, 1.0, v)
        water = mix(mirrored, (0.05, 0.16, 0.30), 0.35 + 0.45 * depth)
        glitter = math.exp(-((u - sun[0]) / (0.05 + 0.12 * depth)) ** 2) * (0.5 + 0.5 * math.sin(v * 220.0 + u * 30.0))
        water = mix(water, (1.0, 0.90, 0.70), glitter * 0.6)
        color = mix(color, water, smoothstep(horizon, horizon + 0.006, v))
    return color


def landscape_sky_only(u, v):
    sky = mix((0.16, 0.32, 0.62), (0.98, 0.72, 0.45), smoothstep(0.0, 0.62, v) ** 1.6)
    d = math.hypot(u - 0.68, (v - 0.40) * 1.1)
    return mix(sky, (1.0, 0.95, 0.78), smoothstep(0.20, 0.0, d) * 0.8)


def sample_image(size=256, samples=2):
    pixels = []
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = landscape((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        acc[i] += c[i]
            n = samples * samples
            pixels.append(tuple(int(round(255 * max(0.0, min(1.0, a / n)))) for a in acc) + (255,))
    return pixels


def rounded_square(x0, y0, side, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x0 + side - radius)
        cy = min(max(y, y0 + radius), y0 + side - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and x0 <= x <= x0 + side and y0 <= y <= y0 + side
    return inside


def sparkle(cx, cy, r):
    def inside(x, y):
        dx, dy = abs(x - cx), abs(y - cy)
        # A four-pointed star: |dx|^0.5 + |dy|^0.5 below sqrt(r).
        return math.sqrt(dx) + math.sqrt(dy) <= math.sqrt(r)
    return inside


def icon(size, samples=6):
    swatches = [rounded_square(0.06, 0.06, 0.38, 0.09), rounded_square(0.56, 0.06, 0.38, 0.09),
                rounded_square(0.06, 0.56, 0.38, 0.09)]
    star = sparkle(0.75, 0.75, 0.26)
    pixels = []
    for py in range(size):
        for px in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    if any(s(x, y) for s in swatches) or star(x, y):
                        hits += 1
            pixels.append((0, 0, 0, int(round(255 * hits / (samples * samples)))))
    return pixels


def main():
    write_png(os.path.join(ROOT, "core", "SampleImageForThumbnails.png"), 256, 256, sample_image())
    for size, suffix in ((16, ""), (32, "@2x")):
        write_png(os.path.join(ROOT, "app", "StylePresets%s.png" % suffix), size, size, icon(size))


if __name__ == "__main__":
    main()
