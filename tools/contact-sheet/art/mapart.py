"""The level map: a vertically tileable candy-land segment and the level buttons."""
import math
import random
from svglib import *
from candies import COLORS, shape

W, H = 1080, 3840


def path_x(y):
    # two full swings per segment, so the path leaves the bottom where it enters the top
    return 540 + 300 * math.sin(2 * math.pi * 2 * y / H)


def lollipop_tree(items, s, x, y, sc, col):
    items.append(ellipse(x, y + 4, 46 * sc, 12 * sc, fill="#000000", op=0.18))
    items.append(rect(x - 7 * sc, y - 150 * sc, 14 * sc, 150 * sc, 6 * sc, fill="#f4f4f4", stroke="#c8c8d8", sw=3))
    cy = y - 170 * sc
    items.append(circle(x, cy, 62 * sc, fill=dark(col, 0.35)))
    items.append(circle(x, cy - 3 * sc, 56 * sc, fill="#ffffff"))
    pts = []
    for i in range(90):
        t = i / 89
        a = t * 2.5 * math.pi
        r = 4 * sc + 48 * sc * t
        pts.append((x + r * math.cos(a), cy - 3 * sc + r * math.sin(a)))
    items.append(polyline(pts, stroke=col, sw=16 * sc, cap="round", join="round"))
    items.append(ellipse(x - 22 * sc, cy - 30 * sc, 18 * sc, 9 * sc, fill="#ffffff", op=0.7))


def gumdrop_hill(items, x, y, sc, col):
    items.append(ellipse(x, y, 120 * sc, 20 * sc, fill="#000000", op=0.15))
    pts = arc_pts(x, y, 110 * sc, 90 * sc, 180, 360, 30)
    items.append(poly(pts, fill=dark(col, 0.25)))
    items.append(poly(arc_pts(x, y - 4 * sc, 100 * sc, 82 * sc, 180, 360, 30), fill=col))
    items.append(ellipse(x - 30 * sc, y - 56 * sc, 30 * sc, 14 * sc, fill="#ffffff", op=0.45))
    rnd = random.Random(int(x * 7 + y))
    for _ in range(6):
        px = x + rnd.uniform(-60, 60) * sc
        py = y - rnd.uniform(12, 60) * sc
        items.append(circle(px, py, 4 * sc, fill="#ffffff", op=0.6))


def candy_cane(items, x, y, sc):
    pts = [(x, y), (x, y - 150 * sc)] + arc_pts(x + 30 * sc, y - 150 * sc, 30 * sc, 30 * sc, 180, 360, 12)[1:]
    items.append(polyline(pts, stroke="#8a0a1f", sw=26 * sc, cap="round", join="round"))
    items.append(polyline(pts, stroke="#ffffff", sw=20 * sc, cap="round", join="round"))
    for k in range(6):
        yy = y - 10 * sc - k * 26 * sc
        items.append(line(x - 9 * sc, yy, x + 9 * sc, yy - 12 * sc, stroke="#ff3045", sw=7 * sc, cap="round"))


def cloud(items, x, y, sc):
    for dx, dy, r in ((-60, 10, 50), (0, -10, 66), (64, 8, 50), (20, 24, 50), (-30, 26, 44)):
        items.append(circle(x + dx * sc, y + dy * sc + 8, r * sc, fill="#e0a0d0", op=0.5))
    for dx, dy, r in ((-60, 10, 50), (0, -10, 66), (64, 8, 50), (20, 24, 50), (-30, 26, 44)):
        items.append(circle(x + dx * sc, y + dy * sc, r * sc, fill="#fff0fa"))


def background():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill="#a6e39a"))
    items = []
    # big soft meadow patches, repeated a segment up and down so the edges match
    rnd = random.Random(12)
    patches = [(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(160, 300), rnd.choice(["#b8ecaa", "#98d88c", "#c4f0b0"])) for _ in range(26)]
    for off in (-H, 0, H):
        for x, y, r, c in patches:
            items.append(ellipse(x, y + off, r, r * 0.6, fill=c))
    # pink candy-floss ponds away from the path
    ponds = []
    for y in (480, 2400):
        px = path_x(y)
        x = 180 if px > 540 else 900
        ponds.append((x, y))
    for off in (-H, 0, H):
        for x, y in ponds:
            items.append(ellipse(x, y + off + 10, 170, 90, fill="#d06aa0"))
            items.append(ellipse(x, y + off, 160, 82, fill="#ffa8d4"))
            items.append(ellipse(x - 40, y + off - 30, 70, 18, fill="#ffffff", op=0.5))
    # the path: a winding biscuit road with candy stones
    pts = [(path_x(y), y) for y in range(-40, H + 41, 16)]
    items.append(polyline(move_pts(pts, 0, 12), stroke="#000000", sw=170, cap="butt", join="round", op=0.12))
    items.append(polyline(pts, stroke="#b0602a", sw=170, cap="butt", join="round"))
    items.append(polyline(pts, stroke="#ffd79a", sw=146, cap="butt", join="round"))
    items.append(polyline(move_pts(pts, -10, 0), stroke="#ffe9c4", sw=60, cap="butt", join="round", op=0.7))
    cols = list(COLORS.values())
    n = 66  # a multiple of the six stone colours, so the colours line up across the seam
    for i in range(-1, n + 2):  # one past each edge so stones cut by an edge are completed on the other
        y = H * i / n
        x = path_x(y)
        dx = math.cos(2 * math.pi * 2 * y / H) * 300 * 2 * math.pi * 2 / H
        for side in (-1, 1):
            # stones along both edges of the road
            nx, ny = 1 / math.sqrt(1 + dx * dx), -dx / math.sqrt(1 + dx * dx)
            sx, sy = x + side * 86 * nx, y + side * 86 * ny
            c = cols[(i + (side > 0) * 3) % 6]
            items.append(circle(sx, sy + 3, 14, fill=dark(c, 0.4)))
            items.append(circle(sx, sy, 13, fill=c))
            items.append(circle(sx - 4, sy - 4, 4, fill="#ffffff", op=0.7))
    # decorations on the side of the road away from it
    deco = []
    rnd = random.Random(5)
    y = 120
    k = 0
    while y < H - 60:
        px = path_x(y)
        room_left = px - 110
        room_right = W - px - 110
        side = -1 if room_left > room_right else 1
        lo, hi = (40, px - 150) if side < 0 else (px + 150, W - 40)
        if hi - lo > 60:
            x = rnd.uniform(lo, hi)
            deco.append((k % 4, x, y, rnd.uniform(0.8, 1.2), cols[k % 6]))
        # something small on the narrow side too
        lo2, hi2 = (40, px - 150) if side > 0 else (px + 150, W - 40)
        if hi2 - lo2 > 40 and k % 2 == 0:
            deco.append((1, rnd.uniform(lo2, hi2), y + 90, 0.6, cols[(k + 2) % 6]))
        y += rnd.uniform(210, 290)
        k += 1
    for off in (-H, 0, H):
        for kind, x, y, sc, c in sorted(deco, key=lambda d: d[2]):
            y2 = y + off
            if y2 < -400 or y2 > H + 400:
                continue
            if kind == 0:
                lollipop_tree(items, s, x, y2, sc, c)
            elif kind == 1:
                gumdrop_hill(items, x, y2, sc, c)
            elif kind == 2:
                candy_cane(items, x, y2, sc)
            else:
                cloud(items, x, y2 - 60, sc)
    s.body += items
    return s


def level_button(kind):
    s = Svg(160, 160)
    s.add(ellipse(80, 150, 56, 9, fill="#000000", op=0.3))
    if kind == "Current":
        s.add(circle(80, 76, 78, fill=s.rad([(0, "#fff6b0", 0.9), (0.7, "#ffe27a", 0.5), (1, "#ffe27a", 0)])))
        ring, face = ("#8a5200", ("#fff2a0", "#ffc928", "#e08e00")), ("#ffb0d8", "#ff3f9a", "#c0106a")
    elif kind == "Played":
        ring, face = ("#0b3488", ("#d0ecff", "#8ac8ff", "#3a8ae0")), ("#a6d8ff", "#2d8bff", "#1652d0")
    else:
        ring, face = ("#4a4f5e", ("#e0e3ea", "#b0b6c2", "#858c9a")), ("#c8ccd6", "#9aa0ac", "#6e7482")
    s.add(circle(80, 80, 64, fill=ring[0]))
    s.add(circle(80, 78, 60, fill=s.lin([(0, ring[1][0]), (0.5, ring[1][1]), (1, ring[1][2])])))
    s.add(circle(80, 78, 48, fill=dark(face[2], 0.3)))
    s.add(circle(80, 79, 45, fill=s.lin([(0, face[0]), (0.5, face[1]), (1, face[2])])))
    s.add(ellipse(80, 52, 30, 12, fill="#ffffff", op=0.35))
    if kind == "Locked":
        # a small padlock on the lower rim; the middle stays free for the number
        cx, cy = 80, 132
        s.add(path("M%s %s v-8 a10 10 0 0 1 20 0 v8" % (cx - 10, cy - 4), stroke="#3a3f55", sw=7, cap="round"))
        s.add(rect(cx - 16, cy - 6, 32, 24, 6, fill="#8a5200"))
        s.add(rect(cx - 14, cy - 5, 28, 20, 5, fill=s.lin([(0, "#fff2a0"), (1, "#f0a800")])))
        s.add(circle(cx, cy + 4, 3.5, fill="#6a3a00"))
    return s


def generate():
    background().save("Map/Background")
    for kind in ("Current", "Played", "Locked"):
        level_button(kind).save("Map/LevelButton%s" % kind)
