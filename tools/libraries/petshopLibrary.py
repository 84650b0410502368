"""The Petshop: a sunny shop for pets with paw prints on the walls, shelves of bones, balls
and food, a fish tank, a parrot and a sleepy cat. Its game spots are the puzzle table (a
puppy picture with one piece missing) and the bath tub full of bubbles with a puppy in it.
Also the shop's backdrop for the games.
"""

from libgen import child, circle, ellipse, fill, path, polygon, rect, round_rect, shape, text
from worldart import (LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SKY, SKY_DARK,
                      WHITE, WOOD, WOOD_DARK, YELLOW, YELLOW_DARK, place_scene, spot_classes, sparkle,
                      still_scene, wallpaper, wood_floor)

LIBRARY = "assets/petshopLibrary"

FLOOR = 470
SCALE = 0.85
FUR, FUR_DARK, EAR = 0xF6D3A4, 0xB47A45, 0xB47A45
SAND = 0xF6E0B0

SPOTS = [
    ("game_puzzle", "Art_game_puzzle", 250, 530, (-140, -260, 280, 265), "grow"),
    ("game_bath", "Art_game_bath", 830, 535, (-150, -280, 300, 285), "grow"),
    ("anim_fishTank", "Art_anim_fishTank", 545, 300, (-80, -120, 160, 122), "hang"),
    ("anim_cat", "Art_anim_cat", 262, 684, (-70, -90, 140, 92), "wiggle"),
    ("anim_parrot", "Art_anim_parrot", 850, 226, (-45, -150, 90, 152), "hang"),
]

PEOPLE = [("W_Default", 545, 655, SCALE), ("L_Default", 440, 662, SCALE),
          ("W_game_puzzle", 400, 662, SCALE), ("C_game_puzzle", 110, 650, SCALE),
          ("W_game_bath", 670, 662, SCALE), ("C_game_bath", 990, 650, SCALE)]


def paw(x, y, s, rgb, alpha=0.5):
    items = [ellipse(x - 9 * s, y - 4 * s, 18 * s, 15 * s, fill(rgb, alpha))]
    for dx, dy in ((-11, -12), (-4, -18), (4, -18), (11, -12)):
        items.append(circle(x + dx * s, y + dy * s, 4 * s, fill(rgb, alpha)))
    return items


def bone(x, y, s, rgb=WHITE, edge=0xC9A978):
    return [circle(x - 18 * s, y - 5 * s, 7 * s, fill(rgb), (2.5 * s, edge)),
            circle(x - 18 * s, y + 5 * s, 7 * s, fill(rgb), (2.5 * s, edge)),
            circle(x + 18 * s, y - 5 * s, 7 * s, fill(rgb), (2.5 * s, edge)),
            circle(x + 18 * s, y + 5 * s, 7 * s, fill(rgb), (2.5 * s, edge)),
            round_rect(x - 19 * s, y - 5 * s, 38 * s, 10 * s, 4 * s, fill(rgb))]


def puppy_head(x, y, s):
    return [ellipse(x - 30 * s, y - 26 * s, 60 * s, 52 * s, fill(FUR), (3 * s, FUR_DARK)),
            ellipse(x - 40 * s, y - 24 * s, 20 * s, 38 * s, fill(EAR), (2.5 * s, 0x8A5A30)),
            ellipse(x + 20 * s, y - 24 * s, 20 * s, 38 * s, fill(EAR), (2.5 * s, 0x8A5A30)),
            ellipse(x - 14 * s, y - 4 * s, 28 * s, 22 * s, fill(0xFFF0DA)),
            circle(x - 11 * s, y - 8 * s, 4.5 * s, fill(0x2B1B2E)), circle(x + 11 * s, y - 8 * s, 4.5 * s,
                                                                           fill(0x2B1B2E)),
            circle(x - 10 * s, y - 9.5 * s, 1.6 * s, fill(WHITE)),
            circle(x + 12 * s, y - 9.5 * s, 1.6 * s, fill(WHITE)),
            ellipse(x - 6 * s, y + 1 * s, 12 * s, 8 * s, fill(0x2B1B2E)),
            ellipse(x - 4 * s, y + 9 * s, 8 * s, 10 * s, fill(0xFF7BB0)),
            ellipse(x - 26 * s, y + 2 * s, 10 * s, 6 * s, fill(PINK, 0.5)),
            ellipse(x + 16 * s, y + 2 * s, 10 * s, 6 * s, fill(PINK, 0.5))]


def shop():
    items = wallpaper(FLOOR, 0xFFF1C9, 0xFFE8B0, None)
    for k in range(14):
        items += paw(-120 + (k * 97) % 1300, 40 + (k * 71) % 380, 1.1, ORANGE, 0.22)
    items += wood_floor(FLOOR, 0xEFC28E, 0xD49A5E)
    # the shop's sign: a big bone
    items += bone(544, 52, 4.0, WHITE, 0xC9A978)
    # shelves with bones, balls and food
    for sx in (60, 790):
        items += [round_rect(sx, 200, 240, 14, 6, fill(WOOD), (3, WOOD_DARK)),
                  round_rect(sx, 300, 240, 14, 6, fill(WOOD), (3, WOOD_DARK))]
        items += bone(sx + 44, 188, 1.0) + bone(sx + 98, 188, 1.0, 0xFFE3A0)
        items += [circle(sx + 160, 182, 17, fill(0xFF4F7B), (3, PINK_DARK)),
                  path("M {} 170 Q {} 182 {} 194".format(sx + 150, sx + 162, sx + 152), None, (3, WHITE)),
                  circle(sx + 206, 184, 15, fill(SKY), (3, SKY_DARK)),
                  # bags of food with a paw
                  round_rect(sx + 14, 240, 54, 60, 10, fill(ORANGE), (3, ORANGE_DARK)),
                  round_rect(sx + 80, 244, 50, 56, 10, fill(MINT), (3, MINT_DARK)),
                  round_rect(sx + 142, 238, 56, 62, 10, fill(LILAC), (3, LILAC_DARK))]
        for k, bx in enumerate((sx + 41, sx + 105, sx + 170)):
            items += paw(bx, 276, 0.9, WHITE, 0.9)
    items += [ellipse(300, 590, 500, 110, fill(0xFFF6E0, 0.7), (5, 0xF2C894))]
    return shape(*items)


def puzzle_table():
    items = [ellipse(-140, -14, 280, 24, fill(0x3A1030, 0.15)),
             path("M -110 0 L -100 -86 M 110 0 L 100 -86", None, (10, WOOD_DARK)),
             round_rect(-136, -106, 272, 26, 12, fill(SKY), (5, SKY_DARK)),
             # the puzzle board standing on an easel
             path("M -70 -104 L -40 -170 M 70 -104 L 40 -170", None, (8, WOOD_DARK)),
             round_rect(-104, -256, 208, 150, 14, fill(WHITE), (5, ORANGE_DARK)),
             round_rect(-92, -244, 184, 126, 8, fill(0xBFE8FF))]
    items += [ellipse(-92, -150, 184, 36, fill(0x9ADB78))]
    items += puppy_head(0, -180, 1.4)
    # the grid of pieces and the missing one
    for k in range(1, 4):
        items.append(path("M {} -244 L {} -118".format(-92 + k * 46, -92 + k * 46), None, (2, WHITE, 0.8)))
    items.append(path("M -92 -181 L 92 -181", None, (2, WHITE, 0.8)))
    items += [round_rect(46, -244, 46, 63, 4, fill(0xFFF4CC), (3, YELLOW_DARK, 0.8)),
              path("M 64 -220 q 6 -10 12 0 q 0 12 -6 12 l 0 6", None, (4, YELLOW_DARK)),
              circle(70, -196, 3, fill(YELLOW_DARK))]
    # the loose pieces on the table
    for x, rgb in ((-120, PINK), (-80, YELLOW), (94, MINT)):
        items.append(path("M {x} -106 l 30 0 l 0 -20 l -8 0 a 5 5 0 1 0 -10 0 l -12 0 Z".format(x=x),
                          fill(rgb), (2.5, WHITE)))
    items += [sparkle(120, -230, 12), sparkle(-126, -200, 9, 0xFFF3A0)]
    return shape(*items)


def bath_tub():
    items = [ellipse(-150, -14, 300, 24, fill(0x3A1030, 0.15)),
             # the shower
             path("M 130 -90 L 130 -270 Q 130 -290 110 -290 L 70 -290", None, (8, 0xC9C3D6)),
             path("M 40 -300 L 96 -300 L 86 -280 L 50 -280 Z", fill(0xC9C3D6), (3, 0x8F8AA3))]
    for k in range(5):
        items.append(path("M {} -272 l {} 26".format(54 + k * 7, -3 + k * 1.5), None, (3, SKY, 0.8)))
    # the tub on its little feet
    items += [circle(-100, -10, 12, fill(YELLOW), (3, YELLOW_DARK)),
              circle(100, -10, 12, fill(YELLOW), (3, YELLOW_DARK))]
    items += puppy_head(-14, -168, 1.35)
    items += [ellipse(-60, -160, 26, 18, fill(FUR), (3, FUR_DARK)), ellipse(28, -160, 26, 18, fill(FUR), (3, FUR_DARK))]
    items += [path("M -140 -130 L 140 -130 L 128 -40 Q 120 -16 90 -16 L -90 -16 Q -120 -16 -128 -40 Z",
                   fill(WHITE), (6, SKY_DARK)),
              round_rect(-150, -142, 300, 22, 11, fill(0xE6F7FF), (5, SKY_DARK)),
              path("M -110 -100 L 110 -100", None, (6, 0xCFF0FF))]
    # bubbles
    for k, (bx, by, r) in enumerate(((-120, -146, 20), (-90, -160, 26), (-56, -150, 18), (30, -156, 24),
                                     (64, -164, 28), (104, -150, 22), (-20, -140, 16), (80, -200, 12),
                                     (-80, -210, 10), (20, -226, 14))):
        items += [circle(bx, by, r, fill(WHITE, 0.9), (2.5, 0xBFE8FF)),
                  circle(bx - r * 0.35, by - r * 0.35, r * 0.25, fill(0xBFE8FF, 0.9))]
    # the rubber duck
    items += [ellipse(90, -182, 40, 26, fill(YELLOW), (3, YELLOW_DARK)), circle(98, -190, 12, fill(YELLOW),
                                                                              (3, YELLOW_DARK)),
              polygon([(82, -192), (72, -188), (82, -184)], fill(ORANGE)), circle(96, -193, 2.5, fill(0x2B1B2E))]
    return shape(*items)


def fish_tank():
    items = [round_rect(-80, -120, 160, 120, 18, fill(0xBFE8FF, 0.85), (5, SKY_DARK)),
             rect(-74, -100, 148, 94, fill(0x8ED3F7, 0.7)),
             ellipse(-74, -22, 148, 24, fill(SAND)),
             path("M -50 -10 Q -60 -50 -44 -70 M -40 -10 Q -30 -40 -38 -60", None, (5, 0x63B451)),
             ellipse(-10, -80, 36, 22, fill(ORANGE), (2.5, ORANGE_DARK)),
             polygon([(24, -69), (40, -80), (40, -58)], fill(ORANGE), (2.5, ORANGE_DARK)),
             circle(-2, -72, 3, fill(0x2B1B2E)),
             ellipse(30, -46, 26, 16, fill(PINK), (2, PINK_DARK)),
             polygon([(54, -38), (64, -46), (64, -30)], fill(PINK)),
             circle(36, -40, 2.5, fill(0x2B1B2E)),
             circle(-30, -96, 5, None, (2, WHITE)), circle(-24, -108, 3.5, None, (2, WHITE)),
             round_rect(-86, -126, 172, 14, 7, fill(SKY), (3, SKY_DARK)),
             path("M -60 -100 L -40 -116", None, (5, WHITE, 0.6))]
    return shape(*items)


def cat():
    return shape(ellipse(-66, -34, 132, 40, fill(0xFFC2DC), (4, PINK_DARK)),
                 ellipse(-50, -74, 90, 52, fill(0xC9C3D6), (3, 0x8F8AA3)),
                 path("M 38 -50 Q 72 -60 62 -90", None, (8, 0x8F8AA3)),
                 circle(-36, -74, 26, fill(0xC9C3D6), (3, 0x8F8AA3)),
                 polygon([(-58, -88), (-54, -112), (-40, -96)], fill(0xC9C3D6), (3, 0x8F8AA3)),
                 polygon([(-32, -98), (-18, -112), (-16, -88)], fill(0xC9C3D6), (3, 0x8F8AA3)),
                 path("M -50 -76 q 5 4 10 0 M -32 -76 q 5 4 10 0", None, (2.5, 0x2B1B2E)),
                 ellipse(-40, -68, 6, 4, fill(PINK)),
                 path("M -20 -120 q 6 -6 12 0 M -6 -134 q 5 -5 10 0", None, (2.5, 0x8F8AA3)))


def parrot():
    return shape(path("M 0 -150 L 0 -128", None, (3, WOOD_DARK)),
                 round_rect(-40, -130, 80, 8, 4, fill(WOOD), (2, WOOD_DARK)),
                 path("M -40 -126 L -40 0 M 40 -126 L 40 0", None, (3, 0xC9C3D6, 0.8)),
                 ellipse(-18, -110, 36, 56, fill(0x4CC38A), (3, 0x2E9A66)),
                 circle(0, -112, 16, fill(0x4CC38A), (3, 0x2E9A66)),
                 polygon([(10, -116), (24, -108), (10, -102)], fill(YELLOW), (2, YELLOW_DARK)),
                 circle(4, -116, 3, fill(0x2B1B2E)),
                 ellipse(-22, -96, 16, 30, fill(0xFF4F7B)),
                 path("M -6 -56 L -14 -28 M 6 -56 L 10 -28", None, (5, 0xFF4F7B)),
                 round_rect(-50, -60, 100, 8, 4, fill(WOOD), (2, WOOD_DARK)),
                 ellipse(-44, -8, 88, 12, fill(0xC9C3D6)))


def classes():
    sign = child(name="signText", inline=text("Petshop", 34, 0xB47A45, True, "center", 240, 50), x=424, y=30,
                 mouseEnabled=False)
    scene = place_scene("BgPlacePetshop", SPOTS, PEOPLE, extra_below=[sign])
    out = {
        "BgPlacePetshop": shop(),
        "PlacePetshop": scene,
        "SprPlacePetshop": still_scene("BgPlacePetshop", SPOTS, [sign]),
        "Art_game_puzzle": puzzle_table(),
        "Art_game_bath": bath_tub(),
        "Art_anim_fishTank": fish_tank(),
        "Art_anim_cat": cat(),
        "Art_anim_parrot": parrot(),
    }
    out.update(spot_classes(SPOTS))
    return out
