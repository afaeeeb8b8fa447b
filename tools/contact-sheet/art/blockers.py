"""Blockers, fruit, layers, board cells and candy marks."""
import math
import random
from svglib import *


# Marshmallow layers from the bottom up: white and pink take turns, so each layer reads as its own
# band and a player counts the hits left at a glance, even on a 48 px goal icon.
MARSHMALLOW_LAYERS = [("#fff6fa", "#e3b9cb"), ("#ff9cc6", "#c9538a")]


def marshmallow(n):
    s = Svg(256, 256)
    shadow(s, 128, 234, 108, 14, 0.35)
    band_h = 32   # the side of each layer that shows under the one above
    top_h = 64    # the top layer's soft pillow top
    for i in range(n):
        body, edge = MARSHMALLOW_LAYERS[i % 2]
        w = 228 - i * 20
        x = 128 - w / 2
        bottom = 232 - i * band_h
        top = bottom - band_h - top_h
        side = rrect_pts(x, top + 14, w, bottom - top - 14, min(44, w / 3), 10)
        s.add(poly(side, fill=edge))
        # the band's own sheen, so two layers of one colour never run together
        s.add(poly(rrect_pts(x + 6, bottom - band_h + 4, w - 12, band_h - 12, 10, 6), fill=mix(body, edge, 0.35), op=0.9))
        face = rrect_pts(x + 3, top, w - 6, top_h + 6, min(42, w / 3), 10)
        g = s.rad([(0, "#ffffff"), (0.6, body), (1, mix(body, edge, 0.5))], cx=0.4, cy=0.3, r=0.8)
        s.add(poly(face, fill=g))
        s.add(poly(move_pts(scale_pts(face, 0.7, None, 0.45), -w * 0.04, -top_h * 0.14), fill="#ffffff", op=0.55))
        # sugar dust
        rnd = random.Random(i * 11 + n)
        for _ in range(5):
            px = x + rnd.uniform(0.2, 0.8) * w
            py = top + rnd.uniform(0.45, 0.8) * top_h
            s.add(circle(px, py, 2.5, fill=edge, op=0.5))
    return s


def chocolate():
    s = Svg(256, 256)
    s.add(rect(10, 14, 236, 236, 30, fill="#000000", op=0.25))
    s.add(rect(8, 8, 240, 240, 30, fill="#3b1d0c"))
    g = s.lin([(0, "#8f5630"), (1, "#5a2f14")])
    s.add(rect(16, 14, 224, 224, 24, fill=g))
    # four squares with bevels
    for ix in range(2):
        for iy in range(2):
            x, y = 26 + ix * 106, 24 + iy * 106
            s.add(rect(x, y, 98, 98, 14, fill="#3f1f0c"))
            s.add(rect(x + 6, y + 4, 86, 86, 10, fill=s.lin([(0, "#b0713f"), (1, "#7a4220")])))
            s.add(rect(x + 18, y + 16, 62, 60, 8, fill=s.lin([(0, "#8a512a"), (1, "#a2663a")])))
            s.add(path("M%s %sL%s %s" % (x + 14, y + 12, x + 70, y + 12), stroke="#ffffff", sw=5, cap="round", op=0.35))
    return s


def unbreakable():
    s = Svg(256, 256)
    s.add(rect(10, 16, 236, 234, 26, fill="#000000", op=0.3))
    s.add(rect(8, 8, 240, 240, 26, fill="#2d3542"))
    s.add(rect(16, 14, 224, 222, 20, fill=s.lin([(0, "#b9c4d4"), (0.5, "#8794a8"), (1, "#5d6a7e")])))
    s.add(rect(34, 32, 188, 186, 14, fill="#4c586a"))
    s.add(rect(40, 36, 176, 176, 10, fill=s.lin([(0, "#a3afc0"), (1, "#74819a")])))
    # an X brace
    for a, b, c, d in ((52, 48, 204, 200), (204, 48, 52, 200)):
        s.add(line(a, b + 4, c, d + 4, stroke="#3a4454", sw=26, cap="round"))
        s.add(line(a, b, c, d, stroke="#c8d2df", sw=20, cap="round"))
        s.add(line(a + 4, b - 2, c + 4, d - 2, stroke="#ffffff", sw=4, cap="round", op=0.4))
    for x, y in ((30, 28), (226, 28), (30, 222), (226, 222)):
        s.add(circle(x, y + 2, 11, fill="#2d3542"))
        s.add(circle(x, y, 10, fill=s.rad([(0, "#ffffff"), (1, "#7a879b")], cx=0.35, cy=0.3)))
    s.add(path("M30 22 L226 22", stroke="#ffffff", sw=4, op=0.45, cap="round"))
    return s


def licorice():
    s = Svg(256, 256)
    shadow(s, 128, 232, 104, 14, 0.35)
    # a tight licorice wheel: a spiral rope on a dark disc
    s.add(circle(128, 124, 108, fill="#120a0e"))
    s.add(circle(128, 124, 100, fill=s.rad([(0, "#4a2a3a"), (1, "#1e1016")], cx=0.4, cy=0.35)))
    pts = []
    turns = 3.2
    for i in range(400):
        t = i / 399
        a = t * turns * 2 * math.pi
        r = 10 + 84 * t
        pts.append((128 + r * math.cos(a), 124 + r * math.sin(a)))
    s.add(polyline(pts, stroke="#0a0508", sw=24, cap="round", join="round"))
    s.add(polyline(pts, stroke="#3a2230", sw=16, cap="round", join="round"))
    s.add(polyline(move_pts(pts, -2, -3), stroke="#8a5a74", sw=4, cap="round", join="round", op=0.8))
    s.add(circle(128, 124, 14, fill="#ff4f8b"))
    s.add(circle(124, 120, 5, fill="#ffffff", op=0.7))
    s.add(ellipse(90, 62, 28, 10, fill="#ffffff", op=0.25, extra=' transform="rotate(-35 90 62)"'))
    return s


# Frosting tiers from the bottom up: strawberry and chocolate take turns, so every tier is a band
# of its own and the tiers left are counted at a glance.
FROSTING = [("#ffd0e3", "#ff8ab8", "#d0588a"), ("#b7784a", "#7a4424", "#4a2410")]


def cupcake(n):
    s = Svg(256, 256)
    shadow(s, 128, 238, 92, 13, 0.35)
    # fluted paper cup, low so that four tall tiers fit above it
    base = 194
    cup = [(50, base), (206, base), (190, 242), (66, 242)]
    s.add(poly(rounded_poly(cup, 8), fill="#b03a5b"))
    s.add(poly(rounded_poly([(56, base + 4), (200, base + 4), (186, 236), (70, 236)], 6), fill=s.lin([(0, "#ff7fa3"), (1, "#e0436f")])))
    for i in range(1, 8):
        x0 = 56 + i * 144 / 8
        x1 = 70 + i * 116 / 8
        s.add(line(x0, base + 8, x1, 232, stroke="#b8335a", sw=5, cap="round", op=0.7))
    s.add(path("M64 %s L192 %s" % (base + 12, base + 12), stroke="#ffffff", sw=4, op=0.35, cap="round"))
    # cake top
    s.add(ellipse(128, base, 88, 18, fill="#8a4a22"))
    s.add(ellipse(128, base - 4, 82, 14, fill="#c07a3e"))
    # frosting tiers: more tiers = more hits left; tall and wide, so each one shows as a band
    tiers = n - 1
    tier_h = 40
    dome = 44
    for i in range(tiers):
        w = 184 - i * 18
        y = base - 4 - i * tier_h
        hi, mid, rimc = FROSTING[i % 2]
        blob = []
        # scalloped frosting swirl
        for k in range(81):
            t = k / 80
            x = 128 - w / 2 + w * t
            bump = 6 * abs(math.sin(t * math.pi * 5))
            blob.append((x, y + bump))
        blob += arc_pts(128, y, w / 2, dome, 0, -180, 40)
        blob = chaikin(blob, 1)
        s.add(poly(move_pts(blob, 0, 4), fill=rimc))
        s.add(poly(blob, fill=s.lin([(0, hi), (0.6, mid), (1, dark(mid, 0.12))])))
        s.add(poly(move_pts(scale_pts(blob, 0.6, None, 0.4), -w * 0.06, -dome * 0.35), fill="#ffffff", op=0.5))
    if tiers:
        top_base = base - 4 - (tiers - 1) * tier_h
        topy = top_base - dome + 4
        s.add(circle(128, topy + 2, 17, fill="#8a0a1f"))
        s.add(circle(128, topy, 15, fill=s.rad([(0, "#ff8a8a"), (1, "#e0102a")], cx=0.35, cy=0.3)))
        s.add(path("M128 %s Q136 %s 146 %s" % (topy - 14, topy - 22, topy - 26), stroke="#2f7a1e", sw=4, cap="round"))
        s.add(circle(123, topy - 5, 4, fill="#ffffff", op=0.8))
        # sprinkles on the top tier
        rnd = random.Random(n)
        w = 184 - (tiers - 1) * 18
        for k in range(6 + tiers * 2):
            x = 128 + rnd.uniform(-1, 1) * w * 0.33
            y = top_base - rnd.uniform(6, dome - 12)
            a = rnd.uniform(0, math.pi)
            cc = ["#2d8bff", "#2ccf4a", "#ffd21a", "#a54cff", "#ff8b1a"][k % 5]
            s.add(line(x - 5 * math.cos(a), y - 5 * math.sin(a), x + 5 * math.cos(a), y + 5 * math.sin(a), stroke=cc, sw=5, cap="round"))
    return s


def lock():
    s = Svg(256, 256)
    # a cage of candy-cane bars around the cell, with a padlock; the centre stays see-through
    s.add(rect(10, 10, 236, 236, 30, fill="#b8e0ff", op=0.18))
    for x in (64, 128, 192):
        s.add(line(x, 14, x, 242, stroke="#7a1020", sw=16, cap="round", op=0.85))
        s.add(line(x, 14, x, 242, stroke="#f4f4f4", sw=11, cap="round"))
        for y in range(20, 240, 26):
            s.add(line(x - 5, y, x + 5, y + 12, stroke="#e8243c", sw=5, cap="round"))
    for y in (64, 192):
        s.add(line(14, y, 242, y, stroke="#7a1020", sw=16, cap="round", op=0.85))
        s.add(line(14, y, 242, y, stroke="#f4f4f4", sw=11, cap="round"))
        for x in range(20, 240, 26):
            s.add(line(x, y + 5, x + 12, y - 5, stroke="#e8243c", sw=5, cap="round"))
    s.add(rect(12, 12, 232, 232, 30, fill="none", stroke="#7a1020", sw=14))
    s.add(rect(12, 12, 232, 232, 30, fill="none", stroke="#ff5068", sw=8))
    # padlock at the bottom right corner
    cx, cy = 196, 196
    s.add(path("M%s %s v-16 a22 22 0 0 1 44 0 v16" % (cx - 22, cy - 6), stroke="#6b4a00", sw=14, cap="round"))
    s.add(path("M%s %s v-16 a22 22 0 0 1 44 0 v16" % (cx - 22, cy - 6), stroke="#d7dde6", sw=8, cap="round"))
    s.add(rect(cx - 36, cy - 10, 72, 56, 14, fill="#8a5a00"))
    s.add(rect(cx - 32, cy - 8, 64, 50, 11, fill=s.lin([(0, "#ffe680"), (1, "#f0a800")])))
    s.add(circle(cx, cy + 12, 8, fill="#6b4a00"))
    s.add(rect(cx - 3.5, cy + 14, 7, 16, 3, fill="#6b4a00"))
    s.add(path("M%s %s h40" % (cx - 24, cy), stroke="#ffffff", sw=4, op=0.6, cap="round"))
    return s


def leaf(s, x, y, ang, ln=40, wd=18):
    pts = [(0, 0)] + [(ln * t, -wd * math.sin(math.pi * t)) for t in [i / 16 for i in range(1, 16)]] + [(ln, 0)] + \
          [(ln * t, wd * 0.6 * math.sin(math.pi * t)) for t in [i / 16 for i in range(15, 0, -1)]]
    pts = move_pts(rot_pts(pts, ang), x, y)
    s.add(poly(pts, fill="#1f6e1a"))
    s.add(poly(inset(pts, 3), fill=s.lin([(0, "#8ee05a"), (1, "#3aa52a")])))
    a = math.radians(ang)
    s.add(line(x + 4 * math.cos(a), y + 4 * math.sin(a), x + ln * 0.8 * math.cos(a), y + ln * 0.8 * math.sin(a), stroke="#1f6e1a", sw=2.5, cap="round", op=0.7))


def cherry():
    s = Svg(256, 256)
    shadow(s, 128, 232, 100, 13, 0.35)
    s.add(path("M84 150 Q100 70 150 38", stroke="#3d2a10", sw=10, cap="round"))
    s.add(path("M176 158 Q170 90 150 38", stroke="#3d2a10", sw=10, cap="round"))
    s.add(path("M84 150 Q100 70 150 38", stroke="#7a9a2a", sw=6, cap="round"))
    s.add(path("M176 158 Q170 90 150 38", stroke="#7a9a2a", sw=6, cap="round"))
    leaf(s, 150, 40, -20, 56, 22)
    for cx, cy, r in ((84, 172, 56), (176, 178, 50)):
        pts = ellipse_pts(cx, cy, r, r * 0.95, 80)
        glossy(s, pts, "#e8112d", rim=6)
    return s


def watermelon():
    s = Svg(256, 256)
    shadow(s, 128, 224, 110, 14, 0.35)
    # a slice: half disc, flat side up
    cx, cy, r = 128, 78, 118
    outer = [(cx - r, cy)] + arc_pts(cx, cy, r, r * 1.05, 180, 0, 60)[::-1]
    outer = arc_pts(cx, cy, r, r * 1.05, 0, 180, 60)
    s.add(poly(outer, fill="#14561e"))
    s.add(poly(arc_pts(cx, cy + 2, r - 8, (r - 8) * 1.05, 0, 180, 60), fill="#3fb548"))
    s.add(poly(arc_pts(cx, cy + 2, r - 20, (r - 20) * 1.05, 0, 180, 60), fill="#e8f7c8"))
    s.add(poly(arc_pts(cx, cy + 2, r - 28, (r - 28) * 1.05, 0, 180, 60), fill=s.rad([(0, "#ff8a9a"), (1, "#f0284a")], cx=0.5, cy=0.1, r=0.9)))
    s.add(rect(cx - r + 4, cy - 4, 2 * r - 8, 10, 5, fill="#ff9aab"))
    for x, y in ((88, 112), (128, 124), (168, 112), (108, 150), (150, 150), (70, 92), (186, 92), (128, 172)):
        s.add(ellipse(x, y, 6, 10, fill="#2a1408"))
        s.add(ellipse(x - 2, y - 3, 2, 3, fill="#ffffff", op=0.6))
    return s


def apple():
    s = Svg(256, 256)
    shadow(s, 128, 234, 96, 14, 0.35)
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        # a heart-ish apple outline
        r = 100 * (1 - 0.12 * math.cos(2 * t) ** 8) + 0 * t
        x = 128 + r * math.cos(t) * 0.98
        y = 140 + r * math.sin(t) * 0.9
        if math.sin(t) < 0:
            y += 18 * math.exp(-((math.cos(t)) ** 2) / 0.02)  # dimple on top
        if math.sin(t) > 0:
            y -= 10 * math.exp(-((math.cos(t)) ** 2) / 0.03)
        pts.append((x, y))
    s.add(path("M128 70 Q124 44 138 26", stroke="#4a2a10", sw=10, cap="round"))
    glossy(s, chaikin(pts, 1), "#ee2a2a", rim=7)
    leaf(s, 136, 44, -25, 62, 24)
    return s


def strawberry():
    s = Svg(256, 256)
    shadow(s, 128, 236, 80, 12, 0.35)
    pts = []
    for i in range(100):
        t = 2 * math.pi * i / 100
        x = math.cos(t)
        y = math.sin(t)
        w = 1 - 0.45 * (y + 1) / 2  # narrower towards the bottom
        pts.append((128 + 96 * x * (0.75 + 0.5 * w), 128 + 96 * y))
    pts = chaikin(pts, 1)
    body = glossy(s, pts, "#f0203c", rim=7)
    for r0 in range(5):
        for k in range(6 - (r0 // 2)):
            y = 96 + r0 * 26
            wd = 150 * (1 - 0.16 * r0)
            x = 128 - wd / 2 + (k + 0.5 + (r0 % 2) * 0.5) * wd / (6.2 - (r0 // 2))
            if abs(x - 128) > wd / 2 - 6:
                continue
            s.add(ellipse(x, y, 4, 6, fill="#ffe98a"))
            s.add(ellipse(x, y + 1.5, 3, 3, fill="#c48a00", op=0.6))
    # green calyx
    cal = star_pts(128, 42, 58, 22, 6, -90, 4)
    cal = scale_pts(cal, 1, (128, 42), 0.5)
    s.add(poly(cal, fill="#1f6e1a"))
    s.add(poly(inset(cal, 4), fill="#4cc03a"))
    s.add(path("M128 40 Q126 20 136 10", stroke="#1f6e1a", sw=8, cap="round"))
    return s


def key(size=256):
    s = Svg(size, size, 256, 256)
    shadow(s, 128, 232, 96, 12, 0.35)
    g = s.lin([(0, "#fff2a0"), (0.5, "#ffc928"), (1, "#d98a00")])
    # bow with a heart hole
    s.add(circle(84, 110, 62, fill="#8a5200"))
    s.add(circle(84, 106, 55, fill=g))
    hx, hy = 84, 106
    heart = "M%s %s c-10 -14 -34 -8 -30 10 c2 12 18 22 30 32 c12 -10 28 -20 30 -32 c4 -18 -20 -24 -30 -10 Z" % (hx, hy - 10)
    s.add(path(heart, fill="#8a5200"))
    s.add(path(heart, fill="#ff5a8a", extra=' transform="translate(0 3) scale(1)"', op=0.0))
    # shaft and teeth
    s.add(rect(130, 92, 110, 34, 12, fill="#8a5200"))
    s.add(rect(132, 94, 106, 26, 10, fill=g))
    for x in (176, 210):
        s.add(rect(x, 110, 22, 52, 6, fill="#8a5200"))
        s.add(rect(x + 3, 112, 16, 46, 4, fill=g))
    s.add(ellipse(66, 74, 20, 10, fill="#ffffff", op=0.7, extra=' transform="rotate(-35 66 74)"'))
    s.add(path("M140 100 L230 100", stroke="#ffffff", sw=5, cap="round", op=0.6))
    return s


# ---------------------------------------------------------------- layers and cells
def honey():
    s = Svg(256, 256)
    s.add(rect(6, 6, 244, 244, 28, fill="#b86a00", op=0.85))
    s.add(rect(12, 10, 232, 232, 24, fill=s.lin([(0, "#ffd45a"), (1, "#f29a00")]), op=0.9))
    # honeycomb cells
    r = 22
    for row in range(-1, 8):
        for col in range(-1, 7):
            cx = 20 + col * r * 1.75 + (row % 2) * r * 0.875
            cy = 20 + row * r * 1.5
            hexp = [(cx + r * 0.92 * math.cos(math.radians(30 + 60 * k)), cy + r * 0.92 * math.sin(math.radians(30 + 60 * k))) for k in range(6)]
            hexp = clip_convex(hexp, rrect_pts(16, 14, 224, 224, 20, 6))
            if len(hexp) > 2:
                s.add(poly(hexp, fill="none", stroke="#c77400", sw=3, op=0.6, join="round"))
    s.add(rect(20, 16, 216, 60, 20, fill=s.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)])))
    return s


def ice(level):
    if level == 2:
        return double_ice()
    s = Svg(256, 256)
    op = 0.42
    s.add(rect(4, 4, 248, 248, 26, fill="#dff6ff", op=op + 0.2, stroke="#ffffff", sw=6))
    s.add(rect(12, 12, 232, 232, 20, fill=s.lin([(0, "#ffffff"), (0.5, "#a8e4ff"), (1, "#6cc8f5")], 0, 0, 1, 1), op=op))
    # glassy streaks and cracks
    s.add(poly([(24, 150), (150, 24), (196, 24), (24, 196)], fill="#ffffff", op=0.35))
    s.add(poly([(70, 230), (230, 70), (230, 96), (96, 230)], fill="#ffffff", op=0.22))
    for c in [[(190, 170), (214, 150), (228, 158)], [(190, 170), (200, 200), (222, 212)], [(190, 170), (168, 196)]]:
        s.add(polyline(c, stroke="#ffffff", sw=4, cap="round", join="round", op=0.9))
    s.add(rect(4, 4, 248, 248, 26, fill="none", stroke="#5bb8e8", sw=3, op=0.8))
    return s


def double_ice():
    """Two sheets of ice: a thick frosted frame round a second, inner sheet, each with its own
    rim and a deep blue groove between them, so it reads as twice the ice of Game/Ice from afar;
    the middle is frosted a little more than single ice, and the candy under it still shows."""
    s = Svg(256, 256)
    # the outer sheet: a thick frost frame, nearly opaque, with a dark outer edge
    s.add(rect(3, 3, 250, 250, 28, fill="none", stroke="#1f78b8", sw=5, op=0.9))
    s.add(rect(18, 18, 220, 220, 20, fill="none", stroke="#d8f3ff", sw=25, op=0.95))
    s.add(rect(31, 31, 194, 194, 14, fill=s.lin([(0, "#ffffff"), (0.5, "#a8e4ff"), (1, "#6cc8f5")], 0, 0, 1, 1), op=0.55))
    # the groove where the inner sheet sits, and the inner sheet's own white rim
    s.add(rect(33, 33, 190, 190, 14, fill="none", stroke="#1f78b8", sw=5, op=0.9))
    s.add(rect(42, 42, 172, 172, 10, fill="none", stroke="#ffffff", sw=5, op=0.9))
    # the frame's bevel: light on top and left, shade at the bottom and right
    s.add(path("M12 226 L12 40 Q12 12 40 12 L226 12", stroke="#ffffff", sw=6, cap="round", op=0.95))
    s.add(path("M244 40 L244 216 Q244 244 216 244 L40 244", stroke="#5bb8e8", sw=6, cap="round", op=0.9))
    # glassy streaks over both sheets and cracks in the frame's corners
    s.add(poly([(48, 150), (150, 48), (186, 48), (48, 186)], fill="#ffffff", op=0.3))
    s.add(poly([(20, 110), (110, 20), (130, 20), (20, 130)], fill="#ffffff", op=0.55))
    for c in [[(238, 200), (216, 216), (208, 238)], [(216, 216), (226, 230)], [(18, 56), (30, 40), (52, 18)], [(30, 40), (40, 44)]]:
        s.add(polyline(c, stroke="#7cc6ee", sw=4, cap="round", join="round", op=0.95))
    return s


def syrup(level):
    s = Svg(256, 256)
    base = "#ff6fa8" if level == 1 else "#d42a78"
    # a puddle of syrup that fills the cell with soft bulges at the edges
    pts = []
    for i in range(140):
        t = 2 * math.pi * i / 140
        r = 1 + 0.035 * math.sin(5 * t) + 0.02 * math.sin(9 * t + 1)
        x = math.cos(t)
        y = math.sin(t)
        # superellipse
        e = 0.28
        xx = 128 + 118 * r * (abs(x) ** e) * (1 if x >= 0 else -1)
        yy = 128 + 118 * r * (abs(y) ** e) * (1 if y >= 0 else -1)
        pts.append((xx, yy))
    s.add(poly(pts, fill=dark(base, 0.3), op=0.9))
    s.add(poly(inset(pts, 6), fill=s.lin([(0, light(base, 0.35)), (1, base)]), op=0.92))
    if level == 2:
        s.add(poly(inset(pts, 30), fill=dark(base, 0.15), op=0.7))
        s.add(poly(inset(pts, 34), fill=s.lin([(0, light(base, 0.2)), (1, dark(base, 0.05))]), op=0.9))
    for x, y, r in ((58, 54, 14), (84, 44, 7), (196, 196, 10)):
        s.add(circle(x, y, r, fill="#ffffff", op=0.55))
    return s


def background(darkcell):
    s = Svg(256, 256)
    # the full square is filled so that neighbouring cells meet without gaps;
    # the slight rounding is the inner sheen
    if darkcell:
        s.add(rect(0, 0, 256, 256, fill="#2b2f6b", op=0.62))
        s.add(rect(6, 6, 244, 244, 22, fill="#ffffff", op=0.05))
    else:
        s.add(rect(0, 0, 256, 256, fill="#3f4a9a", op=0.5))
        s.add(rect(6, 6, 244, 244, 22, fill="#ffffff", op=0.14))
    return s


def clock_face(s, cx, cy, r, col="#2ccf4a"):
    s.add(rect(cx - 14, cy - r - 22, 28, 18, 6, fill=dark(col, 0.45)))
    s.add(rect(cx - 10, cy - r - 20, 20, 12, 4, fill=light(col, 0.3)))
    s.add(line(cx + r * 0.72, cy - r * 0.72, cx + r * 0.9, cy - r * 0.9, stroke=dark(col, 0.45), sw=12, cap="round"))
    glossy(s, ellipse_pts(cx, cy, r, r, 80), col, rim=max(4, r * 0.09), glint=False)
    s.add(circle(cx, cy, r * 0.7, fill="#ffffff"))
    s.add(circle(cx, cy, r * 0.7, fill="none", stroke=dark(col, 0.3), sw=r * 0.05))
    for k in range(12):
        a = math.radians(k * 30)
        s.add(line(cx + r * 0.56 * math.cos(a), cy + r * 0.56 * math.sin(a), cx + r * 0.64 * math.cos(a), cy + r * 0.64 * math.sin(a),
                   stroke="#555a66", sw=r * 0.04, cap="round"))
    s.add(line(cx, cy, cx, cy - r * 0.48, stroke="#2b2f3a", sw=r * 0.08, cap="round"))
    s.add(line(cx, cy, cx + r * 0.34, cy + r * 0.1, stroke="#e8243c", sw=r * 0.07, cap="round"))
    s.add(circle(cx, cy, r * 0.08, fill="#2b2f3a"))


def bonus_time():
    s = Svg(128, 128)
    shadow(s, 64, 118, 40, 7, 0.35)
    clock_face(s, 62, 70, 44)
    # plus badge
    s.add(circle(104, 30, 20, fill="#8a5200"))
    s.add(circle(104, 28, 18, fill=s.lin([(0, "#fff2a0"), (1, "#ffb800")])))
    s.add(line(94, 28, 114, 28, stroke="#ffffff", sw=7, cap="round"))
    s.add(line(104, 18, 104, 38, stroke="#ffffff", sw=7, cap="round"))
    return s


def countdown():
    s = Svg(128, 128)
    shadow(s, 64, 120, 42, 7, 0.35)
    # a little bomb-like badge; the round white centre is left empty for the number
    s.add(path("M88 26 Q98 8 114 12", stroke="#5a3a1a", sw=7, cap="round"))
    for a in range(0, 360, 60):
        x = 114 + 10 * math.cos(math.radians(a))
        y = 12 + 10 * math.sin(math.radians(a))
        s.add(line(114, 12, x, y, stroke="#ffd21a", sw=4, cap="round"))
    s.add(circle(114, 12, 5, fill="#ffffff"))
    glossy(s, ellipse_pts(62, 68, 52, 52, 80), "#3c3f58", rim=5, glint=False)
    s.add(circle(62, 70, 34, fill="#8a0a1f"))
    s.add(circle(62, 68, 32, fill="#ffffff"))
    s.add(circle(62, 68, 32, fill="none", stroke="#ff3045", sw=4))
    return s


def generate():
    for i in range(1, 6):
        marshmallow(i).save("Game/Marshmallow%d" % i)
        cupcake(i).save("Game/Cupcake%d" % i)
    chocolate().save("Game/Chocolate")
    unbreakable().save("Game/Unbreakable")
    licorice().save("Game/Licorice")
    lock().save("Game/Lock")
    cherry().save("Game/Cherry")
    watermelon().save("Game/Watermelon")
    apple().save("Game/Apple")
    strawberry().save("Game/Strawberry")
    key().save("Game/Key")
    honey().save("Game/Honey")
    ice(1).save("Game/Ice")
    ice(2).save("Game/Ice2")
    syrup(1).save("Game/Syrup1")
    syrup(2).save("Game/Syrup2")
    background(False).save("Game/BackgroundLight")
    background(True).save("Game/BackgroundDark")
    bonus_time().save("Game/BonusTime")
    countdown().save("Game/Countdown")
