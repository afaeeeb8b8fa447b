"""Bubbly stroke lettering: each glyph is a few centre lines on a 100-unit cap height,
drawn as thick round-capped strokes in layers (shadow, outline, gradient body, gloss)."""
import math
from svglib import *


def arc(cx, cy, rx, ry, a0, a1, n=20):
    return arc_pts(cx, cy, rx, ry, a0, a1, n)


GLYPHS = {
    "O": (66, [arc(33, 50, 33, 50, 0, 360, 40)]),
    "G": (66, [arc(33, 50, 33, 50, -40, -340, 36) + [(66, 56), (38, 56)]]),
    "D": (62, [[(0, 100), (0, 0), (14, 0)] + arc(14, 50, 46, 50, -90, 90, 24) + [(0, 100)]]),
    "S": (60, [arc(30, 26, 28, 26, -25, -270, 20) + arc(30, 74, 30, 26, -90, 155, 24)]),
    "U": (62, [[(0, 0)] + arc(31, 66, 31, 34, 180, 0, 20) + [(62, 0)]]),
    "P": (56, [[(0, 100), (0, 0), (28, 0)] + arc(28, 27, 28, 27, -90, 90, 16) + [(0, 54)]]),
    "E": (56, [[(56, 0), (0, 0), (0, 100), (56, 100)], [(0, 50), (42, 50)]]),
    "R": (60, [[(0, 100), (0, 0), (30, 0)] + arc(30, 27, 28, 27, -90, 90, 16) + [(2, 54)], [(26, 56), (60, 100)]]),
    "Y": (62, [[(0, 0), (31, 46)], [(62, 0), (31, 46), (31, 100)]]),
    "M": (76, [[(0, 100), (0, 0), (38, 56), (76, 0), (76, 100)]]),
    "J": (56, [[(56, 0), (56, 64)] + arc(28, 64, 28, 36, 0, 180, 16)]),
    "L": (52, [[(0, 0), (0, 100), (52, 100)]]),
    "I": (0, [[(0, 0), (0, 100)]]),
    "X": (60, [[(0, 0), (60, 100)], [(60, 0), (0, 100)]]),
    "+": (56, [[(0, 52), (56, 52)], [(28, 24), (28, 80)]]),
    "5": (56, [[(54, 0), (8, 0), (4, 44)] + arc(28, 67, 30, 33, -135, 145, 24)]),
    "!": (0, [[(0, 0), (0, 64)], [(0, 100), (0, 100.5)]]),
}


def glyph_lines(ch, x, y, size, rot=0):
    """The strokes of one glyph placed with its top-left at (x, y); returns (lines, advance)."""
    w, strokes = GLYPHS[ch]
    k = size / 100.0
    out = []
    for st in strokes:
        pts = [(x + px * k, y + py * k) for px, py in st]
        if rot:
            pts = rot_pts(pts, rot, (x + w * k / 2, y + 50 * k))
        out.append(pts)
    return out, w * k


def text_width(text, size, sw, spacing=1.0):
    k = size / 100.0
    return sum(GLYPHS[c][0] * k for c in text) + sw * spacing * (len(text) - 1) + sw * 0.0


def lettering(s, text, x, y, size, sw, fills, outline="#4a1a5e", outer=None, bounce=0, tilt=0, spacing=1.05, gloss=True):
    """Draws text with its first glyph's top-left at (x, y). fills: one (top, bottom) colour pair per glyph
    or a single pair. bounce raises every other glyph; tilt rotates alternating glyphs."""
    placed = []
    cx = x
    for i, ch in enumerate(text):
        dy = -bounce if i % 2 else 0
        rot = (tilt if i % 2 else -tilt) if tilt else 0
        lines, adv = glyph_lines(ch, cx, y + dy, size, rot)
        placed.append((lines, y + dy))
        cx += adv + sw * spacing
    layers = []
    if outer:
        layers.append(("outer", outer, sw + 30, 0, 0, 1))
    layers.append(("shadow", "#000000", sw + 18, 0, sw * 0.32, 0.3))
    layers.append(("outline", outline, sw + 16, 0, 0, 1))
    for name, col, w, dx, dy, op in layers:
        for lines, _ in placed:
            for pts in lines:
                s.add(polyline(move_pts(pts, dx, dy), stroke=col, sw=w, cap="round", join="round", op=op if op != 1 else None))
    for i, (lines, top) in enumerate(placed):
        pair = fills[i % len(fills)] if isinstance(fills[0], tuple) else fills
        g = s.lin([(0, pair[0]), (0.55, pair[1]), (1, dark(pair[1], 0.18))], 0, top - sw / 2, 0, top + size + sw / 2, user=True)
        for pts in lines:
            s.add(polyline(pts, stroke=g, sw=sw, cap="round", join="round"))
    if gloss:
        for lines, _ in placed:
            for pts in lines:
                s.add(polyline(move_pts(pts, -sw * 0.12, -sw * 0.2), stroke="#ffffff", sw=sw * 0.22, cap="round", join="round", op=0.55))
    return cx - sw * spacing - x
