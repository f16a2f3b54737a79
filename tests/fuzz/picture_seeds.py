#!/usr/bin/python3
"""Makes the picture decoder's fuzz seeds (tests/fuzz/corpus/picture_decoder): a small picture of
every kind and variant the desktop reads, each through a Debian tool (python3-pil, libheif-examples)
or written here where no tool writes that variant.
  tests/fuzz/picture_seeds.py [FOLDER]
"""
import io
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from PIL import Image

WIDTH, HEIGHT = 16, 12


def picture(mode="RGB", width=WIDTH, height=HEIGHT):
    """Quadrants of their own colours, so that a turn or a mirror shows."""
    image = Image.new("RGBA", (width, height))
    for y in range(height):
        for x in range(width):
            right, bottom = x >= width // 2, y >= height // 2
            colour = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)][bottom * 2 + right]
            image.putpixel((x, y), colour + (255 if y > 1 else 128,))
    return image.convert(mode)


def exif_block(orientation, big_endian):
    """A JPEG's APP1 EXIF data recording only `orientation`, in either byte order."""
    order = ">" if big_endian else "<"
    tiff = (b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 8)
    tiff += struct.pack(order + "HHHIHHI", 1, 0x0112, 3, 1, orientation, 0, 0)
    return b"Exif\0\0" + tiff


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def adam7_png(image):
    """An interlaced RGB PNG (PIL writes none): each pass's pixels, rows unfiltered."""
    width, height = image.size
    pixels = image.convert("RGB").load()
    raw = b""
    for x0, y0, dx, dy in [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4),
                           (1, 0, 2, 2), (0, 1, 1, 2)]:
        columns = range(x0, width, dx)
        if not columns:
            continue
        for y in range(y0, height, dy):
            raw += b"\0" + b"".join(bytes(pixels[x, y]) for x in columns)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def saved(image, kind, **options):
    out = io.BytesIO()
    image.save(out, kind, **options)
    return out.getvalue()


def heif(image, *flags, exif=None):
    """Through heif-enc, which keeps the EXIF data of a JPEG it is given."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "in.jpg" if exif else "in.png")
        target = os.path.join(folder, "out")
        image.save(source, **({"exif": exif, "quality": 95} if exif else {}))
        subprocess.run(["heif-enc", "-q", "60", *flags, "-o", target, source], check=True,
                       stdout=subprocess.DEVNULL)
        with open(target, "rb") as made:
            return made.read()


def frames(mode):
    """Two frames, the second the first turned round."""
    first = picture(mode)
    second = picture(mode).transpose(Image.Transpose.ROTATE_180)
    return first, second


def seeds():
    rgba, rgb = picture("RGBA"), picture("RGB")
    palette = picture("RGBA").convert("P", palette=Image.Palette.ADAPTIVE, colors=4)
    first, second = frames("RGB")
    yield "rgba.png", saved(rgba, "PNG")
    yield "palette-transparent.png", saved(palette, "PNG", transparency=0)
    yield "grey-16-bit.png", saved(picture("L").convert("I;16"), "PNG")
    yield "interlaced.png", adam7_png(rgb)
    yield "exif-6.png", saved(rgb, "PNG", exif=exif_block(6, True)[6:])
    yield "baseline.jpg", saved(rgb, "JPEG", quality=90)
    yield "baseline-444.jpg", saved(rgb, "JPEG", quality=90, subsampling=0)
    yield "progressive.jpg", saved(rgb, "JPEG", quality=90, progressive=True)
    yield "grey.jpg", saved(picture("L"), "JPEG", quality=90)
    yield "cmyk.jpg", saved(picture("CMYK"), "JPEG", quality=90)
    yield "exif-6-little-endian.jpg", saved(rgb, "JPEG", exif=exif_block(6, False))
    yield "exif-8-big-endian.jpg", saved(rgb, "JPEG", exif=exif_block(8, True), progressive=True)
    yield "lossy.webp", saved(rgb, "WEBP", quality=60)
    yield "lossy-alpha.webp", saved(rgba, "WEBP", quality=60)
    yield "lossless.webp", saved(rgba, "WEBP", lossless=True)
    yield "exif-3.webp", saved(rgb, "WEBP", lossless=True, exif=exif_block(3, True))
    yield "animated.webp", saved(first, "WEBP", save_all=True, append_images=[second],
                                 duration=100, loop=0, quality=60)
    yield "still.gif", saved(palette, "GIF", transparency=0)
    yield "interlaced.gif", saved(picture("P", 24, 20), "GIF", interlace=True)
    yield "animated.gif", saved(first.convert("P"), "GIF", save_all=True,
                                append_images=[second.convert("P")], duration=100, loop=0,
                                transparency=0, disposal=2)
    yield "photo.heic", heif(rgb)
    yield "alpha.heic", heif(rgba)
    yield "exif-6.heic", heif(rgb, exif=exif_block(6, True))
    yield "photo.avif", heif(rgb, "-A")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "corpus", "picture_decoder")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
