"""One hostile input for run.py, and helpers that cases share."""

import shutil
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, Optional


@dataclass
class Case:
    name: str
    # Makes the input inside the fresh folder and returns the whole command line.
    make: Callable[[Path, Path], list]
    # A file (made by `make`) to feed the game's standard input, if any.
    stdin: Optional[Callable[[Path], Path]] = None
    env: dict = field(default_factory=dict)


def headless(binary: Path, work: Path, *args) -> list:
    """The game headless and deterministic over a data folder inside the case's folder."""
    return [str(binary), "--headless", "--fixed-dt", "0.016", "--seed", "1",
            "--data-dir", str(work / "data"), *map(str, args)]


def content_copy(work: Path, binary: Path) -> Path:
    """A copy of the build's content folder that a case may change."""
    copy = work / "content"
    shutil.copytree(binary.parent / "content", copy, symlinks=True)
    return copy
