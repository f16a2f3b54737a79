"""The yardstick: an ordinary start that plays 200 frames of the first level."""

from case import Case, headless

CASES = [
    Case("An ordinary start, 200 frames (for reference)",
         lambda work, binary: headless(binary, work, "--frames", 200)),
]
