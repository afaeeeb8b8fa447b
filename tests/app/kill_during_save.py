#!/usr/bin/env python3
"""Kills the real game (headless) with SIGKILL at random moments while it saves its progress, and
checks after every kill that the store opens, passes SQLite's integrity check and holds either the
state from before the run or the state the run saves, never a mix.

  kill_during_save.py GAME WORKDIR [--runs N] [--seed S] [--first-start]

Without --first-start the store starts as a returning player's whose lives ran short long ago, so
the start of the game refills them, writes the first-start values it lacks and saves. With
--first-start the data folder starts empty, so the game's first start creates the store and saves
its defaults; the state before is then "no progress at all".
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

# A packed moment (local time, 100-ns ticks since the year 1) on 2 January 2001: lives waiting
# since then have all come back.
LONG_AGO = str((631_139_904_000_000_000 & ((1 << 62) - 1)) - (1 << 63))
# A returning player: three lives short, coins spent, the sound switched off, level 4 reached.
RETURNING_PLAYER = {
    "num_lives": (0, 2, None),
    "next_life_time": (1, None, LONG_AGO),
    "num_coins": (0, 40, None),
    "sound_enabled": (0, 0, None),
    "next_level": (0, 4, None),
    "level_stars_1": (0, 3, None),
    "level_score_1": (0, 5120, None),
}


def write_store(path, rows):
    connection = sqlite3.connect(path)
    connection.execute("PRAGMA journal_mode=DELETE")
    connection.execute("PRAGMA user_version=1")
    connection.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "int_value INTEGER, text_value TEXT)")
    connection.executemany("INSERT INTO prefs VALUES (?, ?, ?, ?)",
                           [(key, *value) for key, value in rows.items()])
    connection.commit()
    connection.close()


def moments_left_out(rows):
    """The rows with the moments written from the clock (a notification due two days from now)
    replaced by a mark: two runs a second apart store different moments for the same state."""
    if rows is None:
        return None
    return {key: (kind, whole, re.sub(r"^-?[0-9]{15,}", "<moment>", text) if isinstance(text, str) else text)
            for key, (kind, whole, text) in rows.items()}


def read_store(folder):
    """The state of the data folder: None when there is no store yet, else its rows. Opening
    rolls back a transaction the kill cut short, as the game's next start would."""
    path = os.path.join(folder, "progress.db")
    if not os.path.exists(path):
        return None, "ok"
    connection = sqlite3.connect(path)
    try:
        verdict = connection.execute("PRAGMA integrity_check").fetchone()[0]
        tables = [row[0] for row in connection.execute("SELECT name FROM sqlite_master WHERE type='table'")]
        if "prefs" not in tables:
            return {}, verdict
        rows = {key: (kind, whole, text) for key, kind, whole, text in
                connection.execute("SELECT key, kind, int_value, text_value FROM prefs")}
        return moments_left_out(rows), verdict
    finally:
        connection.close()


def prepare(folder, first_start):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if not first_start:
        write_store(os.path.join(folder, "progress.db"), RETURNING_PLAYER)


def start_game(game, folder, seed):
    return subprocess.Popen([game, "--headless", "--data-dir", folder, "--seconds", "2", "--seed", str(seed)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("workdir")
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--first-start", action="store_true")
    options = parser.parse_args()
    folder = os.path.join(options.workdir, "data")

    # One run to its end gives the state it saves and how long it takes.
    prepare(folder, options.first_start)
    before, verdict = read_store(folder)
    began = time.monotonic()
    finished = start_game(options.game, folder, 1)
    if finished.wait(timeout=120) != 0:
        print("the game failed on its own, without a kill", file=sys.stderr)
        return 1
    duration = time.monotonic() - began
    after, verdict = read_store(folder)
    if verdict != "ok" or after is None or after == before:
        print(f"the run to its end saved nothing usable ({verdict}): {after}", file=sys.stderr)
        return 1
    allowed = [before, after] + ([{}] if options.first_start else [])

    chance = random.Random(options.seed)
    seen = {"before": 0, "after": 0, "cut mid-save": 0}
    latest_before, earliest_after = 0.0, duration * 1.05
    for run in range(options.runs):
        prepare(folder, options.first_start)
        process = start_game(options.game, folder, run + 2)
        # The first kills spread over the whole run and find where the save lies: between the
        # latest kill that left the state before and the earliest that left the state saved.
        # Most later kills aim there; every third stays spread.
        if run < 20 or run % 3 == 0 or not (latest_before < earliest_after):
            delay = chance.uniform(0.0, duration * 1.05)
        else:
            delay = max(0.0, chance.gauss((latest_before + earliest_after) / 2, 0.02 + (earliest_after - latest_before)))
        time.sleep(delay)
        process.send_signal(signal.SIGKILL)
        process.wait()
        if os.path.exists(os.path.join(folder, "progress.db-journal")):
            seen["cut mid-save"] += 1
        try:
            state, verdict = read_store(folder)
        except sqlite3.DatabaseError as error:
            print(f"run {run}: killed after {delay:.3f} s, the store does not open: {error}", file=sys.stderr)
            return 1
        if verdict != "ok":
            print(f"run {run}: killed after {delay:.3f} s, the integrity check says: {verdict}", file=sys.stderr)
            return 1
        if state not in allowed:
            print(f"run {run}: killed after {delay:.3f} s, the store holds neither state:\n  {state}\n"
                  f"before: {before}\nafter:  {after}", file=sys.stderr)
            return 1
        if state == after:
            seen["after"] += 1
            earliest_after = min(earliest_after, delay)
        else:
            seen["before"] += 1
            latest_before = max(latest_before, delay)
    print(f"{options.runs} kills within a {duration:.2f} s run: {seen['before']} left the state before, "
          f"{seen['after']} the state saved; {seen['cut mid-save']} cut a save short (its journal was left)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
