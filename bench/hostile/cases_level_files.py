"""Level files and links that once crashed, hung or swamped the game, and pack folders that
shifted its levels.

Each input stands where the game reads it at start: in place of the first level of the first
free pack (which a new player starts at once), as an own level, or as a link to open. The level
itself is a real one-triangle picture wherever only the surroundings are hostile.
"""

import base64
import json
import os
import struct
from pathlib import Path

from case import Case, content_copy, headless

FIRST_PACK = "PolyObjects/Free/fruit"
FRAMES = 200
# The one input that once took 18 GB runs inside this much address space, so that the old build
# fails there instead of taking the machine's memory.
ADDRESS_SPACE_CAP = 6 << 30


def glb(document, binary=b""):
    """A binary glTF file of a JSON document (a dict, or its text) and a BIN chunk."""
    text = document if isinstance(document, (bytes, str)) else json.dumps(document)
    text = text.encode() if isinstance(text, str) else text
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    body = struct.pack("<I4s", len(text), b"JSON") + text
    if binary:
        body += struct.pack("<I4s", len(binary), b"BIN\0") + binary
    return struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body


def triangle_level(positions=((0, 0, 0), (3, 0, 0), (0, 3, 0))):
    """(document, BIN) of a one-triangle level; the document is left open for changes."""
    floats = [c for p in positions for c in p] + [0, 0, -1] * 3 + [1, 0, 0, 0, 1, 0, 0, 0, 1]
    data = struct.pack(f"<{len(floats)}f", *floats)
    document = {
        "asset": {"version": "2.0"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}}]}],
        "accessors": [{"bufferView": i, "componentType": 5126, "count": 3, "type": "VEC3"}
                      for i in range(3)],
        "bufferViews": [{"buffer": 0, "byteOffset": 36 * i, "byteLength": 36} for i in range(3)],
        "buffers": [{"byteLength": len(data)}],
    }
    return document, data


def with_member(member_text, replacing=None):
    """A one-triangle level whose JSON ends with one more top-level member, given as text (the
    largest inputs are written directly rather than built as Python objects), in place of the
    member `replacing`."""
    document, data = triangle_level()
    document.pop(replacing, None)
    text = json.dumps(document)
    return glb(text[:-1] + ", " + member_text + "}", data)


def repeated(name, item, count):
    return f'"{name}": [' + ",".join([item] * count) + "]"


def nested_extras(depth, where="asset"):
    """A level whose asset (or mesh node) carries extras nested `depth` arrays deep."""
    document, data = triangle_level()
    text = json.dumps(document)
    owner = {"asset": '"asset": {"version": "2.0"', "node": '"nodes": [{"mesh": 0'}[where]
    deep = owner + ', "extras": ' + "[" * depth + "]" * depth
    return glb(text.replace(owner, deep, 1), data)


def node_chain(length):
    """A level whose mesh node is the last of `length` nodes, each the child of the one before."""
    document, data = triangle_level()
    document["nodes"] = [{"children": [i + 1]} for i in range(length - 1)] + [{"mesh": 0}]
    return glb(document, data)


def overlapping_triangles(count):
    """`count` triangles, each covering half of the picture's square or the other half."""
    square = [(-2.2, -2.2, 0), (2.2, -2.2, 0), (2.2, 2.2, 0), (-2.2, 2.2, 0)]
    corners = []
    for t in range(count):
        corners += [square[0], square[1], square[2]] if t % 2 == 0 else [square[0], square[2],
                                                                         square[3]]
    n = len(corners)
    floats = [c for p in corners for c in p] + [0, 0, -1] * n + [0.8, 0.3, 0.2] * n
    data = struct.pack(f"<{len(floats)}f", *floats)
    document, _ = triangle_level()
    document["accessors"] = [{"bufferView": i, "componentType": 5126, "count": n, "type": "VEC3"}
                             for i in range(3)]
    document["bufferViews"] = [{"buffer": 0, "byteOffset": 12 * n * i, "byteLength": 12 * n}
                               for i in range(3)]
    document["buffers"] = [{"byteLength": len(data)}]
    return glb(document, data)


def overlapping_link(count):
    """A share link (today's version) of 4 points and `count` triangles over all of them."""
    bits = []

    def put(value, width):
        bits.extend((value >> i) & 1 for i in range(width))

    put(1, 8)
    put(4, 16)
    put(count, 16)
    for x, y in ((0, 0), (4095, 0), (4095, 4095), (0, 4095)):
        put(x, 12)
        put(y, 12)
    for t in range(count):
        for index in ((0, 1, 2) if t % 2 == 0 else (0, 2, 3)):
            put(index, 2)
    bits += [0] * (-len(bits) % 8)
    payload = bytes(sum(bits[i + k] << k for k in range(8)) for i in range(0, len(bits), 8))
    payload += bytes([200, 80, 40]) * count
    return "#level=" + base64.urlsafe_b64encode(payload).decode().rstrip("=")


def first_level(make_bytes):
    """A case's input: the bytes in place of the first level of the first free pack."""
    def make(work, binary):
        content = content_copy(work, binary)
        (content / FIRST_PACK / "00-apple.glb").write_bytes(make_bytes())
        return headless(binary, work, "--content", content, "--frames", FRAMES)
    return make


def own_level(make_bytes):
    def make(work, binary):
        own = work / "data" / "own-levels"
        own.mkdir(parents=True)
        (own / "u0123456789.glb").write_bytes(make_bytes())
        return headless(binary, work, "--frames", FRAMES)
    return make


def capped(make, address_space):
    def wrapped(work, binary):
        return ["prlimit", f"--as={address_space}", "--", *make(work, binary)]
    return wrapped


def symlinked_level(target_of):
    """The first level a link to a file outside the pack's folder, which `target_of(work, level)`
    makes."""
    def make(work, binary):
        content = content_copy(work, binary)
        level = content / FIRST_PACK / "00-apple.glb"
        target = target_of(work, level)
        level.unlink()
        level.symlink_to(target)
        return headless(binary, work, "--content", content, "--frames", FRAMES)
    return make


def level_outside(work, level):
    outside = work / "elsewhere" / "00-apple.glb"
    outside.parent.mkdir()
    outside.write_bytes(level.read_bytes())
    return outside


def text_outside(work, level):
    outside = work / "elsewhere" / "notes.txt"
    outside.parent.mkdir()
    outside.write_text('{"account": "player@example.org", "password": "hunter2"\n')
    return outside


def pack_folder(change):
    """The first pack's folder changed by `change(folder)`; the bot plays the first level."""
    def make(work, binary):
        content = content_copy(work, binary)
        change(content / FIRST_PACK)
        return headless(binary, work, "--content", content, "--autoplay", 1, "--dump-state",
                        work / "dump.json")
    return make


def apple_double(folder):
    # What macOS writes beside each file on a stick it does not own: a resource fork, no level.
    (folder / "._00-apple.glb").write_bytes(b"\x00\x05\x16\x07\x00\x02\x00\x00Mac OS X" +
                                            bytes(4000))


def thirteen_files(folder):
    for name in ("12-my-cat.glb", "13-fig.glb"):
        (folder / name).write_bytes(b"glTF\x02\x00\x00\x00not a level")


def level_with(change):
    def make():
        document, data = triangle_level()
        change(document)
        return glb(document, data)
    return make


def denormal_level():
    tiny = 1e-40
    return glb(*triangle_level(((0, 0, 0), (3 * tiny, 0, 0), (0, 3 * tiny, 0))))


def glb_version_1():
    level = bytearray(glb(*triangle_level()))
    level[4:8] = struct.pack("<I", 1)
    return bytes(level)


def bin_shared_by_buffers(count):
    """A 15 MB BIN chunk that `count` buffers all claim, each a copy of it once read."""
    document, data = triangle_level()
    data += bytes(15 << 20)
    document["buffers"] = [{"byteLength": len(data)}] * count
    return glb(document, data)


EMPTY_OBJECTS_IN_16_MB = 5_580_000

CASES = [
    Case("Level file cut short (an ordinary refusal, for reference)",
         first_level(lambda: glb(*triangle_level())[:100])),
    Case("Level file, asset.extras nested 14,600 deep (30 KB)",
         first_level(lambda: nested_extras(14_600))),
    Case("Level file, nodes[].extras nested 14,600 deep",
         first_level(lambda: nested_extras(14_600, "node"))),
    Case("Level file, a chain of 8,700 nodes", first_level(lambda: node_chain(8_700))),
    Case("Level file, a chain of 100,000 nodes", first_level(lambda: node_chain(100_000))),
    Case("Own level u0123456789.glb, extras nested 14,600 deep",
         own_level(lambda: nested_extras(14_600))),
    Case(f"Level file, 5.58 M empty materials (16 MB), under a {ADDRESS_SPACE_CAP >> 30} GB "
         "address-space cap",
         capped(first_level(lambda: with_member(
             repeated("materials", "{}", EMPTY_OBJECTS_IN_16_MB))), ADDRESS_SPACE_CAP)),
    Case("Level file, 500 k empty materials",
         first_level(lambda: with_member(repeated("materials", "{}", 500_000)))),
    Case("Level file, 5.58 M empty textures",
         first_level(lambda: with_member(repeated("textures", "{}", EMPTY_OBJECTS_IN_16_MB)))),
    Case("Level file, 5.58 M empty samplers",
         first_level(lambda: with_member(repeated("samplers", "{}", EMPTY_OBJECTS_IN_16_MB)))),
    Case("Level file, 5.58 M empty scenes",
         first_level(lambda: with_member(repeated("scenes", "{}", EMPTY_OBJECTS_IN_16_MB)))),
    Case("Level file, 8 M zeros in extras",
         first_level(lambda: with_member('"extras": [' + ",".join(["0"] * 8_000_000) + "]"))),
    Case("Level file, 1.5 M empty nodes besides the mesh node",
         first_level(lambda: with_member('"nodes": [{"mesh": 0}, ' +
                                         ",".join(["{}"] * 1_500_000) + "]", replacing="nodes"))),
    Case("Level file, 1,000 buffers sharing a 15 MB BIN chunk",
         capped(first_level(lambda: bin_shared_by_buffers(1_000)), ADDRESS_SPACE_CAP)),
    Case("Link, 4 points and 10,000 overlapping full-size triangles (--open-level)",
         lambda work, binary: headless(binary, work, "--open-level", overlapping_link(10_000),
                                       "--frames", FRAMES)),
    Case("Level file, 10,000 overlapping full-size triangles",
         first_level(lambda: overlapping_triangles(10_000))),
    Case("Level file, a link to a level outside its pack folder",
         symlinked_level(level_outside)),
    Case("Level file, a link to a text file outside its pack folder",
         symlinked_level(text_outside)),
    Case("Pack folder with macOS's ._00-apple.glb", pack_folder(apple_double)),
    Case("Pack folder with a 13th and a 14th file, neither a level", pack_folder(thirteen_files)),
    Case("Level file requiring an unknown extension",
         first_level(level_with(lambda d: d.update(
             extensionsUsed=["EXT_meshopt_compression"],
             extensionsRequired=["EXT_meshopt_compression"])))),
    Case("Level file, a glb of glTF version 1", first_level(glb_version_1)),
    Case("Level file, denormal coordinates", first_level(denormal_level)),
]
