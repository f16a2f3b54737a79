# Two copies of the game at once on one data folder: neither may cost the other any progress.
#
#   python3 two_copies.py BINARY SOURCE_DIR [--trials N] [--seed S]
#
# Each trial starts from a player's save after one level, in one of three kinds, in turn: the
# player who opens the game twice, where one copy idles on the menu while the other plays and the
# idle one is closed last (SIGTERM, which the game takes as a window closed: it saves and ends);
# both copies playing levels with the play bot at the same time; and both playing, one of them
# slowly (drawn through the GL renderer, a few levels) while the other, undrawn, plays many, so
# that the slow one, which has seen less, saves last. Afterwards every level that
# either copy solved (its "Complete" events) must be in the file with at least the stars it
# earned, every entry of each copy's last confirmed save (SHARDSIGHT_SAVE_LOG) must be there, and
# the copy closed last must show the other's progress too. No run may say an error or warning.
# SHARDSIGHT_RELIABILITY=full in the environment runs the long form.
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crash_kill import error_lines, last_saved, losses, rows_of  # noqa: E402


def solved_levels(events_path):
    """The best stars of each level a copy solved, by level key, from its events log."""
    best = {}
    if not os.path.exists(events_path):
        return best
    with open(events_path, encoding="utf-8") as f:
        for line in f:
            event = json.loads(line)
            if event["name"] != "Complete":
                continue
            level = event["params"]["level"]
            key = "b" + level[len("premium"):] + "p" if level.startswith("premium") else "b" + level
            best[key] = max(best.get(key, 0), event["params"]["stars"])
    return best


def status_key(level_key):
    """levelData[n] or levelData[np] for the level key bn or bnp."""
    return "levelData[" + level_key[1:] + "]"


def main():
    full = os.environ.get("SHARDSIGHT_RELIABILITY") == "full"
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("source")
    parser.add_argument("--trials", type=int, default=60 if full else 9)
    parser.add_argument("--seed", type=int, default=20261222)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="shardsight-two-")
    # The saves, not the pictures, are under test: SDL finds no EGL, so nothing is drawn, except
    # in the slow copies.
    env = dict(os.environ, SDL_VIDEO_EGL_DRIVER=os.path.join(work, "no-egl.so"))
    figures = {"trials": 0, "solved": [0, 0], "lost": 0}
    failures = []

    def fail(message):
        failures.append(f"trial {figures['trials'] - 1}: {message}")
        print(f"FAIL: {failures[-1]}", file=sys.stderr)

    def command(data, name, *more):
        return [args.binary, "--headless", "--fixed-dt", "0.016", "--seed",
                str(rng.randrange(1, 1 << 30)), "--data-dir", data,
                "--events-log", os.path.join(work, name + ".events"),
                "--dump-state", os.path.join(work, name + ".json"), *more]

    def start(data, name, *more, drawn=False):
        for suffix in (".events", ".json", ".log"):
            path = os.path.join(work, name + suffix)
            if os.path.exists(path):
                os.remove(path)
        err = open(os.path.join(work, name + ".err"), "w")
        copy_env = dict(os.environ if drawn else env,
                        SHARDSIGHT_SAVE_LOG=os.path.join(work, name + ".log"))
        copy = subprocess.Popen(command(data, name, *more), stderr=err, stdout=subprocess.DEVNULL,
                                env=copy_env)
        err.close()
        return copy

    try:
        data = os.path.join(work, "data")
        first = subprocess.run(command(data, "first", "--autoplay", "1"), env=env,
                               capture_output=True, text=True, timeout=120)
        if first.returncode != 0:
            raise SystemExit(f"the first level failed: {first.stderr}")
        saved = os.path.join(work, "saved")
        shutil.copytree(data, saved)

        for trial in range(args.trials):
            figures["trials"] += 1
            shutil.rmtree(data)
            shutil.copytree(saved, data)
            kind = ("one idle", "both playing", "one slow")[trial % 3]
            idle = kind == "one idle"
            if idle:
                # Opened twice: the second window sits on the menu until it is closed, last.
                a = start(data, "a", "--frames", "100000000")
                b = start(data, "b", "--autoplay", str(rng.randint(2, 8)))
                b.wait(timeout=600)
                if a.poll() is not None:
                    fail("the idle copy ended before it was closed")
                a.send_signal(signal.SIGTERM)
            elif kind == "both playing":
                a = start(data, "a", "--autoplay", str(rng.randint(12, 30)))
                b = start(data, "b", "--autoplay", str(rng.randint(12, 30)))
            else:
                a = start(data, "a", "--autoplay", str(rng.randint(1, 2)), "--window", "180x320",
                          drawn=True)
                b = start(data, "b", "--autoplay", str(rng.randint(6, 20)))
            a.wait(timeout=600)
            b.wait(timeout=600)
            for name, copy in (("a", a), ("b", b)):
                if copy.returncode != 0:
                    fail(f"copy {name} ended with {copy.returncode}")
                for line in error_lines(os.path.join(work, name + ".err")):
                    fail(f"copy {name} said: {line}")

            rows, why = rows_of(os.path.join(data, "prefs.sqlite3"))
            if rows is None:
                fail(f"the prefs table cannot be read: {why}")
                continue
            lost = set()
            solved_by = []
            for index, name in enumerate(("a", "b")):
                solved = solved_levels(os.path.join(work, name + ".events"))
                solved_by.append(len(solved))
                figures["solved"][index] += len(solved)
                for level, stars in solved.items():
                    held = rows.get(status_key(level))
                    if not isinstance(held, int) or held < stars:
                        lost.add(level)
                        fail(f"copy {name} solved {level} with {stars} stars; the file holds "
                             f"{held!r}")
                confirmed, _ = last_saved(os.path.join(work, name + ".log"))
                for what in losses(confirmed or {}, rows):
                    fail(f"copy {name}'s last save: {what}")
            figures["lost"] += len(lost)
            # The copy closed last saved last, so it took in the other's progress.
            if idle and os.path.exists(os.path.join(work, "a.json")):
                with open(os.path.join(work, "a.json"), encoding="utf-8") as f:
                    shown = json.load(f)["statuses"]
                for level, stars in solved_levels(os.path.join(work, "b.events")).items():
                    if shown.get(level, -2) < stars:
                        fail(f"the copy closed last shows {level} as {shown.get(level)}, "
                             f"the other solved it with {stars} stars")
            print(f"trial {trial}: {kind}, levels solved "
                  f"{solved_by[0]} and {solved_by[1]}, lost {len(lost)}", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"two-copies: seed {args.seed}: {figures['trials']} trials, levels solved by the first "
          f"copy {figures['solved'][0]}, by the second {figures['solved'][1]}, levels lost "
          f"{figures['lost']}")
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
