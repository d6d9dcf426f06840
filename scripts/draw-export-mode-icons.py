#!/usr/bin/env python3
# Draws the export sheet's mode icons (resources/core/Export_*Icon.png and @2x): monochrome
# masks, since the sheet tints every icon with the line-artwork colour and only the alpha
# survives. Each is a page (a folder for PNG layers, a stack of pages for batch export) with
# the format's letters cut out of a label that sticks out on both sides.
#
#   python3 scripts/draw-export-mode-icons.py [resources/core]
import math, os, struct, sys, zlib

def png(path, w, h, alpha):
    rows = []
    for y in range(h):
        rows.append(b'\x00' + b''.join(struct.pack('BBBB', 30, 30, 30, alpha(x, y)) for x in range(w)))
    def chunk(t, d):
        return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))

# 5 x 7 letters (I is 3 wide), rows top first.
FONT = {
    'P': ['11110', '10001', '10001', '11110', '10000', '10000', '10000'],
    'N': ['10001', '11001', '10101', '10011', '10001', '10001', '10001'],
    'G': ['01110', '10001', '10000', '10111', '10001', '10001', '01111'],
    'J': ['00111', '00010', '00010', '00010', '00010', '10010', '01100'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'H': ['10001', '10001', '10001', '11111', '10001', '10001', '10001'],
    'I': ['111', '010', '010', '010', '010', '010', '111'],
    'F': ['11111', '10000', '10000', '11110', '10000', '10000', '10000'],
    'D': ['11110', '10001', '10001', '10001', '10001', '10001', '11110'],
    'S': ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    'V': ['10001', '10001', '10001', '10001', '10001', '01010', '00100'],
}

def text_cells(text, top):
    # The lit cells of the text, centred on x = 16, each a unit square in 32-point space.
    width = sum(len(FONT[c][0]) for c in text) + len(text) - 1
    x = 16 - width / 2
    x = math.floor(x)
    cells = set()
    for c in text:
        glyph = FONT[c]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == '1':
                    cells.add((x + col, top + row))
        x += len(glyph[0]) + 1
    return cells

def folded_page(px, py, left=6, top=2, right=26, bottom=30, size=6):
    if not (left <= px <= right and top <= py <= bottom):
        return False
    cx, cy = right - size, top + size
    if px >= cx and py <= cy:
        # Inside the corner square: u along x, v down y, both 0...size.
        u, v = px - cx, py - top
        if u > v:  # beyond the cut: nothing
            return False
        # The folded flap: the lower-left triangle of the square, kept apart by a gap.
        return u < v - 1.4
    return True

def label(text, top=16, bottom=25, left=3, right=29):
    cells = text_cells(text, top + 1)
    def inside(px, py):
        return left <= px <= right and top <= py <= bottom
    def cut(px, py):
        return (math.floor(px), math.floor(py)) in cells
    return inside, cut

def document_icon(text):
    inside_label, cut = label(text)
    def f(px, py):
        if inside_label(px, py):
            # A one-point gap keeps the label apart from the page above and below it.
            return not cut(px, py)
        near_label = 15 <= py < 16 or 25 < py <= 26
        return folded_page(px, py) and not near_label
    return f

def folder_icon(text):
    inside_label, cut = label(text, top=17, bottom=26)
    def folder(px, py):
        tab = 3 <= px <= 14 and 5 <= py <= 9 and not (px > 12 and py < 5 + (px - 12))
        body = 3 <= px <= 29 and 8 <= py <= 29
        return tab or body
    def f(px, py):
        if inside_label(px, py):
            return not cut(px, py)
        if 16 <= py < 17 or 26 < py <= 27:
            return False
        return folder(px, py)
    return f

def batch_icon():
    # Three pages, the back ones drawn as outlines peeking out above and to the right; the
    # front one lists jobs as three cut-out lines. A gap keeps the front page apart.
    def outline(px, py, left, top, right, bottom):
        inside = left <= px <= right and top <= py <= bottom
        inner = left + 1.6 <= px <= right - 1.6 and top + 1.6 <= py <= bottom - 1.6
        return inside and not inner
    def f(px, py):
        if 4 <= px <= 22 and 10 <= py <= 30:
            return not any(7.5 <= px <= 18.5 and y <= py <= y + 2 for y in (15, 20, 25))
        if 2.6 <= px <= 23.4 and 8.6 <= py <= 31.4:
            return False
        return outline(px, py, 7, 6, 26, 27) or outline(px, py, 10, 2, 29, 23)
    return f

ICONS = {
    'Export_BatchIcon': batch_icon(),
    'Export_PNGIcon': document_icon('PNG'),
    'Export_JPGIcon': document_icon('JPG'),
    'Export_HEIFIcon': document_icon('HEIF'),
    'Export_PDFIcon': document_icon('PDF'),
    'Export_EPSIcon': document_icon('EPS'),
    'Export_SVGIcon': document_icon('SVG'),
    'Export_PSDIcon': document_icon('PSD'),
    'Export_PNGLayersIcon': folder_icon('PNG'),
}

def coverage(f, x, y, scale, samples=4):
    n = 0
    for i in range(samples):
        for j in range(samples):
            if f((x + (i + .5) / samples) / scale, (y + (j + .5) / samples) / scale):
                n += 1
    return int(round(255 * n / (samples * samples)))

def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'core')
    for name, f in ICONS.items():
        for scale, suffix in ((1, ''), (2, '@2x')):
            size = 32 * scale
            png(os.path.join(folder, name + suffix + '.png'), size, size, lambda x, y, f=f, s=scale: coverage(f, x, y, s))

if __name__ == '__main__':
    main()
