"""The House: the child's cosy pink room with a window onto the garden. Its game spots are
the wardrobe (dress-up), the standing mirror (the avatar), the photo album, the dressing
table (makeup at home) and the little nail table (nail art); the mascot's ball bounces when
pressed. Also the room's backdrop for the games.
"""

import math

from libgen import (child, circle, clip, ellipse, fill, linear, path, polygon, radial, rect, round_rect,
                    shape, star_points, stop)
from worldart import (LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SKY, SKY_DARK,
                      WHITE, WOOD, WOOD_DARK, YELLOW, YELLOW_DARK, bunting, garden_window, heart,
                      picture_frame, place_scene, spot_classes, polish_bottle, potted_plant, sparkle,
                      still_scene, tutorial_box, wallpaper, wood_floor)

LIBRARY = "assets/HouseMap"

FLOOR = 470
SCALE = 0.85  # of the character, the friends and the mascot in the room

SPOTS = [  # name, art class, x, y, hit (relative to the base), style
    ("game_visual", "Art_game_visual", 110, 505, (-100, -330, 190, 335), "grow"),
    ("game_avatar", "Art_game_avatar", 300, 505, (-70, -300, 140, 305), "grow"),
    ("game_album", "Art_game_album", 585, 520, (-90, -150, 180, 155), "grow"),
    ("game_beleza", "Art_game_beleza", 790, 505, (-105, -270, 210, 275), "grow"),
    ("game_arte", "Art_game_arte", 975, 510, (-80, -200, 160, 205), "grow"),
    ("anim_clock", "Art_anim_clock", 772, 178, (-45, -100, 90, 100), "hang"),
    ("anim_plant", "Art_anim_plant", 468, 324, (-30, -104, 60, 106), "hang"),
]

PEOPLE = [("W_Default", 416, 655, SCALE), ("L_Default", 655, 655, SCALE)]
for _name, _x in (("game_visual", 215), ("game_avatar", 330), ("game_album", 548), ("game_beleza", 780),
                  ("game_arte", 930)):
    PEOPLE.append(("W_" + _name, _x, 660, SCALE))
for _name, _x in (("game_visual", 60), ("game_avatar", 230), ("game_album", 660), ("game_beleza", 900),
                  ("game_arte", 1040)):
    PEOPLE.append(("C_" + _name, _x, 640, SCALE))


def room():
    items = wallpaper(FLOOR, 0xFFD9EA, 0xFFCCE2, "heart", 0xFFFFFF)
    items += wood_floor(FLOOR)
    items += [ellipse(240, 560, 620, 130, fill(0xE4C8FF), (6, 0xC9A8FF)),
              ellipse(290, 575, 520, 100, None, (4, WHITE, 0.7))]
    for k in range(8):
        items.append(heart(300 + k * 64, 625, 8, 0xFFB5D5))
    items += garden_window(430, 60, 240, 250)
    items += bunting(-40, 1130, 8, 24)
    items += picture_frame(210, 120, 80, 96, 0xFFD23F, "star") + picture_frame(860, 110, 90, 76, MINT, "heart")
    items += picture_frame(960, 200, 64, 64, LILAC, "flower")
    return shape(*items)


def wardrobe():
    items = [ellipse(-96, -12, 192, 20, fill(0x3A1030, 0.15)),
             round_rect(-86, -16, 18, 18, 6, fill(WOOD_DARK)), round_rect(68, -16, 18, 18, 6, fill(WOOD_DARK)),
             round_rect(-92, -300, 184, 290, 20, fill(0xE9D9FF), (6, LILAC_DARK)),
             path("M -92 -284 Q -46 -330 0 -300 Q 46 -330 92 -284", fill(0xE9D9FF), (6, LILAC_DARK)),
             heart(0, -300, 14, PINK, PINK_DARK),
             # inside, seen through the open right door
             round_rect(4, -280, 76, 256, 10, fill(0x8F66D9)),
             rect(8, -262, 68, 6, fill(0xC9A8FF))]
    for k, (rgb, dark) in enumerate(((PINK, PINK_DARK), (YELLOW, YELLOW_DARK), (MINT, MINT_DARK))):
        hx = 20 + k * 22
        items += [path("M {} -258 q 0 -8 6 -8".format(hx), None, (2.5, WHITE)),
                  path("M {0} -250 L {1} -250 L {2} -150 L {3} -150 Z".format(hx - 8, hx + 8, hx + 14, hx - 14),
                       fill(rgb), (2, dark))]
    items += [round_rect(12, -120, 60, 80, 8, fill(0xA985E6)),
              round_rect(18, -76, 20, 12, 5, fill(PINK)), round_rect(46, -76, 20, 12, 5, fill(SKY)),
              # the left door, closed
              round_rect(-84, -280, 84, 262, 12, fill(0xD9C4FF), (4, LILAC_DARK)),
              round_rect(-72, -266, 60, 110, 10, None, (3, WHITE, 0.8)),
              round_rect(-72, -140, 60, 108, 10, None, (3, WHITE, 0.8)),
              circle(-14, -150, 6, fill(YELLOW), (2, YELLOW_DARK)),
              # the right door, swung open
              path("M 84 -280 L 124 -262 L 124 -40 L 84 -18 Z", fill(0xD9C4FF), (4, LILAC_DARK)),
              ellipse(-70, -290, 40, 14, fill(WHITE, 0.5))]
    return shape(*items)


def mirror():
    return shape(ellipse(-60, -12, 120, 18, fill(0x3A1030, 0.15)),
                 path("M -40 0 L -8 -110 M 40 0 L 8 -110", None, (8, WOOD_DARK)),
                 round_rect(-8, -130, 16, 130, 6, fill(WOOD), (3, WOOD_DARK)),
                 ellipse(-62, -300, 124, 186, fill(YELLOW), (5, YELLOW_DARK)),
                 ellipse(-50, -288, 100, 162, linear([(0, 0xE6F7FF, 1), (255, 0xA9DCF7, 1)], (-50, -288, 100, 162),
                                                     60)),
                 path("M -30 -220 L 10 -262 M -34 -190 L 26 -250", None, (6, WHITE, 0.7)),
                 # a smiling face drawn in the glass: the child's own look
                 circle(0, -196, 28, fill(0xFAD5CB, 0.75)),
                 circle(-10, -200, 3.5, fill(0x2B1B2E)), circle(10, -200, 3.5, fill(0x2B1B2E)),
                 path("M -10 -186 Q 0 -178 10 -186", None, (3, 0xD63C80)),
                 path("M -30 -212 Q -20 -236 0 -228 Q 20 -236 30 -212", None, (8, 0x8A5A30)),
                 polygon([(-22, -306), (0, -292), (-22, -278)], fill(PINK), (2, PINK_DARK)),
                 polygon([(22, -306), (0, -292), (22, -278)], fill(PINK), (2, PINK_DARK)),
                 circle(0, -292, 7, fill(PINK), (2, PINK_DARK)),
                 sparkle(40, -250, 12), sparkle(-36, -150, 8))


def album_table():
    items = [ellipse(-70, -10, 140, 18, fill(0x3A1030, 0.15)),
             round_rect(-10, -70, 20, 66, 6, fill(WOOD), (3, WOOD_DARK)),
             ellipse(-40, -12, 80, 16, fill(WOOD), (3, WOOD_DARK)),
             ellipse(-80, -86, 160, 32, fill(WOOD), (4, WOOD_DARK)),
             # the album: a pink book with a heart, a photo peeking out
             polygon([(-70, -96), (-4, -84), (-4, -140), (-70, -152)], fill(0xFF8FC1), (4, PINK_DARK)),
             polygon([(4, -84), (70, -96), (70, -152), (4, -140)], fill(0xFF8FC1), (4, PINK_DARK)),
             polygon([(-64, -100), (-6, -90), (-6, -136), (-64, -146)], fill(WHITE)),
             polygon([(6, -90), (64, -100), (64, -146), (6, -136)], fill(WHITE)),
             round_rect(-56, -138, 40, 34, 4, fill(0xBFE8FF), (2, SKY_DARK)),
             round_rect(16, -138, 40, 34, 4, fill(0xFFE3A0), (2, YELLOW_DARK)),
             circle(-36, -124, 8, fill(YELLOW)), heart(36, -120, 8, PINK)]
    # a little camera beside the book
    items += [round_rect(40, -128, 46, 34, 8, fill(SKY), (3, SKY_DARK)),
              circle(63, -111, 11, fill(WHITE), (3, SKY_DARK)), circle(63, -111, 5, fill(0x2B1B2E)),
              round_rect(46, -134, 14, 8, 3, fill(PINK))]
    return shape(*items)


def dressing_table():
    items = [ellipse(-100, -12, 200, 20, fill(0x3A1030, 0.15)),
             round_rect(-96, -120, 192, 22, 10, fill(0xFFC2DC), (5, PINK_DARK)),
             round_rect(-86, -100, 60, 96, 8, fill(0xFFE3F0), (4, PINK_DARK)),
             round_rect(26, -100, 60, 96, 8, fill(0xFFE3F0), (4, PINK_DARK)),
             circle(-56, -70, 5, fill(YELLOW)), circle(56, -70, 5, fill(YELLOW)),
             circle(-56, -34, 5, fill(YELLOW)), circle(56, -34, 5, fill(YELLOW)),
             round_rect(-20, -100, 40, 14, 6, fill(0xFFE3F0), (3, PINK_DARK)),
             # the round mirror with its lights
             round_rect(-8, -150, 16, 34, 6, fill(0xFFC2DC), (3, PINK_DARK)),
             circle(0, -200, 66, fill(0xFFC2DC), (5, PINK_DARK)),
             circle(0, -200, 52, linear([(0, 0xE6F7FF, 1), (255, 0xA9DCF7, 1)], (-52, -252, 104, 104), 60)),
             path("M -26 -214 L 6 -242 M -30 -190 L 22 -234", None, (6, WHITE, 0.7))]
    for k in range(10):
        a = math.radians(-90 + k * 36)
        items.append(circle(math.cos(a) * 60, -200 + math.sin(a) * 60, 7, fill(0xFFF3A0), (2, YELLOW_DARK)))
    # makeup on the table top
    items += [round_rect(-80, -150, 14, 30, 4, fill(0xE8455F), (2, 0x9E2238)),
              round_rect(-80, -136, 14, 16, 3, fill(YELLOW), (2, YELLOW_DARK)),
              ellipse(-62, -132, 34, 14, fill(0xFF9BC8), (2, PINK_DARK)),
              round_rect(58, -152, 20, 32, 6, fill(LILAC), (2, LILAC_DARK)),
              path("M 64 -152 L 58 -176 M 70 -152 L 74 -178", None, (4, WOOD_DARK)),
              circle(58, -180, 6, fill(0xFFB5D5)), circle(75, -182, 6, fill(0xFFB5D5))]
    return shape(*items)


def nail_table():
    items = [ellipse(-80, -12, 160, 18, fill(0x3A1030, 0.15)),
             path("M -60 0 L -50 -90 M 60 0 L 50 -90", None, (8, WOOD_DARK)),
             round_rect(-76, -104, 152, 20, 9, fill(MINT), (4, MINT_DARK)),
             # a shelf of nail polish on the wall above
             round_rect(-76, -200, 152, 12, 6, fill(WOOD), (3, WOOD_DARK))]
    for k, rgb in enumerate((0xFF4F7B, PINK, LILAC, SKY, MINT, ORANGE)):
        items += polish_bottle(-60 + k * 24, -200, rgb, 0.85)
    # the hand cushion with painted nails
    items += [ellipse(-50, -126, 70, 26, fill(0xFFE3F0), (3, PINK_DARK)),
              path("M -30 -118 C -36 -140 -30 -150 -20 -150 L 14 -150 C 24 -150 24 -140 16 -136 Z",
                   fill(0xFAD5CB), (3, 0xD9A08A))]
    for k in range(4):
        items.append(ellipse(-20 + k * 9, -158, 8, 12, fill((PINK, LILAC, SKY, YELLOW)[k]), (1.5, 0xD9A08A)))
    items += polish_bottle(40, -104, 0xFF4F7B, 1.1) + polish_bottle(62, -104, LILAC, 0.9)
    items += [sparkle(30, -170, 10), sparkle(-64, -150, 7, 0xFFF3A0)]
    return shape(*items)


def clock():
    return shape(path("M 0 -100 L 0 -80", None, (3, WOOD_DARK)),
                 circle(0, -50, 42, fill(SKY), (5, SKY_DARK)),
                 circle(0, -50, 32, fill(WHITE)),
                 path("M 0 -50 L 0 -72 M 0 -50 L 16 -44", None, (4, 0x7A2A55)),
                 circle(0, -50, 4, fill(PINK)),
                 circle(-30, -84, 10, fill(SKY), (3, SKY_DARK)), circle(30, -84, 10, fill(SKY), (3, SKY_DARK)))


def ball_toy():
    """The mascot's ball: presses bounce it round the rug and it comes back to rest."""
    ball = shape(circle(0, -34, 34, radial([(0, 0xFFF3A0, 1), (120, YELLOW, 1), (255, ORANGE, 1)],
                                           (-40, -74, 80, 80)), (4, ORANGE_DARK)),
                 path("M -34 -34 Q 0 -10 34 -34", None, (6, PINK)),
                 path("M -24 -58 Q 0 -40 24 -58", None, (5, WHITE, 0.9)),
                 polygon(star_points(0, -36, 10, 4.5), fill(WHITE)),
                 ellipse(-22, -60, 16, 10, fill(WHITE, 0.7)))
    n = 40
    keys = [{"frame": 1, "x": 0, "y": 0, "rotation": 0},
            {"frame": 2, "x": 0, "y": 0, "scaleX": 1.15, "scaleY": 0.85, "rotation": 0, "tween": True},
            {"frame": 10, "x": 40, "y": -110, "scaleX": 1, "scaleY": 1, "rotation": 120, "tween": True},
            {"frame": 17, "x": 70, "y": 0, "scaleX": 1.12, "scaleY": 0.88, "rotation": 200, "tween": True},
            {"frame": 24, "x": 40, "y": -60, "scaleX": 1, "scaleY": 1, "rotation": 280, "tween": True},
            {"frame": 30, "x": 10, "y": 0, "scaleX": 1.06, "scaleY": 0.94, "rotation": 340, "tween": True},
            {"frame": 35, "x": 0, "y": -16, "scaleX": 1, "scaleY": 1, "rotation": 360, "tween": True},
            {"frame": n, "x": 0, "y": 0, "rotation": 360}]
    hearts = shape(heart(-20, -90, 10, PINK, PINK_DARK), heart(30, -120, 8, 0xFF9BC8),
                   polygon(star_points(60, -80, 9, 4), fill(YELLOW), (2, YELLOW_DARK)))
    return clip(n, actions=[stop(1)], children=[
        child(name="shadow", inline=shape(ellipse(-36, -8, 72, 16, fill(0x3A1030, 0.2)))),
        child(name="ball", inline=ball, keyframes=keys),
        child(name="hearts", inline=hearts, frames=[2, n - 1], mouseEnabled=False, keyframes=[
            {"frame": 2, "alpha": 0, "y": 0, "tween": True}, {"frame": 12, "alpha": 1, "y": -20, "tween": True},
            {"frame": n - 1, "alpha": 0, "y": -60}]),
        child(name="hit", inline=shape(round_rect(-50, -100, 100, 104, 30, fill(WHITE, 0.01)))),
    ]) | {"buttonMode": True}


def classes():
    # Tall enough for the goodbye that sends the child on to the Salon.
    box = tutorial_box("houseTutorialBox", 792, 603, "Esta é a sua casa! Toque nos móveis para brincar.", w=266,
                       h=176, tail="west", size=17, rise=24)
    # The ball waits on the floor at the left, clear of the mascot, who hops when touched.
    toy = child(name="zulio", inline=ball_toy(), x=215, y=662)
    scene = place_scene("BgPlaceHouse", SPOTS, PEOPLE, extra_above=[toy, box])
    out = {
        "BgPlaceHouse": room(),
        "PlaceHouse": scene,
        "SprPlaceHouse": still_scene("BgPlaceHouse", SPOTS),
        "Art_game_visual": wardrobe(),
        "Art_game_avatar": mirror(),
        "Art_game_album": album_table(),
        "Art_game_beleza": dressing_table(),
        "Art_game_arte": nail_table(),
        "Art_anim_clock": clock(),
        "Art_anim_plant": shape(*potted_plant(0.55, 0xFF9BC8, PINK_DARK)),
    }
    out.update(spot_classes(SPOTS))
    return out
