# Crash safety of the save file: the play bot is killed with SIGKILL at random moments, and
# after every kill the file must pass its integrity check and hold every status whose save had
# returned before the kill. A quarter of the runs start two copies at once on the one data
# folder, each with its own save log, and kill both: neither may lose what the other saved. The
# second copy draws and so plays slower than the first, and is killed once it has saved again
# after the first one's kill.
#
#   python3 crash_kill.py BINARY SOURCE_DIR [--runs N] [--seed S]
#
# The game logs each save that returned (SHARDSIGHT_SAVE_LOG: "saved <key>=<value> ..."). Runs
# go on from the data folder the last kill left, journal and all, so the game itself recovers
# what a kill left behind; now and then a run starts afresh. A run is killed at a random moment
# ("anytime"), or as soon as its n-th save begins ("mid-save": the game logs "saving" first),
# which lands the kill inside the save or just after it. Most runs play without drawing (the saves come fast then);
# some draw through the offscreen GL path as a player's run does, in a small window.
# SHARDSIGHT_RELIABILITY=full in the environment runs the long form.
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ENTRY = re.compile(r' ([^= ]+)=(-?[0-9]+|"(?:[^"\\]|\\.)*")')


def parse_saved(line):
    """The entries of one "saved ..." line: int values as int, texts unescaped."""
    entries = {}
    for key, value in ENTRY.findall(line[len("saved"):]):
        if value.startswith('"'):
            entries[key] = re.sub(r'\\(.)', lambda m: "\n" if m.group(1) == "n" else m.group(1),
                                  value[1:-1])
        else:
            entries[key] = int(value)
    return entries


def last_saved(log_path):
    """The entries of the last whole line of the save log, or None when there is none."""
    if not os.path.exists(log_path):
        return None, 0
    with open(log_path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")[:-1]  # a last line without its break was cut by the kill
    lines = [l for l in lines if l.startswith("saved")]
    return (parse_saved(lines[-1]) if lines else None), len(lines)


def saves_begun(log_path, offset=0):
    """How many saves the log says were begun after byte `offset`, and where the log ends."""
    if not os.path.exists(log_path):
        return 0, 0
    with open(log_path, "rb") as f:
        f.seek(offset)
        text = f.read()
    return text.count(b"saving\n"), offset + len(text)


def sqlite(db, sql):
    out = subprocess.run(["sqlite3", "-batch", "-separator", "\t", db, sql],
                         capture_output=True, text=True, timeout=60)
    return out.returncode, out.stdout, out.stderr


def rows_of(db):
    code, out, err = sqlite(db, "select key, type, value from prefs")
    if code != 0:
        # A kill while a new file's table was being made leaves a file without it (the journal
        # undoes the table): a file that holds nothing, which every confirmed save must be in.
        if "no such table: prefs" in err:
            return {}, ""
        return None, err.strip()
    rows = {}
    for line in out.splitlines():
        key, kind, value = line.split("\t", 2)
        rows[key] = int(value) if kind == "int" else value
    return rows, ""


def losses(saved, rows):
    """What of the last confirmed save is missing from the file: statuses must not have fallen
    (the game never lowers one), every other entry must be there."""
    lost = []
    for key, value in saved.items():
        if key not in rows:
            lost.append(f"{key} ({value!r}) is missing")
        elif key.startswith("levelData[") and isinstance(value, int):
            if not isinstance(rows[key], int) or rows[key] < value:
                lost.append(f"{key} was saved as {value} but the file holds {rows[key]!r}")
    return lost


def merged(confirmed, saved):
    """What two confirmed saves guarantee together: nothing is deleted and a status never falls,
    so every entry of either stays, each status at the larger of the two."""
    together = dict(confirmed or {})
    for key, value in (saved or {}).items():
        held = together.get(key)
        if key.startswith("levelData[") and isinstance(value, int) and isinstance(held, int):
            value = max(value, held)
        together[key] = value
    return together or None


def error_lines(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [l.rstrip("\n") for l in f if ": error:" in l or ": warning:" in l]


def main():
    full = os.environ.get("SHARDSIGHT_RELIABILITY") == "full"
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("source")
    parser.add_argument("--runs", type=int, default=150 if full else 50)
    parser.add_argument("--seed", type=int, default=20261222)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="shardsight-kill-")
    data = os.path.join(work, "data")
    logs = [os.path.join(work, "saves.log"), os.path.join(work, "saves-2.log")]
    log = logs[0]
    db = os.path.join(data, "prefs.sqlite3")
    confirmed = None  # what the saves known to have returned hold, over every run on this folder
    lines_seen = [0, 0]  # lines of each save log already counted
    figures = {"runs": 0, "two_copies": 0, "kills": 0, "mid_transaction": 0, "saves": 0,
               "losses": 0, "corrupt": 0, "fresh_starts": 0}
    failures = []

    def fail(message):
        failures.append(f"run {figures['runs']}: {message}")
        print(f"FAIL: {failures[-1]}", file=sys.stderr)

    try:
        for run in range(args.runs):
            figures["runs"] += 1
            if run == 0 or rng.random() < 0.15:
                shutil.rmtree(data, ignore_errors=True)
                for path in logs:
                    if os.path.exists(path):
                        os.remove(path)
                confirmed = None
                lines_seen = [0, 0]
                figures["fresh_starts"] += 1
            drawing = rng.random() < (0.2 if full else 0.1)
            mode = rng.choice(["anytime", "mid-save"])
            two = run > 0 and rng.random() < 0.25
            figures["two_copies"] += two
            env = dict(os.environ)
            size = []
            if drawing:
                size = ["--window", "270x480"]  # drawn all the same, at less cost
            else:
                # SDL finds no EGL, so the game runs its null renderer.
                env["SDL_VIDEO_EGL_DRIVER"] = os.path.join(work, "no-egl.so")
            _, log_end = saves_begun(log)
            err_paths = [os.path.join(work, f"run{run}.err"), os.path.join(work, f"run{run}-2.err")]
            journal = db + "-journal"
            started = time.monotonic()
            games = []
            for copy in range(2 if two else 1):
                copy_env, copy_size = env, size
                if copy == 1:
                    # The second copy draws, and so plays slower: it has seen less of the first
                    # one's progress whenever it saves.
                    copy_env, copy_size = dict(os.environ), ["--window", "180x320"]
                command = [args.binary, "--headless", "--fixed-dt", "0.016",
                           "--seed", str(rng.randrange(1, 1 << 30)), "--data-dir", data,
                           "--autoplay", "100000"] + copy_size
                with open(err_paths[copy], "w") as err:
                    games.append(subprocess.Popen(
                        command, env=dict(copy_env, SHARDSIGHT_SAVE_LOG=logs[copy]), stderr=err,
                        stdout=subprocess.DEVNULL))
            game = games[0]
            if mode == "anytime":
                deadline = time.monotonic() + rng.uniform(0.05, 6.0 if drawing or two else 2.5)
                while game.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.001)
            else:
                # Kill as the n-th save of this run begins, a moment into it.
                wanted = rng.randint(1, 8 if drawing else 60)
                delay = rng.uniform(0.0, 0.004)
                give_up = time.monotonic() + 60
                begun, offset = 0, log_end
                while game.poll() is None and time.monotonic() < give_up:
                    more, offset = saves_begun(log, offset)
                    begun += more
                    if begun >= wanted:
                        time.sleep(delay)
                        break
                    time.sleep(0.0005)
            hot_at_kill = False
            for index, game in enumerate(games):
                if index == 1:
                    # The slow copy goes on until it has saved once more on its own, which is
                    # where a save that replaced the file would erase the other's progress.
                    _, confirmed_before = last_saved(logs[1])
                    give_up = time.monotonic() + 30
                    while game.poll() is None and time.monotonic() < give_up:
                        if last_saved(logs[1])[1] > confirmed_before:
                            break
                        time.sleep(0.001)
                if game.poll() is None:
                    game.send_signal(signal.SIGKILL)
                    game.wait()
                    figures["kills"] += 1
                    hot_at_kill = hot_at_kill or os.path.exists(journal)
                elif game.returncode != 0:
                    fail(f"the game ended by itself with {game.returncode} before the kill")
            figures["mid_transaction"] += hot_at_kill

            print(f"run {run}: {mode}{', two copies' if two else ''}"
                  f"{', drawing' if drawing else ''}, {time.monotonic() - started:.1f} s"
                  f"{', journal on disk' if hot_at_kill else ''}", flush=True)
            for copy in range(len(games)):
                for line in error_lines(err_paths[copy]):
                    fail(f"the game said: {line}")
                saved, count = last_saved(logs[copy])
                figures["saves"] += count - lines_seen[copy]
                lines_seen[copy] = count
                confirmed = merged(confirmed, saved)
            if not os.path.exists(db):
                if confirmed:
                    fail("the save file is gone")
                    figures["losses"] += len(confirmed)
                continue

            # The player's view: a copy, opened by the sqlite3 tool, which plays back a hot
            # journal itself; the game later recovers the original on its own.
            look = os.path.join(work, "look")
            shutil.rmtree(look, ignore_errors=True)
            os.makedirs(look)
            for name in os.listdir(data):
                shutil.copy2(os.path.join(data, name), look)
            copy = os.path.join(look, "prefs.sqlite3")
            code, out, err = sqlite(copy, "pragma integrity_check")
            if code != 0 or out.strip() != "ok":
                figures["corrupt"] += 1
                fail(f"integrity check ({'hot journal' if hot_at_kill else 'no journal'}): "
                     f"{(out + err).strip()}")
                continue
            rows, why = rows_of(copy)
            if rows is None:
                figures["corrupt"] += 1
                fail(f"the prefs table cannot be read: {why}")
                continue
            if confirmed:
                lost = losses(confirmed, rows)
                figures["losses"] += len(lost)
                for what in lost:
                    fail(what)

        # A last, clean run on what the last kill left: it starts without a word and keeps all.
        dump = os.path.join(work, "dump.json")
        final = subprocess.run(
            [args.binary, "--headless", "--fixed-dt", "0.016", "--seed", "1", "--data-dir", data,
             "--frames", "5", "--dump-state", dump],
            env=dict(os.environ, SDL_VIDEO_EGL_DRIVER=os.path.join(work, "no-egl.so")),
            capture_output=True, text=True, timeout=120)
        if final.returncode != 0:
            fail(f"the clean run after the last kill failed: {final.stderr.strip()}")
        for line in final.stderr.splitlines():
            if ": error:" in line or ": warning:" in line:
                fail(f"the clean run said: {line}")
        if final.returncode == 0 and confirmed:
            with open(dump, encoding="utf-8") as f:
                statuses = json.load(f)["statuses"]
            for key, value in confirmed.items():
                m = re.fullmatch(r"levelData\[([0-9]+p?)\]", key)
                if m and statuses.get("b" + m.group(1), -2) < value:
                    figures["losses"] += 1
                    fail(f"the clean run reads {key} as {statuses.get('b' + m.group(1))}, "
                         f"saved as {value}")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print(f"crash-kill: seed {args.seed}: {figures['runs']} runs ({figures['fresh_starts']} from "
          f"an empty folder, {figures['two_copies']} of two copies at once), "
          f"{figures['kills']} kills, {figures['mid_transaction']} with the journal of a commit "
          f"on disk, {figures['saves']} saves confirmed, "
          f"{figures['losses']} losses, {figures['corrupt']} corrupt files")
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
