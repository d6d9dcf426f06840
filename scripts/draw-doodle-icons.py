#!/usr/bin/env python3
"""Draws the doodle mode's images into resources/core, black on transparent at 16 and 32 pixels
(templates, tinted where they are shown), in the style of the other tool icons: the thirteen tool
icons "DoodlePenTool" ... "DoodleFillTool", the two apply-brush buttons, the round and square
brush shapes, and "ListImagePlaceholder" (the thumbnail of an empty doodle layer). Run again
after changing a shape; the PNGs are committed."""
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


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (ax + t * dx - x) ** 2 + (ay + t * dy - y) ** 2 <= (width / 2) ** 2
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(part(x, y) for part in parts)


def cubic(p0, p1, p2, p3, width, pieces=24):
    points = []
    for i in range(pieces + 1):
        t = i / pieces
        s = 1 - t
        points.append(tuple(s * s * s * p0[k] + 3 * s * s * t * p1[k] + 3 * s * t * t * p2[k] + t * t * t * p3[k] for k in range(2)))
    return polyline(points, width)


def polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[i - 1]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def arc(cx, cy, r, start, end, width, pieces=24):
    points = [(cx + r * math.cos(start + (end - start) * i / pieces), cy + r * math.sin(start + (end - start) * i / pieces))
              for i in range(pieces + 1)]
    return polyline(points, width)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def arrow(ax, ay, bx, by, width=0.08, head=0.16):
    angle = math.atan2(by - ay, bx - ax)
    left = (bx - head * math.cos(angle - 0.6), by - head * math.sin(angle - 0.6))
    right = (bx - head * math.cos(angle + 0.6), by - head * math.sin(angle + 0.6))
    return union(segment(ax, ay, bx, by, width), polygon([(bx, by), left, right]))


W = 0.09  # the stroke width of outlines
pen_stroke = cubic((0.12, 0.8), (0.3, 0.2), (0.6, 0.95), (0.88, 0.22), 0.2)
eraser = polygon([(0.1, 0.62), (0.5, 0.22), (0.9, 0.55), (0.5, 0.95)])
eraser_outline = union(minus(eraser, polygon([(0.23, 0.62), (0.5, 0.35), (0.77, 0.56), (0.5, 0.82)])),
                       segment(0.3, 0.42, 0.7, 0.75, W))
check = polyline([(0.55, 0.78), (0.7, 0.92), (0.96, 0.6)], 0.1)

ICONS = {
    "DoodlePenTool": pen_stroke,
    "DoodleEraseTool": eraser_outline,
    "DoodleSmearTool": union(*[cubic((0.08, y), (0.35, y - 0.14), (0.6, y + 0.14), (0.92, y), W) for y in (0.28, 0.5, 0.72)]),
    "DoodlePinchTool": union(arc(0.02, 0.5, 0.36, -0.9, 0.9, W), arc(0.98, 0.5, 0.36, math.pi - 0.9, math.pi + 0.9, W),
                             circle(0.5, 0.5, 0.09)),
    "DoodlePushTool": union(ring(0.32, 0.5, 0.22, W), arrow(0.5, 0.5, 0.95, 0.5)),
    "DoodleForceTool": union(circle(0.5, 0.5, 0.14), arrow(0.5, 0.32, 0.5, 0.04), arrow(0.5, 0.68, 0.5, 0.96),
                             arrow(0.32, 0.5, 0.04, 0.5), arrow(0.68, 0.5, 0.96, 0.5)),
    "DoodleGravityTool": union(ring(0.5, 0.3, 0.2, W), arrow(0.5, 0.52, 0.5, 0.96)),
    "DoodleMoveTool": union(arrow(0.5, 0.5, 0.5, 0.04), arrow(0.5, 0.5, 0.5, 0.96), arrow(0.5, 0.5, 0.04, 0.5),
                            arrow(0.5, 0.5, 0.96, 0.5)),
    "DoodleSmoothTool": union(cubic((0.08, 0.4), (0.3, 0.05), (0.45, 0.75), (0.92, 0.3), W),
                              segment(0.08, 0.8, 0.92, 0.8, W)),
    "DoodleEdgeTool": polyline([(0.12, 0.88), (0.5, 0.14), (0.88, 0.88)], 0.11),
    "DoodleRoundEdgeTool": union(segment(0.12, 0.88, 0.12, 0.45, 0.11), arc(0.45, 0.45, 0.33, math.pi, 1.5 * math.pi, 0.11),
                                 segment(0.45, 0.12, 0.88, 0.12, 0.11)),
    "DoodleStraightTool": union(segment(0.15, 0.85, 0.85, 0.15, W), circle(0.15, 0.85, 0.11), circle(0.85, 0.15, 0.11)),
    "DoodleFillTool": union(polygon([(0.1, 0.5), (0.45, 0.15), (0.8, 0.5), (0.45, 0.85)]),
                            polygon([(0.86, 0.55), (0.96, 0.78), (0.91, 0.88), (0.81, 0.88), (0.76, 0.78)])),
    "DoodlePenApplyBrushIcon": union(cubic((0.05, 0.6), (0.2, 0.1), (0.4, 0.8), (0.6, 0.2), 0.16), check),
    "DoodleEraseApplyBrushIcon": union(lambda x, y: eraser_outline(x * 1.25, y * 1.25 - 0.05), check),
    "DoodleShapeRound": circle(0.5, 0.5, 0.42),
    "DoodleShapeRect": polygon([(0.1, 0.1), (0.9, 0.1), (0.9, 0.9), (0.1, 0.9)]),
    "ListImagePlaceholder": union(*[segment(*a, *b, 0.06) for a, b in
                                    [((0.1 + i * 0.2, 0.1), (0.2 + i * 0.2, 0.1)) for i in range(4)] +
                                    [((0.1 + i * 0.2, 0.9), (0.2 + i * 0.2, 0.9)) for i in range(4)] +
                                    [((0.1, 0.1 + i * 0.2), (0.1, 0.2 + i * 0.2)) for i in range(4)] +
                                    [((0.9, 0.1 + i * 0.2), (0.9, 0.2 + i * 0.2)) for i in range(4)]]),
}

if __name__ == "__main__":
    for name, shape in ICONS.items():
        for size, suffix in ((16, ""), (32, "@2x")):
            png(os.path.join(OUT, name + suffix + ".png"), size, size, render(shape, size))
