#!/usr/bin/env python3
"""Draws netmend's icon and writes it as a Windows .ico file.

The drawing is the source: a blue globe with its meridians and equator,
and an orange badge with the "+" of the program's progress lines. Each
size is drawn on its own from the same shapes, four by four samples a
pixel: 48, 32 and 16 pixels (Explorer, the taskbar, the UAC prompt) as
32-bit pixels with an alpha channel and the 1-bit mask that older code
reads, and 256 pixels (Explorer's large views, Vista and later) as a PNG.
At 16 pixels the globe keeps only its equator and central meridian, drawn
a little wider, so that it still reads as a globe.

Every step is integer arithmetic: the shapes are tested with squared
distances on a grid of whole numbers, and the PNG is compressed by the
small deflate coder below rather than by the zlib that Python happens to
be linked with. The output depends on nothing but this file, so any build
anywhere gives the same bytes.

Usage: make_icon.py OUTPUT.ico
"""
import struct
import sys
import zlib

SIZES = (48, 32, 16, 256)
SAMPLES = 4

OCEAN = (33, 102, 196)
RIM = (16, 58, 128)
GRID = (235, 244, 255)
BADGE = (243, 134, 32)
PLUS = (255, 255, 255)

# The shapes, in thousandths of the icon's side. At 16 pixels each line
# is one pixel wide and lies on a row or a column of pixels, the centres
# on pixel centres, the rim a pixel wide: no line is smeared over two.
FULL = dict(badge_x=740, badge_y=740, badge_r=240, plus_arm=150,
            plus_half=45, globe_x=450, globe_y=450, globe_r=420, rim=45,
            line=28, parallels=True, ellipse=True)
SMALL = dict(badge_x=719, badge_y=719, badge_r=260, plus_arm=160,
             plus_half=31, globe_x=469, globe_y=469, globe_r=440, rim=62,
             line=31, parallels=False, ellipse=False)


def color_at(x, y, unit, shape):
    """The colour at (x, y), in units of which |unit| make a thousandth of
    the side, or None outside the drawing; |shape| is FULL or SMALL."""
    def u(name):
        return shape[name] * unit

    # The badge, bottom right, over the globe.
    bx, by = x - u("badge_x"), y - u("badge_y")
    if bx * bx + by * by <= u("badge_r") ** 2:
        arm, half = u("plus_arm"), u("plus_half")
        if (abs(bx) <= half and abs(by) <= arm) or \
           (abs(by) <= half and abs(bx) <= arm):
            return PLUS
        return BADGE
    # The globe.
    gr = u("globe_r")
    dx, dy = x - u("globe_x"), y - u("globe_y")
    d2 = dx * dx + dy * dy
    if d2 > gr * gr:
        return None
    if d2 > (gr - u("rim")) ** 2:
        return RIM
    line = u("line")
    # The equator, and away from it two parallels.
    if abs(dy) <= line or \
       (shape["parallels"] and abs(abs(dy) - gr // 2) <= line):
        return GRID
    # The central meridian, and an ellipse through the poles: a point lies
    # on the ellipse's line when it is between the ellipses of half-widths
    # rx - line and rx + line, that is (rx -+ line)^2 gr^2 against
    # dx^2 gr^2 + dy^2 rx^2 scaled alike.
    if abs(dx) <= line:
        return GRID
    if shape["ellipse"]:
        rx = gr // 2
        q = dx * dx * gr * gr + dy * dy * rx * rx
        if (rx - line) ** 2 * gr * gr <= q <= (rx + line) ** 2 * gr * gr:
            return GRID
    return OCEAN


def render(size):
    """Rows of (r, g, b, a), top row first."""
    # Sample (i, si) of a row lies at (i + (si + 1/2) / SAMPLES) / size of
    # the side: in steps of 1 / (2 * SAMPLES * size), at 2 * (i * SAMPLES +
    # si) + 1 of them. A thousandth of the side is then 2 * SAMPLES * size
    # / 1000 steps: everything is scaled by 1000 to keep it whole.
    unit = 2 * SAMPLES * size
    shape = SMALL if size <= 16 else FULL
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            r = g = b = a = 0
            for sj in range(SAMPLES):
                y = (2 * (j * SAMPLES + sj) + 1) * 1000
                for si in range(SAMPLES):
                    x = (2 * (i * SAMPLES + si) + 1) * 1000
                    c = color_at(x, y, unit, shape)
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
    """A 32-bit image with its mask, bottom row first, as icons store it."""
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


class Bits:
    """Deflate's bit order: each value's bits from the lowest up."""

    def __init__(self):
        self.out = bytearray()
        self.value = 0
        self.count = 0

    def put(self, value, count):
        self.value |= value << self.count
        self.count += count
        while self.count >= 8:
            self.out.append(self.value & 0xFF)
            self.value >>= 8
            self.count -= 8

    def put_code(self, code, count):
        """A Huffman code goes out from its highest bit down."""
        self.put(int(format(code, f"0{count}b")[::-1], 2), count)

    def done(self):
        if self.count:
            self.out.append(self.value & 0xFF)
        return bytes(self.out)


# Deflate's length and distance codes: (first value, extra bits) each.
LENGTHS = [(3, 0), (4, 0), (5, 0), (6, 0), (7, 0), (8, 0), (9, 0), (10, 0),
           (11, 1), (13, 1), (15, 1), (17, 1), (19, 2), (23, 2), (27, 2),
           (31, 2), (35, 3), (43, 3), (51, 3), (59, 3), (67, 4), (83, 4),
           (99, 4), (115, 4), (131, 5), (163, 5), (195, 5), (227, 5),
           (258, 0)]
DISTANCES = [(1, 0), (2, 0), (3, 0), (4, 0), (5, 1), (7, 1), (9, 2),
             (13, 2), (17, 3), (25, 3), (33, 4), (49, 4), (65, 5), (97, 5),
             (129, 6), (193, 6), (257, 7), (385, 7), (513, 8), (769, 8),
             (1025, 9), (1537, 9), (2049, 10), (3073, 10), (4097, 11),
             (6145, 11), (8193, 12), (12289, 12), (16385, 13),
             (24577, 13)]


def put_symbol(bits, symbol):
    """One symbol of the fixed Huffman code (RFC 1951, 3.2.6)."""
    if symbol < 144:
        bits.put_code(0x30 + symbol, 8)
    elif symbol < 256:
        bits.put_code(0x190 + symbol - 144, 9)
    elif symbol < 280:
        bits.put_code(symbol - 256, 7)
    else:
        bits.put_code(0xC0 + symbol - 280, 8)


def put_match(bits, length, distance):
    code = max(k for k, (first, _) in enumerate(LENGTHS) if first <= length)
    first, extra = LENGTHS[code]
    put_symbol(bits, 257 + code)
    bits.put(length - first, extra)
    code = max(k for k, (first, _) in enumerate(DISTANCES)
               if first <= distance)
    first, extra = DISTANCES[code]
    bits.put_code(code, 5)
    bits.put(distance - first, extra)


def deflate(data, stride):
    """One fixed-Huffman block. Each position repeats, where it can, what
    lies one pixel back or one row up, the two places a flat drawing
    repeats itself; the longest such run is taken, the nearer on a tie."""
    bits = Bits()
    bits.put(1, 1)  # the last block
    bits.put(1, 2)  # fixed Huffman codes
    pos = 0
    while pos < len(data):
        best, best_distance = 0, 0
        for distance in (4, stride):
            if distance > pos:
                continue
            n = 0
            while n < 258 and pos + n < len(data) and \
                    data[pos + n] == data[pos + n - distance]:
                n += 1
            if n > best:
                best, best_distance = n, distance
        if best >= 3:
            put_match(bits, best, best_distance)
            pos += best
        else:
            put_symbol(bits, data[pos])
            pos += 1
    put_symbol(bits, 256)
    return bits.done()


def chunk(kind, body):
    # CRC-32 and Adler-32 are fixed formulas: zlib computes them the same
    # everywhere.
    return struct.pack(">I", len(body)) + kind + body + \
        struct.pack(">I", zlib.crc32(kind + body))


def png(size):
    rows = render(size)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel)
                   for row in rows)
    stream = b"\x78\x01" + deflate(raw, 4 * size + 1) + \
        struct.pack(">I", zlib.adler32(raw))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", stream) + chunk(b"IEND", b"")


def main():
    images = [png(size) if size > 48 else dib(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        side = size % 256  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image),
                           offset)
        offset += len(image)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
