#!/usr/bin/env python3
"""Makes the two images of the sample drawing, both synthesised here so that their origin is clear:

  data/images/sample_photo.jpg  a colour photo: a mountain lake with a house, 480 x 360, JPEG
  data/images/sample_scan.png   a bitonal scan: an inspection stamp, 600 x 600, 1 bit a pixel

The files are committed; run this only to change them (python3 and netpbm's pnmtojpeg):
    python3 scripts/make_sample_images.py
The output is the same on every run.
"""
import math
import os
import random
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "images")


# --- noise ---------------------------------------------------------------------------------------

class Noise:
    """Smooth value noise on a lattice, summed over octaves (fractal noise), from -1 to 1."""

    def __init__(self, seed, size=256):
        rng = random.Random(seed)
        self.size = size
        self.table = [rng.uniform(-1, 1) for _ in range(size * size)]

    def value(self, x, y):
        n = self.size
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        t = self.table
        i0, i1 = int(x0) % n, int(x0 + 1) % n
        j0, j1 = (int(y0) % n) * n, (int(y0 + 1) % n) * n
        a = t[j0 + i0] + (t[j0 + i1] - t[j0 + i0]) * fx
        b = t[j1 + i0] + (t[j1 + i1] - t[j1 + i0]) * fx
        return a + (b - a) * fy

    def fractal(self, x, y, octaves=5):
        total, amplitude, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += amplitude * self.value(x, y)
            norm += amplitude
            amplitude *= 0.5
            x, y = x * 2.03 + 17.1, y * 2.03 + 5.3
        return total / norm


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp_byte(v):
    return max(0, min(255, int(round(v))))


# --- the photo -----------------------------------------------------------------------------------

W, H = 480, 360
HORIZON = 238  # the lake's far shore


def make_photo():
    clouds, ridge, hills, texture, ripples = (Noise(s) for s in (11, 23, 37, 41, 53))
    rng = random.Random(7)
    sun = (372.0, 70.0)

    def ridged(x):  # sharp crests: the folded noise
        total, amplitude, f = 0.0, 1.0, 1.0
        for _ in range(6):
            total += amplitude * (1 - abs(ridge.value(x * f, 0.5 + f)))
            amplitude *= 0.5
            f *= 2.1
        return total / 1.97

    far = [208 - 120 * ridged(x / 130.0) ** 2.2 for x in range(W)]
    mid = [196 + 12 * hills.fractal(x / 45.0, 9.5, 5) - 10 * math.exp(-((x - 420) / 60.0) ** 2) for x in range(W)]
    near = [214 + 12 * hills.fractal(x / 60.0, 3.5, 5) + 0.04 * (x - 240) for x in range(W)]
    trees = []
    for _ in range(90):
        x = rng.uniform(0, W)
        if 265 < x < 325 and rng.random() < 0.85:
            continue  # a clearing round the house
        trees.append((x, rng.uniform(8, 22), rng.uniform(3.0, 6.0), rng.uniform(0.75, 1.1)))
    trees.sort(key=lambda t: t[1])

    def sky(x, y):
        c = mix((52, 104, 190), (196, 216, 236), (y / HORIZON) ** 1.4)
        d = math.hypot(x - sun[0], y - sun[1])
        c = mix(c, (255, 246, 214), math.exp(-d / 38.0) * 0.9)
        if d < 13:
            c = (255, 252, 236)
        k = clouds.fractal(x / 110.0, y / 38.0) * 1.6 - 0.15 + 0.35 * (1 - y / 120.0)
        if k > 0:
            shade = 0.78 + 0.22 * max(0.0, 1 - clouds.value(x / 40.0, y / 14.0))  # grayer undersides
            c = mix(c, (246 * shade, 246 * shade, 250 * shade), min(1.0, k * 1.8) * (1 - y / (HORIZON * 1.1)))
        return c

    def mountain(x, y, xi):
        # Faces turned to the sun (on the right) are lit; gullies run down the faces.
        slope = (far[max(0, xi - 3)] - far[min(W - 1, xi + 3)]) / 6.0
        depth = y - far[xi]
        gully = texture.fractal(x / 5.0 + depth * 0.15 * (1 if slope > 0 else -1), y / 30.0, 4)
        light = 0.55 - 0.9 * slope * math.exp(-depth / 40.0) + 0.35 * gully
        c = mix((56, 62, 82), (146, 150, 164), light)
        snowline = 118 + 16 * texture.fractal(x / 25.0, 2.0, 4)
        if y < snowline and gully > -0.25:
            c = mix(c, mix((196, 206, 228), (250, 250, 252), light), 0.9)
        return mix(c, (168, 188, 212), min(0.6, 0.12 + depth / 180.0))  # haze thickens towards the foot

    def forest(x, y, top, dark):
        t = texture.fractal(x / 3.0, y / 2.5, 4)
        c = mix((30, 66, 40), (70, 108, 58), 0.5 + 0.7 * t)
        c = mix(c, (18, 40, 26), (y - top) / 40.0)
        return mix(c, (150, 176, 196), dark)

    def land(x, y):
        """The colour above the lake at (x, y), or None where the sky shows."""
        xi = min(W - 1, max(0, int(x)))
        if y >= near[xi]:
            t = texture.fractal(x / 9.0, y / 5.0, 4)
            c = mix((66, 106, 46), (122, 146, 70), 0.5 + 0.6 * t)
            c = mix(c, (40, 70, 36), (y - near[xi]) / 30.0)  # the slope falls into shade
            house = house_colour(x, y)
            if house:
                c = house
            for tx, th, tw, dark in trees:
                base = near[min(W - 1, max(0, int(tx)))] + th * 0.8
                top = base - th * 2.2
                if top <= y <= base:
                    half = tw * (y - top) / (base - top) * (1.0 + 0.3 * math.sin(y * 1.7 + tx))
                    if abs(x - tx) <= half:
                        g = 0.55 + 0.3 * texture.value(x / 1.5, y / 1.5) + 0.25 * (x - tx) / max(half, 1.0)
                        c = (26 * g * dark, 60 * g * dark, 34 * g * dark)
            return c
        if y >= mid[xi]:
            return forest(x, y, mid[xi], 0.35)
        if y >= far[xi]:
            return mountain(x, y, xi)
        return None

    def house_colour(x, y):
        hx, hy = 295.0, near[295] + 9
        if hx - 15 <= x <= hx + 15 and hy - 12 <= y <= hy + 2:
            if (hx - 9 <= x <= hx - 4 or hx + 3 <= x <= hx + 8) and hy - 8 <= y <= hy - 3:
                return (58, 48, 40)  # windows
            return (236, 228, 212) if x < hx + 6 else (190, 184, 170)
        if hy - 25 <= y < hy - 12 and abs(x - hx) <= 19 - (hy - 12 - y) * 1.2:
            return (190, 38, 28) if x < hx + 2 else (138, 26, 22)
        return None

    def reeds(x, y):
        """The near shore's reeds and their colour, or None."""
        edge = 322 + 9 * math.sin(x / 37.0) + 6 * texture.value(x / 6.0, 7.0) + 0.25 * max(0.0, x - 150)
        blade = texture.value(x / 1.3, 3.0)
        if y < edge - 14 * max(0.0, blade):
            return None
        g = texture.fractal(x / 1.2, y / 14.0, 3)
        return mix((128, 132, 64), (46, 62, 28), 0.45 + g)

    def pine(x, y):
        """The pine in the left foreground, lit from the right, or None."""
        if y >= 338 and abs(x - 46) <= 3.5:
            return (62, 44, 30)  # the trunk
        if not 18 <= y < 342:
            return None
        tier = ((y - 18) % 26) / 26.0  # each whorl of branches widens downwards
        half = (y - 18) / 324.0 * 52 * (0.55 + 0.45 * tier) + 3 * texture.value(x / 2.0, y / 2.0)
        if abs(x - 46) > half:
            return None
        lit = 0.5 + 0.5 * (x - 46) / max(half, 1.0)
        needles = 0.8 + 0.25 * texture.value(x / 1.4, y / 1.4)
        return (20 * needles + 22 * lit, 42 * needles + 30 * lit, 26 * needles + 14 * lit)

    pixels = bytearray()
    for y in range(H):
        for x in range(W):
            if y < HORIZON:
                c = land(x, y) or sky(x, y)
            else:
                # The lake mirrors what lies above its shore, broken by ripples, darker and bluer.
                depth = (y - HORIZON) / (H - HORIZON)
                wobble = 2.5 * ripples.value(x / 30.0, y * 1.3) * (0.3 + depth)
                my = 2 * HORIZON - y - 1 + wobble
                mx = x + 3 * ripples.value(x / 8.0, y / 1.5) * depth
                c = land(mx, my) or sky(mx, max(0.0, my))
                c = mix(c, (22, 48, 72), 0.4 + 0.4 * depth)
                glint = ripples.value(x / 3.0, y * 2.0)
                if glint > 0.75 and abs(x - sun[0]) < 30 * (1 + depth):
                    c = mix(c, (255, 244, 210), (glint - 0.75) * 3)
            c = pine(x, y) or reeds(x, y) or c
            vignette = 1 - 0.22 * (((x - W / 2) / (W / 2)) ** 2 + ((y - H / 2) / (H / 2)) ** 2)
            grain = rng.gauss(0, 3.0)
            pixels += bytes(clamp_byte(v * vignette + grain) for v in c)
    ppm = b"P6 %d %d 255\n" % (W, H) + bytes(pixels)
    jpeg = subprocess.run(["pnmtojpeg", "--quality=82", "--optimize"], input=ppm, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=True).stdout
    with open(os.path.join(OUT, "sample_photo.jpg"), "wb") as f:
        f.write(jpeg)


# --- the scan ------------------------------------------------------------------------------------

# A stroke font on a 4 x 6 grid (x right, y down): each glyph a list of polylines.
GLYPHS = {
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "D": [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.5), (2.3, 3.5)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(2, 0), (2, 6)], [(0.8, 0), (3.2, 0)], [(0.8, 6), (3.2, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1.4, 2.6), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "o": [[(1, 2.5), (3, 2.5), (4, 3.5), (4, 5), (3, 6), (1, 6), (0, 5), (0, 3.5), (1, 2.5)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2.2), (3, 3.2), (0, 3.2)]],
    "Q": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(2.4, 4.4), (4.3, 6.4)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2.2), (3, 3.2), (0, 3.2)], [(2, 3.2), (4, 6)]],
    "S": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "0": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "6": [[(3.5, 0), (1, 0), (0, 1.5), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.8), (3, 3), (0, 3)]],
    "8": [[(1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 4), (0, 5), (1, 6), (3, 6),
           (4, 5), (4, 4), (3, 3)]],
    ".": [[(2, 5.6), (2, 6)]],
    "-": [[(0.8, 3), (3.2, 3)]],
}

S = 600  # pixels a side


class Ink:
    """A field of ink coverage, painted with round pens."""

    def __init__(self):
        self.a = [0.0] * (S * S)

    def dot(self, cx, cy, r):
        for y in range(max(0, int(cy - r)), min(S, int(cy + r) + 2)):
            for x in range(max(0, int(cx - r)), min(S, int(cx + r) + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d < r + 1:
                    self.a[y * S + x] = max(self.a[y * S + x], min(1.0, r + 1 - d))

    def line(self, p, q, r):
        n = max(1, int(math.hypot(q[0] - p[0], q[1] - p[1]) / (r * 0.5 + 0.5)))
        for i in range(n + 1):
            t = i / n
            self.dot(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, r)

    def ring(self, cx, cy, radius, r):
        n = int(2 * math.pi * radius / (r * 0.5 + 0.5))
        for i in range(n):
            a = 2 * math.pi * i / n
            self.dot(cx + radius * math.cos(a), cy + radius * math.sin(a), r)


def glyph_strokes(text, height):
    """The strokes of `text` laid on a line from (0, 0), glyph top at y = 0; and the text's width."""
    scale = height / 6.0
    strokes, x = [], 0.0
    for ch in text:
        if ch != " ":
            for line in GLYPHS[ch]:
                strokes.append([(x + gx * scale, gy * scale) for gx, gy in line])
        x += 6.0 * scale
    return strokes, x - 2.0 * scale


def text_on_arc(ink, text, cx, cy, radius, height, centre_angle, r, outside=True):
    """Letters along a circle, their feet towards the centre (or away from it), centred on the angle."""
    strokes, width = glyph_strokes(text, height)
    for line in strokes:
        points = []
        for gx, gy in line:
            if outside:
                a = centre_angle + (gx - width / 2) / radius
                rr = radius + (height - gy)
            else:
                a = centre_angle - (gx - width / 2) / radius
                rr = radius - height + gy
            points.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
        for p, q in zip(points, points[1:]):
            ink.line(p, q, r)


def text_straight(ink, text, cx, top, height, r):
    strokes, width = glyph_strokes(text, height)
    for line in strokes:
        points = [(cx - width / 2 + gx, top + gy) for gx, gy in line]
        for p, q in zip(points, points[1:]):
            ink.line(p, q, r)


def star(ink, cx, cy, outer, inner, r):
    points = []
    for i in range(11):
        rr = outer if i % 2 == 0 else inner
        a = math.pi * i / 5
        points.append((cx + rr * math.sin(a), cy - rr * math.cos(a)))
    for p, q in zip(points, points[1:]):
        ink.line(p, q, r)


def signature(ink, x0, y0):
    """A signature written over the stamp's lower right and out past its ring: a run of cursive
    loops (a prolate cycloid, climbing slightly) and a flourish back underneath."""
    points = []
    turns = 7
    for i in range(1400):
        theta = 2 * math.pi * turns * i / 1399.0
        height = 48 + 20 * math.sin(theta / turns * 1.3)
        x = x0 + 6.4 * theta - 16 * math.sin(theta)
        y = y0 - 2.0 * theta + height * (math.cos(theta) - 1) / 2 - 8 * math.sin(theta / 2)
        points.append((x, y))
    end_x, end_y = points[-1]
    for i in range(1, 400):
        t = i / 399.0
        x = end_x + 30 * t - (end_x - x0 + 70) * t * t
        y = end_y + 120 * t - 30 * t * t
        points.append((x, y))
    for p, q in zip(points, points[1:]):
        ink.line(p, q, 2.4)


def make_scan():
    ink = Ink()
    c = S / 2
    ink.ring(c, c, 262, 7)
    ink.ring(c, c, 236, 3)
    ink.ring(c, c, 180, 3)
    text_on_arc(ink, "KESTRELGRAPHIX", c, c, 190, 34, 0.0, 3.2)
    text_on_arc(ink, "QC DEPT", c, c, 224, 30, math.pi, 3.0, outside=False)
    star(ink, c - 205, c + 20, 14, 6, 2)
    star(ink, c + 205, c + 20, 14, 6, 2)
    ink.line((c - 120, c - 18), (c + 120, c - 18), 2.5)
    ink.line((c - 120, c + 62), (c + 120, c + 62), 2.5)
    text_straight(ink, "PASSED", c, c - 6, 56, 5.5)
    text_straight(ink, "2026.12.18", c, c - 92, 26, 2.6)
    text_straight(ink, "No. 0618", c, c + 80, 26, 2.6)
    signature(ink, c - 10, c + 215)

    # A rubber stamp pressed a little askew and unevenly, then scanned at 200 dpi and made
    # two-level: a mottled ink film, a lighter side, paper fibres, dust and the scanner's threshold.
    mottle, fibres = Noise(101), Noise(202)
    rng = random.Random(5)
    turn = math.radians(-8)
    cos_t, sin_t = math.cos(turn), math.sin(turn)
    rows = []
    for y in range(S):
        row = bytearray((S + 7) // 8)
        for x in range(S):
            sx = c + (x - c) * cos_t - (y - c) * sin_t
            sy = c + (x - c) * sin_t + (y - c) * cos_t
            xi, yi = int(sx), int(sy)
            a = ink.a[yi * S + xi] if 0 <= xi < S and 0 <= yi < S else 0.0
            # Pressed harder at the upper left: the ink thins out towards the lower right.
            slope = max(0.0, ((sx - c) + (sy - c)) / S)
            pressure = 1.0 - 0.7 * slope + 0.25 * mottle.fractal(sx / 22.0, sy / 22.0, 4)
            level = a * pressure - 0.12 * max(0.0, fibres.fractal(sx / 3.0, sy / 40.0, 3))
            black = level > 0.45
            if not black and rng.random() < 0.0009:
                black = True  # dust on the glass
            if black:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    write_png_1bit(os.path.join(OUT, "sample_scan.png"), S, S, rows)


def write_png_1bit(path, width, height, rows):
    """A gray PNG of bit depth 1 (bit 1 black): a palette of black and white keeps it readable anywhere."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 1, 3, 0, 0, 0)
    palette = bytes([255, 255, 255, 0, 0, 0])  # index 0 paper, 1 ink
    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    which = sys.argv[1:] or ["photo", "scan"]
    if "photo" in which:
        make_photo()
    if "scan" in which:
        make_scan()


if __name__ == "__main__":
    main()
