"""The nail game's library: the manicure table window (frame 1 in the salon, with the
friend and her thought balloon; frame 2 at home, with the photo button), the pair of hands
with ten nails, the folding colour and decoration panels, the dryer, remover and brush
cursors, the result picture of the comparison and every decoration of the catalogue.

A pair of hands ("HandSet") is drawn from one left hand and its mirror image. Its nails
are numbered on screen from left to right: the left hand's little finger is nail 1, its
thumb nail 5, the right hand's thumb nail 6 and its little finger nail 10. The nails are
drawn black: the code tints them with a colour offset, which turns the black exactly into
the polish colour and keeps the white shine above it light.
"""

import math

from libgen import (child, circle, clip, ellipse, fill, linear, path, polygon, radial, rect,
                    round_rect, shape, sprite, star_points, stop, text)
from worldart import (LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SKY,
                      SKY_DARK, WHITE, YELLOW, YELLOW_DARK, heart, sparkle)

LIBRARY = "assets/nailartLibrary"

W, H, BLEED = 1088, 680, 200
NEUTRAL = 0xF2D3C0
LINE = (2.4, 0x000000, 0.2)

# One left hand, wrist at the origin, fingers up: (name, base x, base y, length, width,
# rotation in degrees), from the little finger to the thumb.
# The fingers fan out a little, as a hand laid down for a manicure does, so that each
# nail's press area keeps room from its neighbours.
FINGERS = [("pinky", -90, -146, 86, 42, -14), ("ring", -42, -168, 112, 46, -5),
           ("middle", 10, -172, 124, 48, 0), ("index", 62, -164, 112, 46, 7),
           ("thumb", 104, -74, 88, 50, 48)]
HAND_GAP = 178       # each hand's wrist lies this far from the pair's centre
NAIL_W, NAIL_H = 0.74, 0.56   # the nail's share of the finger's width and length


def rnd(v):
    return round(v, 2)


def along(x, y, rotation, d):
    """The point d units along a finger rotated by `rotation` from (x, y) upwards."""
    a = math.radians(rotation)
    return x + d * math.sin(a), y - d * math.cos(a)


def nail_places():
    """(x, y, rotation, scale) of the ten nails in the pair's coordinates, nail 1 first."""
    left = []
    for name, bx, by, length, width, rot in FINGERS:
        tx, ty = along(bx, by, rot, length - width * 0.62)
        left.append((tx - HAND_GAP, ty, rot, width / 48))
    right = [(-x, y, -r, s) for x, y, r, s in reversed(left)]
    return left + right


# ---------------------------------------------------------------- hands

def finger_figure(length, width):
    return round_rect(-width / 2, -length, width, length + 20, width / 2)


def hand_parts(sx):
    """The skin figures of one hand (sx = 1 left, -1 mirrored), as placed children."""
    kids = [child(inline=shape(path("M -104 0 L -100 -110 C -98 -176 116 -176 118 -110 L 112 0 Z",
                                    fill(NEUTRAL))), scaleX=sx)]
    for name, bx, by, length, width, rot in FINGERS:
        kids.append(child(inline=shape(dict(finger_figure(length, width), fill=fill(NEUTRAL))),
                          x=rnd(sx * bx), y=by, rotation=rnd(sx * rot)))
    return kids


def hand_lines(sx):
    kids = [child(inline=shape(path("M -104 0 L -100 -110 C -98 -176 116 -176 118 -110 L 112 0", None, LINE)),
                  scaleX=sx)]
    for name, bx, by, length, width, rot in FINGERS:
        k = [dict(finger_figure(length, width), stroke={"width": LINE[0], "color": "0x000000", "alpha": 0.2}),
             path("M %s %s Q 0 %s %s %s" % (rnd(-width * 0.28), rnd(-length * 0.28), rnd(-length * 0.24),
                                           rnd(width * 0.28), rnd(-length * 0.28)), None, (2, 0x000000, 0.12))]
        kids.append(child(inline=shape(*k), x=rnd(sx * bx), y=by, rotation=rnd(sx * rot)))
    return kids


def hand_shade(sx):
    # A soft light on the back of the hand and a rosy tint on the knuckles.
    return [child(inline=shape(ellipse(-70, -150, 120, 60, fill(WHITE, 0.18)),
                               ellipse(-50, -24, 130, 24, fill(0x000000, 0.05))), scaleX=sx)]


def hand_set():
    kids = [child(name="shadowL", inline=shape(ellipse(-110, -20, 220, 40, fill(0x000000, 0.08))), x=-HAND_GAP),
            child(name="shadowR", inline=shape(ellipse(-110, -20, 220, 40, fill(0x000000, 0.08))), x=HAND_GAP),
            child(name="skinL", inline=sprite(children=hand_parts(1)), x=-HAND_GAP),
            child(name="skinR", inline=sprite(children=hand_parts(-1)), x=HAND_GAP),
            child(name="linesL", inline=sprite(children=hand_lines(1) + hand_shade(1)), x=-HAND_GAP,
                  mouseEnabled=False),
            child(name="linesR", inline=sprite(children=hand_lines(-1) + hand_shade(-1)), x=HAND_GAP,
                  mouseEnabled=False)]
    places = nail_places()
    for n, (x, y, r, s) in enumerate(places, 1):
        kids.append(child("NailPolish", "nail%d" % n, x=rnd(x), y=rnd(y), rotation=rnd(r), scale=rnd(s)))
    kids.append(child(name="texture_extra", inline=sprite(children=[
        child(name="place_%d" % n, inline=sprite(), x=rnd(x), y=rnd(y), rotation=rnd(r), scale=rnd(s * 0.9))
        for n, (x, y, r, s) in enumerate(places, 1)]), mouseEnabled=False))
    for n, (x, y, r, s) in enumerate(places, 1):
        kids.append(child("NailGloss", "detail%d" % n, x=rnd(x), y=rnd(y), rotation=rnd(r), scale=rnd(s),
                          mouseEnabled=False))
    for n, (x, y, r, s) in enumerate(places, 1):
        kids.append(child("NailGlow", "glow%d" % n, x=rnd(x), y=rnd(y), mouseEnabled=False))
    for n, (x, y, r, s) in enumerate(places, 1):
        # Upright, so that its box on the stage stays as narrow as the nails lie apart.
        kids.append(child(name="click%d" % n, inline=sprite(buttonMode=True, graphics=[
            round_rect(-26, -36, 52, 72, 24, fill(0xFFFFFF, 0.001))]), x=rnd(x), y=rnd(y)))
    return clip(children=kids)


def nail_polish():
    """Frame 1 a neat nail, frame 2 smudged (decorated while wet)."""
    w, h = 48 * NAIL_W, 86 * NAIL_H * 1.15
    neat = [path("M {l} {b} L {l} {m} Q {l} {t} 0 {t} Q {r} {t} {r} {m} L {r} {b} Q 0 {bb} {l} {b} Z".format(
        l=rnd(-w / 2), r=rnd(w / 2), b=rnd(h * 0.45), m=rnd(-h * 0.1), t=rnd(-h * 0.6), bb=rnd(h * 0.6)),
                 fill(0x000000)),
            round_rect(-w / 2 + 4, -h * 0.42, 6, h * 0.6, 3, fill(WHITE, 0.35))]
    smudge = [path("M -20 14 C -24 -6 -22 -26 -8 -30 C 4 -34 20 -26 19 -10 C 26 -4 24 10 18 16 "
                   "C 12 24 -4 18 -10 24 C -16 28 -22 22 -20 14 Z", fill(0x000000)),
              circle(20, 22, 4, fill(0x000000)), circle(-22, -20, 3, fill(0x000000)),
              path("M -12 -14 Q -2 -8 8 -16", None, (3, WHITE, 0.3))]
    return clip(2, labels={"normal": 1, "smudged": 2}, actions=[stop(1), stop(2)], children=[
        child(name="esmalte", inline=shape(*neat), frames=1),
        child(name="borrado", inline=shape(*smudge), frames=2)])


def nail_gloss():
    """The glossy finish of a dried nail; its opacity is the drying progress."""
    return clip(children=[child(name="brilho", inline=shape(
        path("M -10 -18 Q -4 -26 6 -24", None, (4, WHITE, 0.85)),
        round_rect(-13, -12, 5, 20, 2.5, fill(WHITE, 0.6)),
        sparkle(9, -14, 6, WHITE)))])


def nail_glow():
    """Plays once when a nail is dry: a ring of sparkles bursts out and fades; it rests on
    its empty first frame."""
    rays = []
    for k in range(8):
        a = math.radians(k * 45)
        rays.append(child(inline=shape(sparkle(0, 0, 9 if k % 2 else 12, WHITE if k % 2 else 0xFFF6B0)),
                          keyframes=[{"frame": 2, "x": rnd(14 * math.cos(a)), "y": rnd(14 * math.sin(a)),
                                      "alpha": 1, "tween": True},
                                     {"frame": 16, "x": rnd(48 * math.cos(a)), "y": rnd(48 * math.sin(a)),
                                      "alpha": 0}]))
    ring = child(inline=shape(circle(0, 0, 30, None, (5, WHITE))), keyframes=[
        {"frame": 2, "scale": 0.5, "alpha": 0.9, "tween": True}, {"frame": 12, "scale": 1.5, "alpha": 0}])
    # The ring and the rays are the clip's own children, which its timeline moves.
    for part in [ring] + rays:
        part["frames"] = [2, 16]
    return clip(16, labels={"idle": 1, "shine": 2}, actions=[stop(1)], children=[ring] + rays)


# ---------------------------------------------------------------- decorations

def decorations():
    d = {}

    def deco(name, *items):
        d[name] = clip(children=[child(name="arte", inline=shape(*items))])

    deco("DecorCoracao", heart(0, 0, 12, 0xFF3F7F, WHITE), circle(-5, -6, 2.5, fill(WHITE, 0.8)))
    deco("DecorEstrela", polygon(star_points(0, 0, 14, 6), fill(YELLOW), (2, WHITE)),
         circle(-3, -4, 2, fill(WHITE, 0.8)))
    petals = [circle(rnd(8 * math.cos(math.radians(k * 72))), rnd(8 * math.sin(math.radians(k * 72))), 6,
                     fill(WHITE), (1.5, 0xFFB3CF)) for k in range(5)]
    deco("DecorFlor", *petals, circle(0, 0, 4.5, fill(YELLOW)))
    deco("DecorBolinhas", *[circle(x, y, 3.6, fill(WHITE)) for x, y in
                            ((-7, -12), (6, -8), (-4, 2), (8, 6), (-8, 12), (3, 16), (0, -20))])
    deco("DecorListras", *[path("M -14 %d L 14 %d" % (y, y - 8), None, (4, WHITE, 0.95)) for y in (-12, 0, 12)])
    deco("DecorLua", path("M 4 -14 A 14 14 0 1 0 10 10 A 11 11 0 1 1 4 -14 Z", fill(0xFFF1A8), (2, YELLOW_DARK)),
         sparkle(10, -10, 4, WHITE))
    deco("DecorBorboleta", ellipse(-15, -12, 15, 14, fill(SKY), (1.5, WHITE)),
         ellipse(0, -12, 15, 14, fill(SKY), (1.5, WHITE)),
         ellipse(-12, 0, 12, 11, fill(LILAC), (1.5, WHITE)), ellipse(0, 0, 12, 11, fill(LILAC), (1.5, WHITE)),
         round_rect(-2, -12, 4, 24, 2, fill(0x4A2E40)))
    deco("DecorLaco", path("M 0 0 L -15 -9 L -15 9 Z", fill(0xFF3F7F), (2, WHITE)),
         path("M 0 0 L 15 -9 L 15 9 Z", fill(0xFF3F7F), (2, WHITE)), circle(0, 0, 4, fill(WHITE)))
    deco("DecorBrilho", sparkle(0, 0, 14, WHITE), sparkle(-9, 11, 6, 0xFFF6B0), sparkle(10, -11, 5, WHITE))
    deco("DecorArcoIris", *[path("M {0} 6 A {1} {1} 0 0 1 {1} 6".format(-(13 - k * 3), 13 - k * 3), None, (3.2, c))
                            for k, c in enumerate((0xFF5F5F, YELLOW, MINT, SKY))])
    deco("DecorDiamante", polygon([(-12, -4), (-6, -12), (6, -12), (12, -4), (0, 13)], fill(0xBDEBFF), (2, WHITE)),
         polygon([(-6, -4), (0, -12), (6, -4), (0, 13)], fill(WHITE, 0.6)))
    deco("DecorNota", ellipse(-12, 4, 12, 9, fill(0x3A2A48)), rect(-2, -14, 3, 22, fill(0x3A2A48)),
         path("M -1 -14 Q 8 -12 10 -4", None, (3.5, 0x3A2A48)), circle(-8, 6, 1.6, fill(WHITE, 0.6)))
    deco("DecorMorango", path("M 0 14 C -16 4 -12 -10 0 -8 C 12 -10 16 4 0 14 Z", fill(0xFF3B4F), (1.5, WHITE)),
         polygon([(-7, -9), (0, -14), (7, -9), (0, -6)], fill(MINT_DARK)),
         *[circle(x, y, 1.2, fill(0xFFF1A8)) for x, y in ((-4, -2), (3, -1), (-1, 4), (5, 5), (-5, 6))])
    deco("DecorGatinho", circle(0, 2, 11, fill(WHITE), (1.5, 0xC4789E)),
         polygon([(-10, -4), (-9, -14), (-3, -8)], fill(WHITE), (1.5, 0xC4789E)),
         polygon([(10, -4), (9, -14), (3, -8)], fill(WHITE), (1.5, 0xC4789E)),
         circle(-4, 1, 1.6, fill(0x3A2A48)), circle(4, 1, 1.6, fill(0x3A2A48)), circle(0, 5, 1.4, fill(PINK)))
    deco("DecorCaveira", circle(0, -2, 11, fill(WHITE), (1.5, 0xB0A0B8)), round_rect(-6, 6, 12, 8, 3, fill(WHITE)),
         circle(-4, -3, 3, fill(0x6B5A78)), circle(4, -3, 3, fill(0x6B5A78)), heart(0, 4, 2, PINK))
    return d


# ---------------------------------------------------------------- panels and buttons

def glossy_disc(r, body, dark):
    return [circle(0, r * 0.1, r, fill(dark)),
            circle(0, 0, r, fill(WHITE), (r * 0.08, dark)),
            circle(0, 0, r * 0.84, radial([(0, body, 1), (160, body, 1), (255, dark, 1)],
                                          (-r * 1.2, -r * 1.3, r * 2.4, r * 2.6))),
            ellipse(-r * 0.55, -r * 0.74, r * 1.1, r * 0.48, fill(WHITE, 0.45))]


def tool_button(icon, body, dark, r=40):
    return sprite(buttonMode=True, children=[
        child(name="art", inline=shape(*glossy_disc(r, body, dark), *icon), mouseEnabled=False),
        child(name="hit", inline=shape(circle(0, 0, r * 1.12, fill(0xFFFFFF, 0.001))))])


def spray_can(s=1.0):
    return [round_rect(-14 * s, -20 * s, 28 * s, 46 * s, 8 * s, fill(SKY), (2.5 * s, WHITE)),
            round_rect(-9 * s, -30 * s, 18 * s, 12 * s, 4 * s, fill(WHITE)),
            rect(-3 * s, -36 * s, 14 * s, 7 * s, fill(WHITE)),
            round_rect(-10 * s, -6 * s, 20 * s, 14 * s, 5 * s, fill(WHITE, 0.8)),
            sparkle(0, 1 * s, 5 * s, SKY_DARK)]


def remover(s=1.0):
    return [round_rect(-13 * s, -14 * s, 26 * s, 38 * s, 10 * s, fill(0xFFC7DE), (2.5 * s, WHITE)),
            round_rect(-6 * s, -24 * s, 12 * s, 12 * s, 3 * s, fill(WHITE)),
            ellipse(-16 * s, 8 * s, 20 * s, 14 * s, fill(WHITE), (1.5 * s, 0xE0C8D4)),
            heart(4 * s, 0, 5 * s, PINK)]


def icon_check(s):
    return [path("M %s 0 L %s %s L %s %s" % (-s, -s * 0.25, s * 0.75, s, -s * 0.7), None, (s * 0.42, WHITE))]


def icon_home(r):
    s = r * 0.4
    return [polygon([(-s * 1.2, 0), (0, -s * 1.1), (s * 1.2, 0)], fill(WHITE), (s * 0.3, WHITE)),
            round_rect(-s * 0.8, -s * 0.1, s * 1.6, s * 1.2, s * 0.2, fill(WHITE)),
            round_rect(-s * 0.25, s * 0.35, s * 0.5, s * 0.75, s * 0.15, fill(PINK_DARK))]


def icon_camera(r):
    s = r * 0.45
    return [round_rect(-s * 1.2, -s * 0.7, s * 2.4, s * 1.6, s * 0.35, fill(WHITE)),
            round_rect(-s * 0.5, -s * 1.05, s, s * 0.5, s * 0.15, fill(WHITE)),
            circle(0, s * 0.1, s * 0.55, fill(SKY_DARK)), circle(0, s * 0.1, s * 0.3, fill(WHITE, 0.6))]


def fold_toggle(direction):
    """The panel's open and close tab: an arrow pointing the way the panel will move."""
    d = 1 if direction == "open" else -1
    art = glossy_disc(26, LILAC, LILAC_DARK) + [polygon([(-6 * d, -11), (9 * d, 0), (-6 * d, 11)], fill(WHITE),
                                                        (4, WHITE))]
    return sprite(buttonMode=True, children=[child(name="art", inline=shape(*art), mouseEnabled=False),
                                             child(name="hit", inline=shape(circle(0, 0, 30, fill(0xFFFFFF, 0.001))))])


STEP = 64


def panel_card(columns, tone, edge):
    w = columns * STEP + 16 + 70
    return [round_rect(-40, -38, w, 2 * STEP + 12, 34, fill(0x7A2A55, 0.18)),
            round_rect(-40, -42, w, 2 * STEP + 12, 34, fill(WHITE), (5, edge)),
            round_rect(-30, -32, columns * STEP - 4, 2 * STEP - 8, 24, fill(tone))]


def bottle():
    """A polish bottle: its glass black (tinted with the colour), its cap white."""
    return sprite(children=[
        child(name="vidro", inline=shape(round_rect(-17, -8, 34, 34, 12, fill(0x000000))), mouseEnabled=False),
        child(name="tampa", inline=shape(round_rect(-8, -28, 16, 22, 5, fill(WHITE), (2, 0xE6D4DE))),
              mouseEnabled=False),
        child(name="brilho", inline=shape(round_rect(-12, -3, 6, 22, 3, fill(WHITE, 0.45))), mouseEnabled=False)])


def colour_panel():
    kids = [child(name="cardFolded", inline=shape(*panel_card(3, 0xFFF5FA, 0xF7B6D4)), frames=1,
                  mouseEnabled=False),
            child(name="cardOpen", inline=shape(*panel_card(7, 0xFFF5FA, 0xF7B6D4)), frames=2, mouseEnabled=False)]
    for n in range(1, 15):
        col, row = (n - 1) % 7, (n - 1) // 7
        frames = None if col < 3 else 2
        extra = {"frames": frames} if frames else {}
        kids.append(child(name="_%d" % n, inline=bottle(), x=col * STEP, y=row * STEP, **extra))
    kids.append(child(name="mPicker", inline=shape(round_rect(-28, -32, 56, 64, 20, None, (5, PINK)),
                                                  sparkle(24, -28, 8, YELLOW)), mouseEnabled=False))
    for n in range(1, 15):
        col, row = (n - 1) % 7, (n - 1) // 7
        frames = None if col < 3 else 2
        extra = {"frames": frames} if frames else {}
        kids.append(child(name="c%d" % n, inline=sprite(buttonMode=True, graphics=[
            round_rect(-30, -30, 60, 60, 18, fill(0xFFFFFF, 0.001))]), x=col * STEP, y=row * STEP, **extra))
    kids += [child(name="fold", inline=fold_toggle("open"), x=3 * STEP + 8, y=STEP / 2, frames=1),
             child(name="fold", inline=fold_toggle("close"), x=7 * STEP + 8, y=STEP / 2, frames=2)]
    return clip(2, labels={"folded": 1, "open": 2}, actions=[stop(1), stop(2)], children=kids)


def thumb():
    return sprite(children=[
        child(name="background", inline=shape(circle(0, 0, 26, fill(0xFFFFFF))), mouseEnabled=False),
        child(name="rim", inline=shape(circle(0, 0, 26, None, (4, WHITE))), mouseEnabled=False),
        child(name="gloss", inline=shape(ellipse(-15, -22, 30, 12, fill(WHITE, 0.3))), mouseEnabled=False)])


def decoration_panel():
    kids = [child(name="cardFolded", inline=shape(*panel_card(3, 0xF3EEFF, 0xCDB6FF)), frames=1,
                  mouseEnabled=False),
            child(name="cardOpen", inline=shape(*panel_card(9, 0xF3EEFF, 0xCDB6FF)), frames=2, mouseEnabled=False)]
    for n in range(1, 19):
        col, row = (n - 1) % 9, (n - 1) // 9
        extra = {} if col < 3 else {"frames": 2}
        kids.append(child(name="t%d" % n, inline=thumb(), x=col * STEP, y=row * STEP, **extra))
    kids.append(child(name="mPicker", inline=shape(circle(0, 0, 31, None, (5, LILAC_DARK)),
                                                  sparkle(24, -24, 8, YELLOW)), mouseEnabled=False))
    for n in range(1, 19):
        col, row = (n - 1) % 9, (n - 1) // 9
        extra = {} if col < 3 else {"frames": 2}
        kids.append(child(name="d%d" % n, inline=sprite(buttonMode=True, graphics=[
            circle(0, 0, 31, fill(0xFFFFFF, 0.001))]), x=col * STEP, y=row * STEP, **extra))
    kids += [child(name="fold", inline=fold_toggle("open"), x=3 * STEP + 8, y=STEP / 2, frames=1),
             child(name="fold", inline=fold_toggle("close"), x=9 * STEP + 8, y=STEP / 2, frames=2)]
    return clip(2, labels={"folded": 1, "open": 2}, actions=[stop(1), stop(2)], children=kids)


# ---------------------------------------------------------------- the window

WORKING = (560, 650)
BALLOON = (790, 132)


def room():
    x0, y0, w, h = -BLEED, -BLEED, W + 2 * BLEED, H + 2 * BLEED
    items = [rect(x0, y0, w, h, linear([(0, 0xE4F7F0, 1), (255, 0xFDE6F1, 1)], (x0, y0, w, h), 90))]
    for k in range(-3, 19):
        for j in range(-3, 12):
            if (k + j) % 2 == 0:
                items.append(circle(k * 72 + 20, j * 72 + 20, 5, fill(WHITE, 0.6)))
    # The manicure table with a soft towel under the hands.
    items += [round_rect(-BLEED, 300, W + 2 * BLEED, 600, 40, fill(0xF6C6DC)),
              rect(-BLEED, 300, W + 2 * BLEED, 14, fill(WHITE, 0.45)),
              round_rect(190, 330, 740, 420, 60, fill(WHITE), (5, 0xF7B6D4)),
              round_rect(210, 350, 700, 400, 50, fill(0xFFF7FB))]
    for k in range(12):
        items.append(circle(230 + k * 60, 342, 5, fill(0xFFB3CF)))
    return items


def balloon():
    bx, by = BALLOON
    puffs = [(-120, -10, 56), (-70, -58, 60), (10, -70, 64), (90, -50, 58), (130, 10, 52), (70, 60, 58),
             (-20, 66, 58), (-100, 46, 52), (0, 0, 96)]
    art = [circle(dx, dy + 6, r, fill(0xC4789E, 0.22)) for dx, dy, r in puffs]
    art += [circle(dx, dy, r, fill(WHITE), (5, 0xF7B6D4)) for dx, dy, r in puffs]
    art += [circle(dx, dy, r - 4, fill(WHITE)) for dx, dy, r in puffs]
    art += [circle(150, 120, 14, fill(WHITE), (4, 0xF7B6D4)), circle(172, 152, 9, fill(WHITE), (3, 0xF7B6D4))]
    return sprite(children=[child(name="art", inline=shape(*art), mouseEnabled=False),
                            child("HandSet", "expected", x=0, y=74, scale=0.5, mouseEnabled=False)])


def window():
    kids = [
        child(name="room", inline=shape(*room()), mouseEnabled=False),
        child(name="npcArea", inline=sprite(children=[child(name="npc", inline=sprite())]), x=960, y=560,
              frames=1, mouseEnabled=False),
        child(name="ballon", inline=balloon(), x=BALLOON[0], y=BALLOON[1], frames=1, mouseEnabled=False),
        child(name="snapArea", inline=shape(rect(0, 0, 640, 330, fill(0xFFFFFF, 0))), x=240, y=322,
              mouseEnabled=False),
        child("HandSet", "working", x=WORKING[0], y=WORKING[1]),
        child(name="iconArea", inline=sprite(graphics=[round_rect(200, 300, 720, 400, 50, fill(0xFFFFFF, 0.001))]),
              visible=False),
        child(name="decorations", cls="DecorationPanel", x=72, y=292),
        child(name="colorPallet", cls="ColourPanel", x=72, y=138),
        child(name="dryer", inline=tool_button(spray_can(1.1), SKY, SKY_DARK), x=70, y=500),
        child(name="cleaner", inline=tool_button(remover(1.1), PINK, PINK_DARK), x=70, y=600),
        child(name="confirmHand", inline=tool_button(icon_check(20), MINT, MINT_DARK, r=46), x=1016, y=614),
        child(name="back", inline=tool_button(icon_home(40), PINK, PINK_DARK), x=1026, y=146),
        child(name="takePic", inline=tool_button(icon_camera(40), LILAC, LILAC_DARK), x=1016, y=510, frames=2),
    ]
    return clip(2, labels={"salon": 1, "house": 2}, actions=[stop(1), stop(2)], children=kids)


# ---------------------------------------------------------------- cursors

def cursors():
    # A sky-blue puff with white rims, to be seen over the white towel and pale nails.
    mist = [circle(x, y, r, fill(0xBDE8FF, 0.85), (2, WHITE)) for x, y, r in
            ((-6, 4, 12), (8, -6, 10), (10, 12, 11), (-14, -10, 8), (0, -18, 7), (18, 2, 7))]
    mist += [sparkle(-2, -2, 6, WHITE), sparkle(12, 8, 4, WHITE)]
    can = [child(name="lata", inline=shape(*spray_can(1.3)), x=44, y=-40, rotation=-30, mouseEnabled=False)]
    dryer = clip(2, labels={"idle": 1, "spray": 2}, actions=[stop(1)], children=[
        child(name="hit", inline=shape(round_rect(-30, -30, 60, 60, 20, fill(0xFFFFFF, 0))), mouseEnabled=False),
        *can,
        child(name="nevoa", inline=sprite(children=[child(inline=shape(*mist))]), frames=2, mouseEnabled=False)])
    cleaner = clip(children=[
        # A small pad: the remover takes the polish off the one nail under it.
        child(name="hit", inline=shape(round_rect(-12, -12, 24, 24, 8, fill(0xFFFFFF, 0))), mouseEnabled=False),
        child(name="algodao", inline=shape(ellipse(-20, -14, 40, 28, fill(WHITE), (3, 0xE0C8D4)),
                                           circle(-6, -4, 3, fill(0xF2E6EE)), circle(6, 2, 2.5, fill(0xF2E6EE))),
              mouseEnabled=False),
        child(name="frasco", inline=shape(*remover(1.3)), x=40, y=-34, rotation=20, mouseEnabled=False)])
    paint_color = clip(children=[child(name="paintColor", inline=shape(
        path("M -6 0 C -8 -10 -4 -22 0 -26 C 4 -22 8 -10 6 0 Z", fill(0x000000))))])
    brush = clip(children=[
        child(name="cabo", inline=shape(round_rect(-5, -86, 10, 52, 5, fill(LILAC), (2, LILAC_DARK)),
                                        round_rect(-7, -36, 14, 12, 3, fill(0xFFD98A), (2, 0xD9A441))),
              x=8, y=-2, rotation=20, mouseEnabled=False),
        # The bristles end at the origin: the paint is drawn from the tip upwards.
        child(name="paint", inline=sprite(children=[child(name="paintFrame", inline=paint_color)]),
              rotation=20, mouseEnabled=False)])
    return {"Dryer": dryer, "Cleaner": cleaner, "PaintBrush": brush}


# ---------------------------------------------------------------- result picture

PREVIEW_SCALE = 0.34


def error_mark():
    """Empty until played: then an orange cross pops over the nail and stays."""
    return clip(10, actions=[stop(1), stop(10)], children=[child(name="cruz", inline=sprite(children=[
        child(inline=shape(circle(0, 0, 13, fill(WHITE)), circle(0, 0, 10.5, fill(ORANGE)),
                           path("M -4.5 -4.5 L 4.5 4.5 M 4.5 -4.5 L -4.5 4.5", None, (3, WHITE))))]),
        frames=[2, 10], keyframes=[{"frame": 2, "scale": 0.3, "tween": True}, {"frame": 7, "scale": 1.3, "tween": True},
                                   {"frame": 10, "scale": 1}])])


def hands_preview():
    places = nail_places()
    cy = 70
    # Below the frame's name tab ("Pedido", "Você"), which it would otherwise cover in half.
    top = -98
    kids = [child(name="fundo", inline=shape(round_rect(-112, top, 224, 112 - top, 22,
                                                        linear([(0, 0xFFF7FB, 1), (255, 0xFDE1EE, 1)],
                                                               (-112, top, 224, 112 - top), 90))),
                  mouseEnabled=False),
            child("HandSet", "replace", y=cy, scale=PREVIEW_SCALE, mouseEnabled=False)]
    for n, (x, y, r, s) in enumerate(places, 1):
        kids.append(child("NailError", "error%d" % n, x=rnd(x * PREVIEW_SCALE), y=rnd(cy + y * PREVIEW_SCALE),
                          mouseEnabled=False))
    kids.append(child(name="correct", cls="NailCorrect", mouseEnabled=False))
    return clip(children=kids)


def correct():
    hearts = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        hearts.append(child(inline=shape(heart(0, 0, 9, PINK, PINK_DARK)), frames=[2, 16], keyframes=[
            {"frame": 2, "x": 0, "y": 0, "alpha": 1, "tween": True},
            {"frame": 16, "x": rnd(90 * math.cos(a)), "y": rnd(90 * math.sin(a)), "alpha": 0}]))
    # The clip's own children, which its timeline moves (a sprite's children stand still).
    return clip(16, actions=[stop(1), stop(16)], children=hearts)


def classes():
    out = {"ManicurePopup": window(), "HandSet": hand_set(), "NailPolish": nail_polish(), "NailGloss": nail_gloss(),
           "NailGlow": nail_glow(), "ColourPanel": colour_panel(), "DecorationPanel": decoration_panel(),
           "handsPreview": hands_preview(), "NailError": error_mark(), "NailCorrect": correct()}
    out.update(cursors())
    out.update(decorations())
    return out
