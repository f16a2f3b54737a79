"""Pictures and own-level storage as a hostile or unlucky player hands them to the desktop game."""

import os
import struct
import subprocess
from pathlib import Path

from case import Case, headless

PIL = "/usr/bin/python3"  # Debian's, with Pillow


def photo(path: Path, progressive=False, mode="RGB", size=(640, 480)):
    w, h = size
    subprocess.run([PIL, "-c", f"""
from PIL import Image, ImageDraw
p = Image.new("RGB", ({w}, {h}), (235, 235, 230))
ImageDraw.Draw(p).ellipse(({w // 5}, {h // 12}, {w * 4 // 5}, {h * 11 // 12}), fill=(230, 90, 40))
if {w} > 1000: p = Image.new("RGB", ({w}, {h}), (200, 120, 80))  # flat: its scans are small
p.convert("{mode}").save("{path}", quality=90, progressive={progressive})
"""], check=True)
    return path


def segments(data: bytes):
    """(marker, start, end) of each segment of a JPEG, a scan with its data."""
    found, at = [], 2
    while at + 4 <= len(data) and data[at] == 0xFF and data[at + 1] != 0xD9:
        marker = data[at + 1]
        end = at + 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
        if marker == 0xDA:
            while end + 1 < len(data) and not (
                    data[end] == 0xFF and data[end + 1] != 0 and not 0xD0 <= data[end + 1] <= 0xD7):
                end += 1
        found.append((marker, at, end))
        at = end
    return found


def repeated_scans(work: Path, scans: int) -> Path:
    """A 12 MP progressive JPEG whose smallest scan comes again and again, after the others."""
    data = photo(work / "p.jpg", progressive=True, size=(4000, 3000)).read_bytes()
    every = [s for s in segments(data) if s[0] == 0xDA]
    marker, start, end = min(every, key=lambda s: s[2] - s[1])
    last = every[-1][2]
    out = work / f"scans-{scans}.jpg"
    out.write_bytes(data[:last] + data[start:end] * (scans - len(every)) + b"\xff\xd9")
    return out


def cut_with_end_marker(work: Path) -> Path:
    data = photo(work / "p.jpg").read_bytes()
    marker, start, end = [s for s in segments(data) if s[0] == 0xDA][0]
    out = work / "cut.jpg"
    out.write_bytes(data[:start + (end - start) // 2] + b"\xff\xd9")
    return out


def claims_more(work: Path) -> Path:
    data = bytearray(photo(work / "p.jpg").read_bytes())
    marker, start, end = [s for s in segments(bytes(data)) if s[0] == 0xC0][0]
    data[start + 5:start + 7] = struct.pack(">H", 1440)  # 480 rows hold data
    out = work / "claims.jpg"
    out.write_bytes(bytes(data))
    return out


def writer_later(fifo: Path, source: Path):
    """A program that writes the file into the FIFO once someone opens it to read."""
    subprocess.Popen(["sh", "-c", 'cat "$0" >"$1"', str(source), str(fifo)],
                     start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def fifo_import(work, binary):
    os.mkfifo(work / "picture.jpg")
    return headless(binary, work, "--import", work / "picture.jpg", "--frames", 3)


def fifo_order(work, binary):
    (work / "data" / "own-levels").mkdir(parents=True)
    os.mkfifo(work / "data" / "own-levels" / "order")
    return headless(binary, work, "--frames", 3)


def stdin_pipe(work, binary):
    os.mkfifo(work / "stdin")
    writer_later(work / "stdin", photo(work / "p.jpg"))
    return headless(binary, work, "--import", "/dev/stdin", "--frames", 3)


def sparse_order(work, binary):
    folder = work / "data" / "own-levels"
    folder.mkdir(parents=True)
    with open(folder / "order", "wb") as order:
        order.write(b"u0123456789\n")
        order.truncate(1 << 30)
    return headless(binary, work, "--frames", 3)


def escaped_name(work, binary):
    name = work / "evil\x1b]0;owned\x07\nname.png"
    name.write_bytes(b"not a picture")
    return headless(binary, work, "--import", name, "--frames", 3)


def dropped(make_picture):
    def make(work, binary):
        picture = make_picture(work)
        (work / "drop.txt").write_text(f"5 drop {picture}\n")
        return headless(binary, work, "--script", work / "drop.txt", "--frames", 60)
    return make


def in_mount(setup: str, *game_args):
    """The game inside a mount namespace of its own, after `setup` (a shell line)."""
    def make(work, binary):
        photo(work / "p.jpg")
        subprocess.run(headless(binary, work, "--frames", 3), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ns = ["unshare", "-m"] if os.getuid() == 0 else ["unshare", "-Urm"]
        game = " ".join(f"'{a}'" for a in headless(binary, work, *game_args))
        return ns + ["sh", "-c", f"cd '{work}' && {setup} && exec {game}"]
    return make


FULL = ("cp -a data saved && mount -t tmpfs -o size=512k tmpfs data && cp -a saved/. data/ && "
        "(dd if=/dev/zero of=data/filler bs=4k 2>/dev/null; true) && rm data/filler && "
        "dd if=/dev/zero of=data/filler bs=4k count=$(( $(stat -f -c %a data) - 6 )) 2>/dev/null")

CASES = [
    Case("A FIFO nobody writes to, given to --import", fifo_import),
    Case("A FIFO in place of own-levels/order", fifo_order),
    Case("--import /dev/stdin, a JPEG piped in", stdin_pipe, stdin=lambda work: work / "stdin"),
    Case("A progressive JPEG repeating a scan: 1,010 scans",
         lambda w, b: headless(b, w, "--import", repeated_scans(w, 1010), "--frames", 3)),
    Case("A progressive JPEG repeating a scan: 10,000 scans",
         lambda w, b: headless(b, w, "--import", repeated_scans(w, 10000), "--frames", 3)),
    Case("The 10,000-scan JPEG dropped on the window", dropped(lambda w: repeated_scans(w, 10000))),
    Case("A FIFO dropped on the window", dropped(lambda w: (os.mkfifo(w / "f.jpg"), w / "f.jpg")[1])),
    Case("A JPEG cut short, an end marker added",
         lambda w, b: headless(b, w, "--import", cut_with_end_marker(w), "--frames", 3)),
    Case("A JPEG whose header claims three times its rows",
         lambda w, b: headless(b, w, "--import", claims_more(w), "--frames", 3)),
    Case("A CMYK JPEG",
         lambda w, b: headless(b, w, "--import", photo(w / "cmyk.jpg", mode="CMYK"), "--frames", 3)),
    Case("A 1 GB sparse own-levels/order", sparse_order),
    Case("A picture's name with an escape sequence and a newline", escaped_name),
    Case("--import onto a read-only data folder",
         in_mount("mount --bind data data && mount -o remount,bind,ro data",
                  "--import", "p.jpg", "--frames", 3)),
    Case("--import onto a full disk (a 512 KB tmpfs)",
         in_mount(FULL, "--import", "p.jpg", "--frames", 3)),
]
