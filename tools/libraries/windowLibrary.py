"""The club's shared windows: the title screen and its credits, the HUD with stars and
points, the sound switch, the message, confirmation and unlock windows, the result
window of the mini-games with its star reveal and comparison frames, and the dress-up
shop with its mirror and thumbnails.

Every layout is drawn in stage coordinates (1088 x 680), since a window's body sits at
(0, 0); buttons that the code wires are direct children of their layout, because a press
is reported by the path from the layout down to the button.
"""

import math

from libgen import (child, circle, clip, ellipse, fill, linear, path, polygon, radial, rect,
                    round_rect, shape, sprite, star_points, stop, text)
from palette import (INK, LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK,
                     PINK_DARK, PINK_PALE, SKY, SKY_DARK, WHITE, YELLOW, YELLOW_DARK)
from worldart import speak_button

LIBRARY = "assets/windowLibrary"

W, H = 1088, 680
CX, CY = W / 2, H / 2
BLEED = 200


# Frames of the HUD's star animation: a pop (1-2), the loop the count-up repeats (3-8),
# a fade once the count has ended (9-14).
STAR_ANIM_LOOP, STAR_ANIM_LOOP_END, STAR_ANIM_FADE, STAR_ANIM_LAST = 3, 8, 9, 14

# The star reveal: star i comes up at frame STAR_FIRST + STAR_STEP * (i - 1).
STAR_FIRST, STAR_STEP, STAR_TAIL = 4, 12, 10
STAR_SPACING, STAR_R = 100, 40


# ---------------------------------------------------------------- pieces

def outlined_text(name, value, size, rgb, outline, x, y, width, align="center", thickness=3,
                  shadow=None):
    """A bold text with an outline of eight offset copies and an optional drop shadow."""
    items = []
    if shadow is not None:
        items.append(child(inline=text(value, size, shadow, True, align, width), x=x, y=y + thickness + 3,
                           mouseEnabled=False))
    for k in range(8):
        a = math.radians(k * 45)
        items.append(child(inline=text(value, size, outline, True, align, width),
                           x=round(x + thickness * math.cos(a), 2), y=round(y + thickness * math.sin(a), 2),
                           mouseEnabled=False))
    items.append(child(name=name, inline=text(value, size, rgb, True, align, width), x=x, y=y,
                       mouseEnabled=False))
    return items


def star_art(cx, cy, r, body=YELLOW, edge=YELLOW_DARK):
    """A glossy candy star with rounded points."""
    return [polygon(star_points(cx, cy + r * 0.06, r, r * 0.5), fill(edge, 0.55)),
            polygon(star_points(cx, cy, r, r * 0.5), fill(body), (r * 0.14, edge)),
            polygon(star_points(cx, cy - r * 0.06, r * 0.55, r * 0.28), fill(0xFFF1A8, 0.9)),
            ellipse(cx - r * 0.42, cy - r * 0.62, r * 0.34, r * 0.2, fill(WHITE, 0.7))]


def slot_star(cx, cy, r):
    return [polygon(star_points(cx, cy, r, r * 0.5), fill(0xF7D3E4), (r * 0.12, 0xEBB1CD))]


def gem_art(cx, cy, r):
    """The points icon: a lilac gem."""
    return [polygon([(cx - r, cy - r * 0.3), (cx - r * 0.55, cy - r * 0.85), (cx + r * 0.55, cy - r * 0.85),
                     (cx + r, cy - r * 0.3), (cx, cy + r)], fill(LILAC), (r * 0.14, LILAC_DARK)),
            polygon([(cx - r * 0.55, cy - r * 0.3), (cx, cy - r * 0.85), (cx + r * 0.55, cy - r * 0.3), (cx, cy + r)],
                    fill(0xD7C2FF)),
            ellipse(cx - r * 0.55, cy - r * 0.72, r * 0.4, r * 0.22, fill(WHITE, 0.7))]


def heart(cx, cy, s, rgb, edge=None):
    d = ("M {0} {1} C {2} {3} {4} {5} {0} {6} C {7} {5} {8} {3} {0} {1} Z"
         .format(cx, cy - 0.35 * s, cx - 0.55 * s, cy - 1.05 * s, cx - 1.25 * s, cy - 0.1 * s,
                 cy + 0.9 * s, cx + 1.25 * s, cx + 0.55 * s))
    return path(d, fill(rgb), (s * 0.12, edge) if edge is not None else None)


def glossy_circle(r, body, dark, ring=WHITE):
    """The round candy face of a button, centred on the origin."""
    return [circle(0, r * 0.1, r, fill(dark)),
            circle(0, 0, r, fill(ring), (r * 0.07, dark)),
            circle(0, 0, r * 0.84, radial([(0, body, 1), (150, body, 1), (255, dark, 1)],
                                          (-r * 1.2, -r * 1.3, r * 2.4, r * 2.6))),
            ellipse(-r * 0.55, -r * 0.72, r * 1.1, r * 0.5, fill(WHITE, 0.45))]


def glossy_pill(w, h, body, dark):
    x, y = -w / 2, -h / 2
    return [round_rect(x, y + 6, w, h, h / 2, fill(dark)),
            round_rect(x, y, w, h, h / 2, fill(WHITE), (4, dark)),
            round_rect(x + 6, y + 6, w - 12, h - 12, (h - 12) / 2,
                       linear([(0, body, 1), (255, dark, 1)], (x, y, w, h), 90)),
            round_rect(x + 18, y + 10, w - 36, h * 0.28, h * 0.14, fill(WHITE, 0.45))]


def button(art_items, hit_items, label=None):
    """A button whose face grows a little under the pointer and sinks when pressed."""
    def face(scale, dy=0):
        kids = [child(name="art", inline=shape(*art_items), mouseEnabled=False)]
        if label is not None:
            kids += label
        return child(inline=sprite(children=kids), scale=scale, y=dy)
    return {"type": "button", "up": face(1), "over": face(1.06), "down": face(0.94, 4),
            "hit": child(inline=shape(*hit_items))}


def round_button(r, body, dark, icon, label=None, label_size=24):
    labels = None
    if label is not None:
        labels = outlined_text("label", label, label_size, WHITE, dark, -r * 1.6, r + 2, r * 3.2,
                               thickness=2.5)
    return button(glossy_circle(r, body, dark) + icon, [circle(0, 0, r * 1.1, fill(0))], labels)


def pill_button(w, h, body, dark, icon, label):
    """A pill with an icon on the left and a short bold word."""
    size = round(h * 0.4)
    words = outlined_text("label", label, size, WHITE, dark, -w / 2 + h * 0.85, -size * 0.72, w - h - 10,
                          "center", 2.5)
    return button(glossy_pill(w, h, body, dark) + icon, [round_rect(-w / 2, -h / 2, w, h + 6, h / 2, fill(0))],
                  words)


# Icons, drawn around the origin for a button of the given radius.

def icon_play(r):
    s = r * 0.42
    tri = [(-s * 0.7, -s), (s * 1.05, 0), (-s * 0.7, s)]
    return [polygon([(x + r * 0.04, y + r * 0.07) for x, y in tri], fill(PINK_DARK, 0.5), (r * 0.2, PINK_DARK, 0.5)),
            polygon(tri, fill(WHITE), (r * 0.2, WHITE))]


def icon_check(s, dx=0, rgb=WHITE):
    d = "M {} {} L {} {} L {} {}".format(dx - s, 0, dx - s * 0.3, s * 0.7, dx + s, -s * 0.75)
    return [path(d, None, (s * 0.45, rgb))]


def icon_cross(s, dx=0, rgb=WHITE):
    return [path("M {} {} L {} {} M {} {} L {} {}".format(dx - s, -s, dx + s, s, dx - s, s, dx + s, -s), None,
                 (s * 0.45, rgb))]


def icon_home(r):
    s = r * 0.5
    return [polygon([(-s * 1.1, -s * 0.05), (0, -s * 1.05), (s * 1.1, -s * 0.05)], fill(WHITE), (s * 0.2, WHITE)),
            round_rect(-s * 0.75, -s * 0.2, s * 1.5, s * 1.1, s * 0.15, fill(WHITE)),
            round_rect(-s * 0.22, s * 0.3, s * 0.44, s * 0.6, s * 0.18, fill(PINK_DARK))]


def icon_replay(r):
    """A round arrow going clockwise: play again."""
    s = r * 0.46
    a0, a1 = math.radians(-15), math.radians(205)
    x0, y0 = s * math.cos(a0), s * math.sin(a0)
    x1, y1 = s * math.cos(a1), s * math.sin(a1)
    arc = path("M {:.2f} {:.2f} A {s} {s} 0 1 1 {:.2f} {:.2f}".format(x0, y0, x1, y1, s=round(s, 2)), None,
               (s * 0.38, WHITE))
    # The head at the arc's end, along the clockwise tangent (-sin, cos).
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (x1 + tx * s * 0.85, y1 + ty * s * 0.85)
    base = (x1 - tx * s * 0.15, y1 - ty * s * 0.15)
    head = polygon([tip, (base[0] + nx * s * 0.62, base[1] + ny * s * 0.62),
                    (base[0] - nx * s * 0.62, base[1] - ny * s * 0.62)], fill(WHITE), (s * 0.12, WHITE))
    return [arc, head]


def icon_camera(r):
    s = r * 0.5
    return [round_rect(-s * 0.4, -s * 0.95, s * 0.8, s * 0.5, s * 0.15, fill(WHITE)),
            round_rect(-s * 1.1, -s * 0.65, s * 2.2, s * 1.45, s * 0.35, fill(WHITE)),
            circle(0, s * 0.08, s * 0.5, fill(SKY_DARK)),
            circle(0, s * 0.08, s * 0.3, fill(0x2E6F99)),
            circle(-s * 0.12, -s * 0.05, s * 0.1, fill(WHITE)),
            circle(s * 0.75, -s * 0.35, s * 0.12, fill(YELLOW))]


def icon_speaker(r, on):
    s = r * 0.5
    items = [polygon([(-s * 1.0, -s * 0.35), (-s * 0.45, -s * 0.35), (s * 0.15, -s * 0.9), (s * 0.15, s * 0.9),
                      (-s * 0.45, s * 0.35), (-s * 1.0, s * 0.35)], fill(WHITE), (s * 0.16, WHITE))]
    if on:
        for k, rr in enumerate((0.5, 0.9)):
            a = math.radians(50)
            ox = s * 0.25
            items.append(path("M {:.2f} {:.2f} A {r} {r} 0 0 1 {:.2f} {:.2f}".format(
                ox + s * rr * math.cos(-a), s * rr * math.sin(-a), ox + s * rr * math.cos(a), s * rr * math.sin(a),
                r=round(s * rr, 2)), None, (s * 0.2, WHITE)))
    else:
        items += icon_cross(s * 0.32, s * 0.72, WHITE)
    return items


def icon_door(r):
    s = r * 0.5
    return [round_rect(-s * 0.6, -s * 0.9, s * 1.2, s * 1.8, s * 0.2, fill(WHITE)),
            round_rect(-s * 0.4, -s * 0.7, s * 0.8, s * 1.6, s * 0.15, fill(ORANGE_DARK)),
            circle(s * 0.22, s * 0.1, s * 0.1, fill(YELLOW))]


def icon_logout(r):
    s = r * 0.5
    return [path("M {a} {b} L {c} {b} L {c} {d} L {a} {d}".format(a=-s * 0.1, b=-s * 0.8, c=-s * 0.8, d=s * 0.8),
                 None, (s * 0.25, WHITE)),
            path("M {} 0 L {} 0".format(-s * 0.3, s * 0.6), None, (s * 0.25, WHITE)),
            polygon([(s * 0.95, 0), (s * 0.45, -s * 0.45), (s * 0.45, s * 0.45)], fill(WHITE), (s * 0.15, WHITE))]


def icon_heart(r):
    return [heart(0, r * 0.05, r * 0.42, WHITE)]


def icon_badge(kind, cx, cy, r, body, dark):
    """The round badge on top of a card: what kind of window it is, without words."""
    items = [circle(cx, cy + 5, r, fill(dark)), circle(cx, cy, r, fill(WHITE), (5, dark)),
             circle(cx, cy, r * 0.8, fill(body)), ellipse(cx - r * 0.5, cy - r * 0.68, r, r * 0.42, fill(WHITE, 0.4))]
    s = r * 0.42
    if kind == "message":
        items += star_art(cx, cy, r * 0.55, YELLOW, YELLOW_DARK)
    elif kind == "error":
        items += [round_rect(cx - s * 0.22, cy - s * 1.1, s * 0.44, s * 1.45, s * 0.22, fill(WHITE)),
                  circle(cx, cy + s * 0.9, s * 0.25, fill(WHITE))]
    elif kind == "confirm":
        items += [path("M {} {} C {} {} {} {} {} {} C {} {} {} {} {} {}".format(
            cx - s * 0.6, cy - s * 0.45, cx - s * 0.6, cy - s * 1.3, cx + s * 0.75, cy - s * 1.3,
            cx + s * 0.6, cy - s * 0.4, cx + s * 0.45, cy + s * 0.05, cx, cy + s * 0.05, cx, cy + s * 0.55),
            None, (s * 0.36, WHITE)), circle(cx, cy + s * 1.05, s * 0.24, fill(WHITE))]
    elif kind == "gift":
        items += [round_rect(cx - s * 0.95, cy - s * 0.3, s * 1.9, s * 1.3, s * 0.2, fill(WHITE)),
                  round_rect(cx - s * 1.1, cy - s * 0.7, s * 2.2, s * 0.5, s * 0.15, fill(WHITE)),
                  rect(cx - s * 0.18, cy - s * 0.7, s * 0.36, s * 1.7, fill(PINK)),
                  ellipse(cx - s * 0.8, cy - s * 1.25, s * 0.8, s * 0.6, fill(PINK)),
                  ellipse(cx, cy - s * 1.25, s * 0.8, s * 0.6, fill(PINK))]
    elif kind == "heart":
        items.append(heart(cx, cy + s * 0.1, s, WHITE))
    return items


def card(x, y, w, h, edge=PINK, dots=True):
    """A white rounded card with a coloured outline, a soft inner band and candy dots."""
    items = [round_rect(x + 4, y + 10, w, h, 40, fill(0x7A2A55, 0.25)),
             round_rect(x, y, w, h, 40, fill(WHITE), (7, edge)),
             round_rect(x + 14, y + 14, w - 28, h - 28, 30, None, (3, edge, 0.25))]
    if dots:
        for i, (px, py) in enumerate(((x + 34, y + 34), (x + w - 34, y + 34), (x + 34, y + h - 34),
                                      (x + w - 34, y + h - 34))):
            items.append(circle(px, py, 7, fill((YELLOW, MINT, SKY, LILAC)[i])))
    return items


def dim_layer():
    """A darkening over the stage and its bleed; a sprite, so presses stop at it."""
    return sprite([rect(-BLEED, -BLEED, W + 2 * BLEED, H + 2 * BLEED, fill(0x3A1030, 0.55))])


# ---------------------------------------------------------------- title screen

def cloud(x, y, s):
    return [ellipse(x, y + 18 * s, 130 * s, 48 * s, fill(WHITE, 0.95)),
            circle(x + 42 * s, y + 22 * s, 30 * s, fill(WHITE, 0.95)),
            circle(x + 80 * s, y + 20 * s, 24 * s, fill(WHITE, 0.95))]


def lollipop_tree(x, y, r, candy):
    return [round_rect(x - r * 0.12, y, r * 0.24, r * 2.0, r * 0.12, fill(0xF3E1C0), (3, 0xC9A978)),
            circle(x, y, r, fill(candy), (r * 0.1, WHITE)),
            circle(x, y, r * 0.55, None, (r * 0.18, WHITE, 0.6)),
            ellipse(x - r * 0.6, y - r * 0.72, r * 0.55, r * 0.3, fill(WHITE, 0.55))]


def hill(x0, y0, cx, cy, x1, y1, paint, bottom):
    """A rolling hill from (x0, y0) over (cx, cy) to (x1, y1), filled down to the bleed."""
    return path("M {} {} Q {} {} {} {} L {} {} L {} {} Z".format(x0, y0, cx, cy, x1, y1, x1, bottom, x0, bottom),
                paint)


def title_backdrop():
    items = [rect(-BLEED, -BLEED, W + 2 * BLEED, H + 2 * BLEED,
                  linear([(0, 0x66B9F0, 1), (170, 0xA9DEFF, 1), (255, 0xE8F7FF, 1)], (0, -BLEED, W, H + BLEED), 90))]
    # A rainbow behind the club's name.
    for k, c in enumerate((0xFF7BB0, ORANGE, YELLOW, MINT, SKY, LILAC)):
        rr = 560 - k * 26
        items.append(path("M {} 560 A {r} {r} 0 0 1 {} 560".format(CX - rr, CX + rr, r=rr), None, (27, c, 0.75)))
    items.append(circle(955, 95, 58, fill(0xFFE27A), (6, 0xFFC94A)))
    for i in range(12):
        a = math.radians(i * 30 + 15)
        items.append(polygon([(955 + 74 * math.cos(a - 0.1), 95 + 74 * math.sin(a - 0.1)),
                              (955 + 104 * math.cos(a), 95 + 104 * math.sin(a)),
                              (955 + 74 * math.cos(a + 0.1), 95 + 74 * math.sin(a + 0.1))], fill(0xFFD95A, 0.85)))
    for x, y, s in ((-120, 60, 1.1), (70, 150, 0.8), (760, 200, 0.7), (1120, 160, 1.0), (310, 40, 0.6)):
        items += cloud(x, y, s)
    # Hills, with the club's places in the distance.
    bottom = H + BLEED
    items.append(hill(-BLEED, 470, 560, 370, 1000, 450, fill(0x9ADB7A), bottom))
    items.append(hill(-BLEED, 660, 760, 300, W + BLEED, 430, fill(0x86CF68), bottom))
    # A small castle on the right hill and a house on the left.
    items += [rect(870, 330, 120, 110, fill(0xE9D8FF), (4, LILAC_DARK)),
              rect(850, 300, 40, 140, fill(0xE9D8FF), (4, LILAC_DARK)),
              rect(970, 300, 40, 140, fill(0xE9D8FF), (4, LILAC_DARK)),
              polygon([(845, 302), (870, 255), (895, 302)], fill(PINK), (4, PINK_DARK)),
              polygon([(965, 302), (990, 255), (1015, 302)], fill(PINK), (4, PINK_DARK)),
              round_rect(912, 385, 36, 55, 18, fill(LILAC_DARK)),
              path("M 870 258 L 870 238 L 886 246 L 870 252", fill(YELLOW)),
              round_rect(70, 360, 120, 90, 10, fill(0xFFF1D6), (4, 0xD9A15F)),
              polygon([(55, 365), (130, 305), (205, 365)], fill(ORANGE), (4, ORANGE_DARK)),
              round_rect(112, 400, 34, 50, 12, fill(0xD9A15F)),
              round_rect(84, 380, 22, 22, 5, fill(SKY)), round_rect(156, 380, 22, 22, 5, fill(SKY))]
    items.append(hill(-BLEED, 560, 300, 470, W + BLEED, 660, fill(0x72C25C), bottom))
    items.append(hill(-BLEED, 720, 700, 540, W + BLEED, 530, fill(0x67BA52), bottom))
    items.append(rect(-BLEED, 650, W + 2 * BLEED, BLEED + 30, fill(0x5DAF49)))
    for x, y, r, c in ((250, 470, 34, PINK), (-60, 430, 40, LILAC), (800, 470, 32, ORANGE),
                       (1170, 420, 42, MINT), (880, 560, 28, PINK), (60, 560, 26, YELLOW)):
        items += lollipop_tree(x, y, r, c)
    for i, (x, y) in enumerate(((170, 620), (330, 650), (690, 640), (870, 615), (-120, 640), (1230, 630),
                                (470, 668), (1060, 660))):
        petal = (PINK, YELLOW, WHITE, LILAC, ORANGE)[i % 5]
        for k in range(5):
            a = math.radians(k * 72)
            items.append(circle(x + 10 * math.cos(a), y + 10 * math.sin(a), 8, fill(petal)))
        items.append(circle(x, y, 7, fill(YELLOW if petal != YELLOW else ORANGE)))
    return items


def balloons():
    items = []
    for x, y, c, d in ((110, 250, PINK, PINK_DARK), (175, 205, YELLOW, YELLOW_DARK), (985, 250, SKY, SKY_DARK),
                       (1045, 300, MINT, MINT_DARK)):
        items.append(path("M {} {} Q {} {} {} {}".format(x, y + 46, x - 14, y + 90, x + 4, y + 140), None,
                          (2, 0xFFFFFF, 0.9)))
        items.append(ellipse(x - 34, y - 42, 68, 88, fill(c), (4, d)))
        items.append(polygon([(x - 7, y + 52), (x, y + 44), (x + 7, y + 52)], fill(d)))
        items.append(ellipse(x - 22, y - 30, 18, 28, fill(WHITE, 0.5)))
    for x, y, r in ((300, 110, 14), (790, 80, 12), (640, 40, 10), (200, 330, 12), (900, 360, 14)):
        items.append(polygon(star_points(x, y, r, r * 0.45), fill(0xFFF3A0), (2, 0xFFC94A)))
    return items


def logo():
    items = []
    # A lollipop on each side of the name.
    for x, c in ((214, PINK), (874, LILAC)):
        items += [round_rect(x - 7, 168, 14, 90, 7, fill(0xF3E1C0), (3, 0xC9A978)),
                  circle(x, 160, 46, fill(c), (5, WHITE))]
        for k, rr in enumerate((34, 22, 10)):
            items.append(circle(x + (k % 2) * 2, 160 - (k % 2) * 2, rr, fill(WHITE if k % 2 == 0 else YELLOW)))
        items.append(ellipse(x - 30, 124, 26, 14, fill(WHITE, 0.6)))
    return items


def play_glow():
    """A soft ring that breathes around the play button, to invite a press."""
    ring = shape(circle(0, 0, 126, radial([(0, WHITE, 0), (170, WHITE, 0), (200, 0xFFF3A0, 0.9),
                                             (255, 0xFFF3A0, 0)], (-126, -126, 252, 252))))
    return clip(40, children=[child(name="ring", inline=ring, frames=[1, 40], mouseEnabled=False, keyframes=[
        {"frame": 1, "scale": 0.92, "alpha": 0.5, "tween": True},
        {"frame": 20, "scale": 1.12, "alpha": 1, "tween": True},
        {"frame": 40, "scale": 0.92, "alpha": 0.5}])])


PLAY_R, PLAY_Y = 112, 420


def window_login():
    return sprite(children=[
        child(name="background", inline=shape(*title_backdrop()), mouseEnabled=False),
        child(name="decor", inline=shape(*balloons()), mouseEnabled=False),
        child(name="logo", inline=shape(*logo()), mouseEnabled=False),
        *outlined_text("title", "Pirulanda", 116, PINK, WHITE, CX - 450, 92, 900, thickness=6, shadow=PINK_DARK),
        child(name="playGlow", inline=play_glow(), x=CX, y=PLAY_Y, scale=PLAY_R / 100, mouseEnabled=False),
        child(name="submit_login", inline=round_button(PLAY_R, PINK, PINK_DARK, icon_play(PLAY_R), "Jogar", 42),
              x=CX, y=PLAY_Y),
        child(name="submit_credit", inline=round_button(44, LILAC, LILAC_DARK, icon_heart(44), "Créditos", 22),
              x=1000, y=580),
    ])


def window_credit():
    x, y, w, h = CX - 320, 90, 640, 470
    lines = [("Ideias e desenhos", 0), ("Programação", 1), ("Músicas e sons", 2)]
    art = card(x, y, w, h, LILAC) + icon_badge("heart", CX, y, 52, LILAC, LILAC_DARK)
    kids = [child(name="dim", inline=dim_layer()), child(name="card", inline=shape(*art))]
    kids += outlined_text("title", "Créditos", 44, LILAC_DARK, WHITE, x, y + 62, w, thickness=3)
    for i, (who, icon) in enumerate(lines):
        ly = y + 150 + i * 84
        ix = x + 90
        if icon == 0:
            ic = [round_rect(ix - 8, ly - 30, 16, 54, 6, fill(ORANGE), (3, ORANGE_DARK), ),
                  polygon([(ix - 8, ly + 24), (ix + 8, ly + 24), (ix, ly + 38)], fill(0xF3E1C0), (3, 0xC9A978))]
        elif icon == 1:
            ic = [round_rect(ix - 30, ly - 24, 60, 40, 8, fill(SKY), (3, SKY_DARK)),
                  round_rect(ix - 20, ly - 15, 40, 22, 4, fill(WHITE)),
                  round_rect(ix - 36, ly + 18, 72, 12, 5, fill(SKY_DARK))]
        else:
            ic = [circle(ix - 12, ly + 16, 12, fill(PINK)), circle(ix + 18, ly + 10, 12, fill(PINK)),
                  path("M {} {} L {} {} L {} {} L {} {}".format(ix - 2, ly + 16, ix - 2, ly - 26, ix + 28, ly - 32,
                                                                ix + 28, ly + 10), None, (6, PINK_DARK))]
        kids.append(child(inline=shape(round_rect(x + 40, ly - 38, w - 80, 76, 30, fill(0xF4EDFF)), *ic)))
        kids.append(child(inline=text(who, 24, LILAC_DARK, True, "left", 400), x=ix + 60, y=ly - 32))
        kids.append(child(inline=text("Equipe Pirulanda", 24, INK, False, "left", 400), x=ix + 60, y=ly - 4))
    kids.append(child(inline=text("Obrigado por brincar com a gente!", 24, PINK_DARK, True, "center", w - 60),
                      x=x + 30, y=y + h - 92))
    kids.append(child(name="btnOk", inline=pill_button(200, 84, MINT, MINT_DARK, icon_check(16, -56), "OK"),
                      x=CX, y=y + h))
    return sprite(children=kids)


# ---------------------------------------------------------------- HUD and sound switch

def hud_star_anim():
    burst = [star_art(0, 0, 34, 0xFFE45C, YELLOW_DARK)[k] for k in range(4)]
    rays = []
    for i in range(8):
        a = math.radians(i * 45)
        rays.append(polygon([(44 * math.cos(a - 0.12), 44 * math.sin(a - 0.12)), (64 * math.cos(a), 64 * math.sin(a)),
                             (44 * math.cos(a + 0.12), 44 * math.sin(a + 0.12))], fill(0xFFF3A0), (3, YELLOW_DARK)))
    kf_star = [{"frame": 1, "scale": 0.5, "alpha": 1, "tween": True},
               {"frame": 2, "scale": 1.25, "tween": True},
               {"frame": 3, "scale": 1.1, "tween": True},
               {"frame": 5, "scale": 1.3, "tween": True},
               {"frame": 8, "scale": 1.1, "alpha": 1, "tween": True},
               {"frame": STAR_ANIM_LAST, "scale": 0.8, "alpha": 0}]
    kf_rays = [{"frame": 1, "rotation": 0, "scale": 0.6, "alpha": 0.6, "tween": True},
               {"frame": 3, "rotation": 20, "scale": 1, "alpha": 1, "tween": True},
               {"frame": 8, "rotation": 70, "alpha": 1, "tween": True},
               {"frame": STAR_ANIM_LAST, "rotation": 120, "scale": 1.3, "alpha": 0}]
    return clip(STAR_ANIM_LAST, labels={"pop": 1, "loop": STAR_ANIM_LOOP, "fade": STAR_ANIM_FADE},
                actions=[stop(STAR_ANIM_LAST)], children=[
                    child(name="rays", inline=shape(*rays), keyframes=kf_rays),
                    child(name="star", inline=shape(*burst), keyframes=kf_star)])


def hud_banner():
    """The quest banner: empty on frame 1, a ribbon that drops in from "show"."""
    ribbon = shape(polygon([(-250, -6), (-280, 22), (-250, 50), (250, 50), (280, 22), (250, -6)], fill(PINK_DARK)),
                   round_rect(-240, -12, 480, 62, 26, fill(PINK), (5, WHITE)),
                   round_rect(-220, -6, 440, 14, 7, fill(WHITE, 0.4)))
    quest = sprite(children=[child(name="questname", inline=text("", 26, WHITE, True, "center", 440), x=-220,
                                   y=0)])
    return clip(40, labels={"show": 2}, actions=[stop(1), stop(40)], children=[
        child(name="ribbon", inline=ribbon, frames=[2, 40], keyframes=[
            {"frame": 2, "y": -60, "alpha": 0, "tween": True}, {"frame": 8, "y": 4, "alpha": 1, "tween": True},
            {"frame": 11, "y": 0}]),
        child(name="questcomplete", inline=quest)])


def window_hud():
    pill = [round_rect(16, 16, 352, 68, 34, fill(0x7A2A55, 0.25)),
            round_rect(12, 10, 352, 68, 34, fill(WHITE), (5, PINK)),
            round_rect(24, 16, 150, 56, 28, fill(0xFFF4CC)),
            round_rect(190, 16, 164, 56, 28, fill(0xF1E9FF))]
    pill += star_art(52, 44, 28) + gem_art(220, 44, 24)
    return sprite(children=[
        child(name="strip", inline=shape(*pill)),
        child(name="qtdStars", inline=text("0", 32, PINK_DARK, True, "left", 100, 44), x=84, y=22),
        child(name="qtdPoints", inline=text("0", 32, LILAC_DARK, True, "left", 110, 44), x=250, y=22),
        child(name="starAnim", inline=hud_star_anim(), x=52, y=44, mouseEnabled=False),
        child(name="messageWindow", inline=hud_banner(), x=CX, y=96, mouseEnabled=False),
        child(name="syncCloud", inline=sync_cloud(), x=402, y=44, mouseEnabled=False, visible=False),
    ])


def switch(on, off, labels):
    """A round switch of two frames: frame 1 on, frame 2 off, stopped at each."""
    d = clip(2, labels={labels[0]: 1, labels[1]: 2}, actions=[stop(1), stop(2)], children=[
        child(name="on", inline=shape(*on), frames=1),
        child(name="off", inline=shape(*off), frames=2)])
    d["buttonMode"] = True
    return d


def mute_switch():
    r = 34
    return switch(glossy_circle(r, MINT, MINT_DARK) + icon_speaker(r, True),
                  glossy_circle(r, 0xF2A7C6, PINK_DARK) + icon_speaker(r, False), ("soundOn", "soundOff"))


def icon_voice(r, on):
    """A speech bubble with two lines of words; crossed out when the voice is off."""
    s = r * 0.5
    items = [round_rect(-s * 1.05, -s * 0.85, s * 2.1, s * 1.4, s * 0.45, fill(WHITE)),
             polygon([(-s * 0.5, s * 0.5), (-s * 0.75, s * 1.05), (-s * 0.05, s * 0.5)], fill(WHITE)),
             round_rect(-s * 0.7, -s * 0.5, s * 1.4, s * 0.22, s * 0.11, fill(SKY_DARK if on else PINK_DARK)),
             round_rect(-s * 0.7, -s * 0.1, s * 0.95, s * 0.22, s * 0.11, fill(SKY_DARK if on else PINK_DARK))]
    if not on:
        items += icon_cross(s * 0.32, s * 0.72, WHITE)
    return items


def voice_switch():
    r = 34
    return switch(glossy_circle(r, SKY, SKY_DARK) + icon_voice(r, True),
                  glossy_circle(r, 0xF2A7C6, PINK_DARK) + icon_voice(r, False), ("voiceOn", "voiceOff"))


def window_hud2():
    r = 30
    return sprite(children=[
        child(name="btnMute", inline=mute_switch(), x=1040, y=46),
        child(name="btnVoice", inline=voice_switch(), x=956, y=46),
        child(name="btnExit", inline=round_button(r, ORANGE, ORANGE_DARK, icon_door(r)), x=964, y=46),
        child(name="btnLogout", inline=round_button(r, SKY, SKY_DARK, icon_logout(r)), x=888, y=46),
    ])


# ---------------------------------------------------------------- shared windows

def message_window(kind, edge, edge_dark):
    x, y, w, h = CX - 300, 150, 600, 350
    art = card(x, y, w, h, edge) + icon_badge(kind, CX, y, 50, edge, edge_dark)
    kids = [child(name="card", inline=shape(*art)),
            child(name="title", inline=text("Geral", 34, edge_dark, True, "center", w - 180, 48), x=x + 90, y=y + 58),
            child(name="winMsg", inline=text("", 27, INK, True, "center", w - 80, 170, multiline=True, wordWrap=True),
                  x=x + 40, y=y + 112),
            child(name="btnSpeak", inline=speak_button(), x=x + w - 52, y=y + 52)]
    return kids, (x, y, w, h)


def window_message(error):
    if error:
        kids, (x, y, w, h) = message_window("error", ORANGE, ORANGE_DARK)
    else:
        kids, (x, y, w, h) = message_window("message", PINK, PINK_DARK)
    kids.append(child(name="btnOk", inline=pill_button(200, 84, MINT, MINT_DARK, icon_check(16, -56), "OK"),
                      x=CX, y=y + h))
    return sprite(children=kids)


def window_confirm():
    kids, (x, y, w, h) = message_window("confirm", LILAC, LILAC_DARK)
    kids.append(child(name="btnYes", inline=pill_button(200, 84, MINT, MINT_DARK, icon_check(16, -56), "Sim"),
                      x=CX - 125, y=y + h))
    kids.append(child(name="btnNo", inline=pill_button(200, 84, ORANGE, ORANGE_DARK, icon_cross(13, -56), "Não"),
                      x=CX + 125, y=y + h))
    return sprite(children=kids)


def shine():
    rays = [circle(0, 0, 120, radial([(0, 0xFFF6B0, 1), (255, 0xFFF6B0, 0)], (-120, -120, 240, 240)))]
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(polygon([(0, 0), (150 * math.cos(a - 0.13), 150 * math.sin(a - 0.13)),
                             (150 * math.cos(a + 0.13), 150 * math.sin(a + 0.13))], fill(0xFFE27A, 0.45)))
    return clip(90, children=[child(name="rays", inline=shape(*rays), keyframes=[
        {"frame": 1, "rotation": 0, "tween": True}, {"frame": 90, "rotation": 30 - 30 / 90}])])


def window_unlock():
    x, y, w, h = CX - 310, 100, 620, 460
    art = card(x, y, w, h, PINK) + icon_badge("gift", CX, y, 50, PINK, PINK_DARK)
    art.append(circle(CX, 380, 104, fill(PINK_PALE), (5, 0xF7B6D4)))
    return sprite(children=[
        child(name="card", inline=shape(*art)),
        child(name="textMsg", inline=text("Parabéns, você liberou um sapatinho novo!", 30, PINK_DARK, True, "center",
                                          w - 160, 90, multiline=True, wordWrap=True), x=x + 80, y=y + 60),
        child(name="shine", inline=shine(), x=CX, y=380, mouseEnabled=False),
        child(name="shoeArea", inline=sprite(), x=CX, y=380),
        child(name="btnOk", inline=pill_button(200, 84, MINT, MINT_DARK, icon_check(16, -56), "OK"),
              x=CX, y=y + h),
        child(name="btnSpeak", inline=speak_button(), x=x + w - 46, y=y + 56),
    ])


# ---------------------------------------------------------------- the account window

# The adult's window of an online club: up to four fields (a label over a box the typed
# text goes in), a line for what the server said, and the buttons of every step; the code
# shows the fields and buttons of the step it is in and lays the buttons out in a row.
AX, AY, AW, AH = CX - 380, 40, 760, 560
FIELD_W, FIELD_H = 520, 54
FIELD_X, FIELD_Y0, FIELD_STEP = CX - FIELD_W / 2, AY + 100, 90


def account_field():
    box = [round_rect(3, 5, FIELD_W, FIELD_H, 18, fill(0x7A2A55, 0.15)),
           round_rect(0, 0, FIELD_W, FIELD_H, 18, fill(0xFFF8FC), (4, PINK))]
    focus = [round_rect(-5, -5, FIELD_W + 10, FIELD_H + 10, 22, None, (5, YELLOW))]
    return sprite(children=[
        child(name="label", inline=text("", 22, PINK_DARK, True, "left", FIELD_W, 33), x=6, y=-33),
        child(name="box", inline=shape(*box)),
        child(name="focus", inline=shape(*focus), mouseEnabled=False, visible=False),
    ])


def window_account():
    art = card(AX, AY, AW, AH, PINK) + icon_badge("heart", CX, AY, 46, PINK, PINK_DARK)
    kids = [child(name="card", inline=shape(*art)),
            child(name="title", inline=text("Conta do clube", 34, PINK_DARK, True, "center", AW - 180, 48),
                  x=AX + 90, y=AY + 40),
            child(name="btnSpeak", inline=speak_button(), x=AX + AW - 52, y=AY + 52)]
    for i in range(4):
        kids.append(child(name="field%d" % (i + 1), inline=account_field(), x=FIELD_X,
                          y=FIELD_Y0 + 30 + FIELD_STEP * i))
    kids.append(child(name="winMsg", inline=text("", 24, INK, True, "center", AW - 100, 58, multiline=True,
                                                 wordWrap=True), x=AX + 50, y=AY + AH - 98))
    buttons = [("btnEnter", "Entrar", MINT, MINT_DARK),
               ("btnCreate", "Criar conta", LILAC, LILAC_DARK),
               ("btnForgot", "Esqueci a senha", SKY, SKY_DARK),
               ("btnSend", "Enviar", MINT, MINT_DARK),
               ("btnRetry", "Tentar de novo", MINT, MINT_DARK),
               ("btnBack", "Voltar", SKY, SKY_DARK),
               ("btnLater", "Agora não", ORANGE, ORANGE_DARK)]
    for name, label, body, dark in buttons:
        kids.append(child(name=name, inline=word_button(226, 78, body, dark, label), x=CX, y=AY + AH))
    return sprite(children=kids)


def word_button(w, h, body, dark, label):
    """A pill with its words across the whole of it (the account window's longer words)."""
    size = 25
    words = outlined_text("label", label, size, WHITE, dark, -w / 2 + 12, -size * 0.72, w - 24, "center", 2.5)
    return button(glossy_pill(w, h, body, dark), [round_rect(-w / 2, -h / 2, w, h + 6, h / 2, fill(0))], words)


def sync_cloud():
    """A small cloud with an arrow up: saves wait for the server. Not a control."""
    puffs = [circle(-14, 4, 14, fill(WHITE), (3, SKY_DARK)), circle(4, -6, 18, fill(WHITE), (3, SKY_DARK)),
             circle(20, 4, 13, fill(WHITE), (3, SKY_DARK)), round_rect(-26, 2, 58, 16, 8, fill(WHITE)),
             circle(-14, 4, 11, fill(WHITE)), circle(4, -6, 15, fill(WHITE)), circle(20, 4, 10, fill(WHITE)),
             path("M 3 12 L 3 -6 M -4 1 L 3 -7 L 10 1", None, (4, SKY_DARK))]
    return shape(*puffs)


# ---------------------------------------------------------------- result window

# The card starts below the HUD's strip of counters (which ends at y = 90 with its
# shadow), so that the count-up after the stars is seen in full.
RX, RY, RW, RH = CX - 380, 114, 760, 506
STARS_Y = RY + 94
FRAMES_Y, FRAME_W, FRAME_H = RY + 316, 226, 226
EXPECTED_X, RESULT_X = CX - 152, CX + 152


def star_x(i):
    """The centre of star i (1..5) inside the star viewer."""
    return (i - 3) * STAR_SPACING


def star_reveal(n):
    """Stars 1..n come up one after the other, passing "star1".."starN"; then it stops."""
    last = STAR_FIRST + STAR_STEP * (n - 1) + STAR_TAIL
    labels, kids = {}, []
    for i in range(1, n + 1):
        f0 = STAR_FIRST + STAR_STEP * (i - 1)
        labels["star%d" % i] = f0
        x = star_x(i)
        sparks = []
        for k in range(8):
            a = math.radians(k * 45 + 22)
            sparks.append(circle(58 * math.cos(a), 58 * math.sin(a), 7, fill((YELLOW, PINK, MINT, SKY)[k % 4])))
        kids.append(child(name="spark%d" % i, inline=shape(*sparks), x=x, frames=[f0, min(last, f0 + 10)],
                          mouseEnabled=False, keyframes=[{"frame": f0, "scale": 0.4, "alpha": 1, "tween": True},
                                                         {"frame": f0 + 10, "scale": 1.5, "alpha": 0}]))
        kids.append(child(name="star%d" % i, inline=shape(*star_art(0, 0, STAR_R)), x=x, frames=[f0, last],
                          keyframes=[{"frame": f0, "scale": 0.2, "rotation": -60, "alpha": 0.5, "tween": True},
                                     {"frame": f0 + 4, "scale": 1.35, "rotation": 10, "alpha": 1, "tween": True},
                                     {"frame": f0 + 7, "scale": 1, "rotation": 0}]))
    return clip(last, labels=labels, actions=[stop(last)], children=kids)


def star_viewer():
    """Frame N shows N stars; its first child is the reveal of those N stars."""
    return clip(5, labels={"stars%d" % n: n for n in range(1, 6)}, actions=[stop(n) for n in range(1, 6)],
                children=[child(name="reveal", cls="StarReveal%d" % n, frames=n) for n in range(1, 6)])


def frame_art(tag, body, dark):
    """A picture frame centred on the origin, with a tag above that says whose picture it is."""
    w, h = FRAME_W, FRAME_H
    items = [round_rect(-w / 2 + 3, -h / 2 + 8, w, h, 30, fill(0x7A2A55, 0.2)),
             round_rect(-w / 2, -h / 2, w, h, 30, fill(WHITE), (6, dark)),
             round_rect(-w / 2 + 14, -h / 2 + 14, w - 28, h - 28, 22, fill(0xFFF7FB))]
    ty = -h / 2
    items += [round_rect(-64, ty - 26, 128, 46, 23, fill(body), (4, dark))]
    if tag == "wish":
        # A thought bubble with a heart: what the friend would like.
        items += [ellipse(-50, ty - 20, 34, 28, fill(WHITE)), circle(-56, ty + 12, 4, fill(WHITE)),
                  heart(-33, ty - 6, 9, PINK)]
    else:
        items += star_art(-40, ty - 4, 15)
    return items


def compare_frame(tag, body, dark, label, delay, with_verdict=False):
    """A comparison frame: its `frame` pops in (invisible on frame 1, so a frame stopped at
    once stays unseen) and holds `placeItem`, where the code puts a picture."""
    inner = [child(name="art", inline=shape(*frame_art(tag, body, dark))),
             child(inline=text(label, 22, WHITE, True, "center", 110), x=-30, y=-FRAME_H / 2 - 18),
             child(name="placeItem", inline=sprite())]
    # Not scale 0: a singular transform is of no use and hides nothing that alpha 0 does not.
    pop = [{"frame": 1, "scale": 0.3, "alpha": 0, "tween": True}]
    if delay:
        pop.append({"frame": 1 + delay, "scale": 0.3, "alpha": 0, "tween": True})
    pop += [{"frame": 7 + delay, "scale": 1.08, "alpha": 1, "tween": True}, {"frame": 10 + delay, "scale": 1}]
    kids = [child(name="frame", inline=sprite(children=inner), keyframes=pop)]
    if with_verdict:
        kids.append(child(name="positive", cls="ResultVerdict", x=FRAME_W / 2 - 18, y=-FRAME_H / 2 + 18))
    return clip(10 + delay, actions=[stop(10 + delay)], children=kids)


def verdict():
    """Frame 1: right (a happy green check); frame 2: wrong (an orange cross)."""
    def badge(body, dark, icon):
        return shape(circle(0, 4, 36, fill(dark)), circle(0, 0, 36, fill(WHITE), (4, dark)),
                     circle(0, 0, 29, fill(body)), *icon, ellipse(-20, -26, 26, 12, fill(WHITE, 0.45)))
    pop = [{"frame": 1, "scale": 0.3, "tween": True}, {"frame": 5, "scale": 1.2, "tween": True}, {"frame": 8, "scale": 1}]
    right = clip(8, actions=[stop(8)], children=[child(name="badge", inline=badge(MINT, MINT_DARK, icon_check(13)),
                                                       keyframes=pop)])
    wrong = clip(8, actions=[stop(8)], children=[child(name="badge", inline=badge(ORANGE, ORANGE_DARK,
                                                                                   icon_cross(11)), keyframes=pop)])
    return clip(2, labels={"right": 1, "wrong": 2}, actions=[stop(1), stop(2)], children=[
        child(name="right", inline=right, frames=1), child(name="wrong", inline=wrong, frames=2)])


def window_result():
    art = card(RX, RY, RW, RH, PINK)
    ribbon = [polygon([(CX - 220, RY - 8), (CX - 250, RY + 22), (CX - 220, RY + 52), (CX + 220, RY + 52),
                       (CX + 250, RY + 22), (CX + 220, RY - 8)], fill(PINK_DARK)),
              round_rect(CX - 200, RY - 20, 400, 74, 34, fill(PINK), (5, WHITE)),
              round_rect(CX - 180, RY - 12, 360, 16, 8, fill(WHITE, 0.4))]
    star_back = [round_rect(CX - 290, STARS_Y - 56, 580, 112, 56, fill(0xFFF2F8), (4, 0xF7B6D4))]
    for i in range(1, 6):
        star_back += slot_star(CX + star_x(i), STARS_Y, STAR_R)
    stars_line = []
    for k in range(29):
        stars_line.append(circle(CX - 280 + k * 20, STARS_Y + 72, 4 if k % 2 else 5.5,
                                 fill((PINK, YELLOW, MINT, SKY, LILAC)[k % 5])))
    pink_back = [round_rect(RX + 40, FRAMES_Y - 144, RW - 80, 280, 34, fill(0xFFD9EA), (4, 0xF7B6D4))]
    # An arrow from the wish to the child's work.
    pink_back += [polygon([(CX - 14, FRAMES_Y - 18), (CX + 12, FRAMES_Y), (CX - 14, FRAMES_Y + 18)], fill(PINK),
                          (6, PINK))]
    # The holder of a single picture draws its own round backdrop, so that it shows only
    # with its picture.
    show_back = [circle(0, 0, 138, fill(0xFFF2F8), (5, 0xF7B6D4))]
    return sprite(children=[
        child(name="card", inline=shape(*art)),
        child(name="showFrame", inline=sprite(graphics=show_back), x=CX, y=FRAMES_Y),
        child(name="pinkBack", inline=shape(*pink_back)),
        child(name="expectedFrame", inline=compare_frame("wish", LILAC, LILAC_DARK, "Pedido", 0),
              x=EXPECTED_X, y=FRAMES_Y),
        child(name="resultFrame", inline=compare_frame("mine", PINK, PINK_DARK, "Você", 4), x=RESULT_X, y=FRAMES_Y),
        child(name="expectedFrame2", inline=compare_frame("wish", LILAC, LILAC_DARK, "Pedido", 0, True),
              x=EXPECTED_X, y=FRAMES_Y),
        child(name="resultFrame2", inline=compare_frame("mine", PINK, PINK_DARK, "Você", 4), x=RESULT_X,
              y=FRAMES_Y),
        child(name="ribbon", inline=shape(*ribbon)),
        *outlined_text("title", "Muito bem!", 38, WHITE, PINK_DARK, CX - 200, RY - 12, 400, thickness=2.5),
        child(name="starBackground", inline=shape(*star_back)),
        child(name="starsLine", inline=shape(*stars_line)),
        child(name="starViewer", cls="StarViewer", x=CX, y=STARS_Y),
        child(name="saveAlbum", inline=round_button(42, SKY, SKY_DARK, icon_camera(42)), x=RX + RW, y=FRAMES_Y),
        child(name="back", inline=round_button(46, PINK, PINK_DARK, icon_home(46)), x=CX - 200, y=RY + RH),
        child(name="next", inline=round_button(46, MINT, MINT_DARK, icon_replay(46)), x=CX + 200, y=RY + RH),
        child(name="btnSpeak", inline=speak_button(), x=CX + 290, y=RY + 22),
    ])


# ---------------------------------------------------------------- the dress-up shop

DRESS_THUMB, DRESS_STEP, DRESS_STRIP_X = 68, 74.4, 646
DRESS_ROWS = (("Acessorios", "acc", 128), ("Vestidos", "shi", 220), ("Calcas", "pan", 312),
              ("Sapatos", "sho", 404))
MIRROR_X, MIRROR_Y, MIRROR_W, MIRROR_H = 100, 92, 370, 548
MIRROR_AVATAR = (285, 410)
DRESS_PALETTE_X, DRESS_PALETTE_Y, DRESS_SWATCHES, DRESS_SWATCH_STEP = 566, 598, 8, 48
EFFECT_LIT, EFFECT_LAST = 10, 18
GOLD, GOLD_DARK = 0xFFC93C, 0xC98A12


def mirror_glass_path(inset):
    """The mirror's arched outline: a round top over straight sides and soft lower corners."""
    x0, y0 = MIRROR_X + inset, MIRROR_Y + inset
    x1, y1 = MIRROR_X + MIRROR_W - inset, MIRROR_Y + MIRROR_H - inset
    r = (x1 - x0) / 2
    c = 30 - inset * 0.4
    return ("M {x0} {ya} A {r} {r} 0 0 1 {x1} {ya} L {x1} {yb} Q {x1} {y1} {xb} {y1} L {xa} {y1} "
            "Q {x0} {y1} {x0} {yb} Z").format(x0=x0, x1=x1, ya=y0 + r, yb=y1 - c, y1=y1, xa=x0 + c, xb=x1 - c,
                                                r=r)


def mirror_bulbs():
    """Where the vanity bulbs sit around the frame."""
    cx, r = MIRROR_X + MIRROR_W / 2, MIRROR_W / 2 - 12
    top = MIRROR_Y + MIRROR_W / 2
    spots = [(cx + r * math.cos(math.radians(a)), top - r * math.sin(math.radians(a)))
             for a in (165, 135, 105, 75, 45, 15)]
    for y in (top + 90, top + 200, top + 310):
        spots += [(MIRROR_X + 12, y), (MIRROR_X + MIRROR_W - 12, y)]
    return spots


def mirror_art():
    frame = [path(mirror_glass_path(-6), fill(0x7A2A55, 0.22)),
             path(mirror_glass_path(0), linear([(0, PINK, 1), (255, PINK_DARK, 1)],
                                               (MIRROR_X, MIRROR_Y, MIRROR_W, MIRROR_H), 90), (5, PINK_DARK)),
             path(mirror_glass_path(24), linear([(0, 0xE6F6FF, 1), (150, 0xCFE9FB, 1), (255, 0xB9DDF6, 1)],
                                                (MIRROR_X, MIRROR_Y, MIRROR_W, MIRROR_H), 90), (4, WHITE)),
             # two glints across the glass (the floor goes with the character: window_dressup)
             polygon([(MIRROR_X + 70, MIRROR_Y + 150), (MIRROR_X + 110, MIRROR_Y + 110),
                      (MIRROR_X + 150, MIRROR_Y + 110), (MIRROR_X + 70, MIRROR_Y + 190)], fill(WHITE, 0.45)),
             polygon([(MIRROR_X + 60, MIRROR_Y + 230), (MIRROR_X + 170, MIRROR_Y + 120),
                      (MIRROR_X + 185, MIRROR_Y + 120), (MIRROR_X + 60, MIRROR_Y + 245)], fill(WHITE, 0.35))]
    for x, y in mirror_bulbs():
        frame += [circle(x, y + 2, 9, fill(PINK_DARK)), circle(x, y, 9, fill(0xFFF4E0), (2.5, WHITE))]
    return frame


def mirror_effect():
    """The light: the bulbs glow, a warm spot falls on the floor and sparkles twinkle. Frame 1
    is dark (the screen holds it there); played, it comes up to frame 10 and holds; frames 11 to
    18 put it out again."""
    glow = []
    for x, y in mirror_bulbs():
        glow += [circle(x, y, 22, radial([(0, 0xFFF2A8, 0.9), (255, 0xFFF2A8, 0)], (x - 22, y - 22, 44, 44))),
                 circle(x, y, 9, fill(0xFFF7C2), (2.5, GOLD))]
    ax, ay = MIRROR_AVATAR
    spot = [polygon([(ax - 60, MIRROR_Y + 200), (ax + 60, MIRROR_Y + 200), (ax + 150, ay + 24), (ax - 150, ay + 24)],
                    linear([(0, 0xFFF6C8, 0), (255, 0xFFF6C8, 0.55)], (ax - 150, MIRROR_Y + 200, 300, ay - MIRROR_Y - 176),
                           90))]
    ay += 40  # the sparkles gather where the shoes stand while the camera shows the feet
    sparkles = [polygon(star_points(x, y, r, r * 0.35, 4), fill(WHITE), (1.5, GOLD))
                for x, y, r in ((ax - 110, ay - 40, 13), (ax + 115, ay - 60, 10), (ax - 70, ay - 150, 8),
                                (ax + 90, ay - 190, 12), (ax, ay + 4, 9))]
    keys = [{"frame": 1, "alpha": 0}, {"frame": 2, "alpha": 0, "tween": True}, {"frame": EFFECT_LIT, "alpha": 1},
            {"frame": EFFECT_LIT + 1, "alpha": 1, "tween": True}, {"frame": EFFECT_LAST, "alpha": 0}]
    return clip(EFFECT_LAST, actions=[stop(EFFECT_LIT), stop(EFFECT_LAST)],
                children=[child(inline=shape(*spot, *glow, *sparkles), keyframes=keys, mouseEnabled=False)])


def category_badge(kind):
    """The round sign in front of each strip: what it holds, without words."""
    c = [circle(0, 3, 28, fill(LILAC_DARK, 0.35)), circle(0, 0, 28, fill(WHITE), (4, LILAC))]
    if kind == "acc":      # a bow
        c += [path("M 0 0 C -8 -14 -22 -14 -22 0 C -22 14 -8 14 0 0 Z", fill(PINK), (2.5, PINK_DARK)),
              path("M 0 0 C 8 -14 22 -14 22 0 C 22 14 8 14 0 0 Z", fill(PINK), (2.5, PINK_DARK)),
              circle(0, 0, 5, fill(PINK_DARK))]
    elif kind == "shi":    # a dress
        c += [path("M -7 -17 L 7 -17 L 9 -5 L 19 17 L -19 17 L -9 -5 Z", fill(SKY), (2.5, SKY_DARK)),
              path("M -9 -5 L 9 -5", None, (3, WHITE))]
    elif kind == "pan":    # trousers
        c += [path("M -13 -17 L 13 -17 L 15 18 L 4 18 L 0 -2 L -4 18 L -15 18 Z", fill(0x4383E4), (2.5, 0x2A5FAF))]
    else:                  # a shoe
        c += [path("M -19 2 L -19 -10 L -8 -10 Q -2 -2 8 -1 Q 20 1 20 9 L 20 12 L -19 12 Z", fill(ORANGE),
                   (2.5, ORANGE_DARK)), rect(-19, 8, 39, 4, fill(WHITE))]
    return c


def wardrobe_backdrop():
    bg = [rect(-BLEED, -BLEED, W + 2 * BLEED, H + 2 * BLEED,
               linear([(0, 0xFFEAF4, 1), (255, 0xEADFFF, 1)], (0, 0, W, H), 90))]
    # wallpaper stripes
    for k in range(-4, 30):
        bg.append(rect(k * 48, -BLEED, 22, H + 2 * BLEED, fill(WHITE, 0.28)))
    for k, (x, y, r) in enumerate(((40, 600, 26), (1050, 520, 20), (520, 36, 14), (495, 560, 12), (30, 250, 16))):
        bg.append(polygon(star_points(x, y, r, r * 0.45), fill((YELLOW, WHITE, PINK)[k % 3], 0.6)))
    # the shop's counter: a panel under a striped awning
    px, py, pw, ph = 512, 104, 566, 396
    bg += [round_rect(px + 4, py + 10, pw, ph, 36, fill(0x7A2A55, 0.2)),
           round_rect(px, py, pw, ph, 36, fill(WHITE, 0.92), (6, LILAC))]
    aw = pw + 20
    n = 11
    step = aw / n
    for k in range(n):
        x = px - 10 + k * step
        colour = PINK if k % 2 == 0 else WHITE
        bg.append(path("M {a} {t} L {b} {t} L {b} {m} A {r} {r} 0 0 1 {a} {m} Z".format(
            a=round(x, 2), b=round(x + step, 2), t=py - 22, m=py + 6, r=round(step / 2, 2)), fill(colour), (3, PINK_DARK)))
    bg.append(round_rect(px - 16, py - 32, aw + 12, 16, 8, fill(PINK_DARK)))
    # rails behind each strip
    for _, _, y in DRESS_ROWS:
        bg.append(round_rect(DRESS_STRIP_X - 8, y - 6, DRESS_STEP * 5 + 10, DRESS_THUMB + 12, 22, fill(LILAC, 0.14)))
    return bg


def icon_zoom_out(r):
    s = r * 0.5
    return [circle(-s * 0.15, -s * 0.15, s * 0.75, fill(WHITE, 0.25), (s * 0.26, WHITE)),
            path("M {a} {a} L {b} {b}".format(a=round(s * 0.4, 2), b=round(s * 1.0, 2)), None, (s * 0.34, WHITE)),
            path("M {a} {c} L {b} {c}".format(a=round(-s * 0.5, 2), b=round(s * 0.2, 2), c=round(-s * 0.15, 2)), None,
                 (s * 0.22, WHITE))]


def window_dressup():
    kids = [child(name="fundo", inline=shape(*wardrobe_backdrop()), mouseEnabled=False)]
    ax, ay = MIRROR_AVATAR
    mirror = [child(name="moldura", inline=shape(*mirror_art()), mouseEnabled=False),
              child(name="vidro", inline=clip(graphics=[path(mirror_glass_path(24), fill(WHITE))])),
              # The character's place holds the floor she stands on, zoomed along with her.
              child(name="posicaoAvatar", inline=sprite(children=[
                  child(name="chao", inline=shape(ellipse(-120, -22, 240, 44, fill(LILAC, 0.25))),
                        mouseEnabled=False)]), x=ax, y=ay, mask="vidro"),
              child(name="effect", inline=mirror_effect(), mouseEnabled=False),
              child(inline=shape(round_rect(MIRROR_X + 45, MIRROR_Y + 8, MIRROR_W - 90, 52, 26, fill(PINK), (4, WHITE)),
                                 round_rect(MIRROR_X + 60, MIRROR_Y + 14, MIRROR_W - 120, 14, 7, fill(WHITE, 0.35))),
                    mouseEnabled=False)]
    kids.append(child(name="mirror", inline=sprite(children=mirror)))
    kids.append(child(name="avatarNome", inline=text("Menina", 30, WHITE, True, "center", MIRROR_W - 100, 44),
                      x=MIRROR_X + 50, y=MIRROR_Y + 12, mouseEnabled=False))
    for name, kind, y in DRESS_ROWS:
        kids.append(child(name="icone" + name, inline=shape(*category_badge(kind)), x=548, y=y + DRESS_THUMB / 2,
                          mouseEnabled=False))
        kids.append(child(name="quadrados" + name, inline=sprite(), x=DRESS_STRIP_X, y=y))
        kids.append(child(name="mascara" + name, inline=clip(graphics=[
            # Five whole cards with their strokes and padlocks, ending in the gap before the sixth.
            rect(-3, -6, DRESS_STEP * 5 - (DRESS_STEP - DRESS_THUMB) / 2 + 3, DRESS_THUMB + 18, fill(WHITE))]),
            x=DRESS_STRIP_X, y=y))
        tag = {"acc": "Acc", "shi": "Shi", "pan": "Pan", "sho": "Sho"}[kind]
        kids.append(child(name="ant" + tag, inline=round_button(26, PINK, PINK_DARK, arrow_icon(-1)),
                          x=DRESS_STRIP_X - 36, y=y + DRESS_THUMB / 2))
        kids.append(child(name="prox" + tag, inline=round_button(26, PINK, PINK_DARK, arrow_icon(1)),
                          x=DRESS_STRIP_X + DRESS_STEP * 5 + 30, y=y + DRESS_THUMB / 2))
    palette = [child(name="fundo", inline=shape(round_rect(-34, -34, DRESS_SWATCH_STEP * (DRESS_SWATCHES - 1) + 68, 68,
                                                           34, fill(WHITE), (4, PINK))), mouseEnabled=False)]
    for i in range(1, DRESS_SWATCHES + 1):
        x = (i - 1) * DRESS_SWATCH_STEP
        # The ring and the gloss belong to the press area, so an unused slot vanishes whole.
        palette.append(child(name="_%d" % i, inline=shape(circle(x, 0, 19, fill(0xF2EDE8))), mouseEnabled=False))
        palette.append(child(name="c%d" % i, inline=sprite([circle(0, 0, 25, fill(WHITE, 0.01)),
                                                            circle(0, 0, 20, None, (3, WHITE)),
                                                            circle(0, 0, 22.5, None, (2, 0x000000, 0.15)),
                                                            ellipse(-11, -14, 22, 9, fill(WHITE, 0.45))],
                                                           buttonMode=True), x=x))
    palette.append(child(name="mPicker", inline=shape(circle(0, 0, 24, None, (5, PINK_DARK)),
                                                       circle(0, 0, 28, None, (3, WHITE))), mouseEnabled=False))
    kids.append(child(name="pallete", inline=sprite(children=palette), x=DRESS_PALETTE_X, y=DRESS_PALETTE_Y))
    kids.append(child(name="zoomOut", inline=round_button(32, SKY, SKY_DARK, icon_zoom_out(32)),
                      x=MIRROR_X + 62, y=MIRROR_Y + MIRROR_H - 60))
    kids.append(child(name="saveAlbum", inline=round_button(32, YELLOW, YELLOW_DARK, icon_camera(32)),
                      x=MIRROR_X + MIRROR_W - 62, y=MIRROR_Y + MIRROR_H - 60))
    kids.append(child(name="back", inline=round_button(32, ORANGE, ORANGE_DARK, arrow_icon(-1, 32)),
                      x=48, y=628))
    kids.append(child(name="finalizar", inline=round_button(46, MINT, MINT_DARK, icon_check(20)), x=1012, y=598))
    return clip(1, actions=[stop(1)], children=kids)


def arrow_icon(direction, r=26):
    s = r * 0.42
    tri = [(-s * 0.7 * direction, -s), (s * 0.9 * direction, 0), (-s * 0.7 * direction, s)]
    return [polygon(tri, fill(WHITE), (r * 0.18, WHITE))]


def thumb_dress():
    """A shop thumbnail: the card, the art, and the lock: a veil, a padlock and either the
    price in stars (on sale) or a medal (won by playing)."""
    t = DRESS_THUMB
    card_art = [round_rect(0, 3, t, t, 16, fill(PINK_DARK, 0.35)),
                round_rect(0, 0, t, t, 16, fill(WHITE), (3, PINK)),
                round_rect(7, 5, t - 14, 13, 6, fill(PINK_PALE, 0.8))]
    padlock = [round_rect(-9, -13, 18, 20, 9, None, (4, GOLD_DARK)),
               round_rect(-13, -4, 26, 20, 6, fill(GOLD), (2.5, GOLD_DARK)),
               circle(0, 4, 3.5, fill(GOLD_DARK)), rect(-1.5, 5, 3, 6, fill(GOLD_DARK)),
               ellipse(-10, -2, 10, 5, fill(WHITE, 0.5))]
    price_tag = [child(inline=shape(round_rect(-30, -11, 60, 24, 12, fill(YELLOW), (2.5, YELLOW_DARK)),
                                    *star_art(-17, 1, 9))),
                 child(name="priceText", inline=text("0", 17, 0x8A4B00, True, "center", 38, 24), x=-8, y=-11)]
    medal = [path("M -8 -16 L -2 -4 L 2 -4 L 8 -16", None, (5, SKY_DARK)),
             circle(0, 4, 11, fill(GOLD), (2.5, GOLD_DARK)),
             polygon(star_points(0, 4, 7, 3), fill(WHITE))]
    lock = [child(name="veu", inline=shape(round_rect(0, 0, t, t, 16, fill(WHITE, 0.35)))),
            child(name="cadeado", inline=shape(*padlock), x=t - 12, y=11),
            child(name="priceTag", inline=sprite(children=price_tag), x=t / 2, y=t - 4),
            child(name="prize", inline=shape(*medal), x=12, y=t - 14)]
    return clip(children=[child(name="fundo", inline=shape(*card_art)),
                          child(name="snapShirt", inline=sprite(), x=t / 2, y=t / 2, scale=1.2),
                          child(name="lock", inline=sprite(children=lock))])


def classes():
    out = {
        "WindowLoginMobile": window_login(),
        "WindowCredit": window_credit(),
        "WindowHUD": window_hud(),
        "WindowHUD2": window_hud2(),
        "WindowMessage": window_message(False),
        "WindowMessageError": window_message(True),
        "WindowConfirm": window_confirm(),
        "WindowAccount": window_account(),
        "WindowUnlock": window_unlock(),
        "WindowResult": window_result(),
        "StarViewer": star_viewer(),
        "ResultVerdict": verdict(),
        "WindowDressup": window_dressup(),
        "btnThumbDressSelect": thumb_dress(),
    }
    for n in range(1, 6):
        out["StarReveal%d" % n] = star_reveal(n)
    return out
