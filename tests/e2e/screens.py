"""Every screen of the game on every screen shape, language and theme, as a player sees it.

Runs the game headless to each screen (through its real input: taps found in the state dump's
`ui` list), then checks that screen's `ui` list and screenshot: nothing outside the screen, no
text beyond its box, no controls over each other, WCAG contrast, no literal "\\n". Used by the
screen matrix test and by `make gallery`, which lays the screenshots out as contact sheets.

Usage: screens.py check BINARY SOURCE_DIR [--full] [--jobs N] [--only SCREEN]
       screens.py gallery BINARY SOURCE_DIR OUT_DIR [--jobs N]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading

import numpy
from PIL import Image, ImageDraw, ImageFont

# The screens a player has: window size and density (dpi; 160 is a dp a pixel). The matrix runs
# them at about half their resolution, which keeps their size in dp and so their layout; the
# "full" shapes run at the resolutions of real devices.
SHAPES = {
    "3:4 tablet": (768, 1024, 160),
    "9:16": (540, 960, 240),
    "19.5:9": (540, 1170, 240),
    "20:9": (540, 1200, 240),
    "21:9": (540, 1260, 240),
    "16:9 window": (1280, 720, 160),
    "landscape tablet": (1280, 800, 160),
    "800x480 window": (800, 480, 160),
    "portrait tablet": (800, 1280, 160),
    "4:5 foldable": (884, 1104, 210),
    "320x568 phone": (320, 568, 160),
}
FULL_SHAPES = {
    "20:9 1080x2400": (1080, 2400, 480),
    "21:9 1080x2520": (1080, 2520, 480),
    "16:9 1920x1080": (1920, 1080, 160),
    "landscape tablet 2560x1600": (2560, 1600, 320),
    "foldable 1768x2208": (1768, 2208, 420),
    "4K window 3840x2160": (3840, 2160, 320),
}
LANGUAGES = ["English", "German", "French", "Spanish", "Portuguese", "Italian", "Russian"]
THEMES = 5
FREE_LEVELS = 72
SETTLE = 40  # frames after a tap by which a panel or the menu stands still

# Saves: level statuses and the last level played (which scrolls the menu to it).
# With 105 stars before it the last free pack stays closed at 111: its header shows "105/111".
PROGRESS = {f"levelData[{i}]": 3 for i in range(34)}
PROGRESS.update({"levelData[34]": 2, "levelData[35]": 1})
ALL_FREE_BUT_ONE = {f"levelData[{i}]": 3 for i in range(1, FREE_LEVELS)}
ALL_FREE_BUT_ONE["levelData[0]"] = 2


def rotation(euler):
    """The rotation of Euler angles in degrees, z first, then x, then y (about fixed axes)."""
    x, y, z = numpy.radians(euler)
    rx = numpy.array([[1, 0, 0], [0, numpy.cos(x), -numpy.sin(x)], [0, numpy.sin(x), numpy.cos(x)]])
    ry = numpy.array([[numpy.cos(y), 0, numpy.sin(y)], [0, 1, 0], [-numpy.sin(y), 0, numpy.cos(y)]])
    rz = numpy.array([[numpy.cos(z), -numpy.sin(z), 0], [numpy.sin(z), numpy.cos(z), 0], [0, 0, 1]])
    return ry @ rx @ rz


def solving_drags(euler, degrees_per_pixel, shape, start):
    """Input lines that turn a level from `euler` to its solution, a half turn about y: the turn
    as Ry(a) Rx(b) Ry(c), dragged as a horizontal, a vertical and a horizontal stroke (c first),
    each held still before lifting so that nothing coasts on. Lines and the frame after them."""
    m = rotation([0, 180, 0]) @ rotation(euler).T
    b = numpy.arccos(numpy.clip(m[1, 1], -1, 1))
    if numpy.sin(b) > 1e-4:
        a, c = numpy.arctan2(m[0, 1], m[2, 1]), numpy.arctan2(m[1, 0], -m[1, 2])
    else:
        a = numpy.arctan2(m[0, 2], m[0, 0]) if m[1, 1] > 0 else numpy.arctan2(-m[0, 2], m[0, 0])
        c = 0.0
    width, height = shape[:2]
    middle = (width / 2, height / 2)
    lines, frame = [], start
    for degrees, vertical in ((numpy.degrees(c), False), (numpy.degrees(b), True),
                              (numpy.degrees(a), False)):
        # A positive turn about y takes a finger moving left, about x one moving up (the
        # window's y runs down).
        pixels = degrees / degrees_per_pixel
        longest = min(width, height) * 0.6
        while abs(pixels) > 0.5:
            part = max(-longest, min(longest, pixels))
            pixels -= part
            along = (0, -part) if vertical else (-part, 0)
            steps = max(1, int(numpy.ceil(abs(part) / 8)))
            x0, y0 = middle[0] - along[0] / 2, middle[1] - along[1] / 2
            lines.append(f"{frame} down {x0:.1f} {y0:.1f}")
            for i in range(1, steps + 1):
                lines.append(f"{frame + i} move {x0 + along[0] * i / steps:.1f} "
                             f"{y0 + along[1] * i / steps:.1f}")
            frame += steps + 14
            lines.append(f"{frame} up")
            frame += 2
    return lines, frame


def screen_parts(screen):
    """A screen's save, steps and command-line setup."""
    save, steps, *setup = SCREENS[screen]
    return save, steps, setup[0] if setup else []


# Each screen: its save, then steps, then (if any) what the run is handed on its command line:
# ("import", picture) keeps a picture as an own level, ("open-level", picture) plays the link of
# that picture's level, ("content", "promoting") runs on a copy of the content that names a page
# for the game the cross-promotion panel offers (the shipped content names none). A step is
# ("tap", name, kind, filter), ("back",), ("wait", frames), ("solve",) (the level being played,
# from wherever it stands) or ("drop", picture). Taps look their target up in the dump of the run
# so far. A save's lastLevelKey "OWN" is the level kept of the run's imported picture.
SCREENS = {
    "menu top": (PROGRESS, []),
    "menu middle": (dict(PROGRESS, lastLevelKey="b60"), []),
    "menu premium": (dict(PROGRESS, lastLevelKey="b12p"), []),
    "menu end": (dict(PROGRESS, lastLevelKey="END"), []),
    "level scattered": (dict(PROGRESS, lastLevelKey="b46"),
                        [("tap", "Play", "image", "last"), ("wait", 110)]),
    "level solved": ({}, [("wait", 100), ("solve",), ("wait", 300)]),
    "settings": (PROGRESS, [("tap", "Settings", "button", None)]),
    "rate": (PROGRESS, [("tap", "Settings", "button", None), ("tap", "Rate", "button", None)]),
    "rate thanks": (PROGRESS, [("tap", "Settings", "button", None), ("tap", "Rate", "button", None),
                               ("tap", "Star 2", "button", None), ("tap", "Rate", "button", None),
                               ("wait", 20)]),
    "rate thanks, star tapped": (PROGRESS, [
        ("tap", "Settings", "button", None), ("tap", "Rate", "button", None),
        ("tap", "Star 2", "button", None), ("tap", "Rate", "button", None),
        ("wait", 10), ("tap", "Star 4", "button", None)]),
    "rate again": (PROGRESS, [("tap", "Settings", "button", None), ("tap", "Rate", "button", None),
                              ("tap", "Star 2", "button", None), ("tap", "Rate", "button", None),
                              ("wait", 140), ("tap", "Rate", "button", None)]),
    "more stars": (dict(PROGRESS, lastLevelKey="END"), [("tap", "Lock", "image", "first")]),
    "cross-promotion": (ALL_FREE_BUT_ONE, [("tap", "LevelBtn", "button", "first"), ("wait", 110),
                                           ("solve",), ("wait", 300),
                                           ("tap", "MenuButton", "button", None), ("wait", 60)],
                        [("content", "promoting")]),
    "no internet": ("BROKEN", [("wait", 100)]),
    "quit": (PROGRESS, [("back",)]),
    # The back key closes the panel on top, and asks nothing more.
    "back from settings": (PROGRESS, [("tap", "Settings", "button", None), ("back",)]),
    "own photo preview": (PROGRESS, [("drop", "photo")]),
    "own cut-out preview": (PROGRESS, [("drop", "cut-out")]),
    "own level": (dict(PROGRESS, lastLevelKey="OWN"), [("tap", "LevelBtn", "button", "last")],
                  [("import", "photo")]),
    "own delete": (dict(PROGRESS, lastLevelKey="OWN"), [("tap", "LevelBtn", "button", "last"),
                                                        ("tap", "Delete", "button", None)],
                   [("import", "photo")]),
    "own share": (dict(PROGRESS, lastLevelKey="OWN"), [("tap", "LevelBtn", "button", "last"),
                                                       ("tap", "Share", "button", None)],
                  [("import", "photo")]),
    "own linked result": (PROGRESS, [("wait", 110), ("solve",), ("wait", 300)],
                          [("open-level", "cut-out")]),
    "own not a picture": (PROGRESS, [("drop", "not a picture")]),
}

# The pictures a player hands in; a photo's name has spaces, as a camera's files often do.
PICTURES = {"photo": "my photo.png", "cut-out": "cut-out.png", "not a picture": "notes.png"}


# The level file that the no-internet screen's content has cut short; its error is expected.
BROKEN_LEVEL = "broken-content/PolyObjects/Free/fruit/00-apple.glb"


# What must (and must not) be on the top layer of each screen: the screen was reached, and the
# panel on top is the one asked for, as a player left it.
EXPECTED = {
    "level scattered": (["Back", "Timer"], []),
    "level solved": (["Result", "MenuButton"], []),
    "settings": (["Theme", "Close"], []),
    "rate": (["Star 0", "Close"], ["Thanks"]),
    "rate thanks": (["Thanks"], ["Close"]),
    "rate thanks, star tapped": (["Thanks"], []),
    "rate again": (["Star 0", "Close"], ["Thanks"]),
    "more stars": (["Unlock"], []),
    "cross-promotion": (["Install"], []),
    "no internet": (["Icon", "Close"], []),
    "quit": (["Yes", "No"], []),
    "back from settings": (["Sounds", "LevelBtn"], ["Theme", "Yes"]),
    "own photo preview": (["Keep", "Difficulty 0", "Frame 0", "Subject"], []),
    "own cut-out preview": (["Keep", "Difficulty 0"], ["Frame 0", "Subject"]),
    "own level": (["Play", "Share", "Export", "Delete", "Close"], []),
    "own delete": (["Yes", "No"], ["Share"]),
    "own share": (["Code", "Scan", "Close"], ["Share"]),
    "own linked result": (["Result", "MenuButton", "Keep"], []),
    "own not a picture": (["Message", "Close"], ["Keep"]),
}


class Game:
    """Runs the binary headless in fresh data folders and hands back dumps and screenshots."""

    def __init__(self, binary, work):
        self.binary = binary
        self.work = work
        self.content = None
        self.kept = {}
        self.lock = threading.Lock()
        here = os.path.dirname(os.path.abspath(__file__))
        for picture, file in PICTURES.items():
            path = os.path.join(work, file)
            if picture == "not a picture":
                with open(path, "w") as f:
                    f.write("a shopping list, not a picture\n")
            else:
                subprocess.run([sys.executable, os.path.join(here, "make_picture.py"), path]
                               + (["photo"] if picture == "photo" else []), check=True)

    def picture(self, picture):
        return os.path.join(self.work, PICTURES[picture])

    def kept_level(self, picture):
        """The key and the link of the level that --import keeps of the picture."""
        with self.lock:
            if picture not in self.kept:
                data = tempfile.mkdtemp(prefix="kept-", dir=self.work)
                done = subprocess.run([self.binary, "--headless", "--seed", "3", "--data-dir", data,
                                       "--import", self.picture(picture), "--frames", "1"],
                                      capture_output=True, text=True, timeout=600)
                found = {}
                for line in done.stdout.splitlines():
                    for what, prefix in (("key", "shardsight: kept your picture as level "),
                                         ("link", "shardsight: the link of level ")):
                        if line.startswith(prefix):
                            found[what] = line[len(prefix):].split(":")[0] if what == "key" \
                                else line.split(": ", 2)[2]
                if len(found) != 2:
                    raise RuntimeError(f"--import {picture}: {done.stdout}{done.stderr}")
                self.kept[picture] = (found["key"], found["link"])
            return self.kept[picture]

    def setup_arguments(self, setup):
        args = []
        for what, picture in setup:
            if what == "import":
                args += ["--import", self.picture(picture)]
            elif what == "content":
                args += ["--content", self.promoting_content()]
            else:
                args += ["--open-level", self.kept_level(picture)[1]]
        return args

    def promoting_content(self):
        """The packaged content naming a page of the game that the cross-promotion panel offers."""
        with self.lock:
            copy = os.path.join(self.work, "promoting-content")
            if not os.path.isdir(copy):
                shutil.copytree(os.path.join(os.path.dirname(self.binary), "content"), copy + ".part")
                with open(os.path.join(copy + ".part", "store.json"), "w") as f:
                    json.dump({"rate": "", "crossPromo": "https://shardsight.example/promoted"}, f)
                os.rename(copy + ".part", copy)
            return copy

    def broken_content(self):
        """The packaged content with the first level's file cut short: it cannot be loaded."""
        if self.content is None:
            self.content = os.path.join(self.work, "broken-content")
            shutil.copytree(os.path.join(os.path.dirname(self.binary), "content"), self.content)
            level = os.path.join(self.content, "PolyObjects", "Free", "fruit", "00-apple.glb")
            with open(level, "r+b") as f:
                f.truncate(100)
        return self.content

    def run(self, name, shape, language, theme, save, script, frames, screenshot, setup=()):
        folder = tempfile.mkdtemp(prefix=name.replace(" ", "-") + "-", dir=self.work)
        data = os.path.join(folder, "data")
        os.makedirs(data)
        args = [self.binary, "--headless", "--fixed-dt", "0.016", "--seed", "3",
                "--window", f"{shape[0]}x{shape[1]}", "--dpi", str(shape[2]), "--lang", language,
                "--data-dir", data, "--frames", str(frames),
                "--dump-state", os.path.join(folder, "dump.json")]
        values = dict(save) if isinstance(save, dict) else {}
        if save == "BROKEN":
            args += ["--content", self.broken_content()]
        args += self.setup_arguments(setup)
        values["themeIndex"] = str(theme)  # settings are kept in their text form
        write_save(os.path.join(data, "prefs.sqlite3"), values)
        if script:
            with open(os.path.join(folder, "script.txt"), "w") as f:
                f.write("\n".join(script) + "\n")
            args += ["--script", os.path.join(folder, "script.txt")]
        shot = os.path.join(folder, "screen.png")
        if screenshot:
            args += ["--screenshot", f"{frames}:{shot}"]
        env = dict(os.environ, LP_NUM_THREADS="2")
        if not screenshot:
            # Without EGL the game lays out and dumps the same screen but draws nothing.
            env["SDL_VIDEO_EGL_DRIVER"] = os.path.join(folder, "no-egl.so")
        done = subprocess.run(args, capture_output=True, text=True, env=env, timeout=600)
        if done.returncode != 0:
            raise RuntimeError(f"{name}: the game exited with {done.returncode}: {done.stderr}")
        with open(os.path.join(folder, "dump.json")) as f:
            dump = json.load(f)
        return dump, (shot if screenshot else None), done.stderr


def write_save(path, values):
    db = sqlite3.connect(path)
    db.execute("create table prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
               "CHECK (type IN ('int', 'string')), value NOT NULL)")
    for key, value in values.items():
        kind = "int" if isinstance(value, int) else "string"
        db.execute("insert into prefs values (?, ?, ?)", (key, kind, value))
    db.commit()
    db.close()


def top_layer(entries, dump_shape):
    """The entries drawn after the last one that covers the whole game area (a panel's dim)."""
    left, width, height = dump_shape
    start = 0
    for i, e in enumerate(entries):
        x, y, w, h = e["rect"]
        if e["kind"] == "image" and x <= left + 1 and y <= 1 and x + w >= left + width - 1 \
                and y + h >= height - 1:
            start = i + 1
    return entries[start:]


def game_area(dump, shape):
    """Left edge, width and height of the game's area: the whole window."""
    return 0, shape[0], shape[1]


def visible(entry):
    """The part of an entry's rectangle that can be seen: a scrolled list's entries between the
    top and bottom of its window (the list scrolls up and down; what runs past a side shows)."""
    x, y, w, h = entry["rect"]
    if "clip" not in entry:
        return x, y, w, h
    _, cy, _, ch = entry["clip"]
    y0, y1 = max(y, cy), min(y + h, cy + ch)
    return x, y0, w, max(0.0, y1 - y0)


def centre(entry):
    x, y, w, h = visible(entry)
    return x + w / 2, y + h / 2


def find(entries, name, kind, which):
    found = [e for e in entries if e["name"] == name and e["kind"] == kind]
    if which in ("first", "last"):
        # In reading order, and wholly in view where one is.
        whole = [e for e in found if inside(e["rect"], visible(e))]
        found = sorted(whole or found, key=lambda e: (round(e["rect"][1]), e["rect"][0]))
    if not found:
        return None
    return found[-1] if which == "last" else found[0]


class Navigator:
    """Turns a screen's steps into an input script, finding each tap's place on that shape."""

    def __init__(self, game):
        self.game = game
        self.cache = {}

    def script(self, screen, shape):
        key = (screen, shape)
        if key in self.cache:
            return self.cache[key]
        save, steps, setup = screen_parts(screen)
        save = self.resolve_save(save, shape, setup)
        lines, frame = [], SETTLE
        for step in steps:
            if step[0] == "wait":
                frame += step[1]
            elif step[0] == "back":
                lines.append(f"{frame} key back")
                frame += SETTLE
            elif step[0] == "solve":
                frame = self.solve_level(screen, shape, save, setup, lines, frame)
            elif step[0] == "drop":
                lines.append(f"{frame} drop {self.game.picture(step[1])}")
                frame += SETTLE
            elif step[0] == "tap":
                _, name, kind, which = step
                dump, _, _ = self.game.run(f"find {name}", shape, "English", 1, save, lines,
                                           frame, False, setup)
                entries = top_layer(dump["ui"], game_area(dump, shape))
                target = find(entries, name, kind, which)
                if target is None:
                    raise RuntimeError(f"{screen} on {shape}: no {kind} {name} to tap at frame "
                                       f"{frame}")
                x, y = centre(target)
                lines += [f"{frame} down {x:.0f} {y:.0f}", f"{frame + 2} up"]
                frame += SETTLE
        self.cache[key] = (save, lines, frame)
        return self.cache[key]

    def solve_level(self, screen, shape, save, setup, lines, frame):
        """Drags the level being played to its solution as a player would, looking at where it
        stands after each try; `lines` grows by the drags. The frame after them."""
        for _ in range(4):
            dump, _, _ = self.game.run("solve", shape, "English", 1, save, lines, frame, False,
                                       setup)
            level = dump["level"]
            if level is None or level["intro"]:
                raise RuntimeError(f"{screen} on {shape}: no level to solve at frame {frame}")
            if level["solved"]:
                return frame
            # A dump that does not tell the turn per pixel is the phone's: 170 degrees across.
            turn = level.get("degreesPerPixel", 170 / shape[0])
            drags, frame = solving_drags(level["euler"], turn, shape, frame)
            lines += drags
            frame += 20  # the solve check holds the view a moment before it counts
        raise RuntimeError(f"{screen} on {shape}: the level is not solved by frame {frame}")

    def resolve_save(self, save, shape, setup):
        if isinstance(save, dict) and save.get("lastLevelKey") == "OWN":
            return dict(save, lastLevelKey=self.game.kept_level(setup[0][1])[0])
        if not isinstance(save, dict) or save.get("lastLevelKey") != "END":
            return save
        dump, _, _ = self.game.run("packs", shape, "English", 1, {}, [], 2, False)
        last = [pack for pack in dump["packs"] if pack["kind"] != "own"][-1]
        key = f"b{last['id'] * 12 + 11}" + ("p" if last["kind"] == "premium" else "")
        return dict(save, lastLevelKey=key)


# WCAG 2.x relative luminance and contrast.
def luminance(rgb):
    c = numpy.asarray(rgb, dtype=float) / 255.0
    c = numpy.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (numpy.maximum(la, lb) + 0.05) / (numpy.minimum(la, lb) + 0.05)


def mode_colour(pixels):
    flat = pixels.reshape(-1, 3)
    values, counts = numpy.unique(flat, axis=0, return_counts=True)
    return values[counts.argmax()]


def box_pixels(image, rect, grow=0):
    x, y, w, h = rect
    x0, y0 = max(int(x) - grow, 0), max(int(y) - grow, 0)
    x1 = min(int(x + w + 0.999) + grow, image.shape[1])
    y1 = min(int(y + h + 0.999) + grow, image.shape[0])
    return image[y0:y1, x0:x1], (x0, y0, x1, y1)


def reaching_sides(mask):
    """The part of `mask` connected to its left or right edge (4-neighbours)."""
    reach = numpy.zeros_like(mask)
    reach[:, 0], reach[:, -1] = mask[:, 0], mask[:, -1]
    while True:
        grown = reach.copy()
        grown[1:, :] |= reach[:-1, :]
        grown[:-1, :] |= reach[1:, :]
        grown[:, 1:] |= reach[:, :-1]
        grown[:, :-1] |= reach[:, 1:]
        grown &= mask
        if (grown == reach).all():
            return reach
        reach = grown


def text_contrast(image, entry):
    """The contrast of a label's glyphs with what is behind them. Labels sit in the middle of
    their box's height; in that band the commonest colour is what is behind the text, and the
    glyphs are what differs from it without reaching the band's sides (a backing's rounded
    corners do); their most contrasting pixel is a solid part of a stroke."""
    x, y, w, h = visible(entry)
    if h < 0.6 * entry["rect"][3]:
        return None  # mostly scrolled out of view
    ink_height = min(entry["textSize"][1], h)
    band = (x, y + (h - ink_height) / 2, w, ink_height)
    pixels, _ = box_pixels(image, band)
    if pixels.size == 0 or pixels.shape[1] < 3:
        return None
    behind = mode_colour(pixels)
    differs = numpy.abs(pixels.astype(int) - behind).max(axis=2) > 24
    glyphs = differs & ~reaching_sides(differs)
    if not glyphs.any():
        return 1.0
    return float(contrast(pixels[glyphs], behind).max())


def icon_contrast(image, entry):
    """The contrast of an icon's outer edge with what surrounds it: along rows through its
    middle, the strongest colour within a few pixels inside the first pixel that differs from
    the surroundings (a ring, an outline, a body), against the surroundings' commonest colour."""
    rect = visible(entry)
    x, y, w, h = rect
    if w < 6 or h < 6 or w * h < 0.6 * entry["rect"][2] * entry["rect"][3]:
        return None  # mostly scrolled out of view
    outer, (x0, y0, x1, y1) = box_pixels(image, rect, grow=4)
    inner_mask = numpy.zeros(outer.shape[:2], dtype=bool)
    inner_mask[max(int(y) - y0, 0):max(int(y + h) - y0, 0), max(int(x) - x0, 0):max(int(x + w) - x0, 0)] = True
    ring = outer[~inner_mask]
    if ring.size == 0:
        return None
    behind = mode_colour(ring)
    depth = max(2, int(w * 0.07))
    found = []
    for row in range(int(y + h * 0.2), int(y + h * 0.8)):
        line = image[row, int(x):int(x + w)].astype(int)
        differs = numpy.abs(line - behind).max(axis=1) > 6
        for side in (line, line[::-1]):
            mask = differs if side is line else differs[::-1]
            hits = numpy.flatnonzero(mask)
            if hits.size == 0:
                continue
            band = side[hits[0]:hits[0] + depth]
            found.append(float(contrast(band, behind).max()))
    if not found:
        return 1.0
    return float(numpy.median(found))


ICON_SKIP = ("Box", "Rim", "Bar", "Line left", "Line right", "Off", "Menu", "LevelBtn",
             "TutorialHand")


def is_level_picture(entry):
    """A shipped level's picture (named by its file, "00-apple"), a player's own (by its key,
    "u" and ten hex digits) or the photo it is made of with its shades: what it looks like is the
    level's or the player's, not the layout's."""
    name = entry["name"]
    own = len(name) == 11 and name[0] == "u" and all(c in "0123456789abcdef" for c in name[1:])
    return own or name[:2].isdigit() and name[2:3] == "-" or name.startswith("Photo ")


def written_texts(source):
    """The string table's texts as written, by their lower-case form, with their line breaks
    made: what every label shows, unless a button shows it in capitals."""
    import xml.etree.ElementTree as ElementTree
    table = ElementTree.parse(os.path.join(source, "content", "localized_texts", "LStrings.xml"))
    out = {}
    for string in table.getroot().iter("string"):
        for text in string:
            if text.text:
                written = text.text.replace("\\n", "\n")
                out[written.lower()] = written
    return out


def check(dump, shot, shape, stderr, screen=None, written=None):
    """The faults a player would see on this screen."""
    faults = []
    present = {e["name"] for e in top_layer(dump["ui"], game_area(dump, shape))}
    wanted, unwanted = EXPECTED.get(screen, ([], []))
    faults += [f"no {name} on top: the screen is not as asked" for name in wanted
               if name not in present]
    faults += [f"{name} shows on top" for name in unwanted if name in present]
    for e in dump["ui"]:
        as_written = (written or {}).get(e.get("text", "").lower())
        if as_written and e["text"] != as_written and e["text"] != e["text"].upper():
            faults.append(f'{e["name"]} shows "{e["text"]}" where the string table writes '
                          f'"{as_written}"')
    left, width, height = game_area(dump, shape)
    entries = dump["ui"]
    layer = top_layer(entries, (left, width, height))
    picture = entries[0] if dump["level"] and entries and is_level_picture(entries[0]) else None
    for e in entries:
        if e["kind"] == "text" and "\\n" in e["text"]:
            faults.append(f'{e["name"]} shows a literal \\n: "{e["text"]}"')
    for e in layer:
        x, y, w, h = visible(e)
        if w <= 0 or h <= 0:
            continue
        if x < left - 1 or y < -1 or x + w > left + width + 1 or y + h > height + 1:
            faults.append(f"{e['kind']} {e['name']} runs off the screen: {e['rect']}")
        if e["kind"] == "text":
            tw, th = e["textSize"]
            if tw > e["rect"][2] + 1 or th > e["rect"][3] + 1:
                faults.append(f'text {e["name"]} "{e["text"]}" is {tw:.0f}x{th:.0f}, beyond its '
                              f'box {e["rect"][2]:.0f}x{e["rect"][3]:.0f}')
    faults += overlaps(layer, picture)
    faults += target_faults(layer, shape)
    faults += text_size_faults(layer, shape)
    faults += sibling_faults(layer)
    faults += orphan_faults(layer)
    faults += panel_faults(entries, shape)
    if dump["screen"] == "menu":
        faults += picture_faults(entries)
        if layer is entries or len(layer) == len(entries):
            faults += bar_faults(entries, shape)
    if shot:
        image = numpy.asarray(Image.open(shot).convert("RGB"))
        faults += edge_faults(image, entries)
        for e in layer:
            if e is picture or is_level_picture(e):
                continue
            if e["kind"] == "text":
                ratio = text_contrast(image, e)
                if ratio is not None and ratio < 4.5:
                    faults.append(f'text {e["name"]} "{e["text"]}" has contrast {ratio:.2f}:1')
            elif e["name"] not in ICON_SKIP and e["rect"][2] < width * 0.4:
                ratio = icon_contrast(image, e)
                if ratio is not None and ratio < 3.0:
                    faults.append(f"{e['kind']} {e['name']} has contrast {ratio:.2f}:1 with "
                                  "what is around it")
    for line in stderr.splitlines():
        if "error" in line and BROKEN_LEVEL not in line:
            faults.append(f"the game said: {line}")
    return faults


def code_faults(shot, link, entries, shape):
    """The share panel's code, as a friend's phone reads it: Debian's zbar must find the link, at
    3 pixels a module or more, which a camera resolves from a screen; on a window too small for
    that, the code as large as the window's narrower side allows."""
    done = subprocess.run(["zbarimg", "--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", shot],
                          capture_output=True, text=True, timeout=120)
    read = done.stdout.strip()
    if read != link:
        return [f"the share code does not read as the link: {read[:60] or done.stderr.strip()!r}"]
    code = [e for e in entries if e["name"] == "Code" and e["kind"] == "image"]
    if not code:
        return ["the share panel shows no code"]
    x, y, w, h = (round(v) for v in code[-1]["rect"])
    dark = numpy.asarray(Image.open(shot).convert("L").crop((x, y, x + w, y + h))) < 128
    rows, columns = numpy.nonzero(dark.any(axis=1))[0], numpy.nonzero(dark.any(axis=0))[0]
    # The top-left finder's top edge: 7 dark modules in a row.
    top = dark[rows[0], columns[0]:]
    run = int(numpy.argmin(top)) if not top.all() else len(top)
    per_module = run / 7
    modules = (columns[-1] - columns[0] + 1) / per_module + 8  # with the light border round it
    if per_module >= 3:
        return []
    if 3 * modules > 0.9 * min(shape[:2]) and w >= 0.85 * min(shape[:2]):
        return []
    return [f"the share code has {per_module:.1f} px a module ({modules:.0f} modules in "
            f"{w} px), under 3"]


def intersection(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    w = min(ax + aw, bx + bw) - max(ax, bx)
    h = min(ay + ah, by + bh) - max(ay, by)
    return w * h if w > 0 and h > 0 else 0.0


def inside(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax >= bx - 1 and ay >= by - 1 and ax + aw <= bx + bw + 1 and ay + ah <= by + bh + 1


def overlaps(layer, picture):
    """Controls over controls, labels over labels, labels partly under a button or under an
    image drawn after them, and the level's picture over the controls around it."""
    faults = []
    for i, a in enumerate(layer):
        ra = visible(a)
        if ra[2] <= 0 or ra[3] <= 0:
            continue
        for j, b in enumerate(layer[i + 1:], i + 1):
            rb = visible(b)
            area = intersection(ra, rb)
            if area <= 2:
                continue
            kinds = {a["kind"], b["kind"]}
            what = f"{a['kind']} {a['name']} and {b['kind']} {b['name']} overlap"
            if kinds == {"button"}:
                faults.append(what)
            elif kinds == {"text"}:
                faults.append(what)
            elif kinds == {"text", "button"}:
                text, button = (a, b) if a["kind"] == "text" else (b, a)
                if not inside(visible(text), visible(button)):
                    faults.append(what + " (the label is partly under the button)")
            elif a["kind"] == "text" and b["kind"] == "image" and not is_level_picture(b):
                faults.append(what + " (the image covers the label)")
            elif a["kind"] == "image" and b["kind"] == "text" and not inside(rb, ra):
                # A label over part of a picture or an icon reads only on a backing of its own,
                # drawn between the two.
                if not any(inside(rb, visible(c)) for c in layer[i + 1:j]):
                    faults.append(what + " (the label lies over the image with no backing)")
    if picture:
        for e in layer:
            if e is picture or e["kind"] == "image" and e["rect"][2] > picture["rect"][2]:
                continue
            if intersection(visible(picture), visible(e)) > 2:
                faults.append(f"the picture {picture['name']} covers {e['kind']} {e['name']}")
    return faults


def pixels_per_dp(shape):
    return shape[2] / 160


def covers(entry, width, height):
    x, y, w, h = entry["rect"]
    return entry["kind"] == "image" and x <= 1 and y <= 1 and x + w >= width - 1 \
        and y + h >= height - 1


def font_pixels(entry):
    """The size a label is drawn at, in pixels; without the dump's word for it, the height of its
    text as though it were one line (so never less than the true size)."""
    return entry.get("fontSize") or entry["textSize"][1] / 1.17


def target_faults(layer, shape):
    """Every control a finger can hit at least 48 dp and 7 mm each way."""
    least = max(48 * pixels_per_dp(shape), 7 / 25.4 * shape[2])
    return [f"button {e['name']} is {min(e['rect'][2:]):.0f} px across, under 48 dp and 7 mm "
            f"({least:.0f} px)" for e in layer
            if e["kind"] == "button" and min(e["rect"][2], e["rect"][3]) < least - 0.5]


def text_size_faults(layer, shape):
    """No text under 12 dp."""
    least = 12 * pixels_per_dp(shape)
    return [f'text {e["name"]} "{e["text"]}" is drawn at {font_pixels(e):.0f} px, under 12 dp '
            f"({least:.0f} px)" for e in layer
            if e["kind"] == "text" and visible(e)[3] > 0 and font_pixels(e) < least - 0.5]


def sibling_faults(layer):
    """Labels side by side in boxes of one size (a row of buttons' captions) at one size."""
    rows = {}
    for e in layer:
        if e["kind"] == "text" and visible(e)[3] > 0:
            x, y, w, h = e["rect"]
            rows.setdefault((round(y), round(w), round(h)), []).append(e)
    faults = []
    for row in rows.values():
        sizes = [font_pixels(e) for e in row]
        if len(row) > 1 and max(sizes) - min(sizes) > 1:
            shown = ", ".join(f'"{e["text"]}" {font_pixels(e):.0f} px' for e in row)
            faults.append(f"sibling labels at different sizes: {shown}")
    return faults


def greedy_lines(text, width, font):
    lines = []
    for paragraph in text.split("\n"):
        line = ""
        for word in paragraph.split(" "):
            longer = f"{line} {word}" if line else word
            if line and font.getlength(longer) > width:
                lines.append(line)
                line = word
            else:
                line = longer
        lines.append(line)
    return lines


def drawn_lines(entry):
    """A label's lines as drawn; without the dump's word for them, the lines of the largest size
    at which the text, wrapped as the game wraps it, is as tall as drawn."""
    if "lines" in entry or "fontSize" in entry:
        return entry.get("lines", entry["text"].split("\n"))
    bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    for size in range(int(entry["textSize"][1]), 5, -1):
        font = ImageFont.truetype(bold, size)
        lines = greedy_lines(entry["text"], entry["rect"][2], font)
        if len(lines) * size * 1.17 <= entry["textSize"][1] + 2:
            return lines
    return entry["text"].split("\n")


def orphan_faults(layer):
    """No heading that leaves a word alone on a line less than half as long as the longest line
    of its paragraph."""
    faults = []
    for e in layer:
        if e["kind"] != "text" or e["name"] != "Title":
            continue
        lines = iter(drawn_lines(e))
        for paragraph in e["text"].split("\n"):
            words, taken = len(paragraph.split()), []
            while sum(len(line.split()) for line in taken) < words:
                line = next(lines, None)
                if line is None:
                    break
                taken.append(line)
            if len(taken) < 2:
                continue
            longest = max(len(line) for line in taken)
            for line in taken:
                if len(line.split()) == 1 and len(line) < longest / 2:
                    faults.append(f'title "{e["text"]}" leaves "{line}" alone on a line')
    return faults


def panel_faults(entries, shape):
    """A panel over the whole window, the only one shown, its close button in the one place every
    panel has it, no empty stretch in its box, and clear of the bar of buttons at the top."""
    width, height = shape[:2]
    boxes = [i for i, e in enumerate(entries) if e["name"] == "Box" and e["kind"] == "image"]
    if not boxes:
        return []
    faults = []
    if len(boxes) > 1:
        faults.append(f"{len(boxes)} panels show at once")
    last = boxes[-1]
    box = entries[last]
    dims = [i for i in range(last) if covers(entries[i], width, height)]
    if not dims:
        faults.append("the dim behind the panel does not cover the whole window")
    bx, by, bw, bh = box["rect"]
    inside = [e for e in entries[last + 1:]
              if bx <= centre(e)[0] <= bx + bw and by <= centre(e)[1] <= by + bh]
    # The cross's middle 40 units in from the corner each way, the button 68 units across.
    for close in (e for e in inside if e["name"] == "Close" and e["kind"] == "button"):
        cx, cy = centre(close)
        across, down = (bx + bw - cx) / close["rect"][2], (cy - by) / close["rect"][3]
        if abs(across - 40 / 68) > 0.05 or abs(down - 40 / 68) > 0.05:
            faults.append(f"the close button's middle stands {across:.2f} and {down:.2f} of its "
                          "size in from the box's corner, not 0.59 as on every panel")
    spans = []
    for e in inside:
        x, y, w, h = visible(e)
        if e["kind"] == "text":
            ink = min(e["textSize"][1], h)
            y, h = y + (h - ink) / 2, ink
        if e["name"] != "Rim" and h > 0:
            spans.append((y, y + h))
    edge, gap = by, 0.0
    for top, bottom in sorted(spans):
        gap, edge = max(gap, top - edge), max(edge, bottom)
    gap = max(gap, by + bh - edge)
    if gap > 0.35 * bh:
        faults.append(f"the panel's box is empty over {gap / bh:.0%} of its height")
    bar = [e for e in entries[:dims[-1] if dims else last]
           if e["kind"] == "button" and e["name"] in ("Sounds", "Settings", "Back")]
    faults += [f"the panel's box covers the top bar's {e['name']}" for e in bar
               if intersection(box["rect"], e["rect"]) > 2]
    return faults


def edge_faults(image, entries):
    """The top panel's outline at 3:1 or more against the dim around it, at the middle of its
    sides and of its top (the rim drawn round its box, or the box where there is none)."""
    rims = [e for e in entries if e["name"] == "Rim"] or \
        [e for e in entries if e["name"] == "Box" and e["kind"] == "image"]
    if not rims:
        return []
    x, y, w, h = (round(v) for v in rims[-1]["rect"])
    cx, cy = x + w // 2, y + h // 2
    # Just outside the outline against the strongest of the few pixels just inside it, across
    # each of the three edges.
    strips = [(image[cy - 4:cy + 4, x - 6:x - 2], image[cy - 4:cy + 4, x:x + 4]),
              (image[cy - 4:cy + 4, x + w + 2:x + w + 6], image[cy - 4:cy + 4, x + w - 4:x + w]),
              (image[y - 6:y - 2, cx - 4:cx + 4], image[y:y + 4, cx - 4:cx + 4])]
    ratios = [float(contrast(inside.reshape(-1, 3), mode_colour(outside)).max())
              for outside, inside in strips if outside.size and inside.size]
    if ratios and min(ratios) < 3.0:
        return [f"the panel's edge has contrast {min(ratios):.2f}:1 with the dim around it"]
    return []


def picture_faults(entries):
    """No level button's picture under anything its button draws over it."""
    faults = []
    for i, picture in enumerate(entries):
        if not is_level_picture(picture) or picture.get("clip") is None:
            continue
        # What its button draws after it, up to the next item of the list (or the bar above it).
        for e in entries[i + 1:]:
            if e["name"] in ("LevelBtn", "AddPictureBtn", "Line left", "Bar"):
                break
            if intersection(visible(picture), visible(e)) > 2:
                faults.append(f"the picture {picture['name']} is cut by {e['kind']} {e['name']}")
    return faults


def bar_faults(entries, shape):
    """On the menu the top bar's buttons stand over the grid's outer column."""
    settings = [e for e in entries if e["name"] == "Settings" and e["kind"] == "button"]
    levels = [e for e in entries if e["name"] in ("LevelBtn", "AddPictureBtn")]
    if not settings or not levels:
        return []
    right = max(e["rect"][0] + e["rect"][2] for e in levels)
    off = settings[0]["rect"][0] + settings[0]["rect"][2] - right
    if abs(off) > 0.03 * shape[0]:
        return [f"the top bar's buttons stand {off:.0f} px off the grid's right edge"]
    return []


# At a real phone's resolution a run costs four times as much: the screens that hold every level
# button, panel and HUD element.
FULL_SCREENS = ["menu top", "menu end", "level scattered", "settings", "rate thanks",
                "no internet", "more stars", "quit", "own photo preview", "own level"]


def cases(full):
    """A covering sample: every screen on every shape, the languages and themes turning so that
    each shape and each screen meets every language and every theme."""
    shapes = FULL_SHAPES if full else SHAPES
    out = []
    for s, shape in enumerate(shapes):
        for j, screen in enumerate(FULL_SCREENS if full else SCREENS):
            language = LANGUAGES[(s + j) % len(LANGUAGES)]
            theme = (2 * s + j) % THEMES
            out.append((screen, shape, shapes[shape], language, theme))
    return out


def run_case(game, navigator, case):
    """The case with its dump, screenshot and the game's messages; a screen that cannot be
    reached (a control to tap is not there) gives no dump but the reason, as its messages."""
    screen, shape_name, shape, language, theme = case
    try:
        save, lines, frame = navigator.script(screen, shape)
    except RuntimeError as e:
        return case, None, None, str(e)
    dump, shot, stderr = game.run(screen, shape, language, theme, save, lines, frame, True,
                                  screen_parts(screen)[2])
    return case, dump, shot, stderr


def run_all(game, navigator, selected, jobs):
    # Finding the taps runs first, one shape at a time in parallel, so that cases share it.
    by_shape = {}
    for case in selected:
        by_shape.setdefault(case[2], []).append(case[0])

    def find_taps(item):
        for screen in item[1]:
            try:
                navigator.script(screen, item[0])
            except RuntimeError:
                pass  # the case reports it

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(find_taps, by_shape.items()))
        return list(pool.map(lambda c: run_case(game, navigator, c), selected))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["check", "gallery"])
    parser.add_argument("binary")
    parser.add_argument("source")
    parser.add_argument("out", nargs="?")
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", help="run only the screens whose name contains this")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="shardsight-screens-")
    try:
        game = Game(os.path.realpath(args.binary), work)
        navigator = Navigator(game)
        if args.command == "check":
            return check_all(game, navigator, args)
        return gallery(game, navigator, args)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_all(game, navigator, args):
    selected = [c for c in cases(args.full) if not args.only or args.only in c[0]]
    written = written_texts(args.source)
    passed = failed = 0
    for (screen, shape_name, shape, language, theme), dump, shot, stderr in \
            run_all(game, navigator, selected, args.jobs):
        if dump is None:
            failed += 1
            print(f"FAIL {screen} / {shape_name} / {language} / theme {theme}\n    {stderr}")
            continue
        faults = check(dump, shot, shape, stderr, screen, written)
        if screen == "own share":
            faults += code_faults(shot, game.kept_level("photo")[1], dump["ui"], shape)
        label = f"{screen} / {shape_name} / {language} / theme {theme}"
        if faults:
            failed += 1
            print(f"FAIL {label}")
            for fault in faults:
                print(f"    {fault}")
        else:
            passed += 1
            print(f"ok   {label}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


def gallery(game, navigator, args):
    """One contact sheet: the screens down, the shapes across, each cell in the language and
    theme that the covering sample gives it; then the sheet's first two rows, smaller, for the
    README."""
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.source, "content", "themes.json")) as f:
        theme_names = [t["name"] for t in json.load(f)["themes"]]
    results = run_all(game, navigator, cases(False), args.jobs)
    cell_h, gap, label_w = 480, 16, 170
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 15)
    cells = {}
    for (screen, shape_name, shape, language, theme), dump, shot, messages in results:
        if shot is None:
            raise RuntimeError(messages)
        picture = Image.open(shot).convert("RGB")
        size = (max(1, round(picture.width * cell_h / picture.height)), cell_h)
        cells[(screen, shape_name)] = (picture.resize(size, Image.LANCZOS),
                                       f"{language}, {theme_names[theme]}")
    screens, shapes = list(SCREENS), list(SHAPES)
    widths = [max(cells[(screen, shape)][0].width for screen in screens) for shape in shapes]
    row_h = cell_h + 2 * gap + 8
    sheet = Image.new("RGB", (label_w + sum(widths) + gap * len(shapes), 36 + row_h * len(screens)),
                      (34, 34, 38))
    draw = ImageDraw.Draw(sheet)
    x = label_w
    for s, shape in enumerate(shapes):
        draw.text((x, 10), shape, fill=(235, 235, 235), font=font)
        for j, screen in enumerate(screens):
            picture, caption = cells[(screen, shape)]
            y = 36 + j * row_h
            sheet.paste(picture, (x, y))
            draw.text((x, y + cell_h + 4), caption, fill=(190, 190, 190), font=font)
        x += widths[s] + gap
    for j, screen in enumerate(screens):
        draw.text((12, 36 + j * row_h + cell_h // 2), screen, fill=(235, 235, 235), font=font)
    path = os.path.join(args.out, "gallery.png")
    sheet.save(path)
    # The menu's first two rows on every shape, small and in 256 colours, as docs/ keeps it.
    excerpt = sheet.crop((0, 0, sheet.width, 36 + row_h * 2))
    excerpt = excerpt.resize((excerpt.width * 2 // 5, excerpt.height * 2 // 5), Image.LANCZOS)
    excerpt.quantize(256).save(os.path.join(args.out, "gallery-excerpt.png"), optimize=True)
    print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
