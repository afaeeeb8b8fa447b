"""Effects: sparkles, bursts, beams and the soft particle the game tints."""
import math
import random
from svglib import *
from candies import COLORS, shape, PALETTES


def glow(s, cx, cy, r, col, op=0.8):
    g = s.rad([(0, col, op), (0.4, col, op * 0.45), (1, col, 0)])
    s.add(circle(cx, cy, r, fill=g))


def sparkle_star(s, cx, cy, r, col="#ffffff", thin=0.18, ang=0):
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * thin
        a = math.radians(ang - 90 + 45 * i)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s.add(poly(chaikin(pts, 1), fill=col))


def sparkle():
    s = Svg(256, 256)
    glow(s, 128, 128, 120, "#fff6b0", 0.7)
    sparkle_star(s, 128, 128, 116, "#fff3a0", 0.14)
    sparkle_star(s, 128, 128, 96, "#ffffff", 0.14)
    sparkle_star(s, 128, 128, 60, "#ffffff", 0.2, 45)
    s.add(circle(128, 128, 18, fill="#ffffff"))
    for x, y, r in ((52, 60, 18), (206, 70, 14), (190, 200, 20), (62, 196, 12)):
        sparkle_star(s, x, y, r, "#ffffff", 0.2)
    return s


def candy_burst(name):
    s = Svg(256, 256)
    lt, c, sh, rm = PALETTES[COLORS[name]]
    glow(s, 128, 128, 124, light(c, 0.4), 0.75)
    rnd = random.Random(name)
    # fragments: little shards of the candy's own shape flying outwards
    for i in range(12):
        a = 2 * math.pi * i / 12 + rnd.uniform(-0.2, 0.2)
        d = rnd.uniform(70, 100)
        x, y = 128 + d * math.cos(a), 128 + d * math.sin(a)
        sz = rnd.uniform(0.1, 0.17)
        pts = scale_pts(shape(name), sz, (128, 128))
        pts = move_pts(rot_pts(pts, math.degrees(a) * 1.7, (128, 128)), x - 128, y - 128)
        s.add(poly(pts, fill=rm))
        s.add(poly(inset(pts, 2.5), fill=c))
        cx, cy = centroid(pts)
        s.add(circle(cx - 3, cy - 3, 3, fill="#ffffff", op=0.8))
    # streaks
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        s.add(line(128 + 34 * math.cos(a), 128 + 34 * math.sin(a), 128 + 70 * math.cos(a), 128 + 70 * math.sin(a),
                   stroke="#ffffff", sw=8, cap="round", op=0.8))
    # splash drops
    for i in range(10):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(40, 116)
        s.add(circle(128 + d * math.cos(a), 128 + d * math.sin(a), rnd.uniform(4, 9), fill=lt, op=0.9))
    s.add(circle(128, 128, 30, fill="#ffffff", op=0.85))
    return s


def beam(vertical):
    W, H = (128, 1024) if vertical else (1024, 128)
    s = Svg(W, H)
    items = []
    # drawn horizontally in a 1024x128 frame, rotated for the vertical beam; the tapered
    # lens shapes fade the ends, a vertical gradient gives the glow across the beam
    def lens(half, ln=512):
        top = [(512 + ln * (t * 2 - 1), 64 - half * math.sin(math.pi * t) ** 0.6) for t in [i / 40 for i in range(41)]]
        bot = [(x, 128 - y) for x, y in top[::-1]]
        return top + bot
    gl = s.lin([(0, "#ff5a8a", 0), (0.25, "#ff9a3c", 0.45), (0.5, "#ffe27a", 0.95), (0.75, "#ff9a3c", 0.45), (1, "#ff5a8a", 0)],
               0, 0, 0, 128, user=True)
    items.append(poly(lens(64), fill=gl))
    gc = s.lin([(0, "#fff3b0", 0), (0.3, "#fff3b0", 0.8), (0.5, "#ffffff", 1), (0.7, "#fff3b0", 0.8), (1, "#fff3b0", 0)],
               0, 30, 0, 98, user=True)
    items.append(poly(lens(34, 500), fill=gc))
    items.append(poly(lens(9, 490), fill="#ffffff"))
    rnd = random.Random(3)
    for i in range(22):
        x = rnd.uniform(60, 964)
        y = 64 + rnd.uniform(-40, 40)
        r = rnd.uniform(4, 12)
        items.append(circle(x, y, r, fill="#ffffff", op=rnd.uniform(0.5, 0.9)))
    for i in range(8):
        x = 80 + i * 124 + rnd.uniform(-20, 20)
        items.append(line(x, 64 - 22, x + 60, 64 - 22, stroke="#ffffff", sw=4, cap="round", op=0.6))
        items.append(line(x + 30, 64 + 22, x + 90, 64 + 22, stroke="#ffffff", sw=4, cap="round", op=0.6))
    if vertical:
        s.add(group(items, "translate(128 0) rotate(90)"))
    else:
        s.add(group(items))
    return s


def wrapped_blast():
    s = Svg(512, 512)
    s.add(circle(256, 256, 250, fill=s.rad([(0, "#ffffff", 0), (0.55, "#ffd25a", 0), (0.72, "#ffffff", 0.95),
                                            (0.8, "#ffb02e", 0.8), (0.9, "#ff5a8a", 0.35), (1, "#ff5a8a", 0)])))
    s.add(circle(256, 256, 150, fill=s.rad([(0, "#ffffff", 0.9), (0.5, "#fff3b0", 0.45), (1, "#ffd25a", 0)])))
    for i in range(16):
        a = 2 * math.pi * i / 16
        s.add(line(256 + 120 * math.cos(a), 256 + 120 * math.sin(a), 256 + 160 * math.cos(a), 256 + 160 * math.sin(a),
                   stroke="#ffffff", sw=10, cap="round", op=0.85))
    return s


def color_bomb_blast():
    s = Svg(512, 512)
    cols = ["#ff3045", "#ff8b1a", "#ffd21a", "#2ccf4a", "#2d8bff", "#a54cff"]
    for i in range(24):
        a0 = 360 * i / 24 - 4
        a1 = a0 + 8
        col = cols[i % 6]
        pts = [(256, 256)] + arc_pts(256, 256, 250, 250, a0, a1, 4)
        s.add(poly(pts, fill=col, op=0.75))
    s.add(circle(256, 256, 200, fill=s.rad([(0, "#ffffff", 1), (0.35, "#ffffff", 0.8), (1, "#ffffff", 0)])))
    rnd = random.Random(9)
    for i in range(30):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(120, 230)
        sparkle_star(s, 256 + d * math.cos(a), 256 + d * math.sin(a), rnd.uniform(8, 18), cols[i % 6] if i % 3 else "#ffffff", 0.25)
    return s


def shard_burst(cols, seed, core="#ffffff", shards=14, round_bits=False):
    s = Svg(256, 256)
    glow(s, 128, 128, 122, cols[0], 0.6)
    rnd = random.Random(seed)
    for i in range(shards):
        a = 2 * math.pi * i / shards + rnd.uniform(-0.15, 0.15)
        d = rnd.uniform(62, 104)
        x, y = 128 + d * math.cos(a), 128 + d * math.sin(a)
        r = rnd.uniform(10, 18)
        if round_bits:
            pts = ellipse_pts(x, y, r, r * 0.8, 16)
        else:
            pts = [(x + r * math.cos(a + k * 2.1 + rnd.uniform(-0.3, 0.3)), y + r * math.sin(a + k * 2.1)) for k in range(3)]
        col = cols[i % len(cols)]
        s.add(poly(pts, fill=dark(col, 0.3)))
        s.add(poly(inset(pts, 2), fill=col))
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        s.add(line(128 + 30 * math.cos(a), 128 + 30 * math.sin(a), 128 + 62 * math.cos(a), 128 + 62 * math.sin(a),
                   stroke=core, sw=7, cap="round", op=0.85))
    s.add(circle(128, 128, 26, fill=core, op=0.9))
    return s


def collect_burst():
    s = Svg(256, 256)
    glow(s, 128, 128, 124, "#ffe27a", 0.8)
    for i in range(10):
        a = 2 * math.pi * i / 10
        pts = star_pts(128 + 92 * math.cos(a), 128 + 92 * math.sin(a), 18, 8, 5, -90 + i * 20, 2)
        s.add(poly(pts, fill="#c77d00"))
        s.add(poly(inset(pts, 2.5), fill="#ffe066"))
    sparkle_star(s, 128, 128, 64, "#ffffff", 0.16)
    s.add(circle(128, 128, 20, fill="#ffffff"))
    return s


def particle():
    s = Svg(64, 64)
    s.add(circle(32, 32, 32, fill=s.rad([(0, "#ffffff", 1), (0.35, "#ffffff", 0.85), (1, "#ffffff", 0)])))
    return s


def generate():
    sparkle().save("Fx/Sparkle")
    for name in COLORS:
        candy_burst(name).save("Fx/CandyBurst%s" % name)
    beam(False).save("Fx/LineBlastHorizontal")
    beam(True).save("Fx/LineBlastVertical")
    wrapped_blast().save("Fx/WrappedBlast")
    color_bomb_blast().save("Fx/ColorBombBlast")
    shard_burst(["#bfeaff", "#ffffff", "#ff8fc0", "#ffd45a"], 4).save("Fx/LayerBurst")
    shard_burst(["#ffc2dc", "#fff4f8", "#a0643a", "#8794a8"], 5, round_bits=True).save("Fx/BlockerBurst")
    collect_burst().save("Fx/CollectBurst")
    particle().save("Fx/Particle")
