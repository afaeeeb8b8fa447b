"""The tile indicator: the frame that stands for the player's finger on the board when the game is
played with a controller or the keyboard, and the spark that runs round it.

    Game/TileIndicator       256x256, a rounded square ring as big as a cell, the middle left clear
    Game/TileIndicatorSpark  64x64, a small glowing four-point star (the game moves copies round the ring)
"""
from svglib import Svg, rect, circle, poly, star_pts


def ring():
    s = Svg(256, 256)
    # A dark rim first, so the ring reads on light and dark cells and on every candy colour.
    s.add(rect(14, 14, 228, 228, 44, stroke="#7a1f4f", sw=26, op=0.9))
    body = s.lin([(0, "#fff6b0"), (0.5, "#ffd23f"), (1, "#ff9a1f")], 0, 0, 1, 1)
    s.add(rect(14, 14, 228, 228, 44, stroke=body, sw=18))
    # A thin gloss line on the inner edge and a brighter one along the top.
    s.add(rect(25, 25, 206, 206, 36, stroke="#ffffff", sw=4, op=0.8))
    s.add(rect(6, 6, 244, 244, 52, stroke="#ffffff", sw=2, op=0.35))
    return s


def spark():
    s = Svg(64, 64)
    glow = s.rad([(0, "#ffffff", 0.95), (0.45, "#fff2a0", 0.6), (1, "#ffd23f", 0)])
    s.add(circle(32, 32, 30, fill=glow))
    s.add(poly(star_pts(32, 32, 26, 7, 4, -90), fill="#ffffff", stroke="#ffe27a", sw=2))
    s.add(circle(32, 32, 5, fill="#ffffff"))
    return s


def generate():
    ring().save("Game/TileIndicator")
    spark().save("Game/TileIndicatorSpark")
