#!/usr/bin/env python3
"""Stacks the same region of several screenshots one above the other (or, with --across, side by side)
into one PNG, for the docs.

    tools/stack-png.py [--across] OUT X Y W H IN1 [IN2 ...]

X, Y, W and H are pixels of each input, from its top-left corner. Reads the 8-bit, non-interlaced RGB
and RGBA files the game writes; anything else is refused with a message. Only the standard library.
"""
import struct
import sys
import zlib

GAP = 6  # pixels of dark rule between two strips
RULE = (34, 28, 22, 255)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if not header:
        raise ValueError(f"{path}: no header")
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else bytes(
            v for px in range(w) for v in (*line[px * 3:px * 3 + 3], 255)))
        prev = line
    return w, h, rows


def write_png(path, w, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, len(rows), 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    across = len(argv) > 1 and argv[1] == "--across"
    if across:
        argv = argv[:1] + argv[2:]
    if len(argv) < 7:
        sys.stderr.write(__doc__)
        return 2
    out, (x, y, w, h), inputs = argv[1], map(int, argv[2:6]), argv[6:]
    strips = []
    for path in inputs:
        iw, ih, rows = read_png(path)
        if x < 0 or y < 0 or x + w > iw or y + h > ih:
            sys.stderr.write(f"{path}: the region lies outside its {iw}x{ih} pixels\n")
            return 1
        region = [r[x * 4:(x + w) * 4] for r in rows[y:y + h]]
        if across:
            # Row by row: each strip's row follows the rule after the one before.
            strips = region if not strips else [a + bytes(RULE) * GAP + b for a, b in zip(strips, region)]
        else:
            if strips:
                strips += [bytes(RULE) * w] * GAP
            strips += region
    width = len(strips[0]) // 4 if strips else w
    write_png(out, width, strips)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, ValueError, zlib.error) as e:
        sys.stderr.write(f"{e}\n")
        sys.exit(1)
