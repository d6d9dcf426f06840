#!/usr/bin/env python3
"""Draws the start-up window's images into resources/app: the ten layers of the application
icon (stacked in order they give the icon), the title's letters and digits (black masks, tinted
when drawn), and the section and assistant icons (black on transparent at 1x and 2x, tinted
with the accent colour when drawn). Needs ImageMagick's `convert` and the League Spartan font.
Run again after changing a shape; the PNGs are committed."""
import os, struct, subprocess, tempfile, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "app")
FONT = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"


def convert(*args):
    subprocess.run(["convert", *args], check=True)


# --- The application icon, a grid of ten units on a 1024-pixel canvas

ICON = 1024
MARGIN = 100            # room for the background's shadow and the icon's rounding
SIDE = ICON - 2 * MARGIN
U = SIDE / 10.0
RADIUS = SIDE * 0.18
BAR = "#191919"
CREAM = "#f5f2ea"


def box(x0, y0, x1, y1):
    # On whole pixels, so fields and bars meet without a seam.
    return tuple(int(round(MARGIN + v * U)) for v in (x0, y0, x1, y1))


# The bars divide the square into six cells; the cells are the six shapes, so the dark board
# below them only shows through the bars.
MAIN_BARS = [box(6, 0, 7, 10), box(0, 6, 10, 7)]
SMALL_BARS = [box(2.5, 7, 3.1, 10), box(7, 3, 10, 3.6)]
CELLS = [
    (box(0, 0, 6, 6), "#d62828"),        # red
    (box(7, 7, 10, 10), "#1e50aa"),      # blue
    (box(0, 7, 2.5, 10), "#f0c828"),     # yellow
    (box(7, 0, 10, 3), CREAM),
    (box(7, 3.6, 10, 6), CREAM),
    (box(3.1, 7, 6, 10), CREAM),
]


def rect_draw(rects, colour):
    ops = ["+antialias", "-fill", colour]
    for x0, y0, x1, y1 in rects:
        ops += ["-draw", "rectangle %d,%d %d,%d" % (x0, y0, x1 - 1, y1 - 1)]
    return ops


def rounded_mask(path, inset=0, antialias=True):
    convert("-size", "%dx%d" % (ICON, ICON), "xc:none", "-antialias" if antialias else "+antialias", "-fill", "white",
            "-draw", "roundrectangle %d,%d %d,%d %d,%d" % (MARGIN + inset, MARGIN + inset, ICON - MARGIN - 1 - inset,
                                                            ICON - MARGIN - 1 - inset, RADIUS - inset, RADIUS - inset),
            path)


def icon_layer(name, ops):
    """Draws ops on a transparent canvas and clips the result to the rounded square."""
    path = os.path.join(OUT, name + ".png")
    with tempfile.TemporaryDirectory() as tmp:
        mask = os.path.join(tmp, "mask.png")
        rounded_mask(mask)
        drawn = os.path.join(tmp, "drawn.png")
        convert("-size", "%dx%d" % (ICON, ICON), "xc:none", *ops, drawn)
        convert(drawn, mask, "-compose", "DstIn", "-composite", "-strip", "PNG32:" + path)


def shade_layer(name):
    """A soft shade inside each field, kept where the fields are opaque, so the finished icon
    hides it completely."""
    path = os.path.join(OUT, name + ".png")
    with tempfile.TemporaryDirectory() as tmp:
        soft = os.path.join(tmp, "soft.png")
        inset = [(x0 + 24, y0 + 24, x1 - 24, y1 - 24) for (x0, y0, x1, y1), _ in CELLS]
        convert("-size", "%dx%d" % (ICON, ICON), "xc:none", *rect_draw(inset, "#00000080"), "-channel", "A",
                "-blur", "0x14", "+channel", soft)
        fields = os.path.join(tmp, "fields.png")
        convert("-size", "%dx%d" % (ICON, ICON), "xc:none", *rect_draw([r for r, _ in CELLS], "white"), fields)
        inner = os.path.join(tmp, "inner.png")
        rounded_mask(inner, inset=6, antialias=False)
        convert(soft, fields, "-compose", "DstIn", "-composite", inner, "-compose", "DstIn", "-composite", "-strip",
                "PNG32:" + path)


def icon_layers():
    icon_layer("AppIcon_Background", rect_draw([box(0, 0, 10, 10)], BAR))
    icon_layer("AppIcon_Lines", rect_draw(MAIN_BARS, BAR))
    # The shade the fields cast while they settle; once every field is in place it is hidden.
    shade_layer("AppIcon_BirdShadow")
    for index, (r, colour) in enumerate(CELLS, start=1):
        icon_layer("AppIcon_Shape%d" % index, rect_draw([r], colour))
    icon_layer("AppIcon_Lines2", rect_draw(SMALL_BARS, BAR))


# --- The title: one black mask per character, at 1x and 2x

LETTER_POINTS = 46


def letter(character, name):
    for scale, suffix in ((1, ""), (2, "@2x")):
        convert("-background", "none", "-fill", "black", "-font", FONT, "-pointsize", str(LETTER_POINTS * scale),
                "label:" + character, "-strip", os.path.join(OUT, name + suffix + ".png"))


def title_letters():
    for character in "Mondrel":
        letter(character, "StartupWindowLetters_" + character)
    # The title ends with the major version; every digit is drawn so the title follows the
    # version the build carries.
    for digit in "0123456789":
        letter(digit, "StartupWindowLetters_" + digit)


def beta_badge():
    # A tilted label for test releases: white capitals on an orange band (the view tilts it).
    for scale, suffix in ((1, ""), (2, "@2x")):
        convert("-size", "%dx%d" % (100 * scale, 60 * scale), "xc:none", "-fill", "#f08a24",
                "-draw", "roundrectangle %d,%d %d,%d %d,%d" % (4 * scale, 16 * scale, 96 * scale - 1, 44 * scale - 1, 6 * scale, 6 * scale),
                "-fill", "white", "-font", FONT, "-pointsize", str(18 * scale), "-gravity", "center",
                "-annotate", "+0+%d" % (1 * scale), "BETA", "-strip", "PNG32:" + os.path.join(OUT, "StartupWindowBeta" + suffix + ".png"))


# --- Section and assistant icons: monochrome, 32 points, drawn as coverage masks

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


STROKE = 0.06


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def outline(x0, y0, x1, y1, w=STROKE):
    return minus(rect(x0, y0, x1, y1), rect(x0 + w, y0 + w, x1 - w, y1 - w))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w=STROKE):
    return lambda x, y: (r - w / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + w / 2) ** 2


def segment(ax, ay, bx, by, w=STROKE):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (w / 2) ** 2
    return inside


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def sheet_with_fold(x0, y0, x1, y1, fold):
    corner = [(x1 - fold, y0), (x1, y0 + fold)]
    body = polygon([(x0, y0), corner[0], corner[1], (x1, y1), (x0, y1)])
    inner = polygon([(x0 + STROKE, y0 + STROKE), (corner[0][0] - STROKE * 0.4, y0 + STROKE),
                     (x1 - STROKE, corner[1][1] + STROKE * 0.4), (x1 - STROKE, y1 - STROKE), (x0 + STROKE, y1 - STROKE)])
    return union(minus(body, inner), segment(*corner[0], corner[0][0], corner[1][1]),
                 segment(corner[0][0], corner[1][1], *corner[1]))


def sparkle(cx, cy, r):
    return polygon([(cx, cy - r), (cx + r * 0.22, cy - r * 0.22), (cx + r, cy), (cx + r * 0.22, cy + r * 0.22),
                    (cx, cy + r), (cx - r * 0.22, cy + r * 0.22), (cx - r, cy), (cx - r * 0.22, cy - r * 0.22)])


def clock_hands():
    return union(segment(0.56, 0.56, 0.56, 0.36), segment(0.56, 0.56, 0.7, 0.64))


ICONS = {
    # A sheet with a folded corner and a plus.
    "StartupWindow_NewDocumentIcon": union(sheet_with_fold(0.2, 0.1, 0.8, 0.9, 0.2),
                                           segment(0.5, 0.42, 0.5, 0.72), segment(0.35, 0.57, 0.65, 0.57)),
    # A framed picture: a hill and a sun, the finished work.
    "StartupWindow_ShowcaseIcon": union(outline(0.1, 0.2, 0.9, 0.8),
                                        minus(polygon([(0.16, 0.74), (0.42, 0.44), (0.62, 0.64), (0.72, 0.54), (0.84, 0.68), (0.84, 0.74)]),
                                              rect(0, 0.8, 1, 1)),
                                        circle(0.7, 0.36, 0.07)),
    # A capital A and a lower-case a beside it.
    "StartupWindow_TypographySuggestionsIcon": union(segment(0.12, 0.82, 0.34, 0.18, 0.08), segment(0.34, 0.18, 0.56, 0.82, 0.08),
                                                     segment(0.21, 0.6, 0.47, 0.6, 0.07),
                                                     ring(0.74, 0.66, 0.13, 0.07), segment(0.87, 0.5, 0.87, 0.82, 0.07)),
    # A sheet behind a clock: documents used lately.
    "StartupWindow_RecentDocumentsIcon": union(minus(sheet_with_fold(0.12, 0.08, 0.62, 0.78, 0.16), circle(0.56, 0.56, 0.3)),
                                               ring(0.56, 0.56, 0.25), clock_hands()),
    # Three sparkles: a picture made from a description.
    "StartupWindow_MLContentGenerationIcon": union(sparkle(0.4, 0.56, 0.32), sparkle(0.78, 0.22, 0.14), sparkle(0.8, 0.78, 0.1)),
    # A curve with its two end points and their handles: a picture turned into paths.
    "StartupWindow_VectorizationIcon": union(
        lambda x, y: abs(y - (0.72 - 1.6 * (x - 0.2) * (0.8 - x) * 1.6)) <= STROKE / 2 * 1.4 and 0.2 <= x <= 0.8,
        rect(0.12, 0.64, 0.28, 0.8), rect(0.72, 0.64, 0.88, 0.8),
        segment(0.2, 0.72, 0.2, 0.3), segment(0.8, 0.72, 0.8, 0.3), circle(0.2, 0.26, 0.06), circle(0.8, 0.26, 0.06)),
    # The configurable presets' categories (the start-up window names them by category identifier).
    # A business card: the card, a round portrait and two lines of text.
    "StartupWindow_PresetCategory_BusinessCard": union(outline(0.08, 0.24, 0.92, 0.76), ring(0.3, 0.5, 0.1),
                                                       segment(0.48, 0.44, 0.8, 0.44), segment(0.48, 0.58, 0.72, 0.58)),
    # A logo: a ring around a triangle.
    "StartupWindow_PresetCategory_Logo": union(ring(0.5, 0.5, 0.38),
                                               minus(polygon([(0.5, 0.3), (0.7, 0.66), (0.3, 0.66)]),
                                                     polygon([(0.5, 0.42), (0.6, 0.6), (0.4, 0.6)]))),
    # A folded greeting card with a heart on its front.
    "StartupWindow_PresetCategory_Card": union(outline(0.26, 0.12, 0.74, 0.88), segment(0.26, 0.12, 0.12, 0.22),
                                               segment(0.12, 0.22, 0.12, 0.86), segment(0.12, 0.86, 0.26, 0.88),
                                               lambda x, y: ((x - 0.5) ** 2 + (y - 0.5 + 0.55 * abs(x - 0.5) ** 0.9) ** 2 <= 0.018)),
    # Two photographs, one over the other.
    "StartupWindow_PresetCategory_Photo": union(outline(0.08, 0.14, 0.7, 0.62),
                                                minus(outline(0.3, 0.38, 0.92, 0.86), rect(0.08, 0.14, 0.7, 0.62)),
                                                polygon([(0.14, 0.56), (0.32, 0.34), (0.46, 0.48), (0.54, 0.4), (0.64, 0.52), (0.64, 0.56)]),
                                                circle(0.52, 0.26, 0.05)),
}


def section_icons():
    for name, shape in ICONS.items():
        png(os.path.join(OUT, name + ".png"), 32, 32, render(shape, 32))
        png(os.path.join(OUT, name + "@2x.png"), 64, 64, render(shape, 64))


if __name__ == "__main__":
    icon_layers()
    title_letters()
    beta_badge()
    section_icons()
