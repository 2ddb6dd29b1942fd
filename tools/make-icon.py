#!/usr/bin/env python3
"""Draws the application icon: a framed landscape (sky, sun, mountains,
meadow) as one 32x32 image with a 256-colour palette, written as .ico."""
import struct
import sys

SIZE = 32


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def draw():
    """Returns SIZE rows of (r, g, b) or None for transparent pixels."""
    px = [[None] * SIZE for _ in range(SIZE)]
    shadow, inner = 2, (4, 4, 26, 26)          # frame 0..29, picture inside it
    for y in range(SIZE):
        for x in range(SIZE):
            if x < 30 and y < 30:
                # Gilded frame: light top-left bevel, dark bottom-right bevel.
                edge = min(x, y, 29 - x, 29 - y)
                if edge == 0:
                    px[y][x] = (92, 56, 20)
                elif edge < 4:
                    lit = x <= y and x < 4 or y < x and y < 4
                    px[y][x] = (230, 180, 80) if lit else (160, 108, 40)
                    if edge == 3:
                        px[y][x] = (110, 70, 28)
            elif x >= shadow and y >= shadow:
                px[y][x] = (64, 64, 64)        # drop shadow
    x0, y0, x1, y1 = inner
    for y in range(y0, y1):
        for x in range(x0, x1):
            t = (y - y0) / (y1 - y0 - 1)
            c = lerp((40, 110, 220), (190, 225, 250), t * 1.6 if t < 0.6 else 1)
            if (x - 20) ** 2 + (y - 9) ** 2 <= 9:
                c = (255, 220, 60)                                 # sun
            ridge = 17 - max(0, 8 - abs(x - 10)) * 0.9             # far mountain
            if y >= ridge:
                c = (110, 100, 140) if y > ridge + 1.5 or abs(x - 10) > 2 else (245, 245, 250)
            ridge2 = 19 - max(0, 6 - abs(x - 20)) * 0.8           # near mountain
            if y >= ridge2:
                c = (80, 90, 120)
            if y >= 20 + round(((x - 14) / 12.0) ** 2 * 2):        # meadow
                c = lerp((90, 180, 60), (40, 120, 40), (y - 20) / 5)
            px[y][x] = c
    return px


def palette(px):
    """The drawing's own colours, padded to 256 entries with a colour cube."""
    pal = sorted({c for row in px for c in row if c is not None})
    cube = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    pal += [c for c in cube if c not in pal]
    return (pal + [(0, 0, 0)] * 256)[:256]


def nearest(pal, c):
    return min(range(len(pal)), key=lambda i: sum((a - b) ** 2 for a, b in zip(pal[i], c)))


def ico(px):
    pal = palette(px)
    cache = {}
    xor = bytearray()
    mask = bytearray()
    for row in reversed(px):                                  # BMP rows are bottom-up
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                xor.append(0)
                bits |= 1 << (31 - x)
            else:
                xor.append(cache.setdefault(c, nearest(pal, c)))
        mask += struct.pack(">I", bits)                       # 32 px = 4 bytes, MSB first
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0,
                         len(xor) + len(mask), 0, 0, 256, 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in pal)
    image = header + colours + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return icondir + entry + image


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "app/win32/Quellar.ico"
    with open(out, "wb") as f:
        f.write(ico(draw()))
