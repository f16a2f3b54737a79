"""Share links as they reach a player: damaged by one character, or wrapped and decorated the
ways mail programs, chats and protocol handlers pass them on. Each build opens its own link: the
one it gives the same picture (kept with --import), so that both are judged on their own form."""

import re
import subprocess
import sys
from pathlib import Path

from case import Case, headless

PICTURE_MAKER = Path(__file__).resolve().parents[2] / "tests" / "e2e" / "make_picture.py"
ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"


def own_link(work: Path, binary: Path) -> tuple:
    """The (address, payload) of the link that the build gives a picture it keeps."""
    picture = work / "disc.png"
    subprocess.run([sys.executable, str(PICTURE_MAKER), str(picture)], check=True)
    made = subprocess.run(headless(binary, work / "maker", "--import", picture, "--frames", 1),
                          capture_output=True, text=True, timeout=300)
    link = re.search(r"^shardsight: the link of level \w+: (.*)$", made.stdout, re.M).group(1)
    # Before the game's scheme, a link without an address was its fragment alone.
    prefix, payload = re.match(r"(.*(?:#|:)level=)(.*)", link).groups()
    return ("https://shardsight.example/play/#level=" if prefix in ("#level=", "web+shardsight:level=")
            else prefix), payload


def opening(text_of):
    """A case that opens the text `text_of(address, payload)` and plays 200 frames."""
    def make(work: Path, binary: Path) -> list:
        address, payload = own_link(work, binary)
        return headless(binary, work, "--open-level", text_of(address, payload), "--frames", 200)
    return make


def changed_character(address, payload):
    i = len(payload) // 2
    return address + payload[:i] + ALPHABET[(ALPHABET.index(payload[i]) + 1) % 64] + payload[i + 1:]


def mail_wrapped(address, payload):
    lines = [payload[i:i + 76] for i in range(0, len(payload), 76)]
    return "> " + address + "\r\n> ".join(lines)


def split(address, payload, between):
    half = len(payload) // 2
    return address + payload[:half] + between + payload[half:]


CASES = [
    Case("A share link with one character changed", opening(changed_character)),
    Case("A share link wrapped by a mail program in a reply (76 a line, \"> \")",
         opening(mail_wrapped)),
    Case("A share link with a space in it", opening(lambda a, p: split(a, p, " "))),
    Case("A share link with a line break in it", opening(lambda a, p: split(a, p, "\n"))),
    Case("A share link with a full stop after it", opening(lambda a, p: a + p + ".")),
    Case("A share link in brackets", opening(lambda a, p: "(" + a + p + ")")),
    Case("A share link with a slash after it", opening(lambda a, p: a + p + "/")),
    Case("A share link with %23 for #", opening(lambda a, p: a.replace("#", "%23") + p)),
    Case("A share link with tracking parameters after it",
         opening(lambda a, p: a + p + "&utm_source=newsletter&utm_medium=email")),
    Case("A share link in the game's scheme (web+shardsight:level=)",
         opening(lambda a, p: "web+shardsight:level=" + p)),
    Case("A share link of 64 KiB: its payload in white space",
         opening(lambda a, p: a + " " * (65536 - len(a) - len(p) - 1) + p)),
]
