#!/usr/bin/env python3
"""Writes dither_planes.txt: the plane bytes the ordered dither must give for two ramps, each in
colour and in monochrome, computed from the tone curve and the threshold matrix as they are
published, not from the driver's code, so that a changed entry in the driver's tables shows.

Each ramp row holds every value 0 to 255 at each of the 16 matrix columns (value x // 16 at
pixel x, 4096 pixels), and 16 rows take every matrix row, so every tone entry meets every
threshold: no entry of either table can change without changing a plane.

Lines: "<case> <row> <plane> <hex bytes>". Planes are most significant bit first, leftmost pixel
first; plane 0 of a colour row is the first component (red).

Run: python3 make_dither_planes.py > dither_planes.txt
"""

# Threshold matrix M, row r, column c.
M = [
    [  1, 209,  33, 241,  73, 153, 105, 185,   2, 210,  34, 242,  74, 154, 106, 186],
    [145,  65, 177,  97, 217,   9, 249,  41, 146,  66, 178,  98, 218,  10, 250,  42],
    [193,  17, 225,  49, 137,  89, 169, 121, 194,  18, 226,  50, 138,  90, 170, 122],
    [ 81, 129, 113, 161,  25, 201,  57, 233,  82, 130, 114, 162,  26, 202,  58, 234],
    [109, 189,  77, 157,  37, 245,   5, 213, 110, 190,  78, 158,  38, 246,   6, 214],
    [253,  45, 221,  13, 181, 101, 149,  69, 254,  46, 222,  14, 182, 102, 150,  70],
    [173, 125, 141,  93, 229,  53, 197,  21, 174, 126, 142,  94, 230,  54, 198,  22],
    [ 61, 237,  29, 205, 117, 165,  85, 133,  62, 238,  30, 206, 118, 166,  86, 134],
    [  3, 211,  35, 243,  75, 155, 107, 187,   4, 212,  36, 244,  76, 156, 108, 188],
    [147,  67, 179,  99, 219,  11, 251,  43, 148,  68, 180, 100, 220,  12, 252,  44],
    [195,  19, 227,  51, 139,  91, 171, 123, 196,  20, 228,  52, 140,  92, 172, 124],
    [ 83, 131, 115, 163,  27, 203,  59, 235,  84, 132, 116, 164,  28, 204,  60, 236],
    [111, 191,  79, 159,  39, 247,   7, 215, 112, 192,  80, 160,  40, 248,   8, 216],
    [255,  47, 223,  15, 183, 103, 151,  71, 256,  48, 224,  16, 184, 104, 152,  72],
    [175, 127, 143,  95, 231,  55, 199,  23, 176, 128, 144,  96, 232,  56, 200,  24],
    [ 63, 239,  31, 207, 119, 167,  87, 135,  64, 240,  32, 208, 120, 168,  88, 136],
]

# Tone curve T, entries v to v + 15 a line.
T = [
      0,   3,   6,  12,  14,  17,  20,  22,  25,  28,  30,  32,  35,  37,  39,  42,
     44,  46,  48,  50,  52,  54,  56,  58,  60,  62,  64,  66,  68,  70,  72,  73,
     75,  77,  79,  80,  82,  84,  85,  87,  89,  90,  92,  93,  95,  97,  98, 100,
    101, 102, 104, 105, 107, 108, 110, 111, 112, 114, 115, 116, 118, 119, 120, 122,
    123, 124, 126, 127, 128, 129, 130, 132, 133, 134, 135, 136, 138, 139, 140, 141,
    142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157,
    158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 170, 171, 172,
    173, 174, 175, 176, 177, 178, 178, 179, 180, 181, 182, 183, 183, 184, 185, 186,
    187, 188, 188, 189, 190, 191, 191, 192, 193, 194, 194, 195, 196, 197, 197, 198,
    199, 200, 200, 201, 202, 202, 203, 204, 204, 205, 206, 207, 207, 208, 209, 209,
    210, 210, 211, 212, 212, 213, 214, 214, 215, 215, 216, 217, 217, 218, 218, 219,
    220, 220, 221, 221, 222, 222, 223, 224, 224, 225, 225, 226, 226, 227, 227, 228,
    228, 229, 229, 230, 230, 231, 231, 232, 232, 233, 233, 234, 234, 235, 235, 236,
    236, 237, 237, 238, 238, 239, 239, 239, 240, 240, 241, 241, 242, 242, 242, 243,
    243, 244, 244, 245, 245, 245, 246, 246, 246, 247, 247, 248, 248, 248, 249, 249,
    249, 250, 250, 251, 251, 251, 252, 252, 252, 253, 253, 253, 254, 254, 254, 255,
]

WIDTH = 4096
ROWS = 16


def gray(r, g, b):
    return (30 * r + 59 * g + 11 * b) // 100


def inks(value, row, column):
    """Ink where 255 - T(value) reaches the threshold; level 0 never inks, 255 always does."""
    level = 255 - T[value]
    if level == 0:
        return False
    if level == 255:
        return True
    return level >= M[row % 16][column % 16]


def plane(values, row):
    out = bytearray((len(values) + 7) // 8)
    for x, v in enumerate(values):
        if inks(v, row, x):
            out[x // 8] |= 0x80 >> (x % 8)
    return bytes(out)


def gray_ramp(x):
    v = x // 16
    return v, v, v


def colour_ramp(x):
    v = x // 16
    return v, (v + 85) % 256, (v * 7 + 170) % 256


def main():
    assert sorted(sum(M, [])) == list(range(1, 257)) and len(T) == 256
    for name, ramp in (("gray", gray_ramp), ("colour", colour_ramp)):
        pixels = [ramp(x) for x in range(WIDTH)]
        for row in range(ROWS):
            for p in range(3):
                print("%s-colour %d %d %s" % (name, row, p, plane([c[p] for c in pixels], row).hex()))
        for row in range(ROWS):
            print("%s-mono %d 0 %s" % (name, row, plane([gray(*c) for c in pixels], row).hex()))


if __name__ == "__main__":
    main()
