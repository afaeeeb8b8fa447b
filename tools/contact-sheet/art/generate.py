#!/usr/bin/env python3
"""Writes every SVG of the game's art set under resources/.

Run: python3 tools/contact-sheet/art/generate.py
     python3 tools/contact-sheet/art/generate.py --out DIR --compare resources
The second form writes the set into DIR instead and then fails, naming each file, where DIR and
the committed set differ: art edited by hand, or a script changed without regenerating.
"""
import argparse
import filecmp
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import svglib  # noqa: E402

parser = argparse.ArgumentParser(description="Writes the game's SVG art set.")
parser.add_argument("--out", help="folder to write the set into (default: resources/)")
parser.add_argument("--compare", help="after writing, fail where the written set and this folder differ")
args = parser.parse_args()
if args.out:
    svglib.ROOT = os.path.abspath(args.out)

import candies  # noqa: E402

MODULES = [candies]
for name in ("blockers", "fx", "ui", "mapart", "avatars", "appicon", "indicator"):
    try:
        MODULES.append(__import__(name))
    except ModuleNotFoundError as e:
        if e.name != name:
            raise

for m in MODULES:
    m.generate()
print("art written to", svglib.ROOT)

if args.compare:
    written = {os.path.relpath(p, svglib.ROOT) for p in svglib.WRITTEN}
    # Every SVG of the folders the scripts draw into comes from them, so one the scripts no longer
    # write is a leftover.
    folders = {os.path.dirname(rel) for rel in written}
    committed = set()
    for folder in folders:
        for entry in os.listdir(os.path.join(args.compare, folder)):
            if entry.endswith(".svg"):
                committed.add(os.path.join(folder, entry))
    faults = []
    for rel in sorted(written | committed):
        if rel not in committed:
            faults.append("%s: drawn by the scripts but not in %s" % (rel, args.compare))
        elif rel not in written:
            faults.append("%s: in %s but drawn by no script" % (rel, args.compare))
        elif not filecmp.cmp(os.path.join(svglib.ROOT, rel), os.path.join(args.compare, rel), shallow=False):
            faults.append("%s: differs from what the scripts draw" % os.path.join(args.compare, rel))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("%d of %d files differ: regenerate the art and commit it with the scripts" % (len(faults), len(written)),
              file=sys.stderr)
        sys.exit(1)
    print("%d files match %s" % (len(written), args.compare))
