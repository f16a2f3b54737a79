# Writes a small test picture as a PNG with nothing but the standard library: a two-coloured
# disc on a transparent ground, or (with "photo") the same disc on an opaque plain ground.
# Usage: make_picture.py OUT.png [photo]
import math
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    out = sys.argv[1]
    photo = len(sys.argv) > 2 and sys.argv[2] == "photo"
    size = 160
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
            r = math.hypot(dx, dy)
            if r < size * 0.42:
                pixel = (230, 90, 40, 255) if dx * dy > 0 else (40, 120, 220, 255)
                if r < size * 0.15:
                    pixel = (250, 220, 60, 255)
            else:
                pixel = (235, 235, 230, 255) if photo else (0, 0, 0, 0)
            rows.extend(pixel)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


main()
