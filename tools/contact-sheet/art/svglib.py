"""Small helpers for writing the game's SVG art by script.

Everything here emits only what the game's SVG rasteriser draws: paths, basic shapes,
linear/radial gradients, transforms and per-shape opacity. Clipping is done in geometry
(convex clip of polygons) instead of clipPath, which the rasteriser does not support.
"""
import math
import os
import random
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "resources"))
WRITTEN = []  # every file save() wrote, in order


class pc(str):
    """A bounding-box fraction written as a percentage."""
    def __new__(cls, v):
        return str.__new__(cls, f(v * 100) + "%")


def f(v):
    if isinstance(v, str):
        return v
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- colours
def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    return mix(c, "#000000", t)


# ---------------------------------------------------------------- document
class Svg:
    def __init__(self, w, h, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw, self.vh = vw or w, vh or h
        self.defs = []
        self.body = []
        self.n = 0

    # While drawing, ids are unique across documents, so one drawing can be embedded in another;
    # text() numbers them afresh in each file, so a file's text depends only on its own drawing
    # and not on how many were drawn before it (regenerating an unchanged set changes no file).
    _next = 0

    def _id(self, p):
        Svg._next += 1
        return "%s%d" % (p, Svg._next)

    def embed(self, other, transform):
        """Draws another document's content here, under a transform."""
        self.defs += other.defs
        self.add(group(other.body, transform))

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, transform=None):
        gid = self._id("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        if not user:  # the rasteriser reads bounding-box coordinates only as percentages
            x1, y1, x2, y2 = [pc(v) for v in (x1, y1, x2, y2)]
        tr = ' gradientTransform="%s"' % transform if transform else ""
        s = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s%s>' % (gid, f(x1), f(y1), f(x2), f(y2), units, tr)]
        s += [_stop(st) for st in stops]
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None):
        gid = self._id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        if not user:
            cx, cy, r = pc(cx), pc(cy), pc(r)
        tr = ' gradientTransform="%s"' % transform if transform else ""
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        s = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s%s>' % (gid, f(cx), f(cy), f(r), fxy, units, tr)]
        s += [_stop(st) for st in stops]
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def add(self, s):
        self.body.append(s)

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
               'width="%d" height="%d" viewBox="0 0 %s %s">' % (self.w, self.h, f(self.vw), f(self.vh))]
        if self.defs:
            out.append("<defs>")
            out += self.defs
            out.append("</defs>")
        out += self.body
        out.append("</svg>")
        return _number_ids("\n".join(out) + "\n", self.defs)

    def save(self, rel):
        path = os.path.join(ROOT, rel + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as fh:
            fh.write(self.text())
        WRITTEN.append(path)
        return path


_ID_USE = re.compile(r'(id="|url\(#|href="#)([lr]\d+)(?=[")])')


def _number_ids(doc, defs):
    """Renames the gradient ids of one document l1, r2, ... in the order their definitions come."""
    names = {}
    for d in defs:
        for m in re.finditer(r'id="([lr]\d+)"', d):
            names.setdefault(m.group(1), "%s%d" % (m.group(1)[0], len(names) + 1))
    return _ID_USE.sub(lambda m: m.group(1) + names.get(m.group(2), m.group(2)), doc)


def _stop(st):
    off, col = st[0], st[1]
    op = st[2] if len(st) > 2 else 1
    extra = ' stop-opacity="%s"' % f(op) if op != 1 else ""
    return '<stop offset="%s" stop-color="%s"%s/>' % (f(off), col, extra)


def attrs(fill="none", stroke=None, sw=None, op=None, fop=None, sop=None, cap=None, join=None, extra=""):
    a = ' fill="%s"' % fill
    if stroke:
        a += ' stroke="%s"' % stroke
    if sw is not None:
        a += ' stroke-width="%s"' % f(sw)
    if op is not None:
        a += ' opacity="%s"' % f(op)
    if fop is not None:
        a += ' fill-opacity="%s"' % f(fop)
    if sop is not None:
        a += ' stroke-opacity="%s"' % f(sop)
    if cap:
        a += ' stroke-linecap="%s"' % cap
    if join:
        a += ' stroke-linejoin="%s"' % join
    return a + extra


def path(d, **kw):
    return '<path d="%s"%s/>' % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, r=0, **kw):
    rr = ' rx="%s" ry="%s"' % (f(r), f(r)) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (f(x), f(y), f(w), f(h), rr, attrs(**kw))


def line(x1, y1, x2, y2, **kw):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (f(x1), f(y1), f(x2), f(y2), attrs(**kw))


def polyline(pts, **kw):
    return '<polyline points="%s"%s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in pts), attrs(**kw))


def group(items, transform=None):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s>%s</g>" % (t, "".join(items))


# ---------------------------------------------------------------- polygons
def pd(pts, close=True):
    """Polygon points to path data."""
    if not pts:
        return ""
    s = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    s += "".join("L%s %s" % (f(x), f(y)) for x, y in pts[1:])
    return s + ("Z" if close else "")


def poly(pts, **kw):
    return path(pd(pts), **kw)


def centroid(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def scale_pts(pts, s, c=None, sy=None):
    cx, cy = c or centroid(pts)
    sy = s if sy is None else sy
    return [(cx + (x - cx) * s, cy + (y - cy) * sy) for x, y in pts]


def move_pts(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def rot_pts(pts, ang, c=(0, 0)):
    a = math.radians(ang)
    ca, sa = math.cos(a), math.sin(a)
    return [(c[0] + (x - c[0]) * ca - (y - c[1]) * sa, c[1] + (x - c[0]) * sa + (y - c[1]) * ca) for x, y in pts]


def ellipse_pts(cx, cy, rx, ry, n=96, a0=0):
    return [(cx + rx * math.cos(a0 + 2 * math.pi * i / n), cy + ry * math.sin(a0 + 2 * math.pi * i / n)) for i in range(n)]


def arc_pts(cx, cy, rx, ry, a0, a1, n=24):
    """Points on an ellipse from angle a0 to a1 (degrees)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rounded_poly(corners, r, n=10):
    """Rounds every corner of a convex-ish polygon with radius r."""
    out = []
    m = len(corners)
    for i in range(m):
        p0, p1, p2 = corners[i - 1], corners[i], corners[(i + 1) % m]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        v1 = (v1[0] / l1, v1[1] / l1)
        v2 = (v2[0] / l2, v2[1] / l2)
        cosang = max(-1, min(1, v1[0] * v2[0] + v1[1] * v2[1]))
        ang = math.acos(cosang)
        t = min(r / math.tan(ang / 2), l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] * t, p1[1] + v1[1] * t)
        b = (p1[0] + v2[0] * t, p1[1] + v2[1] * t)
        # quadratic bezier from a to b with control p1 (close to an arc, and cheap)
        for k in range(n + 1):
            u = k / n
            x = (1 - u) ** 2 * a[0] + 2 * (1 - u) * u * p1[0] + u * u * b[0]
            y = (1 - u) ** 2 * a[1] + 2 * (1 - u) * u * p1[1] + u * u * b[1]
            out.append((x, y))
    return out


def star_pts(cx, cy, ro, ri, n=5, a0=-90, round_r=0):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(a0 + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return rounded_poly(pts, round_r) if round_r else pts


def rrect_pts(x, y, w, h, r, n=10):
    return rounded_poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], r, n)


def clip_halfplane(pts, a, b, c):
    """Keeps the part of the polygon where a*x + b*y <= c (Sutherland-Hodgman step)."""
    out = []
    m = len(pts)
    for i in range(m):
        p, q = pts[i], pts[(i + 1) % m]
        dp = a * p[0] + b * p[1] - c
        dq = a * q[0] + b * q[1] - c
        if dp <= 0:
            out.append(p)
        if (dp < 0 < dq) or (dq < 0 < dp):
            t = dp / (dp - dq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def clip_convex(pts, clip):
    """Clips polygon pts to the convex polygon clip (counter-clockwise or clockwise)."""
    cx, cy = centroid(clip)
    m = len(clip)
    for i in range(m):
        p, q = clip[i], clip[(i + 1) % m]
        # half-plane containing the centroid
        a, b = q[1] - p[1], -(q[0] - p[0])
        c = a * p[0] + b * p[1]
        if a * cx + b * cy > c:
            a, b, c = -a, -b, -c
        pts = clip_halfplane(pts, a, b, c)
        if not pts:
            break
    return pts


def band(pts, y0, y1, vertical=False):
    """The part of a polygon between two horizontal (or vertical) lines."""
    if vertical:
        q = clip_halfplane(pts, 1, 0, y1)
        return clip_halfplane(q, -1, 0, -y0)
    q = clip_halfplane(pts, 0, 1, y1)
    return clip_halfplane(q, 0, -1, -y0)


def bbox(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def capsule_pts(x0, y0, x1, y1, r, n=12):
    """A stadium from (x0,y0) to (x1,y1) with radius r."""
    a = math.atan2(y1 - y0, x1 - x0)
    pts = []
    for i in range(n + 1):
        t = a + math.pi / 2 + math.pi * i / n
        pts.append((x0 + r * math.cos(t), y0 + r * math.sin(t)))
    for i in range(n + 1):
        t = a - math.pi / 2 + math.pi * i / n
        pts.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    return pts


def chaikin(pts, it=2):
    for _ in range(it):
        out = []
        m = len(pts)
        for i in range(m):
            p, q = pts[i], pts[(i + 1) % m]
            out.append((0.75 * p[0] + 0.25 * q[0], 0.75 * p[1] + 0.25 * q[1]))
            out.append((0.25 * p[0] + 0.75 * q[0], 0.25 * p[1] + 0.75 * q[1]))
        pts = out
    return pts


def inset(pts, d):
    """Approximate inward offset by scaling about the bounding-box centre."""
    x0, y0, x1, y1 = bbox(pts)
    w, h = x1 - x0, y1 - y0
    c = ((x0 + x1) / 2, (y0 + y1) / 2)
    return scale_pts(pts, 1 - 2 * d / w, c, 1 - 2 * d / h)


def shadow(s, cx, cy, rx, ry, op=0.3):
    g = s.rad([(0, "#000000", op), (0.6, "#000000", op * 0.6), (1, "#000000", 0)])
    s.add(ellipse(cx, cy, rx, ry, fill=g))


PALETTES = {}


def palette(color):
    """(light, base, shade, rim) for a base colour; hand-tuned entries win over the computed ones."""
    return PALETTES.get(color, (light(color, 0.55), color, dark(color, 0.22), dark(color, 0.4)))


def glossy(s, pts, color, rim=7, hl=True, glint=True, rim_color=None, hl_op=0.75):
    """The house look: dark rim, radial body gradient, white top highlight and a glint."""
    lt, bs, sh, rm = palette(color)
    rim_color = rim_color or rm
    s.add(poly(pts, fill=rim_color))
    body = inset(pts, rim)
    g = s.rad([(0, lt), (0.5, bs), (1, sh)], cx=0.38, cy=0.3, r=0.8)
    s.add(poly(body, fill=g))
    # soft reflected light at the bottom edge
    x0, y0, x1, y1 = bbox(body)
    w, h = x1 - x0, y1 - y0
    low = move_pts(scale_pts(body, 0.8, None, 0.55), 0, h * 0.2)
    gl = s.lin([(0, lt, 0), (1, lt, 0.22)])
    s.add(poly(low, fill=gl))
    if hl:
        top = move_pts(scale_pts(body, 0.7, None, 0.5), -w * 0.04, -h * 0.2)
        gh = s.lin([(0, "#ffffff", hl_op), (1, "#ffffff", 0.05)])
        s.add(poly(top, fill=gh))
    if glint:
        gx, gy = x0 + w * 0.3, y0 + h * 0.2
        s.add(ellipse(gx, gy, w * 0.07, h * 0.045, fill="#ffffff", op=0.9))
        s.add(circle(gx + w * 0.12, gy - h * 0.01, w * 0.022, fill="#ffffff", op=0.85))
    return body
