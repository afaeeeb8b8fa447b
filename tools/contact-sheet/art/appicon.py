"""The game's application icon: candies on the title screen's pink, for the desktop menu, the
browser's home-screen icon and the package. Two drawings: the plain icon (a rounded tile with a
margin, for places that show the icon as it is) and the maskable one (the pink fills the whole
square and the candies stay inside the middle 80% circle, for launchers that cut their own shape)."""
from svglib import *
import candies

SIZE = 512
TOP, BOTTOM = "#ffe0ec", "#f7b6d2"  # the title screen's background gradient


def candy_group(s, centre, scale):
    """Three candies: a blue drop and a purple star behind a red gumdrop, around `centre`."""
    cx, cy = centre

    def place(color, dx, dy, size, angle):
        k = scale * size / 256.0
        s.embed(candies.candy(color), "translate(%s %s) rotate(%s) scale(%s) translate(-128 -128)"
                % (f(cx + dx * scale), f(cy + dy * scale), f(angle), f(k)))

    place("Blue", -92, -70, 230, -14)
    place("Purple", 96, -78, 220, 12)
    place("Red", 0, 52, 300, 0)


def plain():
    s = Svg(SIZE, SIZE)
    tile = rrect_pts(24, 24, SIZE - 48, SIZE - 48, 104, 16)
    shadow(s, SIZE / 2, SIZE - 28, SIZE * 0.38, 14, 0.25)
    s.add(poly(tile, fill=s.lin([(0, TOP), (1, BOTTOM)]), stroke="#d9789f", sw=10))
    s.add(poly(inset(tile, 12), fill="#ffffff", op=0.18))
    candy_group(s, (SIZE / 2, SIZE / 2 + 6), 0.95)
    return s


def maskable():
    s = Svg(SIZE, SIZE)
    s.add(rect(0, 0, SIZE, SIZE, fill=s.lin([(0, TOP), (1, BOTTOM)])))
    # Launchers may cut the icon down to the circle of 40% of its size around the middle.
    candy_group(s, (SIZE / 2, SIZE / 2 + 4), 0.72)
    return s


def generate():
    plain().save("Icons/AppIcon")
    maskable().save("Icons/AppIconMaskable")
