"""The castle's memory game of sweet pairs: the window "MemoryPopup" (where the cards are
dealt, the time bar, the way back), the "Card" with its back (`turned`) and its face
(`unturned`, with the holder `cake` and the match animation `correct`), the twelve card
pictures "MCake1".."MCake12" (cakes of the cake factory's parts), and the result pictures
"ResultCard" + the number of cards.

Cards are drawn around their centre. The code turns a card by squashing each face
horizontally, so both faces are kept to a few figures.
"""

import math

from cakeart import HOME_X, HOME_Y, home_button
from libgen import child, circle, clip, ellipse, fill, linear, path, polygon, rect, round_rect, shape, sprite, stop
from worldart import LILAC, MINT, MINT_DARK, PINK, PINK_DARK, SKY, WHITE, YELLOW, YELLOW_DARK, sparkle

LIBRARY = "assets/memorygameLibrary"

CARD_W, CARD_H = 160, 210
INK = 0x6B3A5B

# The twelve pictures: form, flavour, topping, ornament, each pair of pictures different
# in at least two of them, so that every card reads apart at a glance.
PICTURES = [
    ("Heart", "Strawberry", "Pink", "Candle"),
    ("Star", "Chocolate", "Yellow", "RedStars"),
    ("Square", "Cream", "Blue", "Granulado"),
    ("Circle", "Chocolate", "Black", "Cherry"),
    ("Heart", "Cream", "White", "Strawberry"),
    ("Star", "Strawberry", "Purple", "Border"),
    ("Square", "Chocolate", "Green", "GreenBall"),
    ("Circle", "Strawberry", "Orange", "CreamStrawberry"),
    ("Heart", "Chocolate", "Purple", "PurpleBall"),
    ("Star", "Cream", "Green", "GreenMerengue"),
    ("Square", "Strawberry", "Yellow", "RedMerengue"),
    ("Circle", "Cream", "Pink", "BlackGranulado"),
]
PICTURE_SCALE = 0.9

# The time bar: `progressBar` runs from x = 120 (time left: all) to x = -190 (none).
BAR_RIGHT, BAR_LEFT = 120, -190


def mcake(form, flavor, topping, ornament):
    """A card picture: the factory's parts of one cake, standing on the card's middle."""
    return sprite(children=[
        child(cls="Cake" + form + flavor, scale=PICTURE_SCALE, y=56),
        child(cls="Topping" + form + topping, scale=PICTURE_SCALE, y=56),
        child(cls="Decoration" + form + ornament, scale=PICTURE_SCALE, y=56),
    ])


def card_back():
    w, h = CARD_W, CARD_H
    dots = " ".join("M %.1f %.1f A 7 7 0 1 1 %.1f %.1f A 7 7 0 1 1 %.1f %.1f Z" % (x - 7, y, x + 7, y, x - 7, y)
                    for x in (-46, 0, 46) for y in (-74, 74))
    cupcake = [path("M -30 6 L 30 6 L 22 46 L -22 46 Z", fill(WHITE, 0.9)),
               path("M -36 8 C -40 -14 -20 -30 0 -30 C 20 -30 40 -14 36 8 Z", fill(WHITE)),
               circle(0, -36, 9, fill(0xF0414F))]
    return sprite(graphics=[
        round_rect(-w / 2, -h / 2 + 5, w, h, 22, fill(PINK_DARK)),
        round_rect(-w / 2, -h / 2, w, h, 22, linear([(0, 0xFF8CC0, 1), (255, PINK, 1)], (-w / 2, -h / 2, w, h), 90),
                   (5, WHITE)),
        round_rect(-w / 2 + 12, -h / 2 + 12, w - 24, h - 24, 16, None, (3, WHITE, 0.6)),
        path(dots, fill(WHITE, 0.35)),
    ] + cupcake)


def match_burst():
    """`correct`: sparkles and a gold ring when the pair is found; rests empty on frame 1 and
    ends with a small gold star that stays."""
    kids = [child(inline=shape(round_rect(-CARD_W / 2 - 4, -CARD_H / 2 - 4, CARD_W + 8, CARD_H + 8, 26, None,
                                          (8, YELLOW))), frames=[2, 20],
                  keyframes=[{"frame": 2, "alpha": 0, "tween": True}, {"frame": 8, "alpha": 1}])]
    for k in range(8):
        a = math.radians(k * 45 + 20)
        kids.append(child(inline=shape(sparkle(0, 0, 14, (YELLOW, WHITE, PINK, SKY)[k % 4])), frames=[2, 16],
                          keyframes=[{"frame": 2, "x": 0, "y": 0, "scale": 0.3, "alpha": 1, "tween": True},
                                     {"frame": 16, "x": 100 * math.cos(a), "y": 120 * math.sin(a), "scale": 1.2,
                                      "alpha": 0}]))
    star = shape(circle(0, 0, 20, fill(YELLOW), (3, YELLOW_DARK)), polygon(
        [(14 * math.cos(math.radians(-90 + i * 36)) * (1 if i % 2 == 0 else 0.45),
          14 * math.sin(math.radians(-90 + i * 36)) * (1 if i % 2 == 0 else 0.45)) for i in range(10)], fill(WHITE)))
    kids.append(child(inline=star, frames=[6, 20], x=CARD_W / 2 - 22, y=-CARD_H / 2 + 22,
                      keyframes=[{"frame": 6, "scale": 0.2, "tween": True}, {"frame": 12, "scale": 1.2, "tween": True},
                                 {"frame": 16, "scale": 1}]))
    return clip(20, actions=[stop(1), stop(20)], children=kids)


def card_face():
    w, h = CARD_W, CARD_H
    return sprite(graphics=[
        round_rect(-w / 2, -h / 2 + 5, w, h, 22, fill(0xE9B7D0)),
        round_rect(-w / 2, -h / 2, w, h, 22, fill(WHITE), (5, 0xF7B6D4)),
        ellipse(-w / 2 + 20, 30, w - 40, 40, fill(0xFFE3F0)),
    ], children=[child(name="cake", inline=sprite()), child(name="correct", inline=match_burst())])


def card():
    return sprite(buttonMode=True, children=[child(name="turned", inline=card_back()),
                                             child(name="unturned", inline=card_face())])


def time_bar():
    track = [round_rect(BAR_LEFT - 14, -20, BAR_RIGHT - BAR_LEFT + 28, 40, 20, fill(WHITE), (5, 0xF7B6D4))]
    bar = shape(round_rect(-(BAR_RIGHT - BAR_LEFT), -11, BAR_RIGHT - BAR_LEFT, 22, 11,
                           linear([(0, MINT, 1), (255, YELLOW, 1)], (-(BAR_RIGHT - BAR_LEFT), -11, BAR_RIGHT - BAR_LEFT,
                                                                     22))),
                round_rect(-(BAR_RIGHT - BAR_LEFT) + 6, -8, BAR_RIGHT - BAR_LEFT - 12, 6, 3, fill(WHITE, 0.5)))
    clock = [circle(BAR_LEFT - 30, 0, 26, fill(SKY), (4, WHITE)), circle(BAR_LEFT - 30, 0, 18, fill(WHITE)),
             path("M %d -12 L %d 0 L %d 6" % (BAR_LEFT - 30, BAR_LEFT - 30, BAR_LEFT - 22), None, (4, INK))]
    return sprite(graphics=track + clock, children=[
        child(name="barMask", inline=shape(round_rect(BAR_LEFT - 6, -12, BAR_RIGHT - BAR_LEFT + 12, 24, 12,
                                                      fill(0)))),
        child(name="progressBar", inline=bar, x=BAR_RIGHT, mask="barMask"),
    ])


def memory_popup():
    """Stands on frame 1 while the game is played."""
    # A soft table cloth under the cards, large enough for the widest deal.
    cloth = shape(round_rect(176, 146, 736, 380, 40, fill(INK, 0.18)),
                  round_rect(172, 138, 736, 380, 40, fill(0xFFF4FA), (6, 0xF7B6D4)),
                  round_rect(196, 150, 688, 14, 7, fill(WHITE, 0.8)))
    return clip(1, actions=[stop(1)], children=[
        child(name="cloth", inline=cloth),
        # The code centres the dealt cards on this point.
        child(name="cardsPlace", inline=sprite(), x=544, y=330),
        child(name="timeBar", inline=time_bar(), x=650, y=52),
        child(name="back", inline=home_button(), x=HOME_X, y=HOME_Y),
    ])


def result_cards(count):
    """The result picture: the dealt cards in small, every pair found and showing its cake."""
    rows, per_row = {8: (2, 4), 12: (2, 6), 18: (3, 6), 24: (3, 8)}[count]
    w = min(48, 220 / per_row - 6)
    h = w * CARD_H / CARD_W
    faces, kids = [], []
    for r in range(rows):
        for c in range(per_row):
            x = (c - (per_row - 1) / 2) * (w + 6)
            y = (r - (rows - 1) / 2) * (h + 6) - 10
            faces.append("M %.1f %.1f h %.1f v %.1f h %.1f Z" % (x - w / 2, y - h / 2, w, h, -w))
            picture = (r * per_row + c) // 2 % len(PICTURES) + 1
            kids.append(child(cls="MCake%d" % picture, x=round(x, 1), y=round(y, 1), scale=round(w / CARD_W, 3)))
    ribbon_y = rows * (h + 6) / 2 + 14
    items = [path(" ".join(faces), fill(WHITE), (3, 0xF7B6D4)),
             round_rect(-60, ribbon_y - 18, 120, 36, 18, fill(PINK), (4, PINK_DARK)),
             sparkle(-108, -ribbon_y + 10, 12, YELLOW), sparkle(112, -ribbon_y + 26, 10, YELLOW)]
    kids.append(child(inline={"type": "text", "text": str(count), "size": 24, "color": "0xFFFFFF", "bold": True,
                              "align": "center", "width": 120, "height": 32}, x=-60, y=ribbon_y - 16,
                      mouseEnabled=False))
    return sprite(graphics=items, children=kids)


def classes():
    out = {"MemoryPopup": memory_popup(), "Card": card()}
    for k, picture in enumerate(PICTURES, start=1):
        out["MCake%d" % k] = mcake(*picture)
    for count in (8, 12, 18, 24):
        out["ResultCard%d" % count] = result_cards(count)
    return out
