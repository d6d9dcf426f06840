import zlib, struct, math
def png(path, w, h, px):
    raw = b''.join(b'\x00' + b''.join(struct.pack('BBBB', *px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
def ink(a): return (40, 40, 40, max(0, min(255, int(a * 255))))
def cover(f, x, y, s=4):
    n = 0
    for i in range(s):
        for j in range(s):
            if f(x + (i + .5) / s, y + (j + .5) / s): n += 1
    return n / (s * s)
S = 18
def snapping(x, y):
    # a magnet: a U of thick stroke, open at the top, with pole tips
    def f(px, py):
        cx, cy = 9, 8
        r = math.hypot(px - cx, py - cy)
        arc = py >= cy and 3.2 <= r <= 6.6
        legs = py < cy and py >= 2 and (2.4 <= px <= 5.8 or 12.2 <= px <= 15.6)
        return arc or legs
    a = cover(f, x, y)
    tip = 2 <= y < 5 and (2.4 <= x + .5 <= 5.8 or 12.2 <= x + .5 <= 15.6)
    return (200, 50, 50, int(a * 255)) if tip and a > 0 else ink(a)
def grid(x, y):
    def f(px, py):
        inb = 2 <= px <= 16 and 2 <= py <= 16
        line = any(abs(px - v) <= .6 for v in (2.6, 7.3, 11.9, 15.4)) or any(abs(py - v) <= .6 for v in (2.6, 7.3, 11.9, 15.4))
        return inb and line
    return ink(cover(f, x, y))
def labels(x, y):
    # a tag: a pentagon with a hole
    def f(px, py):
        inside = 2 <= py <= 14 and px >= 6 and px <= 16 and True
        point = py >= 2 and py <= 14 and px < 6 and px >= 1 and abs(py - 8) <= (px - 1) * 1.2 + 0
        hole = math.hypot(px - 5.5, py - 8) < 1.5
        return (inside or point) and not hole
    return ink(cover(f, x, y + 1))
base = '/work/wt/i33/resources/app/'
for name, f in (('Snapping', snapping), ('Grid', grid), ('Labels', labels)):
    png(base + name + '.png', S, S, f)
    png(base + name + '@2x.png', 2 * S, 2 * S, lambda x, y, f=f: f(x / 2, y / 2))
def checker(x, y):
    c = 255 if ((x // 8) + (y // 8)) % 2 == 0 else 204
    return (c, c, c, 255)
png(base + 'CheckerboardBackground.png', 16, 16, checker)
