"""The two host characters, Marwen and Tolvin, drawn from one simple rig in several poses."""
import math
from svglib import *

CHARS = {
    "Marwen": dict(skin="#f7cba6", skin_d="#c98a64", hair="#e2572a", hair_d="#9a2e10", hair_l="#ff9a5a",
                   top="#ff4f9a", top_d="#b01a60", top_l="#ffa8cc", accent="#ffd21a", eye="#3e7a3a", bg="#ffd6ec", girl=True),
    "Tolvin": dict(skin="#b9774c", skin_d="#7a4628", hair="#2a1a14", hair_d="#0e0806", hair_l="#5a3a2a",
                   top="#1fb5a8", top_d="#0d6a62", top_l="#8ae8dc", accent="#ff8b1a", eye="#3a2410", bg="#c8f2e8", girl=False),
}


def outlined(s, pts, col, rim, w=5):
    s.add(poly(pts, fill=rim))
    s.add(poly(inset(pts, w), fill=col))


def stroke2(s, pts, col, rim, sw):
    s.add(polyline(pts, stroke=rim, sw=sw + 9, cap="round", join="round"))
    s.add(polyline(pts, stroke=col, sw=sw, cap="round", join="round"))


def head(s, c, cx, cy, r, expr):
    """Draws a head centred at (cx, cy) with radius r; expr: smile, grin, joy, sad, talk."""
    # hair behind the head
    if c["girl"]:
        for side in (-1, 1):
            bx, by = cx + side * r * 0.95, cy - r * 0.72
            outlined(s, ellipse_pts(bx, by, r * 0.42, r * 0.42, 40), c["hair"], c["hair_d"], 6)
            s.add(ellipse(bx - r * 0.1, by - r * 0.14, r * 0.16, r * 0.09, fill=c["hair_l"], op=0.7))
            s.add(ellipse(cx + side * r * 0.72, cy - r * 0.5, r * 0.12, r * 0.12, fill=c["accent"]))
        back = ellipse_pts(cx, cy - r * 0.05, r * 1.12, r * 1.08, 60)
        back = [p for p in back if p[1] < cy + r * 0.55] + [(cx + r * 1.0, cy + r * 0.62), (cx - r * 1.0, cy + r * 0.62)]
        back = chaikin(sorted_ring(back, cx, cy), 2)
        outlined(s, back, c["hair"], c["hair_d"], 6)
    else:
        outlined(s, ellipse_pts(cx, cy - r * 0.12, r * 1.08, r * 1.0, 60), c["hair"], c["hair_d"], 6)
    # ears
    for side in (-1, 1):
        outlined(s, ellipse_pts(cx + side * r * 0.98, cy + r * 0.12, r * 0.2, r * 0.24, 24), c["skin"], c["skin_d"], 4)
        s.add(ellipse(cx + side * r * 0.98, cy + r * 0.14, r * 0.09, r * 0.12, fill=c["skin_d"], op=0.4))
    # face
    face = ellipse_pts(cx, cy, r, r * 0.96, 80)
    s.add(poly(face, fill=c["skin_d"]))
    s.add(poly(inset(face, 5), fill=s.rad([(0, light(c["skin"], 0.3)), (0.6, c["skin"]), (1, mix(c["skin"], c["skin_d"], 0.35))], cx=0.45, cy=0.4, r=0.7)))
    # cheeks
    for side in (-1, 1):
        s.add(ellipse(cx + side * r * 0.55, cy + r * 0.35, r * 0.17, r * 0.1, fill="#ff6a7a", op=0.45))
    if c["girl"]:
        for side in (-1, 1):
            for k, (dx, dy) in enumerate(((0.48, 0.24), (0.6, 0.28), (0.54, 0.36))):
                s.add(circle(cx + side * r * dx, cy + r * dy, r * 0.025, fill=c["skin_d"], op=0.7))
    # eyes
    ey = cy + r * 0.06
    for side in (-1, 1):
        ex = cx + side * r * 0.36
        if expr in ("joy", "grin"):
            s.add(path("M%s %s Q%s %s %s %s" % (f(ex - r * 0.15), f(ey + r * 0.04), f(ex), f(ey - r * 0.2), f(ex + r * 0.15), f(ey + r * 0.04)),
                       stroke="#2a1a14", sw=r * 0.075, cap="round"))
        else:
            look = r * 0.05 if expr == "sad" else 0
            s.add(ellipse(ex, ey, r * 0.15, r * 0.19, fill="#2a1a14"))
            s.add(ellipse(ex, ey + look * 0.5, r * 0.125, r * 0.16, fill=c["eye"]))
            s.add(ellipse(ex, ey + r * 0.03 + look, r * 0.08, r * 0.1, fill="#140a06"))
            s.add(circle(ex - r * 0.05, ey - r * 0.07 + look * 0.3, r * 0.045, fill="#ffffff"))
            s.add(circle(ex + r * 0.05, ey + r * 0.06 + look, r * 0.022, fill="#ffffff"))
        # brows
        if expr == "sad":
            s.add(line(ex - side * r * 0.12, ey - r * 0.36, ex + side * r * 0.14, ey - r * 0.26, stroke=c["hair_d"], sw=r * 0.06, cap="round"))
        elif expr == "talk":
            s.add(path("M%s %s Q%s %s %s %s" % (f(ex - r * 0.13), f(ey - r * 0.3), f(ex), f(ey - r * 0.4), f(ex + r * 0.13), f(ey - r * 0.3)),
                       stroke=c["hair_d"], sw=r * 0.055, cap="round"))
        else:
            s.add(path("M%s %s Q%s %s %s %s" % (f(ex - r * 0.13), f(ey - r * 0.28), f(ex), f(ey - r * 0.35), f(ex + r * 0.13), f(ey - r * 0.28)),
                       stroke=c["hair_d"], sw=r * 0.055, cap="round"))
    # nose
    s.add(ellipse(cx, cy + r * 0.26, r * 0.07, r * 0.05, fill=c["skin_d"], op=0.6))
    # mouth
    my = cy + r * 0.46
    if expr == "smile":
        s.add(path("M%s %s Q%s %s %s %s" % (f(cx - r * 0.22), f(my - r * 0.04), f(cx), f(my + r * 0.16), f(cx + r * 0.22), f(my - r * 0.04)),
                   stroke="#7a1a20", sw=r * 0.065, cap="round"))
    elif expr in ("grin", "joy"):
        big = 1.25 if expr == "joy" else 1.0
        m = [(cx - r * 0.28 * big, my - r * 0.06)] + arc_pts(cx, my - r * 0.06, r * 0.28 * big, r * 0.26 * big, 180, 0, 20)[::-1][::-1]
        m = [(cx - r * 0.28 * big, my - r * 0.06), (cx + r * 0.28 * big, my - r * 0.06)] + arc_pts(cx, my - r * 0.06, r * 0.28 * big, r * 0.26 * big, 0, 180, 20)
        s.add(poly(m, fill="#7a1a20"))
        s.add(poly(arc_pts(cx, my + r * 0.12 * big, r * 0.15 * big, r * 0.08 * big, 0, 180, 12), fill="#ff6a7a"))
        s.add(rect(cx - r * 0.2 * big, my - r * 0.06, r * 0.4 * big, r * 0.07, r * 0.02, fill="#ffffff"))
    elif expr == "sad":
        s.add(path("M%s %s Q%s %s %s %s" % (f(cx - r * 0.18), f(my + r * 0.08), f(cx), f(my - r * 0.08), f(cx + r * 0.18), f(my + r * 0.08)),
                   stroke="#7a1a20", sw=r * 0.065, cap="round"))
        # a tear
        tx, ty = cx + r * 0.42, ey + r * 0.3
        s.add(path("M%s %s Q%s %s %s %s Q%s %s %s %s" % (f(tx), f(ty - r * 0.12), f(tx + r * 0.08), f(ty + r * 0.02), f(tx), f(ty + r * 0.06),
                                                       f(tx - r * 0.08), f(ty + r * 0.02), f(tx), f(ty - r * 0.12)), fill="#6ac8ff", stroke="#2a8ad0", sw=2))
    elif expr == "talk":
        s.add(ellipse(cx, my + r * 0.02, r * 0.13, r * 0.11, fill="#7a1a20"))
        s.add(ellipse(cx, my + r * 0.07, r * 0.08, r * 0.04, fill="#ff6a7a"))
    # hair in front
    if c["girl"]:
        top = arc_pts(cx, cy - r * 0.02, r * 1.06, r * 1.04, 185, 355, 30)
        fringe = []
        for i in range(5, -1, -1):
            t = i / 5
            x = cx + r * 0.98 * (t * 2 - 1)
            fringe.append((x, cy - r * (0.28 + 0.12 * (abs(t * 2 - 1) ** 2))))
            if i:
                xm = x - r * 0.98 * 0.2
                fringe.append((xm, cy - r * (0.5 + 0.08 * (abs((i - 0.5) / 5 * 2 - 1)))))
        hair = chaikin(top + fringe, 2)
        outlined(s, hair, c["hair"], c["hair_d"], 6)
        s.add(poly(move_pts(scale_pts(hair, 0.55, None, 0.3), -r * 0.15, -r * 0.2), fill=c["hair_l"], op=0.6))
    else:
        curls = []
        for i in range(9):
            a = math.radians(200 + i * 17.5)
            curls.append((cx + r * 0.9 * math.cos(a), cy - r * 0.12 + r * 0.85 * math.sin(a)))
        for x, y in curls:
            s.add(circle(x, y, r * 0.3, fill=c["hair_d"]))
        cap = arc_pts(cx, cy - r * 0.08, r * 0.98, r * 0.96, 190, 350, 24) + [(cx + r * 0.7, cy - r * 0.45), (cx - r * 0.7, cy - r * 0.45)]
        s.add(poly(cap, fill=c["hair"]))
        for x, y in curls:
            s.add(circle(x, y, r * 0.26, fill=c["hair"]))
            s.add(circle(x - r * 0.06, y - r * 0.08, r * 0.08, fill=c["hair_l"], op=0.8))
        # a curl falling on the forehead
        s.add(path("M%s %s q%s %s %s %s" % (f(cx - r * 0.05), f(cy - r * 0.5), f(r * 0.18), f(r * 0.02), f(r * 0.1), f(r * 0.2)),
                   stroke=c["hair"], sw=r * 0.12, cap="round"))


def sorted_ring(pts, cx, cy):
    return sorted(pts, key=lambda p: math.atan2(p[1] - cy, p[0] - cx))


def torso(s, c, cx, top, w, bottom):
    # neck
    s.add(rect(cx - w * 0.16, top - 40, w * 0.32, 60, 12, fill=c["skin_d"]))
    s.add(rect(cx - w * 0.13, top - 40, w * 0.26, 58, 10, fill=c["skin"]))
    body = rounded_poly([(cx - w * 0.6, bottom + 60), (cx - w * 0.5, top), (cx + w * 0.5, top), (cx + w * 0.6, bottom + 60)], w * 0.3, 14)
    body = clip_halfplane(body, 0, 1, bottom)
    s.add(poly(body, fill=c["top_d"]))
    s.add(poly(inset(body, 6), fill=s.lin([(0, c["top_l"]), (0.35, c["top"]), (1, dark(c["top"], 0.15))])))
    if c["girl"]:
        # white collar and a star badge
        for side in (-1, 1):
            col = [(cx, top + 4), (cx + side * w * 0.32, top - 2), (cx + side * w * 0.26, top + 40)]
            s.add(poly(rounded_poly(col, 8, 4), fill="#ffffff", stroke="#d0a0b8", sw=3))
        st = star_pts(cx, top + 80, 26, 12, 5, -90, 3)
        s.add(poly(st, fill=dark(c["accent"], 0.3)))
        s.add(poly(inset(st, 3), fill=c["accent"]))
    else:
        # hoodie strings and a stripe
        s.add(path("M%s %s Q%s %s %s %s" % (f(cx - w * 0.26), f(top + 2), f(cx), f(top + 36), f(cx + w * 0.26), f(top + 2)), stroke=c["top_d"], sw=10, cap="round"))
        for side in (-1, 1):
            s.add(line(cx + side * 16, top + 20, cx + side * 20, top + 80, stroke="#ffffff", sw=6, cap="round"))
            s.add(circle(cx + side * 20, top + 84, 6, fill=c["accent"]))
        s.add(rect(cx - w * 0.56, top + 110, w * 1.12, 22, 4, fill=c["accent"], op=0.9))


def arm(s, c, shoulder, elbow, hand, open_hand=False, point=False):
    stroke2(s, [shoulder, elbow], c["top"], c["top_d"], 46)
    stroke2(s, [elbow, hand], c["skin"], c["skin_d"], 34)
    hx, hy = hand
    outlined(s, ellipse_pts(hx, hy, 26, 26, 30), c["skin"], c["skin_d"], 5)
    if point:
        ang = math.atan2(hy - elbow[1], hx - elbow[0])
        fx, fy = hx + 40 * math.cos(ang), hy + 40 * math.sin(ang)
        stroke2(s, [(hx, hy), (fx, fy)], c["skin"], c["skin_d"], 16)
    if open_hand:
        ang = math.atan2(hy - elbow[1], hx - elbow[0])
        for d in (-0.7, -0.25, 0.2, 0.65):
            fx, fy = hx + 36 * math.cos(ang + d), hy + 36 * math.sin(ang + d)
            stroke2(s, [(hx, hy), (fx, fy)], c["skin"], c["skin_d"], 13)
        s.add(circle(hx, hy, 20, fill=c["skin"]))


def confetti(s, seed, n=26, area=(20, 20, 492, 300)):
    import random
    rnd = random.Random(seed)
    cols = ["#ff3045", "#ffd21a", "#2d8bff", "#2ccf4a", "#a54cff", "#ff8b1a"]
    for i in range(n):
        x = rnd.uniform(area[0], area[2])
        y = rnd.uniform(area[1], area[3])
        if 150 < x < 362 and y > 60:
            continue
        a = rnd.uniform(0, 180)
        if i % 3 == 0:
            st = star_pts(x, y, 16, 7, 5, a, 2)
            s.add(poly(st, fill="#ffc928", stroke="#b86a00", sw=2))
        else:
            s.add(rect(x - 8, y - 4, 16, 8, 2, fill=cols[i % 6], extra=' transform="rotate(%s %s %s)"' % (f(a), f(x), f(y))))


def pose(name, kind):
    c = CHARS[name]
    s = Svg(512, 512)
    cx = 256
    if kind == "Happy":
        s.add(circle(256, 300, 230, fill=s.rad([(0, "#ffffff", 0.8), (1, "#ffffff", 0)])))
        torso(s, c, cx, 330, 230, 512)
        arm(s, c, (170, 360), (110, 280), (96, 180))
        arm(s, c, (342, 360), (402, 280), (416, 180))
        head(s, c, cx, 210, 112, "grin")
    elif kind == "Win":
        s.add(circle(256, 260, 250, fill=s.rad([(0, "#fff6b0", 0.95), (0.6, "#ffe27a", 0.5), (1, "#ffe27a", 0)])))
        for k in range(12):
            a = math.radians(k * 30)
            s.add(poly([(256, 260), (256 + 260 * math.cos(a - 0.1), 260 + 260 * math.sin(a - 0.1)),
                        (256 + 260 * math.cos(a + 0.1), 260 + 260 * math.sin(a + 0.1))], fill="#ffffff", op=0.35))
        confetti(s, 3)
        torso(s, c, cx, 340, 230, 512)
        arm(s, c, (170, 370), (90, 300), (60, 200), open_hand=True)
        arm(s, c, (342, 370), (422, 300), (452, 200), open_hand=True)
        head(s, c, cx, 216, 112, "joy")
    elif kind == "Lose":
        s.add(circle(256, 300, 230, fill=s.rad([(0, "#a8b8e0", 0.6), (1, "#a8b8e0", 0)])))
        torso(s, c, cx, 350, 220, 512)
        arm(s, c, (172, 380), (168, 462), (232, 474))
        arm(s, c, (340, 380), (344, 462), (280, 474))
        s.add(group([], None))
        head(s, c, cx, 236, 110, "sad")
        # little rain cloud
        for dx, dy, r in ((-40, 0, 30), (0, -14, 40), (40, 0, 30)):
            s.add(circle(400 + dx, 80 + dy, r, fill="#8a94b0"))
        for x in (372, 400, 428):
            s.add(line(x, 120, x - 6, 146, stroke="#6ac8ff", sw=6, cap="round"))
    elif kind == "Talk":
        torso(s, c, cx - 10, 330, 230, 512)
        arm(s, c, (160, 360), (140, 450), (146, 540))
        arm(s, c, (330, 360), (420, 330), (430, 232), point=True)
        head(s, c, cx - 20, 200, 114, "talk")
    return s


def token(name):
    c = CHARS[name]
    s = Svg(256, 256)
    # a map pin: round portrait on a short point
    s.add(ellipse(128, 246, 40, 8, fill="#000000", op=0.3))
    s.add(poly([(98, 200), (158, 200), (128, 244)], fill="#6a2a8a"))
    s.add(poly([(106, 200), (150, 200), (128, 234)], fill="#ffc928"))
    s.add(circle(128, 118, 112, fill="#6a2a8a"))
    s.add(circle(128, 116, 104, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    inner = ellipse_pts(128, 116, 92, 92, 80)
    s.add(poly(inner, fill=c["bg"]))
    # shoulders cut to the round frame
    sh = chaikin([(40, 250), (50, 196), (98, 174), (158, 174), (206, 196), (216, 250)], 2)
    cl = clip_convex(sh, inner)
    s.add(poly(cl, fill=c["top_d"]))
    cl2 = clip_convex(inset(sh, 5), inset(inner, 1))
    s.add(poly(cl2, fill=s.lin([(0, c["top_l"]), (0.5, c["top"])])))
    head(s, c, 128, 122, 56, "smile")
    s.add(circle(128, 116, 92, fill="none", stroke="#b86a00", sw=4))
    s.add(ellipse(90, 46, 26, 10, fill="#ffffff", op=0.5, extra=' transform="rotate(-30 90 46)"'))
    return s


def generate():
    for name in CHARS:
        token(name).save("Avatars/%sMap" % name)
        for kind in ("Happy", "Win", "Lose", "Talk"):
            pose(name, kind).save("Avatars/%s%s" % (name, kind))
