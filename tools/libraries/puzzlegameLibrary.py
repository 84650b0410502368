"""The petshop's jigsaw puzzle: the window with its board, the two heaps of loose pieces,
the start button that becomes the time bar and the way back; the start screen, the time
bar, the three boards of 15, 28 and 35 pieces with real tabs and blanks, the result
picture and the fifteen pictures (tools/puzzleart.py).

Every piece has its origin at the top-left corner of its cell on the board; its `image`
shows, through the piece's cut, its part of the picture held by the first child of
`image`, which the game fills.
"""

import importlib.util
import pathlib

from libgen import child, circle, clip, ellipse, fill, linear, path, rect, round_rect, shape, sprite, text
from puzzleart import PH, PICTURES, PW, cut
from palette import (MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SKY, SKY_DARK, WHITE, WOOD, WOOD_DARK, YELLOW, YELLOW_DARK)
from worldart import sparkle

LIBRARY = "assets/puzzlegameLibrary"

# The buttons and the card of the club's windows.
_found = importlib.util.spec_from_file_location("windowLibrary",
                                                pathlib.Path(__file__).with_name("windowLibrary.py"))
wl = importlib.util.module_from_spec(_found)
_found.loader.exec_module(wl)

# Where the board lies in the window, and the heaps beside it (the game reads the heaps'
# bounds to scatter the pieces over them).
BOARD_X, BOARD_Y = 299, 200
HEAP_L = (76, 226, 190, 334)
HEAP_R = (822, 226, 190, 334)
BOARDS = {"Puzzle15": (5, 3, 15), "Puzzle28": (7, 4, 28), "Puzzle35": (7, 5, 35)}
RESULT_SCALE = 0.62


def heap(x, y, w, h, body, dark):
    """A soft cushion where the loose pieces lie."""
    items = [round_rect(x + 4, y + 10, w, h, 40, fill(0x7A2A55, 0.18)),
             round_rect(x, y, w, h, 40, fill(body), (5, dark)),
             round_rect(x + 14, y + 14, w - 28, h - 28, 30, None, (3, WHITE, 0.7))]
    for k in range(4):
        for j in range(6):
            items.append(circle(x + 30 + k * (w - 60) / 3, y + 34 + j * (h - 68) / 5, 4, fill(WHITE, 0.6)))
    return shape(*items)


def board_frame():
    x, y, w, h = BOARD_X, BOARD_Y, PW, PH
    return shape(round_rect(x - 24, y - 20, w + 48, h + 48, 26, fill(0x7A2A55, 0.2)),
                 round_rect(x - 24, y - 24, w + 48, h + 48, 26, fill(WOOD), (5, WOOD_DARK)),
                 round_rect(x - 12, y - 12, w + 24, h + 24, 16, fill(WOOD_DARK, 0.5)),
                 rect(x, y, w, h, fill(0xFFF7E8)),
                 round_rect(x - 16, y - 20, w * 0.5, 8, 4, fill(WHITE, 0.35)))


def popup():
    card = wl.card(16, 92, 1056, 576, ORANGE)
    # The play icon sits at the left of the pill.
    start = sprite(children=[child(name="startButton", inline=wl.pill_button(
        330, 84, MINT, MINT_DARK, _shift(wl.icon_play(26), -118), "Começar"))])
    return sprite(children=[
        child(name="card", inline=shape(*card), mouseEnabled=False),
        child(name="puzzle", inline=sprite(children=[
            child(name="board", inline=board_frame(), mouseEnabled=False),
            child(name="mountL", inline=heap(*HEAP_L, 0xFFE3F0, 0xF7B6D4)),
            child(name="mountR", inline=heap(*HEAP_R, 0xE3F4FF, 0xB3DCF7)),
            child(name="pieces", inline=sprite(), x=BOARD_X, y=BOARD_Y),
        ])),
        child(name="timeBar", inline=start, x=544, y=142),
        child(name="back", inline=wl.round_button(38, PINK, PINK_DARK, wl.icon_home(38)), x=1010, y=146),
    ])


def _shift(items, dx):
    """Figures moved right by dx (icons are drawn around the origin)."""
    out = []
    for item in items:
        item = dict(item)
        if "polygon" in item:
            item["polygon"] = [[round(x + dx, 2), y] for x, y in item["polygon"]]
        out.append(item)
    return out


def start_screen():
    """The chosen picture in a frame, where the board will be."""
    return sprite(children=[
        child(name="frame", inline=shape(rect(-6, -6, PW + 12, PH + 12, fill(WHITE)),
                                         rect(-6, -6, PW + 12, PH + 12, None, (4, YELLOW))), mouseEnabled=False),
        child(name="image", inline=sprite(), mask="imageMask", mouseEnabled=False),
        child(name="imageMask", inline=shape(rect(0, 0, PW, PH, fill(0)))),
        child(name="glow", inline=shape(sparkle(-4, -4, 16, YELLOW), sparkle(PW + 4, PH + 4, 16, YELLOW),
                                        sparkle(PW + 2, -2, 10, WHITE)), mouseEnabled=False),
    ])


def timer():
    """The time left: `progressBar` slides left from x = 120 (full) to -190 (empty)."""
    track = [round_rect(-214, -30, 356, 60, 30, fill(WHITE), (5, ORANGE)),
             round_rect(-196, -18, 322, 36, 18, fill(0xFFF2E8))]
    bar = shape(rect(-310, -16, 310, 32, linear([(0, MINT, 1), (160, YELLOW, 1), (255, ORANGE, 1)],
                                                (-310, -16, 310, 32), 0)),
                rect(-310, -16, 310, 8, fill(WHITE, 0.4)))
    clock = [circle(0, 0, 34, fill(ORANGE_DARK)), circle(0, -3, 34, fill(WHITE), (5, ORANGE)),
             circle(0, -3, 26, fill(0xFFF4CC)),
             path("M 0 -3 L 0 -20 M 0 -3 L 12 4", None, (5, ORANGE_DARK)), circle(0, -3, 4, fill(ORANGE_DARK))]
    return sprite(children=[
        child(name="track", inline=shape(*track)),
        child(name="barMask", inline=shape(round_rect(-190, -16, 310, 32, 16, fill(0)))),
        child(name="progressBar", inline=sprite([*bar["graphics"]]), x=120, mask="barMask"),
        child(name="clock", inline=shape(*clock), x=-214),
    ])


def board(cols, rows, count):
    pieces = cut(cols, rows, seed=cols * 100 + rows)
    assert len(pieces) == count
    # Where each piece goes, drawn faintly on the board; a slot's outline is as wide as its
    # piece's, so that both have the same bounds at home.
    slots = [child(name="slot%d" % n, inline=shape(path(_translate(p["path"], p["x"], p["y"]), None, (3, 0xE8C9A8))))
             for n, p in enumerate(pieces, start=1)]
    kids = [child(name="slots", inline=sprite(children=slots), mouseEnabled=False)]
    for n, p in enumerate(pieces, start=1):
        outline = p["path"]
        kids.append(child(name="p%d" % n, x=p["x"], y=p["y"], inline=sprite(children=[
            child(name="cut", inline=shape(path(outline, fill(0)))),
            child(name="image", mask="cut", inline=sprite(children=[
                child(name="holder", inline=sprite(), x=-p["x"], y=-p["y"])])),
            child(name="edge", inline=shape(path(outline, None, (3, 0x8A5A30, 0.55)),
                                            path(outline, None, (1.2, WHITE, 0.9)))),
        ])))
    return sprite(children=kids)


def _translate(d, dx, dy):
    """A path of absolute M, L and C commands moved by (dx, dy)."""
    out = []
    tokens = d.split(" ")
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t in ("M", "L", "C", "Z"):
            out.append(t)
            i += 1
            continue
        x, y = float(tokens[i]), float(tokens[i + 1])
        out.append("{:.2f} {:.2f}".format(x + dx, y + dy))
        i += 2
    return " ".join(out)


def result_picture():
    w, h = PW * RESULT_SCALE, PH * RESULT_SCALE
    return sprite(children=[
        child(name="frame", inline=shape(round_rect(-w / 2 - 14, -h / 2 - 10, w + 28, h + 28, 18, fill(0x7A2A55, 0.2)),
                                         round_rect(-w / 2 - 14, -h / 2 - 14, w + 28, h + 28, 18, fill(WHITE),
                                                    (5, YELLOW)))),
        child(name="image", inline=sprite(), x=-w / 2, y=-h / 2, scale=RESULT_SCALE, mask="imageMask"),
        child(name="imageMask", inline=shape(rect(-w / 2, -h / 2, w, h, fill(0)))),
    ])


def classes():
    out = {
        "PuzzlePopup": popup(),
        "PuzzleStart": start_screen(),
        "PuzzleTimer": timer(),
        "PuzzleResult": result_picture(),
    }
    for name, (cols, rows, count) in BOARDS.items():
        out[name] = board(cols, rows, count)
    for n, picture in enumerate(PICTURES, start=1):
        out["img%d" % n] = shape(*picture())
    return out
