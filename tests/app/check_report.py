#!/usr/bin/env python3
"""Runs the real game headless with --report and reads the report as a script would: where a run
of level 1 and a run of the title screen left the game, and a report that cannot be written.

  check_report.py GAME WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys


def run(game, workdir, name, *arguments):
    data = os.path.join(workdir, name + "-data")
    shutil.rmtree(data, ignore_errors=True)
    report = os.path.join(workdir, name + ".json")
    if os.path.exists(report):
        os.remove(report)
    done = subprocess.run([game, "--headless", "--size", "540x960", "--data-dir", data, "--report", report, *arguments],
                          capture_output=True, text=True, timeout=120)
    return done, report


def main():
    game, workdir = sys.argv[1], sys.argv[2]
    os.makedirs(workdir, exist_ok=True)
    faults = []

    def expect(condition, what):
        if not condition:
            faults.append(what)

    # Level 1 after six seconds: its tutorial talks, no move made yet, the first-start values stored.
    done, path = run(game, workdir, "level1", "--level", "1", "--seconds", "6", "--seed", "3")
    expect(done.returncode == 0, "level 1: exit code %d: %s" % (done.returncode, done.stderr))
    report = json.load(open(path)) if os.path.exists(path) else {}
    level = report.get("level") or {}
    expect(report.get("scene") == "GameScene", "level 1: scene %r" % report.get("scene"))
    expect(level.get("number") == 1, "level 1: level number %r" % level.get("number"))
    expect(level.get("limitType") == "Moves" and level.get("moves") == level.get("limit") and level.get("limit", 0) > 0,
           "level 1: moves %r of %r" % (level.get("moves"), level.get("limit")))
    expect(level.get("started") is True and level.get("finished") is False, "level 1: started/finished %r" % level)
    expect(len(level.get("goals", [])) > 0 and all(goal["complete"] is False for goal in level["goals"]),
           "level 1: goals %r" % level.get("goals"))
    expect(report.get("popups") == ["Popups/TutorialPopup"] and report.get("popup") == "Popups/TutorialPopup",
           "level 1: popups %r" % report.get("popups"))
    expect((report.get("tutorial") or {}).get("step") == 0, "level 1: tutorial %r" % report.get("tutorial"))
    store = report.get("store", {})
    expect(store.get("num_lives") == report.get("player", {}).get("lives") and store.get("num_lives", 0) > 0,
           "level 1: lives %r in the store, %r read" % (store.get("num_lives"), report.get("player")))
    texts = [widget for widget in report.get("widgets", []) if widget["kind"] == "Text" and widget["text"]]
    expect(len(texts) > 0 and all(widget["fits"] is True for widget in texts),
           "level 1: texts that do not fit or were not measured: %r" % [w for w in texts if w["fits"] is not True])

    # The title screen: no level, its buttons listed and shown among the widgets.
    done, path = run(game, workdir, "home", "--scene", "HomeScene", "--seconds", "3")
    expect(done.returncode == 0, "home: exit code %d: %s" % (done.returncode, done.stderr))
    report = json.load(open(path)) if os.path.exists(path) else {}
    expect(report.get("scene") == "HomeScene" and report.get("level") is None, "home: scene %r" % report.get("scene"))
    buttons = report.get("buttons", {})
    shown = {widget["name"] for widget in report.get("widgets", []) if widget["kind"] == "Button"}
    expect(len(buttons) > 0 and set(buttons) <= shown, "home: buttons %r, shown %r" % (sorted(buttons), sorted(shown)))

    # A report that cannot be written is one line naming the file, and exit code 1.
    missing = os.path.join(workdir, "no-such-folder", "report.json")
    done = subprocess.run([game, "--headless", "--seconds", "1", "--data-dir", os.path.join(workdir, "home-data"),
                           "--report", missing], capture_output=True, text=True, timeout=120)
    expect(done.returncode == 1 and ("cannot write the report " + missing) in done.stderr,
           "unwritable report: exit code %d: %s" % (done.returncode, done.stderr))

    for fault in faults:
        print("FAULT:", fault)
    print("report checks: %d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
