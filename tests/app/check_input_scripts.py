#!/usr/bin/env python3
"""Plays the input scripts of tests/fixtures/input through the real game (jellomix --input) and
reads where each left the game from its report: level 1's tutorial answered with the keyboard
alone and with a controller alone, in portrait and in landscape.

  check_input_scripts.py GAME FIXTURES WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys


def play(game, workdir, name, script, size):
    data = os.path.join(workdir, name + "-data")
    shutil.rmtree(data, ignore_errors=True)
    report = os.path.join(workdir, name + ".json")
    if os.path.exists(report):
        os.remove(report)
    done = subprocess.run([game, "--headless", "--size", size, "--data-dir", data, "--report", report, "--level", "1",
                           "--seed", "3", "--seconds", "3", "--input", script], capture_output=True, text=True, timeout=300)
    return done, (json.load(open(report)) if os.path.exists(report) else {})


def main():
    game, fixtures, workdir = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(workdir, exist_ok=True)
    faults = []

    def expect(condition, what):
        if not condition:
            faults.append(what)

    for script in ("level1-tutorial-keys.txt", "level1-tutorial-controller.txt"):
        for size in ("540x960", "960x540"):
            name = "%s-%s" % (script[:-4], size)
            done, report = play(game, workdir, name, os.path.join(fixtures, script), size)
            expect(done.returncode == 0, "%s: exit code %d: %s" % (name, done.returncode, done.stderr[-400:]))
            level = report.get("level") or {}
            expect(report.get("scene") == "GameScene", "%s: scene %r" % (name, report.get("scene")))
            expect(report.get("tutorial") is None and report.get("popup") == "",
                   "%s: the tutorial should be over with nothing in front, not %r / %r" % (name, report.get("tutorial"), report.get("popup")))
            expect(level.get("moves") == level.get("limit", 0) - 1,
                   "%s: the tutorial's swap should be the one move made (%r of %r left)" % (name, level.get("moves"), level.get("limit")))
            expect(level.get("score", 0) > 0, "%s: the swap should have scored (%r)" % (name, level.get("score")))
            indicator = level.get("indicator") or {}
            expect((indicator.get("x"), indicator.get("y"), indicator.get("shown")) == (3, 3, True),
                   "%s: the indicator should show one cell right of the tutorial's cell, at (3, 3), not %r" % (name, indicator))

    for fault in faults:
        print(fault)
    print("%d fault(s)" % len(faults) if faults else "every script played to its end as written")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
