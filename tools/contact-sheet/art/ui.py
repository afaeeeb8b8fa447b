"""Interface art: panels, buttons, toggles, bars, icons, boosters, banners, chest, wheel, logo."""
import math
import random
from svglib import *
from letters import lettering, text_width
from candies import COLORS, PALETTES, shape
import candies
import blockers

GOLD = ("#fff4a8", "#ffc928", "#e08e00", "#8a5200")


# ---------------------------------------------------------------- panels and buttons
def panel():
    s = Svg(512, 512)
    # nine-slice friendly: every corner lies within 64 px, every edge is the same along its length
    s.add(rect(8, 18, 496, 490, 56, fill="#3a1450", op=0.35))
    s.add(rect(8, 8, 496, 492, 56, fill="#6a2a8a"))
    s.add(rect(16, 14, 480, 478, 48, fill="#b15fd0"))
    s.add(rect(24, 24, 464, 460, 40, fill="#ffd6ec"))
    s.add(rect(34, 34, 444, 440, 30, fill="#fff6fa"))
    s.add(rect(16, 14, 480, 478, 48, fill="none", stroke="#e3a8f5", sw=3))
    return s


def panel_header():
    s = Svg(768, 192)
    # folded tails behind the band
    for side in (-1, 1):
        x0 = 384 + side * 300
        x1 = 384 + side * 380
        tail = [(x0, 60), (x1, 60), (x1 - side * 36, 106), (x1, 152), (x0, 152)]
        s.add(poly(tail, fill="#9c1838"))
        s.add(poly(inset(tail, 6), fill="#d8345a"))
        s.add(poly([(384 + side * 300, 140), (384 + side * 340, 152), (384 + side * 300, 164)], fill="#5e0a20"))
    band = [(84, 24), (684, 24), (664, 140), (104, 140)]
    band = [(64, 30)] + [(384 + 320 * (t * 2 - 1), 30 - 14 * math.sin(math.pi * t)) for t in [i / 30 for i in range(31)]] + \
           [(704, 150)] + [(384 + 320 * (1 - t * 2), 150 - 14 * math.sin(math.pi * t)) for t in [i / 30 for i in range(31)]]
    s.add(poly(move_pts(band, 0, 8), fill="#000000", op=0.25))
    s.add(poly(band, fill="#a01a3c"))
    s.add(poly(inset(band, 8), fill=s.lin([(0, "#ff8fb0"), (0.5, "#ff4f7a"), (1, "#e0245a")])))
    top = [(84, 44)] + [(384 + 300 * (t * 2 - 1), 44 - 12 * math.sin(math.pi * t)) for t in [i / 30 for i in range(31)]] + \
          [(684, 64)] + [(384 + 300 * (1 - t * 2), 64 - 12 * math.sin(math.pi * t)) for t in [i / 30 for i in range(31)]]
    s.add(poly(top, fill="#ffffff", op=0.35))
    for x in range(110, 680, 36):
        s.add(circle(x, 136 - 12 * math.sin(math.pi * (x - 64) / 640), 3, fill="#ffffff", op=0.5))
    return s


BUTTONS = {
    "green": ("#b8f59a", "#3fcf3a", "#1f9a2a", "#136a1c"),
    "blue": ("#a8dcff", "#3a9cff", "#1f6ad8", "#123f8c"),
    "grey": ("#e0e3ea", "#aab0bc", "#858c9a", "#5a606c"),
}


def button(kind="green", pressed=False):
    s = Svg(384, 128)
    lt, base, sh, rim = BUTTONS[kind]
    if pressed:
        lt, base, sh = mix(lt, sh, 0.3), mix(base, sh, 0.35), dark(sh, 0.1)
    lip = 4 if pressed else 14
    face_y = 14 if pressed else 4
    s.add(rect(4, 8 + lip, 376, 106 - lip + 8, 48, fill="#000000", op=0.2))
    s.add(rect(4, face_y, 376, 110 - face_y, 48, fill=rim))
    s.add(rect(8, face_y + 2, 368, 100 - face_y - lip + 6, 44, fill=s.lin([(0, lt), (0.5, base), (1, sh)])))
    s.add(rect(26, face_y + 8, 332, 34, 17, fill="#ffffff", op=0.35 if not pressed else 0.18))
    s.add(circle(40, face_y + 22, 6, fill="#ffffff", op=0.7))
    return s


def round_button(icon_fn, col="#3a9cff", size=128):
    s = Svg(size, size, 128, 128)
    lt, base, sh, rim = (light(col, 0.55), col, dark(col, 0.25), dark(col, 0.5))
    s.add(circle(64, 68, 60, fill="#000000", op=0.25))
    s.add(circle(64, 64, 60, fill=rim))
    s.add(circle(64, 61, 54, fill=s.lin([(0, lt), (0.5, base), (1, sh)])))
    s.add(ellipse(64, 36, 36, 16, fill="#ffffff", op=0.35))
    icon_fn(s)
    return s


def button_close():
    def x(s):
        for a, b, c, d in ((42, 40, 86, 84), (86, 40, 42, 84)):
            s.add(line(a, b + 3, c, d + 3, stroke="#6a0a18", sw=20, cap="round", op=0.6))
            s.add(line(a, b, c, d, stroke="#ffffff", sw=15, cap="round"))
    return round_button(x, "#f02a40")


def toggle(on):
    s = Svg(192, 96)
    col = "#3fcf3a" if on else "#9aa0ac"
    s.add(rect(4, 10, 184, 82, 41, fill="#000000", op=0.2))
    s.add(rect(4, 6, 184, 82, 41, fill=dark(col, 0.45)))
    s.add(rect(10, 12, 172, 70, 35, fill=s.lin([(0, dark(col, 0.2)), (1, light(col, 0.2))])))
    kx = 142 if on else 50
    s.add(circle(kx, 51, 36, fill="#000000", op=0.25))
    s.add(circle(kx, 47, 36, fill="#7a808c"))
    s.add(circle(kx, 45, 32, fill=s.lin([(0, "#ffffff"), (1, "#dfe3ea")])))
    s.add(ellipse(kx - 8, 32, 14, 7, fill="#ffffff"))
    if on:
        s.add(polyline([(34, 48), (46, 60), (68, 34)], stroke="#ffffff", sw=9, cap="round", join="round"))
    else:
        s.add(circle(142, 47, 15, fill="none", stroke="#ffffff", sw=8))
    return s


def slider_track():
    s = Svg(512, 48)
    s.add(rect(4, 6, 504, 40, 20, fill="#ffffff", op=0.5))
    s.add(rect(4, 4, 504, 38, 19, fill="#5a2a7a"))
    s.add(rect(10, 10, 492, 26, 13, fill=s.lin([(0, "#3a1450"), (1, "#8a4ab0")])))
    return s


def slider_track_on():
    # the switch's "on" track: the same pill in a bright green, so on and off differ in colour too
    s = Svg(512, 48)
    s.add(rect(4, 6, 504, 40, 20, fill="#ffffff", op=0.5))
    s.add(rect(4, 4, 504, 38, 19, fill="#1f7a3a"))
    s.add(rect(10, 10, 492, 26, 13, fill=s.lin([(0, "#2ccf4a"), (1, "#8af07a")])))
    return s


def slider_handle():
    s = Svg(96, 96)
    s.add(circle(48, 52, 42, fill="#000000", op=0.25))
    s.add(circle(48, 48, 42, fill="#b0105a"))
    s.add(circle(48, 45, 37, fill=s.lin([(0, "#ffb0d0"), (0.5, "#ff4f8b"), (1, "#d0206a")])))
    s.add(ellipse(42, 28, 18, 9, fill="#ffffff", op=0.6))
    return s


def star(on):
    s = Svg(256, 256)
    pts = star_pts(128, 136, 120, 58, 5, -90, 16)
    if on:
        shadow(s, 128, 240, 90, 12, 0.35)
        glossy(s, pts, "#ffc928", rim=10, rim_color="#b86a00")
    else:
        s.add(poly(pts, fill="#3a3f66", op=0.9))
        s.add(poly(inset(pts, 12), fill=s.lin([(0, "#1c1f3a"), (1, "#545a8a")])))
    return s


def bar(fill):
    s = Svg(512, 64)
    if not fill:
        s.add(rect(2, 4, 508, 58, 29, fill="#ffffff", op=0.5))
        s.add(rect(2, 2, 508, 56, 28, fill="#5a2a7a"))
        s.add(rect(8, 8, 496, 44, 22, fill=s.lin([(0, "#2a0e3a"), (1, "#6a3a8a")])))
    else:
        s.add(rect(8, 8, 496, 44, 22, fill="#b01a6a"))
        s.add(rect(10, 9, 492, 40, 20, fill=s.lin([(0, "#ffc0e0"), (0.45, "#ff4fa0"), (1, "#d0207a")])))
        s.add(rect(24, 14, 464, 10, 5, fill="#ffffff", op=0.55))
    return s


def heart_pts(cx, cy, r):
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * r / 16, cy - y * r / 16))
    return pts


def heart(full):
    s = Svg(256, 256)
    pts = heart_pts(128, 124, 116)
    if full:
        shadow(s, 128, 240, 80, 12, 0.35)
        glossy(s, pts, "#ff3060", rim=9, rim_color="#8a0a2a")
    else:
        s.add(poly(pts, fill="#5a5f7a"))
        s.add(poly(inset(pts, 12), fill=s.lin([(0, "#2a2e44"), (1, "#6a708e")])))
    return s


def coin():
    s = Svg(256, 256)
    shadow(s, 128, 240, 90, 12, 0.35)
    s.add(circle(128, 128, 112, fill="#8a5200"))
    s.add(circle(128, 122, 108, fill=s.lin([(0, "#fff2a0"), (0.5, "#ffc928"), (1, "#e08e00")])))
    s.add(circle(128, 122, 80, fill="#e8a000"))
    s.add(circle(128, 124, 76, fill=s.lin([(0, "#ffd84a"), (1, "#ffb000")])))
    st = star_pts(128, 126, 52, 24, 5, -90, 6)
    s.add(poly(move_pts(st, 0, 4), fill="#b86a00"))
    s.add(poly(st, fill=s.lin([(0, "#fffbe0"), (1, "#ffd84a")])))
    s.add(ellipse(84, 64, 26, 12, fill="#ffffff", op=0.6, extra=' transform="rotate(-35 84 64)"'))
    return s


# ---------------------------------------------------------------- icons
def bars_icon(s):
    for x in (46, 70):
        s.add(rect(x, 38, 14, 50, 6, fill="#0a2a5a", op=0.5))
        s.add(rect(x, 34, 14, 50, 6, fill="#ffffff"))


def speaker(s, x=30):
    p = [(x, 52), (x + 16, 52), (x + 36, 34), (x + 36, 90), (x + 16, 72), (x, 72)]
    s.add(poly(move_pts(rounded_poly(p, 4, 4), 0, 3), fill="#0a2a5a", op=0.5))
    s.add(poly(rounded_poly(p, 4, 4), fill="#ffffff"))


def slash(s):
    s.add(line(30, 30, 98, 98, stroke="#8a0a18", sw=16, cap="round"))
    s.add(line(30, 30, 98, 98, stroke="#ff3045", sw=10, cap="round"))


def sound(on):
    def ic(s):
        speaker(s)
        if on:
            for r in (18, 32):
                s.add(path("M%s %s A%s %s 0 0 1 %s %s" % (72, 62 - r * 0.8, r, r, 72, 62 + r * 0.8), stroke="#ffffff", sw=8, cap="round"))
        else:
            slash(s)
    return round_button(ic, "#3a9cff" if on else "#8a90a0")


def music(on):
    def ic(s):
        s.add(line(52, 36, 52, 84, stroke="#ffffff", sw=8, cap="round"))
        s.add(line(88, 30, 88, 78, stroke="#ffffff", sw=8, cap="round"))
        s.add(polyline([(52, 38), (88, 30)], stroke="#ffffff", sw=12, cap="round"))
        s.add(ellipse(44, 86, 13, 10, fill="#ffffff"))
        s.add(ellipse(80, 80, 13, 10, fill="#ffffff"))
        if not on:
            slash(s)
    return round_button(ic, "#a54cff" if on else "#8a90a0")


def pause():
    return round_button(bars_icon, "#3a9cff")


def settings():
    def ic(s):
        pts = []
        for i in range(64):
            a = 2 * math.pi * i / 64
            r = 32 if (i // 4) % 2 == 0 else 24
            pts.append((64 + r * math.cos(a), 62 + r * math.sin(a)))
        s.add(poly(move_pts(pts, 0, 3), fill="#0a2a5a", op=0.5))
        s.add(poly(pts, fill="#ffffff"))
        s.add(circle(64, 62, 11, fill="#3a9cff"))
    return round_button(ic, "#3a9cff")


def play_icon():
    def ic(s):
        p = rounded_poly([(48, 34), (94, 62), (48, 90)], 8, 6)
        s.add(poly(move_pts(p, 0, 3), fill="#0a3a0a", op=0.5))
        s.add(poly(p, fill="#ffffff"))
    return round_button(ic, "#3fcf3a")


def plus_icon(enabled=True):
    def ic(s):
        s.add(line(38, 65, 90, 65, stroke="#0a3a0a" if enabled else "#2a2e3a", sw=18, cap="round", op=0.4))
        s.add(line(64, 39, 64, 91, stroke="#0a3a0a" if enabled else "#2a2e3a", sw=18, cap="round", op=0.4))
        s.add(line(38, 62, 90, 62, stroke="#ffffff" if enabled else "#e8eaf0", sw=16, cap="round"))
        s.add(line(64, 36, 64, 88, stroke="#ffffff" if enabled else "#e8eaf0", sw=16, cap="round"))
    return round_button(ic, "#3fcf3a" if enabled else "#9aa0ae")


# ---------------------------------------------------------------- boosters
def lollipop():
    s = Svg(256, 256)
    shadow(s, 128, 240, 70, 10, 0.35)
    s.add(line(150, 128, 206, 236, stroke="#b0b8c8", sw=20, cap="round"))
    s.add(line(150, 128, 206, 236, stroke="#ffffff", sw=12, cap="round"))
    s.add(circle(112, 100, 92, fill="#8a0a4a"))
    s.add(circle(112, 98, 86, fill="#ffffff"))
    cols = ["#ff3080", "#ffd21a", "#2d8bff", "#2ccf4a"]
    for k in range(4):
        pts = []
        for i in range(120):
            t = i / 119
            a = t * 2.6 * math.pi + k * math.pi / 2
            r = 8 + 72 * t
            pts.append((112 + r * math.cos(a), 98 + r * math.sin(a)))
        s.add(polyline(pts, stroke=cols[k], sw=14, cap="round", join="round"))
    s.add(ellipse(80, 56, 30, 14, fill="#ffffff", op=0.7, extra=' transform="rotate(-30 80 56)"'))
    return s


def bomb_icon():
    s = Svg(256, 256)
    shadow(s, 128, 240, 80, 12, 0.35)
    s.add(path("M164 66 Q180 26 214 32", stroke="#5a3a1a", sw=10, cap="round"))
    for a in range(0, 360, 45):
        s.add(line(214, 32, 214 + 20 * math.cos(math.radians(a)), 32 + 20 * math.sin(math.radians(a)), stroke="#ffb000", sw=6, cap="round"))
    s.add(circle(214, 32, 9, fill="#ffffff"))
    s.add(rect(140, 58, 42, 34, 8, fill="#2a2e44", extra=' transform="rotate(40 161 75)"'))
    glossy(s, ellipse_pts(118, 146, 92, 92, 90), "#3c4060", rim=7)
    return s


def switch_icon():
    s = Svg(256, 256)
    shadow(s, 128, 240, 90, 12, 0.35)
    # two candies trading places, with curved arrows
    for name, x, y in (("Red", 72, 150), ("Blue", 184, 106)):
        pts = scale_pts(shape(name), 0.42, (128, 128))
        pts = move_pts(pts, x - 128, y - 128)
        glossy(s, pts, COLORS[name], rim=4)
    for a0, a1, col in ((200, 320, "#2ccf4a"), (20, 140, "#ffb000")):
        pts = arc_pts(128, 128, 96, 84, a0, a1, 20)
        s.add(polyline(pts, stroke=dark(col, 0.45), sw=20, cap="round"))
        s.add(polyline(pts, stroke=col, sw=13, cap="round"))
        ex, ey = pts[-1]
        px, py = pts[-3]
        ang = math.atan2(ey - py, ex - px)
        tri = [(ex + 24 * math.cos(ang), ey + 24 * math.sin(ang)),
               (ex + 18 * math.cos(ang + 2.2), ey + 18 * math.sin(ang + 2.2)),
               (ex + 18 * math.cos(ang - 2.2), ey + 18 * math.sin(ang - 2.2))]
        s.add(poly(rounded_poly(tri, 3, 3), fill=col, stroke=dark(col, 0.45), sw=4, join="round"))
    return s


def booster_color_bomb():
    return candies.color_bomb()


def extra_moves():
    s = Svg(256, 256)
    shadow(s, 128, 240, 90, 12, 0.35)
    glossy(s, ellipse_pts(128, 124, 110, 110, 90), "#3fcf3a", rim=8, rim_color="#136a1c")
    w = text_width("+5", 96, 22)
    lettering(s, "+5", 128 - w / 2, 76, 96, 22, ("#ffffff", "#fff3b0"), outline="#136a1c")
    return s


def combo_clear():
    s = Svg(256, 256)
    # a striped and a wrapped candy swapped together, with a spark where they meet
    s.embed(candies.striped("Orange", False), "translate(6 88) scale(0.6)")
    s.embed(candies.wrapped("Purple"), "translate(92 26) scale(0.6)")
    from fx import sparkle_star, glow
    glow(s, 128, 120, 70, "#fff3a0", 0.9)
    sparkle_star(s, 128, 120, 56, "#ffffff", 0.16)
    sparkle_star(s, 128, 120, 32, "#fff3a0", 0.2, 45)
    return s


def sweet_start():
    s = Svg(256, 256)
    shadow(s, 128, 240, 96, 12, 0.35)
    # a candy sack spilling a few candies
    sack = chaikin([(60, 110), (196, 110), (226, 200), (200, 232), (56, 232), (30, 200)], 3)
    s.add(poly(sack, fill="#7a3a10"))
    s.add(poly(inset(sack, 7), fill=s.rad([(0, "#f0b070"), (0.6, "#d08040"), (1, "#a05a20")], cx=0.4, cy=0.35, r=0.8)))
    s.add(rect(74, 100, 108, 22, 10, fill="#ff4f8b"))
    s.add(rect(78, 102, 100, 8, 4, fill="#ffffff", op=0.5))
    for name, x, y, sc in (("Yellow", 96, 72, 0.3), ("Blue", 150, 62, 0.32), ("Purple", 124, 40, 0.28), ("Green", 182, 96, 0.24)):
        pts = move_pts(scale_pts(shape(name), sc, (128, 128)), x - 128, y - 128)
        glossy(s, pts, COLORS[name], rim=3)
    from fx import sparkle_star
    sparkle_star(s, 50, 70, 22, "#ffffff", 0.2)
    sparkle_star(s, 214, 52, 16, "#ffffff", 0.2)
    return s


def extra_time():
    s = Svg(256, 256)
    shadow(s, 128, 242, 90, 12, 0.35)
    blockers.clock_face(s, 124, 140, 92, "#2d8bff")
    s.add(circle(200, 60, 40, fill="#136a1c"))
    s.add(circle(200, 57, 36, fill=s.lin([(0, "#b8f59a"), (1, "#2cbb3a")])))
    s.add(line(182, 57, 218, 57, stroke="#ffffff", sw=11, cap="round"))
    s.add(line(200, 39, 200, 75, stroke="#ffffff", sw=11, cap="round"))
    return s


# ---------------------------------------------------------------- banners, logo
def compliment(word, fills, bandc, outline):
    s = Svg(768, 256)
    # a curved sash behind the word
    band = [(60 + 648 * t, 150 - 40 * math.sin(math.pi * t)) for t in [i / 40 for i in range(41)]] + \
           [(708 - 648 * t, 226 - 40 * math.sin(math.pi * t)) for t in [i / 40 for i in range(41)]]
    for side in (-1, 1):
        x0 = 384 + side * 300
        tail = [(x0, 150), (x0 + side * 64, 156), (x0 + side * 40, 190), (x0 + side * 64, 230), (x0, 226)]
        s.add(poly(tail, fill=dark(bandc, 0.45)))
    s.add(poly(move_pts(band, 0, 6), fill="#000000", op=0.25))
    s.add(poly(band, fill=dark(bandc, 0.4)))
    s.add(poly(inset(band, 6), fill=s.lin([(0, light(bandc, 0.3)), (1, bandc)])))
    sw, size = 34, 118
    w = text_width(word, size, sw)
    lettering(s, word, 384 - w / 2, 44, size, sw, fills, outline=outline, outer="#ffffff", bounce=10, tilt=4)
    return s


def logo():
    s = Svg(1024, 400)
    word = "JELLOMIX"
    fills = [("#ffb0b8", "#ff3045"), ("#ffe0a0", "#ff8b1a"), ("#fff6a0", "#ffd21a"), ("#c0f7a8", "#2ccf4a"),
             ("#b0ddff", "#2d8bff"), ("#e6c0ff", "#a54cff"), ("#ffb0d8", "#ff3f9a"), ("#ffe0a0", "#ff8b1a")]
    sw, size = 40, 170
    w = text_width(word, size, sw)
    while w > 860:
        size -= 4
        sw = size * 0.235
        w = text_width(word, size, sw)
    # a soft candy cloud behind the name
    for x, y, r in ((150, 230, 120), (300, 190, 140), (512, 180, 160), (724, 190, 140), (874, 230, 120), (512, 250, 130)):
        s.add(circle(x, y, r + 10, fill="#6a2a8a", op=0.9))
    for x, y, r in ((150, 230, 120), (300, 190, 140), (512, 180, 160), (724, 190, 140), (874, 230, 120), (512, 250, 130)):
        s.add(circle(x, y, r, fill="#ffe6f4"))
    for x, y, r in ((300, 150, 80), (512, 120, 90), (724, 150, 80)):
        s.add(ellipse(x, y, r, r * 0.45, fill="#ffffff", op=0.8))
    lettering(s, word, 512 - w / 2, 200 - size / 2 + 8, size, sw, fills, outline="#4a1a5e", outer="#ffffff", bounce=16, tilt=5)
    from fx import sparkle_star
    for x, y, r in ((70, 100, 30), (960, 110, 26), (930, 330, 20), (100, 340, 18)):
        sparkle_star(s, x, y, r, "#ffffff", 0.2)
    return s


# ---------------------------------------------------------------- finger, chest, wheel
def finger():
    s = Svg(256, 256)
    skin, rim = "#ffd2b0", "#8a4a2a"
    items = []

    def blob(pts):
        items.append(poly(pts, fill=rim))
        items.append(poly(inset(pts, 5), fill=s.lin([(0, "#ffe6d4"), (1, "#f4b088")])))
    # drawn pointing up, rotated to point up-left
    blob(capsule_pts(118, 34, 118, 150, 26))          # index finger
    blob(rrect_pts(86, 112, 118, 110, 40))             # palm and fist
    for y in (126, 156, 186):
        blob(capsule_pts(150, y, 200, y, 17))          # curled fingers
    blob(capsule_pts(96, 170, 70, 124, 20))            # thumb
    items.append(ellipse(110, 46, 8, 14, fill="#ffffff", op=0.7))
    items.append(rect(96, 210, 108, 34, 12, fill="#2d8bff"))
    items.append(rect(96, 210, 108, 12, 6, fill="#a6d8ff"))
    s.add(group(items, "rotate(-20 128 128)"))
    return s


def chest(open_):
    s = Svg(512, 512)
    wood, wood_d, band = "#c0743a", "#6a3210", "#ffc928"
    shadow(s, 256, 470, 210, 26, 0.35)
    if open_:
        # glow and coins rising from the chest
        s.add(circle(256, 200, 250, fill=s.rad([(0, "#ffffff", 1), (0.3, "#fff6b0", 0.9), (0.65, "#ffe27a", 0.45), (1, "#ffe27a", 0)])))
        for k in range(10):
            a = math.radians(-90 + (k - 4.5) * 14)
            x, y = 256 + 230 * math.cos(a), 230 + 230 * math.sin(a)
            s.add(line(256, 200, x, y, stroke="#ffffff", sw=14, cap="round", op=0.6))
        # lid tilted back
        lid = [(70, 160), (442, 160), (420, 60), (92, 60)]
        s.add(poly(rounded_poly(lid, 16), fill=wood_d))
        s.add(poly(rounded_poly(inset(lid, 10), 12), fill=s.lin([(0, "#8a4a1a"), (1, "#b06a30")])))
        s.add(poly([(70, 160), (442, 160), (432, 178), (80, 178)], fill=wood_d))
        for x in (150, 362):
            s.add(poly([(x - 18, 160), (x + 18, 160), (x + 14, 60), (x - 14, 60)], fill=band, stroke="#8a5200", sw=5))
        # heap of coins
        rnd = random.Random(2)
        for i in range(22):
            x = 256 + rnd.uniform(-150, 150)
            y = 222 - rnd.uniform(0, 56) * (1 - abs(x - 256) / 170)
            s.add(ellipse(x, y + 3, 26, 13, fill="#8a5200"))
            s.add(ellipse(x, y, 26, 13, fill=s.lin([(0, "#fff2a0"), (1, "#ffb800")])))
        for name, x, y in (("Red", 176, 178), ("Blue", 334, 176), ("Purple", 256, 150)):
            glossy(s, move_pts(scale_pts(shape(name), 0.36, (128, 128)), x - 128, y - 128), COLORS[name], rim=4)
    # body
    body = rrect_pts(56, 230, 400, 230, 24)
    s.add(poly(body, fill=wood_d))
    s.add(poly(inset(body, 10), fill=s.lin([(0, "#e09050"), (1, wood)])))
    for y in (300, 370):
        s.add(line(72, y, 440, y, stroke=wood_d, sw=5, op=0.5))
    for x in (150, 362):
        s.add(rect(x - 22, 230, 44, 230, 6, fill="#8a5200"))
        s.add(rect(x - 17, 234, 34, 222, 4, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    s.add(rect(56, 230, 400, 26, 10, fill="#8a5200"))
    s.add(rect(60, 233, 392, 18, 8, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    if not open_:
        lid = chaikin([(56, 240), (56, 150), (120, 96), (392, 96), (456, 150), (456, 240)], 2)
        s.add(poly(lid, fill=wood_d))
        s.add(poly(inset(lid, 10), fill=s.lin([(0, "#f0a060"), (1, wood)])))
        s.add(poly(move_pts(scale_pts(inset(lid, 10), 0.8, None, 0.3), 0, -30), fill="#ffffff", op=0.25))
        for x in (150, 362):
            s.add(rect(x - 22, 100, 44, 138, 6, fill="#8a5200"))
            s.add(rect(x - 17, 104, 34, 132, 4, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
        s.add(rect(56, 222, 400, 26, 10, fill="#8a5200"))
        s.add(rect(60, 225, 392, 18, 8, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    # clasp
    s.add(rect(220, 214, 72, 84, 16, fill="#8a5200"))
    s.add(rect(226, 220, 60, 72, 12, fill=s.lin([(0, "#fff2a0"), (1, "#ffb800")])))
    s.add(circle(256, 250, 10, fill="#6a3a00"))
    s.add(rect(252, 252, 8, 24, 3, fill="#6a3a00"))
    return s


def chest_opening(t):
    """One frame of the chest opening, t from 0 (closed) to 1 (open): the lid lifts off the body
    and tips back, and the glow of what is inside spills out of the widening gap."""
    s = Svg(512, 512)
    wood, wood_d = "#c0743a", "#6a3210"
    shadow(s, 256, 470, 210, 26, 0.35)
    lift = 70 * t
    # the glow behind everything, growing with the gap
    s.add(circle(256, 230 - 40 * t, 60 + 190 * t, fill=s.rad([(0, "#ffffff", 1), (0.3, "#fff6b0", 0.9), (0.65, "#ffe27a", 0.45), (1, "#ffe27a", 0)])))
    for k in range(10):
        a = math.radians(-90 + (k - 4.5) * 14)
        length = 80 + 150 * t
        s.add(line(256, 236, 256 + length * math.cos(a), 236 + length * math.sin(a), stroke="#ffffff", sw=6 + 8 * t, cap="round", op=0.25 + 0.35 * t))
    # body, as the closed chest has it
    body = rrect_pts(56, 230, 400, 230, 24)
    s.add(poly(body, fill=wood_d))
    s.add(poly(inset(body, 10), fill=s.lin([(0, "#e09050"), (1, wood)])))
    for y in (300, 370):
        s.add(line(72, y, 440, y, stroke=wood_d, sw=5, op=0.5))
    for x in (150, 362):
        s.add(rect(x - 22, 230, 44, 230, 6, fill="#8a5200"))
        s.add(rect(x - 17, 234, 34, 222, 4, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    s.add(rect(56, 230, 400, 26, 10, fill="#8a5200"))
    s.add(rect(60, 233, 392, 18, 8, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    # light pouring out of the gap between the body and the lifted lid
    s.add(rect(64, 226 - lift, 384, lift + 10, 8, fill=s.lin([(0, "#ffffff"), (1, "#ffe27a")]), op=0.9))
    # the lid: lifted, and flattened as it tips back
    squash = 1 - 0.45 * t
    lid = chaikin([(56, 240), (56, 150), (120, 96), (392, 96), (456, 150), (456, 240)], 2)
    lid = move_pts(scale_pts(lid, 1 + 0.04 * t, (256, 240), squash), 0, -lift)
    s.add(poly(lid, fill=wood_d))
    s.add(poly(inset(lid, 10), fill=s.lin([(0, "#f0a060"), (1, wood)])))
    for x in (150, 362):
        band_pts = move_pts(scale_pts(rrect_pts(x - 22, 100, 44, 138, 6), 1, (256, 240), squash), 0, -lift)
        s.add(poly(band_pts, fill="#8a5200"))
        shine = move_pts(scale_pts(rrect_pts(x - 17, 104, 34, 132, 4), 1, (256, 240), squash), 0, -lift)
        s.add(poly(shine, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    rim = move_pts(scale_pts(rrect_pts(56, 222, 400, 26, 10), 1 + 0.04 * t, (256, 240), squash), 0, -lift)
    s.add(poly(rim, fill="#8a5200"))
    rim_shine = move_pts(scale_pts(rrect_pts(60, 225, 392, 18, 8), 1 + 0.04 * t, (256, 240), squash), 0, -lift)
    s.add(poly(rim_shine, fill=s.lin([(0, "#fff2a0"), (1, "#e8a000")])))
    # the clasp stays on the body, sprung open
    s.add(rect(220, 214, 72, 84, 16, fill="#8a5200"))
    s.add(rect(226, 220, 60, 72, 12, fill=s.lin([(0, "#fff2a0"), (1, "#ffb800")])))
    s.add(circle(256, 250, 10, fill="#6a3a00"))
    return s


WHEEL_COLS = ["#ff3045", "#ff8b1a", "#ffd21a", "#2ccf4a", "#2dc6e0", "#2d8bff", "#a54cff", "#ff4fa0"]


def wheel():
    s = Svg(1024, 1024)
    c = 512
    s.add(circle(c, c + 14, 500, fill="#000000", op=0.3))
    s.add(circle(c, c, 500, fill="#6a2a8a"))
    s.add(circle(c, c, 480, fill=s.lin([(0, "#ffe27a"), (1, "#e08e00")])))
    s.add(circle(c, c, 452, fill="#6a2a8a"))
    # eight segments, the first centred on the top; prize icons go near the rim of each
    for i in range(8):
        a0, a1 = -90 - 22.5 + 45 * i, -90 + 22.5 + 45 * i
        col = WHEEL_COLS[i]
        pts = [(c, c)] + arc_pts(c, c, 440, 440, a0, a1, 16)
        s.add(poly(pts, fill=col))
        inner = [(c, c)] + arc_pts(c, c, 440, 440, a0 + 4, a1 - 4, 16)
        inner = scale_pts(inner, 1, (c, c))
        mid = math.radians((a0 + a1) / 2)
        hl = [(c + 60 * math.cos(mid), c + 60 * math.sin(mid))] + arc_pts(c, c, 420, 420, a0 + 5, a1 - 5, 12)
        s.add(poly(hl, fill=s.lin([(0, "#ffffff", 0.35), (1, "#ffffff", 0)], c + 420 * math.cos(mid), c + 420 * math.sin(mid), c, c, user=True)))
        s.add(line(c, c, c + 444 * math.cos(math.radians(a0)), c + 444 * math.sin(math.radians(a0)), stroke="#ffffff", sw=8, cap="round"))
    # rim bulbs
    for i in range(24):
        a = math.radians(-90 + 15 * i)
        x, y = c + 466 * math.cos(a), c + 466 * math.sin(a)
        s.add(circle(x, y, 13, fill="#8a5200"))
        s.add(circle(x, y - 1, 10, fill="#ffffff" if i % 2 else "#fff3a0"))
    # hub
    s.add(circle(c, c + 6, 86, fill="#000000", op=0.25))
    s.add(circle(c, c, 86, fill="#6a2a8a"))
    s.add(circle(c, c - 2, 76, fill=s.lin([(0, "#ffb0d8"), (1, "#d0206a")])))
    st = star_pts(c, c + 2, 50, 22, 5, -90, 5)
    s.add(poly(st, fill=s.lin([(0, "#fffbe0"), (1, "#ffc928")])))
    s.add(ellipse(c - 20, c - 46, 30, 12, fill="#ffffff", op=0.5))
    return s


def wheel_segment():
    # one 45-degree slice; its apex (the wheel's centre) is the bottom centre of the canvas
    s = Svg(512, 512)
    c = (256, 512)
    pts = [c] + arc_pts(256, 512, 500, 500, -112.5, -67.5, 24)
    s.add(poly(pts, fill="#6a2a8a"))
    inner = [(256, 490)] + arc_pts(256, 512, 480, 480, -111, -69, 24)
    s.add(poly(inner, fill=s.lin([(0, "#ffffff"), (0.7, "#f0f0f8"), (1, "#d8d8ea")])))
    hl = [(256, 440)] + arc_pts(256, 512, 460, 460, -108, -72, 16)
    s.add(poly(hl, fill=s.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0)])))
    return s


def wheel_pointer():
    s = Svg(128, 192)
    p = chaikin([(14, 40), (64, 6), (114, 40), (64, 184)], 2)
    s.add(poly(move_pts(p, 0, 6), fill="#000000", op=0.3))
    s.add(poly(p, fill="#8a0a1f"))
    s.add(poly(inset(p, 7), fill=s.lin([(0, "#ff8a9a"), (0.5, "#ff3045"), (1, "#c00a2a")])))
    s.add(circle(64, 48, 20, fill="#8a5200"))
    s.add(circle(64, 46, 16, fill=s.lin([(0, "#fff2a0"), (1, "#ffb800")])))
    s.add(ellipse(46, 32, 10, 6, fill="#ffffff", op=0.6))
    return s


def lock_icon():
    s = Svg(128, 128)
    s.add(path("M40 58 v-14 a24 24 0 0 1 48 0 v14", stroke="#3a3f55", sw=16, cap="round"))
    s.add(path("M40 58 v-14 a24 24 0 0 1 48 0 v14", stroke="#c8d0dc", sw=9, cap="round"))
    s.add(rect(24, 54, 80, 64, 16, fill="#8a5200"))
    s.add(rect(28, 56, 72, 56, 13, fill=s.lin([(0, "#fff2a0"), (1, "#f0a800")])))
    s.add(circle(64, 80, 9, fill="#6a3a00"))
    s.add(rect(60, 82, 8, 18, 3, fill="#6a3a00"))
    return s


def lives_badge(empty=False):
    s = Svg(192, 192)
    # a heart with a round space in its middle for the lives count
    pts = heart_pts(96, 92, 88)
    if empty:
        # no life left: the empty heart's slate colours, the count's space still light
        s.add(poly(pts, fill="#5a5f7a"))
        s.add(poly(inset(pts, 9), fill=s.lin([(0, "#2a2e44"), (1, "#6a708e")])))
        s.add(circle(96, 94, 38, fill="#1a1c2a", op=0.5))
        s.add(circle(96, 92, 36, fill="#d8dbe6", op=0.95))
        return s
    glossy(s, pts, "#ff3060", rim=8, rim_color="#8a0a2a")
    s.add(circle(96, 94, 38, fill="#8a0a2a", op=0.5))
    s.add(circle(96, 92, 36, fill="#ffffff", op=0.95))
    return s


# ---------------------------------------------------------------- title screen and outside-world icons
def info_icon():
    def ic(s):
        s.add(circle(64, 39, 9, fill="#0a2a5a", op=0.5))
        s.add(circle(64, 36, 9, fill="#ffffff"))
        s.add(line(64, 58, 64, 92, stroke="#0a2a5a", sw=16, cap="round", op=0.5))
        s.add(line(64, 55, 64, 89, stroke="#ffffff", sw=15, cap="round"))
    return round_button(ic, "#3a9cff")


def rate_icon():
    def ic(s):
        st = star_pts(64, 66, 36, 16, 5, -90, 4)
        s.add(poly(move_pts(st, 0, 3), fill="#8a5200", op=0.5))
        s.add(poly(st, fill=s.lin([(0, "#fffbe0"), (1, "#ffd84a")])))
    return round_button(ic, "#ff7a2a")


def quit_icon():
    def ic(s):
        # a power sign: an open ring and a bar through its gap
        s.add(path("M48 44 A28 28 0 1 0 80 44", stroke="#6a0a18", sw=12, cap="round", op=0.5, extra=' transform="translate(0 3)"'))
        s.add(path("M48 44 A28 28 0 1 0 80 44", stroke="#ffffff", sw=11, cap="round"))
        s.add(line(64, 33, 64, 63, stroke="#6a0a18", sw=12, cap="round", op=0.5))
        s.add(line(64, 30, 64, 60, stroke="#ffffff", sw=11, cap="round"))
    return round_button(ic, "#f0506a")


def share_icon():
    def ic(s):
        dots = [(42, 64), (86, 40), (86, 88)]
        for a, b in ((dots[0], dots[1]), (dots[0], dots[2])):
            s.add(line(a[0], a[1] + 3, b[0], b[1] + 3, stroke="#0e5a1e", sw=8, op=0.5))
            s.add(line(a[0], a[1], b[0], b[1], stroke="#ffffff", sw=7))
        for x, y in dots:
            s.add(circle(x, y + 3, 12, fill="#0e5a1e", op=0.5))
            s.add(circle(x, y, 12, fill="#ffffff"))
    return round_button(ic, "#3fcf3a")


def video_icon():
    def ic(s):
        # a clapper of film with a play mark: the trick clip
        body = rounded_poly([(30, 46), (98, 46), (98, 92), (30, 92)], 8, 6)
        s.add(poly(move_pts(body, 0, 3), fill="#4a1a6a", op=0.5))
        s.add(poly(body, fill="#ffffff"))
        for x in (34, 52, 70, 88):
            s.add(poly([(x, 30), (x + 12, 30), (x + 8, 42), (x - 4, 42)], fill="#ffffff"))
        tri = rounded_poly([(56, 56), (78, 69), (56, 82)], 4, 4)
        s.add(poly(tri, fill="#a54cff"))
    return round_button(ic, "#a54cff")


def globe_icon():
    def ic(s):
        s.add(circle(64, 65, 30, fill="none", stroke="#0a2a5a", sw=8, op=0.5))
        s.add(circle(64, 62, 30, fill="none", stroke="#ffffff", sw=7))
        s.add(ellipse(64, 62, 13, 30, fill="none", stroke="#ffffff", sw=6))
        s.add(line(36, 62, 92, 62, stroke="#ffffff", sw=6))
        s.add(line(40, 48, 88, 48, stroke="#ffffff", sw=5))
        s.add(line(40, 76, 88, 76, stroke="#ffffff", sw=5))
    return round_button(ic, "#2aa8c8")


def shield_icon():
    def ic(s):
        sh = rounded_poly([(38, 34), (90, 34), (90, 64), (64, 96), (38, 64)], 8, 6)
        s.add(poly(move_pts(sh, 0, 3), fill="#0a2a5a", op=0.5))
        s.add(poly(sh, fill="#ffffff"))
        s.add(polyline([(50, 62), (60, 72), (80, 50)], stroke="#3fa04a", sw=9, cap="round"))
    return round_button(ic, "#5a7ae0")


def bubble_icon():
    def ic(s):
        b = rounded_poly([(30, 36), (98, 36), (98, 80), (60, 80), (44, 96), (46, 80), (30, 80)], 10, 6)
        s.add(poly(move_pts(b, 0, 3), fill="#7a1a4a", op=0.5))
        s.add(poly(b, fill="#ffffff"))
        for x in (48, 64, 80):
            s.add(circle(x, 58, 6, fill="#ff4f9a"))
    return round_button(ic, "#ff4f9a")


def picture_icon():
    def ic(s):
        f = rounded_poly([(30, 38), (98, 38), (98, 90), (30, 90)], 8, 6)
        s.add(poly(move_pts(f, 0, 3), fill="#6a3a00", op=0.5))
        s.add(poly(f, fill="#ffffff"))
        s.add(poly([(36, 84), (58, 58), (72, 74), (80, 66), (92, 84)], fill="#ff9a2a"))
        s.add(circle(80, 52, 7, fill="#ffc928"))
    return round_button(ic, "#ff9a2a")


def clip_icon():
    def ic(s):
        # a strip of film with its sprocket holes and two frames
        f = [(34, 30), (94, 30), (94, 98), (34, 98)]
        s.add(poly(move_pts(f, 0, 3), fill="#0a4a40", op=0.5))
        s.add(poly(f, fill="#ffffff"))
        for y in range(36, 96, 12):
            s.add(rect(38, y, 7, 6, 2, fill="#2ab8a0"))
            s.add(rect(83, y, 7, 6, 2, fill="#2ab8a0"))
        s.add(rect(50, 36, 28, 24, 3, fill="#2ab8a0"))
        s.add(rect(50, 68, 28, 24, 3, fill="#2ab8a0"))
    return round_button(ic, "#2ab8a0")


def banner_strip():
    # the landscape banner's slim strip: a pill of the panel's pink with a purple rim
    s = Svg(512, 96)
    s.add(rect(4, 10, 504, 82, 41, fill="#3a1450", op=0.3))
    s.add(rect(4, 6, 504, 82, 41, fill="#6a2a8a"))
    s.add(rect(10, 12, 492, 70, 35, fill=s.lin([(0, "#fff6fa"), (1, "#ffd6ec")])))
    s.add(rect(26, 18, 460, 18, 9, fill="#ffffff", op=0.6))
    return s


def generate():
    panel().save("UI/Panel")
    panel_header().save("UI/PanelHeader")
    button("green").save("UI/Button")
    button("green", True).save("UI/ButtonPressed")
    button("grey").save("UI/ButtonDisabled")
    button("blue").save("UI/ButtonBlue")
    button_close().save("UI/ButtonClose")
    toggle(True).save("UI/ToggleOn")
    toggle(False).save("UI/ToggleOff")
    slider_track().save("UI/SliderTrack")
    slider_handle().save("UI/SliderHandle")
    star(True).save("UI/StarOn")
    star(False).save("UI/StarOff")
    bar(False).save("UI/ProgressBarBack")
    bar(True).save("UI/ProgressBarFill")
    heart(True).save("UI/HeartFull")
    heart(False).save("UI/HeartEmpty")
    coin().save("UI/Coin")
    lollipop().save("UI/Booster/Lollipop")
    bomb_icon().save("UI/Booster/Bomb")
    switch_icon().save("UI/Booster/Switch")
    booster_color_bomb().save("UI/Booster/ColorBomb")
    extra_moves().save("UI/Booster/ExtraMoves")
    combo_clear().save("UI/Booster/ComboClear")
    sweet_start().save("UI/Booster/SweetStart")
    extra_time().save("UI/Booster/ExtraTime")
    compliment("GOOD", (("#d0ffb0", "#2ccf4a"),), "#a54cff", "#0e5a1e").save("UI/Compliment/Good")
    compliment("SUPER", (("#b0e4ff", "#2d8bff"), ("#ffd6f0", "#ff3f9a")), "#ffc928", "#1a2a7a").save("UI/Compliment/Super")
    compliment("YUMMY", (("#fff6a0", "#ffc21a"), ("#ffc0a0", "#ff6a1a")), "#ff3f7a", "#7a2a00").save("UI/Compliment/Yummy")
    finger().save("UI/Finger")
    chest(False).save("UI/ChestClosed")
    chest(True).save("UI/ChestOpen")
    wheel().save("UI/Wheel")
    wheel_pointer().save("UI/WheelPointer")
    wheel_segment().save("UI/WheelSegment")
    pause().save("UI/Pause")
    settings().save("UI/Settings")
    play_icon().save("UI/Play")
    plus_icon().save("UI/Plus")
    sound(True).save("UI/SoundOn")
    sound(False).save("UI/SoundOff")
    music(True).save("UI/MusicOn")
    music(False).save("UI/MusicOff")
    lock_icon().save("UI/Lock")
    lives_badge().save("UI/Lives")
    logo().save("UI/Logo")
    lives_badge(empty=True).save("UI/LivesEmpty")
    plus_icon(enabled=False).save("UI/PlusDisabled")
    slider_track_on().save("UI/SliderTrackOn")
    # The chest's opening frames, between UI/ChestClosed and UI/ChestOpen.
    for frame in range(1, 4):
        chest_opening(frame / 4).save("UI/ChestOpening%d" % frame)
    # The title screen's, the map's and the info screen's icons.
    info_icon().save("UI/Info")
    rate_icon().save("UI/Rate")
    quit_icon().save("UI/Quit")
    share_icon().save("UI/Share")
    video_icon().save("UI/Video")
    globe_icon().save("UI/Website")
    shield_icon().save("UI/Privacy")
    bubble_icon().save("UI/Community")
    picture_icon().save("UI/Gallery")
    clip_icon().save("UI/Videos")
    banner_strip().save("UI/Banner")
