#!/usr/bin/env python3
"""Writes every SVG of the game's art set under resources/. Run: python3 tools/contact-sheet/art/generate.py"""
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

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
print("art written to", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources"))
