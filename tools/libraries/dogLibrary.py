"""The puppy of the pet bath: a happy sitting puppy (`dogBody`, with the holders `chapeu`
and `coleira` for a hat and a collar) under its wet look, its mud and its foam; the foam
bubbles; and the nine accessories with their thumbnails, whose colour layer `cor1` the
game tints with the palette's colour.

The dog's art has its origin at the top-left corner of its 220 x 220 box.
"""

from libgen import child, circle, clip, ellipse, fill, path, polygon, rect, round_rect, shape, sprite, stop
from palette import (EYE, LILAC, PINK, PINK_DARK, SKY, SKY_DARK, WHITE, YELLOW, YELLOW_DARK)
from worldart import sparkle

LIBRARY = "assets/dogLibrary"

FUR, FUR_DARK, FUR_LIGHT, EAR, EAR_DARK = 0xF6D3A4, 0xB47A45, 0xFFF0DA, 0xC48A55, 0x8A5A30
MUD, MUD_DARK = 0x8B5A2B, 0x5E3A18
# The colour layers are drawn light grey so that a tint shows the palette's colour; the
# shading above them is drawn in translucent dark and white.
LAYER = 0xDDDDDD
SHADE = 0x2B1B2E

# Where the hat and the collar sit on the dog.
HAT_AT = (110, 16)
COLLAR_AT = (110, 112)


def silhouette(paint, stroke=None):
    """The dog's outline parts, for the wash of dirt and of wet fur."""
    return [ellipse(28, 18, 40, 84, paint, stroke), ellipse(152, 18, 40, 84, paint, stroke),
            ellipse(40, 100, 140, 112, paint, stroke), ellipse(44, 8, 132, 112, paint, stroke),
            round_rect(62, 170, 34, 46, 14, paint, stroke), round_rect(124, 170, 34, 46, 14, paint, stroke)]


def body():
    items = [ellipse(18, 200, 184, 22, fill(0x3A1030, 0.18)),
             path("M 168 176 Q 214 160 200 104", None, (16, FUR_DARK)),
             path("M 168 176 Q 214 160 200 104", None, (10, FUR)),
             ellipse(26, 168, 56, 40, fill(FUR), (4, FUR_DARK)), ellipse(138, 168, 56, 40, fill(FUR), (4, FUR_DARK)),
             ellipse(40, 100, 140, 112, fill(FUR), (4, FUR_DARK)),
             ellipse(72, 118, 76, 86, fill(FUR_LIGHT)),
             round_rect(62, 170, 34, 46, 14, fill(FUR), (4, FUR_DARK)),
             round_rect(124, 170, 34, 46, 14, fill(FUR), (4, FUR_DARK)),
             path("M 72 212 l 0 -8 M 79 212 l 0 -8 M 86 212 l 0 -8 M 134 212 l 0 -8 M 141 212 l 0 -8 M 148 212 l 0 -8",
                  None, (2.5, FUR_DARK)),
             # the head with its floppy ears
             ellipse(28, 18, 40, 84, fill(EAR), (4, EAR_DARK)), ellipse(152, 18, 40, 84, fill(EAR), (4, EAR_DARK)),
             ellipse(44, 8, 132, 112, fill(FUR), (4, FUR_DARK)),
             ellipse(112, 22, 52, 54, fill(EAR, 0.55)),
             ellipse(78, 58, 64, 50, fill(FUR_LIGHT)),
             # happy eyes with sparkles, a shiny nose, a smile with the tongue out
             circle(88, 50, 9, fill(EYE)), circle(132, 50, 9, fill(EYE)),
             circle(91, 46, 3.4, fill(WHITE)), circle(135, 46, 3.4, fill(WHITE)),
             ellipse(98, 62, 24, 16, fill(EYE)), ellipse(103, 64, 8, 4, fill(WHITE, 0.6)),
             path("M 92 84 Q 110 100 128 84", None, (3.5, EYE)),
             path("M 104 88 Q 104 108 110 108 Q 116 108 116 88 Z", fill(0xFF7BB0), (2.5, PINK_DARK)),
             ellipse(64, 70, 20, 12, fill(0xFF9BC8, 0.6)), ellipse(136, 70, 20, 12, fill(0xFF9BC8, 0.6)),
             sparkle(190, 40, 10, YELLOW), sparkle(24, 120, 7, WHITE)]
    return shape(*items)


def dog_body():
    return sprite(children=[
        child(name="art", inline=body()),
        child(name="coleira", inline=sprite(), x=COLLAR_AT[0], y=COLLAR_AT[1]),
        child(name="chapeu", inline=sprite(), x=HAT_AT[0], y=HAT_AT[1]),
    ])


def mud():
    """Mud and dust all over: a dull wash over the whole dog and thick splotches."""
    items = silhouette(fill(0x8C6A48, 0.5))
    blobs = [(70, 40, 30, 22), (150, 30, 26, 30), (96, 96, 34, 20), (58, 130, 40, 34), (138, 140, 44, 30),
             (100, 170, 30, 26), (40, 60, 22, 30), (176, 62, 20, 30), (76, 196, 26, 16), (140, 196, 26, 16),
             (120, 118, 24, 18), (180, 170, 22, 18)]
    for k, (x, y, w, h) in enumerate(blobs):
        items.append(path("M {} {} q {} {} {} {} q {} {} {} {} q {} {} {} {} Z".format(
            x - w / 2, y, w * 0.3, -h * 0.9, w, -h * 0.2, w * 0.2, h * 0.8, -w * 0.3, h * 0.7, -w * 0.5, h * 0.2,
            -w * 0.7, -h * 0.5), fill(MUD, 0.9), (2, MUD_DARK)))
        items.append(circle(x + w * 0.6, y + h * 0.5, 3 + k % 3, fill(MUD_DARK, 0.9)))
    for x, y in ((60, 100), (160, 110), (110, 150), (90, 40), (130, 180)):
        items.append(path("M {} {} q 3 10 0 16".format(x, y), None, (5, MUD, 0.9)))
    # a little cloud of dust and a fly
    items += [path("M 180 6 q 8 -8 16 0 q 8 -8 16 0", None, (3, 0x9C8A6A)),
              path("M 14 150 q 8 -8 16 0 q 8 -8 16 0", None, (3, 0x9C8A6A)),
              ellipse(196, 22, 10, 6, fill(EYE)), ellipse(192, 14, 8, 8, fill(WHITE, 0.7)),
              ellipse(200, 14, 8, 8, fill(WHITE, 0.7))]
    return shape(*items)


def wet():
    """Soaked fur: darker, dripping, ears hanging, not smiling yet."""
    items = silhouette(fill(0x5E7E9E, 0.4))
    items += [ellipse(80, 38, 20, 16, fill(FUR)), ellipse(124, 38, 20, 16, fill(FUR)),
              path("M 80 46 Q 90 40 100 46 M 122 46 Q 132 40 142 46", None, (3, FUR_DARK)),
              ellipse(90, 80, 40, 30, fill(FUR_LIGHT)), path("M 98 94 Q 110 88 122 94", None, (3.5, EYE))]
    for x, y in ((52, 104), (74, 210), (150, 212), (170, 120), (112, 214), (40, 90), (182, 96)):
        items.append(path("M {} {} q -6 10 0 14 q 6 -4 0 -14 Z".format(x, y), fill(SKY, 0.9), (2, SKY_DARK)))
    for x, y, r in ((20, 40, 5), (200, 150, 6), (30, 190, 4), (196, 60, 4)):
        items.append(circle(x, y, r, fill(0xBFE8FF, 0.9), (1.5, SKY_DARK)))
    return shape(*items)


def bubbles():
    """A cluster of five bubbles; each frame arranges them differently (the game picks one)."""
    layouts = [
        [(-14, -6, 13), (8, -12, 10), (14, 8, 12), (-4, 12, 9), (-20, 12, 7)],
        [(-10, -10, 11), (12, -4, 13), (-16, 8, 10), (4, 14, 9), (20, -16, 6)],
        [(-6, -14, 9), (-16, 2, 12), (10, 0, 14), (-2, 16, 8), (18, 16, 7)],
        [(-12, 0, 14), (10, -12, 9), (14, 10, 11), (-4, -18, 7), (-2, 16, 8)],
    ]
    kids = []
    for b in range(5):
        keys = []
        for f, layout in enumerate(layouts, start=1):
            x, y, r = layout[b]
            keys.append({"frame": f, "x": x, "y": y, "scale": r / 12})
        kids.append(child(name="b%d" % (b + 1), cls="FoamBubble", keyframes=keys))
    return clip(len(layouts), actions=[stop(f) for f in range(1, len(layouts) + 1)], children=kids)


def foam_bubble():
    return shape(circle(0, 0, 12, fill(WHITE, 0.95), (2, 0xBFE8FF)), circle(-4, -4, 3.5, fill(0xE3F4FF)),
                 path("M 4 7 q 5 -3 5 -8", None, (1.5, 0xBFE8FF)))


def espuma():
    """A puff of foam that grows, pops and takes itself away at its 22nd frame."""
    kids = []
    for k, (dx, dy, r) in enumerate(((-10, -4, 9), (8, -10, 7), (12, 8, 8), (-4, 12, 6), (0, 0, 11))):
        kids.append(child(cls="FoamBubble", keyframes=[
            {"frame": 1, "x": dx * 0.3, "y": dy * 0.3, "scale": 0.2, "alpha": 1, "tween": True},
            {"frame": 10, "x": dx, "y": dy, "scale": r / 12, "alpha": 1, "tween": True},
            {"frame": 18 + k % 3, "x": dx * 1.3, "y": dy * 1.3 - 8, "scale": r / 10, "alpha": 0.8, "tween": True},
            {"frame": 22, "x": dx * 1.4, "y": dy * 1.4 - 12, "scale": r / 7, "alpha": 0}]))
    return clip(22, actions=[{"frame": 22, "do": "removeSelf"}], children=kids)


def foam():
    """The foam over the whole dog: bubble clusters, see-through until the soap passes."""
    spots = [(70, 30), (110, 14), (150, 30), (60, 66), (100, 60), (140, 62), (180, 70), (40, 40), (190, 36),
             (60, 110), (100, 110), (140, 110), (170, 130), (50, 150), (90, 150), (130, 150), (166, 170),
             (70, 190), (110, 194), (150, 196), (30, 180), (190, 190), (110, 84), (84, 128), (130, 128)]
    return sprite(children=[child(cls="bubbles", x=x, y=y, scale=1.5) for x, y in spots])


def bath_dog():
    return sprite(children=[
        child(name="dogBody", inline=dog_body()),
        child(name="wet", inline=wet()),
        child(name="dirty", inline=mud()),
        child(name="bubble", inline=foam()),
    ])


# ---------------------------------------------------------------- accessories

def hat():
    """A party hat with a pompom, standing on the head (origin at its base)."""
    return sprite(children=[
        child(name="cor1", inline=shape(polygon([(-34, 4), (0, -70), (34, 4)], fill(LAYER)),
                                        ellipse(-40, -4, 80, 16, fill(LAYER)))),
        child(name="shade", inline=shape(polygon([(8, 2), (0, -70), (34, 4)], fill(SHADE, 0.15)),
                                         path("M -24 -16 L 22 -12 M -14 -40 L 14 -38", None, (5, WHITE, 0.8)),
                                         ellipse(-40, -4, 80, 16, None, (3, SHADE, 0.35)),
                                         circle(0, -72, 11, fill(WHITE), (3, 0xC9C3D6)),
                                         sparkle(-20, -54, 6, YELLOW))),
    ])


def collar(kind):
    """Around the neck (origin at the middle of the neck)."""
    if kind == "coleira_01":
        layer = [round_rect(-56, -10, 112, 22, 11, fill(LAYER))]
        extra = [round_rect(-56, -10, 112, 22, 11, None, (3, SHADE, 0.35)),
                 round_rect(-50, -6, 100, 5, 2.5, fill(WHITE, 0.5)),
                 circle(0, 22, 12, fill(YELLOW), (3, YELLOW_DARK)), circle(-3, 19, 3.5, fill(WHITE, 0.7))]
    elif kind == "coleira_02":
        layer = [round_rect(-56, -10, 112, 22, 11, fill(LAYER))]
        extra = [round_rect(-56, -10, 112, 22, 11, None, (3, SHADE, 0.35))]
        for k in range(-4, 5):
            extra.append(circle(k * 12, 1, 4, fill(WHITE), (1.5, 0xC9C3D6)))
        extra.append(polygon([(-10, 12), (10, 12), (0, 30)], fill(WHITE), (2, 0xC9C3D6)))
    elif kind.startswith("gravata"):
        n = int(kind[-1])
        if n == 1:  # a bow tie
            layer = [polygon([(0, 0), (-40, -18), (-40, 18)], fill(LAYER)), polygon([(0, 0), (40, -18), (40, 18)],
                                                                                 fill(LAYER)),
                     circle(0, 0, 10, fill(LAYER))]
            extra = [circle(0, 0, 10, None, (3, SHADE, 0.35)), path("M -30 -8 L -14 -2 M 30 -8 L 14 -2", None,
                                                                    (3, WHITE, 0.6)),
                     polygon([(0, 0), (-40, -18), (-40, 18)], None, (3, SHADE, 0.35)),
                     polygon([(0, 0), (40, -18), (40, 18)], None, (3, SHADE, 0.35))]
        elif n == 2:  # a necktie
            layer = [polygon([(-12, -6), (12, -6), (6, 8), (-6, 8)], fill(LAYER)),
                     polygon([(-6, 8), (6, 8), (16, 64), (0, 80), (-16, 64)], fill(LAYER))]
            extra = [polygon([(-6, 8), (6, 8), (16, 64), (0, 80), (-16, 64)], None, (3, SHADE, 0.35)),
                     path("M -10 30 L 10 24 M -13 50 L 13 44", None, (4, WHITE, 0.6))]
        else:  # a bow with dots
            layer = [ellipse(-44, -16, 40, 32, fill(LAYER)), ellipse(4, -16, 40, 32, fill(LAYER)),
                     circle(0, 0, 11, fill(LAYER))]
            extra = [ellipse(-44, -16, 40, 32, None, (3, SHADE, 0.35)), ellipse(4, -16, 40, 32, None,
                                                                                 (3, SHADE, 0.35))]
            for x, y in ((-30, -4), (-18, 6), (20, -6), (30, 6)):
                extra.append(circle(x, y, 4, fill(WHITE, 0.85)))
    else:  # lenço: a scarf tied round the neck
        n = int(kind[-1])
        layer = [round_rect(-58, -10, 116, 20, 10, fill(LAYER)), polygon([(-44, 0), (44, 0), (0, 58)], fill(LAYER))]
        extra = [polygon([(-44, 0), (44, 0), (0, 58)], None, (3, SHADE, 0.35))]
        if n == 1:
            for x, y in ((-20, 12), (10, 14), (-2, 32), (18, 30), (0, 46)):
                extra.append(circle(x, y, 4, fill(WHITE, 0.9)))
        elif n == 2:
            for k in range(3):
                extra.append(path("M {} {} L {} {}".format(-36 + k * 10, 6 + k * 14, 36 - k * 10, 6 + k * 14), None,
                                  (4, WHITE, 0.8)))
        else:
            for x, y in ((-18, 14), (16, 16), (0, 36)):
                extra += [circle(x, y, 6, fill(WHITE, 0.9)), circle(x, y, 2.5, fill(YELLOW))]
    return sprite(children=[child(name="cor1", inline=shape(*layer)), child(name="shade", inline=shape(*extra))])


ACCESSORIES = ["chapeu_01", "coleira_01", "coleira_02", "gravata_01", "gravata_02", "gravata_03", "lenço_01",
               "lenço_02", "lenço_03"]


def accessory(name):
    return hat() if name.startswith("chapeu") else collar(name)


THUMB_COLOURS = [PINK, SKY, LILAC, 0xFF8A5B, 0x7ED9B4, PINK, 0xFFD23F, SKY, LILAC]


def thumbnail(name):
    """The accessory small enough for the list's buttons, centred, in a colour of its own."""
    if name.startswith("chapeu"):
        dy, scale = 18, 0.62
    else:
        dy, scale = (-14 if name in ("gravata_02", "lenço_01", "lenço_02", "lenço_03") else 0), 0.5
    art = accessory(name)
    kids = []
    for c in art["children"]:
        c = dict(c, y=dy, scale=scale)
        if c["name"] == "cor1":
            c["tint"] = "0x%06X" % THUMB_COLOURS[ACCESSORIES.index(name)]
        kids.append(c)
    return sprite(children=kids)


def classes():
    out = {
        "BathDog": bath_dog(),
        "bubbles": bubbles(),
        "FoamBubble": foam_bubble(),
        "espuma": espuma(),
    }
    for name in ACCESSORIES:
        out[name] = accessory(name)
        out[name + "_thumb"] = thumbnail(name)
    return out
