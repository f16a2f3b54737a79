# Soak: one long headless run of the play bot through the GL renderer. It must end without an
# error line, its resident memory must not grow by 2 MB or more once the game has shown every
# level (ten levels after the first replay), and the statuses it reports at exit must be the
# ones in the save file and in its last save.
#
#   python3 soak.py BINARY SOURCE_DIR [--levels N] [--window WxH]
#
# Once every level is solved the bot plays them again, so any number of levels can be asked.
# The first pass through the levels is allowed to grow: the menu keeps the picture of every
# level solved, and each pack's level objects stay loaded, for the rest of the run. The
# resident size (VmRSS of /proc/<pid>/status) is read each time a level is solved, at the same
# moment of every level, and every quarter second for the peak. make test runs the reduced
# form: a catalogue of the first pack only, played through and replayed at a small window;
# SHARDSIGHT_RELIABILITY=full plays 300 levels of the whole game.
import argparse
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

SETTLING_LEVELS = 10  # replays after which the resident size is the baseline
GROWTH_LIMIT_KB = 2048


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None


def completes(path):
    """Whether each level solved so far was solved for the first time, in order."""
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [json.loads(line)["params"]["firstSolve"] for line in f
                if line.endswith("\n") and '"name":"Complete"' in line]


def one_pack_content(source, target):
    """A copy of the content whose catalogue holds the first free pack only."""
    shutil.copytree(source, target)
    catalogue = os.path.join(target, "catalogue.json")
    with open(catalogue, encoding="utf-8") as f:
        packs = json.load(f)
    with open(catalogue, "w", encoding="utf-8") as f:
        json.dump({"freePacks": packs["freePacks"][:1], "premiumPacks": []}, f)


def main():
    full = os.environ.get("SHARDSIGHT_RELIABILITY") == "full"
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("source")
    parser.add_argument("--levels", type=int, default=300 if full else 40)
    parser.add_argument("--window", default=None if full else "180x320")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="shardsight-soak-")
    failures = []
    try:
        data = os.path.join(work, "data")
        events = os.path.join(work, "events.jsonl")
        saves = os.path.join(work, "saves.log")
        dump = os.path.join(work, "dump.json")
        command = [args.binary, "--headless", "--fixed-dt", "0.016", "--seed", "11",
                   "--data-dir", data, "--autoplay", str(args.levels),
                   "--events-log", events, "--dump-state", dump]
        if not full:
            content = os.path.join(work, "content")
            one_pack_content(os.path.join(os.path.dirname(args.binary), "content"), content)
            command += ["--content", content]
        if args.window:
            command += ["--window", args.window]
        started = time.monotonic()
        err_path = os.path.join(work, "run.err")
        with open(err_path, "w") as err:
            game = subprocess.Popen(command, stderr=err, stdout=subprocess.DEVNULL,
                                    env=dict(os.environ, SHARDSIGHT_SAVE_LOG=saves))
        at_level = {}  # levels solved -> resident kB just after the last of them was solved
        peak = {}  # levels solved -> the highest resident kB seen while that many were solved
        next_peak_sample = 0.0
        while game.poll() is None:
            solved = len(completes(events))
            now = time.monotonic()
            if solved not in at_level or now >= next_peak_sample:
                rss = rss_kb(game.pid)
                if rss is not None:
                    at_level.setdefault(solved, rss)
                    peak[solved] = max(peak.get(solved, 0), rss)
                next_peak_sample = now + 0.25
            time.sleep(0.02)
        seconds = time.monotonic() - started
        first_solves = completes(events)

        if game.returncode != 0:
            failures.append(f"the run ended with {game.returncode}")
        with open(err_path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if ": error:" in line or ": warning:" in line:
                    failures.append(f"the game said: {line.rstrip()}")
        played = len(first_solves)
        if played != args.levels:
            failures.append(f"{played} levels played, not {args.levels}")

        # Every level has been shown once when the first replay begins.
        first_pass = first_solves.index(False) if False in first_solves else None
        baseline_level = None if first_pass is None else first_pass + SETTLING_LEVELS
        baseline = at_level.get(baseline_level)
        last_level = max(at_level) if at_level else 0
        final = at_level.get(last_level)
        growth = None
        if baseline is None or final is None or last_level <= baseline_level:
            failures.append(f"too few levels to measure: {played} played, the first pass took "
                            f"{first_pass}, and {SETTLING_LEVELS} more settle it")
        else:
            growth = final - baseline
            if growth >= GROWTH_LIMIT_KB:
                failures.append(f"resident memory grew by {growth} kB from level {baseline_level} "
                                f"to level {last_level}")
        late_peak = max((kb for level, kb in peak.items()
                         if baseline_level is not None and level >= baseline_level), default=0)

        # The statuses at exit: the dump, the save file and the last save line agree.
        if os.path.exists(dump):
            with open(dump, encoding="utf-8") as f:
                statuses = json.load(f)["statuses"]
            rows = dict(sqlite3.connect(os.path.join(data, "prefs.sqlite3")).execute(
                "select key, value from prefs where key like 'levelData[%'"))
            with open(saves, encoding="utf-8") as f:
                last = [l for l in f.read().split("\n") if l.startswith("saved")][-1]
            logged = {key: int(value) for key, value in
                      re.findall(r" (levelData\[[0-9]+p?\])=(-?[0-9]+)", last)}
            for level_key, status in statuses.items():
                key = f"levelData[{level_key[1:]}]"
                if key in rows and rows[key] != status:
                    failures.append(f"{level_key}: the dump says {status}, the file {rows[key]}")
                if key in logged and logged[key] != status:
                    failures.append(f"{level_key}: the dump says {status}, "
                                    f"the last save {logged[key]}")
                if key not in rows and status > 0:
                    failures.append(f"{level_key}: solved ({status}) but not in the file")
            solved_levels = sum(1 for s in statuses.values() if s > 0)
        else:
            failures.append("no state dump")
            solved_levels = 0

        shown = {1, SETTLING_LEVELS, baseline_level, last_level} | set(range(0, last_level, 50))
        samples = ", ".join(f"{level}: {kb / 1024:.1f}" for level, kb in sorted(at_level.items())
                            if level in shown and level > 0)
        first_growth = (at_level[first_pass] - at_level[SETTLING_LEVELS]
                        if first_pass and SETTLING_LEVELS in at_level and first_pass in at_level
                        else None)
        print(f"soak: {played} levels in {seconds:.0f} s, window {args.window or 'default'}, "
              f"{solved_levels} solved at the end, every level shown after {first_pass}; "
              f"resident MB at levels solved: {samples}; growth from level {SETTLING_LEVELS} to "
              f"{first_pass} (new levels): {'-' if first_growth is None else f'{first_growth} kB'}; "
              f"from level {baseline_level} to {last_level}: "
              f"{'-' if growth is None else f'{growth} kB'}, peak {late_peak / 1024:.1f} MB")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    for failure in failures:
        print(f"FAIL: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
