#!/usr/bin/env python3
"""Splits the game's resources and fonts into the packages the browser build loads.

    split-resources.py RESOURCES FONTS OUT

OUT/first  what the first frame of the home scene needs: the page waits for it (index.data)
OUT/later  fetched once the first frame is drawn (later.data): the music, the sound effects, the
           art of the other scenes and the text fonts other scripts fall back to
OUT/cjk    fetched only when Japanese or Chinese is chosen (cjk.data): their font

Each folder holds the files as they go under /resources in the page. Files are hard links (copies
where the file system has none), but JSON files are written without the spaces and line breaks
that are there for people (the same values; a file that does not read, or names a key twice, is
copied as it is). The app's icon drawings stay out: the page's icons are rendered from them when
the site is built. The folders are made anew each time. Prints the size of each.
"""
import json
import os
import shutil
import sys

# Paths under /resources, as prefixes. What is not listed goes first.
LATER = [
    "Music/",
    "Sounds/",
    "Map/",
    "Avatars/",
    "Fx/",
    "Game/",
    "fonts/NotoSans-Regular.ttf",
    "fonts/NotoSans-Bold.ttf",
    # The gift chest's opening frames, shown only after a tap on the chest (the closed and the open
    # chest stay: the daily wheel checks its prizes' pictures when it is read, at the start).
    "UI/ChestOpening",
]
CJK = ["fonts/DroidSansFallbackFull.ttf"]
# Art of the folders above that the home scene shows from its first frame (its candies and the
# sparkles over the logo): they stay in the first package.
FIRST_AFTER_ALL = [
    "Fx/Sparkle.svg",
    "Game/BlueCandy.svg",
    "Game/GreenCandy.svg",
    "Game/OrangeCandy.svg",
    "Game/PurpleCandy.svg",
    "Game/RedCandy.svg",
    "Game/YellowCandy.svg",
]
SKIPPED_SUFFIXES = (".md",)
SKIPPED = ["Icons/"]


def package_of(path):
    if path in FIRST_AFTER_ALL:
        return "first"
    if any(path.startswith(prefix) for prefix in CJK):
        return "cjk"
    if any(path.startswith(prefix) for prefix in LATER):
        return "later"
    return "first"


def compact_json(source):
    """The file's JSON without the layout, or None when it should be copied as it is."""
    duplicate = False

    def pairs(items):
        nonlocal duplicate
        keys = [key for key, _ in items]
        duplicate = duplicate or len(keys) != len(set(keys))
        return dict(items)

    try:
        with open(source, encoding="utf-8") as file:
            value = json.load(file, object_pairs_hook=pairs)
    except (OSError, ValueError):
        return None
    if duplicate:
        return None
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def files_under(folder, prefix=""):
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            full = os.path.join(root, name)
            relative = os.path.relpath(full, folder).replace(os.sep, "/")
            if relative.endswith(SKIPPED_SUFFIXES) or name.startswith("."):
                continue
            yield full, prefix + relative


def main():
    if len(sys.argv) != 4:
        print("usage: split-resources.py RESOURCES FONTS OUT", file=sys.stderr)
        return 2
    resources, fonts, out = sys.argv[1:]
    for package in ("first", "later", "cjk"):
        shutil.rmtree(os.path.join(out, package), ignore_errors=True)
        os.makedirs(os.path.join(out, package), exist_ok=True)
    sources = list(files_under(resources))
    if fonts and os.path.isdir(fonts):
        sources += list(files_under(fonts, "fonts/"))
    sizes = {"first": 0, "later": 0, "cjk": 0}
    for source, path in sources:
        if any(path.startswith(prefix) for prefix in SKIPPED):
            continue
        package = package_of(path)
        target = os.path.join(out, package, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        compact = compact_json(source) if path.endswith(".json") else None
        if compact is not None:
            with open(target, "w", encoding="utf-8") as file:
                file.write(compact)
        else:
            try:
                os.link(source, target)
            except OSError:
                shutil.copyfile(source, target)
        sizes[package] += os.path.getsize(target)
    print("resources: " + ", ".join(f"{package} {size / 1e6:.2f} MB" for package, size in sizes.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
