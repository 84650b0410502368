"""The world map: an island with its four places (the pink House, the candy Castle, the
beauty Salon and the Petshop) joined by sandy paths around a fountain plaza, a waterfall,
birds that fly now and then, the intro animation that opens the club, the welcome
window and the map's backdrop for the games.
"""

import math

from libgen import (child, circle, clip, container, ellipse, fill, linear, path, polygon, rect, round_rect,
                    shape, sprite, star_points, stop, text)
from worldart import (BLEED, CX, CY, GRASS, GRASS_LIGHT, H, LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE,
                      ORANGE_DARK, PINK, PINK_DARK, SAND, SAND_DARK, SKY, SKY_DARK, W, WHITE, WOOD, WOOD_DARK,
                      YELLOW, YELLOW_DARK, bird_clip, bush, cloud, flower, flower_bed, heart, lollipop_tree,
                      round_tree, slot, sparkle, speak_button, SPOT_PREFIX, spot_classes, star, sun, tutorial_box)

LIBRARY = "assets/worldMap_mobile_ps"

# Where each place stands (the middle of its base) and where the character waits before it.
PLACES = {
    "PlaceCastle": (520, 292),
    # Clear of the Salon below it, which grows over its neighbours when highlighted.
    "PlacePetshop": (870, 338),
    "PlaceHouse": (215, 575),
    "PlaceSalon": (835, 610),
}
HITS = {  # relative to the base: x, y, w, h
    "PlaceCastle": (-130, -232, 260, 238),
    "PlacePetshop": (-105, -175, 210, 180),
    "PlaceHouse": (-115, -200, 230, 205),
    "PlaceSalon": (-120, -195, 240, 200),
}
CHARACTER_SPOTS = {"Default": (468, 522), "PlaceCastle": (430, 330), "PlacePetshop": (745, 395),
                   "PlaceHouse": (355, 610), "PlaceSalon": (690, 628)}
MAP_SCALE = 0.42  # the character and the mascot are drawn smaller on the map
MASCOT_SPOT = (562, 594)  # at the bottom of the plaza, clear of the fountain
PLAZA = (545, 445)


# ---------------------------------------------------------------- the island

def island():
    items = [full_sea()]
    items.append(path("M -120 140 C -40 40 300 20 540 30 C 820 40 1180 60 1230 220 C 1290 420 1240 760 1000 800 "
                      "C 700 850 300 840 60 790 C -160 740 -190 300 -120 140 Z", fill(0xF3DDA8), (10, 0xFFF3D2)))
    items.append(path("M -90 160 C -20 70 300 52 540 60 C 820 70 1150 90 1200 230 C 1250 420 1210 730 990 770 "
                      "C 700 815 300 810 70 760 C -130 715 -160 310 -90 160 Z",
                      linear([(0, GRASS_LIGHT, 1), (255, GRASS, 1)], (0, 60, W, 700), 90)))
    # Soft lighter meadows.
    for x, y, w, h in ((40, 300, 380, 200), (620, 420, 420, 170), (300, 120, 460, 160), (150, 620, 500, 140)):
        items.append(ellipse(x, y, w, h, fill(0xC4EE9E, 0.55)))
    # The hill of the castle.
    items.append(ellipse(330, 200, 380, 140, fill(0x9ADB78), (4, 0x86C866)))
    return items


def full_sea():
    return rect(-BLEED, -BLEED, W + 2 * BLEED, H + 2 * BLEED,
                linear([(0, 0x9EDCF7, 1), (255, 0x6FC3EE, 1)], (0, -BLEED, W, H + 2 * BLEED), 90))


def waterfall():
    """A cliff on the left with a waterfall that feeds a river down to the sea."""
    items = [path("M -160 60 C -120 -10 60 -20 150 40 C 190 80 190 170 160 220 L -160 260 Z",
                  fill(0xB9A7E8), (5, 0x9784CF)),
             path("M -130 80 C -80 40 40 30 120 70", None, (8, 0xD4C8F5)),
             path("M 70 80 C 80 160 60 200 70 250 L 120 250 C 110 200 130 160 118 80 Z",
                  linear([(0, 0xDFF6FF, 1), (255, 0x8FD3F5, 1)], (70, 80, 50, 170), 90)),
             path("M 84 100 L 86 230 M 102 96 L 100 236", None, (3, WHITE, 0.8)),
             path("M 60 250 C 40 330 120 380 80 450 C 40 520 -40 560 -220 620 L -220 690 C -20 620 90 560 140 470 "
                  "C 190 380 110 320 130 250 Z", fill(0x8FD3F5), (5, 0xD8F2FF))]
    for x, y, r in ((66, 252, 16), (96, 258, 20), (126, 250, 15), (82, 244, 10)):
        items.append(circle(x, y, r, fill(WHITE, 0.85)))
    for x, y in ((110, 330), (70, 430), (-20, 560)):
        items.append(path("M {} {} q 10 -6 20 0".format(x, y), None, (3, WHITE, 0.8)))
    return items


def paths():
    """Sandy paths from the plaza to every place, with stepping stones."""
    items = []
    px, py = PLAZA
    for name in ("PlaceCastle", "PlacePetshop", "PlaceHouse", "PlaceSalon"):
        tx, ty = CHARACTER_SPOTS[name]
        mx, my = (px + tx) / 2 + (ty - py) * 0.18, (py + ty) / 2 - (tx - px) * 0.08
        d = "M {} {} Q {} {} {} {}".format(px, py + 20, round(mx, 1), round(my, 1), tx, ty)
        items.append(path(d, None, (44, SAND_DARK)))
        items.append(path(d, None, (36, SAND)))
        for k in range(1, 6):
            t = k / 6
            x = (1 - t) ** 2 * px + 2 * (1 - t) * t * mx + t * t * tx
            y = (1 - t) ** 2 * (py + 20) + 2 * (1 - t) * t * my + t * t * ty
            items.append(ellipse(x - 9, y - 5, 18, 10, fill(0xFFF3D2)))
    items.append(ellipse(px - 140, py - 30, 280, 130, fill(SAND), (5, SAND_DARK)))
    items.append(ellipse(px - 120, py - 20, 240, 106, None, (3, WHITE, 0.6)))
    return items


def scenery():
    """Trees, bushes and flowers spread over the island, away from the places."""
    items = []
    trees = [(40, 420, 0.8, "round", PINK), (960, 180, 0.75, "round", YELLOW), (1040, 300, 0.7, "lolli", LILAC),
             (300, 205, 0.7, "lolli", PINK), (730, 200, 0.7, "lolli", MINT), (640, 140, 0.6, "round", None),
             (400, 460, 0.55, "lolli", YELLOW), (1040, 460, 0.8, "round", PINK), (520, 700, 0.7, "round", ORANGE),
             (980, 720, 0.7, "lolli", PINK), (-40, 700, 0.9, "round", YELLOW), (1200, 560, 0.9, "round", None)]
    for x, y, s, kind, c in trees:
        items += round_tree(x, y, s, fruit=c) if kind == "round" else lollipop_tree(x, y, s, c)
    for x, y, s, b in ((360, 560, 0.7, PINK), (660, 560, 0.6, YELLOW), (1010, 630, 0.7, LILAC), (120, 660, 0.6, WHITE),
                       (180, 340, 0.6, YELLOW)):
        items += bush(x, y, s, berries=b)
    for i, (x0, x1, y, n) in enumerate(((420, 640, 640, 7), (600, 760, 410, 5), (280, 420, 660, 5),
                                        (940, 1080, 420, 5), (150, 280, 320, 4))):
        items += flower_bed(x0, x1, y, n, i + 3, 6)
    return items


def fountain():
    return shape(ellipse(-70, -26, 140, 40, fill(0xE9D9FF), (5, LILAC_DARK)),
                 ellipse(-58, -22, 116, 28, fill(0x9EDCF7)),
                 round_rect(-10, -78, 20, 60, 8, fill(0xE9D9FF), (4, LILAC_DARK)),
                 ellipse(-34, -88, 68, 20, fill(0xE9D9FF), (4, LILAC_DARK)),
                 path("M 0 -90 C -10 -120 -40 -110 -46 -84 M 0 -90 C 10 -120 40 -110 46 -84", None, (5, 0xC8EEFF)),
                 circle(0, -104, 9, fill(0xC8EEFF)), circle(0, -106, 4, fill(WHITE)),
                 polygon(star_points(0, -122, 12, 5), fill(YELLOW), (2, YELLOW_DARK)))


# ---------------------------------------------------------------- the four places

def house_art(s=1.0):
    """The pink House: a cosy cottage with a heart window, a chimney and a little garden."""
    def p(v):
        return round(v * s, 2)
    items = [round_rect(p(-70), p(-140), p(20), p(40), p(4), fill(0xE58FB6), (p(4), PINK_DARK)),
             circle(p(-56), p(-160), p(9), fill(WHITE, 0.7)), circle(p(-44), p(-176), p(7), fill(WHITE, 0.55)),
             round_rect(p(-90), p(-110), p(180), p(110), p(14), fill(0xFFD1E5), (p(5), PINK_DARK)),
             polygon([(p(-112), p(-100)), (0, p(-188)), (p(112), p(-100))], fill(PINK), (p(6), PINK_DARK)),
             path("M {} {} L 0 {} L {} {}".format(p(-86), p(-112), p(-168), p(86), p(-112)), None,
                  (p(5), 0xFF9BC8))]
    for k in range(5):  # scallops along the roof's edge
        items.append(circle(p(-84 + k * 42), p(-100), p(12), fill(PINK), (p(3), PINK_DARK)))
    items += [round_rect(p(-22), p(-66), p(44), p(66), p(20), fill(WOOD), (p(4), WOOD_DARK)),
              circle(p(12), p(-32), p(4), fill(YELLOW)),
              round_rect(p(-76), p(-88), p(40), p(36), p(10), fill(0xCFF0FF), (p(4), PINK_DARK)),
              round_rect(p(36), p(-88), p(40), p(36), p(10), fill(0xCFF0FF), (p(4), PINK_DARK)),
              path("M {} {} L {} {} M {} {} L {} {}".format(p(-56), p(-88), p(-56), p(-52), p(56), p(-88), p(56),
                                                              p(-52)), None, (p(3), PINK_DARK)),
              round_rect(p(-80), p(-54), p(48), p(10), p(4), fill(WHITE), (p(2), PINK_DARK)),
              round_rect(p(32), p(-54), p(48), p(10), p(4), fill(WHITE), (p(2), PINK_DARK)),
              heart(0, p(-134), p(16), 0xFFE3F0, PINK_DARK)]
    for k in range(7):  # a little white fence
        x = p(-110 + k * 10) if k < 3 else p(80 + (k - 3) * 10)
        items.append(round_rect(x, p(-26), p(7), p(28), p(3), fill(WHITE), (p(2), 0xE6B9CF)))
    items += flower_bed(p(-110), p(-80), p(-6), 2, 1, p(6)) + flower_bed(p(80), p(112), p(-6), 2, 4, p(6))
    return items


def castle_art(s=1.0):
    """The candy Castle: a lilac keep with striped candy towers, flags and lollipops."""
    def p(v):
        return round(v * s, 2)

    def tower(x, top, w, body, roof):
        stripes = []
        for k in range(3):
            stripes.append(polygon([(p(x - w / 2 + 2), p(top + 40 + k * 28)), (p(x + w / 2 - 2), p(top + 26 + k * 28)),
                                    (p(x + w / 2 - 2), p(top + 34 + k * 28)), (p(x - w / 2 + 2), p(top + 48 + k * 28))],
                                   fill(WHITE, 0.45)))
        return [round_rect(p(x - w / 2), p(top), p(w), p(-top), p(8), fill(body), (p(4), LILAC_DARK)), *stripes,
                polygon([(p(x - w / 2 - 10), p(top + 4)), (p(x), p(top - 60)), (p(x + w / 2 + 10), p(top + 4))],
                        fill(roof), (p(4), PINK_DARK)),
                path("M {} {} L {} {}".format(p(x - w / 2), p(top - 10), p(x + w / 4), p(top - 40)), None,
                     (p(4), WHITE, 0.6)),
                path("M {} {} L {} {}".format(p(x), p(top - 60), p(x), p(top - 86)), None, (p(3), WOOD_DARK)),
                polygon([(p(x), p(top - 86)), (p(x + 24), p(top - 78)), (p(x), p(top - 70))], fill(YELLOW),
                        (p(2), YELLOW_DARK)),
                round_rect(p(x - 8), p(top + 16), p(16), p(22), p(8), fill(0x7E52CC)),
                circle(p(x), p(top + 18), p(3), fill(YELLOW))]
    items = []
    items += tower(-92, -150, 44, 0xF2B5FF, PINK)
    items += tower(92, -150, 44, 0xF2B5FF, PINK)
    items += [round_rect(p(-76), p(-130), p(152), p(130), p(10), fill(0xE4C8FF), (p(5), LILAC_DARK))]
    for k in range(5):  # battlements dripping with icing
        items.append(round_rect(p(-76 + k * 32), p(-146), p(24), p(22), p(6), fill(0xE4C8FF), (p(4), LILAC_DARK)))
    items.append(path("M {} {} Q {} {} {} {} Q {} {} {} {} Q {} {} {} {} Q {} {} {} {}".format(
        p(-76), p(-122), p(-56), p(-100), p(-38), p(-122), p(-18), p(-96), p(0), p(-122),
        p(18), p(-100), p(38), p(-122), p(58), p(-96), p(76), p(-122)), fill(WHITE), (p(3), 0xF0D6FF)))
    items += tower(0, -190, 56, 0xFFC2DC, 0xFF7BB0)
    items += [path("M {} 0 L {} {} A {} {} 0 0 1 {} {} L {} 0 Z".format(p(-30), p(-30), p(-50), p(30), p(30), p(30),
                                                                        p(-50), p(30)),
                   fill(0xB47A45), (p(4), 0x8A5A30)),
              path("M {} {} L {} 0 M {} {} L {} 0".format(p(-10), p(-76), p(-10), p(10), p(-76), p(10)), None,
                   (p(3), 0x8A5A30)),
              heart(0, p(-106), p(12), PINK, PINK_DARK)]
    # Candy canes at the gate.
    for x in (-52, 52):
        items += [path("M {} 0 L {} {} A {} {} 0 0 1 {} {}".format(p(x), p(x), p(-50), p(8), p(8), p(x + 16), p(-50)),
                       None, (p(7), WHITE)),
                  path("M {} {} L {} {} M {} {} L {} {}".format(p(x - 3), p(-10), p(x + 3), p(-16), p(x - 3), p(-30),
                                                                 p(x + 3), p(-36)), None, (p(4), 0xFF4F7B))]
    items += lollipop_tree(p(-130), 0, 0.6 * s, MINT) + lollipop_tree(p(132), 0, 0.55 * s, YELLOW)
    return items


def salon_art(s=1.0):
    """The beauty Salon: a mint boutique with a striped awning, a round mirror window and a comb sign."""
    def p(v):
        return round(v * s, 2)
    items = [round_rect(p(-100), p(-150), p(200), p(150), p(16), fill(0xDDF6EC), (p(5), MINT_DARK)),
             round_rect(p(-110), p(-176), p(220), p(36), p(14), fill(LILAC), (p(5), LILAC_DARK))]
    for k in range(7):  # the awning
        items.append(path("M {} {} L {} {} Q {} {} {} {} Z".format(
            p(-105 + k * 30), p(-140), p(-75 + k * 30), p(-140), p(-90 + k * 30), p(-112), p(-105 + k * 30), p(-140)),
            fill(PINK if k % 2 == 0 else WHITE), (p(2.5), PINK_DARK)))
    items += [circle(p(-46), p(-70), p(34), fill(0xFFF4CC), (p(6), YELLOW_DARK)),
              circle(p(-46), p(-70), p(24), linear([(0, 0xE6F7FF, 1), (255, 0xB8E3FA, 1)],
                                                  (p(-70), p(-94), p(48), p(48)), 45)),
              path("M {} {} L {} {}".format(p(-60), p(-82), p(-40), p(-90)), None, (p(4), WHITE, 0.8)),
              round_rect(p(18), p(-92), p(60), p(92), p(26), fill(0xFFC2DC), (p(4), PINK_DARK)),
              circle(p(64), p(-46), p(4), fill(YELLOW)),
              round_rect(p(26), p(-82), p(44), p(32), p(14), fill(0xCFF0FF))]
    # The comb and the mirror sign on the roof.
    items += [round_rect(p(-40), p(-214), p(80), p(30), p(8), fill(YELLOW), (p(3), YELLOW_DARK))]
    for k in range(8):
        items.append(rect(p(-34 + k * 9), p(-190), p(5), p(14), fill(YELLOW), (p(2), YELLOW_DARK)))
    items += [circle(p(-78), p(-196), p(14), fill(0xE6F7FF), (p(4), PINK)), sparkle(p(-74), p(-200), p(7)),
              sparkle(p(80), p(-196), p(10), YELLOW)]
    for x in (-92, 92):  # flower pots at the door
        items += [round_rect(p(x - 12), p(-22), p(24), p(22), p(5), fill(ORANGE), (p(2.5), ORANGE_DARK))]
        items += flower(p(x), p(-34), p(6), PINK if x < 0 else LILAC, YELLOW, stem=False)
    return items


def petshop_art(s=1.0):
    """The Petshop: a sunny shop with a dog-house roof, a bone sign, a paw window and a puppy."""
    def p(v):
        return round(v * s, 2)
    items = [round_rect(p(-90), p(-110), p(180), p(110), p(14), fill(0xFFE9B8), (p(5), ORANGE_DARK)),
             polygon([(p(-108), p(-100)), (0, p(-160)), (p(108), p(-100))], fill(ORANGE), (p(6), ORANGE_DARK)),
             path("M {} {} L 0 {} L {} {}".format(p(-84), p(-108), p(-148), p(84), p(-108)), None,
                  (p(4), 0xFFB38E)),
             # The door: a dog-house arch.
             path("M {} 0 L {} {} A {} {} 0 0 1 {} {} L {} 0 Z".format(
                 p(-26), p(-26), p(-44), p(26), p(26), p(26), p(-44), p(26)), fill(0x8A5A30), (p(4), 0x6B4424))]
    # The bone sign on the roof.
    for bx in (-40, 40):
        items += [circle(p(bx), p(-188), p(11), fill(WHITE), (p(3.5), 0xC9A978)),
                  circle(p(bx), p(-168), p(11), fill(WHITE), (p(3.5), 0xC9A978))]
    items += [round_rect(p(-42), p(-188), p(84), p(20), p(6), fill(WHITE)),
              path("M {} {} L {} {} M {} {} L {} {}".format(p(-36), p(-189), p(36), p(-189), p(-36), p(-167), p(36),
                                                             p(-167)), None, (p(3.5), 0xC9A978)),
              round_rect(p(-36), p(-187), p(72), p(18), p(5), fill(WHITE)),
              heart(0, p(-178), p(7), PINK)]
    # A paw print in the window.
    items += [round_rect(p(34), p(-84), p(46), p(44), p(12), fill(0xCFF0FF), (p(4), ORANGE_DARK)),
              ellipse(p(48), p(-62), p(18), p(14), fill(PINK))]
    for dx, dy in ((-8, -14), (0, -20), (10, -20), (18, -14)):
        items.append(circle(p(52 + dx + 4), p(-62 + dy + 6), p(4), fill(PINK)))
    # The puppy peeking out of the door.
    items += [ellipse(p(-22), p(-40), p(44), p(36), fill(0xF6D3A4), (p(3), 0xB47A45)),
              ellipse(p(-30), p(-40), p(16), p(26), fill(0xB47A45)),
              ellipse(p(14), p(-40), p(16), p(26), fill(0xB47A45)),
              circle(p(-8), p(-26), p(3.2), fill(0x2B1B2E)), circle(p(8), p(-26), p(3.2), fill(0x2B1B2E)),
              ellipse(p(-5), p(-18), p(10), p(7), fill(0x2B1B2E)),
              ellipse(p(-3), p(-10), p(6), p(8), fill(0xFF7BB0))]
    # Bones by the door and a water bowl.
    for x in (-70, 62):
        items.append(round_rect(p(x - 10), p(-10), p(26), p(8), p(4), fill(WHITE), (p(2), 0xC9A978)))
    items += [ellipse(p(-86), p(-30), p(40), p(16), fill(SKY), (p(3), SKY_DARK)),
              ellipse(p(-80), p(-28), p(28), p(6), fill(0xCFF0FF))]
    return items


ART = {"PlaceHouse": house_art, "PlaceCastle": castle_art, "PlaceSalon": salon_art, "PlacePetshop": petshop_art}

NAMES = {"PlaceHouse": ("Casa", PINK, PINK_DARK), "PlaceCastle": ("Castelo", LILAC, LILAC_DARK),
         "PlaceSalon": ("Salão", MINT, MINT_DARK), "PlacePetshop": ("Petshop", ORANGE, ORANGE_DARK)}


def place_art(name):
    """A place on the map with a little name tag beneath it (for the grown-ups)."""
    word, body, dark = NAMES[name]
    w = 30 + 15 * len(word)
    tag = [round_rect(-w / 2, 2, w, 30, 15, fill(dark)), round_rect(-w / 2, -1, w, 30, 15, fill(body), (3, WHITE))]
    label = child(inline=text(word, 19, WHITE, True, "center", w, 28), x=-w / 2, y=2, mouseEnabled=False)
    return sprite(ART[name]() + tag, [label])


# ---------------------------------------------------------------- birds and decorations

BIRDS = [  # name, perch, colours, final frame, notices, route (frame, dx, dy, facing)
    ("bird1", (40, 270), (SKY, SKY_DARK), 210, [(17, "PlaySound.bird1")],
     [(2, 0, 0, 1), (20, 120, -120, 1), (70, 420, -200, 1), (110, 600, -150, 1), (120, 600, -150, -1),
      (160, 300, -230, -1), (200, 30, -40, -1), (209, 0, 0, 1)]),
    ("bird2", (215, 372), (YELLOW, YELLOW_DARK), 57, [(6, "PlaySound.bird2")],
     [(2, 0, 0, 1), (14, 40, -60, 1), (28, 90, -30, 1), (30, 90, -30, -1), (44, 40, -60, -1), (56, 0, 0, 1)]),
    ("bird3", (612, 86), (PINK, PINK_DARK), 439, [(25, "PlaySound.bird2"), (332, "PlaySound.bird2")],
     [(2, 0, 0, 1), (40, 120, -60, 1), (120, 520, 40, 1), (180, 660, 160, 1), (190, 660, 160, -1),
      (300, 100, 120, -1), (340, -380, 40, -1), (350, -380, 40, 1), (420, -60, -30, 1), (438, 0, 0, 1)]),
    ("bird4", (1040, 214), (LILAC, LILAC_DARK), 287, [(8, "PlaySound.bird3"), (212, "PlaySound.bird3")],
     [(2, 0, 0, -1), (30, -120, -90, -1), (90, -330, -60, -1), (140, -200, 60, -1), (150, -200, 60, 1),
      (220, -40, -80, 1), (286, 0, 0, -1)]),
]


def birds():
    kids = []
    for name, (x, y), (body, dark), final, notices, route in BIRDS:
        facing = route[0][3]
        bird = bird_clip(final, notices, route, body, dark)
        kids.append(child(name=name, inline=bird, x=x, y=y, scaleX=0.8 * facing, scaleY=0.8)
                    if facing < 0 else child(name=name, inline=bird, x=x, y=y, scale=0.8))
    return child(name="birds1", inline=container(*kids), mouseEnabled=False)


def decorations():
    """Classes of the decorative spots (they sway and hop under the pointer)."""
    return {
        "Art_anim_mapTree": shape(*round_tree(0, 0, 1.0, fruit=PINK)),
        "Art_anim_mapFountain": fountain(),
        "Art_anim_mapMushroom": shape(
            round_rect(-12, -36, 24, 38, 10, fill(0xFFF4E0), (3, 0xD8BE98)),
            path("M -40 -30 C -40 -80 40 -80 40 -30 Z", fill(0xFF6B8E), (4, PINK_DARK)),
            circle(-18, -48, 7, fill(WHITE)), circle(10, -58, 6, fill(WHITE)), circle(24, -40, 5, fill(WHITE)),
            circle(-5, -16, 2.5, fill(0x2B1B2E)), circle(5, -16, 2.5, fill(0x2B1B2E)),
            path("M -4 -9 Q 0 -5 4 -9", None, (2, 0x2B1B2E))),
    }


DECORATIONS = [("anim_tree", "Art_anim_mapTree", (1030, 335), (-80, -170, 160, 175)),
               ("anim_fountain", "Art_anim_mapFountain", (PLAZA[0] + 40, PLAZA[1] + 6), (-70, -134, 140, 140)),
               ("anim_mushroom", "Art_anim_mapMushroom", (800, 118), (-45, -80, 90, 84))]


def map_picture():
    """The island, its paths and scenery: the ground of the map, its animation and its backdrop."""
    return shape(*island(), *waterfall(), *paths(), *scenery(),
                 *sun(980, -60, 46), *cloud(-120, -150, 1.4), *cloud(380, -170, 1.1), *cloud(1180, -120, 1.3))


def still_world():
    """The whole map without its spots: for the intro animation and the games' backdrop."""
    kids = [child(name="ground", cls="WorldMapGround")]
    for name, (x, y) in PLACES.items():
        kids.append(child(name=name, cls="Art_" + name, x=x, y=y))
    for name, art, (x, y), _ in DECORATIONS:
        kids.append(child(name=name, cls=art, x=x, y=y))
    return kids


def map_spots():
    """Every spot of the map in drawing order, back to front: [(name, art, x, y, hit, style)]."""
    deco = {name: (name, art, x, y, hit, "wiggle") for name, art, (x, y), hit in DECORATIONS}
    place = {name: (name, "Art_" + name, x, y, HITS[name], "grow") for name, (x, y) in PLACES.items()}
    return [deco["anim_tree"], deco["anim_mushroom"], place["PlaceCastle"], place["PlacePetshop"],
            deco["anim_fountain"], place["PlaceHouse"], place["PlaceSalon"]]


def world_map():
    kids = [child(name="ground", cls="WorldMapGround")]
    for name, _, x, y, _, _ in map_spots():
        kids.append(child(name=name, cls=SPOT_PREFIX + name, x=x, y=y))
    kids.append(birds())
    for name, (x, y) in CHARACTER_SPOTS.items():
        kids.append(slot("W_" + name, x, y, MAP_SCALE))
    kids.append(slot("L_Default", *MASCOT_SPOT, MAP_SCALE))
    kids.append(tutorial_box("houseTutorialBox", 300, 352, "Esta é a sua casa! Toque nela para entrar.", w=300,
                             tail="right", size=20))
    # The mascot says it, the tail pointing at the mascot; the same box also invites the
    # child to the castle at a later stage, moved to the castle's spot, its tail pointing
    # at the castle.
    # It keeps clear of the House's name tag on its left.
    kids.append(tutorial_box("salonTutorialBox", 546, 612, "Vamos ao Salão de Beleza? Toque nele!", w=250,
                             h=130, tail="east", size=19))
    kids.append(slot("castleTutorialSpot", 334, 162))
    return clip(1, children=kids)


# ---------------------------------------------------------------- the intro animation

INTRO_FRAMES = 110


def zoom_keys(frames_scales):
    """Keyframes that scale a stage-sized picture about the stage's centre."""
    keys = []
    for i, (frame, sc) in enumerate(frames_scales):
        k = {"frame": frame, "scale": sc, "x": round(CX - CX * sc, 2), "y": round(CY - CY * sc, 2)}
        if i + 1 < len(frames_scales):
            k["tween"] = True
        keys.append(k)
    return keys


def cloud_bank(direction):
    """Half of the sky of clouds that opens over the island: a soft pink-white wall whose
    inner edge is a column of big puffs."""
    edge = CX + 30 * direction
    if direction < 0:
        wall = rect(-BLEED - 900, -BLEED, edge + BLEED + 900, H + 2 * BLEED,
                    linear([(0, 0xFFE3F0, 1), (255, WHITE, 1)], (-BLEED, 0, edge + BLEED, H), 0))
    else:
        wall = rect(edge, -BLEED, W + BLEED + 900 - edge, H + 2 * BLEED,
                    linear([(0, WHITE, 1), (255, 0xE3F3FF, 1)], (edge, 0, W + BLEED - edge, H), 0))
    items = [wall]
    for k in range(9):
        y = -BLEED + k * 140 + (40 if direction > 0 else 0)
        r = 90 + (k % 3) * 20
        items.append(circle(edge + direction * (r * 0.45), y, r, fill(WHITE)))
        items.append(circle(edge - direction * 120, y + 70, r * 1.1, fill(WHITE)))
        items.append(circle(edge + direction * r * 0.2, y - r * 0.3, r * 0.45, fill(0xFFF6FA)))
    for k in range(5):
        x = edge - direction * (180 + k * 150)
        items += cloud(x - 100, -80 + (k * 233) % 700, 1.6 + (k % 2) * 0.5, 1)
    for k in range(6):
        items.append(sparkle(edge - direction * (90 + k * 110), 40 + (k * 157) % 600, 9 + k % 3 * 4,
                             (YELLOW, 0xFFD1E5, SKY)[k % 3], 0.8))
    return shape(*items)


def title_text():
    kids = []
    for k in range(8):
        a = math.radians(k * 45)
        kids.append(child(inline=text("Pirulanda", 96, PINK_DARK, True, "center", 700),
                          x=round(-350 + 4 * math.cos(a), 2), y=round(-70 + 4 * math.sin(a), 2)))
    kids.insert(0, child(inline=text("Pirulanda", 96, 0x7A2A55, True, "center", 700), x=-350, y=-58))
    kids.append(child(inline=text("Pirulanda", 96, PINK, True, "center", 700), x=-350, y=-70))
    figures = [polygon(star_points(-330, -60, 26, 11), fill(YELLOW), (3, YELLOW_DARK)),
               polygon(star_points(330, -20, 20, 9), fill(YELLOW), (3, YELLOW_DARK)),
               heart(300, -80, 14, PINK, PINK_DARK)]
    return sprite(figures, kids)


def world_animation():
    n = INTRO_FRAMES
    sparkles = shape(*[sparkle(120 + (k * 167) % 860, 90 + (k * 113) % 480, 10 + (k % 3) * 5,
                               (WHITE, 0xFFF3A0, 0xFFD1E5)[k % 3]) for k in range(14)])
    return clip(n, actions=[stop(n)], children=[
        child(name="world", inline=sprite(children=still_world()), keyframes=zoom_keys([(1, 1.9), (30, 1.9),
                                                                                         (80, 1.0)])),
        child(name="sparkles", inline=sparkles, mouseEnabled=False, keyframes=[
            {"frame": 1, "alpha": 0}, {"frame": 70, "alpha": 0, "tween": True}, {"frame": 84, "alpha": 1,
                                                                                 "tween": True},
            {"frame": n, "alpha": 0}]),
        child(name="cloudsLeft", inline=cloud_bank(-1), keyframes=[
            {"frame": 1, "x": 0}, {"frame": 26, "x": 0, "tween": True}, {"frame": 70, "x": -900}]),
        child(name="cloudsRight", inline=cloud_bank(1), keyframes=[
            {"frame": 1, "x": 0}, {"frame": 26, "x": 0, "tween": True}, {"frame": 70, "x": 900}]),
        child(name="title", inline=title_text(), x=CX, y=CY, keyframes=[
            {"frame": 1, "scale": 0.2, "alpha": 0, "tween": True}, {"frame": 12, "scale": 1.5, "alpha": 1,
                                                                    "tween": True},
            {"frame": 18, "scale": 1.3, "alpha": 1}, {"frame": 48, "scale": 1.3, "alpha": 1, "tween": True},
            {"frame": 64, "scale": 1.8, "alpha": 0}]),
        slot("W_Default", CHARACTER_SPOTS["Default"][0], CHARACTER_SPOTS["Default"][1], MAP_SCALE),
        slot("L_Default", *MASCOT_SPOT, MAP_SCALE),
    ])


# ---------------------------------------------------------------- the welcome window

def ok_button():
    r = 44

    def face(scale, dy=0):
        items = [round_rect(-100, -r + 6, 200, 2 * r, r, fill(MINT_DARK)),
                 round_rect(-100, -r, 200, 2 * r, r, fill(WHITE), (4, MINT_DARK)),
                 round_rect(-94, -r + 6, 188, 2 * r - 12, r - 6, linear([(0, MINT, 1), (255, MINT_DARK, 1)],
                                                                        (-100, -r, 200, 2 * r), 90)),
                 round_rect(-80, -r + 10, 160, 22, 11, fill(WHITE, 0.45)),
                 path("M -26 0 L -8 18 L 28 -20", None, (12, WHITE))]
        return child(inline=shape(*items), scale=scale, y=dy)
    return {"type": "button", "up": face(1), "over": face(1.06), "down": face(0.94, 4),
            "hit": child(inline=shape(round_rect(-104, -r - 4, 208, 2 * r + 12, r, fill(0))))}


def win_bem_vindo():
    x, y, w, h = CX - 300, CY - 210, 600, 400
    card = [round_rect(x + 6, y + 12, w, h, 44, fill(0x7A2A55, 0.25)),
            round_rect(x, y, w, h, 44, fill(WHITE), (8, PINK)),
            round_rect(x + 16, y + 16, w - 32, h - 32, 32, None, (3, PINK, 0.25)),
            round_rect(x + 40, y - 34, w - 80, 70, 35, fill(PINK), (5, PINK_DARK)),
            round_rect(x + 60, y - 26, w - 120, 18, 9, fill(WHITE, 0.4))]
    card += star(x + 40, y + 40, 16) + star(x + w - 40, y + h - 40, 14)
    # The house the child is invited to: a small picture of it with a pointing arrow.
    card.append(circle(x + 420, y + 170, 88, fill(0xFFF0F6), (4, 0xFFC2DC)))
    # The card is a child of its own: the dark backdrop that the code slips under the
    # window's children then lies under the card too, not over it.
    kids = [child(name="card", inline=shape(*card)),
            child(name="titleText", inline=text("Bem-vindo(a)!", 40, WHITE, True, "center", w - 80, 56),
                  x=x + 40, y=y - 26),
            child(name="mascot", cls="ZuliPose03", x=x + 130, y=y + 290, scale=1.05),
            child(name="house", inline=shape(*house_art(0.72)), x=x + 420, y=y + 240),
            child(name="winMsg", inline=text("Vamos conhecer a sua casa?", 28, 0x7A2A55, True, "center", 300, 84,
                                             multiline=True, wordWrap=True), x=x + 270, y=y + 262),
            child(name="btnOk", inline=ok_button(), x=CX, y=y + h),
            child(name="btnSpeak", inline=speak_button(), x=x + w - 48, y=y + 60)]
    return clip(1, children=kids)


def padlock():
    """The padlock the map shows on a place the tour has not opened yet; its origin is the
    top of the shackle's arc, where it hangs and wobbles from."""
    shackle = "M -12 26 L -12 12 C -12 -4 12 -4 12 12 L 12 26"
    return shape(path(shackle, None, (8, 0x8E8AA6)), path(shackle, None, (3.5, 0xD9D6EA)),
                 round_rect(-21, 20, 42, 34, 9, fill(YELLOW_DARK)),
                 round_rect(-21, 17, 42, 34, 9, fill(YELLOW), (3, YELLOW_DARK)),
                 circle(0, 30, 5, fill(0x7A4A12)), rect(-2, 31, 4, 10, fill(0x7A4A12)),
                 round_rect(-15, 21, 10, 5, 2.5, fill(WHITE, 0.6)))


def classes():
    out = {
        "Padlock": padlock(),
        "WorldMapGround": map_picture(),
        "WorldMap": world_map(),
        "WorldAnimation": world_animation(),
        "WinBemVindo": win_bem_vindo(),
        "SprWorldMap": sprite(children=still_world()),
    }
    for name in PLACES:
        out["Art_" + name] = place_art(name)
    out.update(decorations())
    out.update(spot_classes(map_spots()))
    return out
