"""The Salon: a bright beauty salon with mint walls, a star chandelier, a hood dryer and
chairs. Its game spots are the manicure table with its rack of polish and the makeup
chair before a big mirror ringed with lights. Also the salon's backdrop for the games.
"""


from libgen import (child, circle, ellipse, fill, linear, path, polygon, radial, rect, round_rect, shape,
                    sprite, star_points, text)
from worldart import (LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, PINK, PINK_DARK, SKY, SKY_DARK, WHITE, WOOD,
                      WOOD_DARK, YELLOW, YELLOW_DARK, heart, place_scene, spot_classes, polish_bottle,
                      potted_plant, sparkle, still_scene, tiled_floor, tutorial_box, wallpaper)

LIBRARY = "assets/SalonMap"

FLOOR = 470
SCALE = 0.85

SPOTS = [
    ("game_manicure", "Art_game_manicure", 250, 530, (-140, -330, 280, 335), "grow"),
    ("game_maquiagem", "Art_game_maquiagem", 835, 530, (-130, -380, 260, 385), "grow"),
    ("anim_dryer", "Art_anim_dryer", 545, 436, (-70, -250, 140, 252), "wiggle"),
    ("anim_chandelier", "Art_anim_chandelier", 545, 192, (-80, -100, 160, 100), "hang"),
]

PEOPLE = [("W_Default", 545, 655, SCALE), ("L_Default", 720, 665, SCALE),
          ("W_game_manicure", 400, 662, SCALE), ("C_game_manicure", 120, 650, SCALE),
          ("W_game_maquiagem", 680, 662, SCALE), ("C_game_maquiagem", 960, 650, SCALE)]


def salon_room():
    items = wallpaper(FLOOR, 0xD8F5EA, 0xC6EEDF, "star", WHITE, 76)
    items += tiled_floor(FLOOR, 0xF1E9FF, 0xDCCBFF, 64)
    # the salon's sign: a ribbon with a comb and scissors
    items += [round_rect(360, 18, 368, 78, 39, fill(0x7A2A55, 0.2)),
              round_rect(356, 12, 368, 78, 39, fill(PINK), (6, PINK_DARK)),
              round_rect(376, 20, 328, 18, 9, fill(WHITE, 0.4))]
    # a wide mirror strip along the wall with a shelf of bottles
    items += [round_rect(40, 150, 140, 200, 60, fill(WHITE), (5, MINT_DARK)),
              round_rect(52, 162, 116, 176, 50, linear([(0, 0xE6F7FF, 1), (255, 0xA9DCF7, 1)], (52, 162, 116, 176),
                                                       60)),
              path("M 80 200 L 120 172 M 76 240 L 140 190", None, (6, WHITE, 0.7))]
    items += [round_rect(640, 300, 110, 12, 6, fill(WOOD), (3, WOOD_DARK))]
    for k, rgb in enumerate((PINK, SKY, YELLOW, LILAC)):
        items += [round_rect(650 + k * 26, 270, 18, 30, 6, fill(rgb), (2, 0x7A2A55, 0.4)),
                  rect(655 + k * 26, 262, 8, 9, fill(WHITE))]
    return items


def room_sprite():
    plants = [child(inline=shape(*potted_plant(0.9, LILAC, LILAC_DARK)), x=1010, y=FLOOR + 10),
              child(inline=shape(*potted_plant(0.8, ORANGE, 0xD9623A)), x=-60, y=FLOOR + 10)]
    return sprite(salon_room(), plants)


def manicure_station():
    items = [ellipse(-140, -14, 280, 24, fill(0x3A1030, 0.15)),
             # the rack of polish on the wall
             round_rect(-120, -320, 200, 130, 16, fill(WHITE), (5, MINT_DARK))]
    colours = (0xFF4F7B, PINK, 0xFF9BC8, LILAC, SKY, MINT, YELLOW, ORANGE, 0xE8455F, 0x8A5FD8)
    for row in range(2):
        items.append(round_rect(-110, -262 + row * 58, 180, 8, 4, fill(WOOD), (2, WOOD_DARK)))
        for col in range(5):
            items += polish_bottle(-92 + col * 36, -262 + row * 58, colours[row * 5 + col], 0.95)
    # the table with a hand rest and a lamp
    items += [path("M -110 0 L -100 -96 M 70 0 L 60 -96", None, (10, WOOD_DARK)),
              round_rect(-126, -116, 212, 26, 12, fill(0xFFC2DC), (5, PINK_DARK)),
              ellipse(-80, -142, 80, 30, fill(WHITE), (3, PINK_DARK)),
              path("M -60 -132 C -66 -152 -60 -164 -48 -164 L -10 -164 C 2 -164 2 -152 -6 -148 Z", fill(0xFAD5CB),
                   (3, 0xD9A08A))]
    for k in range(4):
        items.append(ellipse(-48 + k * 10, -174, 9, 13, fill((0xFF4F7B, PINK, LILAC, SKY)[k]), (1.5, 0xD9A08A)))
    items += [path("M 50 -116 L 50 -170 L 80 -200", None, (6, SKY_DARK)),
              path("M 62 -214 L 106 -190 L 94 -172 L 56 -194 Z", fill(SKY), (4, SKY_DARK)),
              polygon([(70, -186), (100, -172), (60, -140)], fill(0xFFF3A0, 0.6))]
    # the client's chair
    items += [round_rect(100, -150, 46, 80, 20, fill(LILAC), (4, LILAC_DARK)),
              round_rect(92, -80, 60, 22, 10, fill(LILAC), (4, LILAC_DARK)),
              path("M 104 -58 L 100 0 M 140 -58 L 146 0", None, (6, LILAC_DARK))]
    items += [sparkle(-130, -200, 12), sparkle(96, -300, 9, 0xFFF3A0)]
    return shape(*items)


def makeup_station():
    items = [ellipse(-130, -14, 260, 24, fill(0x3A1030, 0.15)),
             # the mirror ringed with lights
             round_rect(-120, -380, 240, 230, 30, fill(0xFFE3F0), (6, PINK_DARK)),
             round_rect(-100, -360, 200, 190, 20, linear([(0, 0xE6F7FF, 1), (255, 0xA9DCF7, 1)],
                                                        (-100, -360, 200, 190), 60)),
             path("M -70 -300 L -10 -350 M -76 -250 L 30 -340", None, (8, WHITE, 0.7))]
    for k in range(6):
        items.append(circle(-100 + k * 40, -372, 9, fill(0xFFF3A0), (2.5, YELLOW_DARK)))
    for k in range(4):
        items.append(circle(-112, -330 + k * 44, 9, fill(0xFFF3A0), (2.5, YELLOW_DARK)))
        items.append(circle(112, -330 + k * 44, 9, fill(0xFFF3A0), (2.5, YELLOW_DARK)))
    # the counter with brushes and powder
    items += [round_rect(-130, -152, 260, 24, 10, fill(WHITE), (5, MINT_DARK)),
              round_rect(-96, -182, 22, 32, 6, fill(PINK), (2, PINK_DARK)),
              path("M -90 -182 L -96 -206 M -80 -182 L -76 -208", None, (4, WOOD_DARK)),
              circle(-96, -210, 6, fill(0xFFB5D5)), circle(-75, -212, 6, fill(0xFFB5D5)),
              ellipse(60, -166, 50, 16, fill(0xFF9BC8), (2, PINK_DARK)), ellipse(70, -170, 30, 8, fill(0xFFD1E5)),
              round_rect(-30, -176, 12, 26, 3, fill(0xE8455F), (2, 0x9E2238)),
              round_rect(-30, -160, 12, 10, 2, fill(YELLOW))]
    # the makeup chair: a round pink seat on a silver foot
    items += [round_rect(-46, -132, 92, 100, 36, fill(PINK), (5, PINK_DARK)),
              round_rect(-34, -122, 68, 40, 18, fill(0xFF9BC8)),
              round_rect(-62, -46, 124, 28, 14, fill(PINK), (5, PINK_DARK)),
              rect(-6, -18, 12, 14, fill(0xC9C3D6)),
              ellipse(-40, -8, 80, 14, fill(0xC9C3D6), (3, 0x8F8AA3))]
    items += [sparkle(120, -150, 12), sparkle(-126, -200, 9, 0xFFF3A0),
              heart(0, -394, 14, PINK, PINK_DARK)]
    return shape(*items)


def hood_dryer():
    return shape(ellipse(-60, -12, 120, 18, fill(0x3A1030, 0.15)),
                 rect(-6, -150, 12, 140, fill(0xC9C3D6)),
                 ellipse(-40, -12, 80, 14, fill(0xC9C3D6), (3, 0x8F8AA3)),
                 path("M 6 -200 L 40 -200 L 40 -150", None, (8, 0xC9C3D6)),
                 path("M -60 -180 C -60 -260 60 -260 60 -180 L 48 -170 L -48 -170 Z", fill(LILAC), (5, LILAC_DARK)),
                 ellipse(-40, -240, 40, 16, fill(WHITE, 0.45)),
                 round_rect(-56, -128, 112, 30, 14, fill(MINT), (4, MINT_DARK)),
                 round_rect(-40, -108, 80, 70, 20, fill(MINT), (4, MINT_DARK)))


def chandelier():
    # It hangs from the bottom of the salon's sign.
    items = [path("M 0 -98 L 0 -86", None, (4, YELLOW_DARK)),
             path("M -70 -50 Q 0 10 70 -50", None, (6, YELLOW_DARK)),
             circle(0, -70, 16, fill(YELLOW), (3, YELLOW_DARK))]
    for k in range(5):
        x = -64 + k * 32
        y = -46 + (abs(k - 2) * -6) + 26
        items += [path("M {} {} L {} {}".format(x, y - 26, x, y - 4), None, (2, YELLOW_DARK)),
                  polygon(star_points(x, y + 6, 12, 5.5), fill(0xFFF3A0), (2, YELLOW_DARK))]
    items.append(circle(0, -70, 40, radial([(0, 0xFFF6B8, 0.6), (255, 0xFFF6B8, 0)], (-40, -110, 80, 80))))
    return shape(*items)


def classes():
    # Tall enough for the longest thing the mascot says here (what the stars are for).
    box = tutorial_box("salonTutorialBox", 798, 603, "Este é o Salão de Beleza! Vamos cuidar das amiguinhas?", w=262,
                       h=188, tail="west", size=16, rise=30)
    sign = child(name="signText", inline=text("Salão", 44, WHITE, True, "center", 368, 64), x=356, y=20,
                 mouseEnabled=False)
    scene = place_scene("BgPlaceSalon", SPOTS, PEOPLE, extra_below=[sign], extra_above=[box])
    out = {
        "BgPlaceSalon": room_sprite(),
        "PlaceSalon": scene,
        "SprPlaceSalon": still_scene("BgPlaceSalon", SPOTS, [sign]),
        "Art_game_manicure": manicure_station(),
        "Art_game_maquiagem": makeup_station(),
        "Art_anim_dryer": hood_dryer(),
        "Art_anim_chandelier": chandelier(),
    }
    out.update(spot_classes(SPOTS))
    return out
