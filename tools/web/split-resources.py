#!/usr/bin/env python3
"""Splits the game's resources and fonts into the packages the browser build loads.

    split-resources.py [--list] RESOURCES FONTS OUT [SOURCES]

--list also prints every file with its package, its size and its size with gzip -9, largest first.

OUT/first  what the first frame of the home scene needs, and the popups a tap on it opens: the
           page waits for it (index.data)
OUT/later  fetched once the first frame is drawn (later.data): the levels and tutorials, the
           music, the sound effects, the art of the other scenes, the body text fonts and the
           fonts' licences
OUT/cjk    fetched only when Japanese or Chinese is chosen (cjk.data): their font, with only the
           glyphs of the characters the game writes (tools/web/subset-font.py): those of the
           resources' texts and of the code under SOURCES (the languages' own names), the kana and
           the punctuation whole

Each folder holds the files as they go under /resources in the page. Files are hard links (copies
where the file system has none), but JSON files are written without the spaces and line breaks
that are there for people (the same values; a file that does not read, or names a key twice, is
copied as it is). The app's icon drawings stay out: the page's icons are rendered from them when
the site is built. The folders are made anew each time. Prints the size of each.
"""
import gzip
import importlib.util
import json
import os
import shutil
import struct
import sys

_subsetter = importlib.util.spec_from_file_location("subset_font", os.path.join(os.path.dirname(__file__), "subset-font.py"))
subset_font = importlib.util.module_from_spec(_subsetter)
_subsetter.loader.exec_module(subset_font)

# What the first frame of the home scene shows, and what a tap on it opens at once (its popups and
# their art, the texts, the configuration), as paths under /resources or their prefixes: the page
# waits for these. Everything else comes after the first frame. Measured by the files the desktop
# game opens on its title screen (strace of `jellomix --headless --screenshot`).
FIRST = [
    "game_configuration.json",
    "DailyWheel.json",
    "Clips/",  # the rewarded videos, read in the frames just after the first
    "Localization/",
    "Popups/",
    "UI/",
    "fonts/Comfortaa-Bold.ttf",
    "fonts/Comfortaa-Regular.ttf",
    # The title screen's candies and the sparkles over its logo.
    "Fx/Sparkle.svg",
    "Game/BlueCandy.svg",
    "Game/GreenCandy.svg",
    "Game/OrangeCandy.svg",
    "Game/PurpleCandy.svg",
    "Game/RedCandy.svg",
    "Game/YellowCandy.svg",
]
# Art under the folders above that the title screen and its popups never show: the boosters, the
# praise words and the tutorial's finger belong to a level, the chests and the wheel to the map.
LATER_AFTER_ALL = [
    "UI/Booster/",
    "UI/Compliment/",
    "UI/ChestClosed.svg",
    "UI/ChestOpen",
    "UI/Finger.svg",
    "UI/Wheel.svg",
]
CJK = ["fonts/DroidSansFallbackFull.ttf"]
# Kept whole in the CJK font, whatever the texts hold: ASCII, the CJK punctuation, the kana and the
# full-width forms; and the two ideographs the font rasteriser's automatic hinting measures the
# ideographs' strokes by (without them the texts are drawn a pixel off here and there).
CJK_ALWAYS = [(0x20, 0x7E), (0x3000, 0x30FF), (0xFF00, 0xFFEF), (0x7530, 0x7530), (0x56D7, 0x56D7)]
TEXT_SUFFIXES = (".csv", ".json", ".txt")
SOURCE_SUFFIXES = (".cpp", ".h")
SKIPPED_SUFFIXES = (".md",)
SKIPPED = ["Icons/"]


def listed(path, prefixes):
    return any(path.startswith(prefix) for prefix in prefixes)


def package_of(path):
    if listed(path, CJK):
        return "cjk"
    if listed(path, FIRST) and not listed(path, LATER_AFTER_ALL):
        return "first"
    return "later"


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


def characters_in(folders, suffixes):
    """Every character of the files under the folders whose names end with one of the suffixes."""
    characters = set()
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in names:
                if name.endswith(suffixes):
                    with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as file:
                        characters.update(ord(character) for character in file.read())
    return characters


def files_under(folder, prefix=""):
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            full = os.path.join(root, name)
            relative = os.path.relpath(full, folder).replace(os.sep, "/")
            if relative.endswith(SKIPPED_SUFFIXES) or name.startswith("."):
                continue
            yield full, prefix + relative


def main():
    arguments = sys.argv[1:]
    listing = None
    if arguments[:1] == ["--list"]:
        arguments = arguments[1:]
        listing = {"first": [], "later": [], "cjk": []}
    if len(arguments) not in (3, 4):
        print("usage: split-resources.py [--list] RESOURCES FONTS OUT [SOURCES]", file=sys.stderr)
        return 2
    resources, fonts, out = arguments[:3]
    written = characters_in([resources], TEXT_SUFFIXES)
    if len(arguments) == 4:
        written |= characters_in([arguments[3]], SOURCE_SUFFIXES)
    for first, last in CJK_ALWAYS:
        written.update(range(first, last + 1))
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
        if package == "cjk" and path.endswith(".ttf"):
            with open(source, "rb") as file:
                font = file.read()
            try:
                smaller, _ = subset_font.subset(font, written)
            except (ValueError, struct.error) as fault:
                print(f"{source}: cannot be subset ({fault}); packed whole", file=sys.stderr)
                smaller = font
            with open(target, "wb") as file:
                file.write(smaller)
        elif compact is not None:
            with open(target, "w", encoding="utf-8") as file:
                file.write(compact)
        else:
            try:
                os.link(source, target)
            except OSError:
                shutil.copyfile(source, target)
        sizes[package] += os.path.getsize(target)
        if listing is not None:
            with open(target, "rb") as file:
                data = file.read()
            listing[package].append((len(data), len(gzip.compress(data, 9)), path))
    print("resources: " + ", ".join(f"{package} {size / 1e6:.2f} MB" for package, size in sizes.items()))
    if listing:
        for package in ("first", "later", "cjk"):
            for size, gzipped, path in sorted(listing[package], reverse=True):
                print(f"{package:6} {size:9} {gzipped:9}  {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
