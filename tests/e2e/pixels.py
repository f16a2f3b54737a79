"""Reads screenshots and previews (8-bit RGB or RGBA PNG) for the whole-binary tests."""
import struct
import sys
import zlib


def load(path):
    """Returns (width, height, rows), rows a list of bytes objects of width * 4 bytes."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"{path}: not 8-bit RGB or RGBA"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if channels == 3:
            line = b"".join(bytes(line[x * 3:x * 3 + 3]) + b"\xff" for x in range(width))
        rows.append(bytes(line))
    return width, height, rows


def region(image, x0, y0, x1, y1):
    """The RGB pixels of a box (top-left origin, fractions of the size)."""
    width, height, rows = image
    out = []
    for y in range(int(y0 * height), int(y1 * height)):
        for x in range(int(x0 * width), int(x1 * width)):
            out.append(tuple(rows[y][x * 4:x * 4 + 3]))
    return out


def mean_difference(a, b):
    return sum(abs(p - q) for pa, pb in zip(a, b) for p, q in zip(pa, pb)) / (3 * len(a))


def distinct(pixels):
    return len(set(pixels))


if __name__ == "__main__":
    # pixels.py distinct PNG: how many colours a screenshot holds
    command, *paths = sys.argv[1:]
    if command == "distinct":
        image = load(paths[0])
        print(distinct(region(image, 0, 0, 1, 1)))
    elif command == "difference":
        # pixels.py difference A B X0 Y0 X1 Y1: the mean channel difference over a box
        a, b = load(paths[0]), load(paths[1])
        box = [float(v) for v in paths[2:6]]
        print(f"{mean_difference(region(a, *box), region(b, *box)):.2f}")


def bounding_box(image, background, within=(0, 0, 1, 1), tolerance=40):
    """The box (x0, y0, x1, y1, in pixels) around every pixel far from the background colour,
    searched within a box given in fractions of the size."""
    width, height, rows = image
    xs, ys = [], []
    for y in range(int(within[1] * height), int(within[3] * height)):
        row = rows[y]
        for x in range(int(within[0] * width), int(within[2] * width)):
            if sum(abs(row[x * 4 + i] - background[i]) for i in range(3)) > tolerance:
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def picture_difference(shot, shot_background, area, flat, flat_background):
    """Scales the flat picture onto the screenshot's picture (found within `area`) and returns the
    mean channel difference over the flat picture's own pixels."""
    sx0, sy0, sx1, sy1 = bounding_box(shot, shot_background, area)
    fx0, fy0, fx1, fy1 = bounding_box(flat, flat_background)
    total, count = 0, 0
    for y in range(sy0, sy1):
        fy = fy0 + (y - sy0) * (fy1 - fy0) // (sy1 - sy0)
        for x in range(sx0, sx1):
            fx = fx0 + (x - sx0) * (fx1 - fx0) // (sx1 - sx0)
            f = flat[2][fy][fx * 4:fx * 4 + 3]
            if sum(abs(f[i] - flat_background[i]) for i in range(3)) <= 40:
                continue
            s = shot[2][y][x * 4:x * 4 + 3]
            total += sum(abs(s[i] - f[i]) for i in range(3))
            count += 3
    return total / count
