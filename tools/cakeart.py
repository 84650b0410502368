"""The cakes of the castle: 4 forms x 3 flavours x 8 toppings x 16 ornaments, drawn in a
three-quarter view so that the form reads from above and the layers from the side.

A cake stands on its origin (the middle of its base). Its parts are separate classes so
that the factory can put them together one by one:
- the body ("Cake" + form + flavour): the sponge with a cream filling,
- the icing ("Topping" + form + topping): the top covered, drops running down the front,
- the decoration ("Decoration" + form + ornament): what sits on the top.
Every part is a handful of figures (a figure may hold many sub-paths of one colour), so a
cake costs little to draw even when it moves or turns.
"""

import math
import random

from libgen import child, circle, ellipse, fill, path, polygon, shape

FORMS = ["Heart", "Star", "Square", "Circle"]
FLAVORS = ["Chocolate", "Cream", "Strawberry"]
TOPPINGS = ["Black", "Blue", "Green", "Orange", "Pink", "Purple", "White", "Yellow"]
ORNAMENTS = ["BlackGranulado", "BlueBall", "Border", "Candle", "Cherry", "Chips", "CreamStrawberry", "Granulado",
             "GreenMerengue", "GreenBall", "OrangeBall", "PurpleBall", "RedMerengue", "RedBall", "RedStars",
             "Strawberry"]

# The size of a cake: the top is W wide and D deep as seen, the side SIDE high.
W, D, SIDE = 160, 84, 52
TOP_Y = -SIDE - D / 2  # the centre of the top

# Sponge (side, top, shade) and filling of each flavour; the raw dough of each.
FLAVOR_COLORS = {
    "Chocolate": (0x9A5B3C, 0xB8734E, 0x6E3B25, 0xFBE3C8),
    "Cream": (0xF6D69A, 0xFBE6B8, 0xD9AE68, 0xFF9BBE),
    "Strawberry": (0xF7A2BE, 0xFBC1D3, 0xD9718F, 0xFFFFFF),
}
DOUGH = {"Regular": (0xF7E7C6, 0xE0C58E), "Chocolate": (0xA8653F, 0x7A4326),
         "Cream": (0xF8DDA2, 0xD8B46A), "Strawberry": (0xF8AFC6, 0xD97A98)}
# Icing (body, shade).
TOPPING_COLORS = {
    "Black": (0x5A3427, 0x3A2018), "Blue": (0x86CDF7, 0x4E9FD3), "Green": (0x98DB7C, 0x62B24E),
    "Orange": (0xFFA463, 0xE07A3A), "Pink": (0xFF8CC0, 0xE0609A), "Purple": (0xBE97FF, 0x8E66DA),
    "White": (0xFFFBF4, 0xE6D8CC), "Yellow": (0xFFDD55, 0xE3B52A),
}
WHITE = 0xFFFFFF
RED, RED_DARK = 0xF0414F, 0xB82633
LEAF = 0x5DBB63


# ---------------------------------------------------------------- forms

def outline(form, n=56):
    """The form seen from above, as points in [-1, 1] (y grows towards the viewer)."""
    pts = []
    if form == "Circle":
        for i in range(n):
            a = 2 * math.pi * i / n
            pts.append((math.cos(a), math.sin(a)))
    elif form == "Square":
        r, k = 0.28, n // 4
        for cx, cy, a0 in ((1 - r, 1 - r, 0), (-1 + r, 1 - r, 90), (-1 + r, -1 + r, 180), (1 - r, -1 + r, 270)):
            for i in range(k):
                a = math.radians(a0 + 90 * i / (k - 1))
                pts.append(((cx + r * math.cos(a)) * 0.93, (cy + r * math.sin(a)) * 0.93))
    elif form == "Heart":
        for i in range(n):
            t = 2 * math.pi * i / n
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((x / 17, -y / 15 + 0.12))
    elif form == "Star":
        for i in range(10):
            a = math.radians(-90 + i * 36)
            r = 1.0 if i % 2 == 0 else 0.5
            pts.append((r * math.cos(a), r * math.sin(a) * 1.05 + 0.05))
        pts = rounded(pts, 0.16)
    else:
        raise ValueError(form)
    return pts


def rounded(pts, cut):
    """Corners cut and smoothed: each corner becomes a short curve of points."""
    out = []
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * cut, p1[1] + (p0[1] - p1[1]) * cut)
        b = (p1[0] + (p2[0] - p1[0]) * cut, p1[1] + (p2[1] - p1[1]) * cut)
        for k in range(5):
            t = k / 4
            # A quadratic curve from a over p1 to b.
            x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0]
            y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]
            out.append((x, y))
    return out


def project(p, scale=1.0, dy=0.0):
    return (p[0] * W / 2 * scale, TOP_Y + p[1] * D / 2 * scale + dy)


def area(pts):
    return sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(len(pts))) / 2


def oriented(pts):
    """The same polygon, always turning the same way, so that sub-paths of one figure add up."""
    return pts if area(pts) > 0 else list(reversed(pts))


def sub_path(pts):
    pts = oriented(pts)
    return "M " + " L ".join("%.1f %.1f" % p for p in pts) + " Z"


def circle_path(cx, cy, r):
    return "M %.1f %.1f A %.1f %.1f 0 1 1 %.1f %.1f A %.1f %.1f 0 1 1 %.1f %.1f Z" % (
        cx - r, cy, r, r, cx + r, cy, r, r, cx - r, cy)


def front_edge(form, columns=64):
    """The front edge of the form seen from above: (x, largest y) for x across the form.
    Figures are filled even-odd, so the side is drawn as one outline, not as many pieces."""
    pts = outline(form)
    xmin, xmax = min(p[0] for p in pts), max(p[0] for p in pts)
    edge = []
    for k in range(columns + 1):
        x = xmin + (xmax - xmin) * (0.002 + 0.996 * k / columns)
        ys = []
        for i in range(len(pts)):
            (x1, y1), (x2, y2) = pts[i - 1], pts[i]
            if (x1 <= x) != (x2 <= x):
                ys.append(y1 + (x - x1) * (y2 - y1) / (x2 - x1))
        if ys:
            edge.append((x, max(ys)))
    return edge


def band(form, top, bottom, scale=1.0):
    """The side of the cake from `top` to `bottom` below the top face's edge, as seen."""
    edge = front_edge(form)
    pts = [project(p, scale, top) for p in edge] + [project(p, scale, bottom) for p in reversed(edge)]
    return sub_path(pts)


def alternate(items):
    """Two halves, every other item: neighbours that touch would cut holes in one figure."""
    return items[0::2], items[1::2]


def top_face(form, scale=1.0, dy=0.0):
    return [project(p, scale, dy) for p in outline(form)]


def edge_points(form, count, inset=0.8, front_only=False):
    """Points spread evenly along the form's edge, a little inside it, from the back round."""
    pts = outline(form)
    lengths = [0.0]
    for i in range(1, len(pts) + 1):
        a, b = pts[i - 1], pts[i % len(pts)]
        lengths.append(lengths[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    total = lengths[-1]
    out = []
    for k in range(count):
        target = total * (k + 0.5) / count
        i = next(j for j in range(1, len(lengths)) if lengths[j] >= target)
        a, b = pts[i - 1], pts[i % len(pts)]
        t = (target - lengths[i - 1]) / max(1e-9, lengths[i] - lengths[i - 1])
        p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
        if front_only and p[1] < 0.2:
            continue
        out.append((p[0] * inset, p[1] * inset))
    # Back to front, so that the nearer ones are drawn over the farther.
    return sorted(out, key=lambda q: q[1])


def inside(form, p):
    pts = outline(form)
    x, y = p
    hit = False
    for i in range(len(pts)):
        (x1, y1), (x2, y2) = pts[i - 1], pts[i]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def scatter(form, count, seed, inset=0.72):
    """Points inside the form, the same for the same seed."""
    rnd = random.Random(seed)
    out = []
    while len(out) < count:
        p = (rnd.uniform(-1, 1), rnd.uniform(-1, 1))
        if inside(form, (p[0] / inset, p[1] / inset)) and inside(form, p):
            out.append(p)
    return sorted(out, key=lambda q: q[1])


# ---------------------------------------------------------------- parts

def body(form, flavor):
    side, top, shade, filling = FLAVOR_COLORS[flavor]
    return shape(
        ellipse(-W / 2 - 6, -14, W + 12, 24, fill(0x6B3A5B, 0.16)),
        path(band(form, 0, SIDE), fill(side)),
        path(band(form, SIDE - 9, SIDE), fill(shade)),
        path(band(form, SIDE * 0.42, SIDE * 0.42 + 9), fill(filling)),
        polygon(top_face(form), fill(top), (2, shade)),
        polygon(top_face(form, 0.55, -4), fill(WHITE, 0.18)),
    )


def dough(flavor):
    """Raw dough on a tray, before it has a form."""
    body_rgb, edge = DOUGH[flavor]
    blob = ("M -70 -8 C -82 -40 -52 -70 -20 -66 C -6 -92 34 -90 44 -62 C 76 -66 90 -34 72 -10 "
            "C 60 4 -56 6 -70 -8 Z")
    return shape(
        ellipse(-92, -18, 184, 30, fill(0xC9CED9), (3, 0x9AA3B5)),
        ellipse(-84, -16, 168, 22, fill(0xE6E9F0)),
        path(blob, fill(body_rgb), (3, edge)),
        ellipse(-34, -66, 40, 16, fill(WHITE, 0.35)),
        circle(30, -40, 6, fill(edge, 0.5)), circle(-30, -30, 4, fill(edge, 0.5)),
    )


def icing(form, topping):
    body_rgb, shade = TOPPING_COLORS[topping]
    drops = []
    for k, (x, y) in enumerate(edge_points(form, 9, 1.0, front_only=True)):
        px, py = project((x, y))
        length = 14 + 10 * ((k * 7) % 3)
        drops.append("M %.1f %.1f L %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f Z" % (
            px - 7, py, px + 7, py, px + 8, py + length + 8, px - 8, py + length + 8, px - 7, py))
    return shape(
        path(band(form, -1, 12, 1.02), fill(body_rgb)),
        path(" ".join(drops), fill(body_rgb)),
        polygon(top_face(form, 1.03, -1), fill(body_rgb), (2.5, shade)),
        polygon(top_face(form, 0.5, -10), fill(WHITE, 0.28)),
    )


def star_path(cx, cy, r):
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return sub_path(pts)


def sprinkle_path(x, y, angle, length=9, width=3.4):
    dx, dy = math.cos(angle) * length / 2, math.sin(angle) * length / 2
    nx, ny = -math.sin(angle) * width / 2, math.cos(angle) * width / 2
    return sub_path([(x - dx + nx, y - dy + ny), (x + dx + nx, y + dy + ny), (x + dx - nx, y + dy - ny),
                     (x - dx - nx, y - dy - ny)])


def decoration(form, ornament):
    on_top = lambda p: project(p, 1.0, -4)  # noqa: E731
    seed = FORMS.index(form) * 100 + ORNAMENTS.index(ornament)
    if ornament.endswith("Ball"):
        rgb, dark = {"BlueBall": (0x4FA8F0, 0x2A76B8), "GreenBall": (0x5CCB6A, 0x35934A),
                     "OrangeBall": (0xFF8A3D, 0xD0601C), "PurpleBall": (0xA56CF0, 0x7442BF),
                     "RedBall": (RED, RED_DARK)}[ornament]
        pts = [on_top(p) for p in edge_points(form, 12, 0.82)]
        return shape(*[path(" ".join(circle_path(x, y - 6, 10) for x, y in half), fill(rgb), (2, dark))
                       for half in alternate(pts)],
                     path(" ".join(circle_path(x - 3, y - 10, 3.4) for x, y in pts), fill(WHITE, 0.7)))
    if ornament in ("Granulado", "BlackGranulado"):
        rnd = random.Random(seed)
        colors = [0x3A2018, 0x5A3427] if ornament == "BlackGranulado" else [0xFF5FA2, 0x7EC8F5, 0xFFD23F,
                                                                              0x7ED9B4, 0xB68CFF]
        groups = {c: [] for c in colors}
        for k, p in enumerate(scatter(form, 34, seed)):
            x, y = on_top(p)
            groups[colors[k % len(colors)]].append(sprinkle_path(x, y, rnd.uniform(0, math.pi)))
        return shape(*[path(" ".join(g), fill(c)) for c, g in groups.items()])
    if ornament == "Chips":
        pts = [on_top(p) for p in scatter(form, 14, seed)]
        chips = " ".join("M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f Z" % (x, y - 11, x + 10, y + 4, x - 10, y + 4,
                                                                           x, y - 11) for x, y in pts)
        return shape(path(chips, fill(0x4A2A1E), (1.5, 0x2E170F)),
                     path(" ".join(circle_path(x - 2, y - 3, 1.8) for x, y in pts), fill(WHITE, 0.4)))
    if ornament == "RedStars":
        pts = [on_top(p) for p in scatter(form, 9, seed, 0.7)]
        return shape(path(" ".join(star_path(x, y - 6, 11) for x, y in pts), fill(RED), (2, RED_DARK)),
                     path(" ".join(circle_path(x - 2, y - 9, 2) for x, y in pts), fill(WHITE, 0.6)))
    if ornament == "Border":
        pts = [on_top(p) for p in edge_points(form, 22, 0.9)]
        return shape(*[path(" ".join(circle_path(x, y - 3, 8) for x, y in half), fill(0xFFF6EC), (1.5, 0xE6CDB8))
                       for half in alternate(pts)],
                     path(" ".join(circle_path(x - 2, y - 6, 2.5) for x, y in pts), fill(WHITE)))
    if ornament in ("GreenMerengue", "RedMerengue"):
        rgb, dark = (0x8EDB8A, 0x4FAE55) if ornament == "GreenMerengue" else (0xFF6F7D, 0xD23D4C)
        pts = [on_top(p) for p in edge_points(form, 9, 0.74)]
        kisses = " ".join("M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f Z" % (
            x - 13, y, x - 14, y - 12, x - 2, y - 16, x, y - 28, x + 2, y - 16, x + 14, y - 12, x + 13, y)
            for x, y in pts)
        swirls = " ".join("M %.1f %.1f Q %.1f %.1f %.1f %.1f" % (x - 9, y - 6, x, y - 14, x + 8, y - 8) for x, y in pts)
        return shape(path(kisses, fill(rgb), (2, dark)), path(swirls, None, (2.5, WHITE, 0.7)))
    if ornament == "Cherry":
        pts = [on_top(p) for p in ((-0.38, -0.1), (0.38, -0.1), (0, 0.2))]
        stems = " ".join("M %.1f %.1f Q %.1f %.1f %.1f %.1f" % (x, y - 12, x + 4, y - 30, x + 12, y - 36)
                         for x, y in pts)
        return shape(path(stems, None, (3, 0x5E8F3A)),
                     path(" ".join(circle_path(x, y - 4, 14) for x, y in pts), fill(0xD8203A), (2, 0x9E1226)),
                     path(" ".join(circle_path(x - 5, y - 9, 4) for x, y in pts), fill(WHITE, 0.75)))
    if ornament == "Strawberry":
        pts = [on_top(p) for p in edge_points(form, 6, 0.6)]
        berries = " ".join("M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f Z" % (
            x, y + 6, x - 18, y - 4, x - 12, y - 22, x, y - 20, x + 12, y - 22, x + 18, y - 4, x, y + 6)
            for x, y in pts)
        leaves = " ".join(sub_path([(x - 9, y - 20), (x - 3, y - 26), (x, y - 21), (x + 3, y - 26), (x + 9, y - 20),
                                    (x, y - 16)]) for x, y in pts)
        seeds = " ".join(circle_path(x + dx, y + dy, 1.3) for x, y in pts
                         for dx, dy in ((-5, -10), (4, -12), (0, -4), (-7, -3), (6, -5)))
        return shape(path(berries, fill(RED), (2, RED_DARK)), path(leaves, fill(LEAF)), path(seeds, fill(0xFFE9A8)))
    if ornament == "CreamStrawberry":
        pts = [on_top(p) for p in edge_points(form, 7, 0.66)]
        cream = " ".join("M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f Z" % (
            x - 15, y + 2, x - 18, y - 14, x - 4, y - 16, x, y - 26, x + 4, y - 16, x + 18, y - 14, x + 15, y + 2)
            for x, y in pts)
        berries = " ".join(circle_path(x, y - 26, 7) for x, y in pts)
        return shape(path(cream, fill(0xFFF9F2), (2, 0xE6D3C2)), path(berries, fill(RED), (1.5, RED_DARK)),
                     path(" ".join(circle_path(x - 2, y - 29, 2) for x, y in pts), fill(WHITE, 0.7)))
    if ornament == "Candle":
        x, y = on_top((0, 0.05))
        return shape(
            ellipse(x - 20, y - 6, 40, 12, fill(0xFFF6EC), (2, 0xE6CDB8)),
            path("M %.1f %.1f L %.1f %.1f L %.1f %.1f L %.1f %.1f Z" % (x - 8, y, x - 8, y - 58, x + 8, y - 58, x + 8, y),
                 fill(0x8FD3FF), (2, 0x4E9FD3)),
            path(" ".join(sub_path([(x - 8, y - 12 - 14 * k), (x + 8, y - 20 - 14 * k), (x + 8, y - 26 - 14 * k),
                                    (x - 8, y - 18 - 14 * k)]) for k in range(3)), fill(WHITE)),
            path("M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f Z" % (
                x, y - 62, x - 10, y - 70, x - 2, y - 80, x, y - 88, x + 2, y - 80, x + 10, y - 70, x, y - 62),
                fill(0xFFB640), (2, 0xFF7A2A)),
            ellipse(x - 3, y - 76, 6, 10, fill(0xFFF3B0)),
        )
    raise ValueError(ornament)


# ---------------------------------------------------------------- the castle games' button

HOME_X, HOME_Y = 56, 624
PINK, PINK_DARK = 0xFF5FA2, 0xD63C80


def home_button(r=40):
    """Back to the castle: a pink round button with a house, which sinks when pressed."""
    art = [circle(0, 4, r, fill(PINK_DARK)), circle(0, 0, r, fill(PINK), (4, WHITE)),
           ellipse(-r * 0.6, -r * 0.8, r * 1.2, r * 0.55, fill(WHITE, 0.45)),
           path("M -18 4 L 0 -14 L 18 4 L 12 4 L 12 18 L -12 18 L -12 4 Z", fill(WHITE))]

    def face(scale, dy):
        return child(inline=shape(*art), scale=scale, y=dy)
    return {"type": "button", "up": face(1, 0), "over": face(1.06, 0), "down": face(0.94, 3),
            "hit": child(inline=shape(circle(0, 0, r + 4, fill(0))))}
