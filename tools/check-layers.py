#!/usr/bin/env python3
"""Checks that the game's folders include one another only downwards.

Every `#include "folder/..."` in src/ names the folder it reaches; each folder may reach only the
folders listed for it below (and itself). SDL headers may be included only under src/engine/sdl,
the browser's (emscripten) only under src/engine/web and the app's browser entry point. The
progress store's raw reads and writes (GetInt, SetString, HasKey ...) belong to its typed readers
and writers in src/data/PreferenceKeys alone, so no key is read with a default of its own. No
file of src/ is longer than 700 lines: past that, a file holds two things and should be two. Prints
one line per fault ("src/board/Tile.cpp:5: board may not include level/GameState.h") and exits 1
when there is any.

    tools/check-layers.py [--src DIR]
"""

import argparse
import pathlib
import re
import sys

# The layers, each over the ones it lists: engine <- data <- board <- level <- tutorial, input
# <- progression <- app, with presentation over the engine beside the board.
ALLOWED = {
    "engine": set(),
    "data": {"engine"},
    "presentation": {"engine", "data"},
    "board": {"engine", "data"},
    "level": {"engine", "data", "board", "presentation"},
    "tutorial": {"engine", "data", "board", "presentation", "level"},
    "input": {"engine", "data", "board", "presentation", "level"},
    "progression": {"engine", "data", "board", "presentation", "level", "tutorial", "input"},
    "app": {"engine", "data", "board", "presentation", "level", "tutorial", "input", "progression"},
}

# Device libraries, each allowed only under these paths (relative to src/).
DEVICE_HEADERS = [
    (re.compile(r"^SDL2?/|^SDL[_.]"), ("engine/sdl/",), "SDL"),
    (re.compile(r"^emscripten"), ("engine/web/", "app/WebMain.cpp"), "the browser's"),
    # The desktop's command-line parser: the browser build has no such header.
    (re.compile(r"^CLI/"), ("app/CommandLine.cpp",), "the command-line parser's"),
]

# The store's own methods, called on a store anywhere but in the store and its typed readers.
RAW_STORE_ACCESS = re.compile(r"(?:\.|->)\s*(GetInt|GetString|SetInt|SetString|HasKey|HoldsText|DeleteKey)\s*\(")
RAW_STORE_PLACES = ("data/PreferenceKeys.", "engine/PreferenceStore.")

MAX_LINES = 700

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def check(src: pathlib.Path) -> list[str]:
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp", ".hpp", ".inl"} or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        folder = relative.split("/", 1)[0]
        if folder not in ALLOWED:
            faults.append(f"{src.name}/{relative}: the folder {folder} has no place among the layers")
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        if len(lines) > MAX_LINES:
            faults.append(f"{src.name}/{relative}: {len(lines)} lines, more than {MAX_LINES}: split it")
        for number, line in enumerate(lines, 1):
            quoted = QUOTED.match(line)
            if quoted and "/" in quoted.group(1):
                target = quoted.group(1).split("/", 1)[0]
                if target in ALLOWED and target != folder and target not in ALLOWED[folder]:
                    faults.append(f"{src.name}/{relative}:{number}: {folder} may not include {quoted.group(1)}")
            raw = RAW_STORE_ACCESS.search(line.split("//", 1)[0])
            if raw and not relative.startswith(RAW_STORE_PLACES):
                faults.append(f"{src.name}/{relative}:{number}: a raw store access ({raw.group(1)}) outside "
                              "data/PreferenceKeys: read and write the key through its typed reader and writer")
            angled = ANGLED.match(line)
            if angled:
                for pattern, places, name in DEVICE_HEADERS:
                    if pattern.search(angled.group(1)) and not relative.startswith(places):
                        faults.append(f"{src.name}/{relative}:{number}: {name} header <{angled.group(1)}> outside "
                                      + " and ".join(places))
    return faults


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent / "src")
    arguments = parser.parse_args()
    faults = check(arguments.src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s) against the layers and house rules", file=sys.stderr)
        return 1
    print("check-layers: every include points down, the store is read through its typed readers and no file is too long")
    return 0


if __name__ == "__main__":
    sys.exit(main())
