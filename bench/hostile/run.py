#!/usr/bin/env python3
"""Runs each hostile input through two builds of the game, side by side, and prints a table.

    bench/hostile/run.py OLD_BINARY NEW_BINARY [--only NAME] [--timeout S]

Each case makes its input in a fresh folder and runs both binaries on it in turn: exit code,
peak resident memory of the game's process and wall time. A run past the timeout is killed and
reported as such. The cases live beside this file, one module per kind of input (`cases_*.py`,
each with a list `CASES`), so that the table covers every input a player or a file can give.
"""

import argparse
import importlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from case import Case  # noqa: E402


def load_cases():
    cases = []
    for module_path in sorted(HERE.glob("cases_*.py")):
        cases += importlib.import_module(module_path.stem).CASES  # HERE is on the path
    return cases


def run_once(case: Case, binary: Path, timeout: float):
    """(exit code or 'timeout', peak RSS in MB, seconds)"""
    work = Path(tempfile.mkdtemp(prefix="hostile-"))
    try:
        argv = case.make(work, binary)
        stdin = open(case.stdin(work), "rb") if case.stdin else subprocess.DEVNULL
        start = time.monotonic()
        process = subprocess.Popen(argv, cwd=work, stdin=stdin, stdout=subprocess.DEVNULL,
                                   stderr=open(work / "run.err", "wb"), start_new_session=True,
                                   env={**os.environ, **case.env})
        deadline = start + timeout
        status = None
        while status is None:
            pid, wait_status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                status = (os.waitstatus_to_exitcode(wait_status), usage.ru_maxrss / 1024)
            elif time.monotonic() > deadline:
                os.killpg(process.pid, signal.SIGKILL)
                _, _, usage = os.wait4(process.pid, 0)
                status = ("timeout", usage.ru_maxrss / 1024)
            else:
                time.sleep(0.02)
        seconds = time.monotonic() - start
        line = (work / "run.err").read_text(errors="replace").strip().splitlines()
        return status[0], status[1], seconds, (line[-1] if line else "")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def describe(code):
    if code == "timeout":
        return "killed at timeout"
    if isinstance(code, int) and code < 0:
        return f"signal {signal.Signals(-code).name}"
    return f"exit {code}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old", type=Path)
    parser.add_argument("new", type=Path)
    parser.add_argument("--only", help="run only the cases whose name holds this text")
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()

    print("| Input | Before | After | Last line on stderr, before | After |")
    print("|---|---|---|---|---|")
    for case in load_cases():
        if args.only and args.only not in case.name:
            continue
        outcomes, lines = [], []
        for binary in (args.old, args.new):
            code, megabytes, seconds, last = run_once(case, binary.resolve(), args.timeout)
            outcomes.append(f"{describe(code)}, {megabytes:.0f} MB, {seconds:.1f} s")
            lines.append(last[:120].replace("|", "\\|"))
        print(f"| {case.name} | {' | '.join(outcomes)} | {' | '.join(lines)} |", flush=True)


if __name__ == "__main__":
    main()
