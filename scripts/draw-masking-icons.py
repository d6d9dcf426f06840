#!/usr/bin/env python3
"""Draws the masking sheet's seven template images into resources/app, black on transparent at 16
and 32 pixels (tinted where they are shown): the level slider's ends (a few large regions for the
coarse end, many small ones for the fine end), the radius sliders' ends (a large and a small
circle), and the shape-mode widget's three choices (hide the inside: a picture with a hole; hide
everything else: only the inside left; show the inside: an outline whose inside comes back).
The drawing helpers are those of the doodle icons' script, loaded as a module. Run again after
changing a shape; the PNGs are committed."""
import importlib.util, os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "app")

icons_module = importlib.util.spec_from_file_location("doodle_icons", os.path.join(HERE, "draw-doodle-icons.py"))
icons = importlib.util.module_from_spec(icons_module)
icons_module.loader.exec_module(icons)
union, minus, polygon, circle, segment = icons.union, icons.minus, icons.polygon, icons.circle, icons.segment

W = 0.09


def square(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def frame(x0, y0, x1, y1, width=W):
    return minus(square(x0, y0, x1, y1), square(x0 + width, y0 + width, x1 - width, y1 - width))


def dashed_frame(x0, y0, x1, y1, dashes=4, width=W):
    parts = []
    for (ax, ay, bx, by) in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
        for i in range(dashes):
            t0, t1 = (i + 0.15) / dashes, (i + 0.65) / dashes
            parts.append(segment(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1, width))
    return union(*parts)


def tiles(count, gap):
    step = 0.84 / count
    return union(*[square(0.08 + i * step + gap / 2, 0.08 + j * step + gap / 2, 0.08 + (i + 1) * step - gap / 2,
                          0.08 + (j + 1) * step - gap / 2) for i in range(count) for j in range(count)])


ICONS = {
    "ImageMaskingSheetHighToleranceIcon": tiles(2, 0.1),
    "ImageMaskingSheetLowToleranceIcon": tiles(4, 0.08),
    "ImageMaskingSheetLargeRadiusIcon": minus(circle(0.5, 0.5, 0.44), circle(0.5, 0.5, 0.44 - W)),
    "ImageMaskingSheetSmallRadiusIcon": minus(circle(0.5, 0.5, 0.2), circle(0.5, 0.5, 0.2 - W)),
    "ImageMaskingSheetMakeInvisibleIcon": minus(square(0.06, 0.06, 0.94, 0.94), circle(0.5, 0.5, 0.28)),
    "ImageMaskingSheetMakeEverythingElseInvisibleIcon": union(dashed_frame(0.06, 0.06, 0.94, 0.94), circle(0.5, 0.5, 0.28)),
    "ImageMaskingSheetMakeVisibleIcon": union(frame(0.06, 0.06, 0.94, 0.94), circle(0.5, 0.5, 0.28)),
}

if __name__ == "__main__":
    for name, shape in ICONS.items():
        for size, suffix in ((16, ""), (32, "@2x")):
            icons.png(os.path.join(OUT, name + suffix + ".png"), size, size, icons.render(shape, size))
