#!/usr/bin/env python3
"""Draws netmend's icon and writes it as a Windows .ico file.

The drawing is the source: a blue globe with its meridians and equator,
and an orange badge with the "+" of the program's progress lines. Each
size (48, 32 and 16 pixels, the ones Explorer, the taskbar and the UAC
prompt ask for) is drawn on its own from the same shapes, four by four
samples a pixel, as 32-bit pixels with an alpha channel (Windows XP and
later) and the 1-bit mask that older code reads. The output depends on
nothing but this file, so two builds give the same bytes.

Usage: make_icon.py OUTPUT.ico
"""
import math
import struct
import sys

SIZES = (48, 32, 16)
SAMPLES = 4

OCEAN = (33, 102, 196)
RIM = (16, 58, 128)
GRID = (235, 244, 255)
BADGE = (243, 134, 32)
PLUS = (255, 255, 255)


def color_at(x, y):
    """The colour of the drawing at (x, y) in the unit square, or None."""
    # The badge, bottom right, over the globe.
    bx, by, br = 0.74, 0.74, 0.24
    db = math.hypot(x - bx, y - by)
    if db <= br:
        arm, half = 0.15, 0.045
        if (abs(x - bx) <= half and abs(y - by) <= arm) or \
           (abs(y - by) <= half and abs(x - bx) <= arm):
            return PLUS
        return BADGE
    # The globe.
    gx, gy, gr = 0.45, 0.45, 0.42
    dx, dy = x - gx, y - gy
    d = math.hypot(dx, dy)
    if d > gr:
        return None
    if d > gr - 0.045:
        return RIM
    line = 0.028
    # Equator and two parallels.
    for py in (0.0, -0.5, 0.5):
        if abs(dy - py * gr) <= line:
            return GRID
    # The central meridian and an ellipse through the poles.
    if abs(dx) <= line:
        return GRID
    rx = gr * 0.5
    inside = (dx / rx) ** 2 + (dy / gr) ** 2
    if abs(math.sqrt(inside) - 1.0) * rx <= line:
        return GRID
    return OCEAN


def render(size):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            r = g = b = a = 0
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    c = color_at((i + (si + 0.5) / SAMPLES) / size,
                                 (j + (sj + 0.5) / SAMPLES) / size)
                    if c:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = SAMPLES * SAMPLES
            if a:
                row.append((r // a, g // a, b // a, 255 * a // n))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(size):
    rows = render(size)
    mask_stride = ((size + 31) // 32) * 4
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows)
                      for (r, g, b, a) in row)
    mask = b""
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[i // 8] |= 0x80 >> (i % 8)
        mask += bytes(line)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def main():
    images = [dib(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image),
                           offset)
        offset += len(image)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
