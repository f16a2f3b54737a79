"""What a player's own taps do in play: a photo dropped on the window and kept during a level."""

import json
import subprocess
import sys
from pathlib import Path

from case import Case, headless

MAKE_PICTURE = Path(__file__).resolve().parents[2] / "tests" / "e2e" / "make_picture.py"
DROP_FRAME = 150  # the first level plays from about frame 115
# The first level's drag (first_level.sh): its result shows by frame 450.
SOLVE = ["140 down 100 480"] + [f"{140 + i} move {100 + 10 * i} 480" for i in range(1, 16)] + [
    "175 up"]


def keep_at(work: Path, binary: Path, script: list, drop_frame: int) -> tuple:
    """Where the preview's Keep button is, found by a run of its own that stops short of it."""
    probe = work / "probe"
    probe.mkdir()
    (probe / "drop.txt").write_text("\n".join(script) + "\n")
    dump = probe / "dump.json"
    subprocess.run(headless(binary, probe, "--script", probe / "drop.txt", "--frames",
                            drop_frame + 10, "--dump-state", dump),
                   check=True, capture_output=True, timeout=120)
    for entry in json.loads(dump.read_text())["ui"]:
        if entry["name"] == "Keep":
            x, y, w, h = entry["rect"]
            return x + w / 2, y + h / 2
    raise RuntimeError("the preview shows no Keep button")


def keep_during_level(solved: bool):
    def make(work: Path, binary: Path) -> list:
        photo = work / "photo.png"
        subprocess.run([sys.executable, MAKE_PICTURE, photo, "photo"], check=True)
        drop_frame = 470 if solved else DROP_FRAME
        script = (SOLVE if solved else []) + [f"{drop_frame} drop {photo}"]
        x, y = keep_at(work, binary, script, drop_frame)
        script += [f"{drop_frame + 20} down {x:.0f} {y:.0f}", f"{drop_frame + 22} up"]
        (work / "keep.txt").write_text("\n".join(script) + "\n")
        return headless(binary, work, "--script", work / "keep.txt", "--frames", drop_frame + 60)
    return make


CASES = [
    Case("A new player keeps a dropped photo while the first level plays",
         keep_during_level(solved=False)),
    Case("A new player keeps a dropped photo on the first level's result",
         keep_during_level(solved=True)),
]
