"""Board candies: six colours, each with its own silhouette, plus striped, wrapped and colour bomb."""
import math
import random
from svglib import *

COLORS = {
    "Blue": "#2d8bff",
    "Green": "#2ccf4a",
    "Orange": "#ff8b1a",
    "Purple": "#a54cff",
    "Red": "#ff3045",
    "Yellow": "#ffd21a",
}

PALETTES.update({
    "#2d8bff": ("#a6d8ff", "#2d8bff", "#1652d0", "#0b3488"),
    "#2ccf4a": ("#b2f7a0", "#2ccf4a", "#14913a", "#0a5e24"),
    "#ff8b1a": ("#ffd596", "#ff8b1a", "#e05500", "#963400"),
    "#a54cff": ("#e6b8ff", "#a54cff", "#6f22d6", "#461192"),
    "#ff3045": ("#ffa8ad", "#ff3045", "#cc0f2c", "#86081c"),
    "#ffd21a": ("#fff8b0", "#ffd21a", "#f4a400", "#b06800"),
})


def drop_shape():
    cx, cy, r = 128, 148, 80
    tip = (128, 22)
    d = cy - tip[1]
    phi = math.degrees(math.acos(r / d))
    a0, a1 = -90 + phi, 270 - phi
    pts = [tip] + arc_pts(cx, cy, r, r, a0, a1, 60)
    return chaikin(pts, 3)


def shape(color):
    if color == "Blue":
        return drop_shape()
    if color == "Green":
        return rrect_pts(36, 34, 184, 184, 50, 14)
    if color == "Orange":
        return ellipse_pts(128, 128, 108, 74, 120)
    if color == "Purple":
        return star_pts(128, 132, 112, 58, 5, -90, 20)
    if color == "Red":
        # gumdrop: round dome with a flattened, slightly rounded base
        pts = arc_pts(128, 138, 98, 104, 180, 360, 60)
        pts += [(226, 168), (214, 210), (128, 220), (42, 210), (30, 168)]
        return chaikin(pts, 3)
    if color == "Yellow":
        corners = [(128 + 108 * math.cos(math.radians(-90 + 60 * i)), 128 + 108 * math.sin(math.radians(-90 + 60 * i))) for i in range(6)]
        return rounded_poly(corners, 26, 12)
    raise ValueError(color)


def base(s, color):
    pts = shape(color)
    x0, y0, x1, y1 = bbox(pts)
    shadow(s, 128, y1 + 6, (x1 - x0) * 0.42, 13, 0.35)
    return pts, glossy(s, pts, COLORS[color], hl=False, glint=False)


def highlight(s, body, color):
    x0, y0, x1, y1 = bbox(body)
    w, h = x1 - x0, y1 - y0
    top = move_pts(scale_pts(body, 0.7, None, 0.5), -w * 0.04, -h * 0.2)
    if color != "Purple":  # keep the highlight inside convex bodies
        top = clip_convex(top, inset(body, 4))
    gh = s.lin([(0, "#ffffff", 0.75), (1, "#ffffff", 0.05)])
    if len(top) > 2:
        s.add(poly(top, fill=gh))
    gx, gy = x0 + w * 0.3, y0 + h * 0.22
    if color == "Blue":
        gx, gy = x0 + w * 0.33, y0 + h * 0.42
    s.add(ellipse(gx, gy, w * 0.07, h * 0.045, fill="#ffffff", op=0.9))
    s.add(circle(gx + w * 0.12, gy - h * 0.01, w * 0.022, fill="#ffffff", op=0.85))


def candy(color):
    s = Svg(256, 256)
    pts, body = base(s, color)
    # a little sugar sparkle pattern to give each candy a surface
    highlight(s, body, color)
    return s


def striped(color, vertical):
    s = Svg(256, 256)
    pts, body = base(s, color)
    inner = inset(body, 6)
    x0, y0, x1, y1 = bbox(inner)
    c = COLORS[color]
    lo, hi = (x0, x1) if vertical else (y0, y1)
    mid = (lo + hi) / 2
    span = hi - lo
    wdt = span * 0.13
    for k in (-1, 0, 1):
        p = mid + k * span * 0.29
        b = band(inner, p - wdt / 2, p + wdt / 2, vertical)
        if len(b) < 3:
            continue
        # darker edge under each stripe, then the white stripe
        s.add(poly(move_pts(b, 0, 3) if not vertical else move_pts(b, 2, 2), fill=dark(c, 0.35), op=0.55))
        g = s.lin([(0, "#ffffff"), (1, light(c, 0.75))])
        s.add(poly(b, fill=g))
    highlight(s, body, color)
    return s


def wrapped(color):
    s = Svg(256, 256)
    c = COLORS[color]
    shadow(s, 128, 222, 104, 13, 0.35)
    # twisted wrapper ends on both sides
    for side in (-1, 1):
        cx = 128 + side * 66
        ex = 128 + side * 122
        end = [(cx, 104), (ex, 58), (ex - side * 8, 92), (ex, 112), (ex - side * 6, 136), (ex, 158), (ex - side * 8, 180), (ex, 198), (cx, 152)]
        end = chaikin(end, 1)
        s.add(poly(end, fill=dark(c, 0.4)))
        e2 = scale_pts(end, 0.86, (cx + side * 4, 128))
        g = s.lin([(0, light(c, 0.55)), (0.5, light(c, 0.15)), (1, dark(c, 0.1))])
        s.add(poly(e2, fill=g))
        # fold lines
        for dy in (-26, 0, 26):
            s.add(line(cx + side * 8, 128 + dy * 0.3, ex - side * 14, 128 + dy * 1.9, stroke=dark(c, 0.3), sw=4, cap="round", op=0.55))
        # pinch
        s.add(ellipse(cx, 128, 9, 26, fill=dark(c, 0.3)))
        s.add(ellipse(cx - side * 1, 124, 5, 18, fill=light(c, 0.4)))
    # the wrapper film behind the candy
    film = rrect_pts(50, 44, 156, 168, 40, 12)
    s.add(poly(film, fill=dark(c, 0.4)))
    gf = s.lin([(0, light(c, 0.7)), (1, light(c, 0.3))])
    s.add(poly(inset(film, 6), fill=gf))
    # the candy inside keeps its own silhouette
    pts = scale_pts(shape(color), 0.68, (128, 128))
    body = glossy(s, pts, c, rim=5, hl=False, glint=False)
    body = inset(film, 6)
    # wrapper film: glossy white diagonal bands across it
    x0, y0, x1, y1 = bbox(body)
    inner = inset(body, 4)
    for k, wd in ((-40, 20), (0, 34), (44, 14)):
        b = clip_convex(rot_pts([(60 + k, -40), (60 + k + wd, -40), (60 + k + wd, 300), (60 + k, 300)], 28, (128, 128)), inner) if False else None
    # diagonal gloss: polygons clipped to the (convex) pillow
    for off, wd, op in ((-34, 26, 0.55), (10, 12, 0.4), (46, 8, 0.3)):
        strip = rot_pts([(128 + off, -60), (128 + off + wd, -60), (128 + off + wd, 320), (128 + off, 320)], 30, (128, 128))
        cl = clip_convex(inner, strip)
        if len(cl) > 2:
            s.add(poly(cl, fill="#ffffff", op=op))
    # crinkle edge of the film
    s.add(poly(inset(body, 2), fill="none", stroke="#ffffff", sw=4, op=0.55, join="round"))
    highlight(s, body, color)
    return s


def color_bomb(size=256, badge=False):
    s = Svg(size, size, 256, 256)
    shadow(s, 128, 222, 86, 13, 0.4)
    pts = ellipse_pts(128, 122, 100, 100, 120)
    s.add(poly(pts, fill="#2a1206"))
    body = inset(pts, 7)
    g = s.rad([(0, "#9a5a30"), (0.5, "#5e2f14"), (1, "#2e1408")], cx=0.38, cy=0.32, r=0.8)
    s.add(poly(body, fill=g))
    rnd = random.Random(7)
    cols = list(COLORS.values()) + ["#ffffff", "#ff7ad9"]
    placed = []
    tries = 0
    while len(placed) < 46 and tries < 3000:
        tries += 1
        a = rnd.uniform(0, 2 * math.pi)
        r = 84 * math.sqrt(rnd.uniform(0, 1))
        x, y = 128 + r * math.cos(a), 122 + r * math.sin(a)
        if any(math.hypot(x - px, y - py) < 19 for px, py in placed):
            continue
        placed.append((x, y))
    for i, (x, y) in enumerate(placed):
        ang = rnd.uniform(0, 180)
        # sprinkles near the rim are foreshortened
        d = math.hypot(x - 128, y - 122) / 92
        ln = 11 * (1 - 0.45 * d * d)
        col = cols[i % len(cols)]
        dx, dy = ln * math.cos(math.radians(ang)), ln * math.sin(math.radians(ang))
        s.add(line(x - dx, y - dy + 2, x + dx, y + dy + 2, stroke="#1a0802", sw=9, cap="round", op=0.5))
        s.add(line(x - dx, y - dy, x + dx, y + dy, stroke=col, sw=8, cap="round"))
        s.add(line(x - dx * 0.6, y - dy * 0.6 - 1.5, x + dx * 0.2, y + dy * 0.2 - 1.5, stroke="#ffffff", sw=2.5, cap="round", op=0.6))
    top = move_pts(scale_pts(body, 0.68, None, 0.48), -6, -26)
    gh = s.lin([(0, "#ffffff", 0.55), (1, "#ffffff", 0.0)])
    s.add(poly(top, fill=gh))
    s.add(ellipse(86, 64, 14, 8, fill="#ffffff", op=0.85, extra=' transform="rotate(-30 86 64)"'))
    return s


def generate():
    for name in COLORS:
        candy(name).save("Game/%sCandy" % name)
        striped(name, False).save("Game/%sCandyHorizontalStriped" % name)
        striped(name, True).save("Game/%sCandyVerticalStriped" % name)
        wrapped(name).save("Game/%sCandyWrapped" % name)
    color_bomb().save("Game/ColorBomb")
