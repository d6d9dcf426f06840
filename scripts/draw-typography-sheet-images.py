#!/usr/bin/env python3
# Draws the name-typography assistant's template images into resources/app (1x and @2x):
# the next and back arrows beside the pages (32 x 96 points: a thin chevron centred in height)
# and the remove-all button of the letter fields (16 x 16: a disc with a cross cut out). Black
# masks; the assistant tints them with the appearance's label colour, so only alpha counts.
#
#   python3 scripts/draw-typography-sheet-images.py [resources/app]
import math, os, struct, sys, zlib

def png(path, w, h, alpha):
    rows = []
    for y in range(h):
        rows.append(b'\x00' + b''.join(struct.pack('BBBB', 0, 0, 0, alpha(x, y)) for x in range(w)))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))

def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))

def supersampled(scale, inside):
    # 4 x 4 samples a pixel, in point coordinates.
    def alpha(x, y):
        hits = 0
        for sy in range(4):
            for sx in range(4):
                if inside((x + (sx + 0.5) / 4) / scale, (y + (sy + 0.5) / 4) / scale):
                    hits += 1
        return int(round(255 * hits / 16))
    return alpha

def chevron(pointing_right):
    # Two strokes 3 points wide meeting at the tip, 40 points tall, in a 32 x 96 box.
    tip_x, back_x = (22, 10) if pointing_right else (10, 22)
    def inside(x, y):
        d = min(segment_distance(x, y, back_x, 28, tip_x, 48), segment_distance(x, y, tip_x, 48, back_x, 68))
        return d <= 1.5
    return inside

def remove_disc(x, y):
    cx, cy = 8, 8
    if math.hypot(x - cx, y - cy) > 7.5:
        return False
    d = min(segment_distance(x, y, 5, 5, 11, 11), segment_distance(x, y, 11, 5, 5, 11))
    return d > 1.0

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'app')
    for scale, suffix in ((1, ''), (2, '@2x')):
        png(os.path.join(out, 'TypographySuggestionsNextButton%s.png' % suffix), 32 * scale, 96 * scale,
            supersampled(scale, chevron(True)))
        png(os.path.join(out, 'TypographySuggestionsBackButton%s.png' % suffix), 32 * scale, 96 * scale,
            supersampled(scale, chevron(False)))
        png(os.path.join(out, 'TypographySuggestionsRemoveButton%s.png' % suffix), 16 * scale, 16 * scale,
            supersampled(scale, remove_disc))

if __name__ == '__main__':
    main()
