"""The fifteen pictures of the puzzle and the jigsaw cut of its boards.

Every picture is a 490 x 350 scene with its origin at the top-left corner: a sky or a
room, a ground and one friendly subject a child knows (a puppy, a kitten, a bunny, fish,
a parrot, a turtle, a hamster, a pony on a rainbow, balloons, a birthday cake, ice
creams, butterflies, a sailboat, a castle, a rocket). Subjects fill the middle of the
picture, so that every piece shows a part worth looking for.

The cut gives each inner edge a round tab that sticks out of one piece into its
neighbour, which has the matching blank; the tab directions come from a fixed seed, so
the boards are the same at every build.
"""

import math
import random

from libgen import circle, ellipse, fill, linear, path, polygon, radial, rect, round_rect, star_points
from palette import (EYE, GRASS, GRASS_DARK, GRASS_LIGHT, LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SAND, SAND_DARK, SKY, SKY_DARK, WHITE, WOOD, WOOD_DARK, YELLOW, YELLOW_DARK)
from worldart import flower, heart, sparkle, star

PW, PH = 490, 350
FUR, FUR_DARK = 0xF6D3A4, 0xB47A45
CHEEK = 0xFF9BC8


# ---------------------------------------------------------------- backgrounds

def sky_box(top=0x6EC1F2, bottom=0xE4F6FF):
    return rect(0, 0, PW, PH, linear([(0, top, 1), (255, bottom, 1)], (0, 0, PW, PH), 90))


def ground(y, rgb=GRASS, dark=GRASS_DARK, light=GRASS_LIGHT):
    return [path("M 0 {} Q {} {} {} {} L {} {} L 0 {} Z".format(y, PW * 0.3, y - 30, PW, y + 6, PW, PH, PH),
                 fill(rgb)),
            path("M 0 {} Q {} {} {} {}".format(y, PW * 0.3, y - 30, PW, y + 6), None, (4, dark)),
            ellipse(60, y + 20, 120, 18, fill(light, 0.7)), ellipse(330, y + 36, 110, 16, fill(light, 0.7))]


def puff(x, y, s, alpha=0.95):
    return [ellipse(x - 40 * s, y - 10 * s, 80 * s, 30 * s, fill(WHITE, alpha)),
            circle(x - 12 * s, y - 12 * s, 20 * s, fill(WHITE, alpha)),
            circle(x + 14 * s, y - 8 * s, 15 * s, fill(WHITE, alpha))]


def little_sun(x, y, r):
    items = [circle(x, y, r * 1.6, radial([(0, 0xFFF6C2, 0.9), (255, 0xFFF6C2, 0)],
                                          (x - r * 1.6, y - r * 1.6, r * 3.2, r * 3.2)))]
    for i in range(10):
        a = math.radians(i * 36)
        items.append(polygon([(x + r * 1.2 * math.cos(a - 0.12), y + r * 1.2 * math.sin(a - 0.12)),
                              (x + r * 1.65 * math.cos(a), y + r * 1.65 * math.sin(a)),
                              (x + r * 1.2 * math.cos(a + 0.12), y + r * 1.2 * math.sin(a + 0.12))],
                             fill(0xFFD95A)))
    return items + [circle(x, y, r, fill(0xFFE27A), (r * 0.1, 0xFFC94A)),
                    circle(x - r * 0.3, y - r * 0.1, r * 0.1, fill(EYE)), circle(x + r * 0.3, y - r * 0.1, r * 0.1,
                                                                              fill(EYE)),
                    path("M {} {} Q {} {} {} {}".format(x - r * 0.35, y + r * 0.25, x, y + r * 0.55, x + r * 0.35,
                                                        y + r * 0.25), None, (r * 0.08, ORANGE_DARK))]


def eyes(x, y, gap, r, look=0.0):
    items = []
    for dx in (-gap, gap):
        items += [circle(x + dx, y, r, fill(EYE)), circle(x + dx + r * 0.35 + look, y - r * 0.4, r * 0.38,
                                                            fill(WHITE))]
    return items


def smile(x, y, w, rgb=EYE, width=3):
    return path("M {} {} Q {} {} {} {}".format(x - w, y, x, y + w * 0.8, x + w, y), None, (width, rgb))


def cheeks(x, y, gap, r):
    return [ellipse(x - gap - r, y - r * 0.6, r * 2, r * 1.2, fill(CHEEK, 0.6)),
            ellipse(x + gap - r, y - r * 0.6, r * 2, r * 1.2, fill(CHEEK, 0.6))]


def grass_tufts(y, count, seed):
    rnd = random.Random(seed)
    items = []
    for _ in range(count):
        x = rnd.uniform(10, PW - 10)
        yy = y + rnd.uniform(10, PH - y - 10)
        items.append(path("M {} {} l -5 -12 M {} {} l 0 -15 M {} {} l 5 -12".format(x, yy, x, yy, x, yy), None,
                          (3, GRASS_DARK)))
    return items


# ---------------------------------------------------------------- subjects

def puppy(x, y, s=1.0):
    """A sitting puppy, its feet on (x, y)."""
    return [ellipse(x - 70 * s, y - 14 * s, 140 * s, 26 * s, fill(0x3D7A35, 0.25)),
            path("M {} {} q {} {} {} {}".format(x + 50 * s, y - 50 * s, 50 * s, -10 * s, 40 * s, -60 * s), None,
                 (14 * s, FUR_DARK)),
            ellipse(x - 55 * s, y - 110 * s, 110 * s, 110 * s, fill(FUR), (4 * s, FUR_DARK)),
            ellipse(x - 30 * s, y - 80 * s, 60 * s, 70 * s, fill(0xFFF0DA)),
            ellipse(x - 50 * s, y - 26 * s, 40 * s, 26 * s, fill(FUR), (3 * s, FUR_DARK)),
            ellipse(x + 10 * s, y - 26 * s, 40 * s, 26 * s, fill(FUR), (3 * s, FUR_DARK)),
            ellipse(x - 60 * s, y - 190 * s, 120 * s, 104 * s, fill(FUR), (4 * s, FUR_DARK)),
            ellipse(x - 78 * s, y - 186 * s, 38 * s, 76 * s, fill(FUR_DARK), (3 * s, 0x8A5A30)),
            ellipse(x + 40 * s, y - 186 * s, 38 * s, 76 * s, fill(FUR_DARK), (3 * s, 0x8A5A30)),
            ellipse(x - 28 * s, y - 132 * s, 56 * s, 40 * s, fill(0xFFF0DA))] + \
        eyes(x, y - 150 * s, 22 * s, 8 * s) + cheeks(x, y - 122 * s, 38 * s, 9 * s) + \
        [ellipse(x - 11 * s, y - 134 * s, 22 * s, 15 * s, fill(EYE)),
         ellipse(x - 7 * s, y - 120 * s, 14 * s, 18 * s, fill(0xFF7BB0), (2 * s, PINK_DARK)),
         round_rect(x - 44 * s, y - 92 * s, 88 * s, 14 * s, 7 * s, fill(PINK), (2 * s, PINK_DARK)),
         circle(x, y - 74 * s, 9 * s, fill(YELLOW), (2 * s, YELLOW_DARK))]


def kitten(x, y, s=1.0, body=0xFFB766, dark=0xD98A3A):
    return [ellipse(x - 70 * s, y - 12 * s, 140 * s, 24 * s, fill(0x7A2A55, 0.2)),
            path("M {} {} Q {} {} {} {}".format(x + 50 * s, y - 20 * s, x + 110 * s, y - 40 * s, x + 80 * s,
                                                y - 110 * s), None, (14 * s, dark)),
            ellipse(x - 55 * s, y - 100 * s, 110 * s, 100 * s, fill(body), (4 * s, dark)),
            ellipse(x - 28 * s, y - 78 * s, 56 * s, 64 * s, fill(0xFFF3E2)),
            polygon([(x - 56 * s, y - 170 * s), (x - 50 * s, y - 230 * s), (x - 14 * s, y - 190 * s)], fill(body),
                    (4 * s, dark)),
            polygon([(x + 56 * s, y - 170 * s), (x + 50 * s, y - 230 * s), (x + 14 * s, y - 190 * s)], fill(body),
                    (4 * s, dark)),
            polygon([(x - 48 * s, y - 180 * s), (x - 46 * s, y - 214 * s), (x - 26 * s, y - 192 * s)], fill(CHEEK)),
            polygon([(x + 48 * s, y - 180 * s), (x + 46 * s, y - 214 * s), (x + 26 * s, y - 192 * s)], fill(CHEEK)),
            ellipse(x - 62 * s, y - 200 * s, 124 * s, 104 * s, fill(body), (4 * s, dark)),
            path("M {} {} l 8 14 M {} {} l 0 16 M {} {} l -8 14".format(x - 20 * s, y - 198 * s, x, y - 200 * s,
                                                                        x + 20 * s, y - 198 * s), None,
                 (4 * s, dark))] + \
        eyes(x, y - 150 * s, 24 * s, 9 * s) + cheeks(x, y - 126 * s, 40 * s, 9 * s) + \
        [polygon([(x - 7 * s, y - 136 * s), (x + 7 * s, y - 136 * s), (x, y - 128 * s)], fill(0xFF7BB0)),
         path("M {} {} q {} {} {} 0 q {} {} {} 0".format(x - 12 * s, y - 124 * s, 6 * s, 8 * s, 12 * s, 6 * s,
                                                          8 * s, 12 * s), None, (3 * s, EYE)),
         path("M {} {} l -40 -6 M {} {} l -40 6 M {} {} l 40 -6 M {} {} l 40 6".format(
             x - 30 * s, y - 130 * s, x - 30 * s, y - 124 * s, x + 30 * s, y - 130 * s, x + 30 * s, y - 124 * s),
             None, (2 * s, dark))]


def yarn(x, y, r, rgb=LILAC, dark=LILAC_DARK):
    return [circle(x, y, r, fill(rgb), (3, dark)),
            path("M {} {} Q {} {} {} {}".format(x - r, y, x, y - r * 0.6, x + r, y - r * 0.2), None, (3, dark)),
            path("M {} {} Q {} {} {} {}".format(x - r * 0.8, y + r * 0.5, x, y, x + r * 0.7, y + r * 0.7), None,
                 (3, dark)),
            path("M {} {} Q {} {} {} {}".format(x + r, y + r * 0.3, x + r * 2, y + r * 1.2, x + r * 3, y + r * 0.6),
                 None, (3, dark))]


def bunny(x, y, s=1.0):
    body, dark = WHITE, 0xC9C3D6
    return [ellipse(x - 60 * s, y - 12 * s, 120 * s, 22 * s, fill(0x3D7A35, 0.25)),
            ellipse(x - 50 * s, y - 96 * s, 100 * s, 96 * s, fill(body), (4 * s, dark)),
            circle(x + 50 * s, y - 30 * s, 16 * s, fill(body), (3 * s, dark)),
            ellipse(x - 46 * s, y - 250 * s, 34 * s, 110 * s, fill(body), (4 * s, dark)),
            ellipse(x - 38 * s, y - 236 * s, 18 * s, 84 * s, fill(CHEEK)),
            ellipse(x + 12 * s, y - 256 * s, 34 * s, 110 * s, fill(body), (4 * s, dark)),
            ellipse(x + 20 * s, y - 242 * s, 18 * s, 84 * s, fill(CHEEK)),
            ellipse(x - 56 * s, y - 186 * s, 112 * s, 98 * s, fill(body), (4 * s, dark))] + \
        eyes(x, y - 144 * s, 22 * s, 8 * s) + cheeks(x, y - 118 * s, 36 * s, 9 * s) + \
        [ellipse(x - 7 * s, y - 130 * s, 14 * s, 10 * s, fill(0xFF7BB0)),
         smile(x, y - 118 * s, 10 * s, EYE, 3 * s),
         round_rect(x - 8 * s, y - 112 * s, 16 * s, 12 * s, 3 * s, fill(WHITE), (2 * s, dark))]


def carrot(x, y, s=1.0):
    return [polygon([(x - 12 * s, y), (x + 12 * s, y), (x, y + 50 * s)], fill(ORANGE), (3 * s, ORANGE_DARK)),
            path("M {} {} l -8 -20 M {} {} l 0 -24 M {} {} l 8 -20".format(x, y, x, y, x, y), None,
                 (5 * s, GRASS_DARK))]


def fish(x, y, s, body, dark, flip=False):
    k = -1 if flip else 1
    return [ellipse(x - 34 * s, y - 22 * s, 68 * s, 44 * s, fill(body), (3 * s, dark)),
            polygon([(x - k * 30 * s, y), (x - k * 60 * s, y - 22 * s), (x - k * 60 * s, y + 22 * s)], fill(body),
                    (3 * s, dark)),
            path("M {} {} q {} {} 0 {}".format(x - k * 6 * s, y - 18 * s, -k * 10 * s, 18 * s, 36 * s), None,
                 (3 * s, dark)),
            circle(x + k * 16 * s, y - 6 * s, 6 * s, fill(EYE)), circle(x + k * 18 * s, y - 8 * s, 2 * s, fill(WHITE)),
            smile(x + k * 24 * s, y + 6 * s, 5 * s, EYE, 2 * s)]


def bubble(x, y, r):
    return [circle(x, y, r, fill(WHITE, 0.25), (2, WHITE)), circle(x - r * 0.35, y - r * 0.35, r * 0.25,
                                                                    fill(WHITE, 0.9))]


def parrot(x, y, s=1.0):
    return [path("M {} {} Q {} {} {} {}".format(x - 10 * s, y + 60 * s, x - 30 * s, y + 130 * s, x - 5 * s,
                                                y + 170 * s), None, (18 * s, 0x2E7FD6)),
            path("M {} {} Q {} {} {} {}".format(x + 6 * s, y + 60 * s, x + 10 * s, y + 130 * s, x + 24 * s,
                                                y + 160 * s), None, (16 * s, YELLOW)),
            ellipse(x - 40 * s, y - 30 * s, 80 * s, 110 * s, fill(0xFF4F5E), (4 * s, 0xC7303E)),
            ellipse(x - 52 * s, y - 6 * s, 40 * s, 80 * s, fill(0x4CC38A), (3 * s, 0x2E9A66)),
            circle(x, y - 50 * s, 38 * s, fill(0xFF4F5E), (4 * s, 0xC7303E)),
            ellipse(x - 4 * s, y - 62 * s, 34 * s, 30 * s, fill(WHITE)),
            circle(x + 8 * s, y - 52 * s, 7 * s, fill(EYE)), circle(x + 10 * s, y - 55 * s, 2.5 * s, fill(WHITE)),
            path("M {} {} Q {} {} {} {} Q {} {} {} {} Z".format(x + 24 * s, y - 56 * s, x + 60 * s, y - 56 * s,
                                                                x + 46 * s, y - 14 * s, x + 34 * s, y - 30 * s,
                                                                x + 24 * s, y - 34 * s), fill(YELLOW),
                 (3 * s, YELLOW_DARK))]


def turtle(x, y, s=1.0):
    shell, dark = 0x7ED96E, 0x4BA84A
    items = [ellipse(x - 90 * s, y - 10 * s, 180 * s, 22 * s, fill(SAND_DARK, 0.6)),
             ellipse(x - 74 * s, y - 20 * s, 36 * s, 26 * s, fill(0xB6E59A), (3 * s, dark)),
             ellipse(x + 38 * s, y - 20 * s, 36 * s, 26 * s, fill(0xB6E59A), (3 * s, dark)),
             circle(x + 90 * s, y - 56 * s, 34 * s, fill(0xB6E59A), (4 * s, dark)),
             path("M {} {} A {} {} 0 0 1 {} {} Z".format(x - 84 * s, y - 20 * s, 84 * s, 80 * s, x + 84 * s,
                                                        y - 20 * s), fill(shell), (5 * s, dark))]
    for dx, dy in ((-40, -50), (0, -76), (40, -50), (0, -36)):
        items.append(circle(x + dx * s, y + dy * s, 16 * s, fill(0xA7EC93), (3 * s, dark)))
    return items + eyes(x + 96 * s, y - 64 * s, 12 * s, 6 * s) + [smile(x + 96 * s, y - 46 * s, 10 * s, EYE, 3 * s)]


def hamster(x, y, s=1.0):
    body, dark = 0xFFCB8E, 0xD99A55
    return [ellipse(x - 80 * s, y - 12 * s, 160 * s, 22 * s, fill(WOOD_DARK, 0.3)),
            ellipse(x - 80 * s, y - 150 * s, 160 * s, 150 * s, fill(body), (4 * s, dark)),
            circle(x - 56 * s, y - 138 * s, 22 * s, fill(body), (4 * s, dark)),
            circle(x - 56 * s, y - 138 * s, 11 * s, fill(CHEEK)),
            circle(x + 56 * s, y - 138 * s, 22 * s, fill(body), (4 * s, dark)),
            circle(x + 56 * s, y - 138 * s, 11 * s, fill(CHEEK)),
            ellipse(x - 50 * s, y - 90 * s, 100 * s, 84 * s, fill(0xFFF3E2))] + \
        eyes(x, y - 104 * s, 28 * s, 9 * s) + cheeks(x, y - 80 * s, 46 * s, 12 * s) + \
        [ellipse(x - 6 * s, y - 90 * s, 12 * s, 8 * s, fill(0xFF7BB0)),
         smile(x, y - 80 * s, 9 * s, EYE, 3 * s),
         ellipse(x - 40 * s, y - 40 * s, 30 * s, 22 * s, fill(body), (3 * s, dark)),
         ellipse(x + 10 * s, y - 40 * s, 30 * s, 22 * s, fill(body), (3 * s, dark)),
         ellipse(x - 18 * s, y - 62 * s, 36 * s, 28 * s, fill(0xFFE066), (3 * s, YELLOW_DARK))]


def rainbow(cx, cy, r, width):
    items = []
    for k, rgb in enumerate((0xFF5F6D, ORANGE, YELLOW, 0x7ED96E, SKY, LILAC)):
        rr = r - k * width
        items.append(path("M {} {} A {} {} 0 0 1 {} {}".format(cx - rr, cy, rr, rr, cx + rr, cy), None,
                          (width + 1, rgb)))
    return items


def pony(x, y, s=1.0):
    body, dark, mane = 0xFFF0FA, 0xD9A6C8, PINK
    items = [ellipse(x - 80 * s, y - 10 * s, 160 * s, 20 * s, fill(0x7A2A55, 0.15))]
    for lx in (-50, -22, 22, 50):
        items.append(round_rect(x + lx * s - 9 * s, y - 70 * s, 18 * s, 70 * s, 8 * s, fill(body), (3 * s, dark)))
        items.append(round_rect(x + lx * s - 10 * s, y - 12 * s, 20 * s, 12 * s, 4 * s, fill(LILAC), (2 * s, dark)))
    items += [path("M {} {} Q {} {} {} {}".format(x - 66 * s, y - 96 * s, x - 110 * s, y - 80 * s, x - 96 * s,
                                                  y - 30 * s), None, (18 * s, mane)),
              ellipse(x - 72 * s, y - 130 * s, 144 * s, 80 * s, fill(body), (4 * s, dark)),
              path("M {} {} L {} {} L {} {} Z".format(x + 34 * s, y - 110 * s, x + 60 * s, y - 186 * s, x + 86 * s,
                                                      y - 110 * s), fill(body), (4 * s, dark)),
              ellipse(x + 40 * s, y - 210 * s, 90 * s, 74 * s, fill(body), (4 * s, dark)),
              ellipse(x + 86 * s, y - 186 * s, 52 * s, 40 * s, fill(0xFFE1F1), (3 * s, dark)),
              polygon([(x + 62 * s, y - 204 * s), (x + 78 * s, y - 262 * s), (x + 86 * s, y - 206 * s)], fill(YELLOW),
                      (3 * s, YELLOW_DARK)),
              path("M {} {} Q {} {} {} {}".format(x + 46 * s, y - 200 * s, x + 10 * s, y - 200 * s, x + 4 * s,
                                                  y - 130 * s), None, (20 * s, mane)),
              path("M {} {} Q {} {} {} {}".format(x + 40 * s, y - 184 * s, x + 20 * s, y - 160 * s, x + 30 * s,
                                                  y - 120 * s), None, (14 * s, LILAC)),
              circle(x + 80 * s, y - 184 * s, 7 * s, fill(EYE)), circle(x + 82 * s, y - 187 * s, 2.5 * s, fill(WHITE)),
              circle(x + 110 * s, y - 176 * s, 3 * s, fill(dark)),
              ellipse(x + 94 * s, y - 172 * s, 14 * s, 8 * s, fill(CHEEK, 0.7))]
    return items


def balloon(x, y, r, rgb, dark):
    return [path("M {} {} Q {} {} {} {}".format(x, y + r * 1.2, x - 12, y + r * 2, x + 4, y + r * 3.2), None,
                 (2, 0x8F8AA3)),
            ellipse(x - r, y - r * 1.2, r * 2, r * 2.4, fill(rgb), (3, dark)),
            polygon([(x - 6, y + r * 1.3), (x + 6, y + r * 1.3), (x, y + r * 1.15)], fill(dark)),
            ellipse(x - r * 0.6, y - r * 0.8, r * 0.5, r * 0.7, fill(WHITE, 0.5))]


def house(x, y, w, h, wall, roof):
    return [rect(x, y - h, w, h, fill(wall), (3, 0xC9A978)),
            polygon([(x - 10, y - h), (x + w / 2, y - h - w * 0.55), (x + w + 10, y - h)], fill(roof), (3, PINK_DARK)),
            round_rect(x + w * 0.38, y - h * 0.55, w * 0.24, h * 0.55, 6, fill(WOOD), (2, WOOD_DARK)),
            rect(x + w * 0.1, y - h * 0.8, w * 0.2, w * 0.2, fill(SKY), (2, WHITE))]


def cake(x, y, s=1.0):
    items = [ellipse(x - 130 * s, y - 14 * s, 260 * s, 28 * s, fill(0xE6E0F0), (3 * s, 0xC9C3D6)),
             round_rect(x - 110 * s, y - 90 * s, 220 * s, 84 * s, 16 * s, fill(0xFFB3D1), (4 * s, PINK_DARK)),
             round_rect(x - 80 * s, y - 160 * s, 160 * s, 74 * s, 14 * s, fill(0xFFF0C2), (4 * s, YELLOW_DARK))]
    for k in range(7):
        items.append(circle(x - 96 * s + k * 32 * s, y - 90 * s, 14 * s, fill(WHITE)))
    for k in range(5):
        items.append(circle(x - 64 * s + k * 32 * s, y - 160 * s, 12 * s, fill(0xFF8FB8)))
    for k, rgb in enumerate((SKY, MINT, LILAC)):
        cx = x - 40 * s + k * 40 * s
        items += [round_rect(cx - 6 * s, y - 210 * s, 12 * s, 50 * s, 4 * s, fill(rgb), (2 * s, WHITE)),
                  ellipse(cx - 7 * s, y - 238 * s, 14 * s, 24 * s, fill(0xFFB33F)),
                  ellipse(cx - 3 * s, y - 228 * s, 6 * s, 12 * s, fill(0xFFF3A0))]
    for k, rgb in enumerate((0xFF5F6D, YELLOW, MINT, SKY, LILAC, ORANGE)):
        items.append(round_rect(x - 90 * s + k * 32 * s, y - 56 * s, 10 * s, 5 * s, 2, fill(rgb)))
    return items


def ice_cream(x, y, s, scoops):
    items = [polygon([(x - 34 * s, y - 90 * s), (x + 34 * s, y - 90 * s), (x, y)], fill(0xF2C894),
                     (3 * s, WOOD_DARK)),
             path("M {} {} L {} {} M {} {} L {} {}".format(x - 22 * s, y - 88 * s, x + 8 * s, y - 30 * s, x + 22 * s,
                                                           y - 88 * s, x - 8 * s, y - 30 * s), None,
                  (2 * s, WOOD_DARK))]
    for k, (rgb, dark) in enumerate(scoops):
        cy = y - 110 * s - k * 46 * s
        items += [circle(x, cy, 38 * s, fill(rgb), (3 * s, dark)),
                  ellipse(x - 38 * s, cy + 10 * s, 76 * s, 22 * s, fill(rgb)),
                  ellipse(x - 22 * s, cy - 24 * s, 20 * s, 12 * s, fill(WHITE, 0.5))]
    top = y - 110 * s - (len(scoops) - 1) * 46 * s
    return items + [circle(x, top - 40 * s, 11 * s, fill(0xFF3B5C), (2 * s, 0xC7203E)),
                    path("M {} {} q 4 -14 14 -18".format(x, top - 50 * s), None, (2 * s, GRASS_DARK))] + \
        eyes(x, top - 4 * s, 12 * s, 5 * s) + [smile(x, top + 10 * s, 8 * s, EYE, 2.5 * s)]


def butterfly(x, y, s, wing, dark):
    return [ellipse(x - 40 * s, y - 36 * s, 40 * s, 40 * s, fill(wing), (3 * s, dark)),
            ellipse(x, y - 36 * s, 40 * s, 40 * s, fill(wing), (3 * s, dark)),
            ellipse(x - 32 * s, y - 2 * s, 30 * s, 28 * s, fill(wing), (3 * s, dark)),
            ellipse(x + 2 * s, y - 2 * s, 30 * s, 28 * s, fill(wing), (3 * s, dark)),
            circle(x - 20 * s, y - 18 * s, 7 * s, fill(WHITE, 0.7)), circle(x + 20 * s, y - 18 * s, 7 * s,
                                                                             fill(WHITE, 0.7)),
            ellipse(x - 5 * s, y - 30 * s, 10 * s, 50 * s, fill(0x5A3A6E)),
            path("M {} {} q -8 -14 -14 -16 M {} {} q 8 -14 14 -16".format(x - 2 * s, y - 30 * s, x + 2 * s,
                                                                         y - 30 * s), None, (2 * s, 0x5A3A6E))]


def sailboat(x, y, s=1.0):
    return [path("M {} {} L {} {} Q {} {} {} {} L {} {} Q {} {} {} {} Z".format(
                x - 110 * s, y - 40 * s, x + 110 * s, y - 40 * s, x + 100 * s, y, x + 70 * s, y, x - 70 * s, y,
                x - 100 * s, y, x - 110 * s, y - 40 * s), fill(0xFF5F6D), (4 * s, 0xC7303E)),
            rect(x - 100 * s, y - 34 * s, 200 * s, 8 * s, fill(WHITE, 0.8)),
            rect(x - 4 * s, y - 230 * s, 8 * s, 192 * s, fill(WOOD), (2 * s, WOOD_DARK)),
            polygon([(x + 8 * s, y - 224 * s), (x + 100 * s, y - 60 * s), (x + 8 * s, y - 60 * s)], fill(WHITE),
                    (4 * s, SKY_DARK)),
            polygon([(x - 8 * s, y - 190 * s), (x - 80 * s, y - 60 * s), (x - 8 * s, y - 60 * s)], fill(YELLOW),
                    (4 * s, YELLOW_DARK)),
            polygon([(x + 4 * s, y - 230 * s), (x + 44 * s, y - 220 * s), (x + 4 * s, y - 208 * s)], fill(PINK))]


def dolphin(x, y, s=1.0):
    return [path("M {} {} Q {} {} {} {} Q {} {} {} {} Q {} {} {} {} Z".format(
                x - 60 * s, y, x - 30 * s, y - 70 * s, x + 40 * s, y - 50 * s, x + 70 * s, y - 40 * s,
                x + 56 * s, y - 28 * s, x + 10 * s, y - 20 * s, x - 40 * s, y + 6 * s), fill(0x8FB8E8),
                 (3 * s, 0x5C89C2)),
            polygon([(x - 10 * s, y - 54 * s), (x + 4 * s, y - 80 * s), (x + 14 * s, y - 50 * s)], fill(0x8FB8E8),
                    (3 * s, 0x5C89C2)),
            circle(x + 36 * s, y - 44 * s, 4 * s, fill(EYE))]


def castle(x, y, s=1.0):
    wall, dark = 0xF7E6FF, LILAC_DARK
    items = [rect(x - 110 * s, y - 140 * s, 220 * s, 140 * s, fill(wall), (4 * s, dark))]
    for tx in (-130, 90):
        items += [rect(x + tx * s, y - 200 * s, 40 * s, 200 * s, fill(wall), (4 * s, dark)),
                  polygon([(x + (tx - 8) * s, y - 200 * s), (x + (tx + 20) * s, y - 260 * s),
                           (x + (tx + 48) * s, y - 200 * s)], fill(PINK), (4 * s, PINK_DARK)),
                  path("M {} {} l 0 -24 l 22 8 l -22 8".format(x + (tx + 20) * s, y - 260 * s), fill(YELLOW),
                       (2 * s, YELLOW_DARK))]
    items += [rect(x - 30 * s, y - 220 * s, 60 * s, 80 * s, fill(wall), (4 * s, dark)),
              polygon([(x - 40 * s, y - 220 * s), (x, y - 290 * s), (x + 40 * s, y - 220 * s)], fill(LILAC),
                      (4 * s, dark)),
              path("M {} {} L {} {} A {} {} 0 0 1 {} {} L {} {} Z".format(
                  x - 30 * s, y, x - 30 * s, y - 50 * s, 30 * s, 30 * s, x + 30 * s, y - 50 * s, x + 30 * s, y),
                   fill(WOOD), (3 * s, WOOD_DARK))]
    for wx in (-80, 56):
        items.append(round_rect(x + wx * s, y - 110 * s, 24 * s, 34 * s, 12 * s, fill(SKY), (3 * s, WHITE)))
    items.append(heart(x, y - 186 * s, 14 * s, PINK, PINK_DARK))
    return items


def rocket(x, y, s=1.0):
    return [path("M {} {} Q {} {} {} {} Q {} {} {} {} Z".format(x - 20 * s, y + 40 * s, x, y + 110 * s, x,
                                                                  y + 110 * s, x, y + 110 * s, x + 20 * s,
                                                                  y + 40 * s), fill(ORANGE)),
            path("M {} {} Q {} {} {} {} Q {} {} {} {} Z".format(x - 12 * s, y + 40 * s, x, y + 86 * s, x,
                                                                  y + 86 * s, x, y + 86 * s, x + 12 * s,
                                                                  y + 40 * s), fill(YELLOW)),
            polygon([(x - 40 * s, y + 10 * s), (x - 80 * s, y + 60 * s), (x - 40 * s, y + 50 * s)], fill(0xFF5F6D),
                    (3 * s, 0xC7303E)),
            polygon([(x + 40 * s, y + 10 * s), (x + 80 * s, y + 60 * s), (x + 40 * s, y + 50 * s)], fill(0xFF5F6D),
                    (3 * s, 0xC7303E)),
            path("M {} {} Q {} {} {} {} Q {} {} {} {} Z".format(x - 40 * s, y + 50 * s, x - 50 * s, y - 80 * s, x,
                                                                  y - 140 * s, x + 50 * s, y - 80 * s, x + 40 * s,
                                                                  y + 50 * s), fill(WHITE), (4 * s, 0x8F8AA3)),
            path("M {} {} Q {} {} {} {} Q {} {} {} {} Z".format(x - 26 * s, y - 100 * s, x, y - 150 * s, x,
                                                                  y - 140 * s, x, y - 150 * s, x + 26 * s,
                                                                  y - 100 * s), fill(0xFF5F6D)),
            circle(x, y - 40 * s, 22 * s, fill(SKY), (5 * s, 0x8F8AA3)),
            ellipse(x - 12 * s, y - 54 * s, 12 * s, 10 * s, fill(WHITE, 0.7))]


def planet(x, y, r, rgb, dark, ring=None):
    items = [circle(x, y, r, fill(rgb), (3, dark)), ellipse(x - r * 0.6, y - r * 0.6, r * 0.6, r * 0.4,
                                                           fill(WHITE, 0.4))]
    if ring is not None:
        items.append(ellipse(x - r * 1.6, y - r * 0.3, r * 3.2, r * 0.6, None, (4, ring)))
    return items


# ---------------------------------------------------------------- the fifteen pictures

def img_puppy():
    items = [sky_box()] + little_sun(420, 60, 30) + puff(110, 70, 1) + puff(300, 50, 0.8)
    items += ground(250) + grass_tufts(260, 8, 1)
    for k, (fx, rgb) in enumerate(((40, PINK), (90, YELLOW), (400, LILAC), (450, WHITE), (360, ORANGE))):
        items += flower(fx, 270 + (k % 2) * 24, 9, rgb)
    items += puppy(230, 315, 1.2)
    items += [circle(350, 290, 26, fill(0xFF4F7B), (3, PINK_DARK)),
              path("M 332 278 Q 350 292 368 280", None, (4, WHITE))]
    return items


def img_kitten():
    items = [rect(0, 0, PW, PH, fill(0xFFE8F1)), rect(0, 0, PW, 230, fill(0xFFF4CC))]
    for k in range(7):
        items.append(rect(k * 72, 0, 36, 230, fill(0xFFEAB0, 0.7)))
    items += [round_rect(330, 40, 120, 110, 10, fill(SKY), (8, WHITE)), path("M 390 40 L 390 150 M 330 95 L 450 95",
                                                                             None, (6, WHITE))]
    items += puff(380, 80, 0.5)
    items += [ellipse(30, 230, 430, 120, fill(0xB68CFF, 0.5)), ellipse(50, 240, 390, 96, fill(0xD3BBFF))]
    items += kitten(200, 320, 1.15) + yarn(360, 290, 30)
    return items


def img_bunny():
    items = [sky_box(0x9AD8FF, 0xF0FBFF)] + puff(80, 60, 0.9) + puff(380, 90, 1.1)
    items += ground(240, 0x9BDB74, GRASS_DARK, GRASS_LIGHT)
    for k in range(5):
        items += carrot(40 + k * 100 if k < 2 else 300 + (k - 2) * 70, 280 + (k % 2) * 20, 0.8)
    items += bunny(220, 330, 1.1)
    return items


def img_fish():
    items = [rect(0, 0, PW, PH, linear([(0, 0x7FD6FF, 1), (255, 0x2E8FD6, 1)], (0, 0, PW, PH), 90))]
    for k in range(6):
        items.append(polygon([(k * 90 + 20, 0), (k * 90 + 60, 0), (k * 90 + 10, 300)], fill(WHITE, 0.12)))
    items += [path("M 0 300 Q 120 270 250 300 T 490 295 L 490 350 L 0 350 Z", fill(SAND), (3, SAND_DARK))]
    for px in (40, 90, 420):
        items.append(path("M {} 320 Q {} 240 {} 180 M {} 320 Q {} 260 {} 220".format(px, px - 20, px + 5, px + 8,
                                                                                 px + 26, px + 16), None,
                          (9, 0x4CC38A)))
    items += [path("M 300 330 q 20 -40 40 0 Z", fill(0xFF8FB8), (3, PINK_DARK))]
    items += fish(170, 140, 1.4, ORANGE, ORANGE_DARK) + fish(340, 220, 1.1, YELLOW, YELLOW_DARK, True)
    items += fish(300, 90, 0.8, PINK, PINK_DARK, True)
    for bx, by, r in ((240, 60, 10), (250, 30, 6), (110, 220, 8), (400, 140, 12), (420, 100, 7)):
        items += bubble(bx, by, r)
    return items


def img_parrot():
    items = [sky_box(0x7ED9B4, 0xE9FFF4)]
    for lx, ly, rot in ((0, 0, 1), (490, 0, -1), (0, 350, 1), (490, 350, -1)):
        for k in range(3):
            items.append(ellipse(lx - 90 + rot * k * 40, ly - 40 + k * 30 - (0 if ly == 0 else 80), 180, 80,
                                 fill(0x4CC38A if k % 2 else 0x63B451, 0.95)))
    items += [path("M 40 250 Q 240 220 460 260", None, (22, WOOD)), path("M 40 250 Q 240 220 460 260", None,
                                                                          (4, WOOD_DARK, 0.6))]
    for fx, fy, rgb in ((90, 226, PINK), (380, 234, YELLOW), (440, 250, ORANGE)):
        items += flower(fx, fy, 10, rgb, WHITE, False)
    items += parrot(250, 150, 1.2)
    return items


def img_turtle():
    items = [sky_box(0x6EC1F2, 0xFFF1D6)] + little_sun(80, 70, 34) + puff(330, 60, 0.9)
    items += [path("M 0 170 Q 120 160 245 172 T 490 168 L 490 240 L 0 240 Z", fill(0x4FB3E8)),
              path("M 0 190 Q 60 180 120 192 T 240 190 T 360 192 T 490 188", None, (4, WHITE, 0.7)),
              path("M 0 230 Q 200 210 490 236 L 490 350 L 0 350 Z", fill(SAND), (3, SAND_DARK))]
    items += turtle(230, 310, 1.1)
    items += [path("M 60 300 l 16 -26 l 16 26 Z", fill(0xFF8FB8), (3, PINK_DARK)),
              polygon(star_points(410, 300, 24, 11), fill(ORANGE), (3, ORANGE_DARK))]
    return items


def img_hamster():
    items = [rect(0, 0, PW, PH, fill(0xE7F7FF))]
    for k in range(5):
        items.append(circle(60 + k * 96, 50 + (k % 2) * 40, 16, fill(0xBFE8FF)))
    items += [rect(0, 250, PW, 100, fill(0xF6E0B0)), rect(0, 250, PW, 8, fill(SAND_DARK))]
    items += [circle(400, 170, 80, None, (10, 0xB68CFF)), circle(400, 170, 60, None, (3, LILAC_DARK)),
              path("M 400 170 L 400 260", None, (10, 0x8F8AA3))]
    items += hamster(200, 310, 1.25)
    for sx, sy in ((70, 300), (90, 316), (320, 306), (350, 322), (60, 326)):
        items.append(ellipse(sx, sy, 16, 9, fill(0x8F6F4A), (2, 0xF6E0B0)))
    return items


def img_pony():
    items = [sky_box(0xB68CFF, 0xFFE1F1)]
    for sx, sy in ((40, 40), (150, 30), (440, 50), (400, 120), (60, 140)):
        items.append(sparkle(sx, sy, 9))
    items += rainbow(245, 300, 240, 18)
    items += puff(90, 300, 1.6) + puff(400, 300, 1.6) + [rect(0, 300, PW, 50, fill(WHITE))]
    items += puff(240, 320, 2.2)
    items += pony(210, 320, 1.0)
    return items


def img_balloons():
    items = [sky_box(0x7EC8F5, 0xFFF4CC)] + puff(60, 60, 0.9) + puff(300, 140, 0.7)
    items += ground(290, GRASS, GRASS_DARK, GRASS_LIGHT)
    items += house(30, 300, 90, 70, 0xFFF4CC, PINK) + house(380, 300, 80, 60, 0xE7F7FF, 0xFF8A5B)
    for bx, by, r, rgb, dark in ((150, 110, 34, 0xFF5F6D, 0xC7303E), (220, 80, 38, YELLOW, YELLOW_DARK),
                                 (290, 110, 34, SKY, SKY_DARK), (185, 160, 30, MINT, MINT_DARK),
                                 (260, 160, 30, LILAC, LILAC_DARK), (330, 70, 28, ORANGE, ORANGE_DARK)):
        items += balloon(bx, by, r, rgb, dark)
    items += [path("M 150 150 Q 210 230 240 260 M 220 126 L 240 260 M 290 150 L 240 260 M 185 196 L 240 260 "
                   "M 260 196 L 240 260 M 330 104 L 240 260", None, (2, 0x8F8AA3)),
              round_rect(222, 254, 36, 30, 6, fill(WOOD), (3, WOOD_DARK))]
    return items


def img_cake():
    items = [rect(0, 0, PW, PH, fill(0xFFF1C9))]
    for k in range(8):
        items.append(polygon([(k * 64, 20), (k * 64 + 64, 20), (k * 64 + 32, 60)],
                             fill((PINK, YELLOW, MINT, SKY, LILAC, ORANGE, PINK, MINT)[k])))
    items.append(path("M 0 20 L 490 20", None, (3, WOOD_DARK)))
    items += [rect(0, 280, PW, 70, fill(0xFFB3D1)), rect(0, 280, PW, 10, fill(0xFF8FB8))]
    items += cake(245, 300, 1.1)
    for cx, cy, rgb in ((50, 120, PINK), (440, 110, SKY), (70, 230, YELLOW), (430, 220, MINT)):
        items += star(cx, cy, 16, rgb, WHITE)
    return items


def img_ice_cream():
    items = [sky_box(0xFFC2DC, 0xFFF4CC)] + puff(400, 60, 0.9)
    items += [rect(0, 290, PW, 60, fill(0xB3E2FF)), path("M 0 290 L 490 290", None, (4, SKY_DARK))]
    for k in range(10):
        items.append(rect(k * 49, 296, 24, 54, fill(WHITE, 0.5)))
    items += ice_cream(130, 300, 1.0, [(0xFFB3D1, PINK_DARK), (0xFFF0C2, YELLOW_DARK)])
    items += ice_cream(250, 310, 1.1, [(0x9C6B4E, 0x6E4A35), (0xB3F0D8, MINT_DARK), (0xFFB3D1, PINK_DARK)])
    items += ice_cream(370, 300, 1.0, [(0xD3BBFF, LILAC_DARK), (0xFFE066, YELLOW_DARK)])
    return items


def img_butterflies():
    items = [sky_box(0xA6E3FF, 0xF5FFF0)] + little_sun(430, 60, 26)
    items += ground(220, GRASS, GRASS_DARK, GRASS_LIGHT)
    rnd = random.Random(12)
    for k in range(16):
        items += flower(rnd.uniform(20, 470), rnd.uniform(250, 330), rnd.uniform(8, 12),
                        (PINK, YELLOW, WHITE, LILAC, ORANGE)[k % 5])
    items += butterfly(150, 120, 1.4, PINK, PINK_DARK) + butterfly(320, 170, 1.2, YELLOW, ORANGE_DARK)
    items += butterfly(260, 70, 0.9, LILAC, LILAC_DARK)
    items.append(path("M 190 150 Q 230 200 280 180 T 330 200", None, (2, WHITE, 0.8)))
    return items


def img_sailboat():
    items = [sky_box(0x7EC8F5, 0xE4F6FF)] + little_sun(410, 70, 30) + puff(90, 60, 1.1)
    items += [path("M 0 220 Q 120 205 245 222 T 490 218 L 490 350 L 0 350 Z", fill(0x3FA4E0))]
    for k in range(4):
        y = 240 + k * 28
        items.append(path("M 0 {} Q 60 {} 120 {} T 240 {} T 360 {} T 490 {}".format(y, y - 10, y, y, y, y), None,
                          (4, WHITE, 0.5)))
    items += sailboat(200, 250, 0.95) + dolphin(390, 290, 0.9)
    items += [circle(60, 110, 8, fill(WHITE)), path("M 40 120 q 10 -10 20 0 q 10 -10 20 0", None, (3, 0x8F8AA3))]
    return items


def img_castle():
    items = [sky_box(0xFFC2DC, 0xFFF1F7)] + puff(70, 70, 1.0) + puff(420, 100, 0.8)
    for sx, sy in ((400, 40), (30, 140), (460, 180)):
        items.append(sparkle(sx, sy, 10, YELLOW))
    items += [path("M 0 300 Q 245 170 490 300 L 490 350 L 0 350 Z", fill(GRASS), (4, GRASS_DARK))]
    items += castle(245, 300, 0.9)
    items += flower(60, 320, 10, PINK) + flower(430, 318, 10, YELLOW) + flower(110, 330, 8, WHITE)
    return items


def img_rocket():
    items = [rect(0, 0, PW, PH, linear([(0, 0x2B2A6E, 1), (255, 0x6E4AB8, 1)], (0, 0, PW, PH), 90))]
    rnd = random.Random(5)
    for _ in range(26):
        items.append(sparkle(rnd.uniform(5, 485), rnd.uniform(5, 345), rnd.uniform(3, 7), 0xFFF3A0))
    items += planet(80, 90, 40, 0xFF8FB8, PINK_DARK, YELLOW) + planet(410, 270, 54, MINT, MINT_DARK)
    items += [circle(420, 70, 26, fill(0xFFF0C2), (3, YELLOW_DARK)), circle(412, 64, 5, fill(0xF2DC9B)),
              circle(428, 80, 4, fill(0xF2DC9B))]
    items += rocket(230, 180, 1.0)
    items += star(110, 280, 18) + star(330, 60, 12)
    return items


PICTURES = [img_puppy, img_kitten, img_bunny, img_fish, img_parrot, img_turtle, img_hamster, img_pony, img_balloons,
            img_cake, img_ice_cream, img_butterflies, img_sailboat, img_castle, img_rocket]


# ---------------------------------------------------------------- the cut

def _tab(u0, length, knob, out):
    """The points of one edge of `length` along u, with a knob of size `knob` sticking out
    by `out` (+1 out of the piece, -1 into it, 0 a straight border), as cubic segments in
    (u, v) with v the outward normal."""
    if out == 0:
        return [("L", (u0 + length, 0))]
    c = u0 + length / 2

    def p(du, dv):
        return (c + du * knob, out * dv * knob)
    return [("L", p(-0.34, 0)),
            ("C", p(-0.22, 0), p(-0.20, 0.10), p(-0.26, 0.22)),
            ("C", p(-0.40, 0.46), p(-0.22, 0.66), p(0, 0.66)),
            ("C", p(0.22, 0.66), p(0.40, 0.46), p(0.26, 0.22)),
            ("C", p(0.20, 0.10), p(0.22, 0), p(0.34, 0)),
            ("L", (u0 + length, 0))]


def piece_path(w, h, top, right, bottom, left):
    """The outline of a piece of w by h with its origin at the top-left corner; each side
    is +1 (a tab), -1 (a blank) or 0 (the border of the picture)."""
    knob = min(w, h) * 0.55
    d = ["M 0 0"]

    def emit(segments, to_xy):
        for seg in segments:
            pts = [to_xy(*q) for q in seg[1:]]
            d.append(seg[0] + " " + " ".join("{:.2f} {:.2f}".format(x, y) for x, y in pts))
    emit(_tab(0, w, knob, top), lambda u, v: (u, -v))
    emit(_tab(0, h, knob, right), lambda u, v: (w + v, u))
    emit(_tab(0, w, knob, bottom), lambda u, v: (w - u, h + v))
    emit(_tab(0, h, knob, left), lambda u, v: (-v, h - u))
    d.append("Z")
    return " ".join(d)


def cut(cols, rows, seed):
    """For every piece (row by row, from the top-left), its cell and its four sides."""
    rnd = random.Random(seed)
    horizontal = [[rnd.choice((-1, 1)) for _ in range(cols)] for _ in range(rows - 1)]
    vertical = [[rnd.choice((-1, 1)) for _ in range(cols - 1)] for _ in range(rows)]
    w, h = PW / cols, PH / rows
    pieces = []
    for r in range(rows):
        for c in range(cols):
            top = -horizontal[r - 1][c] if r > 0 else 0
            bottom = horizontal[r][c] if r < rows - 1 else 0
            left = -vertical[r][c - 1] if c > 0 else 0
            right = vertical[r][c] if c < cols - 1 else 0
            pieces.append({"x": round(c * w, 3), "y": round(r * h, 3), "w": w, "h": h,
                           "path": piece_path(w, h, top, right, bottom, left)})
    return pieces
