"""The loading pictures: the full-screen loading clip with its progress bar, the small
loading screen shown during service calls, and the club's logo."""

import math

from libgen import (child, circle, clip, ellipse, fill, linear, polygon, radial, rect,
                    round_rect, shape, sprite, star_points, text)
from palette import LILAC, MINT, ORANGE, PINK, PINK_DARK, SKY, WHITE, YELLOW

LIBRARY = "assets/loadingLibrary"

W, H = 1088, 680

# The progress bar runs from x = -300 (empty) to x = 98.6 (full) inside `win`.
BAR_START, BAR_END, BAR_H = -300, 98.6, 26
BAR_W = BAR_END - BAR_START


def cloud(x, y, s):
    return [ellipse(x, y + 18 * s, 120 * s, 46 * s, fill(WHITE, 0.95)),
            circle(x + 40 * s, y + 22 * s, 28 * s, fill(WHITE, 0.95)),
            circle(x + 75 * s, y + 20 * s, 22 * s, fill(WHITE, 0.95))]


def lollipop(cx, cy, r):
    """The club's lollipop: a stick and a swirled candy disc."""
    items = [round_rect(cx - r * 0.12, cy, r * 0.24, r * 1.6, r * 0.12, fill(0xF3E1C0), (3, 0xC9A978)),
             circle(cx, cy, r, fill(PINK), (r * 0.08, PINK_DARK))]
    # The swirl: rings alternating white and yellow, slightly off centre so they read as a spiral.
    for i, k in enumerate((0.78, 0.58, 0.38, 0.18)):
        items.append(circle(cx + (i % 2) * r * 0.04, cy - (i % 2) * r * 0.03, r * k,
                            fill(WHITE if i % 2 == 0 else YELLOW if i < 2 else PINK)))
    items.append(ellipse(cx - r * 0.55, cy - r * 0.7, r * 0.5, r * 0.28, fill(WHITE, 0.55)))
    return items


def title(name, size, x, y, width):
    """The club's name with a soft darker shadow beneath it."""
    return [child(name=name + "Shadow", inline=text("Pirulanda", size, PINK_DARK, True, "center", width),
                  x=x + 4, y=y + 5),
            child(name=name, inline=text("Pirulanda", size, PINK, True, "center", width), x=x, y=y)]


def backdrop():
    items = [rect(-400, -300, W + 800, H + 600,
                  linear([(0, 0x6EC1F2, 1), (200, 0xBFE8FF, 1), (255, 0xE4F6FF, 1)], (0, 0, W, H), 90))]
    # A sun with rays.
    items.append(circle(930, 120, 62, fill(0xFFE27A), (6, 0xFFC94A)))
    for i in range(12):
        a = math.radians(i * 30)
        items.append(polygon([(930 + 80 * math.cos(a - 0.08), 120 + 80 * math.sin(a - 0.08)),
                              (930 + 110 * math.cos(a), 120 + 110 * math.sin(a)),
                              (930 + 80 * math.cos(a + 0.08), 120 + 80 * math.sin(a + 0.08))],
                             fill(0xFFD95A, 0.8)))
    for x, y, s in ((60, 70, 1.2), (330, 40, 0.8), (620, 110, 1.0), (-40, 250, 0.9)):
        items += cloud(x, y, s)
    # Rolling hills and a few flowers.
    items.append(ellipse(-450, 470, 1050, 440, fill(0x8CD46E)))
    items.append(ellipse(420, 500, 1120, 420, fill(0x72C25C)))
    items.append(rect(-400, 620, W + 800, 400, fill(0x63B451)))
    for i, (x, y) in enumerate(((90, 600), (210, 640), (820, 610), (960, 650), (1010, 590))):
        petal = (PINK, YELLOW, WHITE, LILAC, ORANGE)[i]
        for k in range(5):
            a = math.radians(k * 72)
            items.append(circle(x + 9 * math.cos(a), y + 9 * math.sin(a), 7, fill(petal)))
        items.append(circle(x, y, 6, fill(YELLOW if petal != YELLOW else ORANGE)))
    return items


def candies():
    """Little wrapped candies and stars that decorate the loading picture."""
    items = []
    for x, y, c in ((140, 330, MINT), (960, 360, YELLOW), (230, 190, LILAC), (850, 250, PINK)):
        items.append(polygon([(x - 34, y - 14), (x - 20, y), (x - 34, y + 14)], fill(c), (2, 0xFFFFFF)))
        items.append(polygon([(x + 34, y - 14), (x + 20, y), (x + 34, y + 14)], fill(c), (2, 0xFFFFFF)))
        items.append(ellipse(x - 22, y - 15, 44, 30, fill(c), (3, 0xFFFFFF)))
    for x, y, r in ((420, 70, 16), (700, 60, 12), (110, 470, 14), (990, 470, 18)):
        items.append(polygon(star_points(x, y, r, r * 0.45), fill(0xFFF3A0), (2, 0xFFC94A)))
    return items


def progress_window():
    track = [round_rect(BAR_START - 16, -BAR_H / 2 - 12, BAR_W + 32, BAR_H + 24, 25, fill(WHITE, 0.9),
                        (4, PINK_DARK)),
             round_rect(BAR_START, -BAR_H / 2, BAR_W, BAR_H, 13, fill(0xFBD3E6))]
    bar = sprite([round_rect(-BAR_W, -BAR_H / 2, BAR_W, BAR_H, 13,
                             linear([(0, PINK, 1), (160, 0xFF8FC1, 1), (255, YELLOW, 1)],
                                    (-BAR_W, -BAR_H / 2, BAR_W, BAR_H))),
                  round_rect(-BAR_W + 6, -BAR_H / 2 + 4, BAR_W - 12, 7, 4, fill(WHITE, 0.45))])
    bar_mask = shape(round_rect(BAR_START, -BAR_H / 2, BAR_W, BAR_H, 13, fill(0x000000)))
    label = text("Carregando...", 28, WHITE, True, "center", 420)
    label_shadow = text("Carregando...", 28, PINK_DARK, True, "center", 420)
    return sprite(track, [
        child(name="barMask", inline=bar_mask),
        child(name="bar", inline=bar, x=BAR_START, mask="barMask"),
        child(name="labelShadow", inline=label_shadow, x=BAR_START + BAR_W / 2 - 210 + 2, y=32 + 3),
        child(name="label", inline=label, x=BAR_START + BAR_W / 2 - 210, y=32),
    ])


def spinner(frames=24, dots=8, radius=34):
    """Candy dots turning around a centre, one turn every `frames` frames."""
    palette = (PINK, YELLOW, MINT, LILAC)
    items = []
    for i in range(dots):
        a = math.radians(i * 360 / dots)
        items.append(circle(radius * math.cos(a), radius * math.sin(a), 7 + i * 0.9,
                            fill(palette[i % len(palette)]), (2, WHITE)))
    return clip(frames, children=[child(name="dots", inline=shape(*items), frames=[1, frames], keyframes=[
        {"frame": 1, "rotation": 0, "tween": True}, {"frame": frames, "rotation": 360 - 360 / frames}])])


def app_icon(size=240):
    """The program's icon for desktops and menus: the lollipop on a rounded square of sky,
    `size` units wide with nothing outside it (the preview adds 8 pixels around it, so the
    picture of the icon is 256 pixels square)."""
    items = [round_rect(0, 0, size, size, size * 0.22,
                        linear([(0, 0x6EC1F2, 1), (170, 0xBFE8FF, 1), (255, MINT, 1)],
                               (0, 0, size, size), 90))]
    for x, y, r in ((44, 52, 13), (196, 64, 10), (198, 186, 12)):
        items.append(polygon(star_points(x, y, r, r * 0.45), fill(0xFFF3A0), (2, 0xFFC94A)))
    items += lollipop(size / 2, size * 0.41, size * 0.27)
    return sprite(children=[child(name="icon", inline=shape(*items))])


def classes():
    pre_loading = clip(1, children=[
        child(name="background", inline=shape(*backdrop())),
        child(name="candies", inline=shape(*candies())),
        child(name="logo", inline=shape(*lollipop(544, 205, 92))),
        *title("title", 84, 544 - 300, 318, 600),
        child(name="win", inline=progress_window(), x=W / 2 - (BAR_START + BAR_W / 2), y=560),
    ])
    loading_screen = sprite(children=[
        child(name="card", inline=shape(
            round_rect(-130, -90, 260, 180, 36, fill(WHITE), (5, PINK)),
            circle(-96, -60, 6, fill(YELLOW)), circle(96, 62, 6, fill(MINT)))),
        child(name="spinner", inline=spinner(), y=-18),
        child(name="label", inline=text("Carregando...", 24, PINK_DARK, True, "center", 240), x=-120, y=34),
    ])
    # The loading screen is placed on the stage as it is: centre it there.
    screen = sprite(children=[child(name="box", inline=loading_screen, x=W / 2, y=H / 2)])
    logo = sprite(children=[
        child(name="glow", inline=shape(circle(0, 0, 190, radial([(0, WHITE, 0.7), (255, WHITE, 0)],
                                                                  (-190, -190, 380, 380))))),
        child(name="lollipop", inline=shape(*lollipop(0, -40, 80))),
        *title("title", 64, -220, 60, 440),
    ])
    return {
        "PreLoading": pre_loading,
        "LoadingScreen": screen,
        "LogoLoader": sprite(children=[child(name="logo", inline=logo, x=W / 2, y=H / 2 - 40)]),
        "AppIcon": app_icon(),
    }
