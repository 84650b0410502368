"""The Castle: the courtyard of a candy castle with striped towers under a pink sky. Its
game spots are the cake factory (a cake machine) and the sweet memory game (a table of
covered cupcakes); sprinkles drift down in front of everything. Also the courtyard's
backdrop for the games.
"""

import math

from libgen import (child, circle, clip, ellipse, fill, linear, path, polygon, rect, round_rect, shape,
                    star_points)
from worldart import (BLEED, H, LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, PINK, PINK_DARK, SKY, SKY_DARK, W,
                      WHITE, WOOD_DARK, YELLOW, YELLOW_DARK, cloud, heart, lollipop_tree, place_scene,
                      spot_classes, sparkle, still_scene, tiled_floor, tutorial_box)

LIBRARY = "assets/CastleMap"

GROUND = 450
SCALE = 0.85

SPOTS = [
    ("game_bolos", "Art_game_bolos", 235, 540, (-130, -300, 260, 305), "grow"),
    ("game_lembrancas", "Art_game_lembrancas", 850, 540, (-125, -220, 250, 225), "grow"),
    ("anim_lollipopLeft", "Art_anim_lollipopPink", 440, 380, (-45, -170, 90, 172), "wiggle"),
    ("anim_lollipopRight", "Art_anim_lollipopMint", 655, 380, (-45, -170, 90, 172), "wiggle"),
]

PEOPLE = [("W_Default", 548, 655, SCALE), ("L_Default", 680, 660, SCALE),
          ("W_game_bolos", 395, 662, SCALE), ("C_game_bolos", 110, 650, SCALE),
          ("W_game_lembrancas", 710, 662, SCALE), ("C_game_lembrancas", 1000, 650, SCALE)]


def tower(x, top, w, body, roof, bottom=GROUND):
    items = [round_rect(x - w / 2, top, w, bottom - top, 10, fill(body), (5, LILAC_DARK))]
    for k in range(int((bottom - top) / 46)):
        y = top + 30 + k * 46
        items.append(polygon([(x - w / 2 + 3, y + 14), (x + w / 2 - 3, y), (x + w / 2 - 3, y + 12),
                              (x - w / 2 + 3, y + 26)], fill(WHITE, 0.5)))
    items += [polygon([(x - w / 2 - 16, top + 6), (x, top - w * 1.3), (x + w / 2 + 16, top + 6)], fill(roof),
                      (5, PINK_DARK)),
              path("M {} {} L {} {}".format(x - w / 4, top - 6, x + w / 8, top - w), None, (5, WHITE, 0.55)),
              circle(x, top - w * 1.3, 9, fill(YELLOW), (3, YELLOW_DARK)),
              round_rect(x - 12, top + 40, 24, 36, 12, fill(0x7E52CC)), circle(x, top + 44, 4, fill(YELLOW))]
    # icing dripping under the roof
    for k in range(4):
        items.append(ellipse(x - w / 2 + 4 + k * (w - 8) / 4, top - 2, (w - 8) / 4, 18, fill(WHITE)))
    return items


def courtyard():
    items = [rect(-BLEED, -BLEED, W + 2 * BLEED, GROUND + BLEED,
                  linear([(0, 0xFFB8D9, 1), (160, 0xFFD9EA, 1), (255, 0xFFF0F6, 1)], (0, -BLEED, W, GROUND + BLEED),
                         90))]
    for k, c in enumerate((0xFF7BB0, ORANGE, YELLOW, MINT, SKY, LILAC)):
        r = 520 - k * 22
        items.append(path("M {} 470 A {r} {r} 0 0 1 {} 470".format(W / 2 - r, W / 2 + r, r=r), None, (22, c, 0.45)))
    for x, y, s in ((-150, 20, 1.3), (120, -60, 1.0), (760, -40, 1.2), (1040, 60, 1.1)):
        items += cloud(x, y, s)
    # the castle behind the courtyard
    items += tower(150, 120, 90, 0xF2B5FF, PINK) + tower(938, 120, 90, 0xF2B5FF, PINK)
    items += [round_rect(190, 200, 708, GROUND - 200, 12, fill(0xE4C8FF), (6, LILAC_DARK))]
    for k in range(11):
        items.append(round_rect(196 + k * 64, 176, 44, 34, 8, fill(0xE4C8FF), (5, LILAC_DARK)))
    wave = "M 190 214 " + " ".join("Q {} {} {} 214".format(222 + k * 64, 250 + (k % 2) * 14, 254 + k * 64)
                                   for k in range(11))
    items.append(path(wave + " L 898 200 L 190 200 Z", fill(WHITE), (3, 0xF0D6FF)))
    items += tower(360, 70, 80, 0xFFC2DC, 0xFF7BB0, 220) + tower(728, 70, 80, 0xFFC2DC, 0xFF7BB0, 220)
    items += tower(544, -20, 110, 0xF2B5FF, PINK, 220)
    for x in (260, 460, 628, 828):
        items += [round_rect(x - 20, 260, 40, 60, 20, fill(0xCFF0FF), (4, LILAC_DARK)),
                  path("M {} 262 L {} 318".format(x, x), None, (3, LILAC_DARK))]
    # the gate with a heart
    items += [path("M 480 {g} L 480 330 A 64 64 0 0 1 608 330 L 608 {g} Z".format(g=GROUND), fill(0xB47A45),
                   (5, 0x8A5A30)),
              path("M 522 {g} L 522 290 M 566 {g} L 566 290".format(g=GROUND), None, (3, 0x8A5A30)),
              heart(544, 246, 24, PINK, PINK_DARK)]
    # gumdrops along the wall
    for k in range(12):
        x = 200 + k * 62
        if 470 < x < 620:
            continue
        rgb = (PINK, YELLOW, MINT, LILAC, ORANGE, SKY)[k % 6]
        items += [path("M {} {} Q {} {} {} {} Z".format(x - 20, GROUND, x, GROUND - 50, x + 20, GROUND), fill(rgb),
                       (3, WHITE)), circle(x - 6, GROUND - 24, 4, fill(WHITE, 0.6))]
    items += tiled_floor(GROUND, 0xFFE3F0, 0xFFC2DC, 68)
    items += [ellipse(300, 600, 490, 120, fill(0xFFF6FA, 0.8), (5, 0xFFB5D5))]
    return shape(*items)


def cake_machine():
    items = [ellipse(-130, -14, 260, 24, fill(0x3A1030, 0.15)),
             # the machine
             round_rect(-124, -190, 90, 190, 18, fill(SKY), (5, SKY_DARK)),
             round_rect(-112, -176, 66, 50, 10, fill(0xE6F7FF), (3, SKY_DARK)),
             circle(-96, -100, 10, fill(PINK), (3, PINK_DARK)), circle(-64, -100, 10, fill(YELLOW), (3, YELLOW_DARK)),
             circle(-96, -68, 10, fill(MINT), (3, MINT_DARK)), circle(-64, -68, 10, fill(LILAC), (3, LILAC_DARK)),
             path("M -80 -190 L -80 -236 Q -80 -262 -40 -262 L 10 -262 L 10 -220", None, (14, SKY_DARK)),
             path("M -80 -190 L -80 -236 Q -80 -262 -40 -262 L 10 -262 L 10 -220", None, (8, 0xBFE8FF)),
             polygon([(-4, -224), (24, -224), (10, -204)], fill(0xFF9BC8), (3, PINK_DARK)),
             # the conveyor belt
             round_rect(-40, -40, 170, 26, 13, fill(0x9A8FB0), (4, 0x6F6485))]
    for k in range(6):
        items.append(circle(-26 + k * 30, -27, 7, fill(0xD4CDE6), (2, 0x6F6485)))
    items += [rect(-30, -14, 10, 14, fill(0x6F6485)), rect(110, -14, 10, 14, fill(0x6F6485)),
              # the three-tier cake riding on it
              round_rect(-2, -104, 116, 64, 14, fill(0xFFC2DC), (4, PINK_DARK)),
              round_rect(14, -152, 84, 50, 12, fill(0xFFF4E0), (4, 0xD8BE98)),
              round_rect(30, -194, 52, 44, 10, fill(0xD9C4FF), (4, LILAC_DARK)),
              path("M -2 -92 Q 12 -76 26 -92 Q 40 -76 56 -92 Q 70 -76 84 -92 Q 98 -76 114 -92", None,
                   (6, WHITE)),
              path("M 14 -142 Q 28 -128 42 -142 Q 56 -128 70 -142 Q 84 -128 98 -142", None, (5, PINK)),
              round_rect(53, -222, 6, 28, 3, fill(0xFFF3A0), (2, YELLOW_DARK)),
              ellipse(50, -236, 12, 16, fill(ORANGE)), ellipse(53, -232, 6, 9, fill(0xFFF3A0)),
              circle(56, -92, 8, fill(0xE8455F)), circle(24, -60, 5, fill(YELLOW)), circle(88, -60, 5, fill(MINT)),
              circle(48, -66, 5, fill(SKY)), circle(56, -172, 6, fill(0xE8455F))]
    items += [sparkle(118, -200, 12), sparkle(-10, -280, 8, 0xFFF3A0)]
    return shape(*items)


def memory_table():
    items = [ellipse(-124, -12, 248, 22, fill(0x3A1030, 0.15)),
             path("M -100 0 L -90 -70 M 100 0 L 90 -70", None, (10, WOOD_DARK)),
             round_rect(-122, -92, 244, 26, 12, fill(0xFFC2DC), (5, PINK_DARK)),
             path("M -122 -72 Q -100 -50 -78 -72 Q -56 -50 -34 -72 Q -12 -50 10 -72 Q 32 -50 54 -72 Q 76 -50 98 -72 "
                  "Q 110 -56 122 -72", fill(WHITE), (3, 0xFFB5D5))]
    # cupcakes in two rows: some face up, the others hidden under their cards
    for row in range(2):
        for col in range(3):
            x = -70 + col * 70
            y = -156 if row == 0 else -96
            if (row + col) % 2 == 0:
                items += [round_rect(x - 28, y - 40, 56, 44, 10, fill(LILAC), (4, LILAC_DARK)),
                          polygon(star_points(x, y - 18, 12, 5.5), fill(YELLOW), (2, YELLOW_DARK))]
            else:
                rgb = (PINK, MINT, SKY)[col]
                items += [path("M {} {} L {} {} L {} {} L {} {} Z".format(x - 20, y - 18, x + 20, y - 18, x + 14, y,
                                                                          x - 14, y), fill(0xFFE3A0), (3, 0xD8A848)),
                          circle(x - 12, y - 24, 11, fill(rgb), (2.5, WHITE)),
                          circle(x + 12, y - 24, 11, fill(rgb), (2.5, WHITE)),
                          circle(x, y - 34, 13, fill(rgb), (2.5, WHITE)),
                          circle(x, y - 50, 6, fill(0xE8455F))]
    items += [polygon(star_points(-104, -200, 14, 6), fill(YELLOW), (3, YELLOW_DARK)),
              sparkle(108, -190, 12), heart(104, -140, 10, PINK, PINK_DARK)]
    return shape(*items)


def front_anim():
    """Sprinkles and candy hearts drifting down in front of the courtyard (no pointer input)."""
    n = 120
    kids = []
    colours = (PINK, YELLOW, MINT, SKY, LILAC, 0xFF4F7B)
    for k in range(14):
        x = 40 + (k * 83) % 1010
        start = -40 - (k * 47) % 200
        rgb = colours[k % len(colours)]
        bit = shape(round_rect(-3, -9, 6, 18, 3, fill(rgb))) if k % 3 else shape(heart(0, 0, 8, rgb))
        kids.append(child(name="sprinkle%d" % (k + 1), inline=bit, mouseEnabled=False, keyframes=[
            {"frame": 1, "x": x, "y": start, "rotation": k * 25, "tween": True},
            {"frame": n, "x": x + 30 * math.sin(k), "y": start + 760, "rotation": k * 25 + 360}]))
    bushes = []
    for k in range(9):
        x = -160 + k * 180
        bushes += [circle(x, H + 40, 60, fill(0xFFB5D5)), circle(x + 60, H + 56, 50, fill(0xFF9BC8)),
                   circle(x + 20, H + 20, 12, fill(WHITE, 0.8))]
    kids.append(child(name="candyBushes", inline=shape(*bushes), mouseEnabled=False))
    return clip(n, children=kids)


def classes():
    box = tutorial_box("castleTutorialBox", 772, 612, "Bem-vinda ao Castelo dos Doces!", w=290, h=148, tail="west",
                       size=18, rise=14)
    front = child(name="frontAnim", inline=front_anim(), mouseEnabled=False)
    scene = place_scene("BgPlaceCastle", SPOTS, PEOPLE, extra_above=[front, box])
    out = {
        "BgPlaceCastle": courtyard(),
        "PlaceCastle": scene,
        "SprPlaceCastle": still_scene("BgPlaceCastle", SPOTS),
        "Art_game_bolos": cake_machine(),
        "Art_game_lembrancas": memory_table(),
        "Art_anim_lollipopPink": shape(*lollipop_tree(0, 0, 1.5, PINK)),
        "Art_anim_lollipopMint": shape(*lollipop_tree(0, 0, 1.5, MINT)),
    }
    out.update(spot_classes(SPOTS))
    return out
