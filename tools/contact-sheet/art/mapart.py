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


# One palette and one set of scenery per world; the road and its stones are the same in every
# world and every segment, so the segments of different worlds stack without a seam.
WORLDS = [
    {"name": "Meadow", "ground": "#a6e39a", "patches": ["#b8ecaa", "#98d88c", "#c4f0b0"],
     "pond": ("#d06aa0", "#ffa8d4"), "deco": ("lollipop", "gumdrop", "cane", "cloud")},
    {"name": "Frost", "ground": "#dcefff", "patches": ["#eef8ff", "#c6e2f8", "#f6fbff"],
     "pond": ("#5aa6d6", "#a8dcf8"), "deco": ("peak", "icetree", "snowman", "flake")},
    {"name": "Orchard", "ground": "#c4dc72", "patches": ["#d2e888", "#b0cc60", "#dcec9c"],
     "pond": ("#c07a18", "#ffc850"), "deco": ("fruittree", "haybale", "fence", "cloud")},
    {"name": "Chocolate", "ground": "#d0a074", "patches": ["#c08c60", "#dcb088", "#b47e54"],
     "pond": ("#4a2410", "#7a4424"), "deco": ("chimney", "cog", "cane", "gumdrop")},
    {"name": "Castle", "ground": "#7464b4", "patches": ["#8474c4", "#6454a4", "#9484d0"],
     "pond": ("#241a58", "#3e3288"), "deco": ("tower", "star", "lollipop", "star")},
]


def snowy_peak(items, x, y, sc):
    items.append(ellipse(x, y + 4, 130 * sc, 16 * sc, fill="#000000", op=0.12))
    items.append(poly([(x - 130 * sc, y), (x - 10 * sc, y - 190 * sc), (x + 120 * sc, y)], fill="#7a9cc8"))
    items.append(poly([(x - 10 * sc, y - 190 * sc), (x + 120 * sc, y), (x + 20 * sc, y)], fill="#5e80b0"))
    items.append(poly([(x - 10 * sc, y - 190 * sc), (x - 52 * sc, y - 126 * sc), (x - 26 * sc, y - 136 * sc),
                       (x - 6 * sc, y - 118 * sc), (x + 18 * sc, y - 138 * sc), (x + 34 * sc, y - 128 * sc)], fill="#ffffff"))


def ice_tree(items, x, y, sc):
    items.append(ellipse(x, y + 4, 50 * sc, 12 * sc, fill="#000000", op=0.15))
    items.append(rect(x - 8 * sc, y - 30 * sc, 16 * sc, 30 * sc, 4 * sc, fill="#8a6a50"))
    for k, (w, h) in enumerate(((70, 70), (56, 62), (40, 54))):
        base = y - 26 * sc - k * 44 * sc
        items.append(poly([(x - w * sc, base), (x, base - h * sc), (x + w * sc, base)], fill="#3c9c8c"))
        items.append(poly([(x - w * 0.7 * sc, base - h * 0.3 * sc), (x, base - h * sc), (x + w * 0.7 * sc, base - h * 0.3 * sc)],
                          fill="#ffffff", op=0.85))


def snowman(items, x, y, sc):
    items.append(ellipse(x, y + 4, 50 * sc, 12 * sc, fill="#000000", op=0.15))
    for cy, r in ((y - 40 * sc, 44 * sc), (y - 108 * sc, 32 * sc)):
        items.append(circle(x, cy, r, fill="#b8d4ea"))
        items.append(circle(x - 3 * sc, cy - 3 * sc, r - 3 * sc, fill="#ffffff"))
    items.append(poly([(x, y - 108 * sc), (x + 36 * sc, y - 102 * sc), (x, y - 98 * sc)], fill="#ff8a20"))
    for dx in (-11, 11):
        items.append(circle(x + dx * sc, y - 118 * sc, 4.5 * sc, fill="#2a2a3a"))
    items.append(rect(x - 34 * sc, y - 84 * sc, 68 * sc, 12 * sc, 6 * sc, fill="#ff3045"))


def snowflake(items, x, y, sc):
    for k in range(3):
        a = math.pi / 3 * k
        dx, dy = math.cos(a) * 40 * sc, math.sin(a) * 40 * sc
        items.append(line(x - dx, y - dy, x + dx, y + dy, stroke="#ffffff", sw=9 * sc, cap="round"))
    items.append(circle(x, y, 10 * sc, fill="#ffffff"))


def fruit_tree(items, x, y, sc, col):
    items.append(ellipse(x, y + 4, 64 * sc, 14 * sc, fill="#000000", op=0.16))
    items.append(rect(x - 12 * sc, y - 90 * sc, 24 * sc, 90 * sc, 8 * sc, fill="#8a5a30"))
    for dx, dy, r in ((-42, -120, 50), (40, -122, 50), (0, -160, 60)):
        items.append(circle(x + dx * sc, y + dy * sc + 6 * sc, r * sc, fill="#3e8a2e"))
        items.append(circle(x + dx * sc, y + dy * sc, r * sc, fill="#5cb23e"))
    rnd = random.Random(int(x * 3 + y))
    for _ in range(7):
        fx = x + rnd.uniform(-70, 70) * sc
        fy = y + rnd.uniform(-200, -100) * sc
        items.append(circle(fx, fy, 11 * sc, fill=col))
        items.append(circle(fx - 3 * sc, fy - 3 * sc, 3.5 * sc, fill="#ffffff", op=0.7))


def hay_bale(items, x, y, sc):
    items.append(ellipse(x, y + 4, 70 * sc, 14 * sc, fill="#000000", op=0.15))
    items.append(rect(x - 66 * sc, y - 70 * sc, 132 * sc, 72 * sc, 22 * sc, fill="#c89028"))
    items.append(rect(x - 62 * sc, y - 68 * sc, 124 * sc, 64 * sc, 20 * sc, fill="#f0c850"))
    for k in range(4):
        yy = y - 56 * sc + k * 15 * sc
        items.append(line(x - 50 * sc, yy, x + 50 * sc, yy, stroke="#d8a838", sw=4 * sc, cap="round"))
    items.append(rect(x - 6 * sc, y - 70 * sc, 12 * sc, 72 * sc, 0, fill="#b05030"))


def fence(items, x, y, sc):
    items.append(ellipse(x, y + 4, 110 * sc, 12 * sc, fill="#000000", op=0.13))
    for yy in (y - 30 * sc, y - 62 * sc):
        items.append(rect(x - 110 * sc, yy - 7 * sc, 220 * sc, 14 * sc, 6 * sc, fill="#fff4e4", stroke="#c8a888", sw=3))
    for k in range(5):
        px = x - 96 * sc + k * 48 * sc
        items.append(poly([(px - 10 * sc, y), (px - 10 * sc, y - 80 * sc), (px, y - 94 * sc), (px + 10 * sc, y - 80 * sc),
                           (px + 10 * sc, y)], fill="#ffffff", stroke="#c8a888", sw=3))


def chimney(items, x, y, sc):
    items.append(ellipse(x, y + 4, 70 * sc, 14 * sc, fill="#000000", op=0.16))
    items.append(rect(x - 60 * sc, y - 90 * sc, 120 * sc, 92 * sc, 10 * sc, fill="#8a4a2a"))
    items.append(rect(x - 54 * sc, y - 84 * sc, 108 * sc, 80 * sc, 8 * sc, fill="#b86a3a"))
    items.append(rect(x + 14 * sc, y - 190 * sc, 30 * sc, 110 * sc, 4 * sc, fill="#6a3420"))
    items.append(rect(x + 10 * sc, y - 196 * sc, 38 * sc, 14 * sc, 4 * sc, fill="#ff8ab8"))
    for k, r in enumerate((18, 24, 30)):
        items.append(circle(x + 30 * sc + k * 14 * sc, y - 222 * sc - k * 34 * sc, r * sc, fill="#ffffff", op=0.6))
    for dx in (-34, -6):
        items.append(rect(x + dx * sc, y - 60 * sc, 20 * sc, 22 * sc, 4 * sc, fill="#ffe08a"))


def cog(items, x, y, sc, col):
    cy = y - 70 * sc
    items.append(ellipse(x, y + 4, 60 * sc, 12 * sc, fill="#000000", op=0.15))
    pts = []
    for k in range(40):
        a = 2 * math.pi * k / 40
        r = 66 if (k // 2) % 2 == 0 else 52
        pts.append((x + r * sc * math.cos(a), cy + r * sc * math.sin(a)))
    items.append(poly(pts, fill=dark(col, 0.35)))
    items.append(circle(x, cy, 46 * sc, fill=col))
    items.append(circle(x, cy, 18 * sc, fill=dark(col, 0.45)))
    items.append(ellipse(x - 16 * sc, cy - 22 * sc, 16 * sc, 8 * sc, fill="#ffffff", op=0.5))


def tower(items, x, y, sc, col):
    items.append(ellipse(x, y + 4, 70 * sc, 14 * sc, fill="#000000", op=0.2))
    items.append(rect(x - 50 * sc, y - 170 * sc, 100 * sc, 172 * sc, 4 * sc, fill="#b8b0d8"))
    items.append(rect(x - 50 * sc, y - 170 * sc, 30 * sc, 172 * sc, 4 * sc, fill="#d8d2f0"))
    for k in range(3):
        items.append(rect(x - 50 * sc + k * 38 * sc, y - 196 * sc, 24 * sc, 28 * sc, 3 * sc, fill="#b8b0d8"))
    items.append(poly([(x - 60 * sc, y - 196 * sc), (x, y - 300 * sc), (x + 60 * sc, y - 196 * sc)], fill=col))
    items.append(rect(x - 16 * sc, y - 120 * sc, 32 * sc, 44 * sc, 16 * sc, fill="#ffe890"))
    items.append(rect(x - 20 * sc, y - 44 * sc, 40 * sc, 46 * sc, 20 * sc, fill="#5a3a8a"))


def twinkle(items, x, y, sc):
    items.append(poly(star_pts(x, y - 40 * sc, 40 * sc, 17 * sc, 5, -90, 0), fill="#ffd84a"))
    items.append(poly(star_pts(x - 4 * sc, y - 44 * sc, 20 * sc, 9 * sc, 5, -90, 0), fill="#fff6c0"))


def draw_deco(items, s, kind, x, y, sc, c):
    if kind == "lollipop":
        lollipop_tree(items, s, x, y, sc, c)
    elif kind == "gumdrop":
        gumdrop_hill(items, x, y, sc, c)
    elif kind == "cane":
        candy_cane(items, x, y, sc)
    elif kind == "cloud":
        cloud(items, x, y - 60, sc)
    elif kind == "peak":
        snowy_peak(items, x, y, sc)
    elif kind == "icetree":
        ice_tree(items, x, y, sc)
    elif kind == "snowman":
        snowman(items, x, y, sc)
    elif kind == "flake":
        snowflake(items, x, y - 60, sc)
    elif kind == "fruittree":
        fruit_tree(items, x, y, sc, c)
    elif kind == "haybale":
        hay_bale(items, x, y, sc)
    elif kind == "fence":
        fence(items, x, y, sc * 0.8)
    elif kind == "chimney":
        chimney(items, x, y, sc)
    elif kind == "cog":
        cog(items, x, y, sc, c)
    elif kind == "tower":
        tower(items, x, y, sc, c)
    elif kind == "star":
        twinkle(items, x, y - 40, sc)


def background(world=WORLDS[0]):
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=world["ground"]))
    items = []
    # big soft patches of the ground, repeated a segment up and down so the edges match
    rnd = random.Random(12)
    patches = [(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(160, 300), rnd.choice(world["patches"])) for _ in range(26)]
    for off in (-H, 0, H):
        for x, y, r, c in patches:
            items.append(ellipse(x, y + off, r, r * 0.6, fill=c))
    # ponds away from the path
    ponds = []
    for y in (480, 2400):
        px = path_x(y)
        x = 180 if px > 540 else 900
        ponds.append((x, y))
    rim, water = world["pond"]
    for off in (-H, 0, H):
        for x, y in ponds:
            items.append(ellipse(x, y + off + 10, 170, 90, fill=rim))
            items.append(ellipse(x, y + off, 160, 82, fill=water))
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
            draw_deco(items, s, world["deco"][kind], x, y2, sc, c)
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


def world_gate(world):
    """The arch over the road where a world begins; the game writes the world's name on its
    ribbon (the middle 640 x 120 is left plain for it)."""
    s = Svg(W, 360)
    col = {"Meadow": "#ff5fa8", "Frost": "#3e9be0", "Orchard": "#e8962a", "Chocolate": "#8a4a26", "Castle": "#8a4ad8"}[world["name"]]
    s.add(ellipse(540, 344, 520, 14, fill="#000000", op=0.18))
    for x in (70, 1010):
        s.add(rect(x - 34, 60, 68, 286, 14, fill=dark(col, 0.45)))
        s.add(rect(x - 28, 64, 56, 278, 12, fill=s.lin([(0, light(col, 0.45)), (1, col)], 0, 0, 1, 0)))
        for k in range(5):
            s.add(rect(x - 28, 88 + k * 52, 56, 16, 0, fill="#ffffff", op=0.55))
        s.add(circle(x, 52, 40, fill=dark(col, 0.4)))
        s.add(circle(x, 48, 35, fill=s.rad([(0, "#ffffff"), (0.5, light(col, 0.5)), (1, col)])))
    # the ribbon, with swallowtails
    ribbon = [(150, 86), (930, 86), (990, 150), (930, 214), (150, 214), (90, 150)]
    s.add(poly(move_pts(ribbon, 0, 8), fill="#000000", op=0.18))
    s.add(poly([(60, 120), (160, 120), (160, 230), (60, 230), (100, 175)], fill=dark(col, 0.35)))
    s.add(poly([(1020, 120), (920, 120), (920, 230), (1020, 230), (980, 175)], fill=dark(col, 0.35)))
    s.add(poly(ribbon, fill=dark(col, 0.3)))
    s.add(poly(inset(ribbon, 6), fill=s.lin([(0, light(col, 0.35)), (0.5, col), (1, dark(col, 0.15))])))
    s.add(rect(200, 100, 680, 22, 11, fill="#ffffff", op=0.3))
    return s


def generate():
    for index, world in enumerate(WORLDS, 1):
        background(world).save("Map/World%d" % index)
        world_gate(world).save("Map/WorldGate%d" % index)
    for kind in ("Current", "Played", "Locked"):
        level_button(kind).save("Map/LevelButton%s" % kind)
