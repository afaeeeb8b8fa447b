#!/usr/bin/env python3
"""Times the desktop game's cold start: from starting the process to its first frame on screen.

Runs the real windowed game N times (under a virtual display of its own when there is none) and
prints, for each run and as medians, two figures:
  game     what the game logs: "first frame presented N ms after the process started", counted
           from the system's start time of the process (libraries' loading included)
  outside  from just before this script starts the process to the moment that line arrives
and the steps of the start the game noted on the way (video, window, audio, scene, ...).
Each run gets a new, empty data folder, as a player's first start; with --returning every run
uses one folder made by a run before the measured ones, as a player's later starts. The machine's load (uptime)
is printed before and after, since the figures stretch on a busy machine.

Two or more --game options compare builds: their runs take turns, so a change in the machine's
load falls on each alike, and each gets its own medians.

--cold runs a copy of the game (program, resources and fonts) in a new folder and, before each
run, asks the system to drop that copy and the shared libraries the program loads from the page
cache (posix_fadvise), so they are read from the disk again: the start after a reboot, roughly
(pages another program holds mapped stay in memory).

    tools/start-time.py [--runs 15] [--game build/release/jellomix ...] [--cold] [--returning]
                        [--size 540x960]
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

FIRST_FRAME = re.compile(r"first frame presented (\d+) ms after the process started \((.*)\)")


def load():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def shared_libraries(program):
    listing = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    return [match.group(1) for match in re.finditer(r"=> (/\S+)", listing)]


def drop_from_cache(paths):
    for top in paths:
        walk = [(top, [], [""])] if os.path.isfile(top) else os.walk(top)
        for folder, _, files in walk:
            for name in files:
                path = os.path.join(folder, name) if name else folder
                try:
                    descriptor = os.open(path, os.O_RDONLY)
                except OSError:
                    continue
                try:
                    os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
                finally:
                    os.close(descriptor)


def copy_game(program, into):
    """The program with its resources and fonts, laid out as the build folder has them."""
    source = os.path.dirname(os.path.abspath(program))
    os.makedirs(into)
    shutil.copy2(program, os.path.join(into, "jellomix"))
    shutil.copytree(os.path.realpath(os.path.join(source, "resources")), os.path.join(into, "resources"))
    if os.path.isdir(os.path.join(source, "fonts")):
        shutil.copytree(os.path.join(source, "fonts"), os.path.join(into, "fonts"))
    os.sync()
    return os.path.join(into, "jellomix")


def run_once(program, size, data_folder, timeout):
    environment = dict(os.environ)
    environment.pop("JELLOMIX_RESOURCES", None)
    started = time.monotonic()
    game = subprocess.Popen([program, "--size", size, "--data-dir", data_folder], stderr=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, text=True, env=environment)
    found = None
    try:
        deadline = started + timeout
        for line in game.stderr:
            match = FIRST_FRAME.search(line)
            if match:
                found = (float(match.group(1)), (time.monotonic() - started) * 1000.0, match.group(2))
                break
            if time.monotonic() > deadline:
                break
    finally:
        game.send_signal(signal.SIGTERM)
        try:
            game.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
            game.communicate()
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=15, help="runs of each game")
    parser.add_argument("--game", action="append", help="the program (default build/release/jellomix); again to compare")
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--cold", action="store_true", help="drop the game and its libraries from the page cache before each run")
    parser.add_argument("--returning", action="store_true", help="one data folder for every run, made by a run before them")
    parser.add_argument("--timeout", type=float, default=30.0, help="seconds to wait for the first frame")
    arguments = parser.parse_args()
    games = arguments.game or ["build/release/jellomix"]

    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        # One virtual display for every run, so its own start is not counted.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable] + sys.argv)

    with tempfile.TemporaryDirectory(prefix="jellomix-start-") as work:
        programs, evicted, kept, figures = [], [], [], []
        for number, game in enumerate(games):
            program = os.path.abspath(game)
            if arguments.cold:
                program = copy_game(program, os.path.join(work, f"game-{number}"))
            programs.append(program)
            evicted.append([os.path.dirname(program)] + shared_libraries(program))
            kept.append(tempfile.mkdtemp(prefix="data-", dir=work))
            figures.append(([], []))
            if arguments.returning and not run_once(program, arguments.size, kept[-1], arguments.timeout):
                print(f"{game}: the run that makes the data folder showed no first frame")
                return 1
        print(f"load before: {load()}")
        print(f"{'run':>3}  {'game':>4}  {'game ms':>7}  {'outside ms':>10}  steps (ms since the process started)")
        for run in range(arguments.runs):
            for number, program in enumerate(programs):
                if arguments.cold:
                    drop_from_cache(evicted[number])
                data_folder = kept[number] if arguments.returning else tempfile.mkdtemp(prefix="data-", dir=work)
                found = run_once(program, arguments.size, data_folder, arguments.timeout)
                if not found:
                    print(f"{run + 1:>3}  {number + 1:>4}  no first frame within {arguments.timeout} s")
                    continue
                game_ms, outside_ms, steps = found
                figures[number][0].append(game_ms)
                figures[number][1].append(outside_ms)
                print(f"{run + 1:>3}  {number + 1:>4}  {game_ms:>7.0f}  {outside_ms:>10.1f}  {steps}")
        print(f"load after: {load()}")
        kind = f"{'cold' if arguments.cold else 'warm'} {'returning' if arguments.returning else 'first'} starts"
        for number, game in enumerate(games):
            in_game, outside = figures[number]
            if not in_game:
                print(f"game {number + 1} ({game}): no run showed a first frame")
                continue
            print(f"game {number + 1} ({game}): median of {len(in_game)} {kind}: game {statistics.median(in_game):.0f} ms, "
                  f"outside {statistics.median(outside):.1f} ms (fastest {min(outside):.1f}, slowest {max(outside):.1f})")
        return 0 if all(figure[0] for figure in figures) else 1


if __name__ == "__main__":
    sys.exit(main())
