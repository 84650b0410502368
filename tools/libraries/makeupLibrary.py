"""The makeup game's library: the vanity window (frame 1 in the salon, with the friend's
thought balloon; frame 2 at home, with the photo button), its tool buttons and markers,
the hairstyle strip, the 18-slot palette, the painting and target areas, the four tool
cursors, the glitter thumbnail of the palette and the result picture of the comparison.

The window is laid out in stage coordinates (1088 x 680). The face of the character being
made up sits in the mirror with its head centre at FACE; the target areas lie over the
cheeks, the eyes and the mouth of that face at the face tools' zoom (scale 1).
Swatches are drawn black under a white rim: the code tints them with a colour offset,
which turns the black exactly into the slot's colour and leaves the white rim white.
"""

import math

from libgen import (child, circle, clip, ellipse, fill, linear, path, polygon, radial, rect,
                    round_rect, shape, sprite, star_points, stop, text)
from worldart import (LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SKY,
                      SKY_DARK, WHITE, YELLOW, YELLOW_DARK, heart, sparkle)

LIBRARY = "assets/makeupLibrary"

W, H, BLEED = 1088, 680, 200
INK = 0x6B3A5B
GOLD, GOLD_DARK = 0xFFD98A, 0xD9A441
PINK_PALE = 0xFFE3F0

# The mirror and the face in it. The character stands on its feet at the client holder's
# origin; the head centre of a pose is 232 units above the feet.
MIRROR = (150, 34, 460, 604)          # x, y, w, h of the glass
CLIENT_SCALE = 2.0
FACE = (380, 300)
CLIENT = (FACE[0], FACE[1] + 232 * CLIENT_SCALE)

# The friend's wish in the thought balloon (salon), drawn the same way, smaller.
BALLOON = (812, 118)
WISH_SCALE = 0.78
WISH = (BALLOON[0], BALLOON[1] + 6 + 232 * WISH_SCALE)

TOOLS_X = 1016
# Below the HUD, which holds the top corners of the stage.
TOOL_R = 36
TOOLS = [("style", 142), ("hair", 222), ("base", 302), ("shadow", 382), ("lipstick", 462), ("liner", 542)]

PANEL = (808, 420)                    # centre of the palette and of the hairstyle strip
SLOT_STEP, SLOT_R, SLOTS = 66, 26, 18
STYLE_OFFSET, STYLE_TOP, THUMB = 62, -107, 54


def rnd(v):
    return round(v, 2)


# ---------------------------------------------------------------- pieces

def glossy_disc(r, body, dark):
    return [circle(0, r * 0.1, r, fill(dark)),
            circle(0, 0, r, fill(WHITE), (r * 0.08, dark)),
            circle(0, 0, r * 0.84, radial([(0, body, 1), (160, body, 1), (255, dark, 1)],
                                          (-r * 1.2, -r * 1.3, r * 2.4, r * 2.6))),
            ellipse(-r * 0.55, -r * 0.74, r * 1.1, r * 0.48, fill(WHITE, 0.45))]


def tool_button(icon, body, dark, r=TOOL_R, extra=()):
    """A round candy button: a sprite in button mode, so that its named children can be
    found; the game makes it bounce when pressed."""
    return sprite(buttonMode=True, children=[
        child(name="art", inline=shape(*glossy_disc(r, body, dark), *icon), mouseEnabled=False),
        *extra,
        child(name="hit", inline=shape(circle(0, 0, r * 1.05, fill(0xFFFFFF, 0.001)))),
    ])


def marker(r=TOOL_R):
    """The ring that shows the chosen tool: a soft yellow halo with two sparkles."""
    return sprite(children=[child(name="halo", inline=shape(
        circle(0, 0, r + 14, fill(YELLOW, 0.35)),
        circle(0, 0, r + 9, None, (6, YELLOW)),
        sparkle(r + 6, -r, 11, WHITE), sparkle(-r - 4, r - 2, 8, YELLOW)), mouseEnabled=False)])


# Icons for the tool buttons, around the origin, about 50 wide.

def icon_style():
    # A comb and a small hair bow: choose the hairstyle.
    teeth = [rect(-20 + k * 6, -2, 3.2, 16, fill(WHITE)) for k in range(7)]
    return [round_rect(-24, -14, 48, 14, 6, fill(WHITE)), *teeth,
            heart(14, -20, 8, YELLOW, YELLOW_DARK)]


def icon_strand():
    # A lock of hair with a coloured streak.
    return [path("M -10 -24 C -26 -4 -4 6 -14 26", None, (9, 0xFFE8A8)),
            path("M 2 -24 C -12 -4 10 6 0 26", None, (9, 0xFFE8A8)),
            path("M 14 -24 C 0 -4 22 6 12 26", None, (9, 0xFFE8A8)),
            path("M 2 -24 C -12 -4 10 6 0 26", None, (4, LILAC)),
            circle(2, -24, 6, fill(WHITE))]


def icon_blush():
    # A round blush brush with pink powder.
    return [ellipse(-12, -26, 24, 26, fill(0xFFB3CF), (2, WHITE)),
            round_rect(-6, -2, 12, 8, 3, fill(GOLD), (1.5, GOLD_DARK)),
            round_rect(-4, 6, 8, 20, 4, fill(WHITE)),
            circle(-4, -18, 3, fill(WHITE, 0.8))]


def icon_shadow():
    # An eye-shadow case with three colours.
    return [round_rect(-24, -16, 48, 32, 9, fill(WHITE)),
            circle(-12, 0, 7, fill(SKY)), circle(0, 0, 7, fill(0xFFA5D8)), circle(12, 0, 7, fill(LILAC)),
            sparkle(16, -14, 7, YELLOW)]


def icon_lipstick():
    return [round_rect(-10, 2, 20, 22, 4, fill(WHITE)),
            round_rect(-8, -4, 16, 8, 2, fill(GOLD), (1.5, GOLD_DARK)),
            path("M -7 -4 L -7 -20 Q 0 -30 7 -24 L 7 -4 Z", fill(0xFF3F7F), (2, WHITE))]


def icon_check(s):
    return [path("M %s 0 L %s %s L %s %s" % (-s, -s * 0.25, s * 0.75, s, -s * 0.7), None, (s * 0.42, WHITE))]


def icon_home(r):
    s = r * 0.4
    return [polygon([(-s * 1.2, 0), (0, -s * 1.1), (s * 1.2, 0)], fill(WHITE), (s * 0.3, WHITE)),
            round_rect(-s * 0.8, -s * 0.1, s * 1.6, s * 1.2, s * 0.2, fill(WHITE)),
            round_rect(-s * 0.25, s * 0.35, s * 0.5, s * 0.75, s * 0.15, fill(PINK_DARK))]


def icon_sponge():
    # A soft sponge with bubbles: clean the face.
    return [round_rect(-22, -12, 44, 28, 12, fill(YELLOW), (3, WHITE)),
            circle(-10, -2, 3, fill(YELLOW_DARK)), circle(4, 4, 2.5, fill(YELLOW_DARK)),
            circle(12, -4, 2, fill(YELLOW_DARK)),
            circle(-14, -22, 7, fill(WHITE, 0.9)), circle(2, -24, 5, fill(WHITE, 0.9)),
            circle(14, -18, 4, fill(WHITE, 0.9))]


def icon_camera(r):
    s = r * 0.45
    return [round_rect(-s * 1.2, -s * 0.7, s * 2.4, s * 1.6, s * 0.35, fill(WHITE)),
            round_rect(-s * 0.5, -s * 1.05, s, s * 0.5, s * 0.15, fill(WHITE)),
            circle(0, s * 0.1, s * 0.55, fill(SKY_DARK)), circle(0, s * 0.1, s * 0.3, fill(WHITE, 0.6))]


def arrow(direction):
    d = -1 if direction == "up" else 1
    art = glossy_disc(26, PINK, PINK_DARK) + [polygon([(-11, 6 * -d), (0, -8 * -d), (11, 6 * -d)], fill(WHITE),
                                                      (4, WHITE))]
    return sprite(buttonMode=True, children=[child(name="art", inline=shape(*art), mouseEnabled=False),
                                             child(name="hit", inline=shape(circle(0, 0, 30, fill(0xFFFFFF, 0.001))))])


# ---------------------------------------------------------------- the room and the mirror

def room():
    x0, y0, w, h = -BLEED, -BLEED, W + 2 * BLEED, H + 2 * BLEED
    items = [rect(x0, y0, w, h, linear([(0, 0xFCE4F1, 1), (255, 0xF6D2EA, 1)], (x0, y0, w, h), 90))]
    # Soft stripes and little hearts on the wall.
    for k in range(-3, 20):
        items.append(rect(k * 80, y0, 34, h, fill(WHITE, 0.22)))
    for k in range(-2, 18):
        for j in range(-2, 11):
            if (k + j) % 2 == 0:
                items.append(heart(k * 80 + 57, j * 80 + 30, 6, WHITE, alpha=0.5))
    # The vanity table under the mirror.
    items += [round_rect(-BLEED, 600, W + 2 * BLEED, 300, 30, fill(0xE9B8D6)),
              rect(-BLEED, 600, W + 2 * BLEED, 14, fill(WHITE, 0.5))]
    return items


def mirror_frame():
    x, y, w, h = MIRROR
    r = 70
    items = [round_rect(x - 26, y - 22, w + 52, h + 40, r + 20, fill(0xC4789E, 0.25)),
             round_rect(x - 22, y - 24, w + 44, h + 44, r + 18, fill(GOLD), (5, GOLD_DARK)),
             round_rect(x - 10, y - 12, w + 20, h + 20, r + 8, fill(0xFFF0C8))]
    # Bulbs round the frame.
    for k in range(9):
        bx = x + 20 + k * (w - 40) / 8
        items += [circle(bx, y - 12, 9, fill(WHITE), (2.5, GOLD_DARK)), circle(bx - 2, y - 15, 3, fill(0xFFF7D6))]
    for k in range(1, 8):
        by = y + k * h / 8
        for bx in (x - 12, x + w + 12):
            items += [circle(bx, by, 8, fill(WHITE), (2.5, GOLD_DARK))]
    return items


def glass():
    x, y, w, h = MIRROR
    return [round_rect(x, y, w, h, 64, linear([(0, 0xDDF3FF, 1), (255, 0xB9E2F7, 1)], (x, y, w, h), 90))]


def glass_shine():
    x, y, w, h = MIRROR
    return [polygon([(x + 40, y + h), (x + 120, y), (x + 170, y), (x + 90, y + h)], fill(WHITE, 0.16)),
            polygon([(x + 200, y + h), (x + 260, y), (x + 280, y), (x + 220, y + h)], fill(WHITE, 0.12))]


def chair_back():
    # The top of the salon chair behind the friend.
    cx = FACE[0]
    return [round_rect(cx - 170, 430, 340, 260, 90, fill(LILAC), (6, LILAC_DARK)),
            round_rect(cx - 140, 452, 280, 60, 30, fill(WHITE, 0.3))]


def balloon_art():
    bx, by = BALLOON
    puffs = [(-110, -10, 60), (-60, -62, 64), (20, -74, 66), (96, -44, 60), (116, 26, 56), (56, 76, 62),
             (-30, 80, 60), (-100, 52, 56), (0, 0, 100)]
    items = [circle(bx + dx, by + dy + 6, r, fill(0xC4789E, 0.25)) for dx, dy, r in puffs]
    items += [circle(bx + dx, by + dy, r, fill(WHITE), (5, 0xF7B6D4)) for dx, dy, r in puffs]
    items += [circle(bx + dx, by + dy, r - 4, fill(WHITE)) for dx, dy, r in puffs]
    # Little bubbles towards the friend in the mirror.
    items += [circle(bx - 170, by + 120, 16, fill(WHITE), (4, 0xF7B6D4)),
              circle(bx - 205, by + 160, 10, fill(WHITE), (3, 0xF7B6D4))]
    items += [heart(bx + 118, by - 78, 12, PINK, PINK_DARK)]
    return items


def balloon_mask():
    bx, by = BALLOON
    return [circle(bx + dx, by + dy, r - 6, fill(0)) for dx, dy, r in
            [(-110, -10, 60), (-60, -62, 64), (20, -74, 66), (96, -44, 60), (116, 26, 56), (56, 76, 62),
             (-30, 80, 60), (-100, 52, 56), (0, 0, 100)]]


def expected():
    return sprite(children=[
        child(name="art", inline=shape(*balloon_art()), mouseEnabled=False),
        child(name="balloonMask", inline=shape(*balloon_mask()), mouseEnabled=False),
        child(name="characterArea", inline=sprite(), x=WISH[0], y=WISH[1], scale=WISH_SCALE, mask="balloonMask",
              mouseEnabled=False),
    ])


# ---------------------------------------------------------------- palette and strip

def slot_xy(n):
    col, row = (n - 1) % 4, (n - 1) // 4
    return rnd((col - 1.5) * SLOT_STEP), rnd((row - 2) * SLOT_STEP)


def swatch():
    return sprite(children=[
        child(name="rim", inline=shape(circle(0, 3, SLOT_R + 4, fill(0xC4789E, 0.35)),
                                       circle(0, 0, SLOT_R + 4, fill(WHITE))), mouseEnabled=False),
        child(name="back", inline=shape(circle(0, 0, SLOT_R, fill(0x000000))), mouseEnabled=False),
        child(name="glitter", inline=sprite(), mouseEnabled=False),
        child(name="gloss", inline=shape(ellipse(-SLOT_R * 0.6, -SLOT_R * 0.8, SLOT_R * 1.2, SLOT_R * 0.55,
                                                 fill(WHITE, 0.45))), mouseEnabled=False),
    ])


def palette():
    card = [round_rect(-150, -186, 300, 372, 36, fill(0xC4789E, 0.25)),
            round_rect(-150, -192, 300, 372, 36, fill(WHITE), (5, 0xF7B6D4)),
            round_rect(-134, -176, 268, 340, 28, fill(0xFFF5FA))]
    kids = [child(name="card", inline=shape(*card), mouseEnabled=False)]
    for n in range(1, SLOTS + 1):
        x, y = slot_xy(n)
        kids.append(child(name="_%d" % n, inline=swatch(), x=x, y=y))
    kids.append(child(name="mPicker", inline=shape(circle(0, 0, SLOT_R + 9, None, (6, PINK)),
                                                  sparkle(SLOT_R + 4, -SLOT_R - 2, 9, YELLOW)),
                      mouseEnabled=False))
    for n in range(1, SLOTS + 1):
        x, y = slot_xy(n)
        kids.append(child(name="c%d" % n, inline=sprite(buttonMode=True, graphics=[
            circle(0, 0, SLOT_R + 6, fill(0xFFFFFF, 0.001))]), x=x, y=y))
    return clip(children=kids)


def style_selector():
    # The card holds the six thumbnails the strip shows, the last one whole above its edge.
    card = [round_rect(-60, -140, 190, 418, 36, fill(0xC4789E, 0.25)),
            round_rect(-60, -146, 190, 418, 36, fill(WHITE), (5, 0xF7B6D4)),
            round_rect(-46, -130, 86, 388, 22, fill(0xFFF5FA))]
    return clip(children=[
        child(name="card", inline=shape(*card), mouseEnabled=False),
        child(name="strip", inline=shape(rect(-40, -112, 80, 6 * STYLE_OFFSET, fill(0))), mouseEnabled=False),
        child(name="quadradosCabelo", inline=sprite(), x=-THUMB / 2, y=STYLE_TOP, mask="strip"),
        child(name="antCabelo", inline=arrow("up"), x=86, y=20),
        child(name="proxCabelo", inline=arrow("down"), x=86, y=140),
    ])


# ---------------------------------------------------------------- target areas

def face_at(dx, dy):
    return FACE[0] + dx * CLIENT_SCALE, FACE[1] + dy * CLIENT_SCALE


def hit_areas():
    x, y, w, h = MIRROR
    cheek = []
    for sx in (-1, 1):
        cx, cy = face_at(sx * 51, 35)
        cheek.append(ellipse(rnd(cx - 44), rnd(cy - 32), 88, 64, fill(0xFF0000, 0.001)))
    eyes = []
    for sx in (-1, 1):
        cx, cy = face_at(sx * 34, 2)
        eyes.append(ellipse(rnd(cx - 46), rnd(cy - 40), 92, 80, fill(0x00FF00, 0.001)))
    mx, my = face_at(0, 50)
    # The parts of the face are only measured against the pointer: they lie beneath the
    # painting area, which takes every report over the mirror.
    return [
        child(name="hitCheek", inline=shape(*cheek), mouseEnabled=False),
        child(name="hitEyes", inline=shape(*eyes), mouseEnabled=False),
        child(name="hitMouth", inline=shape(ellipse(rnd(mx - 52), rnd(my - 30), 104, 60, fill(0x0000FF, 0.001))),
              mouseEnabled=False),
        child(name="hitCursor", inline=sprite(graphics=[round_rect(x, y, w, h, 64, fill(0xFFFFFF, 0.001))])),
    ]


# ---------------------------------------------------------------- the window

def liner_button():
    chosen = clip(2, labels={"off": 1, "on": 2}, actions=[stop(1), stop(2)], children=[
        child(name="offRing", inline=shape(circle(0, 0, 30, fill(WHITE)), circle(0, 0, 30, None, (3, 0xF7B6D4))),
              frames=1),
        child(name="onRing", inline=shape(circle(0, 0, 32, fill(0xFFF2B3)), circle(0, 0, 32, None, (5, YELLOW_DARK))),
              frames=2),
        child(name="wing", inline=shape(path("M -26 -12 Q 0 -30 26 -12 L 34 -22", None, (4.5, 0x140A0C))),
              frames=2, mouseEnabled=False),
    ])
    return tool_button([], SKY, SKY_DARK, extra=[child(name="chosen", inline=chosen, scale=1.0)])


def style_button():
    return tool_button(icon_style(), YELLOW, YELLOW_DARK,
                       extra=[child(name="currentHairstyle", inline=sprite(), x=0, y=2, mouseEnabled=False)])


def window():
    tool_art = {"hair": (icon_strand(), LILAC, LILAC_DARK), "base": (icon_blush(), PINK, PINK_DARK),
                "shadow": (icon_shadow(), SKY, SKY_DARK), "lipstick": (icon_lipstick(), ORANGE, ORANGE_DARK)}
    kids = [
        child(name="room", inline=shape(*room()), mouseEnabled=False),
        child(name="frame", inline=shape(*mirror_frame()), mouseEnabled=False),
        child(name="glass", inline=shape(*glass()), mouseEnabled=False),
        child(name="glassMask", inline=shape(*glass()), mouseEnabled=False),
        child(name="chair", inline=shape(*chair_back()), mask="glassMask", mouseEnabled=False),
        child(name="client", inline=sprite(), x=CLIENT[0], y=CLIENT[1], scale=CLIENT_SCALE, mask="clientMask",
              mouseEnabled=False),
        child(name="clientMask", inline=shape(*glass()), mouseEnabled=False),
        child(name="shine", inline=shape(*glass_shine()), mouseEnabled=False),
        child(name="expected", inline=expected(), frames=1, mouseEnabled=False),
    ]
    kids += hit_areas()
    for name, y in TOOLS:
        kids.append(child(name="selected" + name[0].upper() + name[1:], inline=marker(), x=TOOLS_X, y=y,
                          mouseEnabled=False) if name != "liner" else None)
    kids = [k for k in kids if k]
    for name, y in TOOLS:
        if name == "style":
            kids.append(child(name="style", inline=style_button(), x=TOOLS_X, y=y))
        elif name == "liner":
            kids.append(child(name="liner", inline=liner_button(), x=TOOLS_X, y=y))
        else:
            icon, body, dark = tool_art[name]
            kids.append(child(name=name, inline=tool_button(icon, body, dark), x=TOOLS_X, y=y))
    kids += [
        child(name="styleSelector", inline=style_selector(), x=PANEL[0] - 30, y=PANEL[1] - 30),
        child(name="colorPallet", inline=palette(), x=PANEL[0], y=PANEL[1]),
        child(name="confirm", inline=tool_button(icon_check(20), MINT, MINT_DARK, r=44), x=TOOLS_X, y=631),
        child(name="cleanFace", inline=tool_button(icon_sponge(), SKY, SKY_DARK), x=74, y=612),
        child(name="back", inline=tool_button(icon_home(40), PINK, PINK_DARK), x=74, y=150),
        child(name="saveAlbum", inline=tool_button(icon_camera(40), LILAC, LILAC_DARK), x=74, y=512, frames=2),
    ]
    return clip(2, labels={"salon": 1, "house": 2}, actions=[stop(1), stop(2)], children=kids)


# ---------------------------------------------------------------- cursors

def cursor(tool_items, colour_items):
    """A tool cursor: its tip at the origin, its coloured part in `cor1` (tinted with the
    chosen colour), drawn above a soft shadow."""
    return clip(children=[
        child(name="sombra", inline=shape(*[dict(f, fill=fill(0x000000, 0.18)) for f in tool_items + colour_items]),
              x=5, y=6, mouseEnabled=False),
        child(name="corpo", inline=shape(*tool_items), mouseEnabled=False),
        child(name="cor1", inline=shape(*colour_items), mouseEnabled=False),
        child(name="brilho", inline=shape(ellipse(6, 8, 6, 14, fill(WHITE, 0.5))), mouseEnabled=False),
    ])


def cursors():
    # A comb with a colour-dipped tip.
    comb = [round_rect(-4, 26, 56, 16, 7, fill(WHITE), (2.5, 0xC4789E))]
    comb += [rect(-2 + k * 7, 2, 3.5, 26, fill(WHITE), (1.2, 0xC4789E)) for k in range(8)]
    comb_tip = [round_rect(-4, -2, 56, 8, 4, fill(0xFF8800))]
    # A big round blush brush: the powder at the tip.
    brush = [round_rect(18, 34, 14, 12, 3, fill(GOLD), (2, GOLD_DARK)),
             round_rect(20, 46, 10, 44, 5, fill(0xFF86B5), (2, PINK_DARK))]
    brush_tip = [path("M 4 8 C -4 -12 30 -14 34 6 C 40 26 36 36 25 36 C 14 36 8 30 4 8 Z", fill(0xFF8800))]
    # A sponge applicator: the colour on the pad.
    wand = [round_rect(12, 22, 8, 60, 4, fill(WHITE), (2, 0xC4789E))]
    wand_tip = [ellipse(2, -4, 28, 30, fill(0xFF8800))]
    # A lipstick: the stick is the colour.
    case = [round_rect(4, 22, 24, 16, 3, fill(GOLD), (2, GOLD_DARK)),
            round_rect(2, 38, 28, 42, 6, fill(0xFF5FA2), (2, PINK_DARK))]
    stick = [path("M 7 22 L 7 4 Q 14 -6 25 0 L 25 22 Z", fill(0xFF8800))]
    return {"CurHair": cursor(comb, comb_tip), "CurBase": cursor(brush, brush_tip),
            "CurShadow": cursor(wand, wand_tip), "CurLipstick": cursor(case, stick)}


def glitter_thumb():
    items = [sparkle(-9, -6, 9, WHITE), sparkle(8, 4, 7, 0xFFF6B0), sparkle(-2, 12, 5, WHITE),
             sparkle(12, -12, 5, WHITE), circle(-12, 10, 2.2, fill(WHITE)), circle(4, -14, 2, fill(WHITE))]
    return clip(children=[child(name="brilhos", inline=shape(*items), mouseEnabled=False)])


# ---------------------------------------------------------------- result picture

ITEM_ICONS = [icon_style, icon_strand, icon_blush, icon_shadow, icon_lipstick]
ITEM_NAMES = ["Penteado", "Mecha", "Blush", "Sombra", "Batom", "Delineador"]


def item_icon(n):
    if n == 6:
        return [path("M -18 2 Q 0 -16 18 2 L 24 -6", None, (5, 0x140A0C)), ellipse(-12, -2, 24, 12, fill(WHITE))]
    return ITEM_ICONS[n - 1]()


def mark(n):
    """Frame 1: right (a mint badge with the item's icon and a check); frame 2: wrong (an
    orange badge with a cross). Its `icon` pops when revealed."""
    def badge(body, dark, sign):
        return clip(8, actions=[stop(8)], children=[child(name="pop", inline=sprite(children=[
            child(inline=shape(circle(0, 2, 17, fill(dark)), circle(0, 0, 17, fill(WHITE)),
                               circle(0, 0, 14, fill(body)))),
            child(inline=shape(*item_icon(n)), scale=0.42, y=-1),
            child(inline=shape(circle(11, 11, 8, fill(WHITE)), *sign))]), keyframes=[
            {"frame": 1, "scale": 0.3, "tween": True}, {"frame": 5, "scale": 1.25, "tween": True},
            {"frame": 8, "scale": 1}])])
    check = [path("M 7 11 L 10 14 L 15 8", None, (2.6, MINT_DARK))]
    cross = [path("M 8 8 L 14 14 M 14 8 L 8 14", None, (2.6, ORANGE_DARK))]
    return clip(2, labels={"right": 1, "wrong": 2}, actions=[stop(1), stop(2)], children=[
        child(name="icon", inline=badge(MINT, MINT_DARK, check), frames=1),
        child(name="icon", inline=badge(ORANGE, ORANGE_DARK, cross), frames=2)])


def correct():
    hearts = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        hearts.append(child(inline=shape(heart(0, 0, 9, PINK, PINK_DARK)), frames=[2, 16], keyframes=[
            {"frame": 2, "x": 0, "y": 0, "alpha": 0, "tween": True},
            {"frame": 4, "x": 0, "y": 0, "alpha": 1, "tween": True},
            {"frame": 16, "x": rnd(90 * math.cos(a)), "y": rnd(90 * math.sin(a)), "alpha": 0}]))
    # The hearts are the clip's own children, so that its timeline moves them: they fly out
    # and fade, and the burst rests on its last frame with nothing left to see.
    return clip(16, actions=[stop(1), stop(16)], children=hearts)


# A result picture starts below the frame's name tab ("Pedido", "Você"), which it would
# otherwise cover in half.
PICTURE_TOP = -98


def makeup_result():
    h = 112 - PICTURE_TOP
    inner = [round_rect(-112, PICTURE_TOP, 224, h, 22, fill(0))]
    kids = [child(name="fundo", inline=shape(round_rect(-112, PICTURE_TOP, 224, h, 22,
                                                        linear([(0, 0xDDF3FF, 1), (255, 0xB9E2F7, 1)],
                                                               (-112, PICTURE_TOP, 224, h), 90))), mouseEnabled=False),
            child(name="area", inline=shape(*inner), mouseEnabled=False),
            # The drawing moved here shows the whole hair (the hairstyle zoom): its head
            # centre lies 232 units above its feet.
            child(name="replace", inline=sprite(), y=rnd(232 * 0.9 - 6), scale=0.9, mask="area",
                  mouseEnabled=False),
            child(name="strip", inline=shape(round_rect(-108, 70, 216, 40, 20, fill(WHITE, 0.85))),
                  mouseEnabled=False)]
    for n in range(1, 7):
        x = rnd(-90 + (n - 1) * 36)
        # The item names, for the count of items; the badges' icons say what they are.
        kids.append(child(name="txt%d" % n, inline=text(ITEM_NAMES[n - 1], 11, INK, True, "center", 60),
                          x=x - 30, y=54, visible=False, mouseEnabled=False))
        kids.append(child(name="error%d" % n, cls="MakeupMark%d" % n, x=x, y=90, mouseEnabled=False))
    kids.append(child(name="correct", cls="MakeupCorrect", mouseEnabled=False))
    return clip(children=kids)


def classes():
    out = {"MakeupPopup": window(), "GlitterThumb": glitter_thumb(), "MakeupResult": makeup_result(),
           "MakeupCorrect": correct()}
    for n in range(1, 7):
        out["MakeupMark%d" % n] = mark(n)
    out.update(cursors())
    return out
