#!/usr/bin/env python3
"""Draws the built-in clipart library into resources/core/ClipartPresets/<category>/.

Every clipart is one outline of closed sub-paths in path text ("MOVE:x;y", "LINE:x;y",
"CURV:x1;y1;x2;y2;x;y", "CLOS:", each record ended by a carriage return), coordinates growing to
the right and upward, the outline's box starting at the origin. Outlines are filled with the
non-zero rule: outer shapes run counter-clockwise, holes clockwise. The drawing is
deterministic (fixed seeds), so running it again rewrites the same bytes.

Documents and the typography layouts name some files (the ornament, the five splashes and the
shapes of the clipart letter map): never rename a file once written, only add new ones. Run
again after changing a drawing:

    scripts/draw-clipart-presets.py [--preview SHEET.png]
"""
import math
import os
import random
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "core", "ClipartPresets")
K = 0.5522847498  # cubic handle length of a quarter circle


# --- Points --------------------------------------------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def mul(a, s):
    return (a[0] * s, a[1] * s)


def length(a):
    return math.hypot(a[0], a[1])


def unit(a):
    n = length(a)
    return (a[0] / n, a[1] / n) if n > 0 else (0.0, 0.0)


def polar(c, r, angle):
    return (c[0] + r * math.cos(angle), c[1] + r * math.sin(angle))


def rotate(p, angle, c=(0.0, 0.0)):
    s, co = math.sin(angle), math.cos(angle)
    x, y = p[0] - c[0], p[1] - c[1]
    return (c[0] + x * co - y * s, c[1] + x * s + y * co)


def signed_area(points):
    return 0.5 * sum(points[i - 1][0] * points[i][1] - points[i][0] * points[i - 1][1] for i in range(len(points)))


# --- Sub-paths: ("M", p), ("L", p), ("C", c1, c2, p), ("Z",) --------------------------------

def closed_from_segments(start, segments):
    return [("M", start)] + segments + [("Z",)]


def subpath_points(sub):
    """The on-curve points and a dense sampling of the curves, for area and preview."""
    out = []
    current = None
    for element in sub:
        if element[0] in ("M", "L"):
            current = element[1]
            out.append(current)
        elif element[0] == "C":
            c1, c2, p = element[1], element[2], element[3]
            for i in range(1, 9):
                t = i / 8
                u = 1 - t
                out.append((u * u * u * current[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p[0],
                            u * u * u * current[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p[1]))
            current = p
    return out


def reversed_subpath(sub):
    """The same closed outline run the other way."""
    start = sub[0][1]
    pieces = []  # (from, element) pairs
    current = start
    for element in sub[1:]:
        if element[0] == "L":
            pieces.append((current, ("L",)))
            current = element[1]
        elif element[0] == "C":
            pieces.append((current, ("C", element[1], element[2])))
            current = element[3]
    if current != start:
        pieces.append((current, ("L",)))
    # Walk back from the start (also the end): each piece runs to where it began.
    out = [("M", start)]
    for begin, kind in reversed(pieces):
        if kind[0] == "L":
            out.append(("L", begin))
        else:
            out.append(("C", kind[2], kind[1], begin))
    out.append(("Z",))
    return out


def oriented(sub, counter_clockwise=True):
    area = signed_area(subpath_points(sub))
    return sub if (area > 0) == counter_clockwise else reversed_subpath(sub)


def outer(sub):
    return oriented(sub, True)


def hole(sub):
    return oriented(sub, False)


def transformed(subs, f):
    out = []
    for sub in subs:
        s = []
        for element in sub:
            if element[0] == "Z":
                s.append(element)
            else:
                s.append((element[0],) + tuple(f(p) for p in element[1:]))
        out.append(s)
    return out


def mirrored_x(subs):
    """Mirrored about x = 0, with the outline direction kept."""
    return [reversed_subpath(s) for s in transformed(subs, lambda p: (-p[0], p[1]))]


# --- Shapes --------------------------------------------------------------------------------

def polygon(points):
    return outer([("M", points[0])] + [("L", p) for p in points[1:]] + [("Z",)])


def smooth_closed(points):
    """A closed curve through the points (Catmull-Rom turned into cubic pieces)."""
    n = len(points)
    segments = []
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = add(p1, mul(sub(p2, p0), 1 / 6))
        c2 = sub(p2, mul(sub(p3, p1), 1 / 6))
        segments.append(("C", c1, c2, p2))
    return outer(closed_from_segments(points[0], segments))


def arc_segments(c, r, a0, a1):
    """Cubic pieces of the circle arc from angle a0 to a1 (either direction), no move."""
    count = max(1, int(math.ceil(abs(a1 - a0) / (math.pi / 2) - 1e-9)))
    step = (a1 - a0) / count
    h = 4 / 3 * math.tan(step / 4) * r
    out = []
    for i in range(count):
        s, e = a0 + i * step, a0 + (i + 1) * step
        p0, p1 = polar(c, r, s), polar(c, r, e)
        c1 = add(p0, (-h * math.sin(s), h * math.cos(s)))
        c2 = sub(p1, (-h * math.sin(e), h * math.cos(e)))
        out.append(("C", c1, c2, p1))
    return out


def circle(c, r):
    return outer(closed_from_segments(polar(c, r, 0), arc_segments(c, r, 0, 2 * math.pi)))


def ellipse(c, rx, ry, angle=0.0):
    return transformed([circle((0, 0), 1)], lambda p: add(c, rotate((p[0] * rx, p[1] * ry), angle)))[0]


def rounded_polygon(points, radius):
    """The polygon with every corner rounded by a quarter-circle-like cubic of the given size
    (limited to a third of the shorter neighbouring edge, so corners never overlap)."""
    n = len(points)
    segments = []
    start = None
    for i in range(n):
        p, prev, nxt = points[i], points[i - 1], points[(i + 1) % n]
        d1, d2 = unit(sub(prev, p)), unit(sub(nxt, p))
        r = radius[i] if isinstance(radius, (list, tuple)) else radius
        t = min(r, length(sub(prev, p)) / 3, length(sub(nxt, p)) / 3)
        a, b = add(p, mul(d1, t)), add(p, mul(d2, t))
        if start is None:
            start = a
        else:
            segments.append(("L", a))
        segments.append(("C", add(a, mul(sub(p, a), K)), add(b, mul(sub(p, b), K)), b))
    segments.append(("L", start))
    return outer(closed_from_segments(start, segments))


def star_points(c, n, r_out, r_in, angle=math.pi / 2):
    pts = []
    for i in range(2 * n):
        pts.append(polar(c, r_out if i % 2 == 0 else r_in, angle + i * math.pi / n))
    return pts


def tapered_stroke(centre, widths):
    """A filled band along a centre line, of the given width at every centre point; a width of
    0 at an end makes a pointed tip."""
    n = len(centre)
    left, right = [], []
    for i in range(n):
        d = unit(sub(centre[min(i + 1, n - 1)], centre[max(i - 1, 0)]))
        normal = (-d[1], d[0])
        w = widths[i] / 2
        left.append(add(centre[i], mul(normal, w)))
        right.append(sub(centre[i], mul(normal, w)))
    pts = list(left)
    back = list(reversed(right))
    if widths[-1] <= 1e-9:
        back = back[1:]
    if widths[0] <= 1e-9:
        back = back[:-1]
    return smooth_closed(pts + back)


def curl(start, heading, steps, ds, curvature):
    """A centre line from its curvature along the arc length: smooth to the last point."""
    pts = [start]
    p, a = start, heading
    for i in range(steps):
        s = i / steps
        a += curvature(s) * ds
        p = add(p, (math.cos(a) * ds, math.sin(a) * ds))
        pts.append(p)
    return pts


def circle_intersection(c0, r0, c1, r1, upper=True):
    d = length(sub(c1, c0))
    a = (r0 * r0 - r1 * r1 + d * d) / (2 * d)
    h = math.sqrt(max(r0 * r0 - a * a, 0.0))
    m = add(c0, mul(sub(c1, c0), a / d))
    n = unit((-(c1[1] - c0[1]), c1[0] - c0[0]))
    p1, p2 = add(m, mul(n, h)), sub(m, mul(n, h))
    return max(p1, p2, key=lambda p: p[1]) if upper else min(p1, p2, key=lambda p: p[1])


def angle_of(c, p):
    return math.atan2(p[1] - c[1], p[0] - c[0])


def ccw_span(a0, a1):
    """a1 moved to lie counter-clockwise after a0."""
    while a1 <= a0:
        a1 += 2 * math.pi
    return a1


def cw_span(a0, a1):
    while a1 >= a0:
        a1 -= 2 * math.pi
    return a1


# --- Shapes category -----------------------------------------------------------------------

def heart():
    right = [("C", (22, -72), (100, -30), (100, 32)), ("C", (100, 78), (72, 104), (46, 104)),
             ("C", (22, 104), (6, 90), (0, 72))]
    left = [("C", (-6, 90), (-22, 104), (-46, 104)), ("C", (-72, 104), (-100, 78), (-100, 32)),
            ("C", (-100, -30), (-22, -72), (0, -100))]
    return [outer(closed_from_segments((0, -100), right + left))]


def speech_bubble():
    w, h = 240.0, 150.0
    body = [(0, 30), (70, 30), (40, -28), (118, 30), (w, 30), (w, 30 + h), (0, 30 + h)]
    return [rounded_polygon(body, [34, 6, 6, 6, 34, 34, 34])]


def cloud():
    bumps = [((-70, 28), 38.0), ((-25, 62), 50.0), ((38, 70), 58.0), ((88, 30), 40.0)]
    base_y = -8.0
    seg = []
    first_c, first_r = bumps[0]
    start = (first_c[0], base_y)
    # Round left end down to the base line.
    left_end = (first_c[0] - first_r, first_c[1] - 4)
    a_start = angle_of(first_c, left_end)
    seg.append(("C", (first_c[0] - first_r * 0.75, base_y), (left_end[0], left_end[1] - 18), left_end))
    current_angle = a_start
    for i, (c, r) in enumerate(bumps):
        if i + 1 < len(bumps):
            nc, nr = bumps[i + 1]
            p = circle_intersection(c, r, nc, nr, upper=True)
            seg += arc_segments(c, r, current_angle, cw_span(current_angle, angle_of(c, p)))
            current_angle = angle_of(nc, p)
        else:
            right_end = (c[0] + r, c[1] - 4)
            seg += arc_segments(c, r, current_angle, cw_span(current_angle, angle_of(c, right_end)))
            seg.append(("C", (right_end[0], right_end[1] - 18), (c[0] + r * 0.75, base_y), (c[0], base_y)))
    seg.append(("L", start))
    # The arcs run clockwise: the outline is turned round by outer().
    return [outer(closed_from_segments(start, seg))]


def drop():
    c, r = (0.0, 0.0), 60.0
    top = (0.0, 150.0)
    a_right, a_left = math.radians(-8), math.radians(188)
    seg = arc_segments(c, r, a_left - 2 * math.pi, a_right)
    rp = polar(c, r, a_right)
    seg.append(("C", add(rp, (-8, 55)), (22, 110), top))
    lp = polar(c, r, a_left)
    seg.append(("C", (-22, 110), add(lp, (8, 55)), lp))
    return [outer(closed_from_segments(lp, seg))]


def hexagon():
    pts = [polar((0, 0), 100, math.pi / 6 + i * math.pi / 3) for i in range(6)]
    inner = [polar((0, 0), 72, math.pi / 6 + i * math.pi / 3) for i in range(6)]
    return [rounded_polygon(pts, 18), hole(rounded_polygon(inner, 12))]


def crescent():
    c0, r0 = (0.0, 0.0), 100.0
    c1, r1 = (42.0, 22.0), 84.0
    top = circle_intersection(c0, r0, c1, r1, upper=True)
    bottom = circle_intersection(c0, r0, c1, r1, upper=False)
    a0, a1 = angle_of(c0, top), angle_of(c0, bottom)
    seg = arc_segments(c0, r0, a0, ccw_span(a0, a1))
    b0, b1 = angle_of(c1, bottom), angle_of(c1, top)
    seg += arc_segments(c1, r1, b0, cw_span(b0, b1))
    return [outer(closed_from_segments(top, seg))]


def triangle():
    return [rounded_polygon([(-100, -80), (100, -80), (0, 95)], 14)]


def lightning_bolt():
    pts = [(-30, 150), (62, 150), (18, 40), (78, 40), (-46, -150), (-10, -14), (-70, -14)]
    return [rounded_polygon(pts, 4)]


def cross():
    a, b = 32.0, 100.0
    pts = [(-a, b), (a, b), (a, a), (b, a), (b, -a), (a, -a), (a, -b), (-a, -b), (-a, -a), (-b, -a), (-b, a), (-a, a)]
    return [rounded_polygon(pts, 6)]


# --- Stars category ------------------------------------------------------------------------

def five_point_star():
    return [polygon(star_points((0, 0), 5, 100, 40))]


def rounded_star():
    return [rounded_polygon(star_points((0, 0), 5, 100, 48), [14, 5] * 5)]


def six_point_star():
    return [polygon(star_points((0, 0), 6, 100, 58))]


def starburst():
    rng = random.Random(7)
    pts = []
    n = 14
    for i in range(2 * n):
        r = (100 - rng.uniform(0, 14)) if i % 2 == 0 else (62 + rng.uniform(-4, 4))
        pts.append(polar((0, 0), r, math.pi / 2 + i * math.pi / n + rng.uniform(-0.05, 0.05)))
    return [polygon(pts)]


def sparkle():
    def four_point(c, r, pinch):
        tips = [polar(c, r, math.pi / 2 * i) for i in range(4)]
        seg = []
        for i in range(4):
            a, b = tips[i], tips[(i + 1) % 4]
            seg.append(("C", add(c, mul(sub(a, c), pinch)), add(c, mul(sub(b, c), pinch)), b))
        return outer(closed_from_segments(tips[0], seg))

    return [four_point((0, 0), 100, 0.16), four_point((92, 78), 34, 0.16), four_point((-78, -88), 22, 0.16)]


def shooting_star():
    star = transformed([polygon(star_points((0, 0), 5, 56, 23))], lambda p: rotate(p, math.radians(-12)))
    subs = list(star)
    for offset, width, span in ((-26, 14, 150), (4, 18, 190), (32, 12, 130)):
        direction = math.radians(-150)
        d = (math.cos(direction), math.sin(direction))
        normal = (-d[1], d[0])
        start = add(mul(d, 44), mul(normal, offset * 0.9))
        centre = [add(start, mul(d, span * i / 20)) for i in range(21)]
        widths = [width * (1 - i / 20) ** 1.2 for i in range(21)]
        widths[0] = width * 0.8
        subs.append(tapered_stroke(centre, widths))
    return subs


# --- Arrows category -----------------------------------------------------------------------

def straight_arrow():
    pts = [(0, 22), (150, 22), (150, 60), (230, 0), (150, -60), (150, -22), (0, -22)]
    return [rounded_polygon(pts, 5)]


def up_arrow():
    # The straight arrow turned to point up: an I or an l of a typed name.
    return transformed(straight_arrow(), lambda p: (-p[1], p[0]))


def double_arrow():
    pts = [(-150, 0), (-84, 58), (-84, 22), (84, 22), (84, 58), (150, 0), (84, -58), (84, -22), (-84, -22),
           (-84, -58)]
    return [rounded_polygon(pts, 5)]


def chevrons():
    def chevron(x):
        return rounded_polygon([(x, 90), (x + 46, 90), (x + 126, 0), (x + 46, -90), (x, -90), (x + 80, 0)], 6)

    return [chevron(0), chevron(96)]


def arc_arrow(c, r, width, a0, a1, head_width, head_length):
    """A band along a circle arc from a0 to a1 (counter-clockwise) ending in an arrow head."""
    ro, ri = r + width / 2, r - width / 2
    head_angle = head_length / r
    a_end = a1 - head_angle
    seg = arc_segments(c, ro, a0, a_end)
    seg.append(("L", polar(c, r + head_width / 2, a_end)))
    seg.append(("L", polar(c, r, a1)))
    seg.append(("L", polar(c, r - head_width / 2, a_end)))
    seg.append(("L", polar(c, ri, a_end)))
    seg += arc_segments(c, ri, a_end, a0)
    return outer(closed_from_segments(polar(c, ro, a0), seg))


def curved_arrow():
    return [arc_arrow((0, 0), 110, 36, math.radians(200), math.radians(355), 96, 62)]


def cycle_arrows():
    return [arc_arrow((0, 0), 90, 28, math.radians(a), math.radians(a + 150), 76, 46) for a in (20, 200)]


def swoosh_arrow():
    centre = curl((0, 0), math.radians(10), 60, 4.2, lambda s: 0.9 * math.sin(math.pi * 2 * s) / 100 * 1.6)
    widths = [34 * (0.15 + 0.85 * (i / 60) ** 0.6) for i in range(61)]
    body = tapered_stroke(centre, widths)
    end, before = centre[-1], centre[-4]
    d = unit(sub(end, before))
    normal = (-d[1], d[0])
    head = polygon([add(end, mul(normal, 48)), add(end, mul(d, 70)), sub(end, mul(normal, 48)),
                    add(end, mul(d, -6))])
    return [body, head]


# --- Badges category -----------------------------------------------------------------------

def scalloped_circle(c, r, count, depth):
    pts = []
    for i in range(count * 6):
        a = i * 2 * math.pi / (count * 6)
        pts.append(polar(c, r - depth * (1 - abs(math.cos(a * count / 2))), a))
    return smooth_closed(pts)


def seal():
    return [scalloped_circle((0, 0), 100, 18, 10), hole(circle((0, 0), 74)), circle((0, 0), 66),
            hole(polygon(star_points((0, 0), 5, 48, 20)))]


def shield():
    def outline(scale):
        pts = [(0, 120), (40, 108), (92, 116), (96, 40), (72, -50), (0, -110), (-72, -50), (-96, 40), (-92, 116),
               (-40, 108)]
        return [(x * scale, y * scale + (1 - scale) * 10) for x, y in pts]

    return [smooth_closed(outline(1.0)), hole(smooth_closed(outline(0.78))), smooth_closed(outline(0.66))]


def ribbon_banner():
    """An arched banner with notched tails folded behind its ends; the gaps between them show
    the folds in a single colour."""
    def arch(x, y):
        return y + 30 * (1 - (x / 150) ** 2)

    top = [(x, arch(x, 38)) for x in range(-150, 151, 15)]
    bottom = [(x, arch(x, -38)) for x in range(150, -151, -15)]
    subs = [smooth_band(top, bottom)]
    for side in (-1, 1):
        x0, y_top = side * 160, arch(150, -38) + 40
        tail = [(x0, y_top), (x0 + side * 78, y_top), (x0 + side * 52, y_top - 38), (x0 + side * 78, y_top - 76),
                (x0 - side * 30, y_top - 76), (x0 - side * 30, y_top - 52), (x0, y_top - 52)]
        subs.append(rounded_polygon(tail, 3))
    return subs


def smooth_band(top, bottom):
    """A closed outline from a top edge (left to right) and a bottom edge (right to left), each
    a smooth curve, joined by straight ends."""
    def smooth_open(points):
        seg = []
        n = len(points)
        for i in range(n - 1):
            p0, p1, p2, p3 = points[max(i - 1, 0)], points[i], points[i + 1], points[min(i + 2, n - 1)]
            seg.append(("C", add(p1, mul(sub(p2, p0), 1 / 6)), sub(p2, mul(sub(p3, p1), 1 / 6)), p2))
        return seg

    seg = smooth_open(top) + [("L", bottom[0])] + smooth_open(bottom) + [("L", top[0])]
    return outer(closed_from_segments(top[0], seg))


def rosette():
    subs = []
    for side in (-1, 1):
        a = math.radians(-90 + side * 22)
        d = (math.cos(a), math.sin(a))
        normal = (-d[1], d[0])
        base = mul(d, 40)
        end = mul(d, 190)
        pts = [add(base, mul(normal, 28)), add(end, mul(normal, 28)), add(end, mul(d, -30)),
               sub(end, mul(normal, 28)), sub(base, mul(normal, 28))]
        subs.append(rounded_polygon(pts, 3))
    subs += [scalloped_circle((0, 0), 100, 16, 12), hole(circle((0, 0), 70)), circle((0, 0), 60)]
    return subs


def stamp():
    pts = []
    n = 36
    for i in range(2 * n):
        pts.append(polar((0, 0), 100 if i % 2 == 0 else 90, i * math.pi / n))
    return [polygon(pts), hole(circle((0, 0), 76)), circle((0, 0), 68), hole(circle((0, 0), 60)),
            circle((0, 0), 30)]


def tag():
    pts = [(-120, 0), (-72, 60), (120, 60), (120, -60), (-72, -60)]
    return [rounded_polygon(pts, [14, 10, 16, 16, 10]), hole(circle((-70, 0), 14))]


# --- Ornaments category --------------------------------------------------------------------

CURL_LENGTH = 144.0


def scroll_curvature(along, wave_length):
    """A gentle wave over the first part, then a curl that tightens to its end."""
    if along < wave_length:
        return 0.004 * math.sin(2 * math.pi * along / wave_length)
    u = min((along - wave_length) / CURL_LENGTH, 1.0)
    return 0.012 + 0.065 * u ** 1.5


def scroll(start, heading, length, width, turn=1.0):
    """A tapering stroke that runs on gently and ends in a curl of the same size whatever its
    length."""
    steps = 120
    wave_length = max(length - CURL_LENGTH, 0.0)
    centre = curl(start, heading, steps, length / steps, lambda s: turn * scroll_curvature(s * length, wave_length))
    widths = [width * (1 - (i / steps) ** 1.6) ** 0.8 for i in range(steps + 1)]
    widths[-1] = 0.0
    return centre, tapered_stroke(centre, widths)


def scroll_half():
    """The right half of a flourish divider: a wave leaving the centre and ending in a curl that
    turns up, with a lesser curl turning down off it."""
    main, outline = scroll((16, 0), math.radians(-2), 470, 14)
    _branch, branch_outline = scroll(main[62], math.radians(-22), 170, 8, turn=-0.8)
    return [outline, branch_outline]


def flourish_divider():
    right = scroll_half()
    left = mirrored_x(right)
    diamond = rounded_polygon([(0, 20), (28, 0), (0, -20), (-28, 0)], 4)
    return [diamond] + right + left


def laurel():
    subs = []
    c, r = (0.0, 0.0), 100.0
    for side in (-1, 1):
        a0, a1 = math.radians(-80), math.radians(60)
        steps = 40
        stem = []
        for i in range(steps + 1):
            a = a0 + (a1 - a0) * i / steps
            p = polar(c, r, a)
            stem.append((side * p[0], p[1]))
        widths = [7 * (1 - i / steps) + 1.5 for i in range(steps + 1)]
        widths[-1] = 0.0
        subs.append(tapered_stroke(stem, widths))
        leaves = 8
        for k in range(leaves):
            t = (k + 0.7) / (leaves + 0.2)
            a = a0 + (a1 - a0) * t
            p = polar(c, r, a)
            tangent = a + math.pi / 2
            size = 30 - 10 * t
            for out_side in (1, -1):
                lean = tangent - out_side * math.radians(38)
                leaf_c = polar(p, size * 0.55, lean)
                leaf = ellipse(leaf_c, size * 0.58, size * 0.22, lean)
                subs.append(transformed([leaf], lambda q, s=side: (s * q[0], q[1]))[0])
        tip = polar(c, r, a1 + 0.05)
        top_leaf = ellipse(polar(tip, 14, a1 + math.pi / 2), 18, 7, a1 + math.pi / 2)
        subs.append(transformed([top_leaf], lambda q, s=side: (s * q[0], q[1]))[0])
    return [outer(s) for s in subs]


def corner_flourish():
    """Scrolls leaving a corner along both its edges and curling into it, with a lesser curl
    off each and a bud on the diagonal."""
    main, along_x = scroll((16, 0), 0.0, 320, 13)
    _branch, sprig = scroll(main[62], math.radians(40), 110, 7, turn=0.8)
    half = [along_x, sprig]
    other = [reversed_subpath(s) for s in transformed(half, lambda p: (p[1], p[0]))]
    bud = transformed([drop()[0]], lambda p: rotate((p[0] * 0.22, p[1] * 0.22), math.radians(-45), (0, 0)))[0]
    bud = transformed([bud], lambda p: add(p, (34, 34)))[0]
    return half + other + [bud, rounded_polygon([(0, 20), (20, 0), (0, -20), (-20, 0)], 3)]


def leaf():
    tip, base = (0.0, 150.0), (0.0, 0.0)
    seg = [("C", (70, 20), (80, 110), tip), ("C", (-80, 110), (-70, 20), base)]
    body = outer(closed_from_segments(base, seg))
    vein_centre = [(0, 14 + 118 * i / 24) for i in range(25)]
    vein = hole(tapered_stroke(vein_centre, [6 * (1 - i / 24) for i in range(25)]))
    stem = tapered_stroke([(0, 10), (-4, -12), (-14, -34), (-28, -50)], [8, 7, 6, 0])
    subs = [body, vein, stem]
    for k in range(3):
        y = 40 + 30 * k
        for side in (-1, 1):
            centre = [(side * 4 * i, y + 3.0 * i * 1.0) for i in range(8)]
            subs.append(hole(tapered_stroke(centre, [4 * (1 - i / 7) for i in range(8)])))
    return subs


def line_divider():
    subs = []
    for side in (-1, 1):
        centre = [(side * (34 + 200 * i / 30), 0) for i in range(31)]
        widths = [22 * (1 - i / 30) ** 1.3 for i in range(31)]
        subs.append(outer(tapered_stroke(centre, widths)))
    subs.append(rounded_polygon([(0, 26), (26, 0), (0, -26), (-26, 0)], 4))
    for side in (-1, 1):
        subs.append(circle((side * 38, 0), 8))
    return subs


# --- Splashes category ---------------------------------------------------------------------

def splash(seed, arms, droplets, roughness):
    rng = random.Random(seed)
    waves = [(k, rng.uniform(0, 2 * math.pi), rng.uniform(0.02, 0.06) * roughness / k ** 0.6) for k in range(2, 9)]
    arm_list = []
    for i in range(arms):
        a = (i + rng.uniform(-0.3, 0.3)) * 2 * math.pi / arms
        arm_list.append((a, rng.uniform(0.2, 0.6), rng.uniform(0.07, 0.14)))

    def radius(a):
        r = 1.0 + sum(amp * math.sin(k * a + phase) for k, phase, amp in waves)
        for centre, height, width in arm_list:
            d = math.atan2(math.sin(a - centre), math.cos(a - centre))
            r += height * math.exp(-(d / width) ** 2)
        return 60 * r

    n = 180
    pts = [polar((0, 0), radius(2 * math.pi * i / n), 2 * math.pi * i / n) for i in range(n)]
    subs = [smooth_closed(pts)]
    placed = []
    for i in range(droplets):
        for _attempt in range(40):
            a = rng.uniform(0, 2 * math.pi)
            size = rng.uniform(4, 11)
            dist = radius(a) + size + rng.uniform(8, 34)
            c = polar((0, 0), dist, a)
            if all(length(sub(c, q)) > size + s + 6 for q, s in placed) and \
                    all(length(sub(c, polar((0, 0), radius(b), b))) > size + 5 for b in
                        [a + j * 0.05 for j in range(-8, 9)]):
                placed.append((c, size))
                subs.append(ellipse(c, size, size * rng.uniform(0.75, 1.0), a))
                break
    return subs


# --- The library ---------------------------------------------------------------------------

LIBRARY = {
    "Shapes": {
        "Heart": heart,
        "Speech Bubble": speech_bubble,
        "Cloud": cloud,
        "Drop": drop,
        "Hexagon Frame": hexagon,
        "Crescent Moon": crescent,
        # Letter-like shapes the typography layouts put in place of letters (A, Z, X, +).
        "Triangle": triangle,
        "Lightning Bolt": lightning_bolt,
        "Cross": cross,
    },
    "Stars": {
        "Five-Pointed Star": five_point_star,
        "Rounded Star": rounded_star,
        "Six-Pointed Star": six_point_star,
        "Starburst": starburst,
        "Sparkles": sparkle,
        "Shooting Star": shooting_star,
    },
    "Arrows": {
        "Straight Arrow": straight_arrow,
        "Double Arrow": double_arrow,
        "Chevrons": chevrons,
        "Curved Arrow": curved_arrow,
        "Cycle Arrows": cycle_arrows,
        "Swoosh Arrow": swoosh_arrow,
        "Up Arrow": up_arrow,
    },
    "Badges": {
        "Seal": seal,
        "Shield": shield,
        "Ribbon Banner": ribbon_banner,
        "Rosette": rosette,
        "Stamp": stamp,
        "Tag": tag,
    },
    "Ornaments": {
        # Placed under a name as a divider by the typography layouts.
        "553766C5-EFB6-46FD-AA07-7DFCF64C6D6F-23233-0002D621A14CD17C": flourish_divider,
        "Laurel Wreath": laurel,
        "Corner Flourish": corner_flourish,
        "Leaf": leaf,
        "Line Divider": line_divider,
    },
    "Splashes": {
        # The splash layouts pick among these five by name.
        "1D9DC0A8-200E-45ED-BCED-ACEAB53F49F9-97239-0000E7C35148B2C7": lambda: splash(11, 7, 6, 1.0),
        "14BBA54F-61E0-457E-8ACF-E2C1AA663174-97239-0000E7C2EEF40240": lambda: splash(23, 9, 8, 1.4),
        "F404D1E5-ABD6-4C5F-95B1-995AAEE05E9A-97239-0000E7C33D4BCE37": lambda: splash(37, 5, 5, 0.8),
        "C8BEC27B-0617-43E7-A96B-DE56363446EF-97239-0000E7C3843B001D": lambda: splash(41, 11, 9, 1.2),
        "C5359420-9A84-416E-A64F-B0D56D156590-97239-0000E7BF160A2154": lambda: splash(53, 8, 7, 1.6),
    },
}


def bounds(subs):
    xs, ys = [], []
    for s in subs:
        for element in s:
            for p in element[1:]:
                xs.append(p[0])
                ys.append(p[1])
    return min(xs), min(ys), max(xs), max(ys)


def path_text(subs):
    x0, y0, _x1, _y1 = bounds(subs)

    def number(v):
        text = "%.6f" % v
        return "0.000000" if text == "-0.000000" else text

    lines = []
    for s in subs:
        for element in s:
            kind = element[0]
            if kind == "Z":
                lines.append("CLOS:")
                continue
            coordinates = ";".join(number(p[0] - x0) + ";" + number(p[1] - y0) for p in element[1:])
            tag_name = {"M": "MOVE", "L": "LINE", "C": "CURV"}[kind]
            lines.append(tag_name + ":" + coordinates)
    return "".join(line + "\r" for line in lines)


# --- Preview: a non-zero fill of every outline on a sheet ----------------------------------

def write_png(path, width, height, gray_rows):
    raw = bytearray()
    for row in gray_rows:
        raw.append(0)
        raw += row

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def preview(path):
    cell, columns = 180, 6
    items = [(category, name, draw) for category, files in LIBRARY.items() for name, draw in files.items()]
    rows = (len(items) + columns - 1) // columns
    width, height = cell * columns, cell * rows
    pixels = [bytearray(b"\xff" * width) for _ in range(height)]
    for index, (_category, _name, draw) in enumerate(items):
        subs = draw()
        x0, y0, x1, y1 = bounds(subs)
        scale = (cell - 24) / max(x1 - x0, y1 - y0)
        ox = (index % columns) * cell + (cell - (x1 - x0) * scale) / 2
        oy = (index // columns) * cell + (cell - (y1 - y0) * scale) / 2
        edges = []
        for s in subs:
            pts = [(ox + (p[0] - x0) * scale, oy + (y1 - p[1]) * scale) for p in subpath_points(s)]
            for i in range(len(pts)):
                a, b = pts[i - 1], pts[i]
                if a[1] != b[1]:
                    edges.append((a, b))
        top = int((index // columns) * cell)
        for y in range(top, top + cell):
            yc = y + 0.5
            crossings = []
            for a, b in edges:
                if (a[1] <= yc < b[1]) or (b[1] <= yc < a[1]):
                    x = a[0] + (yc - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
                    crossings.append((x, 1 if b[1] > a[1] else -1))
            crossings.sort()
            winding = 0
            for i, (x, w) in enumerate(crossings):
                before = winding
                winding += w
                if before == 0 and winding != 0:
                    start = x
                elif before != 0 and winding == 0:
                    for px in range(max(int(start + 0.5), 0), min(int(x + 0.5), width)):
                        pixels[y][px] = 0
    write_png(path, width, height, pixels)


def main():
    for category, files in LIBRARY.items():
        folder = os.path.join(OUT, category)
        os.makedirs(folder, exist_ok=True)
        for name, draw in files.items():
            with open(os.path.join(folder, name + ".mondrelClipart"), "w", newline="") as f:
                f.write(path_text(draw()))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2])


if __name__ == "__main__":
    main()
