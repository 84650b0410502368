"""The pet bath's room: a tiled bathroom with the puppy on its bath mat (assets/dogLibrary),
the three tools on the left (soap, shower, drier), the progress bar above, the accessory
list with its arrows on the right, the colour palette below, the tool cursors, and the
buttons to leave and to finish.
"""

import importlib.util
import pathlib

from libgen import child, circle, clip, ellipse, fill, linear, path, polygon, rect, round_rect, shape, sprite, stop
from palette import (LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SKY, SKY_DARK, WHITE, YELLOW, YELLOW_DARK)
from worldart import sparkle

LIBRARY = "assets/showerLibrary"

_found = importlib.util.spec_from_file_location("windowLibrary",
                                                pathlib.Path(__file__).with_name("windowLibrary.py"))
wl = importlib.util.module_from_spec(_found)
_found.loader.exec_module(wl)

W, H, BLEED = 1088, 680, 200
DOG_X, DOG_Y, DOG_SCALE = 379, 120, 1.5
# The list of accessories: buttons of THUMB high, their centres from y = 0. The game steps
# the list by a button's drawn height (its ring reaches 2 above the face, its shadow 5
# below) plus the gap, and the window shows exactly four such steps.
THUMB = 70
ITEM_GAP = 7.3
ITEM_INIT = -107.6
BUTTON_TOP, BUTTON_BOTTOM = THUMB / 2 + 2, THUMB / 2 + 5
ITEM_SIZE = BUTTON_TOP + BUTTON_BOTTOM + ITEM_GAP
PALETTE_SLOTS = 20


def room():
    items = [rect(-BLEED, -BLEED, W + 2 * BLEED, 460 + BLEED, fill(0xE3F4FF))]
    for row in range(-3, 8):
        for col in range(-4, 21):
            x, y = col * 64, row * 64
            if (row + col) % 2 == 0:
                items.append(round_rect(x + 3, y + 3, 58, 58, 10, fill(0xCFEBFF)))
    items += [rect(-BLEED, 440, W + 2 * BLEED, 20, fill(SKY)),
              rect(-BLEED, 460, W + 2 * BLEED, H + BLEED - 460, fill(0xFFE3F0))]
    for col in range(-4, 22):
        items.append(path("M {} 460 L {} {}".format(col * 60, col * 60 - 40, H + BLEED), None, (3, 0xF7C6DC)))
    # a round window with a sunny sky, a towel on its rail, a plant and a duck on a shelf
    items += [circle(880, 110, 62, fill(WHITE), (6, SKY_DARK)), circle(880, 110, 52, fill(0x9AD8FF)),
              circle(905, 90, 16, fill(0xFFE27A)), ellipse(840, 118, 60, 22, fill(WHITE, 0.9)),
              path("M 828 110 L 932 110 M 880 58 L 880 162", None, (5, WHITE)),
              # the rail hangs below the HUD's counters, so that the towels hang from something
              circle(178, 110, 7, fill(0xC9C3D6), (2, 0x8F8AA3)), circle(312, 110, 7, fill(0xC9C3D6), (2, 0x8F8AA3)),
              round_rect(170, 104, 150, 10, 5, fill(0xC9C3D6), (2, 0x8F8AA3)),
              round_rect(190, 108, 60, 110, 14, fill(PINK), (4, PINK_DARK)),
              path("M 196 178 L 244 178 M 196 188 L 244 188", None, (4, WHITE, 0.8)),
              round_rect(256, 108, 50, 90, 14, fill(MINT), (4, MINT_DARK)),
              round_rect(700, 210, 130, 12, 6, fill(0xE2A86E), (3, 0xB47A45)),
              ellipse(716, 182, 40, 28, fill(YELLOW), (3, YELLOW_DARK)), circle(744, 180, 12, fill(YELLOW),
                                                                              (3, YELLOW_DARK)),
              polygon([(754, 180), (766, 184), (754, 188)], fill(ORANGE)), circle(746, 177, 2.5, fill(0x2B1B2E)),
              round_rect(778, 180, 34, 30, 8, fill(ORANGE), (3, ORANGE_DARK)),
              path("M 795 180 q -14 -26 -4 -40 M 795 180 q 10 -24 20 -30", None, (5, 0x63B451))]
    # the shower's pipe and head above the dog, and the bath mat under it
    items += [path("M 690 -200 L 690 40 Q 690 60 670 60 L 600 60", None, (12, 0xC9C3D6)),
              path("M 520 50 L 610 50 L 598 78 L 532 78 Z", fill(0xC9C3D6), (4, 0x8F8AA3)),
              ellipse(360, 440, 380, 70, fill(0x3A1030, 0.12)),
              ellipse(352, 424, 380, 72, fill(LILAC), (5, LILAC_DARK)),
              ellipse(372, 434, 340, 52, None, (4, WHITE, 0.6))]
    for k in range(7):
        items.append(circle(380 + k * 50, 440 + (k % 2) * 10, 4, fill(WHITE, 0.8)))
    return shape(*items)


def tool_button(icon):
    face = wl.glossy_circle(52, WHITE, SKY_DARK) + icon
    return wl.button(face, [circle(0, 0, 58, fill(0))])


def icon_soap(s=1.0):
    return [round_rect(-30 * s, -18 * s, 60 * s, 38 * s, 14 * s, fill(PINK), (4 * s, PINK_DARK)),
            round_rect(-22 * s, -12 * s, 36 * s, 10 * s, 5 * s, fill(WHITE, 0.5)),
            circle(22 * s, -26 * s, 9 * s, fill(WHITE, 0.9), (2 * s, SKY)),
            circle(-20 * s, -28 * s, 6 * s, fill(WHITE, 0.9), (2 * s, SKY)),
            circle(4 * s, -34 * s, 5 * s, fill(WHITE, 0.9), (2 * s, SKY))]


def icon_shower(s=1.0):
    items = [path("M {} {} Q {} {} {} {}".format(18 * s, 34 * s, 30 * s, -4 * s, 8 * s, -22 * s), None,
                  (8 * s, 0x8F8AA3)),
             path("M {} {} L {} {} L {} {} L {} {} Z".format(-28 * s, -30 * s, 14 * s, -30 * s, 8 * s, -14 * s,
                                                             -22 * s, -14 * s), fill(0xC9C3D6), (4 * s, 0x8F8AA3))]
    for k in range(4):
        items.append(path("M {} {} l {} {}".format((-18 + k * 8) * s, -8 * s, -3 * s, 16 * s), None,
                          (4 * s, SKY_DARK)))
    return items


def icon_drier(s=1.0):
    return [round_rect(-30 * s, -20 * s, 48 * s, 32 * s, 16 * s, fill(LILAC), (4 * s, LILAC_DARK)),
            round_rect(14 * s, -14 * s, 18 * s, 20 * s, 5 * s, fill(LILAC_DARK)),
            round_rect(-14 * s, 8 * s, 16 * s, 32 * s, 7 * s, fill(LILAC), (4 * s, LILAC_DARK)),
            circle(-14 * s, -4 * s, 7 * s, fill(WHITE, 0.7)),
            path("M {} {} l 12 0 M {} {} l 16 0 M {} {} l 12 0".format(36 * s, -14 * s, 38 * s, -4 * s, 36 * s,
                                                                       6 * s), None, (3 * s, SKY_DARK))]


def cleaner_area():
    card = [round_rect(24, 180, 150, 420, 40, fill(WHITE, 0.85), (5, SKY)),
            round_rect(36, 192, 126, 396, 30, None, (3, SKY, 0.3))]
    return sprite(children=[
        child(name="card", inline=shape(*card), mouseEnabled=False),
        child(name="soap", inline=tool_button(icon_soap()), x=99, y=260),
        child(name="shower", inline=tool_button(icon_shower()), x=99, y=390),
        child(name="drier", inline=tool_button(icon_drier()), x=99, y=520),
    ])


def progress():
    """How far the step has come: `bar` slides right from -155.2 (empty) to 17 (full)."""
    track = [round_rect(-200, -28, 250, 56, 28, fill(WHITE), (5, MINT_DARK)),
             round_rect(-160, -14, 182, 28, 14, fill(0xE8FFF5))]
    bar = [rect(-172.2, -12, 172.2, 24, linear([(0, MINT, 1), (255, SKY, 1)], (-172.2, -12, 172.2, 24), 0)),
           rect(-172.2, -12, 172.2, 7, fill(WHITE, 0.45))]
    paw = [circle(-182, 4, 11, fill(MINT_DARK))]
    for dx, dy in ((-12, -10), (-4, -16), (4, -16), (12, -10)):
        paw.append(circle(-182 + dx * 0.8, 4 + dy * 0.8, 4, fill(MINT_DARK)))
    return sprite(children=[
        child(name="track", inline=shape(*track)),
        child(name="barMask", inline=shape(round_rect(-155.2, -12, 172.2, 24, 12, fill(0)))),
        child(name="bar", inline=sprite(bar), x=-155.2, mask="barMask"),
        child(name="paw", inline=shape(*paw)),
    ])


def thumb_button():
    """An accessory's button: frame 1 not chosen, frame 2 chosen."""
    half = THUMB / 2

    def face(body, edge, width):
        return [round_rect(-half + 2, -half + 5, THUMB, THUMB, 22, fill(0x7A2A55, 0.15)),
                round_rect(-half, -half, THUMB, THUMB, 22, fill(body), (width, edge)),
                round_rect(-half + 10, -half + 7, THUMB - 20, 12, 6, fill(WHITE, 0.5))]
    d = clip(2, labels={"off": 1, "on": 2}, actions=[stop(1), stop(2)], children=[
        child(name="off", inline=shape(*face(WHITE, LILAC, 4)), frames=1),
        child(name="on", inline=shape(*face(0xFFE3F0, PINK, 6), sparkle(half - 8, -half + 8, 9, YELLOW)), frames=2),
        child(name="snapMouth", inline=sprite(), mouseEnabled=False),
    ])
    d["buttonMode"] = True
    return d


def arrow_button(up):
    r = 30
    s = r * 0.5
    tri = [(-s, s * 0.5), (0, -s * 0.6), (s, s * 0.5)] if up else [(-s, -s * 0.5), (0, s * 0.6), (s, -s * 0.5)]
    return wl.round_button(r, LILAC, LILAC_DARK, [polygon(tri, fill(WHITE), (s * 0.3, WHITE))])


def style_area():
    visible_top = ITEM_INIT - BUTTON_TOP - 4
    visible_h = 3 * ITEM_SIZE + BUTTON_TOP + BUTTON_BOTTOM + 8
    card = [round_rect(-64, visible_top - 62, 128, visible_h + 124, 40, fill(WHITE, 0.9), (5, LILAC)),
            round_rect(-52, visible_top - 50, 104, visible_h + 100, 30, None, (3, LILAC, 0.3))]
    selector = sprite(children=[
        child(name="card", inline=shape(*card), mouseEnabled=False),
        child(name="listMask", inline=shape(rect(-50, visible_top, 100, visible_h, fill(0)))),
        child(name="quadradosStyle", inline=sprite(), y=ITEM_INIT, mask="listMask"),
        child(name="styleUp", inline=arrow_button(True), y=visible_top - 34),
        child(name="styleDown", inline=arrow_button(False), y=visible_top + visible_h + 34),
    ])
    # Between the sound button above and the finish button below.
    return sprite(children=[child(name="styleSelector", inline=selector, x=970, y=306)])


def palette():
    kids = [child(name="card", inline=shape(round_rect(-318, -64, 636, 128, 44, fill(WHITE, 0.92), (5, PINK)),
                                            round_rect(-306, -52, 612, 104, 34, None, (3, PINK, 0.3))),
                  mouseEnabled=False)]
    for i in range(1, PALETTE_SLOTS + 1):
        col, row = (i - 1) % 10, (i - 1) // 10
        x, y = -261 + col * 58, -27 + row * 54
        kids.append(child(name="ring%d" % i, inline=shape(circle(0, 2, 25, fill(0x7A2A55, 0.15)),
                                                          circle(0, 0, 25, fill(WHITE), (3, 0xF7C6DC))),
                          x=x, y=y, mouseEnabled=False))
        # A swatch is black: the game's offset tint turns it into its colour.
        kids.append(child(name="_%d" % i, inline=shape(circle(0, 0, 20, fill(0x000000))), x=x, y=y,
                          mouseEnabled=False))
        kids.append(child(name="c%d" % i, inline=wl.button([ellipse(-12, -15, 14, 8, fill(WHITE, 0.55))],
                                                           [circle(0, 0, 28, fill(0))]), x=x, y=y))
    kids.append(child(name="mPicker", inline=shape(circle(0, 0, 27, None, (5, PINK_DARK)),
                                                   sparkle(20, -20, 8, YELLOW)), mouseEnabled=False))
    return sprite(children=kids)


def window_bath():
    d = clip(1, children=[
        child(name="room", inline=room(), mouseEnabled=False),
        child(name="dog", cls="BathDog", x=DOG_X, y=DOG_Y, scale=DOG_SCALE),
        child(name="cursorHit", inline=sprite([rect(-10, -10, 240, 240, fill(0xFFFFFF, 0))]), x=DOG_X, y=DOG_Y,
              scale=DOG_SCALE),
        child(name="progress", inline=progress(), x=620, y=44),
        child(name="cleanerArea", inline=cleaner_area()),
        child(name="styleArea", inline=style_area()),
        child(name="colorPallet", inline=palette(), x=544, y=604),
        child(name="back", inline=wl.round_button(38, PINK, PINK_DARK, wl.icon_home(38)), x=72, y=126),
        child(name="confirmHand", inline=wl.round_button(46, MINT, MINT_DARK, wl.icon_check(20)), x=970, y=618),
    ])
    return d


def cursor(art_idle, art_working):
    return clip(2, labels={"idle": 1, "working": 2}, actions=[stop(1), stop(2)], children=[
        child(name="idle", inline=shape(*art_idle), frames=1, mouseEnabled=False),
        child(name="working", inline=shape(*art_working), frames=2, mouseEnabled=False)])


def soap_cursor():
    idle = icon_soap(1.3)
    working = icon_soap(1.3) + [circle(-44, -10, 10, fill(WHITE, 0.95), (2, SKY)),
                                circle(40, 6, 12, fill(WHITE, 0.95), (2, SKY)),
                                circle(30, -50, 8, fill(WHITE, 0.95), (2, SKY)),
                                circle(-30, 34, 9, fill(WHITE, 0.95), (2, SKY))]
    return cursor(idle, working)


def shower_cursor():
    idle = icon_shower(1.4)
    working = icon_shower(1.4)
    for k in range(6):
        working.append(path("M {} 4 l {} 60".format(-28 + k * 9, -8 + k * 2), None, (4, SKY, 0.85)))
    working += [circle(-30, 70, 4, fill(SKY)), circle(10, 78, 5, fill(SKY)), circle(30, 66, 3, fill(SKY))]
    return cursor(idle, working)


def drier_cursor():
    idle = icon_drier(1.4)
    working = icon_drier(1.4) + [path("M 60 -30 q 14 6 28 0 M 62 -6 q 16 6 32 0 M 60 18 q 14 6 28 0", None,
                                      (4, SKY_DARK, 0.8))]
    return cursor(idle, working)


def classes():
    return {
        "WindowBath": window_bath(),
        "btnThumbSelectDog": thumb_button(),
        "CursorDogSoap": soap_cursor(),
        "CursorDogShower": shower_cursor(),
        "CursorDogDrier": drier_cursor(),
    }
