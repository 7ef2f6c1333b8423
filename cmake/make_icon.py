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

Every step of the drawing is integer arithmetic: the shapes are tested
with squared distances on a grid of whole numbers, so any Python draws the
same pixels. The build uses the icon kept in the repository,
src/front/netmend.ico; this script made it and makes it again after a
change to the drawing. The PNG is compressed by Python's zlib, whose bytes
may differ between zlib builds: --check compares the pixels, decoded, not
the bytes.

Usage: make_icon.py OUTPUT.ico      draw the icon
       make_icon.py --check KEPT.ico  exit 1 unless KEPT.ico holds the
                                      drawing's pixels, size for size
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


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + \
        struct.pack(">I", zlib.crc32(kind + body))


def png(size):
    rows = render(size)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel)
                   for row in rows)
    stream = zlib.compress(raw, 9)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", stream) + chunk(b"IEND", b"")


def icon():
    images = [png(size) if size > 48 else dib(size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        side = size % 256  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image),
                           offset)
        offset += len(image)
    return out + b"".join(images)


def png_rows(data):
    """The rows of (r, g, b, a) of an 8-bit RGBA PNG, top row first."""
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                raise ValueError("not an 8-bit RGBA PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 4 * width
    rows, previous = [], bytes(stride)
    for start in range(0, len(raw), stride + 1):
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                near = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                           (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + near) & 255
        previous = bytes(line)
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
    return rows


def dib_rows(data, size):
    """The rows of (r, g, b, a) of a 32-bit icon image, top row first."""
    pixels = data[40:40 + 4 * size * size]
    rows = [[(pixels[k + 2], pixels[k + 1], pixels[k], pixels[k + 3])
             for k in range(4 * size * j, 4 * size * (j + 1), 4)]
            for j in range(size)]
    return list(reversed(rows))


def images_of(data):
    """{size: the image's bytes} of an .ico file."""
    count = struct.unpack("<H", data[4:6])[0]
    images = {}
    for n in range(count):
        side, _, _, _, _, _, length, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * n:22 + 16 * n])
        images[side or 256] = data[offset:offset + length]
    return images


def check(path):
    """True when the icon at |path| holds the drawing's pixels; a DIB's
    mask, which is no compressed form, is compared byte for byte."""
    with open(path, "rb") as f:
        kept = images_of(f.read())
    drawn = images_of(icon())
    same = sorted(kept) == sorted(drawn)
    for size in SIZES:
        if size not in kept:
            continue
        if size > 48:
            ok = png_rows(kept[size]) == png_rows(drawn[size])
        else:
            ok = kept[size] == drawn[size] and \
                dib_rows(kept[size], size) == render(size)
        if not ok:
            print(f"{path}: the {size}-pixel image is not the drawing's")
        same = same and ok
    return same


def main():
    if sys.argv[1:2] == ["--check"]:
        sys.exit(0 if check(sys.argv[2]) else 1)
    with open(sys.argv[1], "wb") as f:
        f.write(icon())


if __name__ == "__main__":
    main()
